// Queries and tables over a database alias, on Qt SQL.
//
// DatabaseName is an alias registered with RegisterDatabaseAlias (a Qt SQL
// driver, the driver's database name and, for a server, where to reach it).
// "DBDEMOS" is known without registration: the bundled sample database,
// found at the path in the environment variable VREX_DBDEMOS, else
// DBDEMOS.sqlite beside the running program, else the one installed with the
// library (share/vrex/ beside its lib folder) or made by the build tree the
// library lies in. An alias nobody registered raises EDatabaseError.
//
// SQLite (QSQLITE) databases are opened read-only and must exist: a missing
// file is an EDatabaseError, never a new empty database. Field classes follow
// the declared column types (see FieldTypeFromDeclaredType); PostgreSQL's
// (QPSQL) follow the server's column types, to the same classes (integer
// kinds, numeric, money, real and double, text and varchar, date, time,
// timestamp, bytea, boolean; the domains memo and graphic); other drivers
// give their fields the classes of the values' types.
//
// Any number of data sets may be open at once on one alias, and RecordCount
// leaves each on its record: over a server driver each open data set reads
// through a connection of its own.
//
// Both data sets read forward only, one record at a time, into the rows
// TDataSet keeps (RowCacheBudget) when it opens; then the statement, and over
// a server its read-only transaction and connection, are let go. A text of
// more than one statement is refused; over SQLite a statement is prepared on
// the schema as it is now in the file. Over SQLite the records are
// read straight from the driver's statement, and a column that keeps its
// value from one record to the next is not converted again.
#pragma once

#include "VrexGlobal.h"

#include "Db.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QSqlDatabase;
class QSqlQuery;

namespace vrex {

// Makes Alias name a database of the Qt SQL driver Driver ("QSQLITE",
// "QPSQL", ...); DatabaseName is the driver's database name (a file path for
// SQLite). A later registration of the same alias (ignoring letter case) wins.
VREX_EXPORT void RegisterDatabaseAlias(const QString& Alias, const QString& Driver,
                                       const QString& DatabaseName);

// What an alias names. A password is never part of it: a server driver
// takes it from its own configuration (for PostgreSQL, PGPASSWORD or the
// password file), so none is kept in a stored form or in the program.
struct VREX_EXPORT TDatabaseAlias
{
    QString Driver;         // "QSQLITE", "QPSQL", ...
    QString DatabaseName;   // the driver's database name
    QString HostName;       // empty: the driver's default (for PostgreSQL, PGHOST or the local socket)
    int Port = -1;          // -1: the driver's default
    QString UserName;       // empty: the driver's default
    QString ConnectOptions; // the driver's connection options, e.g. "connect_timeout=5;sslmode=require"
};
VREX_EXPORT void RegisterDatabaseAlias(const QString& Alias, const TDatabaseAlias& Params);

// The data type for a declared column type, by its leading word, ignoring
// letter case: INTEGER INT -> ftInteger, SMALLINT -> ftSmallint, WORD ->
// ftWord, BIGINT LARGEINT -> ftLargeint, AUTOINC -> ftAutoInc, REAL FLOAT
// DOUBLE -> ftFloat, CURRENCY MONEY -> ftCurrency, NUMERIC DECIMAL -> ftBCD,
// BOOLEAN BOOL -> ftBoolean, DATE, TIME, DATETIME TIMESTAMP, BLOB -> ftBlob,
// GRAPHIC -> ftGraphic, MEMO -> ftMemo; anything else (and none) ftString.
// Size receives the length in parentheses of a text type ("VARCHAR(30)"), else 0.
VREX_EXPORT TFieldType FieldTypeFromDeclaredType(const QString& DeclaredType, int* Size = nullptr);

class TSqliteCursor;
class TCursorConnection;
enum class TServerColumn : uint8_t;

// The part the two data sets share: the connection and the forward cursor.
class VREX_EXPORT TSqlDataSet : public TDataSet
{
  public:
    VREX_PERSISTENT(TSqlDataSet, TDataSet)
    explicit TSqlDataSet(TComponent* AOwner);
    ~TSqlDataSet() override; // closes

