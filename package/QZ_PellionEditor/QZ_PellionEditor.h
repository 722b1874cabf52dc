// The report editor: a modal window that edits one TVrex in place. Its field
// table lists the report fields, one row per field and one column per
// property; a click on a column heading edits that property of the selected
// rows through a small dialog; commands add, delete and move fields, move the
// header and total boundaries, open the general settings, and preview and
// print. Every change goes straight into the component in memory; nothing is
// copied and nothing is saved (storing the component is the caller's
// business). A live page of the layout built with test values stands below
// the table.
//
// The unit's sources: QZ_PellionEditor.cpp (the window's commands and page
// view), _Form (its components, made in code), _Dialogs (the property
// dialogs and the Add Fields dialog), _Settings (the general settings
// dialog), _Images (the icons, drawn in code) and _Logic (what the dialogs
// do to the fields and the component, free of widgets).
//
// Ownership: the window owns its controls and panels; it refers to the
// component and to the current field, owning neither.
#pragma once

#include "VrexGlobal.h"

#include "ComCtrls.h"
#include "Forms.h"
#include "QZ_Pellion.h"
#include "QZ_PellionPageViewCommands.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QImage;

namespace vrex {

class TBitBtn;
class TCheckBox;
class TColorDialog;
class TComboBox;
class TControlBar;
class TEdit;
class TGroupBox;
class TImage;
class TImageList;
class TLabel;
class TListBox;
class TMainMenu;
class TMemo;
class TMenuItem;
class TOpenPictureDialog;
class TPaintBox;
class TPanel;
class TPopupMenu;
class TRadioGroup;
class TShape;
class TSpeedButton;
class TSpinEdit;
class TSplitter;

// ---------------------------------------------------------------------------
// The value being edited by a property dialog: the common value of the
// selected fields, or the differ mark (the empty string, -1). They outlive
// the dialogs and every merge overwrites them.
extern VREX_EXPORT QString Edit_String;
extern VREX_EXPORT int32_t Edit_Ord;

// A property routine: called once per selected field with one shared
// first-call flag, so that it can tell the first field from the later ones.
using TPropRoutine = void (*)(bool& First, TVrex_Field* Field, const QString& PropName);

// Merges the field's string property into Edit_String: the first call stores
// the value, a later call that reads another value stores the mark. Letter
// case counts. A field without the property is skipped, the flag untouched.
VREX_EXPORT void GetPropString(bool& First, TVrex_Field* Field, const QString& PropName);
// Writes Edit_String into the field's string property, through its writer.
VREX_EXPORT void SetPropString(bool& First, TVrex_Field* Field, const QString& PropName);
// The same for an ordinal property (enumeration, Boolean, integer) and Edit_Ord.
VREX_EXPORT void GetPropOrd(bool& First, TVrex_Field* Field, const QString& PropName);
VREX_EXPORT void SetPropOrd(bool& First, TVrex_Field* Field, const QString& PropName);

// Calls Routine for the field of every row in Rows (ascending collection
// indexes), with one first-call flag set to True before the first; rows
// beyond the collection are passed over. The window's CallSelectedItems
// hands it the selected rows of its list.
VREX_EXPORT void VisitFields(const QList<int>& Rows, TVrex_Field_Collection* Fields, TPropRoutine Routine,
                             const QString& PropName);

// Whether OK of a dialog over the selected fields writes the value confirmed.
// Where the fields differed (the dialog showed the mark) the value is written
// only when the user changed the control; an untouched dialog changes nothing.
inline bool ConfirmedValueWanted(bool MarkShown, bool Edited)
{
    return !MarkShown || Edited;
}

// Fills Strings with the distinct values of the property over all fields, in
// the order of the fields that first use them (Strings' IndexOf decides what
// is distinct, ignoring letter case); the empty value only with IncludeEmpty.
VREX_EXPORT void LoadStringList(TStrings* Strings, bool IncludeEmpty, TVrex_Field_Collection* Fields,
                                const QString& PropName);
// "taLeftJustify", "taRightJustify", "taCenter": position i is ordinal i.
VREX_EXPORT void TAlignmentToStrings(TStrings* Strings);
// "False", "True".
VREX_EXPORT void BooleanToStrings(TStrings* Strings);
// The data set's field names (those of its field objects, else of its field
// definitions); without All, only those that no report field uses (compared
// without regard to case). Empty without a data set.
VREX_EXPORT void AvailableFields(TVrex* Vrex, TStrings* Strings, bool All);

// Appends one report field per name, bound to the data-set field of that name
// and given its defaults; OnAdded sees each new field before it is bound.
VREX_EXPORT void AddFields(TVrex* Vrex, const QStringList& Names,
                           const std::function<void(TVrex_Field*)>& OnAdded);
// Frees the fields at Rows, from the last row down, so the rows still to
// visit keep their indexes; rows beyond the collection are passed over.
VREX_EXPORT void DeleteFields(TVrex_Field_Collection* Fields, const QList<int>& Rows);

// The edit-box dialog's loop: for every row in Rows, ascending, the field's
// own value is put into Edit_String and Ask shows it (Text in, the confirmed
// text out). mrOk writes the text into that field alone, mrAbort ends the
// loop, anything else goes on with the next field. True when a field was written.
using TAskFieldValue = std::function<int(TVrex_Field* Field, QString& Text)>;
VREX_EXPORT bool EditEachField(const QList<int>& Rows, TVrex_Field_Collection* Fields,
                               const QString& PropName, const TAskFieldValue& Ask);

// ---------------------------------------------------------------------------
// The general settings of a report, as the general settings dialog shows them.

enum TGeneralColor
{
    gcBkgCaption,
    gcBkgData,
    gcFontCaption,
    gcFontData,
    gcFontLabel,
    gcFontTotal
};

struct VREX_EXPORT TGeneralSettings
{
    TGeneralSettings();
    ~TGeneralSettings();
    TGeneralSettings(const TGeneralSettings&) = delete;
    TGeneralSettings& operator=(const TGeneralSettings&) = delete;

