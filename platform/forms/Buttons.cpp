// Bitmap buttons over QPushButton and speed buttons over QToolButton.
#include "Buttons.h"

#include "Forms.h"
#include "FormsClass.h"

#include <QPushButton>
#include <QToolButton>

namespace vrex {

// Puts captions, glyphs and standard kinds on two Qt button widgets. Images given with a
// transparent colour go through TransparentImage before they become icons. TBitBtn keeps its glyph
// itself, while TSpeedButton stores caption and icon only in its widget, so its setters have no
// lasting effect on them without one. A click on the speed button's widget reaches Click through
// the connection made in the constructor.
VREX_FORMS_PROPS(TBitBtn, TButton)
VREX_FORMS_PROPS(TSpeedButton, TControl)

QImage TransparentImage(const QImage& Image, TColor Transparent)
{
    // This format has 32 bits per pixel, which lets each scan line be walked as QRgb values; it
    // also gives the copy an alpha channel.
    QImage image = Image.convertToFormat(QImage::Format_ARGB32);
    if (Transparent == clNone) return image;
    // The mask drops alpha on both sides of the comparison: 0xFFFF00FF becomes 0xFF00FF and
    // matches that colour at any opacity. A match is set to 0, fully transparent.
    const QRgb key = ToQColor(Transparent).rgb() & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
    return image;
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {}

void TBitBtn::SetGlyph(const TBitmap& Value)
{
    // Stored even without a widget. The bitmap is used as it is, with no colour made transparent
    // and the icon size left alone.
    FGlyph.Assign(&Value);
    if (Button()) Button()->setIcon(QIcon(QPixmap::fromImage(Value.Image())));
}

void TBitBtn::SetGlyph(const QImage& Value, TColor Transparent)
{
    const QImage image = TransparentImage(Value, Transparent);
    FGlyph.SetImage(image);
    if (Button()) {
        Button()->setIcon(QIcon(QPixmap::fromImage(image)));
        Button()->setIconSize(image.size());
    }
}

void TBitBtn::SetKind(TBitBtnKind Value)
{
    // The kind overwrites the caption, so a caption of one's own must be set afterwards. Values
    // from an earlier kind are not reset: going from bkOK to bkCustom keeps the caption, modal
    // result and default state.
    FKind = Value;
    switch (Value) {
    case bkOK:
        SetCaption(QStringLiteral("OK"));
        SetModalResult(mrOk);
        SetDefault(true);
        break;
    case bkCancel:
        SetCaption(QStringLiteral("Cancel"));
        SetModalResult(mrCancel);
        SetCancel(true);
        break;
    case bkAbort:
        SetCaption(QStringLiteral("Abort"));
        SetModalResult(mrAbort);
        break;
    case bkClose:
        // No modal result is set for this kind; Click closes the form itself.
        SetCaption(QStringLiteral("&Close"));
        break;
    case bkYes:
        SetCaption(QStringLiteral("&Yes"));
        SetModalResult(mrYes);
        SetDefault(true);
        break;
    case bkNo:
        SetCaption(QStringLiteral("&No"));
        SetModalResult(mrNo);
        SetCancel(true);
        break;
    case bkRetry:
        SetCaption(QStringLiteral("&Retry"));
        SetModalResult(mrRetry);
        break;
    case bkIgnore:
        SetCaption(QStringLiteral("&Ignore"));
        SetModalResult(mrIgnore);
        break;
    case bkAll:
        SetCaption(QStringLiteral("&All"));
        SetModalResult(mrAll);
        break;
    case bkHelp:
        SetCaption(QStringLiteral("&Help"));
        break;
    case bkCustom:
        break;
    }
}

void TBitBtn::Click()
{
    if (FKind == bkClose) {
        // A button without a parent form skips the closing and still runs the inherited click.
        if (TForm* form = GetParentForm(this)) form->Close();
    }
    TButton::Click();
}

// ---------------------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* AOwner) : TControl(AOwner)
{
    auto* button = new QToolButton;
    button->resize(23, 22);
    // Keeps the keyboard focus where it was when the button is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    SetWidget(button);
    // The button is also the context object, so the connection ends with the widget.
    QObject::connect(button, &QToolButton::clicked, button, [this] { Click(); });
}

QToolButton* TSpeedButton::Button() const
{
    // The cast is unchecked and relies on the constructor having set a QToolButton; callers test
    // the result for null.
    return static_cast<QToolButton*>(FWidget.data());
}

QString TSpeedButton::Caption() const
{
    return Button() ? Button()->text() : QString();
}

void TSpeedButton::SetCaption(const QString& Value)
{
    if (Button()) Button()->setText(Value);
}

void TSpeedButton::SetFlat(bool Value)
{
    FFlat = Value;
    if (Button()) Button()->setAutoRaise(Value);
}

void TSpeedButton::SetGlyph(const TBitmap& Value)
{
    SetGlyph(Value.Image());
}

void TSpeedButton::SetGlyph(const QImage& Value, TColor Transparent)
{
    if (!Button()) return;
    const QImage image = TransparentImage(Value, Transparent);
    Button()->setIcon(QIcon(QPixmap::fromImage(image)));
    // Shows the image at its own size, so a 32 by 32 image is not scaled down to the style's
    // default; the button's size stays as it is.
    Button()->setIconSize(image.size());
}

} // namespace vrex
