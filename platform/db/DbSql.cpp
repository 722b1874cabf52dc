// Queries and tables on Qt SQL. A cursor is one forward-only QSqlQuery; the
// data set reads each record's values once (TDataSet::LoadRecord), so a walk
// costs one step of the statement per record.
//
// Over SQLite the records after the first are stepped through the driver's
// statement directly (TSqliteCursor): the values are the same QVariants the
// driver would make, but no row cache is filled and copied, text is read
// as the database keeps it, and a column whose value is the previous
// record's is reported unchanged rather than converted again.
//
// Declared column types: Qt's QSqlField carries only the value type, so for
// SQLite the declared type of each result column is read from the statement
// itself (sqlite3_column_decltype on the handle of the prepared statement,
// which also works for the columns of a query that come straight from a
// table). A column without a declared type (an expression) takes the type of
// its first value as Qt reports it. PostgreSQL: the server's column types
// (DbSqlPostgres.cpp). Other drivers: the value types only. The connections
// each data set reads through: DbSqlConnection.cpp.
#include "DbSql.h"

#include "DbSqlConnection.h"
#include "DbSqlStatement.h"
#include "TypInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <dlfcn.h>

#include <cstring>
#include <vector>

#ifdef VREX_HAVE_SQLITE3
#include <sqlite3.h>
#endif

