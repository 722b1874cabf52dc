// The PostgreSQL server of the tests, started by scripts/postgres-server.sh:
// where it listens (VREX_PG_HOST, VREX_PG_PORT, VREX_PG_USER,
// VREX_PG_DATABASE, else the script's defaults), whether it can be reached,
// and the sample database loaded into it by scripts/pg-load-sampledb.sh.
// Tests call PgServer::SkipReason() first and, when it is not empty, skip
// with it (VREX_MISSING_SERVICE: under CI they fail).
#pragma once

#include "DbSql.h"
#include "service_checks.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace vrex;

namespace PgServer {

inline TDatabaseAlias Alias()
{
    const auto env = [](const char* Name, const char* Default) {
        const QString v = qEnvironmentVariable(Name);
        return v.isEmpty() ? QString::fromLatin1(Default) : v;
    };
    return {QStringLiteral("QPSQL"),          env("VREX_PG_DATABASE", "vrex_test"),
            env("VREX_PG_HOST", "127.0.0.1"), env("VREX_PG_PORT", "54329").toInt(),
            env("VREX_PG_USER", "vrex"),      QStringLiteral("connect_timeout=5")};
}

// A connection of the test's own for making tables, opened on the alias's server.
inline QSqlDatabase Setup()
{
    const QString name = QStringLiteral("vrex_pg_setup");
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    if (!db.isOpen()) {
        const TDatabaseAlias a = Alias();
        db.setDatabaseName(a.DatabaseName);
        db.setHostName(a.HostName);
        db.setPort(a.Port);
        db.setUserName(a.UserName);
        db.setConnectOptions(a.ConnectOptions);
        db.open();
    }
    return db;
}

// Empty when the server answers, else why the PostgreSQL tests skip.
inline QString SkipReason()
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return QStringLiteral("Qt's PostgreSQL driver (libqt6sql6-psql) is not installed");
    QSqlDatabase db = Setup();
    if (db.isOpen()) return QString();
    const TDatabaseAlias a = Alias();
    return QStringLiteral(
               "no PostgreSQL server at %1:%2 (start one with scripts/postgres-server.sh start): %3")
        .arg(a.HostName)
        .arg(a.Port)
        .arg(db.lastError().text());
}

// Loads the SQLite sample database at Path into the server; the script's
// output when it fails, else empty.
inline QString LoadSample(const QString& Path)
{
    const TDatabaseAlias a = Alias();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), a.HostName);
    env.insert(QStringLiteral("PGPORT"), QString::number(a.Port));
    env.insert(QStringLiteral("PGUSER"), a.UserName);
    env.insert(QStringLiteral("PGDATABASE"), a.DatabaseName);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral(VREX_SOURCE_DIR "/scripts/pg-load-sampledb.sh"), Path});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("loading the sample failed: ") + QString::fromLocal8Bit(p.readAll());
    return QString();
}

} // namespace PgServer
