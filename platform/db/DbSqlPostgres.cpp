// Result column types over the PostgreSQL driver. Qt reports only the value
// type of a column (numeric, money and text all look alike to it), so the
// field class is read from the server's own type: the type id of each result
// column (QSqlField::typeID, the type's OID), and, through libpq where the
// build has it, the table column it comes from, whose declared type may be a
// domain such as "memo" or "graphic". One catalogue query per open, with
// numbers only in it.
#include "DbSqlConnection.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringList>

#ifdef VREX_HAVE_LIBPQ
#include <libpq-fe.h>
#endif

namespace vrex {

namespace {

// The field class of a PostgreSQL type by its name; ftUnknown for none of these.
TFieldType PostgresType(const QString& Name)
{
    static const QHash<QString, TFieldType> types = {
        {QStringLiteral("int2"), ftSmallint},      {QStringLiteral("int4"), ftInteger},
        {QStringLiteral("int8"), ftLargeint},      {QStringLiteral("oid"), ftLargeint},
        {QStringLiteral("float4"), ftFloat},       {QStringLiteral("float8"), ftFloat},
        {QStringLiteral("numeric"), ftBCD},        {QStringLiteral("money"), ftCurrency},
        {QStringLiteral("bool"), ftBoolean},       {QStringLiteral("date"), ftDate},
        {QStringLiteral("time"), ftTime},          {QStringLiteral("timetz"), ftTime},
        {QStringLiteral("timestamp"), ftDateTime}, {QStringLiteral("timestamptz"), ftDateTime},
        {QStringLiteral("bytea"), ftBlob},         {QStringLiteral("text"), ftString},
        {QStringLiteral("varchar"), ftString},     {QStringLiteral("bpchar"), ftString},
    };
    return types.value(Name, ftUnknown);
}

struct TColumnOrigin
{
    long long Table = 0; // the OID of the table the column comes from, 0 for an expression
    int Column = 0;      // its number in that table
};

#ifdef VREX_HAVE_LIBPQ
// libpq's handle behind a handle of the driver named Struct* (the driver
// names the type by the struct's own name, or by its typedef Typedef*).
template <class T> T* LibpqHandle(const QVariant& Handle, const char* Struct, const char* Typedef)
{
    if (!Handle.isValid() ||
        (qstrcmp(Handle.typeName(), Struct) != 0 && qstrcmp(Handle.typeName(), Typedef) != 0))
        return nullptr;
    return *static_cast<T* const*>(Handle.constData());
}

// libpq's result of Query: of the current row when read row by row, else of all rows.
const PGresult* LibpqResult(const QSqlQuery& Query)
{
    return LibpqHandle<PGresult>(Query.result() ? Query.result()->handle() : QVariant(), "pg_result*",
                                 "PGresult*");
}
#endif

// The table columns of the result, where libpq can say.
std::vector<TColumnOrigin> ColumnOrigins(const QSqlQuery& Query, int Count)
{
    std::vector<TColumnOrigin> origins(static_cast<size_t>(Count));
#ifdef VREX_HAVE_LIBPQ
    if (const PGresult* result = LibpqResult(Query))
        for (int i = 0; i < Count && i < PQnfields(result); ++i)
            origins[size_t(i)] = {(long long)PQftable(result, i), PQftablecol(result, i)};
#else
    Q_UNUSED(Query);
#endif
    return origins;
}

} // namespace

bool ServerColumnTypes(QSqlQuery& Query, const QSqlDatabase& Catalogue, QList<TFieldType>& Types,
                       QList<int>& Sizes, std::vector<TServerColumn>& Columns)
{
    if (Catalogue.driverName() != u"QPSQL") return false;
    const QSqlRecord record = Query.record();
    const int count = record.count();
    if (count == 0) return false;
    const std::vector<TColumnOrigin> origins = ColumnOrigins(Query, count);
    // Per column: its number, the table column it comes from and the result's type.
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << QStringLiteral("(%1, %2::oid, %3::int2, %4::oid)")
                    .arg(i)
                    .arg(origins[size_t(i)].Table)
                    .arg(origins[size_t(i)].Column)
                    .arg(qMax(0, record.field(i).typeID()));
    QSqlQuery types(Catalogue);
    types.setForwardOnly(true);
    const QString sql =
        QStringLiteral("SELECT v.i, d.typname, b.typname FROM (VALUES %1) AS v(i, rel, num, typ) "
                       "LEFT JOIN pg_attribute a ON a.attrelid = v.rel AND a.attnum = v.num "
                       "LEFT JOIN pg_type d ON d.oid = a.atttypid "
                       "LEFT JOIN pg_type b ON b.oid = v.typ ORDER BY v.i");
    if (!types.exec(sql.arg(rows.join(u',')))) throw EDatabaseError(SqlErrorText(types.lastError()));
    Types.clear();
    Sizes.clear();
    Columns.assign(size_t(count), TServerColumn::Plain);
    while (types.next()) {
        const int i = types.value(0).toInt();
        const QString declared = types.value(1).toString();
        const QString base = types.value(2).toString();
        // A declared type that names a field class (a domain "memo") wins over its base type.
        TFieldType type = PostgresType(declared);
        if (type == ftUnknown && !declared.isEmpty() && FieldTypeFromDeclaredType(declared) != ftString)
            type = FieldTypeFromDeclaredType(declared);
        if (type == ftUnknown) type = PostgresType(base);
        if (type == ftUnknown) type = ftString;
        Types << type;
        // The driver reports a text column's declared length; text without one has -1.
        Sizes << (type == ftString ? qMax(0, record.field(i).length()) : 0);
        static const QHash<QString, TServerColumn> kinds = {
            {QStringLiteral("money"), TServerColumn::Money},
            {QStringLiteral("date"), TServerColumn::Date},
            {QStringLiteral("timestamp"), TServerColumn::Date},
            {QStringLiteral("timestamptz"), TServerColumn::Date},
            {QStringLiteral("time"), TServerColumn::Time},
            {QStringLiteral("timetz"), TServerColumn::TimeZone},
        };
        Columns[size_t(i)] = kinds.value(base, TServerColumn::Plain);
    }
    return Types.size() == count;
}

namespace {

QVariant MoneyValue(const QVariant& Text)
{
    if (Text.isNull()) return QVariant(QMetaType::fromType<double>());
    QString digits = Text.toString();
    const bool negative = digits.contains(u'-') || digits.contains(u'(');
    digits.remove(QChar(u'$'))
        .remove(QChar(u','))
        .remove(QChar(u'-'))
        .remove(QChar(u'('))
        .remove(QChar(u')'));
    const double value = digits.trimmed().toDouble();
    return QVariant(negative ? -value : value);
}

// The server's text of the value, where libpq can give it; a null QByteArray when not.
QByteArray ServerText(const QSqlQuery& Query, int Column)
{
#ifdef VREX_HAVE_LIBPQ
    if (const PGresult* result = LibpqResult(Query)) {
        // Read row by row, the result holds the current row alone; read whole, all of them.
        const int row = PQntuples(result) == 1 ? 0 : Query.at();
        if (row >= 0 && row < PQntuples(result) && Column < PQnfields(result) &&
            !PQgetisnull(result, row, Column))
            return QByteArray(PQgetvalue(result, row, Column));
    }
#else
    Q_UNUSED(Query);
    Q_UNUSED(Column);
#endif
    return QByteArray();
}

} // namespace

bool ConnectionBroken(const QSqlDatabase& Db)
{
#ifdef VREX_HAVE_LIBPQ
    if (const PGconn* connection =
            LibpqHandle<PGconn>(Db.driver() ? Db.driver()->handle() : QVariant(), "pg_conn*", "PGconn*"))
        return PQstatus(connection) == CONNECTION_BAD;
#else
    Q_UNUSED(Db);
#endif
    return false;
}

QVariant ServerValue(const QSqlQuery& Query, int Column, TServerColumn Kind)
{
    const QVariant value = Query.value(Column);
    if (Kind == TServerColumn::Plain || value.isNull()) return value;
    if (Kind == TServerColumn::Money) return MoneyValue(value);
    const QByteArray text = ServerText(Query, Column);
    if (text.isNull()) return value;
    const QVariant none(value.metaType());
    if (Kind == TServerColumn::TimeZone) {
        // "13:45:10.25+02": the time before the offset, which the driver cannot read.
        qsizetype end = 0;
        while (end < text.size() &&
               (QChar::fromLatin1(text[end]).isDigit() || text[end] == ':' || text[end] == '.'))
            ++end;
        if (text.startsWith("24:")) return QVariant(QMetaType::fromType<QTime>());
        const QTime time = QTime::fromString(QString::fromLatin1(text.left(end)), Qt::ISODateWithMs);
        return time.isValid() ? QVariant(time) : QVariant(QMetaType::fromType<QTime>());
    }
    if (Kind == TServerColumn::Time) return text.startsWith("24:") ? none : value;
    // A date: infinity, a year before 1 (BC) or after 9999 is none the platform can hold.
    const qsizetype dash = text.indexOf('-', 1);
    if (text.contains("infinity") || text.endsWith(" BC") || dash != 4) return none;
    return value;
}

} // namespace vrex
