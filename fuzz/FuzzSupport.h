// What every fuzz target shares: the Qt application the fonts and painters
// need, made once, and the way a platform error counts (as an answer, not a
// finding). A finding is a crash, a sanitizer report, a leak of time or
// memory beyond libFuzzer's limits.
#pragma once

#include <QByteArray>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace Fuzz {

inline void StartApplication()
{
    static int argc = 1;
    static char name[] = "vrex-fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

inline QByteArray Bytes(const uint8_t* Data, size_t Size)
{
    return QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size));
}

// Makes the SQLite database Path by running Statements on it.
inline void MakeDatabase(const QString& Path, const QStringList& Statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz-setup"));
        db.setDatabaseName(Path);
        if (db.open())
            for (const QString& statement : Statements)
                QSqlQuery(db).exec(statement);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fuzz-setup"));
}

} // namespace Fuzz
