// Benchmark of large report builds: the demo's order-items report (four
// levels, two of them in the page head, three total lines and the grand
// total) built over sample databases of 10 000, 100 000 and 1 000 000
// order items, against the cost of merely reading and formatting the same
// records.
//
//   vrex_bench [SIZE...] [--cache DIR] [--dump FILE] [--runs N]
//
// SIZE is 10k, 100k, 1M or a number of records (a multiple of 100); without
// one all three run. Databases are made once per size in DIR (default
// /tmp/vrex-bench) and reused. --dump writes every page of the (last) size
// built, record by record, to FILE, to compare the pages of two builds. Each
// size runs in a child process of its own (the program started again with
// --one), so the peak resident memory shown belongs to that size alone; the
// child measures the limit and the build N times in turn (3 by default).
//
// Figures per size: records, pages, drawn (metafile records on all pages),
// build seconds (the median), records per second, base MB (the child's peak
// resident memory before the first build: program, fonts, the limit's walk),
// peak MB (after the first build), limit seconds (the median; every record of
// the query read through TQuery and every field's DisplayText formatted,
// nothing laid out) and build / limit. There is no printer (the fixed 300-dpi
// figures), and the text is measured with the real fonts.
#include "DbSql.h"
#include "Graphics.h"
#include "Printers.h"
#include "QZ_Pellion.h"
#include "SampleDb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace vrex;

namespace {

const QString kAlias = QStringLiteral("DBDEMOS");

// The query of the order-items report: every order item with its order,
// customer and part, in the order of the report's levels.
const QString kSql = QStringLiteral(
    "select customer.Country, customer.CustNo, customer.Company, customer.Addr1, customer.City, "
    "customer.Zip, orders.OrderNo, orders.SaleDate, orders.ItemsTotal, orders.AmountPaid, items.ItemNo, "
    "items.PartNo as Partno, items.Qty, items.Discount, parts.Description, parts.ListPrice "
    "from orders join customer on customer.CustNo = orders.CustNo "
    "join items on items.OrderNo = orders.OrderNo join parts on parts.PartNo = items.PartNo "
    "order by customer.Country, customer.CustNo, orders.OrderNo, items.ItemNo");

struct ReportField
{
    const char* Name;
    const char* Caption;
    const char* Level;
    bool Right = false;
    const char* Format = "";
    bool Totalized = false;
};

// The sixteen fields of the report, in report order.
const std::vector<ReportField> kFields = {
    {"Country", "Country", "Country"},
    {"CustNo", "CustNo", "Customer"},
    {"Addr1", "Address", "Customer"},
    {"Zip", "Zip", "Customer"},
    {"City", "City", "Customer"},
    {"Company", "Company", "Customer"},
    {"OrderNo", "Order No", "Order"},
    {"SaleDate", "Sale Date", "Order", false, "dd-mm-yyyy"},
    {"ItemsTotal", "Items Total", "Order", true, "#,##0.00", true},
    {"AmountPaid", "Amount Paid", "Order", true, "#,##0.00", true},
    {"ItemNo", "ItemNo", "items", true},
    {"Partno", "Partno", "items", true},
    {"Description", "Description", "items"},
    {"Qty", "Qty", "items", true, "#,##0.00", true},
    {"ListPrice", "ListPrice", "items", true, "#,##0.00"},
    {"Discount", "Discount", "items", true, "#,##0.00"},
};

// Ten orders of ten items per customer, so pages and records grow together.
constexpr int kOrdersPerCustomer = 10;
constexpr int kItemsPerOrder = 10;
constexpr int kRecordsPerCustomer = kOrdersPerCustomer * kItemsPerOrder;

double Seconds(const QElapsedTimer& Timer)
{
    return Timer.nsecsElapsed() / 1e9;
}

// The peak resident memory of this process so far, in MB.
double PeakResidentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

QString DatabasePath(const QString& CacheDir, int Records)
{
    return QDir(CacheDir).filePath(QStringLiteral("orders-%1x%2x%3.sqlite")
                                       .arg(Records / kRecordsPerCustomer)
                                       .arg(kOrdersPerCustomer)
                                       .arg(kItemsPerOrder));
}

// The database of a size, made when the cache does not hold it yet. The maker
// writes it beside its final name and renames it, so a run broken off leaves
// no half-made file to be reused.
QString EnsureDatabase(const QString& CacheDir, int Records)
{
    const QString path = DatabasePath(CacheDir, Records);
    if (QFileInfo::exists(path)) return path;
    QDir().mkpath(CacheDir);
    SampleDbOptions options;
    options.Customers = Records / kRecordsPerCustomer;
    options.OrdersPerCustomer = kOrdersPerCustomer;
    options.ItemsPerOrder = kItemsPerOrder;
    options.Parts = 200;
    std::fprintf(stderr, "making %s\n", qPrintable(path));
    MakeSampleDatabase(path, options);
    return path;
}

// A 32 x 32 logo of a few flat colours, as the stored reports carry one.
std::unique_ptr<TPicture> MakeLogo()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(4, 4, 24, 24, QColor(0, 128, 255));
    p.fillRect(10, 10, 12, 12, QColor(255, 255, 187));
    p.end();
    TIcon icon;
    icon.SetImage(image);
    auto logo = std::make_unique<TPicture>();
    logo->SetGraphic(&icon);
    return logo;
}

