// Totals over a small real SQLite data set: which fields each line sums,
// what each break level adds and zeroes over a whole pass, the texts of the
// sums, and the widths they measure.
#include "engine_fixtures.h"

#include "QZ_Pellion_State.h"

#include <gtest/gtest.h>

using namespace vrex;

static void PrintTo(const QString& S, std::ostream* Os)
{
    *Os << '"' << S.toStdString() << '"';
}

namespace {

// Orders of customers by country; an order's items follow one another.
const EngineDb::Rows kOrders = {
    {"US", "Acme", 1, 100.00, 50.00, 1, 2, "a"},
    {"US", "Acme", 1, 100.00, 50.00, 2, 3, "b"}, // a new item only
    {"US", "Acme", 2, 20.00, 20.00, 1, 1, "c"},  // a new order
    {"US", "Bolt", 3, 5.50, 0.00, 1, 4, "d"},    // a new customer
    {"UK", "Crown", 4, 7.25, 7.25, 1, 5, "e"},   // a new country
    {"UK", "Crown", 4, 7.25, 7.25, 2, 6, "f"},
};

struct Totals : ::testing::Test
{
    EngineDb Db;
    std::unique_ptr<TQuery> Query;
    std::unique_ptr<TVrex> Vrex;

    void SetUp() override
    {
        Db.MakeTable(QStringLiteral("items"),
                     {{"Country", "VARCHAR(20)"},
                      {"Customer", "VARCHAR(20)"},
                      {"OrderNo", "INTEGER"},
                      {"ItemsTotal", "MONEY"},
                      {"AmountPaid", "MONEY"},
                      {"ItemNo", "INTEGER"},
                      {"Qty", "INTEGER"},
                      {"Note", "VARCHAR(10)"}},
                     kOrders);
        Query = Db.Query(QStringLiteral("select * from items order by rowid"));
        Query->Open();
        Vrex = std::make_unique<TVrex>(nullptr);
        Vrex->SetDataSet(Query.get());
    }
    void TearDown() override
    {
        Vrex.reset();
        SetTextMetrics(nullptr);
    }

    TVrex_Field* Add(const char* Name, const char* Level, bool Totalized = false, bool Visible = true)
    {
        TVrex_Field* f = Vrex->FFields->Add();
        f->SetFieldName(QString::fromLatin1(Name));
        f->FLevelCode = QString::fromLatin1(Level);
        f->SetTotalized(Totalized);
        f->FVisible = Visible;
        return f;
    }

    // Country and Customer in the page head, Order and Item as columns; the
    // three outer levels print total lines, and a grand total.
    void MakeOrdersReport()
    {
        Add("Country", "Country", true); // a header field: never totalled
        Add("Customer", "Customer");
        Add("OrderNo", "Order");
        Add("ItemsTotal", "Order", true);
        Add("AmountPaid", "Order", true);
        Add("ItemNo", "Item");
        Add("Qty", "Item", true);
        Add("ItemNo", "Item", true, false); // invisible: in no line
        Add("Note", "Item", true);          // not numeric: in no line
        Vrex->SetHeadersCount(2);
        Vrex->SetTotalsCount(3);
        Vrex->FGranTotal = true;
        Vrex->LoadLevels();
        ASSERT_EQ(Vrex->FLevels->Count(), 4);
        Vrex->BuildTotals();
    }

    TVrex_Level* Level(int Index) const { return Vrex->FLevels->GetItem(Index); }

    static QString Fields(const TVrex_Total_List& Line)
    {
        QStringList names;
        for (const auto& t : Line)
            names << t->FField->FFieldName;
        return names.join(u' ');
    }
    static QString Sums(const TVrex_Total_List& Line)
    {
        QStringList parts;
        for (const auto& t : Line)
            parts << t->FField->FFieldName + u'=' + QString::number(t->FValue);
        return Line.FCaption + QStringLiteral(": ") + parts.join(u' ');
    }

    // One pass over the records as the measuring pass and the build make it:
    // before a group ends its lines are used (here: written down, from the
    // innermost level that prints totals out to the break level), then zeroed.
    QStringList Pass()
    {
        QStringList used;
        TVrex& v = *Vrex;
        const int last = v.FLevels->Count() - 1;
        const auto use = [&](int Outermost) {
            for (int i = last - 1; i >= Outermost; --i)
                if (Level(i)->FHasTotals) used << Sums(*Level(i)->FTotals);
        };
        v.ResetTotals(nullptr);
        for (bool first = true;; first = false) {
            TVrex_Level* breakLevel = v.NewRecord(first);
            if (v.FDataSet->Eof()) break;
            if (!first && breakLevel != Level(last)) {
                use(breakLevel->Index());
                v.ResetTotals(breakLevel);
            }
            v.IncTotals(breakLevel);
            v.FFields->SetOldValue();
        }
        use(0);
        used << Sums(*v.FGrandTotals);
        return used;
    }
};

} // namespace

