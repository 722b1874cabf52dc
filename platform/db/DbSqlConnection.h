// Inside the DbSql facility: the connections of an alias, and what the
// PostgreSQL driver reports of its result columns. Not for use elsewhere.
//
// Every alias has one shared connection: the catalogue, the field
// definitions of a closed data set, record counts, and over SQLite the
// cursors too (one SQLite connection runs many statements at once). A
// server driver streams one result per connection and drops it when another
// statement runs there, so over any other driver each open data set reads
// through a connection of its own (TCursorConnection), taken from the
// alias's free ones or opened anew, and handed back when it closes.
#pragma once

#include "VrexGlobal.h"

#include "Db.h"
#include "DbSql.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QSqlDatabase;
class QSqlQuery;
class QSqlError;

namespace vrex {

// The shared connection of Alias (named AliasName in messages), opened when
// it is not yet. EDatabaseError with the driver's message for a missing
// driver, a server that cannot be reached, an unknown database or a missing
// SQLite file.
VREX_EXPORT QSqlDatabase SharedConnection(const TDatabaseAlias& Alias, const QString& AliasName);

// Over a server driver, a transaction of Db that only reads, for as long as
// it lives: begun read-only (EDatabaseError when the server refuses), so no
// statement in it can write or make it a writing one, and rolled back at its
// end, which also undoes any setting a statement made. Nothing over SQLite,
// whose connections are read-only themselves.
class VREX_EXPORT TReadOnlyTransaction
{
  public:
    explicit TReadOnlyTransaction(const QSqlDatabase& Db);
    ~TReadOnlyTransaction(); // rolls back; a connection that cannot is closed
    TReadOnlyTransaction(const TReadOnlyTransaction&) = delete;
    TReadOnlyTransaction& operator=(const TReadOnlyTransaction&) = delete;

  private:
    QString FName; // the connection's; empty over SQLite
};

// The connection an open data set reads through, for as long as it lives,
// with a read-only transaction of its own over a server driver. Handed back,
// a server connection is reset (DISCARD ALL, then the session's settings
// again), so that nothing one data set's statement did reaches the next.
class VREX_EXPORT TCursorConnection
{
  public:
    TCursorConnection(const TDatabaseAlias& Alias, const QString& AliasName); // EDatabaseError as above
    ~TCursorConnection();                                                     // hands the connection back
    TCursorConnection(const TCursorConnection&) = delete;
    TCursorConnection& operator=(const TCursorConnection&) = delete;

    QSqlDatabase Database() const;

  private:
    QString FName;
    bool FPooled = false; // a connection of its own, handed back on destruction
    std::unique_ptr<TReadOnlyTransaction> FReading;
};

// Whether the server connection Db went away (its driver says it is broken).
VREX_EXPORT bool ConnectionBroken(const QSqlDatabase& Db);

// The driver's text of an error, or "Database error" when it gives none.
VREX_EXPORT QString SqlErrorText(const QSqlError& Error);

// How the value of a PostgreSQL result column is read: as the driver gives
// it, or from the server's text where the driver's reading is wrong.
enum class TServerColumn : uint8_t
{
    Plain,
    Money,   // money, as the server's text
    Date,    // date, timestamp, timestamptz: infinity, BC and years past 9999 are no date
    Time,    // time: 24:00:00 is no time of a day
    TimeZone // timetz: the time of day written, whatever its offset
};

// Over the PostgreSQL driver: the field classes of the executed Query's
// columns from their types as the server declares them, Catalogue being the
// alias's shared connection. A table column's declared type counts (so the
// domains "memo" and "graphic" give memo and graphic fields), else the
// result's type. Fills Types and Sizes (a text column's length, else 0) and
// Columns with how each column's values are read.
// False, with nothing filled, for another driver.
VREX_EXPORT bool ServerColumnTypes(QSqlQuery& Query, const QSqlDatabase& Catalogue, QList<TFieldType>& Types,
                                   QList<int>& Sizes, std::vector<TServerColumn>& Columns);

// The value of column Column of Query's current record, read as Kind says.
// A money value ("-$1,234.50" in the C monetary locale that the connection
// sets) is a double; a date or time that the platform cannot hold (years 1
// to 9999, a time within the day) is null, never another date. Null stays null.
VREX_EXPORT QVariant ServerValue(const QSqlQuery& Query, int Column, TServerColumn Kind);

} // namespace vrex
