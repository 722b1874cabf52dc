// The page view's commands and state, shared by the preview window and the
// editor: the view and the zoom factor, laying the view out, the three view
// actions with their checked marks and the two zoom steps. Each window
// keeps one and its handlers of the same names hand over to it. Also the
// one helper with which the windows make their named components.
//
// Ownership: the window owns the controls, the actions and the component;
// the commands refer to them.
#pragma once

#include "VrexGlobal.h"

#include "QZ_PellionPageView.h"

#include <QString>
#include <optional>
#include <type_traits>

namespace vrex {

class TAction;
class TComponent;
class TWinControl;

// The window's parts that the page view uses; all made by the window.
struct VREX_EXPORT TVrex_PageViewParts
{
    TScrollBox* Box = nullptr;
    TControl* Background = nullptr;
    TControl* Sheet = nullptr;
    TControl* PrintArea = nullptr;
    TAction* RealPage = nullptr;
    TAction* WidthPage = nullptr;
    TAction* FullPage = nullptr;
    TVrex* const* Pellion = nullptr; // the window's bound component (none: no layout)
};

class VREX_EXPORT TVrex_PageViewCommands
{
  public:
    void Bind(const TVrex_PageViewParts& Parts) { FParts = Parts; }

    TVrex_PreviewType PreviewType() const { return FPreviewType; }
    double PreviewScale() const { return FPreviewScale; }
    // Stores the view and lays out, also when the view does not change.
    void SetPreviewType(TVrex_PreviewType Value);
    // Stores the factor (never below 0.25) and lays out.
    void SetPreviewScale(double Value);
    // Lays the sheet out in the scroll box for the current view (the scroll
    // box's OnResize); nothing without a bound component.
    void Layout();
    // The view actions' update: Action checked exactly in View.
    void UpdateChecked(TAction* Action, TVrex_PreviewType View) const;
    // A zoom step: the zoom view at the factor in hand, then the factor
    // plus Step (the previous view's factor is where it continues from).
    void Zoom(double Step);

  private:
    TVrex_PageViewParts FParts;
    TVrex_PreviewType FPreviewType = vrexPageReal;
    double FPreviewScale = 0.0; // screen pixels per logical unit
};

// The bounds a made control takes.
struct VREX_EXPORT TVrex_Bounds
{
    int Left, Top, Width, Height;
};

// Makes a component of a window: owned by Owner and named Name; a control
// is also placed on Parent (when given) and, with Bounds, there.
template <class T>
T* MakeControl(TComponent* Owner, TWinControl* Parent, const char* Name,
               std::optional<TVrex_Bounds> Bounds = {})
{
    auto* component = new T(Owner);
    component->SetName(QString::fromLatin1(Name));
    if constexpr (std::is_base_of_v<TControl, T>) {
        if (Parent) component->SetParent(Parent);
        if (Bounds) component->SetBounds(Bounds->Left, Bounds->Top, Bounds->Width, Bounds->Height);
    }
    return component;
}

} // namespace vrex
