// The report component: construction, the published properties with their
// clamps and their stored form, the title text, and the unit's shared state.
// The building steps live in the sources beside this one.
#include "QZ_Pellion_State.h"

#include <algorithm>

namespace vrex {

// One value for the whole program, not one per report: the latest SetStyle on any report decides
// it, and constructing a report leaves it as it was.
TVrex_ReportStyle CurrentStyle = vrexFilledStyle;

const TTypeInfo* TypeInfoVrexReportStyle()
{
    // Made on the first call and kept, so each later call returns the same pointer and a property
    // table can hold it. The names stand in the order of the enumerators: vrexFilledStyle is 0,
    // vrexEmptyStyle is 1.
    static const TTypeInfo* t =
        MakeEnumTypeInfo(QStringLiteral("TVrex_ReportStyle"),
                         {QStringLiteral("vrexFilledStyle"), QStringLiteral("vrexEmptyStyle")});
    return t;
}

const TTypeInfo* TypeInfoVrexRectType()
{
    static const TTypeInfo* t =
        MakeEnumTypeInfo(QStringLiteral("TVrex_RectType"),
                         {QStringLiteral("vrexrFilled"), QStringLiteral("vrexrEmpty"),
                          QStringLiteral("vrexrImage"), QStringLiteral("vrexrStretchImage"),
                          QStringLiteral("vrexrGradientLR"), QStringLiteral("vrexrGradientTB")});
    return t;
}

const TTypeInfo* TypeInfoPrinterOrientation()
{
    static const TTypeInfo* t = MakeEnumTypeInfo(
        QStringLiteral("TPrinterOrientation"), {QStringLiteral("poPortrait"), QStringLiteral("poLandscape")});
    return t;
}

namespace {
// The form reader creates the component by its class name.
const bool VrexRegistered = (RegisterClass<TVrex>(), true);
} // namespace

// ---------------------------------------------------------------------------

TVrex::TVrex(TComponent* AOwner) : TComponent(AOwner)
{
    FFields = std::make_unique<TVrex_Field_Collection>(this);
    // The collection knows the report twice: as its TPersistent owner, through the constructor,
    // and as a TVrex here.
    FFields->FVrex = this;

    FLevels = std::make_unique<TVrex_Level_List>();
    FLevels->FVrex = this;
    FPagePainters = std::make_unique<TVrex_Painter_List>();
    FGrandTotals = std::make_unique<TVrex_Total_List>();
    FGrandTotals->FVrex = this;
    FGranTotalCaption = QStringLiteral("Gran Total");
    FGrandTotalPainters = std::make_unique<TVrex_Painter_List>();
    FPages = std::make_unique<TVrex_Page_List>();

    // The logo, the title and, further down, the font must exist from here on: their setters
    // assign into these objects without testing for null.
    FLogo = std::make_unique<TPicture>();
    FTitle = std::make_unique<TStringList>();
    FTitleDateTimeFormat = QStringLiteral("hh.mm ddd dd mmmm yyyy");

    // Both counts are stored directly. There are no fields yet, so SetTotalsCount(0) would store
    // -1 here instead of 0.
    FHeadersCount = 0;
    FTotalsCount = 0;

    FFont = std::make_unique<TFont>();
    FFont->SetName(QStringLiteral("Arial"));

    FBkgCaptionsColor = clNavy;
    FBkgDataColor = clYellow;
    FFontCaptionsColor = clWhite;
    FFontDataColor = clBlack;
    FFontTotalColor = clBlue;
    FFontLabelColor = clRed;
}

TVrex::~TVrex()
{
    // The data set may outlive the report, and must not notify a report that is gone.
    if (FDataSet) FDataSet->RemoveFreeNotification(this);
    // The canvas records into a page, so it ends before the pages are freed. Each reset makes its
    // pointer null before it deletes the object, which is what the tests in FreeGrouping rely on.
    FCanvas.reset();
    FFont.reset();
    FPages.reset();
    FLevels.reset();
    FGrandTotals.reset();
    FGrandTotalPainters.reset();
    FPagePainters.reset();
    FLogo.reset();
    FTitle.reset();
    FFields.reset(); // last: the lists above refer to its fields
}

void TVrex::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // A data set freed while the report refers to it: forget it, so that no
    // later build or lookup reaches it.
    if (Operation == opRemove && AComponent == FDataSet) FDataSet = nullptr;
}

