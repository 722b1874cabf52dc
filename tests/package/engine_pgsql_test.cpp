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

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vrex;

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

namespace {

// A PostgreSQL server of the test's own (it is stopped in the middle of a
// build), on a port and in a folder of its own.
class OwnPgServer
{
  public:
    OwnPgServer()
    {
        QFile::setPermissions(FDir.path(), QFile::permissions(FDir.path()) | QFile::ExeGroup |
                                               QFile::ExeOther | QFile::ReadGroup | QFile::ReadOther);
        FEnv = QProcessEnvironment::systemEnvironment();
        FEnv.insert(QStringLiteral("VREX_PG_PORT"), QString::number(FPort));
        FEnv.insert(QStringLiteral("VREX_PG_DIR"), FDir.path() + QStringLiteral("/pg"));
        FStarted = Script(QStringLiteral("start"), &FOutput);
    }
    ~OwnPgServer() { Script(QStringLiteral("stop")); }
    bool Started() const { return FStarted; }
    const QString& Output() const { return FOutput; }
    TDatabaseAlias Alias() const
    {
        TDatabaseAlias a = PgServer::Alias();
        a.Port = FPort;
        a.ConnectOptions += QStringLiteral(";application_name=vrex_own_server");
        return a;
    }
    bool Script(const QString& Command, QString* Output = nullptr) const
    {
        QProcess p;
        p.setProcessEnvironment(FEnv);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"),
                {QStringLiteral(VREX_SOURCE_DIR "/scripts/postgres-server.sh"), Command});
        const bool done =
            p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (Output) *Output = QString::fromLocal8Bit(p.readAll());
        return done;
    }

  private:
    // The server runs as the postgres user when the tests run as root: a folder it may write.
    QTemporaryDir FDir{QStringLiteral("/tmp/vrex-pg-own-XXXXXX")};
    const int FPort = 54300 + int(QCoreApplication::applicationPid() % 29);
    QProcessEnvironment FEnv;
    bool FStarted = false;
    QString FOutput;
};

// A query that has the server stopped once it has read Count records.
class TStoppingQuery : public TQuery
{
  public:
    TStoppingQuery(const OwnPgServer& Server, int Count) : TQuery(nullptr), FServer(Server), FCount(Count) {}

  protected:
    bool InternalNext() override
    {
        if (++FRead == FCount) EXPECT_TRUE(FServer.Script(QStringLiteral("stop")));
        return TQuery::InternalNext();
    }

  private:
    const OwnPgServer& FServer;
    int FCount;
    int FRead = 0;
};

} // namespace

TEST(PgServerGone, AServerStoppedInTheMiddleOfABuildIsNamedAsAConnectionLostDuringTheBuild)
{
    const QString reason = PgServer::SkipReason();
    if (!reason.isEmpty()) VREX_MISSING_SERVICE(reason.toStdString());
    OwnPgServer server;
    if (!server.Started())
        VREX_MISSING_SERVICE("no server of the test's own: " + server.Output().toStdString());
    RegisterDatabaseAlias(QStringLiteral("PG_GONE"), server.Alias());
    {
        QSqlDatabase setup =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pg_gone_setup"));
        const TDatabaseAlias a = server.Alias();
        setup.setHostName(a.HostName);
        setup.setPort(a.Port);
        setup.setUserName(a.UserName);
        setup.setDatabaseName(a.DatabaseName);
        ASSERT_TRUE(setup.open()) << qPrintable(setup.lastError().text());
        QSqlQuery q(setup);
        // More rows than the socket and the driver hold before they are read, so that the stop meets them.
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE lines AS SELECT g AS n, repeat('x', 40) || g AS name "
                                          "FROM generate_series(1, 300000) g")))
            << qPrintable(q.lastError().text());
        setup.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pg_gone_setup"));
    SetTextMetrics(std::make_unique<TFixedTextMetrics>(12, 11, 9));
    SetPrinterPort(std::make_unique<TRecordingPrinterPort>(TPrinterFigures{}, QStringList{}));
    TStoppingQuery query(server, 1000);
    query.SetDatabaseName(QStringLiteral("PG_GONE"));
    query.SQL()->SetText(QStringLiteral("SELECT n, name FROM lines ORDER BY n"));
    TVrex vrex(nullptr);
    vrex.SetDataSet(&query);
    for (const char* name : {"n", "name"}) {
        TVrex_Field* f = vrex.FFields->Add();
        f->SetFieldName(QString::fromLatin1(name));
        f->FLevelCode = QStringLiteral("lines");
    }
    try {
        vrex.BuildReport();
        ADD_FAILURE() << "the build went on without its server";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("The connection to database alias 'PG_GONE' was lost during the build.")))
            << qPrintable(e.Message());
    }
    EXPECT_FALSE(query.Active());
    // Stopped once the rows are read, the server is not needed for the rest of the build.
    ASSERT_TRUE(server.Script(QStringLiteral("start")));
    TStoppingQuery later(server, 0);
    later.SetDatabaseName(QStringLiteral("PG_GONE"));
    later.SQL()->SetText(QStringLiteral("SELECT n, name FROM lines WHERE n <= 20000 ORDER BY n"));
    later.Open();
    ASSERT_TRUE(server.Script(QStringLiteral("stop")));
    vrex.SetDataSet(&later);
    EXPECT_TRUE(vrex.BuildReport());
    EXPECT_GT(vrex.FPages->Count(), 100);
    SetTextMetrics(nullptr);
    SetPrinterPort(nullptr);
}