namespace vrex {

namespace {

QHash<QString, TDatabaseAlias>& Aliases()
{
    static QHash<QString, TDatabaseAlias> aliases;
    return aliases;
}

QString SampleDatabasePath()
{
    const QString env = qEnvironmentVariable("VREX_DBDEMOS");
    if (!env.isEmpty()) return env;
    if (QCoreApplication::instance()) {
        const QString beside =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DBDEMOS.sqlite"));
        if (QFileInfo::exists(beside)) return beside;
    }
    // Found from where this library lies: the installed share/vrex/ beside its
    // lib folder, or the demo/ folder of the build tree it was built in.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&SampleDatabasePath), &info) && info.dli_fname) {
        const QDir libDir = QFileInfo(QFile::decodeName(info.dli_fname)).absoluteDir();
        for (const char* relative : {VREX_LIB_TO_DATA "/DBDEMOS.sqlite", "../demo/DBDEMOS.sqlite"}) {
            const QString path = QDir::cleanPath(libDir.filePath(QString::fromLatin1(relative)));
            if (QFileInfo::exists(path)) return path;
        }
    }
    return QStringLiteral("DBDEMOS.sqlite");
}

TDatabaseAlias ResolveAlias(const QString& Alias)
{
    const auto it = Aliases().constFind(Alias.toLower());
    if (it != Aliases().constEnd()) return *it;
    if (Alias.compare(u"DBDEMOS", Qt::CaseInsensitive) == 0)
        return {QStringLiteral("QSQLITE"), SampleDatabasePath(), {}, -1, {}, {}};
    throw EDatabaseError(QStringLiteral("Unknown database alias: '%1'").arg(Alias));
}

bool IsSqlite(const QSqlDatabase& Db)
{
    return Db.driverName().startsWith(u"QSQLITE");
}

// Whether the driver speaks to PostgreSQL, whose quoting the statement checks follow.
bool IsPostgres(const QSqlDriver* Driver)
{
    return Driver && Driver->dbmsType() == QSqlDriver::PostgreSQL;
}

// An identifier quoted so that any text stays one name: the SQL standard's
// double quotes for SQLite, the driver's own quoting otherwise.
QString QuoteIdentifier(const QSqlDatabase& Db, const QString& Name, QSqlDriver::IdentifierType Type)
{
    if (IsSqlite(Db)) {
        QString quoted = Name;
        quoted.replace(u'"', QStringLiteral("\"\""));
        return u'"' + quoted + u'"';
    }
    return Db.driver()->escapeIdentifier(Name, Type);
}

TFieldType FieldTypeFromMetaType(int TypeId)
{
    switch (TypeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return ftInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ftLargeint;
    case QMetaType::Double:
    case QMetaType::Float:
        return ftFloat;
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::QDate:
        return ftDate;
    case QMetaType::QTime:
        return ftTime;
    case QMetaType::QDateTime:
        return ftDateTime;
    case QMetaType::QByteArray:
        return ftBlob;
    default:
        return ftString;
    }
}

// Prepares Statement on Query when it only reads (see DbSqlStatement.h).
void PrepareReading(QSqlQuery& Query, const QString& Statement)
{
    CheckSqlText(Statement, IsPostgres(Query.driver()));
    if (!Query.prepare(Statement)) throw EDatabaseError(QueryErrorText(Query));
    CheckPreparedStatement(Query, Statement);
}

// The statement without its final ORDER BY, for counting its rows: the sort
// costs as much as the rest of a large join and changes no count. Only an
// ORDER BY at the outermost level (outside parentheses, quotes and comments)
// that ends the statement is dropped; one followed by LIMIT, OFFSET or FETCH,
// or in a statement with TOP, decides which rows there are and stays.
// Anything else gives the statement unchanged.
QString WithoutFinalOrderBy(const QString& Statement, bool Postgres)
{
    const int n = int(Statement.size());
    auto isWordChar = [&](int i) {
        const QChar c = Statement[i];
        return c.isLetterOrNumber() || c == u'_' || c == u'$';
    };
    // The words at the outermost level, by their start, in upper case.
    struct TWord
    {
        int Start;
        QString Text;
    };
    std::vector<TWord> words;
    int depth = 0;
    for (int i = 0; i < n;) {
        const QChar c = Statement[i];
        const qsizetype after = SkipSqlQuoted(Statement, i, Postgres);
        if (after < 0) return Statement; // unterminated: leave it to the database
        if (after > i) {
            i = int(after);
        } else if (c == u'(') {
            ++depth;
            ++i;
        } else if (c == u')') {
            if (--depth < 0) return Statement;
            ++i;
        } else if (isWordChar(i)) {
            int j = i;
            while (j < n && isWordChar(j))
                ++j;
            if (depth == 0) words.push_back({i, Statement.mid(i, j - i).toUpper()});
            i = j;
        } else {
            ++i;
        }
    }
    if (depth != 0) return Statement;
    for (const TWord& word : words)
        if (word.Text == u"TOP") return Statement;
    for (int k = int(words.size()) - 2; k >= 0; --k) {
        if (words[size_t(k)].Text != u"ORDER" || words[size_t(k) + 1].Text != u"BY") continue;
        for (size_t m = size_t(k) + 2; m < words.size(); ++m)
            if (words[m].Text == u"LIMIT" || words[m].Text == u"OFFSET" || words[m].Text == u"FETCH")
                return Statement;
        return Statement.left(words[size_t(k)].Start);
    }
    return Statement;
}
} // namespace

#ifdef VREX_HAVE_SQLITE3
// A forward walk over a prepared SQLite statement that the Qt driver has
// executed and moved to its first row. Each step notes, per column, whether
// the value is the one of the row before; the QVariant of a column is made
// when asked for, as the driver makes it (an integer as qlonglong, a real as
// double, text as QString, a blob as QByteArray, null as a null QString).
class TSqliteCursor
{
  public:
    explicit TSqliteCursor(sqlite3_stmt* Statement)
        : FStatement(Statement), FColumns(size_t(sqlite3_column_count(Statement)))
    {
    }

    // Takes the row the statement stands on as the first one; False when it
    // stands on none (then the walk stays with the driver).
    bool Start()
    {
        if (FColumns.empty() || sqlite3_data_count(FStatement) != int(FColumns.size())) return false;
        for (TColumn& c : FColumns)
            c.Kind = 0;
        Read();
        return true;
    }

