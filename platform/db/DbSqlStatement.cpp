// Checks on the statements of the data sets before they run: read-only,
// and in a form that Qt's SQLite driver handles (see DbSqlStatement.h).
#include "DbSqlStatement.h"

#include "Db.h"
#include "DbSqlConnection.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#ifdef VREX_HAVE_SQLITE3
#include <sqlite3.h>
#endif

namespace vrex {

namespace {

#ifdef VREX_HAVE_SQLITE3
int DenyAttach(void*, int Action, const char*, const char*, const char*, const char*)
{
    return Action == SQLITE_ATTACH ? SQLITE_DENY : SQLITE_OK;
}

// Whether Qt found Name as a placeholder of the prepared Query. Qt keeps no
// list of its names that it shows, so a value is bound to the name and
// looked for: binding to a name Qt did not find changes nothing. The value
// goes back to none, as after prepare.
bool QtFoundPlaceholder(QSqlQuery& Query, const QString& Name)
{
    Query.bindValue(Name, true);
    const bool found = Query.boundValue(Name).isValid();
    Query.bindValue(Name, QVariant());
    return found;
}
#endif

} // namespace

sqlite3_stmt* SqliteStatement(const QSqlQuery& Query)
{
#ifdef VREX_HAVE_SQLITE3
    if (!Query.result()) return nullptr;
    QVariant handle = Query.result()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0) return nullptr;
    return *static_cast<sqlite3_stmt**>(handle.data());
#else
    return nullptr;
#endif
}

namespace {

bool IsWordChar(QChar C)
{
    return C.isLetterOrNumber() || C == u'_' || C == u'$';
}

} // namespace

qsizetype SkipSqlQuoted(const QString& S, qsizetype I, bool Postgres)
{
    const qsizetype n = S.size();
    const QChar c = S[I];
    const QChar next = I + 1 < n ? S[I + 1] : QChar();
    if (c == u'-' && next == u'-') {
        const qsizetype end = S.indexOf(u'\n', I);
        return end < 0 ? n : end + 1;
    }
    if (c == u'/' && next == u'*') {
        // Postgres nests block comments; SQLite ends one at the first "*/".
        int depth = 0;
        for (qsizetype j = I; j + 1 < n; ++j) {
            if (S[j] == u'/' && S[j + 1] == u'*' && (Postgres || depth == 0)) {
                ++depth;
                ++j;
            } else if (S[j] == u'*' && S[j + 1] == u'/') {
                ++j;
                if (--depth == 0) return j + 1;
            }
        }
        return -1;
    }
    if (Postgres && c == u'$' && (I == 0 || !IsWordChar(S[I - 1]))) {
        // A dollar quote: $$ or $tag$ (a tag does not start with a digit), up to the same again.
        qsizetype j = I + 1;
        while (j < n && (S[j].isLetterOrNumber() || S[j] == u'_') && !(j == I + 1 && S[j].isDigit()))
            ++j;
        if (j < n && S[j] == u'$') {
            const QString tag = S.mid(I, j - I + 1);
            const qsizetype end = S.indexOf(tag, j + 1);
            return end < 0 ? -1 : end + tag.size();
        }
        return I;
    }
    if (c == u'\'' || c == u'"' || (!Postgres && (c == u'`' || c == u'['))) {
        const QChar close = c == u'[' ? QChar(u']') : c;
        // E'...' reads a backslash as an escape in Postgres.
        const bool escapes = Postgres && c == u'\'' && I > 0 && (S[I - 1] == u'e' || S[I - 1] == u'E') &&
                             (I == 1 || !IsWordChar(S[I - 2]));
        for (qsizetype j = I + 1; j < n; ++j) {
            if (escapes && S[j] == u'\\') {
                ++j;
            } else if (S[j] == close) {
                if (close != u']' && j + 1 < n && S[j + 1] == close) {
                    ++j; // a doubled quote stands for itself
                    continue;
                }
                return j + 1;
            }
        }
        return -1;
    }
    return I;
}

