// The general settings dialog of the editor: the title lines, the date-time
// format, orientation, style, grand total and its caption, the report font's
// name and size, the logo and the six colours, shown on the hidden panel
// panelGeneralSetting inside the dialog frame. The panel's widgets hold
// copies; OK writes every setting back, Cancel writes nothing.
#include "QZ_PellionEditor.h"

#include "Buttons.h"
#include "ExtCtrls.h"
#include "ExtDlgs.h"
#include "ImgList.h"
#include "Spin.h"
#include "StdCtrls.h"

#include <QImage>

namespace vrex {

namespace {

// Labels and patterns alternate, separated by bars, with semicolons between the patterns of one
// entry. A new format needs its own pair and a place in both halves of the first entry.
const QString PictureFilter = QStringLiteral(
    "All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|JPEG Image File "
    "(*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced "
    "Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");

// The swatches in TGeneralColor order: name and label.
const std::pair<const char*, const char*> SwatchSpecs[] = {
    {"inputBkgCaption", "Bkg Caption"},   {"inputBkgData", "Bkg Data"},
    {"inputFontCaption", "Font Caption"}, {"inputFontData", "Font Data"},
    {"inputFontLabel", "Font Label"},     {"inputFontTotal", "Font Total"},
};

TLabel* MakeLabel(TComponent* Owner, TWinControl* Parent, const char* Name, const char* Caption, int L, int T)
{
    auto* label = MakeControl<TLabel>(Owner, Parent, Name);
    label->SetLeft(L);
    label->SetTop(T);
    // Detaches the label from its parent's font first, so that the name and colour set next stay
    // its own.
    label->SetParentFont(false);
    label->Font().SetName(QStringLiteral("Arial"));
    label->Font().SetColor(clBlack);
    label->SetCaption(QString::fromLatin1(Caption));
    return label;
}

void ShowIcon(TImage* Image, TImageList* Icons, int Index)
{
    TIcon icon;
    // The image list delivers a pixmap while TIcon takes an image, hence the conversion. Index is
    // passed on as it is.
    icon.SetImage(Icons->Pixmap(Index).toImage());
    Image->Picture().SetGraphic(&icon);
}

} // namespace

void TfrmPellionEditor::CreateGeneralSettingPanel()
{
    // The member is set before anything else because CreateHeaderGroup and CreateColorsGroup use
    // it as the parent of their group boxes. The form owns the widgets, while the parent argument
    // decides where they sit and what their coordinates are relative to.
    auto* p = panelGeneralSetting = MakeControl<TPanel>(this, this, "panelGeneralSetting");
    p->SetVisible(false);
    p->SetCaption(QString());
    p->SetBevelOuter(bvNone);
    p->SetBorderWidth(10);
    p->SetBounds(0, 0, 571, 355);
    p->SetAutoSize(true);
    CreateHeaderGroup();

    inputGranTotal = MakeControl<TCheckBox>(this, p, "inputGranTotal", TVrex_Bounds{10, 206, 97, 17});
    inputGranTotal->SetCaption(QStringLiteral("Gran Total"));
    inputGranTotal->SetParentFont(false);
    inputGranTotal->Font().SetName(QStringLiteral("MS Sans Serif"));
    // In the VCL's convention a negative height is the character height without the leading; 13
    // pixels at 96 dpi is 9.75 points.
    inputGranTotal->Font().SetHeight(-13);
    inputGranTotalCaption =
        MakeControl<TEdit>(this, p, "inputGranTotalCaption", TVrex_Bounds{96, 204, 281, 21});

    GroupBox2 = MakeControl<TGroupBox>(this, p, "GroupBox2", TVrex_Bounds{10, 248, 369, 57});
    GroupBox2->SetCaption(QStringLiteral("  Font  "));
    inputFontName = MakeControl<TComboBox>(this, GroupBox2, "inputFontName", TVrex_Bounds{8, 20, 289, 21});
    // This style keeps the edit part writable, so LoadSettingsPanel can show a report font that is
    // not in the list of installed ones.
    inputFontName->SetStyle(csDropDown);
    InputFontSize = MakeControl<TSpinEdit>(this, GroupBox2, "InputFontSize", TVrex_Bounds{304, 20, 57, 22});
    // Equal limits switch range checking off in the VCL's spin edit, so 0 and 0 do not pin the
    // value to zero.
    InputFontSize->SetMinValue(0);
    InputFontSize->SetMaxValue(0);

    CreateColorsGroup();
    inputOrientation = MakeControl<TRadioGroup>(this, p, "inputOrientation", TVrex_Bounds{452, 182, 109, 57});
    inputOrientation->SetCaption(QStringLiteral("  Orientation  "));
    // The order of the items is part of the data: the item index is stored as the orientation's
    // ordinal and also selects the icon, so new or reordered items must match the enumeration.
    inputOrientation->Items()->Add(QStringLiteral("Portrait"));
    inputOrientation->Items()->Add(QStringLiteral("Landscape"));
    inputOrientation->OnClick = [this](TObject* Sender) { inputOrientationClick(Sender); };
    OrientationImage = MakeControl<TImage>(this, p, "OrientationImage", TVrex_Bounds{388, 189, 50, 50});
    OrientationImage->SetCenter(true);
    inputReportStyle = MakeControl<TRadioGroup>(this, p, "inputReportStyle", TVrex_Bounds{452, 248, 109, 57});
    inputReportStyle->SetCaption(QStringLiteral(" Report Style  "));
    // Here too the index is the stored ordinal, with Filled as 0 and Empty as 1.
    inputReportStyle->Items()->Add(QStringLiteral("Filled"));
    inputReportStyle->Items()->Add(QStringLiteral("Empty"));
    inputReportStyle->OnClick = [this](TObject* Sender) { inputReportStyleClick(Sender); };
    ReportStyleImage = MakeControl<TImage>(this, p, "ReportStyleImage", TVrex_Bounds{388, 255, 50, 50});
    ReportStyleImage->SetCenter(true);

    BitBtn8 = MakeControl<TBitBtn>(this, p, "BitBtn8", TVrex_Bounds{207, 320, 75, 25});
    // The button kinds bring their modal results with them; ShowPanelGeneralSetting stores the
    // settings only on the one from this button.
    BitBtn8->SetKind(bkOK);
    BitBtn9 = MakeControl<TBitBtn>(this, p, "BitBtn9", TVrex_Bounds{289, 320, 75, 25});
    BitBtn9->SetKind(bkCancel);

    // Both dialogs are created once with the form as owner and reused for each logo or colour
    // choice, so nothing here deletes them.
    OPD = new TOpenPictureDialog(this);
    OPD->SetName(QStringLiteral("OPD"));
    OPD->SetFilter(PictureFilter);
    CD = new TColorDialog(this);
    CD->SetName(QStringLiteral("CD"));
}

void TfrmPellionEditor::CreateHeaderGroup()
{
    GroupBox1 =
        MakeControl<TGroupBox>(this, panelGeneralSetting, "GroupBox1", TVrex_Bounds{10, 10, 369, 169});
    GroupBox1->SetCaption(QStringLiteral("  Header  "));
    Title = MakeLabel(this, GroupBox1, "Title", "Title", 14, 21);
    InputTitle = MakeControl<TMemo>(this, GroupBox1, "InputTitle", TVrex_Bounds{14, 40, 219, 57});
    Label3 = MakeLabel(this, GroupBox1, "Label3", "Date Time Format", 14, 104);
    Label3->SetAlignment(taRightJustify);
    inputDateTimeFormat =
        MakeControl<TEdit>(this, GroupBox1, "inputDateTimeFormat", TVrex_Bounds{14, 124, 219, 21});
    Label10 = MakeLabel(this, GroupBox1, "Label10", "Logo", 240, 21);
    spLoadImage = MakeControl<TSpeedButton>(this, GroupBox1, "spLoadImage", TVrex_Bounds{312, 14, 23, 22});
    spLoadImage->SetFlat(true);
    spLoadImage->SetGlyph(EditorLoadGlyph());
    spLoadImage->SetHint(QStringLiteral("Load"));
    spLoadImage->SetShowHint(true);
    spLoadImage->OnClick = [this](TObject* Sender) { spLoadImageClick(Sender); };
    sbClearImage = MakeControl<TSpeedButton>(this, GroupBox1, "sbClearImage", TVrex_Bounds{338, 14, 23, 22});
    sbClearImage->SetFlat(true);
    sbClearImage->SetGlyph(EditorClearGlyph());
    sbClearImage->SetHint(QStringLiteral("Clear"));
    sbClearImage->SetShowHint(true);
    sbClearImage->OnClick = [this](TObject* Sender) { sbClearImageClick(Sender); };
    Panel2 = MakeControl<TPanel>(this, GroupBox1, "Panel2", TVrex_Bounds{240, 40, 121, 105});
    Panel2->SetCaption(QString());
    Panel2->SetColor(clGray);
    Panel2->SetBevelInner(bvLowered);
    inputLogo = MakeControl<TImage>(this, Panel2, "inputLogo", TVrex_Bounds{0, 0, 121, 105});
    // Client alignment makes the image fill the panel inside its bevel, so the size given above
    // only serves until then.
    inputLogo->SetAlign(alClient);
    inputLogo->SetCenter(true);
    inputLogo->SetStretch(true);
}

void TfrmPellionEditor::CreateColorsGroup()
{
    GroupBox4 =
        MakeControl<TGroupBox>(this, panelGeneralSetting, "GroupBox4", TVrex_Bounds{388, 10, 173, 169});
    GroupBox4->SetCaption(QStringLiteral("  Colors  "));
    // The table's length drives the loop, so Swatches needs at least as many places as SwatchSpecs
    // has entries.
    for (size_t i = 0; i < std::size(SwatchSpecs); ++i) {
        // Rows are 24 pixels apart: the first swatch is at 24 and the sixth at 144, ending at 160
        // inside the group's height of 169.
        const int top = 24 + 24 * int(i);
        TShape* swatch =
            MakeControl<TShape>(this, GroupBox4, SwatchSpecs[i].first, TVrex_Bounds{8, top, 16, 16});
        swatch->SetCursor(crHandPoint);
        // One handler serves the whole group; it learns from Sender which swatch was hit, so the
        // lambda does not capture the index.
        swatch->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
            inputColorsMouseUp(Sender, Button, Shift, X, Y);
        };
        Swatches[i] = swatch;
        // The numbers run from Label4 to Label9, which just fits between Label3 and Label10 of the
        // header group; a seventh swatch would repeat the name Label10.
        const QString labelName = QStringLiteral("Label%1").arg(i + 4);
        // The temporary byte array lives until the end of this statement, so the pointer is valid
        // during the call but must not be kept by MakeLabel.
        MakeLabel(this, GroupBox4, labelName.toLatin1().constData(), SwatchSpecs[i].second, 32, top + 1);
    }
    // These members are second names for the same shapes. The enumeration indexes them, so
    // SwatchSpecs has to keep its order or each name would point to another colour.
    inputBkgCaption = Swatches[gcBkgCaption];
    inputBkgData = Swatches[gcBkgData];
    inputFontCaption = Swatches[gcFontCaption];
    inputFontData = Swatches[gcFontData];
    inputFontLabel = Swatches[gcFontLabel];
    inputFontTotal = Swatches[gcFontTotal];
}