// The report, laid out as the demo's first one, over Query.
void SetUpReport(TVrex& Vrex, TQuery* Query)
{
    Vrex.SetDataSet(Query);
    for (const ReportField& spec : kFields) {
        TVrex_Field* f = Vrex.FFields->Add();
        f->SetFieldName(QString::fromLatin1(spec.Name));
        f->FCaption = QString::fromLatin1(spec.Caption);
        f->FLevelCode = QString::fromLatin1(spec.Level);
        f->FAlignment = spec.Right ? taRightJustify : taLeftJustify;
        f->SetFormat(QString::fromLatin1(spec.Format));
        f->SetTotalized(spec.Totalized);
    }
    Vrex.SetHeadersCount(2);
    Vrex.SetTotalsCount(3);
    Vrex.FGranTotal = true;
    Vrex.FGranTotalCaption = QStringLiteral("Gran Total");
    Vrex.FTitleDateTimeFormat = QStringLiteral("hh.mm ddd dd mmmm yyyy");
    Vrex.FTitle->Add(QStringLiteral("Order Items List By Country, Customer, Order"));
    Vrex.SetStyle(vrexFilledStyle);
    Vrex.FBkgCaptionsColor = 16744448;
    Vrex.FBkgDataColor = 12320767;
    Vrex.FFontCaptionsColor = clWhite;
    Vrex.FFontDataColor = clBlack;
    Vrex.FFontTotalColor = clBlue;
    Vrex.FFontLabelColor = clRed;
    TFont font;
    font.SetName(QStringLiteral("Verdana"));
    font.SetCharset(ANSI_CHARSET);
    font.SetHeight(-11);
    font.SetColor(clWindowText);
    Vrex.SetFont(&font);
    Vrex.SetLogo(MakeLogo().get());
}

std::unique_ptr<TQuery> MakeQuery()
{
    auto q = std::make_unique<TQuery>(nullptr);
    q->SetDatabaseName(kAlias);
    q->SQL()->SetText(kSql);
    return q;
}

// The floor under any build: every record read and every field formatted for
// display with the report's formats, nothing measured or laid out.
[[gnu::noinline]] double MeasureLimit(qint64& Characters)
{
    QElapsedTimer timer;
    timer.start();
    auto q = MakeQuery();
    q->Open();
    for (const ReportField& spec : kFields) {
        TField* field = q->FieldByName(QString::fromLatin1(spec.Name));
        const QString format = QString::fromLatin1(spec.Format);
        if (auto* n = dynamic_cast<TNumericField*>(field))
            n->SetDisplayFormat(format);
        else if (auto* d = dynamic_cast<TDateTimeField*>(field))
            d->SetDisplayFormat(format);
    }
    Characters = 0;
    for (q->First(); !q->Eof(); q->Next())
        for (TField* field : *q->Fields())
            Characters += field->DisplayText().size();
    q->Close();
    return Seconds(timer);
}

