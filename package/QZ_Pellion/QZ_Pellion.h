// The engine unit: the report component TVrex, its report fields and their
// collection, the pages a build records, and the operations a host calls.
// A report is built from code through the typed accessors of the published
// properties (the names the stored form uses), for example:
//
//     TVrex report(owner);
//     report.SetDataSet(query);
//     report.LoadFromDataSet();        // one report field per data-set field
//     report.GetTitle()->SetText("Parts");
//     report.GetFields()->GetItem(0)->SetLevelCode("Group");
//     if (report.BuildReport()) report.GetPages()->GetItem(0)->SaveToFile("page1.emf");
//
// What a build makes (levels, displays, painters, totals, the texts it keeps
// of numbers) is declared in the engine's internal header QZ_Pellion_State.h;
// the implementation is split by subject into the sources beside this header:
// QZ_Pellion.cpp (component), _Fields (report fields and their collection),
// _Levels (grouping), _Cursor (record cursor), and the printer, painter,
// page, total, measuring, layout, build and printing sources.
//
// Ownership: the component owns its field collection, the page list, the
// logo, the title, the font and everything a build makes. The F fields are
// the stores of the properties and the figures of the last build; the
// engine's steps and the windows read them directly, a host uses the accessors.
#pragma once

#include "VrexGlobal.h"

#include "Classes.h"
#include "Db.h"
#include "Graphics.h"
#include "Printers.h"
#include "QZ_PellionPageView.h"
#include "TypInfo.h"
#include "Types.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace vrex {

class TVrex;
class TVrex_Field;
class TVrex_Field_Collection;
class TVrex_Level;
class TVrex_Display;
class TVrex_Painter;
class TVrex_Page;
class TVrex_Total;
class TVrex_Total_List;
class TVrex_Level_List;
class TVrex_Painter_List;
class TVrex_Field_List;
struct TVrex_NumberText;
class TVrex_NumberTexts;
struct TVrex_FieldTexts;
class TfrmPellionProgress; // unit QZ_PellionProgress

// ---------------------------------------------------------------------------
// Enumerations

// The Style property: data backgrounds filled with BkgDataColor, or left empty.
enum TVrex_ReportStyle
{
    vrexFilledStyle,
    vrexEmptyStyle
};

// Print mode of TVrex::PrintReport.
enum TVrex_PrintMode
{
    vrexPrintAll,
    vrexPrintDuplex,
    vrexPrintSelected
};

// Stage shown by the progress window.
enum TVrex_ProgressType
{
    vrexOpenDataSet,
    vrexProgressBuild,
    vrexProgressPrint
};

// Type information of the engine's published enumerations.
VREX_EXPORT const TTypeInfo* TypeInfoVrexReportStyle();
VREX_EXPORT const TTypeInfo* TypeInfoPrinterOrientation();

// What TVrex::ItemAtPoint hits: a field, a display, a level, or nothing.
using TVrex_HitItem = std::variant<std::monostate, TVrex_Field*, TVrex_Display*, TVrex_Level*>;

// ---------------------------------------------------------------------------
// Pages: one report page, a metafile of the component's logical page size.

class VREX_EXPORT TVrex_Page : public TMetafile
{
  public:
    // Sized to the component's FPageW x FPageH; makes its recording canvas the
    // component's FCanvas, with the report's font.
    explicit TVrex_Page(TVrex* AVrex);
};

class VREX_EXPORT TVrex_Page_List : public TOwningList<TVrex_Page>
{
  public:
    TVrex_Page* AddItem(TVrex* AVrex);
};

// ---------------------------------------------------------------------------
// Report field: an item of the component's Fields, bound by FieldName to a
// field of the data set.

class VREX_EXPORT TVrex_Field : public TCollectionItem
{
  public:
    VREX_PERSISTENT(TVrex_Field, TCollectionItem)

    explicit TVrex_Field(TCollection* Collection);
    ~TVrex_Field() override;
    QString GetDisplayName() const override; // FieldName