// ---------------------------------------------------------------------------
// The dialog

void TfrmPellionEditor::LoadSettingsPanel()
{
    TGeneralSettings s;
    LoadGeneralSettings(FPellion, s);
    // The panel is reused from one opening to the next, so the lines of the last session have to
    // go before the current ones are added.
    InputTitle->Lines()->Clear();
    for (const QString& line : s.Title)
        InputTitle->Lines()->Add(line);
    inputDateTimeFormat->SetText(s.TitleDateTimeFormat);
    // Only the index is set here and on the next line; the sample images beside the groups depend
    // on the groups' OnClick handlers running.
    inputOrientation->SetItemIndex(s.Orientation);
    inputReportStyle->SetItemIndex(s.Style);
    inputGranTotal->SetChecked(s.GranTotal);
    inputGranTotalCaption->SetText(s.GranTotalCaption);
    inputFontName->SetText(s.FontName);
    InputFontSize->SetValue(s.FontSize);
    inputLogo->Picture().Assign(s.Logo.get());
    // The brush of each swatch is where the dialog keeps a colour while it is open;
    // StoreSettingsPanel reads it back from there.
    for (size_t i = 0; i < Swatches.size(); ++i)
        Swatches[i]->Brush().SetColor(s.Colors[i]);
}

void TfrmPellionEditor::StoreSettingsPanel()
{
    // Starts from a fresh object, so each member has to be filled here: a setting left out would
    // reach the component with the object's initial value.
    TGeneralSettings s;
    s.Title = InputTitle->Lines()->ToStringList();
    s.TitleDateTimeFormat = inputDateTimeFormat->Text();
    s.Orientation = inputOrientation->ItemIndex();
    s.Style = inputReportStyle->ItemIndex();
    s.GranTotal = inputGranTotal->Checked();
    s.GranTotalCaption = inputGranTotalCaption->Text();
    s.FontName = inputFontName->Text();
    s.FontSize = InputFontSize->Value();
    s.Logo->Assign(&inputLogo->Picture());
    for (size_t i = 0; i < Swatches.size(); ++i)
        s.Colors[i] = Swatches[i]->Brush().Color();
    StoreGeneralSettings(FPellion, s);
}