    // The next row; False at the end, and from then on. EDatabaseError for a
    // failed step, with the driver's wording, and the same again on every
    // later step, as the driver's cursor stays after its last row.
    bool Step()
    {
        if (FEnded) {
            if (!FError.isEmpty()) throw EDatabaseError(FError);
            return false;
        }
        const int rc = sqlite3_step(FStatement);
        if (rc == SQLITE_ROW) {
            Read();
            return true;
        }
        FEnded = true;
        // A failed step says what went wrong once the statement is reset.
        const int reset = sqlite3_reset(FStatement);
        if (rc == SQLITE_DONE) return false;
        sqlite3* db = sqlite3_db_handle(FStatement);
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(reset));
        FError = SqlErrorText(QSqlError(QStringLiteral("Unable to fetch row"), message));
        throw EDatabaseError(FError);
    }

    bool Same(int Column) const { return Valid(Column) && FColumns[size_t(Column)].Same; }

    QVariant Value(int Column)
    {
        if (!Valid(Column)) return QVariant();
        TColumn& c = FColumns[size_t(Column)];
        if (!c.Built) {
            c.Value = Make(Column, c);
            c.Built = true;
        }
        return c.Value;
    }

  private:
    struct TColumn
    {
        int Kind = 0; // SQLITE_INTEGER ... SQLITE_NULL of the last row; 0 before the first
        qint64 Integer = 0;
        double Float = 0;
        QByteArray Text; // UTF-8
        bool Ascii = false;
        bool Same = false;
        bool Built = false;
        QVariant Value;
    };

    bool Valid(int Column) const { return Column >= 0 && size_t(Column) < FColumns.size(); }

    void Read()
    {
        for (int i = 0; i < int(FColumns.size()); ++i) {
            TColumn& c = FColumns[size_t(i)];
            const int kind = sqlite3_column_type(FStatement, i);
            bool same = kind == c.Kind;
            switch (kind) {
            case SQLITE_INTEGER: {
                const qint64 value = sqlite3_column_int64(FStatement, i);
                same = same && value == c.Integer;
                c.Integer = value;
                break;
            }
            case SQLITE_FLOAT: {
                const double value = sqlite3_column_double(FStatement, i);
                same = same && std::memcmp(&value, &c.Float, sizeof value) == 0;
                c.Float = value;
                break;
            }
            case SQLITE_TEXT: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(FStatement, i));
                const int size = sqlite3_column_bytes(FStatement, i);
                same = same && size == c.Text.size() &&
                       (size == 0 || std::memcmp(text, c.Text.constData(), size_t(size)) == 0);
                if (!same) {
                    c.Text = QByteArray(text ? text : "", size);
                    c.Ascii = true;
                    for (char ch : std::as_const(c.Text))
                        if (static_cast<unsigned char>(ch) >= 0x80) {
                            c.Ascii = false;
                            break;
                        }
                }
                break;
            }
            case SQLITE_NULL:
                break;
            default: // a blob: compared by nobody, read when asked for
                same = false;
                break;
            }
            c.Kind = kind;
            c.Same = same;
            if (!same) c.Built = false;
        }
    }

    QVariant Make(int Column, const TColumn& c) const
    {
        switch (c.Kind) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(c.Integer));
        case SQLITE_FLOAT:
            return QVariant(c.Float);
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        case SQLITE_TEXT:
            if (c.Ascii) return QVariant(QString::fromLatin1(c.Text));
            // Other text converted by the database, just as the driver has it converted.
            return QVariant(QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(FStatement, Column)),
                                    sqlite3_column_bytes16(FStatement, Column) / int(sizeof(QChar))));
        default:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(FStatement, Column)),
                                       sqlite3_column_bytes(FStatement, Column)));
        }
    }

    sqlite3_stmt* FStatement;
    std::vector<TColumn> FColumns;
    bool FEnded = false;
    QString FError;
};
#else
class TSqliteCursor
{
};
#endif

void RegisterDatabaseAlias(const QString& Alias, const QString& Driver, const QString& DatabaseName)
{
    RegisterDatabaseAlias(Alias, TDatabaseAlias{Driver, DatabaseName, {}, -1, {}, {}});
}