    // Published properties, in the order of the stored form
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { FAlignment = Value; }
    QString GetCaption(); // fills an empty caption once, from the data set
    void SetCaption(const QString& Value) { FCaption = Value; }
    QString GetLevelCode() const { return FLevelCode; }
    void SetLevelCode(const QString& Value) { FLevelCode = Value; }
    QString GetDisplayCode() const { return FDisplayCode; }
    void SetDisplayCode(const QString& Value) { FDisplayCode = Value; }
    QString GetFormat() const { return FFormat; }
    void SetFormat(const QString& Value);
    QString GetFieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value); // looks the field up at once, unless loading
    bool GetTotalized() const { return FTotalized; }
    void SetTotalized(bool Value) { FTotalized = Value; }
    bool GetIsPicture() const { return FIsPicture; }
    void SetIsPicture(bool Value) { FIsPicture = Value; }
    bool GetStretch() const { return FStretch; }
    void SetStretch(bool Value) { FStretch = Value; }
    bool GetShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value) { FShowCaption = Value; }
    int GetSpanRows() const { return FSpanRows; }
    void SetSpanRows(int Value) { FSpanRows = Value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }

    // Binding
    void SetDataSetField(TField* Value);
    TField* GetDataSetField(); // looks the name up when nothing is cached
    TVrex* GetVrex();
    void SetVrex(TVrex* Value) { FVrex = Value; }

    // Checks
    bool Enabled() const; // the data set lists FieldName (any letter case)
    TFieldType DataType() const;
    bool CheckPicture() { return FIsPicture && CheckPictureField(); }
    bool CheckPictureField(); // the check of a field shown as a picture
    bool CheckTotalized();
    void GetDefaultsFromField(TField* Field);

    // Per record
    void Preliminary();
    void SetValue()
    {
        // Most fields keep their value from one record to the next (the
        // group fields for a whole group): their text is the one already made.
        if (!FIsPicture && TextStillMade(FDataSetField.get())) return;
        SetNewValue();
    }
    // Whether FValue is the text of Field's value as it is now.
    bool TextStillMade(const TField* Field) const
    {
        return Field && Field == FTextsOf && FValueSerial != 0 && Field->DisplaySerial() == FValueSerial;
    }
    // Field's DisplayText: for a number the text made of it before in this build,
    // for a plain text field its value as it is.
    QString DisplayTextOf(TField* Field);
    void SetNewValue(); // SetValue beyond the text already made
    void SetOldValue()
    {
        if (CheckPicture()) FOldPicture->SetGraphic(FPicture->Graphic());
        // Most values stay from one record to the next and are then the same
        // shared text already: no copy is made for them.
        if (FOldValue.constData() != FValue.constData() || FOldValue.size() != FValue.size())
            FOldValue = FValue;
    }
    void SetTestValue();
    bool GetIsChanged() const
    {
        // A value kept from the record before is the same shared text.
        if (FValue.constData() == FOldValue.constData() && FValue.size() == FOldValue.size()) return false;
        return FValue != FOldValue;
    }

    // Level runs and the editor
    int LevelIndex() const;
    int ImageIndex() const;
    void MoveUp();
    void MoveDown();
    int GetRow() const;
    // The extra rows the field takes: SpanRows, counted as 0 when below 0
    // (a stored form or code may hold any Integer; the stored value is kept).
    int RowSpan() const { return FSpanRows > 0 ? FSpanRows : 0; }

    // Measuring
    void ComputeWidth();
    int GetWidthCaption();
    int xpos() const;

    // Build state
    TVrex* FVrex = nullptr;
    TComponentRef<TField> FDataSetField; // becomes none when the data-set field is freed
    QString FOldValue;
    int FWidth = 0;
    QString FValue;
    // The display texts this build made of the numbers of FTextsOf, by value,
    // with their widths once measured (see QZ_Pellion_State.h).
    std::unique_ptr<TVrex_FieldTexts> FTexts;
    const TField* FTextsOf = nullptr;
    bool FTextsNumeric = false; // FTextsOf is a number field
    bool FTextsDate = false;    // FTextsOf is a date and time field
    bool FTextsPlain = false;   // FTextsOf is a TStringField, whose text is its value
    // The entry FValue was taken from; none when it was made otherwise. Set
    // by SetValue, valid until the next (only SetValue adds entries).
    TVrex_NumberText* FValueText = nullptr;
    qint64 FValueKey = 0;                           // its value
    const TVrex_NumberTexts* FValueTexts = nullptr; // and the table it is in
    // The display serial of FTextsOf that FValue was made at: while it stays,
    // the next record's text is FValue again.
    uint64_t FValueSerial = 0;
    // The data-set field's value as a number for the totals (False for none
    // or null), taken once per value, whatever the totals that add it.
    bool TotalAmount(double& Amount);
    const TField* FAmountOf = nullptr;
    uint64_t FAmountSerial = 0;
    double FAmount = 0;
    bool FAmountKnown = false; // the value is not null
    bool FTotalized = false;
    TVrex_Display* FDisplay = nullptr; // not owned; meaningful in the current grouping only
    bool FIsPicture = false;
    std::unique_ptr<TPicture> FPicture;
    int FSpanRows = 0;
    std::unique_ptr<TPicture> FOldPicture;
    QString FCaption;
    TRect FRect;
    bool FStretch = false;
    bool FVisible = true;
    QString FLevelCode;
    TAlignment FAlignment = taLeftJustify;
    QString FFormat;
    QString FDisplayCode;
    bool FShowCaption = false;
    QString FFieldName;
};