    const QString& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& Value); // EDatabaseError while open

  protected:
    // The statement to run; the table or query checks what it needs first.
    virtual QString SelectStatement() = 0;
    void InternalOpen() override;
    void InternalClose() override;
    void InternalInitFieldDefs() override;
    bool InternalFirst() override;
    bool InternalNext() override;
    QVariant InternalValue(int FieldNo) const override;
    bool InternalSameValue(int FieldNo) const override;
    int InternalRecordCount() override;
    void InternalRelease() override;
    // The connection of DatabaseName, opened when it is not yet:
    // EDatabaseError for an unknown alias, a missing driver or database file.
    QSqlDatabase Database() const;

  private:
    // Prepares and runs FStatement on a cursor connection, into FQuery.
    void RunCursor();
    // Fills FieldDefs() from the columns of a prepared (Executed false) or
    // executed statement.
    void ReadFieldDefs(QSqlQuery& Query, bool Executed);
    // The cursor's next row, whether there is one.
    bool NextRow();
    QString FDatabaseName;
    std::unique_ptr<QSqlQuery> FQuery;             // the open cursor
    std::unique_ptr<EDatabaseError> FFetchFailure; // the failed fetch of FQuery, met again by every later one
    // Over SQLite, the records after the first read from FQuery's statement
    // itself; none when the driver is another or the statement cannot be reached.
    std::unique_ptr<TSqliteCursor> FDirect;
    // The connection FQuery reads through, for as long as it is open.
    std::unique_ptr<TCursorConnection> FCursorConnection;
    std::vector<TServerColumn> FServerColumns; // over PostgreSQL, how each column's values are read
    // The alias's shared connection, where counts run, and the statement,
    // fixed for the time it is open.
    QString FConnection;
    QString FStatement;
    bool FStarted = false;    // the cursor has been moved to its first record since it was run
    bool FMoved = false;      // the cursor has left the first record
    bool FFirstFound = false; // there was a first record
};

class VREX_EXPORT TQuery : public TSqlDataSet
{
  public:
    VREX_PERSISTENT(TQuery, TSqlDataSet)
    explicit TQuery(TComponent* AOwner);
    ~TQuery() override;

    // The statement text; changing it while open is the caller's mistake and
    // takes effect at the next Open.
    TStrings* SQL() const { return FSQL.get(); }
    void SetSQL(const TStrings* Value) { FSQL->Assign(Value); }

  protected:
    QString SelectStatement() override; // EDatabaseError "No SQL statement available"

  private:
    std::unique_ptr<TStringList> FSQL;
};

// All rows of one table, ordered by IndexFieldNames (field names separated by
// ';'). Both names are checked against the database's catalogue and quoted as
// identifiers, so they can never change what the statement does. A table name
// that names no table but ends in a file extension ("biolife.db") is looked up
// without it.
class VREX_EXPORT TTable : public TSqlDataSet
{
  public:
    VREX_PERSISTENT(TTable, TSqlDataSet)
    explicit TTable(TComponent* AOwner);

    const QString& TableName() const { return FTableName; }
    void SetTableName(const QString& Value); // EDatabaseError while open
    const QString& IndexFieldNames() const { return FIndexFieldNames; }
    void SetIndexFieldNames(const QString& Value); // EDatabaseError while open

  protected:
    QString SelectStatement() override;

  private:
    QString ResolvedTableName(const QSqlDatabase& Db) const; // EDatabaseError "Table '%s' does not exist"
    QString FTableName;
    QString FIndexFieldNames;
};

// Registers the data-set and field classes with the form reader. Runs once
// at start-up; calling it again does no harm.
VREX_EXPORT void RegisterDbClasses();

} // namespace vrex
