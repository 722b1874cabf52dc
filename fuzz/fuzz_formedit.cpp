// Stored forms edited, written and read again: the bytes are a list of
// edits made through the component model on a small form (components
// added, freed and renamed, an empty name and the form's own name among
// them; references set to any component or none; texts, numbers and report
// fields changed). What the writer writes must read back, and once read be
// written again as the same text; the writer may refuse a form it cannot
// store so (EWriteError), and a setter may refuse a value, but nothing else
// fails.
#include "DbSql.h"
#include "FuzzSupport.h"
#include "QZ_Pellion.h"
#include "Streaming.h"
#include "TypInfo.h"

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace vrex;

namespace {

const char kForm[] = "object Form1: TVrex\n"
                     "  object Query1: TQuery\n"
                     "    DatabaseName = 'DBDEMOS'\n"
                     "    SQL.Strings = (\n"
                     "      'select * from customer')\n"
                     "  end\n"
                     "  object Vrex1: TVrex\n"
                     "    DataSet = Query1\n"
                     "  end\n"
                     "end\n";

const char* const kNames[] = {"", "Form1", "Query1", "Vrex1", "Table1", "Part"};
const char* const kClasses[] = {"TQuery", "TTable", "TVrex"};
const char* const kTexts[] = {"", "x", "'quoted'", "two\r\nlines", "DBDEMOS", "customer", "\u00e9\u20ac"};

class TBytes
{
  public:
    TBytes(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}
    bool More() const { return FAt < FSize; }
    int U8() { return FAt < FSize ? FData[FAt++] : 0; }
    int Pick(int Count) { return Count > 0 ? U8() % Count : 0; }

  private:
    const uint8_t* FData;
    size_t FSize;
    size_t FAt = 0;
};

// The root and every component it owns, at any depth, in creation order.
void Collect(TComponent* C, std::vector<TComponent*>& Out)
{
    Out.push_back(C);
    for (int i = 0; i < C->ComponentCount(); ++i)
        Collect(C->Components(i), Out);
}

// The component's properties of one kind; a data set's Active is left
// alone, since a data set stored open opens while it is read.
std::vector<const TPropInfo*> PropsOf(const TPersistent* Obj, TTypeKind Kind)
{
    std::vector<const TPropInfo*> props;
    for (const TPropInfo& p : Obj->Props().All())
        if (p.PropType && p.PropType->Kind == Kind && p.Name != QLatin1String("Active")) props.push_back(&p);
    return props;
}

void Edit(TBytes& In, TComponent* Root)
{
    std::vector<TComponent*> all;
    Collect(Root, all);
    TComponent* c = all[size_t(In.Pick(int(all.size())))];
    switch (In.Pick(6)) {
    case 0:
        c->SetName(QString::fromUtf8(kNames[In.Pick(6)]));
        break;
    case 1: {
        const TComponentFactory make = FindClass(QString::fromLatin1(kClasses[In.Pick(3)]));
        if (TComponent* made = make ? make(c) : nullptr) made->SetName(QString::fromUtf8(kNames[In.Pick(6)]));
        break;
    }
    case 2:
        if (c != Root) delete c;
        break;
    case 3: { // a reference: to any component or none
        std::vector<const TPropInfo*> props;
        for (const TPropInfo* p : PropsOf(c, tkClass))
            if (p->SetObj) props.push_back(p);
        if (props.empty()) break;
        const int target = In.Pick(int(all.size()) + 1);
        props[size_t(In.Pick(int(props.size())))]->SetObj(c, target < int(all.size()) ? all[size_t(target)]
                                                                                      : nullptr);
        break;
    }
    case 4: {
        const std::vector<const TPropInfo*> props = PropsOf(c, tkString);
        if (!props.empty())
            props[size_t(In.Pick(int(props.size())))]->SetStr(c, QString::fromUtf8(kTexts[In.Pick(7)]));
        break;
    }
    default: {
        if (auto* vrex = dynamic_cast<TVrex*>(c); vrex && In.Pick(2)) {
            TVrex_Field* field = vrex->FFields->Add();
            field->SetFieldName(QString::fromUtf8(kTexts[In.Pick(7)]));
            break;
        }
        const std::vector<const TPropInfo*> props = PropsOf(c, tkInteger);
        if (!props.empty()) props[size_t(In.Pick(int(props.size())))]->SetOrd(c, In.U8() - 64);
        break;
    }
    }
}

[[noreturn]] void Finding(const char* What, const QString& Detail, const QString& Text)
{
    fprintf(stderr, "%s: %s\n%s\n", What, qPrintable(Detail), qPrintable(Text));
    abort();
}

QString ReadAndWrite(const QString& Text)
{
    TComponent owner(nullptr);
    try {
        std::unique_ptr<TComponent> read(ReadComponentText(Text, &owner));
        return WriteComponentText(read.get());
    } catch (const Exception& e) {
        Finding("the written form does not read back", e.Message(), Text);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::StartApplication();
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.sqlite"));
    Fuzz::MakeDatabase(path, {QStringLiteral("CREATE TABLE customer (CustNo INTEGER, Company VARCHAR(30))")});
    RegisterDatabaseAlias(QStringLiteral("DBDEMOS"), QStringLiteral("QSQLITE"), path);
    TVrex keepRegistered(nullptr); // pulls the report class, and its registration, into the program
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TComponent owner(nullptr);
    std::unique_ptr<TComponent> root(ReadComponentText(QString::fromLatin1(kForm), &owner));
    TBytes in(Data, Size);
    for (int n = 0; in.More() && n < 48; ++n) {
        try {
            Edit(in, root.get());
        } catch (const Exception&) { // a setter refused the value
        }
    }
    QString written;
    try {
        written = WriteComponentText(root.get());
    } catch (const EWriteError&) {
        return 0;
    }
    // The first text may differ from the second where a setter brings a
    // value into its range when it is read (a new report without fields has
    // TotalsCount 0, which reads as -1); from then on the text stays.
    const QString second = ReadAndWrite(written);
    const QString third = ReadAndWrite(second);
    if (third != second) Finding("written again, the form is another text", third, second);
    return 0;
}