void RegisterDatabaseAlias(const QString& Alias, const TDatabaseAlias& Params)
{
    Aliases().insert(Alias.toLower(), Params);
}

TFieldType FieldTypeFromDeclaredType(const QString& DeclaredType, int* Size)
{
    if (Size) *Size = 0;
    const QString type = DeclaredType.trimmed();
    int end = 0;
    while (end < type.size() && (type[end].isLetterOrNumber() || type[end] == u'_'))
        ++end;
    const QString word = type.left(end).toUpper();
    static const QHash<QString, TFieldType> types = {
        {QStringLiteral("INTEGER"), ftInteger},   {QStringLiteral("INT"), ftInteger},
        {QStringLiteral("SMALLINT"), ftSmallint}, {QStringLiteral("WORD"), ftWord},
        {QStringLiteral("BIGINT"), ftLargeint},   {QStringLiteral("LARGEINT"), ftLargeint},
        {QStringLiteral("AUTOINC"), ftAutoInc},   {QStringLiteral("REAL"), ftFloat},
        {QStringLiteral("FLOAT"), ftFloat},       {QStringLiteral("DOUBLE"), ftFloat},
        {QStringLiteral("CURRENCY"), ftCurrency}, {QStringLiteral("MONEY"), ftCurrency},
        {QStringLiteral("NUMERIC"), ftBCD},       {QStringLiteral("DECIMAL"), ftBCD},
        {QStringLiteral("BOOLEAN"), ftBoolean},   {QStringLiteral("BOOL"), ftBoolean},
        {QStringLiteral("DATE"), ftDate},         {QStringLiteral("TIME"), ftTime},
        {QStringLiteral("DATETIME"), ftDateTime}, {QStringLiteral("TIMESTAMP"), ftDateTime},
        {QStringLiteral("BLOB"), ftBlob},         {QStringLiteral("GRAPHIC"), ftGraphic},
        {QStringLiteral("MEMO"), ftMemo},
    };
    const auto it = types.constFind(word);
    if (it != types.constEnd()) return *it;
    if (Size) {
        const int open = type.indexOf(u'(');
        const int close = type.indexOf(u')', open + 1);
        if (open >= 0 && close > open) {
            bool ok = false;
            const int n = type.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
            if (ok && n > 0) *Size = n;
        }
    }
    return ftString;
}

// ---------------------------------------------------------------------------
// TSqlDataSet

const TPropTable& TSqlDataSet::StaticProps()
{
    static const TPropTable t(&TDataSet::StaticProps(),
                              {
                                  PropStr<TSqlDataSet>(
                                      "DatabaseName", [](const TSqlDataSet* d) { return d->DatabaseName(); },
                                      [](TSqlDataSet* d, const QString& v) { d->SetDatabaseName(v); }),
                              });
    return t;
}

TSqlDataSet::TSqlDataSet(TComponent* AOwner) : TDataSet(AOwner) {}

TSqlDataSet::~TSqlDataSet()
{
    Close();
}

void TSqlDataSet::SetDatabaseName(const QString& Value)
{
    CheckInactive();
    FDatabaseName = Value;
}

QSqlDatabase TSqlDataSet::Database() const
{
    return SharedConnection(ResolveAlias(FDatabaseName), FDatabaseName);
}