TEST_F(Totals, EachLineSumsTheTotalizedFieldsOfTheDetailLevelsInsideIt)
{
    MakeOrdersReport();
    EXPECT_TRUE(Vrex->FHasTotals);
    EXPECT_EQ(Fields(*Level(0)->FTotals), QStringLiteral("ItemsTotal AmountPaid Qty"));
    EXPECT_EQ(Fields(*Level(1)->FTotals), QStringLiteral("ItemsTotal AmountPaid Qty"));
    EXPECT_EQ(Fields(*Level(2)->FTotals), QStringLiteral("Qty")); // never its own fields
    EXPECT_EQ(Fields(*Level(3)->FTotals), QString());
    EXPECT_EQ(Fields(*Vrex->FGrandTotals), QStringLiteral("ItemsTotal AmountPaid Qty"));
    EXPECT_EQ(Level(0)->FTotals->FCaption, QStringLiteral("Country"));
    EXPECT_EQ(Level(3)->FTotals->FCaption, QStringLiteral("Item"));
    // Every total is a separate sum.
    EXPECT_NE(Level(0)->FTotals->GetObject(2), Vrex->FGrandTotals->GetObject(2));
}

TEST_F(Totals, APassAddsEachValueOncePerGroupOfItsLevel)
{
    MakeOrdersReport();
    const QStringList want = {
        // a new order: the Order line ends
        QStringLiteral("Order: Qty=5"),
        // a new customer: Order and Customer end
        QStringLiteral("Order: Qty=1"),
        QStringLiteral("Customer: ItemsTotal=120 AmountPaid=70 Qty=6"),
        // a new country: every line ends, the grand total goes on
        QStringLiteral("Order: Qty=4"),
        QStringLiteral("Customer: ItemsTotal=5.5 AmountPaid=0 Qty=4"),
        QStringLiteral("Country: ItemsTotal=125.5 AmountPaid=70 Qty=10"),
        // the end of data
        QStringLiteral("Order: Qty=11"),
        QStringLiteral("Customer: ItemsTotal=7.25 AmountPaid=7.25 Qty=11"),
        QStringLiteral("Country: ItemsTotal=7.25 AmountPaid=7.25 Qty=11"),
        QStringLiteral("Gran Total: ItemsTotal=132.75 AmountPaid=77.25 Qty=21"),
    };
    Vrex->FGrandTotals->FCaption = Vrex->FGranTotalCaption;
    EXPECT_EQ(Pass(), want);
    // The next pass starts from nothing again, the grand total included.
    Query->Close();
    Query->Open();
    EXPECT_EQ(Pass(), want);
}

TEST_F(Totals, ResetKeepsTheLinesOutsideTheBreakLevel)
{
    MakeOrdersReport();
    const auto fill = [&] {
        for (const auto& level : *Vrex->FLevels)
            for (const auto& t : *level->FTotals)
                t->FValue = 1;
        for (const auto& t : *Vrex->FGrandTotals)
            t->FValue = 1;
    };
    const auto first = [](const TVrex_Total_List& Line) { return Line.GetObject(0)->FValue; };
    fill();
    Vrex->ResetTotals(Level(2));
    EXPECT_EQ(first(*Vrex->FGrandTotals), 1);
    EXPECT_EQ(first(*Level(0)->FTotals), 1);
    EXPECT_EQ(first(*Level(1)->FTotals), 1);
    EXPECT_EQ(first(*Level(2)->FTotals), 0);

    Vrex->ResetTotals(nullptr);
    EXPECT_EQ(first(*Vrex->FGrandTotals), 0);
    EXPECT_EQ(first(*Level(0)->FTotals), 0);

    // A line told of no level of its own is zeroed without a test.
    fill();
    Level(0)->FTotals->Reset(nullptr, Level(3));
    EXPECT_EQ(first(*Level(0)->FTotals), 0);
}

TEST_F(Totals, WithoutTotalizedFieldsNothingIsSummed)
{
    Add("Country", "Country");
    Add("OrderNo", "Order");
    TVrex_Field* qty = Add("Qty", "Item");
    Vrex->SetTotalsCount(2);
    Vrex->FGranTotal = true;
    Vrex->LoadLevels();
    Vrex->BuildTotals();
    EXPECT_FALSE(Vrex->FHasTotals);
    EXPECT_EQ(Vrex->FGrandTotals->Count(), 0);
    EXPECT_EQ(Level(0)->FTotals->Count(), 0);

    // Even a total put in by hand is neither fed nor zeroed.
    TVrex_Total* t = Vrex->FGrandTotals->AddItem(qty);
    Vrex->NewRecord(true);
    Vrex->IncTotals(Level(2));
    EXPECT_EQ(t->FValue, 0);
    t->FValue = 5;
    Vrex->ResetTotals(nullptr);
    EXPECT_EQ(t->FValue, 5);
}