    QStringList Title;
    QString TitleDateTimeFormat;
    int Orientation = 0; // 0 portrait, 1 landscape
    int Style = 0;       // 0 filled, 1 empty
    bool GranTotal = false;
    QString GranTotalCaption;
    QString FontName;
    int FontSize = 0;
    std::unique_ptr<TPicture> Logo; // a copy
    std::array<TColor, 6> Colors{}; // by TGeneralColor
};

VREX_EXPORT void LoadGeneralSettings(TVrex* Vrex, TGeneralSettings& Settings);
// Writes every setting back, in the dialog's order. The font's size is
// written only when it differs from the size the font reports, so that a
// height that no whole point size gives survives an unchanged dialog.
VREX_EXPORT void StoreGeneralSettings(TVrex* Vrex, const TGeneralSettings& Settings);

// ---------------------------------------------------------------------------
// The editor window.

// Opens the editor modally on Vrex; the busy cursor stands while the window
// is made and bound, and the cursor found is restored afterwards.
VREX_EXPORT void CallVrexEditor(TVrex* Vrex);
// Sets the list's row count to the collection's; with a field, selects its
// row alone and scrolls it into view.
VREX_EXPORT void PopulateListView(TListView* LV, TVrex_Field_Collection* Fields, TVrex_Field* Field);
// The property routine for the field of every selected row, in row order.
VREX_EXPORT void CallSelectedItems(TListView* LV, TVrex_Field_Collection* Fields, TPropRoutine Routine,
                                   const QString& PropName);
// The selected rows of the list, ascending.
VREX_EXPORT QList<int> SelectedRows(TListView* LV);

// Answers every dialog frame of the editor in place of its modal loop: the
// function sees the frame (its caption, the panel on it, whose controls it
// may change as a user would) and returns the modal result. An empty
// function runs the frame's real modal loop again.
using TEditorDialogAnswer = std::function<TModalResult(TForm* Frame)>;
VREX_EXPORT void SetEditorDialogAnswer(TEditorDialogAnswer Answer);

// The editor's pictures (drawn in code): the four row icons (32 x 16), the
// twelve command icons and the two pop-up icons (16 x 16), the title strip's
// icon, the orientation and style icons (32 x 32) and the button glyphs.
VREX_EXPORT QImage EditorRowIcon(int Index);
VREX_EXPORT QImage EditorActionIcon(int Index);
VREX_EXPORT QImage EditorPopupIcon(int Index);
VREX_EXPORT QImage EditorTitleIcon();
VREX_EXPORT QImage EditorOrientationIcon(int Index);
VREX_EXPORT QImage EditorStyleIcon(int Index);
VREX_EXPORT QImage EditorLoadGlyph();
VREX_EXPORT QImage EditorClearGlyph();
VREX_EXPORT QImage EditorCloseGlyph();

// The frame of the editor's dialogs: a plain form made for one dialog with
// the platform's default border, centred on the screen and sized to the
// panel it shows. The panel stands on it for the dialog's length and goes
// back to its window, hidden, before the frame is freed (freeing a window
// frees the controls it holds), however the dialog ends.
class VREX_EXPORT TDialogFrame
{
  public:
    TDialogFrame(TWinControl* Home, TPanel* Panel, const QString& Title);
    ~TDialogFrame();
    TDialogFrame(const TDialogFrame&) = delete;
    TDialogFrame& operator=(const TDialogFrame&) = delete;

