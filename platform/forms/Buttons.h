// Buttons with pictures: TBitBtn, a push button with a glyph and a kind that
// gives its standard caption and modal result; TSpeedButton, a small button
// with a glyph that takes no focus, flat until the mouse is over it.
#pragma once

#include "VrexGlobal.h"

#include "StdCtrls.h"

class QToolButton;

namespace vrex {

enum TBitBtnKind
{
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};

class VREX_EXPORT TBitBtn : public TButton
{
  public:
    VREX_PERSISTENT(TBitBtn, TButton)
    explicit TBitBtn(TComponent* AOwner);
    // The picture beside the caption; a copy is kept.
    TBitmap& Glyph() { return FGlyph; }
    void SetGlyph(const TBitmap& Value);
    void SetGlyph(const QImage& Value, TColor Transparent = clNone);
    TBitBtnKind Kind() const { return FKind; }
    // bkOK: "OK", mrOk, default button; bkCancel: "Cancel", mrCancel, cancel
    // button; bkAbort: "Abort", mrAbort; bkClose: "&Close", closes the form.
    // A caption set afterwards replaces the kind's.
    void SetKind(TBitBtnKind Value);
    void Click() override;

  private:
    TBitmap FGlyph;
    TBitBtnKind FKind = bkCustom;
};

class VREX_EXPORT TSpeedButton : public TControl
{
  public:
    VREX_PERSISTENT(TSpeedButton, TControl)
    explicit TSpeedButton(TComponent* AOwner);
    QString Caption() const;
    void SetCaption(const QString& Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    void SetGlyph(const TBitmap& Value);
    void SetGlyph(const QImage& Value, TColor Transparent = clNone);

  private:
    QToolButton* Button() const;
    bool FFlat = false;
};

// The image with the pixels of Transparent (clNone: none) made see-through.
VREX_EXPORT QImage TransparentImage(const QImage& Image, TColor Transparent);

} // namespace vrex
