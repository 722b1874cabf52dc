// The connections of an alias: one shared connection, and over server
// drivers one connection per open data set, kept open for reuse once handed
// back (opening a server connection costs a round trip and a log-in).
// Connections are made and used on the thread that opens the data sets.
#include "DbSqlConnection.h"
#include "DbSqlStatement.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace vrex {

namespace {

bool IsSqliteDriver(const QString& Driver)
{
    return Driver.startsWith(u"QSQLITE");
}

// The name of the shared connection: one per database, whatever alias names it.
QString ConnectionKey(const TDatabaseAlias& Alias)
{
    return QStringLiteral("vrex:%1:%2:%3:%4:%5:%6")
        .arg(Alias.Driver, Alias.DatabaseName, Alias.HostName)
        .arg(Alias.Port)
        .arg(Alias.UserName, Alias.ConnectOptions);
}

// The free cursor connections of each database, by its key.
QHash<QString, QStringList>& FreeConnections()
{
    static QHash<QString, QStringList> free;
    return free;
}

bool IsPostgres(const QSqlDatabase& Db)
{
    return Db.driverName() == u"QPSQL";
}

// Runs Sql on Db, a statement of the component's own; EDatabaseError with the
// server's words when it fails.
void RunOwn(const QSqlDatabase& Db, const QString& Sql)
{
    QSqlQuery query(Db);
    if (!query.exec(Sql))
        throw EDatabaseError(
            QStringLiteral("The database refused \"%1\": %2").arg(Sql, SqlErrorText(query.lastError())));
}

// Settings every session of a server driver starts with, so values read the
// same whatever the server's defaults: money as "$1,234.50", and every
// transaction read-only unless begun otherwise (each read begins its own
// read-only one too).
void StartSession(const QSqlDatabase& Db)
{
    if (!IsPostgres(Db)) return;
    RunOwn(Db, QStringLiteral("SET lc_monetary TO 'C'"));
    RunOwn(Db, QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
}

QSqlDatabase OpenConnection(const TDatabaseAlias& Alias, const QString& AliasName, const QString& Name)
{
    QSqlDatabase db = QSqlDatabase::contains(Name) ? QSqlDatabase::database(Name, false)
                                                   : QSqlDatabase::addDatabase(Alias.Driver, Name);
    if (!db.isValid())
        throw EDatabaseError(QStringLiteral("Database driver '%1' is not available: %2")
                                 .arg(Alias.Driver, SqlErrorText(db.lastError())));
    if (db.isOpen()) return db;
    const bool sqlite = IsSqliteDriver(Alias.Driver);
    if (sqlite) {
        // The SQLite driver would create a missing file; reports only read.
        if (!QFileInfo(Alias.DatabaseName).isFile())
            throw EDatabaseError(QStringLiteral("Database file '%1' of alias '%2' does not exist")
                                     .arg(Alias.DatabaseName, AliasName));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    } else {
        // No password: the driver finds it in its own configuration (for
        // PostgreSQL, PGPASSWORD or the password file).
        db.setHostName(Alias.HostName);
        db.setPort(Alias.Port);
        db.setUserName(Alias.UserName);
        db.setConnectOptions(Alias.ConnectOptions);
    }
    db.setDatabaseName(Alias.DatabaseName);
    if (!db.open())
        throw EDatabaseError(QStringLiteral("Cannot connect to database alias '%1': %2")
                                 .arg(AliasName, SqlErrorText(db.lastError())));
    if (sqlite) {
        // A report's ORDER BY over a large join sorts in memory rather than in temporary files.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
        RefuseAttach(db);
    } else {
        try {
            StartSession(db);
        } catch (...) {
            db.close();
            throw;
        }
    }
    return db;
}

} // namespace

QString SqlErrorText(const QSqlError& Error)
{
    // The database's words and the driver's, each a sentence of its own.
    QStringList sentences;
    for (QString text : {Error.databaseText(), Error.driverText()}) {
        // One line, without the empty "()" of an error that has no code.
        text = text.simplified();
        if (text.endsWith(QStringLiteral(" ()"))) text.chop(3);
        if (text.isEmpty()) continue;
        text[0] = text[0].toUpper();
        if (!text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?')) text += u'.';
        if (!sentences.contains(text)) sentences << text;
    }
    return sentences.isEmpty() ? QStringLiteral("Database error") : sentences.join(u' ');
}

QSqlDatabase SharedConnection(const TDatabaseAlias& Alias, const QString& AliasName)
{
    return OpenConnection(Alias, AliasName, ConnectionKey(Alias));
}

TCursorConnection::TCursorConnection(const TDatabaseAlias& Alias, const QString& AliasName)
{
    const QString key = ConnectionKey(Alias);
    if (IsSqliteDriver(Alias.Driver)) {
        FName = key;
        SharedConnection(Alias, AliasName);
        return;
    }
    static int serial = 0;
    QStringList& free = FreeConnections()[key];
    const QString name = free.isEmpty() ? QStringLiteral("%1#%2").arg(key).arg(++serial) : free.takeLast();
    try {
        OpenConnection(Alias, AliasName, name);
    } catch (...) {
        free << name; // opened again on next use
        throw;
    }
    FName = name;
    FPooled = true;
    try {
        FReading = std::make_unique<TReadOnlyTransaction>(Database());
    } catch (...) {
        QSqlDatabase::database(name, false).close(); // opened again on next use
        FreeConnections()[key] << name;
        throw;
    }
}

TCursorConnection::~TCursorConnection()
{
    if (!FPooled) return;
    FReading.reset();
    QSqlDatabase db = Database();
    if (db.isOpen()) {
        try {
            RunOwn(db, QStringLiteral("DISCARD ALL"));
            StartSession(db);
        } catch (const EDatabaseError&) {
            db.close(); // a connection that cannot be reset is opened anew on next use
        }
    }
    FreeConnections()[FName.section(u'#', 0, -2)] << FName;
}

TReadOnlyTransaction::TReadOnlyTransaction(const QSqlDatabase& Db)
{
    if (!IsPostgres(Db)) return;
    RunOwn(Db, QStringLiteral("START TRANSACTION READ ONLY"));
    FName = Db.connectionName();
}

TReadOnlyTransaction::~TReadOnlyTransaction()
{
    if (FName.isEmpty()) return;
    QSqlDatabase db = QSqlDatabase::database(FName, false);
    if (!db.isOpen()) return;
    try {
        RunOwn(db, QStringLiteral("ROLLBACK"));
    } catch (const EDatabaseError&) {
        db.close();
    }
}

QSqlDatabase TCursorConnection::Database() const
{
    return QSqlDatabase::database(FName, false);
}

} // namespace vrex