void TVrex::SetDataSet(TDataSet* Value)
{
    // Setting the same data set again changes nothing, so the notification already asked for stays
    // in place.
    if (Value == FDataSet) return;
    // This needs the old pointer, so it comes before the assignment. A null Value just detaches
    // the report.
    if (FDataSet) FDataSet->RemoveFreeNotification(this);
    FDataSet = Value;
    if (FDataSet) FDataSet->FreeNotification(this);
}

void TVrex::SetFont(const TFont* Value)
{
    // Only the contents are copied: a pointer got earlier from GetFont stays valid, and the caller
    // keeps Value. SetLogo and SetTitle work the same way.
    FFont->Assign(Value);
}

void TVrex::SetLogo(const TPicture* Value)
{
    FLogo->Assign(Value);
}

void TVrex::SetTitle(const TStrings* Value)
{
    FTitle->Assign(Value);
}

void TVrex::SetHeadersCount(int Value)
{
    // The limit is the number of level runs at this moment. Level codes A, A, B make two runs, so
    // 5 is stored as 2 and -3 as 0. Fields changed later do not bring the stored count back into
    // range; only another call does.
    FHeadersCount = std::min(std::max(Value, 0), FFields->LevelsCount());
}

// The lower bound comes first, so a report without fields stores -1.
void TVrex::SetTotalsCount(int Value)
{
    // With the same two runs, 5 is stored as 1, one less than HeadersCount allows.
    FTotalsCount = std::min(std::max(Value, 0), FFields->LevelsCount() - 1);
}

void TVrex::SetStyle(TVrex_ReportStyle Value)
{
    FStyle = Value;
    // Reading a stored form that holds a Style comes through here too, so loading one report
    // changes the style shared by all.
    CurrentStyle = Value;
}

QString TVrex::TitleText() const
{
    QString Result;
    // The lines "Parts" and "List" give "Parts List " with the blank at the end; a title without
    // lines gives an empty text.
    for (int i = 0; i < FTitle->Count(); ++i)
        Result += FTitle->Get(i) + QLatin1Char(' ');
    return Result;
}

void TVrex::FreeGrouping()
{
    // During destruction some of these are already gone.
    if (FPagePainters) FPagePainters->FreeObjects();
    // Only the contents go; the list objects stay for the next build to fill. The pages and the
    // report fields are not touched.
    if (FGrandTotalPainters) FGrandTotalPainters->FreeObjects();
    if (FGrandTotals) FGrandTotals->FreeObjects();
    if (FLevels) FLevels->FreeObjects();
}

// ---------------------------------------------------------------------------
// Published properties, in the order of the stored form.

namespace {
TPropInfo ColorProp(const QString& Name, TColor (TVrex::*Get)() const, void (TVrex::*Set)(TColor))
{
    // The member pointers are captured by value because the lambdas live on in the property table
    // after this call has returned.
    return PropInt<TVrex>(
        Name, [Get](const TVrex* o) { return int((o->*Get)()); },
        [Set](TVrex* o, int v) { (o->*Set)(TColor(v)); }, TypeInfoColor());
}
} // namespace