TEST_F(Totals, WithoutGranTotalTheGrandLineStaysEmpty)
{
    Add("OrderNo", "Order");
    Add("Qty", "Item", true);
    Vrex->SetTotalsCount(1);
    Vrex->LoadLevels();
    Vrex->BuildTotals();
    EXPECT_TRUE(Vrex->FHasTotals);
    EXPECT_EQ(Vrex->FGrandTotals->Count(), 0);
    EXPECT_EQ(Fields(*Level(0)->FTotals), QStringLiteral("Qty"));
}

TEST_F(Totals, RebuildingTheLinesFreesThePaintersThatReferToThem)
{
    MakeOrdersReport();
    // Painters as the layout makes them: they read the totals' texts.
    TVrex_Painter* p = Level(0)->FTotalPainters->AddItem();
    p->FText = &Level(0)->FTotals->GetObject(0)->FDisplayText;
    TVrex_Painter* g = Vrex->FGrandTotalPainters->AddItem();
    g->FText = &Vrex->FGrandTotals->FCaption;
    g = Vrex->FGrandTotalPainters->AddItem();
    g->FText = &Vrex->FGrandTotals->GetObject(0)->FDisplayText;

    Vrex->BuildTotals();
    EXPECT_EQ(Level(0)->FTotalPainters->Count(), 0);
    EXPECT_EQ(Vrex->FGrandTotalPainters->Count(), 0);
    EXPECT_EQ(Fields(*Level(0)->FTotals), QStringLiteral("ItemsTotal AmountPaid Qty"));
}

TEST_F(Totals, TextsOfTheSums)
{
    TVrex_Field* money = Add("ItemsTotal", "Order");
    TVrex_Field* qty = Add("Qty", "Order");
    struct Case
    {
        const char* Name;
        TVrex_Field* Field;
        const char* Format;
        double Value;
        const char* Want;
    } cases[] = {
        {"sections: positive", qty, "#,##0.00;(#,##0.00);Zero", 1234.5, "1,234.50"},
        {"sections: negative", qty, "#,##0.00;(#,##0.00);Zero", -1234.5, "(1,234.50)"},
        {"sections: zero", qty, "#,##0.00;(#,##0.00);Zero", 0, "Zero"},
        {"a format decides for a currency field too", money, "0.0", 123456.78, "123456.8"},
        {"currency", money, "", 1234.5, "$1,234.50"},
        {"currency, negative", money, "", -5, "($5.00)"},
        {"currency, zero", money, "", 0, "$0.00"},
        // Seven significant digits would lose the cents here ...
        {"currency keeps its cents", money, "", 123456.78, "$123,456.78"},
        // ... and give exponent notation from ten million up.
        {"currency stays currency", money, "", 12345678.90, "$12,345,678.90"},
        {"currency, billions", money, "", 123456789012.34, "$123,456,789,012.34"},
        // A numeric field with neither format nor currency shows its sum.
        {"integer without format", qty, "", 21, "21"},
        {"fraction without format", qty, "", 132.75, "132.75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Field->FFormat = QString::fromLatin1(c.Format);
        TVrex_Total total(c.Field);
        total.FValue = c.Value;
        total.GetDisplayText();
        EXPECT_EQ(total.FDisplayText, QString::fromLatin1(c.Want));
    }
}

TEST_F(Totals, WidthsOfTotalTextsAndLineCaptions)
{
    SetTextMetrics(std::make_unique<TFixedTextMetrics>(7, 15));
    MakeOrdersReport();
    Vrex->FPageW = 737;
    Vrex->FPageH = 1056;
    TVrex_Page scratch(Vrex.get()); // the measuring canvas
    Vrex->FMargin = 3;
    Vrex->FTotalCaptionWidth = 0;

    TVrex_Total* itemsTotal = Vrex->FGrandTotals->GetObject(0);
    itemsTotal->FValue = 123456.78;
    itemsTotal->ComputeWidth();
    EXPECT_EQ(itemsTotal->FDisplayText, QStringLiteral("$123,456.78"));
    EXPECT_EQ(itemsTotal->FField->FWidth, 11 * 7 + 2 * 3);
    itemsTotal->FValue = 1; // widths only grow
    itemsTotal->ComputeWidth();
    EXPECT_EQ(itemsTotal->FField->FWidth, 83);

    // The innermost level never prints a line: its caption is not measured.
    Level(3)->FHasTotals = true;
    Level(3)->FLevelCode = QStringLiteral("AVeryLongLevelCode");
    Level(1)->FTotals->FCaption = QStringLiteral("stale");
    Vrex->FLevels->ComputeTotalWidth();
    EXPECT_EQ(Level(1)->FTotals->FCaption, QStringLiteral("Customer"));
    EXPECT_EQ(Vrex->FTotalCaptionWidth, 8 * 7);
    EXPECT_EQ(Level(3)->FTotals->FCaption, QStringLiteral("Item"));

    // The grand-total caption counts whatever the lines hold.
    Vrex->FGrandTotals->FCaption = QStringLiteral("Gran Total of all");
    Vrex->FGrandTotals->ComputeWidth();
    EXPECT_EQ(Vrex->FTotalCaptionWidth, 17 * 7);
    Vrex->FCanvas.reset();
}