void CheckSqlText(const QString& Statement, bool Postgres)
{
    if (Statement.contains(QChar(0))) throw EDatabaseError(QStringLiteral("SQL text holds a NUL character"));
    // After a semicolon outside quotes and comments only blanks, comments and more semicolons may come.
    bool ended = false;
    for (qsizetype i = 0; i < Statement.size();) {
        qsizetype after = SkipSqlQuoted(Statement, i, Postgres);
        if (after < 0) after = Statement.size(); // left open: the database says what is wrong
        const bool quoted = after > i && Statement[i] != u'-' && Statement[i] != u'/';
        const bool blank = after > i ? !quoted : Statement[i].isSpace() || Statement[i] == u';';
        if (ended && !blank)
            throw EDatabaseError(QStringLiteral("Only one SQL statement is allowed in a data set's text"));
        if (after == i && Statement[i] == u';') ended = true;
        i = after > i ? after : i + 1;
    }
}

void RefreshSchema(const QSqlDatabase& Db)
{
    if (!Db.driverName().startsWith(u"QSQLITE")) return;
    // Reading the schema table checks the schema's version in the file and reloads it when it changed.
    QSqlQuery query(Db);
    if (!query.exec(QStringLiteral("SELECT 1 FROM sqlite_schema LIMIT 1")))
        throw EDatabaseError(QueryErrorText(query));
}

void CheckPreparedStatement(QSqlQuery& Query, const QString& Statement)
{
#ifdef VREX_HAVE_SQLITE3
    sqlite3_stmt* stmt = SqliteStatement(Query);
    if (!stmt) return;
    auto refuse = [&Query](const QString& Message) {
        Query.finish();
        throw EDatabaseError(Message);
    };
    if (!sqlite3_stmt_readonly(stmt))
        refuse(QStringLiteral("Only statements that read are allowed in a report: %1")
                   .arg(Statement.simplified().left(80)));
    // Qt finds named placeholders itself (':' and ASCII letters, digits and
    // _, in comments too, but none after a quote that it takes as opened, as
    // one in a comment), SQLite by its own rules (any letter beyond ASCII, a
    // "(...)" suffix, '@' and '$' names, '?'). When SQLite counts fewer than
    // Qt (a name used twice, or ":x" in a comment), Qt's driver binds by the
    // names SQLite gives, and crashes on one that it did not find itself:
    // such names are refused there (":a(x:b)", "@max(x)" with ":me" in a
    // comment, ":x" after "don't" in a comment).
    const int parameters = sqlite3_bind_parameter_count(stmt);
    if (parameters >= 1 && parameters < Query.boundValues().size())
        for (int i = 1; i <= parameters; ++i) {
            const char* name = sqlite3_bind_parameter_name(stmt, i);
            if (!name || !QtFoundPlaceholder(Query, QString::fromUtf8(name)))
                refuse(QStringLiteral("Parameter %1 is read differently by Qt and SQLite")
                           .arg(name ? QString::fromUtf8(name) : QStringLiteral("?")));
        }
#endif
}

void RefuseAttach(const QSqlDatabase& Db)
{
#ifdef VREX_HAVE_SQLITE3
    const QVariant handle = Db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        if (sqlite3* connection = *static_cast<sqlite3* const*>(handle.data()))
            sqlite3_set_authorizer(connection, DenyAttach, nullptr);
#endif
}

QString QueryErrorText(const QSqlQuery& Query)
{
#ifdef VREX_HAVE_SQLITE3
    const QVariant handle = Query.driver() ? Query.driver()->handle() : QVariant();
    sqlite3* db = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                      ? *static_cast<sqlite3* const*>(handle.constData())
                      : nullptr;
    // A read-only connection cannot roll the journal back, and says only that it cannot write.
    if (db && sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK)
        return QStringLiteral(
                   "The database '%1' holds an unfinished transaction of another program (its "
                   "journal was left behind by a writer that ended before it finished). Opening it "
                   "once with write access, as any program that writes to it does, recovers it.")
            .arg(QString::fromUtf8(sqlite3_db_filename(db, "main")));
#endif
    return SqlErrorText(Query.lastError());
}

} // namespace vrex