void TSqlDataSet::ReadFieldDefs(QSqlQuery& Query, bool Executed)
{
    FieldDefs()->Clear();
    QStringList names;
    QList<TFieldType> types;
    QList<int> sizes;
#ifdef VREX_HAVE_SQLITE3
    if (sqlite3_stmt* stmt = SqliteStatement(Query)) {
        const int count = sqlite3_column_count(stmt);
        bool untyped = false;
        for (int i = 0; i < count; ++i) {
            names << QString::fromUtf8(sqlite3_column_name(stmt, i));
            const char* declared = sqlite3_column_decltype(stmt, i);
            int size = 0;
            types << (declared ? FieldTypeFromDeclaredType(QString::fromUtf8(declared), &size) : ftUnknown);
            sizes << size;
            untyped = untyped || !declared;
        }
        if (untyped) {
            // The columns without a declared type take the type of their first value.
            if (!Executed && !Query.exec()) throw EDatabaseError(QueryErrorText(Query));
            const QSqlRecord record = Query.record();
            for (int i = 0; i < count; ++i)
                if (types[i] == ftUnknown)
                    types[i] = i < record.count() ? FieldTypeFromMetaType(record.field(i).metaType().id())
                                                  : ftString;
        }
    } else
#endif
    {
        if (!Executed && !Query.exec()) throw EDatabaseError(QueryErrorText(Query));
        const QSqlRecord record = Query.record();
        for (int i = 0; i < record.count(); ++i)
            names << record.fieldName(i);
        if (!ServerColumnTypes(Query, Database(), types, sizes, FServerColumns)) {
            types.clear();
            sizes.clear();
            FServerColumns.clear();
            for (int i = 0; i < record.count(); ++i) {
                types << FieldTypeFromMetaType(record.field(i).metaType().id());
                sizes << 0;
            }
        }
    }
    for (int i = 0; i < names.size(); ++i) {
        // A name that comes twice (a join's two CustNo) gets a suffix, as a field name must be unique.
        QString name = names[i];
        for (int n = 1; FieldDefs()->IndexOf(name) >= 0; ++n)
            name = QStringLiteral("%1_%2").arg(names[i]).arg(n);
        FieldDefs()->Add(name, types[i], sizes[i], false);
    }
}

void TSqlDataSet::InternalInitFieldDefs()
{
    RefreshSchema(Database());
    const QString statement = SelectStatement();
    // Over a server the columns are known once the statement has run, on a connection of its own.
    const TCursorConnection connection(ResolveAlias(FDatabaseName), FDatabaseName);
    QSqlQuery query(connection.Database());
    query.setForwardOnly(true);
    PrepareReading(query, statement);
    ReadFieldDefs(query, false);
}

void TSqlDataSet::RunCursor()
{
    FCursorConnection = std::make_unique<TCursorConnection>(ResolveAlias(FDatabaseName), FDatabaseName);
    auto query = std::make_unique<QSqlQuery>(FCursorConnection->Database());
    query->setForwardOnly(true);
    PrepareReading(*query, FStatement);
    if (!query->exec()) throw EDatabaseError(QueryErrorText(*query));
    FQuery = std::move(query);
    FFetchFailure.reset();
    FStarted = false;
    FMoved = false;
}

void TSqlDataSet::InternalOpen()
{
    const QSqlDatabase db = Database();
    RefreshSchema(db);
    FStatement = SelectStatement();
    FConnection = db.connectionName();
    RunCursor();
    ReadFieldDefs(*FQuery, true);
}

void TSqlDataSet::InternalRelease()
{
    FDirect.reset();
    FQuery.reset();
    FCursorConnection.reset();
}

void TSqlDataSet::InternalClose()
{
    InternalRelease();
    FServerColumns.clear();
}

bool TSqlDataSet::InternalFirst()
{
    // A cursor still on its first record stays there: running the statement
    // again would give the same rows at the cost of a second sort.
    if (FQuery && FStarted && !FMoved) return FFirstFound;
    FDirect.reset();
    if (!FQuery) {
        // Let go after an earlier walk: the statement runs anew, on the tables as they are now.
        RefreshSchema(Database());
        RunCursor();
        if (FQuery->record().count() != FieldDefs()->Count())
            throw EDatabaseError(QStringLiteral("The columns of the query changed since it was opened"));
    } else if (FStarted) { // a forward cursor starts again by running again
        FFetchFailure.reset();
        if (!FQuery->exec()) throw EDatabaseError(QueryErrorText(*FQuery));
    }
    FStarted = true;
    FFirstFound = InternalNext();
    FMoved = false;
    if (!FFirstFound) return false;
#ifdef VREX_HAVE_SQLITE3
    // The driver has read the first row; its statement stands on it and goes on from there.
    const QSql::NumericalPrecisionPolicy policy = FQuery->numericalPrecisionPolicy();
    if (policy == QSql::LowPrecisionDouble || policy == QSql::HighPrecision)
        if (sqlite3_stmt* stmt = SqliteStatement(*FQuery)) {
            auto direct = std::make_unique<TSqliteCursor>(stmt);
            if (direct->Start()) FDirect = std::move(direct);
        }
#endif
    return true;
}

