// The form reader: any text read as a stored form of the report component
// and the data sets. What reads is written and read again, twice: the
// second and third texts must be the same. (The first may differ: a setter
// may bring a value read into its range, as a report's TotalsCount without
// fields.)
#include "DbSql.h"
#include "FuzzSupport.h"
#include "QZ_Pellion.h"
#include "Streaming.h"

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace vrex;

namespace {

// A small database behind DBDEMOS, so that a form's data sets open
// something real and read-only.
void RegisterDatabase()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.sqlite"));
    Fuzz::MakeDatabase(path, {QStringLiteral("CREATE TABLE customer (CustNo INTEGER, Company VARCHAR(30))"),
                              QStringLiteral("INSERT INTO customer VALUES (1, 'Kauai Dive')")});
    RegisterDatabaseAlias(QStringLiteral("DBDEMOS"), QStringLiteral("QSQLITE"), path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::StartApplication();
    RegisterDatabase();
    TVrex keepRegistered(nullptr); // pulls the report class, and its registration, into the program
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QString text = QString::fromUtf8(Fuzz::Bytes(Data, Size));
    TComponent owner(nullptr);
    QString written;
    try {
        std::unique_ptr<TComponent> read(ReadComponentText(text, &owner));
        written = WriteComponentText(read.get());
    } catch (const Exception&) {
        return 0;
    }
    // What the writer wrote must read back, whatever the input was.
    auto rewrite = [](const QString& Text) {
        TComponent again(nullptr);
        try {
            std::unique_ptr<TComponent> read(ReadComponentText(Text, &again));
            return WriteComponentText(read.get());
        } catch (const Exception& e) {
            fprintf(stderr, "the written form does not read back: %s\n%s\n", qPrintable(e.Message()),
                    qPrintable(Text));
            abort();
        }
    };
    const QString second = rewrite(written);
    if (rewrite(second) != second) abort();
    return 0;
}
