// The query layer: any text run as a query's SQL over a small SQLite
// database (texts, numbers, a DATETIME column holding any REAL); every field
// of the first records is shown. No statement may leave a file behind: the
// folder of the database must hold the database alone afterwards.
#include "DbSql.h"
#include "FuzzSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

using namespace vrex;

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

void MakeDatabase()
{
    const QString path = Folder().filePath(QStringLiteral("fuzz.sqlite"));
    Fuzz::MakeDatabase(
        path,
        {QStringLiteral("CREATE TABLE t (Name VARCHAR(20), Amount FLOAT, Count INTEGER, Saved DATETIME, "
                        "Memo MEMO, Data BLOB)"),
         QStringLiteral("INSERT INTO t VALUES ('Kauai', 12.5, 3, '2024-02-29 12:30:00', 'x', x'00ff'), "
                        "('Ember', -1e300, -9223372036854775808, 1e300, NULL, NULL), "
                        "(NULL, NULL, NULL, -1e300, '', x'')")});
    RegisterDatabaseAlias(QStringLiteral("FUZZ"), QStringLiteral("QSQLITE"), path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::StartApplication();
    MakeDatabase();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TQuery query(nullptr);
    query.SetDatabaseName(QStringLiteral("FUZZ"));
    query.SQL()->SetText(QString::fromUtf8(Fuzz::Bytes(Data, Size)));
    try {
        query.Open();
        for (int n = 0; n < 20 && !query.Eof(); ++n, query.Next())
            for (int i = 0; i < query.FieldCount(); ++i)
                query.Fields()->Fields(i)->DisplayText();
        query.RecordCount();
    } catch (const Exception&) {
    }
    query.Close();
    if (QDir(Folder().path()).entryList(QDir::Files | QDir::NoDotAndDotDot) != QStringList{"fuzz.sqlite"})
        abort(); // a statement wrote a file
    return 0;
}