bool TSqlDataSet::InternalNext()
{
    FMoved = true;
    return NextRow();
}

bool TSqlDataSet::NextRow()
{
#ifdef VREX_HAVE_SQLITE3
    if (FDirect) return FDirect->Step();
#endif
    // The driver's cursor reports a failed fetch once and then only an end:
    // the failure stays, as the data has not ended, until the statement runs again.
    if (FFetchFailure) throw *FFetchFailure;
    if (FQuery->next()) return true;
    if (FQuery->lastError().type() != QSqlError::NoError) {
        FFetchFailure = std::make_unique<EDatabaseError>(
            FCursorConnection && ConnectionBroken(FCursorConnection->Database())
                ? EDatabaseError::ConnectionLost(FDatabaseName, QueryErrorText(*FQuery))
                : EDatabaseError(QueryErrorText(*FQuery)));
        throw *FFetchFailure;
    }
    return false;
}

QVariant TSqlDataSet::InternalValue(int FieldNo) const
{
#ifdef VREX_HAVE_SQLITE3
    if (FDirect) return FDirect->Value(FieldNo);
#endif
    if (size_t(FieldNo) < FServerColumns.size() && FServerColumns[size_t(FieldNo)] != TServerColumn::Plain)
        return ServerValue(*FQuery, FieldNo, FServerColumns[size_t(FieldNo)]);
    return FQuery->value(FieldNo);
}

bool TSqlDataSet::InternalSameValue(int FieldNo) const
{
#ifdef VREX_HAVE_SQLITE3
    if (FDirect) return FDirect->Same(FieldNo);
#endif
    return false;
}

int TSqlDataSet::InternalRecordCount()
{
    if (FQuery && FQuery->size() >= 0) return FQuery->size();
    QString statement = FStatement.trimmed();
    while (statement.endsWith(u';'))
        statement = statement.chopped(1).trimmed();
    const QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    std::unique_ptr<TReadOnlyTransaction> reading;
    try {
        reading = std::make_unique<TReadOnlyTransaction>(db);
    } catch (const EDatabaseError&) {
        return -1; // as for a count that fails: the walk meets the failure, where there is one
    }
    QSqlQuery count(db);
    count.setForwardOnly(true);
    auto run = [&](const QString& Counted) {
        try {
            PrepareReading(count, QStringLiteral("SELECT COUNT(*) FROM (\n%1\n) AS vrex_count").arg(Counted));
        } catch (const EDatabaseError&) {
            return false;
        }
        return count.exec() && count.next();
    };
    const QString unordered = WithoutFinalOrderBy(statement, IsPostgres(db.driver()));
    // Should the statement read otherwise than it was taken apart, the whole of it is counted.
    if (!(unordered != statement && run(unordered)) && !run(statement)) return -1;
    return count.value(0).toInt();
}

// ---------------------------------------------------------------------------
// TQuery

const TPropTable& TQuery::StaticProps()
{
    static const TPropTable t(&TSqlDataSet::StaticProps(),
                              {
                                  PropObj<TQuery, TStrings>(
                                      "SQL", [](const TQuery* q) { return q->SQL(); },
                                      [](TQuery* q, TStrings* v) { q->SetSQL(v); }),
                              });
    return t;
}

