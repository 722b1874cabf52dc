// Makes the demo's sample database:
//   make_sampledb PATH [--customers N] [--orders N] [--items N] [--parts N]
//                      [--venues N] [--events N] [--fishes N] [--clients N] [--animals N]
// --orders counts the orders of each customer, --items the items of each
// order, --events the events of each venue; the rest count rows. Benchmarks
// make large databases with it, e.g. --customers 1000 --orders 100 --items 10
// for a million order items.
#include "SampleDb.h"

#include "SysUtils.h"

#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <map>

using namespace vrex;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv); // the pictures are drawn with QPainter
    SampleDbOptions options;
    const std::map<QString, int*> counts = {
        {QStringLiteral("--customers"), &options.Customers},
        {QStringLiteral("--orders"), &options.OrdersPerCustomer},
        {QStringLiteral("--items"), &options.ItemsPerOrder},
        {QStringLiteral("--parts"), &options.Parts},
        {QStringLiteral("--venues"), &options.Venues},
        {QStringLiteral("--events"), &options.EventsPerVenue},
        {QStringLiteral("--fishes"), &options.Fishes},
        {QStringLiteral("--clients"), &options.Clients},
        {QStringLiteral("--animals"), &options.Animals},
    };
    const QStringList args = app.arguments();
    QString path;
    for (int i = 1; i < args.size(); ++i) {
        const auto it = counts.find(args[i]);
        if (it != counts.end()) {
            bool ok = false;
            const int n = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
            if (!ok || n < 0) {
                std::fprintf(stderr, "make_sampledb: %s needs a count of 0 or more\n", qPrintable(args[i]));
                return 2;
            }
            *it->second = n;
            ++i;
        } else if (path.isEmpty() && !args[i].startsWith(u"--")) {
            path = args[i];
        } else {
            std::fprintf(stderr, "make_sampledb: unknown argument %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    if (path.isEmpty()) {
        std::fprintf(stderr, "usage: make_sampledb PATH [--customers N] [--orders N] [--items N] [--parts N] "
                             "[--venues N] [--events N] [--fishes N] [--clients N] [--animals N]\n");
        return 2;
    }
    try {
        MakeSampleDatabase(path, options);
    } catch (const Exception& e) {
        std::fprintf(stderr, "make_sampledb: %s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
