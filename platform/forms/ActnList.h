// Actions and action lists. A control or menu item linked to an action shows
// the action's caption, hint, image, enabled and checked state, and running
// it (a click) runs the action. The application's idle hook (Forms.h) runs
// the update handler of every action of every live action list whenever the
// event loop has nothing else to do, also inside a modal loop.
#pragma once

#include "VrexGlobal.h"

#include "Controls.h"

#include <functional>
#include <vector>

namespace vrex {

class TActionList;
class TImageList;
class TAction;

// What of an action changed, for those linked to it.
enum TActionChange
{
    acCaption,
    acHint,
    acImageIndex,
    acEnabled,
    acChecked,
    acVisible
};

// A control or menu item linked to an action.
class VREX_EXPORT TActionClient
{
  public:
    virtual ~TActionClient();
    TAction* Action() const { return FAction; }
    // Links to Value (or to none); takes over every property of the action.
    void SetAction(TAction* Value);
    // The action's property Change changed; copy it.
    virtual void ActionChanged(TActionChange Change) = 0;

  private:
    friend class TAction;
    TAction* FAction = nullptr;
};

class VREX_EXPORT TAction : public TComponent
{
  public:
    VREX_PERSISTENT(TAction, TComponent)
    explicit TAction(TComponent* AOwner);
    ~TAction() override; // unlinks every client

    TActionList* ActionList() const { return FActionList; }
    void SetActionList(TActionList* Value);

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Checked() const { return FChecked; }
    // Checking an action of a group index above 0 unchecks the others of its list's group.
    void SetChecked(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value) { FGroupIndex = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    // Runs OnExecute when the action is enabled; true when it ran.
    bool Execute();
    // Runs OnUpdate; true when there is one.
    bool Update();

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

  private:
    friend class TActionClient;
    friend class TActionList;
    void Changed(TActionChange Change);
    TActionList* FActionList = nullptr;
    std::vector<TActionClient*> FClients;
    QString FCaption;
    QString FHint;
    int FImageIndex = -1;
    bool FEnabled = true;
    bool FChecked = false;
    int FGroupIndex = 0;
    bool FVisible = true;
};

class VREX_EXPORT TActionList : public TComponent
{
  public:
    VREX_PERSISTENT(TActionList, TComponent)
    // Joins the application's idle update; the first list installs the hook.
    explicit TActionList(TComponent* AOwner);
    ~TActionList() override;

    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Value) { FImages = Value; }
    int ActionCount() const { return int(FActions.size()); }
    TAction* Actions(int Index) const { return FActions.at(Index); }

    // Runs every action's OnUpdate.
    void UpdateActions();

  private:
    friend class TAction;
    std::vector<TAction*> FActions;
    TImageList* FImages = nullptr;
};

} // namespace vrex