const TPropTable& TVrex::StaticProps()
{
    // Built once, on the first call, and linked to the table of TComponent. The order matters when
    // a form is read: Fields stands before HeadersCount and TotalsCount, whose setters limit the
    // value by the level runs of the fields present. Moved ahead of Fields, a HeadersCount of 2
    // would be read as 0. Fields has no setter, so its items go into the collection the report
    // already owns.
    static const TPropTable t(
        &TComponent::StaticProps(),
        {
            PropObj<TVrex, TDataSet>(
                QStringLiteral("DataSet"), [](const TVrex* o) { return o->GetDataSet(); },
                [](TVrex* o, TDataSet* v) { o->SetDataSet(v); }),
            PropObj<TVrex, TVrex_Field_Collection>(QStringLiteral("Fields"),
                                                   [](const TVrex* o) { return o->GetFields(); }),
            PropStr<TVrex>(
                QStringLiteral("TitleDateTimeFormat"),
                [](const TVrex* o) { return o->GetTitleDateTimeFormat(); },
                [](TVrex* o, const QString& v) { o->SetTitleDateTimeFormat(v); }),
            PropObj<TVrex, TFont>(
                QStringLiteral("Font"), [](const TVrex* o) { return o->GetFont(); },
                [](TVrex* o, TFont* v) { o->SetFont(v); }),
            PropObj<TVrex, TStrings>(
                QStringLiteral("Title"), [](const TVrex* o) { return o->GetTitle(); },
                [](TVrex* o, TStrings* v) { o->SetTitle(v); }),
            PropObj<TVrex, TPicture>(
                QStringLiteral("Logo"), [](const TVrex* o) { return o->GetLogo(); },
                [](TVrex* o, TPicture* v) { o->SetLogo(v); }),
            PropBool<TVrex>(
                QStringLiteral("GranTotal"), [](const TVrex* o) { return o->GetGranTotal(); },
                [](TVrex* o, bool v) { o->SetGranTotal(v); }),
            PropStr<TVrex>(
                QStringLiteral("GranTotalCaption"), [](const TVrex* o) { return o->GetGranTotalCaption(); },
                [](TVrex* o, const QString& v) { o->SetGranTotalCaption(v); }),
            PropInt<TVrex>(
                QStringLiteral("HeadersCount"), [](const TVrex* o) { return o->GetHeadersCount(); },
                [](TVrex* o, int v) { o->SetHeadersCount(v); }),
            PropInt<TVrex>(
                QStringLiteral("TotalsCount"), [](const TVrex* o) { return o->GetTotalsCount(); },
                [](TVrex* o, int v) { o->SetTotalsCount(v); }),
            PropEnum<TVrex, TPrinterOrientation>(
                QStringLiteral("Orientation"), TypeInfoPrinterOrientation(),
                [](const TVrex* o) { return o->GetOrientation(); },
                [](TVrex* o, TPrinterOrientation v) { o->SetOrientation(v); }),
            PropEnum<TVrex, TVrex_ReportStyle>(
                QStringLiteral("Style"), TypeInfoVrexReportStyle(),
                [](const TVrex* o) { return o->GetStyle(); },
                [](TVrex* o, TVrex_ReportStyle v) { o->SetStyle(v); }),
            ColorProp(QStringLiteral("BkgCaptionsColor"), &TVrex::GetBkgCaptionsColor,
                      &TVrex::SetBkgCaptionsColor),
            ColorProp(QStringLiteral("BkgDataColor"), &TVrex::GetBkgDataColor, &TVrex::SetBkgDataColor),
            ColorProp(QStringLiteral("FontCaptionsColor"), &TVrex::GetFontCaptionsColor,
                      &TVrex::SetFontCaptionsColor),
            ColorProp(QStringLiteral("FontDataColor"), &TVrex::GetFontDataColor, &TVrex::SetFontDataColor),
            ColorProp(QStringLiteral("FontTotalColor"), &TVrex::GetFontTotalColor, &TVrex::SetFontTotalColor),
            ColorProp(QStringLiteral("FontLabelColor"), &TVrex::GetFontLabelColor, &TVrex::SetFontLabelColor),
        });
    return t;
}

} // namespace vrex