// Every page's records as text, one page after another.
void DumpPages(TVrex& Vrex, const QString& File)
{
    QFile out(File);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw std::runtime_error("cannot write " + File.toStdString());
    for (int i = 0; i < Vrex.FPages->Count(); ++i) {
        const TVrex_Page* page = Vrex.FPages->GetItem(i);
        out.write(
            QStringLiteral("page %1 %2x%3\n").arg(i + 1).arg(page->Width()).arg(page->Height()).toUtf8());
        out.write(page->Dump().toUtf8());
    }
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

// One size, in this process: the limit, then the build, Runs times in turn,
// so that a load on the machine weighs on both alike. Prints one line of
// figures for the parent: records, pages, drawn records, the median build and
// limit seconds, peak MB before and after the first build, formatted
// characters. The pages of a build are freed before the next limit's walk.
int RunOne(const QString& DatabaseFile, const QString& DumpFile, int Runs)
{
    SetPrinterPort(std::make_unique<TRecordingPrinterPort>(TPrinterFigures{}, QStringList{}));
    RegisterDatabaseAlias(kAlias, QStringLiteral("QSQLITE"), DatabaseFile);

    auto query = MakeQuery();
    TVrex vrex(nullptr);
    SetUpReport(vrex, query.get());
    std::vector<double> limits, builds;
    qint64 characters = 0, drawn = 0;
    int pages = 0;
    double before = 0, peak = 0;
    for (int run = 0; run < Runs; ++run) {
        limits.push_back(MeasureLimit(characters));
        if (run == 0) before = PeakResidentMB();
        QElapsedTimer timer;
        timer.start();
        const bool built = vrex.BuildReport();
        builds.push_back(Seconds(timer));
        if (!built) {
            std::fprintf(stderr, "vrex_bench: the build recorded no page\n");
            return 1;
        }
        if (run == 0) {
            peak = PeakResidentMB();
            pages = vrex.FPages->Count();
            for (int i = 0; i < pages; ++i)
                drawn += vrex.FPages->GetItem(i)->RecordCount();
            if (!DumpFile.isEmpty()) DumpPages(vrex, DumpFile);
        }
        vrex.FPages->FreeObjects();
    }
    // Records come from the limit's walk: the report reads the same query.
    query->Open();
    const int records = query->RecordCount();
    query->Close();
    std::printf("%d %d %lld %.6f %.6f %.1f %.1f %lld\n", records, pages, drawn, Median(builds),
                Median(limits), before, peak, characters);
    return 0;
}

int ParseSize(const QString& Text)
{
    QString t = Text.trimmed().toLower();
    int factor = 1;
    if (t.endsWith(u'k')) {
        factor = 1000;
        t.chop(1);
    } else if (t.endsWith(u'm')) {
        factor = 1000000;
        t.chop(1);
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n <= 0 || n > 100000000 / factor || (n * factor) % kRecordsPerCustomer != 0) return 0;
    return n * factor;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: vrex_bench [10k|100k|1M|RECORDS...] [--cache DIR] [--dump FILE] [--runs N]\n"
                 "  RECORDS is a multiple of %d\n",
                 kRecordsPerCustomer);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();

    QString cacheDir = QStringLiteral("/tmp/vrex-bench");
    QString oneDatabase;
    QString dumpFile;
    int runs = 5;
    std::vector<int> sizes;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--cache") && i + 1 < args.size()) {
            cacheDir = args[++i];
        } else if (args[i] == QStringLiteral("--runs") && i + 1 < args.size()) {
            runs = args[++i].toInt();
            if (runs < 1) return Usage();
        } else if (args[i] == QStringLiteral("--dump") && i + 1 < args.size()) {
            dumpFile = args[++i];
        } else if (args[i] == QStringLiteral("--one") && i + 1 < args.size()) {
            oneDatabase = args[++i];
        } else {
            const int n = ParseSize(args[i]);
            if (n == 0) return Usage();
            sizes.push_back(n);
        }
    }
    try {
        if (!oneDatabase.isEmpty()) return RunOne(oneDatabase, dumpFile, runs);
        if (sizes.empty()) sizes = {10000, 100000, 1000000};

        std::printf("%10s %7s %10s %9s %12s %8s %8s %8s %11s\n", "records", "pages", "drawn", "build s",
                    "records/s", "base MB", "peak MB", "limit s", "build/limit");
        std::fflush(stdout);
        for (int records : sizes) {
            const QString path = EnsureDatabase(cacheDir, records);
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QStringList childArgs = {QStringLiteral("--one"), path, QStringLiteral("--runs"),
                                     QString::number(runs)};
            if (!dumpFile.isEmpty()) childArgs << QStringLiteral("--dump") << dumpFile;
            child.start(QCoreApplication::applicationFilePath(), childArgs);
            if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
                child.exitCode() != 0) {
                std::fprintf(stderr, "vrex_bench: the run of %d records failed\n", records);
                return 1;
            }
            const QStringList f = QString::fromLatin1(child.readAllStandardOutput()).split(u' ');
            if (f.size() < 7) {
                std::fprintf(stderr, "vrex_bench: no figures from the run of %d records\n", records);
                return 1;
            }
            const double build = f[3].toDouble();
            const double limit = f[4].toDouble();
            std::printf("%10d %7d %10lld %9.3f %12.0f %8.1f %8.1f %8.3f %11.2f\n", f[0].toInt(), f[1].toInt(),
                        f[2].toLongLong(), build, f[0].toInt() / build, f[5].toDouble(), f[6].toDouble(),
                        limit, build / limit);
            std::fflush(stdout);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vrex_bench: %s\n", e.what());
        return 1;
    }
}