// ---------------------------------------------------------------------------
// Field collection: the report fields in report order.

class VREX_EXPORT TVrex_Field_Collection : public TCollection
{
  public:
    VREX_PERSISTENT(TVrex_Field_Collection, TCollection)

    TVrex_Field_Collection(TPersistent* AOwner, ItemFactory ItemClass = FactoryOf<TVrex_Field>());

    TVrex_Field* Add();
    // EListError out of range.
    TVrex_Field* GetItem(int Index) const { return static_cast<TVrex_Field*>(Items(Index)); }
    void SetItem(int Index, const TVrex_Field* Value); // always EConvertError: fields do not assign
    TPersistent* GetOwner() const override { return FOwner; }
    void Update(TCollectionItem* Item) override {}

    TVrex_Field* GetField(TField* Field); // first item bound to Field; none
    QString LevelCode(int Run) const;     // empty when no item stands in that run
    int LevelsCount() const;              // runs of equal LevelCode over all items
    void ResetDataSetFields();
    void SetValue();
    void SetOldValue();
    void SetTestValue();
    void ComputeWidth();

    // Build state
    TVrex* FVrex = nullptr;
    TPersistent* FOwner = nullptr;
};

// ---------------------------------------------------------------------------
// The report component.

class VREX_EXPORT TVrex : public TComponent
{
  public:
    VREX_PERSISTENT(TVrex, TComponent)

    explicit TVrex(TComponent* AOwner);
    ~TVrex() override;

