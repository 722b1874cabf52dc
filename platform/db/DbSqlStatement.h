// Checks on the statements of the data sets before they run, private to the
// db sources: a report's queries only read, and reach the driver only in a
// form that the driver handles.
#pragma once

#include "VrexGlobal.h"

#include <QtGlobal>

class QSqlDatabase;
class QSqlQuery;
class QString;
struct sqlite3_stmt;

namespace vrex {

// The driver's prepared SQLite statement of Query; none for another driver
// or before a prepare.
VREX_EXPORT sqlite3_stmt* SqliteStatement(const QSqlQuery& Query);

// EDatabaseError for SQL text that must not reach the driver: a NUL
// character (SQLite stops at it while Qt still finds the placeholders after
// it, and Qt's driver crashes binding them), or more than one statement (a
// server driver runs them all, whatever the first one is). A semicolon in a
// quoted text or name or in a comment ends nothing, nor does one at the end;
// Postgres reads its own dollar quotes, E'' escapes and nested comments.
VREX_EXPORT void CheckSqlText(const QString& Statement, bool Postgres);

// The position in S after the quoted text, quoted name or comment that starts
// at I (by the quoting of Postgres or of SQLite), I itself when none starts
// there, -1 when it is not closed before the end (a "--" comment is closed by
// the end).
VREX_EXPORT qsizetype SkipSqlQuoted(const QString& S, qsizetype I, bool Postgres);

// Over SQLite: makes Db read its schema again should another connection
// have changed it since, so that a statement prepared next sees the tables
// as they are now (a prepare reads the schema as last loaded, and the
// statement's columns would change under the driver at its first step).
// EDatabaseError when the database cannot be read at all (locked, damaged).
VREX_EXPORT void RefreshSchema(const QSqlDatabase& Db);

// After a prepare: EDatabaseError, the statement finished, for one that
// would write (VACUUM INTO a new file, a PRAGMA that sets) or whose
// parameters Qt and SQLite read differently. Over SQLite the prepared
// statement says so itself; a read-only connection already refuses changes
// to the database itself. Other drivers give the platform no way to tell.
VREX_EXPORT void CheckPreparedStatement(QSqlQuery& Query, const QString& Statement);

// Over SQLite, refuses ATTACH on Db: even read-only, a connection may attach
// another file, and the statements that follow would reach it.
VREX_EXPORT void RefuseAttach(const QSqlDatabase& Db);

// The text of Query's last failure: the driver's (SqlErrorText), or over
// SQLite what it means where the driver's words would mislead (a database left
// with a hot journal by a writer that ended in the middle of its transaction).
VREX_EXPORT QString QueryErrorText(const QSqlQuery& Query);

} // namespace vrex