bool TfrmPellionEditor::ShowPanelGeneralSetting(const QString& Title)
{
    // The font list is refilled before LoadSettingsPanel sets the current name, so whatever the
    // refill does to the edit text is overwritten.
    inputFontName->Items()->Assign(Screen()->Fonts());
    TDialogFrame frame(this, panelGeneralSetting, Title);
    LoadSettingsPanel();
    // Any result other than mrOk leaves the component untouched. The rejected entries stay in the
    // widgets, which does no harm because the next opening loads them anew.
    if (frame.ShowModal() != mrOk) return false;
    StoreSettingsPanel();
    return true;
}

void TfrmPellionEditor::inputOrientationClick(TObject*)
{
    // The item index doubles as the index into the image list, so the list must hold its icons in
    // the order of the group's items.
    ShowIcon(OrientationImage, OrientationImages, inputOrientation->ItemIndex());
}

void TfrmPellionEditor::inputReportStyleClick(TObject*)
{
    ShowIcon(ReportStyleImage, ReportStyleImages, inputReportStyle->ItemIndex());
}

// An unreadable file raises the platform's graphic error, which the
// application shows; the logo frame keeps what it held.
void TfrmPellionEditor::spLoadImageClick(TObject*)
{
    if (OPD->Execute()) inputLogo->Picture().LoadFromFile(OPD->FileName());
}

void TfrmPellionEditor::sbClearImageClick(TObject*)
{
    // Empties only the picture in the dialog. The component loses its logo when OK assigns this
    // empty picture through StoreGeneralSettings.
    inputLogo->Picture().Assign(nullptr);
}

void TfrmPellionEditor::inputColorsMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int)
{
    auto* swatch = dynamic_cast<TShape*>(Sender);
    // A Sender that is null or no TShape gives a null pointer and is ignored. The button is not
    // looked at, so each mouse button opens the colour dialog.
    if (!swatch) return;
    // CD is shared by the swatches and would otherwise open with the colour chosen for the
    // previous one.
    CD->SetColor(swatch->Brush().Color());
    if (CD->Execute()) {
        swatch->Brush().SetColor(CD->Color());
        swatch->Invalidate();
    }
}

} // namespace vrex