    TForm* Form() const { return FForm.get(); }
    // Shows the frame modally (or asks the test seam) and returns its result.
    TModalResult ShowModal();

  private:
    TWinControl* FHome;
    TPanel* FPanel;
    std::unique_ptr<TForm> FForm;
};

class VREX_EXPORT TfrmPellionEditor : public TForm
{
  public:
    VREX_PERSISTENT(TfrmPellionEditor, TForm)
    // Makes every component of the window, in the order of its form.
    explicit TfrmPellionEditor(TComponent* AOwner);

    // Binding and refresh
    void SetPellion(TVrex* const Value);
    void UpdateFormEditor(const void* Field);
    void LoadPB(const void* Sender);
    void SetSelectedField(TVrex_Field* const Value);
    TVrex* Pellion() const { return FPellion; }
    TVrex_Field* SelectedField() const { return FSelectedField; }
    int PageNo() const { return FPageNo; }

    // Page view
    void SetPreviewType(TVrex_PreviewType Value);
    void SetPreviewScale(double Value);
    TVrex_PreviewType PreviewType() const { return FPageView.PreviewType(); }
    double PreviewScale() const { return FPageView.PreviewScale(); }

    // Property dialogs: True when something changed and the editor must refresh.
    bool ShowPanelComboBox(const QString& Title, const QString& PropName);
    bool ShowPanelFieldName(const QString& Title);
    bool ShowPanelOrdBox(const QString& Title, const QString& PropName);
    bool ShowPanelSpinBox(const QString& Title, const QString& PropName);
    bool ShowPanelEditBox(const QString& Title, const QString& PropName);
    bool ShowPanelListBox(const QString& Title);
    bool ShowPanelGeneralSetting(const QString& Title);

