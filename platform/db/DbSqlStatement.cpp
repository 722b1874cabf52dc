// Checks on the statements of the data sets before they run: read-only,
// and in a form that Qt's SQLite driver handles (see DbSqlStatement.h).
#include "DbSqlStatement.h"

#include "Db.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#ifdef VREX_HAVE_SQLITE3
#include <sqlite3.h>
#endif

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

void CheckSqlText(const QString& Statement)
{
    if (Statement.contains(QChar(0))) throw EDatabaseError(QStringLiteral("SQL text holds a NUL character"));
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