    // Published properties, in the order of the stored form. The objects
    // (fields, font, title, logo) belong to the component; the setters copy.
    TDataSet* GetDataSet() const { return FDataSet; }
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);
    TVrex_Field_Collection* GetFields() const { return FFields.get(); }
    QString GetTitleDateTimeFormat() const { return FTitleDateTimeFormat; }
    void SetTitleDateTimeFormat(const QString& Value) { FTitleDateTimeFormat = Value; }
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(const TFont* Value);
    TStrings* GetTitle() const { return FTitle.get(); }
    void SetTitle(const TStrings* Value);
    TPicture* GetLogo() const { return FLogo.get(); }
    void SetLogo(const TPicture* Value);
    bool GetGranTotal() const { return FGranTotal; }
    void SetGranTotal(bool Value) { FGranTotal = Value; }
    QString GetGranTotalCaption() const { return FGranTotalCaption; }
    void SetGranTotalCaption(const QString& Value) { FGranTotalCaption = Value; }
    int GetHeadersCount() const { return FHeadersCount; }
    void SetHeadersCount(int Value); // kept between 0 and the level runs
    int GetTotalsCount() const { return FTotalsCount; }
    void SetTotalsCount(int Value); // raised to 0, then lowered to runs - 1
    TPrinterOrientation GetOrientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation Value) { FOrientation = Value; }
    TVrex_ReportStyle GetStyle() const { return FStyle; }
    void SetStyle(TVrex_ReportStyle Value); // also sets CurrentStyle
    TColor GetBkgCaptionsColor() const { return FBkgCaptionsColor; }
    void SetBkgCaptionsColor(TColor Value) { FBkgCaptionsColor = Value; }
    TColor GetBkgDataColor() const { return FBkgDataColor; }
    void SetBkgDataColor(TColor Value) { FBkgDataColor = Value; }
    TColor GetFontCaptionsColor() const { return FFontCaptionsColor; }
    void SetFontCaptionsColor(TColor Value) { FFontCaptionsColor = Value; }
    TColor GetFontDataColor() const { return FFontDataColor; }
    void SetFontDataColor(TColor Value) { FFontDataColor = Value; }
    TColor GetFontTotalColor() const { return FFontTotalColor; }
    void SetFontTotalColor(TColor Value) { FFontTotalColor = Value; }
    TColor GetFontLabelColor() const { return FFontLabelColor; }
    void SetFontLabelColor(TColor Value) { FFontLabelColor = Value; }

    // What the last build made: its pages (none before a build and after
    // Preview or Print), and the logical page size in units of 93 per printer inch.
    TVrex_Page_List* GetPages() const { return FPages.get(); }
    int GetPageH() const { return FPageH; }
    int GetPageW() const { return FPageW; }
    QString TitleText() const; // each title line followed by one blank

    // Operations a host calls
    void LoadFromDataSet(); // one report field per field of the data set, all in one level
    bool BuildReport();     // false without a data set or a field it names; else the pages
    // The layout's first page with test values; Sender is not used.
    void BuildPreView(const void* Sender = nullptr);
    void PrintReport(TVrex_PrintMode Mode, int FirstPage, int LastPage);
    void Print(bool ShowSetup);
    bool PrinterSetupDlg();
    // The preview window's entries, defined in its unit (QZ_PellionPreView.cpp):
    // PreviewReport shows the pages held in a modal preview window; Preview
    // builds, shows them (or warns "Data Not Found") and frees them.
    void PreviewReport();
    void Preview();
    TVrex_HitItem ItemAtPoint(int X, int Y) const; // what the layout shows at a page point

    // The steps of a build, which the engine's sources call on each other
    // (see QZ_Pellion_State.h for what they make).
    bool FieldFound(TField* Field);
    void LoadLevels();
    // Frees the levels and everything that refers to report fields (page-head
    // painters, grand-total line and its painters), so that a freed report
    // field is never reached through them. Run whenever a report field is freed.
    void FreeGrouping();
    void GetPrinterInfo();
    void BuildTotals();
    void IncTotals(TVrex_Level* BreakLevel);
    void ResetTotals(TVrex_Level* BreakLevel);
    void Compute(bool RealData);
    int DetailRowsCount() const;
    int HeadRowsCount() const;
    // The width the page head needs: its blocks and its title lines, with margins.
    int HeadWidth() const;
    void BuildPainters();
    void Preliminary();
    void NewPage();
    void SetCarriage(int Row);
    void IncCarriage(int Rows);
    void PrintTotals(TVrex_Level* BreakLevel, bool Final);
    TVrex_Level* NewRecord(bool First);

    // Owned objects: the published ones, the pages and what a build makes
    std::unique_ptr<TVrex_Field_Collection> FFields;
    std::unique_ptr<TVrex_Level_List> FLevels;
    std::unique_ptr<TVrex_Painter_List> FPagePainters;
    std::unique_ptr<TVrex_Total_List> FGrandTotals;
    std::unique_ptr<TVrex_Painter_List> FGrandTotalPainters;
    std::unique_ptr<TVrex_Page_List> FPages;
    std::unique_ptr<TPicture> FLogo;
    std::unique_ptr<TStringList> FTitle;
    std::unique_ptr<TFont> FFont;

    // Stores of the published properties
    TDataSet* FDataSet = nullptr; // not owned; cleared when the data set is freed
    QString FTitleDateTimeFormat;
    bool FGranTotal = false;
    QString FGranTotalCaption;
    int FHeadersCount = 0;
    int FTotalsCount = 0;
    TPrinterOrientation FOrientation = poPortrait;
    TVrex_ReportStyle FStyle = vrexFilledStyle;
    TColor FBkgCaptionsColor = 0;
    TColor FBkgDataColor = 0;
    TColor FFontCaptionsColor = 0;
    TColor FFontDataColor = 0;
    TColor FFontTotalColor = 0;
    TColor FFontLabelColor = 0;

    // The last build's printer geometry (logical units, 93 per printer inch)
    int FPageH = 0;
    int FPageW = 0;
    double FRatio = 0; // page height / page width of the printer page
    int FOffsetX = 0;
    int FOffsetY = 0;
    double FPaperRatio = 0;
    int FPaperW = 0;
    int FPaperH = 0;
    int FPrintOffsetY = 0;
    int FPrintOffsetX = 0;
    int FPrintW = 0;
    int FPrintH = 0;
    int FPrintPaperH = 0;
    int FPrintPaperW = 0;
    int FPixelsPerInch = 0; // the printer's vertical resolution, dots per inch

    // The last build's grid, measures and carriage
    std::unique_ptr<TMetafileCanvas> FCanvas; // recording canvas of the page being recorded
    int FTextHeight = 0;
    int FMargin = 0;
    int FRowHeight = 0;
    int FHeadTitleWidth = 0;
    int FHeadDataWidth = 0;
    int FTotalCaptionWidth = 0;
    int FDetailRows = 0;
    int FFirstRow = 0;
    int FLastRow = 0;
    int FDetailWidth = 0;
    int FCarriage = 0;
    QString FDateTimeText; // painters refer to it
    QString FPageText;     // painters refer to it
    bool FNewPagePending = false;
    bool FHasTotals = false;

  protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
};

} // namespace vrex