    // Event handlers
    void FormClose(TObject* Sender, TCloseAction& Action);
    void pbPaint(TObject* Sender);
    void LVData(TObject* Sender, TListItem* Item);
    void LVCustomDrawItem(TListView* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw);
    void LVSelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void LVColumnClick(TObject* Sender, TListColumn* Column);
    void miAddClick(TObject* Sender);
    void miDeleteClick(TObject* Sender);
    void aMoveUpExecute(TObject* Sender);
    void aMoveDownExecute(TObject* Sender);
    void aMoveUpUpdate(TObject* Sender);
    void aMoveDownUpdate(TObject* Sender);
    void aHeadersUpExecute(TObject* Sender);
    void aHeadersDownExecute(TObject* Sender);
    void aTotalsUpExecute(TObject* Sender);
    void aTotalsDownExecute(TObject* Sender);
    void aGeneralSettingExecute(TObject* Sender);
    void aPreviewExecute(TObject* Sender);
    void aPrintExecute(TObject* Sender);
    void sbResize(TObject* Sender);
    void aRealPageExecute(TObject* Sender);
    void aWidthPageExecute(TObject* Sender);
    void aFullPageExecute(TObject* Sender);
    void aRealPageUpdate(TObject* Sender);
    void aWidthPageUpdate(TObject* Sender);
    void aFullPageUpdate(TObject* Sender);
    void aScaleUpExecute(TObject* Sender);
    void aScaleDownExecute(TObject* Sender);
    void ToolButton7Click(TObject* Sender);
    void InputSpinBoxChange(TObject* Sender);
    void inputOrientationClick(TObject* Sender);
    void inputReportStyleClick(TObject* Sender);
    void spLoadImageClick(TObject* Sender);
    void sbClearImageClick(TObject* Sender);
    void inputColorsMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // Components: the layout panel and its tool bars
    TPanel* pnlLayout = nullptr;
    TControlBar* ControlBar = nullptr;
    TToolBar* ToolBar1 = nullptr; // move
    TToolBar* ToolBar2 = nullptr; // headers
    TToolBar* ToolBar3 = nullptr; // totals
    TToolBar* ToolBar4 = nullptr; // general setting
    TToolBar* ToolBar5 = nullptr; // print, preview
    TToolBar* ToolBar6 = nullptr; // the scale menu button
    TToolBar* ToolBar7 = nullptr; // zoom
    TToolButton* ToolButton7 = nullptr;
    TToolButton* ToolButton3 = nullptr;
    TToolButton* ToolButton4 = nullptr;
    TBitBtn* BitBtn10 = nullptr;
    TPanel* pnlTitle = nullptr;
    TImage* Image1 = nullptr;
    TLabel* Label1 = nullptr;
    TListView* LV = nullptr;
    // The property dialogs' panels
    TPanel* PanelComboBox = nullptr;
    TComboBox* InputComboBox = nullptr;
    TBitBtn* BitBtn3 = nullptr;
    TBitBtn* BitBtn4 = nullptr;
    TPanel* PanelSpinBox = nullptr;
    TBitBtn* BitBtn6 = nullptr;
    TBitBtn* BitBtn7 = nullptr;
    TSpinEdit* InputSpinBox = nullptr;
    TPanel* PanelEditBox = nullptr;
    TEdit* InputEditBox = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TBitBtn* BitBtn5 = nullptr;
    TPanel* panelListBox = nullptr;
    TBitBtn* BitBtn12 = nullptr;
    TBitBtn* BitBtn13 = nullptr;
    TListBox* InputListBox = nullptr;
    // The general settings panel
    TPanel* panelGeneralSetting = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TLabel* Title = nullptr;
    TMemo* InputTitle = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* inputDateTimeFormat = nullptr;
    TLabel* Label10 = nullptr;
    TSpeedButton* spLoadImage = nullptr;
    TSpeedButton* sbClearImage = nullptr;
    TPanel* Panel2 = nullptr;
    TImage* inputLogo = nullptr;
    TCheckBox* inputGranTotal = nullptr;
    TEdit* inputGranTotalCaption = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TComboBox* inputFontName = nullptr;
    TSpinEdit* InputFontSize = nullptr;
    TGroupBox* GroupBox4 = nullptr;
    std::array<TShape*, 6> Swatches{}; // by TGeneralColor
    TShape* inputBkgCaption = nullptr;
    TShape* inputBkgData = nullptr;
    TShape* inputFontCaption = nullptr;
    TShape* inputFontData = nullptr;
    TShape* inputFontLabel = nullptr;
    TShape* inputFontTotal = nullptr;
    TRadioGroup* inputOrientation = nullptr;
    TImage* OrientationImage = nullptr;
    TRadioGroup* inputReportStyle = nullptr;
    TImage* ReportStyleImage = nullptr;
    TBitBtn* BitBtn8 = nullptr;
    TBitBtn* BitBtn9 = nullptr;
    // The page view
    TSplitter* Splitter2 = nullptr;
    TScrollBox* sb = nullptr;
    TPanel* pnlBg = nullptr;
    TPanel* pnlPage = nullptr;
    TPaintBox* pbPage = nullptr;
    // Non-visual components
    TActionList* Actions = nullptr;
    TAction* aMoveUp = nullptr;
    TAction* aMoveDown = nullptr;
    TAction* aHeadersUp = nullptr;
    TAction* aHeadersDown = nullptr;
    TAction* aTotalsUp = nullptr;
    TAction* aTotalsDown = nullptr;
    TAction* aGeneralSetting = nullptr;
    TAction* aPreview = nullptr;
    TAction* aPrint = nullptr;
    TAction* aScaleUp = nullptr;
    TAction* aScaleDown = nullptr;
    TAction* aRealPage = nullptr;
    TAction* aWidthPage = nullptr;
    TAction* aFullPage = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TPopupMenu* pmLV = nullptr;
    TMenuItem* miAdd = nullptr;
    TMenuItem* miDelete = nullptr;
    TPopupMenu* pmScale = nullptr;
    TMenuItem* Scale1002 = nullptr;
    TMenuItem* WidthPage2 = nullptr;
    TMenuItem* GeneralSetting2 = nullptr;
    TImageList* Images = nullptr;
    TImageList* ActionImages = nullptr;
    TImageList* PopupImages = nullptr;
    TImageList* OrientationImages = nullptr;
    TImageList* ReportStyleImages = nullptr;
    TOpenPictureDialog* OPD = nullptr;
    TColorDialog* CD = nullptr;

  private:
    // One function per part of the form, in its order.
    void CreateImages();
    void CreateActions();
    void CreateMenus();
    void CreateLayoutPanel();
    void CreateToolBars();
    void CreateFieldList();
    void CreateDialogPanels();
    void CreateGeneralSettingPanel();
    void CreateHeaderGroup();
    void CreateColorsGroup();
    void CreatePageView();
    void LoadSettingsPanel();
    void StoreSettingsPanel();
    TVrex_Field* FocusedField() const;
    // Moves the header and total boundaries by the deltas (clamped) and refreshes.
    void MoveBoundaries(int HeadersDelta,
                        int TotalsDelta); // the field of the one selected row; none otherwise

    int FPageNo = 0;
    TVrex_Field* FSelectedField = nullptr;
    TVrex_PageViewCommands FPageView; // FPreviewType and FPreviewScale, and the view's commands
    TVrex* FPellion = nullptr;
    bool FEdited = false; // the combo box's text was changed by the user since the dialog showed it
};

} // namespace vrex
