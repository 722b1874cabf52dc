// A host application of the installed package: makes a small SQLite
// database, binds a report to a query on it, builds the report and prints
// its page count.
#include "DbSql.h"
#include "QZ_Pellion.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("host.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "maker");
        db.setDatabaseName(path);
        if (!db.open()) return 2;
        QSqlQuery q(db);
        q.exec("CREATE TABLE parts (PartNo INTEGER, Name VARCHAR(20))");
        for (int i = 1; i <= 120; ++i)
            q.exec(QStringLiteral("INSERT INTO parts VALUES (%1, 'Part %1')").arg(i));
    }
    QSqlDatabase::removeDatabase("maker");
    RegisterDatabaseAlias("HOST", "QSQLITE", path);

    TQuery query(nullptr);
    query.SetDatabaseName("HOST");
    query.SQL()->SetText("select PartNo, Name from parts");
    TVrex report(nullptr);
    report.SetDataSet(&query);
    report.LoadFromDataSet();
    if (!report.BuildReport()) return 3;
    std::printf("pages: %d\n", report.FPages->Count());
    return 0;
}
