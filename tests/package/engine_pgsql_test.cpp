// The same report over the same data gives the same pages from SQLite and
// from PostgreSQL, record for record: the sample database, made here, is
// loaded into the test server by scripts/pg-load-sampledb.sh, and each report
// below is built once over each database. The reports: the order items by
// country, customer and order with totals (every column class of a sales
// report: integers, money, reals, timestamps, text), and reports with
// pictures (fishes with memo notes; clients, the first without a photo;
// animals, the last with a picture that is no bitmap). Skips, saying why,
// where no PostgreSQL server can be reached.
#include "Printers.h"
#include "QZ_Pellion.h"
#include "SysUtils.h"
#include "pg_fixtures.h"
#include "sampledb/SampleDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct ReportField
{
    const char* Name;
    const char* Level;
    bool Right = false;
    const char* Format = "";
    bool Totalized = false;
    bool Picture = false;
};

struct ReportShape
{
    const char* Name;
    const char* Sql; // unquoted names, so that it reads the same on both databases
    std::vector<ReportField> Fields;
    int Headers = 0;
    int Totals = 0;
    int MinPages = 1;
};

const std::vector<ReportShape>& Shapes()
{
    static const std::vector<ReportShape> shapes = {
        {"order items by country, customer and order",
         "select customer.Country, customer.CustNo, customer.Company, customer.Addr1, customer.City, "
         "customer.Zip, orders.OrderNo, orders.SaleDate, orders.ItemsTotal, orders.AmountPaid, items.ItemNo, "
         "items.PartNo as Partno, items.Qty, items.Discount, parts.Description, parts.ListPrice "
         "from orders join customer on customer.CustNo = orders.CustNo "
         "join items on items.OrderNo = orders.OrderNo join parts on parts.PartNo = items.PartNo "
         "order by customer.Country, customer.CustNo, orders.OrderNo, items.ItemNo",
         {{"Country", "Country"},
          {"CustNo", "Customer"},
          {"Addr1", "Customer"},
          {"Zip", "Customer"},
          {"City", "Customer"},
          {"Company", "Customer"},
          {"OrderNo", "Order"},
          {"SaleDate", "Order", false, "dd-mm-yyyy"},
          {"ItemsTotal", "Order", true, "#,##0.00", true},
          {"AmountPaid", "Order", true, "#,##0.00", true},
          {"ItemNo", "items", true},
          {"Partno", "items", true},
          {"Description", "items"},
          {"Qty", "items", true, "#,##0.00", true},
          {"ListPrice", "items", true, "#,##0.00"},
          {"Discount", "items", true}},
         2,
         3,
         3},
        {"fishes with pictures and notes",
         "select Category, Common_Name, Length_In, Notes, Graphic from biolife order by Category, "
         "Common_Name",
         {{"Category", "Category"},
          {"Common_Name", "Fish"},
          {"Length_In", "Fish", true},
          {"Notes", "Fish"},
          {"Graphic", "Fish", false, "", false, true}},
         1,
         0,
         2},
        {"clients and animals with pictures, one missing and one broken",
         "select 'client' as Kind, LAST_NAME as Name, BIRTH_DATE as Born, IMAGE as Picture from clients "
         "union all select 'animal', NAME, null, BMP from animals order by 1, 2",
         {{"Kind", "Kind"},
          {"Name", "Name"},
          {"Born", "Name", false, "yyyy-mm-dd"},
          {"Picture", "Name", false, "", false, true}},
         1},
    };
    return shapes;
}

class PgPagesTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        Reason = PgServer::SkipReason();
        if (!Reason.isEmpty()) return;
        Dir = new QTemporaryDir;
        const QString path = Dir->filePath(QStringLiteral("DBDEMOS.sqlite"));
        MakeSampleDatabase(path);
        RegisterDatabaseAlias(QStringLiteral("PAGES_SQLITE"), QStringLiteral("QSQLITE"), path);
        RegisterDatabaseAlias(QStringLiteral("PAGES_PG"), PgServer::Alias());
        LoadError = PgServer::LoadSample(path);
    }
    static void TearDownTestSuite()
    {
        delete Dir;
        Dir = nullptr;
    }
    void SetUp() override
    {
        if (!Reason.isEmpty()) VREX_MISSING_SERVICE(Reason.toStdString());
        ASSERT_TRUE(LoadError.isEmpty()) << qPrintable(LoadError);
        SetTextMetrics(std::make_unique<TFixedTextMetrics>(12, 11, 9));
        SetPrinterPort(std::make_unique<TRecordingPrinterPort>(TPrinterFigures{}, QStringList{}));
        SetNowFunction([] { return EncodeDate(2024, 3, 15) + EncodeTime(10, 30, 0, 0); });
    }
    void TearDown() override
    {
        SetTextMetrics(nullptr);
        SetPrinterPort(nullptr);
        SetNowFunction(nullptr);
    }
    static inline QString Reason;
    static inline QString LoadError;
    static inline QTemporaryDir* Dir = nullptr;
};

struct Pages
{
    std::vector<std::string> Dumps;
    std::vector<int> RecordCounts;
};

// The pages of the shape built over the data of Alias.
Pages Build(const ReportShape& S, const QString& Alias)
{
    TQuery query(nullptr);
    query.SetDatabaseName(Alias);
    query.SQL()->SetText(QString::fromLatin1(S.Sql));
    TVrex vrex(nullptr);
    vrex.SetDataSet(&query);
    vrex.FTitle->Add(QString::fromLatin1(S.Name));
    for (const ReportField& spec : S.Fields) {
        TVrex_Field* f = vrex.FFields->Add();
        f->SetFieldName(QString::fromLatin1(spec.Name));
        f->FCaption = QString::fromLatin1(spec.Name); // the field names differ in letter case
        f->FLevelCode = QString::fromLatin1(spec.Level);
        f->FAlignment = spec.Right ? taRightJustify : taLeftJustify;
        f->SetFormat(QString::fromLatin1(spec.Format));
        f->SetTotalized(spec.Totalized);
        f->SetIsPicture(spec.Picture);
        f->FStretch = spec.Picture;
    }
    vrex.SetHeadersCount(S.Headers);
    vrex.SetTotalsCount(S.Totals);
    vrex.FGranTotal = S.Totals > 0;
    EXPECT_TRUE(vrex.BuildReport()) << Alias.toStdString();
    Pages p;
    for (int i = 0; i < vrex.FPages->Count(); ++i) {
        p.Dumps.push_back(vrex.FPages->GetItem(i)->Dump().toStdString());
        p.RecordCounts.push_back(vrex.FPages->GetItem(i)->RecordCount());
    }
    return p;
}

} // namespace

TEST_F(PgPagesTest, TheSameReportGivesTheSamePagesFromSqliteAndPostgresql)
{
    for (const ReportShape& shape : Shapes()) {
        SCOPED_TRACE(shape.Name);
        const Pages sqlite = Build(shape, QStringLiteral("PAGES_SQLITE"));
        const Pages pg = Build(shape, QStringLiteral("PAGES_PG"));
        EXPECT_GE(int(sqlite.Dumps.size()), shape.MinPages);
        ASSERT_EQ(sqlite.Dumps.size(), pg.Dumps.size());
        EXPECT_EQ(sqlite.RecordCounts, pg.RecordCounts);
        for (size_t i = 0; i < sqlite.Dumps.size(); ++i)
            EXPECT_EQ(sqlite.Dumps[i], pg.Dumps[i]) << "page " << i + 1;
    }
}
