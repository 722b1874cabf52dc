// A host application of the installed package: makes a small SQLite
// database, binds a report to a query on it, builds the report, prints its
// page count and shows its preview. With --close-preview (the test's run)
// the preview is closed again as soon as it is shown, and its title printed.
#include "DbSql.h"
#include "QZ_Pellion.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>

using namespace vrex;

namespace {
void MakeDatabase(const QString& Path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "maker");
    db.setDatabaseName(Path);
    if (db.open()) {
        QSqlQuery q(db);
        q.exec("CREATE TABLE parts (PartNo INTEGER, Name VARCHAR(20))");
        for (int i = 1; i <= 120; ++i)
            q.exec(QStringLiteral("INSERT INTO parts VALUES (%1, 'Part %1')").arg(i));
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("maker");
}

// Closes the first window shown, once it is, and says which it was.
void ClosePreviewWhenShown()
{
    QTimer::singleShot(50, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                std::printf("preview: %s\n", qPrintable(w->windowTitle()));
                w->close();
                return;
            }
        ClosePreviewWhenShown();
    });
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("host.sqlite");
    MakeDatabase(path);
    RegisterDatabaseAlias("HOST", "QSQLITE", path);

    TQuery query(nullptr);
    query.SetDatabaseName("HOST");
    query.SQL()->SetText("select PartNo, Name from parts");
    TVrex report(nullptr);
    report.SetDataSet(&query);
    report.LoadFromDataSet();
    report.FTitle->SetText("Parts");
    if (!report.BuildReport()) return 3;
    std::printf("pages: %d\n", report.FPages->Count());
    if (app.arguments().contains("--close-preview")) ClosePreviewWhenShown();
    report.PreviewReport();
    return 0;
}
