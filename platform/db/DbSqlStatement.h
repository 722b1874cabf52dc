// Checks on the statements of the data sets before they run, private to the
// db sources: a report's queries only read, and reach the driver only in a
// form that the driver handles.
#pragma once

class QSqlDatabase;
class QSqlQuery;
class QString;
struct sqlite3_stmt;

// The driver's prepared SQLite statement of Query; none for another driver
// or before a prepare.
sqlite3_stmt* SqliteStatement(const QSqlQuery& Query);

// EDatabaseError for SQL text that must not reach the driver: a NUL
// character (SQLite stops at it while Qt still finds the placeholders after
// it, and Qt's driver crashes binding them).
void CheckSqlText(const QString& Statement);

// After a prepare: EDatabaseError, the statement finished, for one that
// would write (VACUUM INTO a new file, a PRAGMA that sets) or whose
// parameters Qt and SQLite read differently. Over SQLite the prepared
// statement says so itself; a read-only connection already refuses changes
// to the database itself. Other drivers give the platform no way to tell.
void CheckPreparedStatement(QSqlQuery& Query, const QString& Statement);

// Over SQLite, refuses ATTACH on Db: even read-only, a connection may attach
// another file, and the statements that follow would reach it.
void RefuseAttach(const QSqlDatabase& Db);