TQuery::TQuery(TComponent* AOwner) : TSqlDataSet(AOwner), FSQL(std::make_unique<TStringList>()) {}

TQuery::~TQuery()
{
    Close(); // before the statement text goes
}

QString TQuery::SelectStatement()
{
    const QString text = FSQL->Text().trimmed();
    if (text.isEmpty()) throw EDatabaseError(QStringLiteral("No SQL statement available"));
    return text;
}

// ---------------------------------------------------------------------------
// TTable

const TPropTable& TTable::StaticProps()
{
    static const TPropTable t(&TSqlDataSet::StaticProps(),
                              {
                                  PropStr<TTable>(
                                      "IndexFieldNames", [](const TTable* d) { return d->IndexFieldNames(); },
                                      [](TTable* d, const QString& v) { d->SetIndexFieldNames(v); }),
                                  PropStr<TTable>(
                                      "TableName", [](const TTable* d) { return d->TableName(); },
                                      [](TTable* d, const QString& v) { d->SetTableName(v); }),
                              });
    return t;
}

TTable::TTable(TComponent* AOwner) : TSqlDataSet(AOwner) {}

void TTable::SetTableName(const QString& Value)
{
    CheckInactive();
    FTableName = Value;
}

void TTable::SetIndexFieldNames(const QString& Value)
{
    CheckInactive();
    FIndexFieldNames = Value;
}

QString TTable::ResolvedTableName(const QSqlDatabase& Db) const
{
    if (FTableName.trimmed().isEmpty()) throw EDatabaseError(QStringLiteral("Missing TableName property"));
    const QStringList tables = Db.tables(QSql::Tables) + Db.tables(QSql::Views);
    auto find = [&](const QString& name) -> QString {
        for (const QString& t : tables)
            if (t.compare(name, Qt::CaseInsensitive) == 0) return t;
        return QString();
    };
    QString found = find(FTableName);
    const int dot = FTableName.lastIndexOf(u'.');
    if (found.isEmpty() && dot > 0) found = find(FTableName.left(dot));
    if (found.isEmpty()) throw EDatabaseError(QStringLiteral("Table '%1' does not exist").arg(FTableName));
    return found;
}

QString TTable::SelectStatement()
{
    const QSqlDatabase db = Database();
    const QString table = ResolvedTableName(db);
    QString statement = QStringLiteral("SELECT * FROM ") + QuoteIdentifier(db, table, QSqlDriver::TableName);
    QStringList order;
    const QSqlRecord columns = db.record(table);
    for (const QString& part : FIndexFieldNames.split(u';', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (name.isEmpty()) continue;
        int i = 0;
        while (i < columns.count() && columns.fieldName(i).compare(name, Qt::CaseInsensitive) != 0)
            ++i;
        if (i == columns.count()) throw EDatabaseError::FieldNotFound(name);
        order << QuoteIdentifier(db, columns.fieldName(i), QSqlDriver::FieldName);
    }
    if (!order.isEmpty()) statement += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return statement;
}

// ---------------------------------------------------------------------------

void RegisterDbClasses()
{
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass<TQuery>();
    RegisterClass<TTable>();
    RegisterClass<TStringField>();
    RegisterClass<TIntegerField>();
    RegisterClass<TSmallintField>();
    RegisterClass<TWordField>();
    RegisterClass<TAutoIncField>();
    RegisterClass<TLargeintField>();
    RegisterClass<TFloatField>();
    RegisterClass<TCurrencyField>();
    RegisterClass<TBCDField>();
    RegisterClass<TBooleanField>();
    RegisterClass<TDateField>();
    RegisterClass<TTimeField>();
    RegisterClass<TDateTimeField>();
    RegisterClass<TBlobField>();
    RegisterClass<TMemoField>();
    RegisterClass<TGraphicField>();
}

namespace {
// Whoever uses a query or a table has the classes registered for the form reader.
const bool DbClassesRegistered = (RegisterDbClasses(), true);
} // namespace

} // namespace vrex
