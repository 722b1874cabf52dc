// The designer host's document over the built component package: a stored
// form read with the package's classes, the report's verbs, the change flag
// and saving, and the value list of a report field's FieldName.
#include "DesignDocument.h"
#include "Streaming.h"
#include "TypInfo.h"
#include "designer_support.h"
#include "full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vrex;

namespace {
// The reference copy that saved files are compared with, so its text must stay exactly as the
// writer would write it.
const QString SampleForm = QStringLiteral(VREX_SOURCE_DIR "/tools/vrexdesigner/samples/CustomerReport.form");

// A file that cannot be opened gives an empty string, so a missing file and an empty one look
// alike to the comparisons.
QString ReadAll(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Replaces the whole content. The assertion leaves only this helper, so the calling test runs on
// after a failure; the file is closed on return, before a test opens it again.
void WriteAll(const QString& Path, const QString& Text)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Text.toUtf8());
}

// Joins name and class, as in "Query1: TQuery", so that one list comparison checks both, and the
// order too.
QStringList Names(const std::vector<TComponent*>& Components)
{
    QStringList names;
    for (TComponent* c : Components)
        names << c->Name() + ": " + c->ClassName();
    return names;
}
} // namespace

class DesignDocument : public TSampleFormTest
{
};

TEST_F(DesignDocument, OpensTheFormUnderItsOwnClassAndListsItsComponents)
{
    std::shared_ptr<TDesignDocument> doc = TDesignDocument::Open(FPath);
    // The name is taken from the form's first line; when no such class is registered, a substitute
    // root reports it.
    EXPECT_EQ(doc->Root()->ClassName(), "TForm1");
    EXPECT_EQ(doc->Root()->Name(), "Form1");
    EXPECT_EQ(Names(doc->Components()), QStringList({"Query1: TQuery", "Vrex1: TVrex"}));
    EXPECT_FALSE(doc->IsModified());
    const QStringList verbs = doc->Verbs(doc->Root()->FindComponent("Vrex1"));
    ASSERT_EQ(verbs.size(), 3);
    // The first verb is only counted. The other two stand at indexes 1 and 2, and index 2 is the
    // one the tests below execute.
    EXPECT_EQ(verbs.mid(1), QStringList({"&Edit", "&Load all fields"}));
    EXPECT_TRUE(doc->Verbs(doc->Root()->FindComponent("Query1")).isEmpty());
}

TEST_F(DesignDocument, AVerbMarksTheFormChangedAndSavingWritesItBack)
{
    std::shared_ptr<TDesignDocument> doc = TDesignDocument::Open(FPath);
    int changes = 0;
    doc->SetOnChange([&] { ++changes; });
    TComponent* vrex = doc->Root()->FindComponent("Vrex1");
    doc->ExecuteVerb(vrex, 2); // load all fields
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ReadAll(FPath), ReadAll(SampleForm)); // nothing written yet
    doc->Save();
    EXPECT_FALSE(doc->IsModified());
    // Save calls the change handler as well, since it clears the flag: one call for the verb, one
    // for the save.
    EXPECT_EQ(changes, 2);

    std::shared_ptr<TDesignDocument> again = TDesignDocument::Open(FPath);
    // Read from a fresh document, so the names come from the file and not from memory. Items of
    // all the component's collections are gathered, so the four names also show that no other
    // collection holds any.
    std::vector<TPersistent*> fields =
        TDesignDocument::CollectionItems(again->Root()->FindComponent("Vrex1"));
    QStringList names;
    for (TPersistent* f : fields)
        names << GetStrProp(f, "FieldName");
    EXPECT_EQ(names, QStringList({"Country", "Company", "City", "Phone"}));
    EXPECT_EQ(GetOrdProp(again->Root()->FindComponent("Vrex1"), "HeadersCount"), 0);
    EXPECT_TRUE(ReadAll(FPath).startsWith("object Form1: TForm1\n"));
}

// Saving what was read loses nothing: the sample form, kept in the form the
// writer writes, comes back unchanged, and the demo's form (written by hand)
// comes back the same at the second save as at the first.
TEST_F(DesignDocument, SavingAnUnchangedFormLosesNothing)
{
    TDesignDocument::Open(FPath)->Save();
    EXPECT_EQ(ReadAll(FPath), ReadAll(SampleForm));

    const QString demo = QStringLiteral(VREX_SOURCE_DIR "/demo/Unit1.form");
    if (!QFile::exists(demo)) return;
    WriteAll(FPath, ReadAll(demo));
    std::shared_ptr<TDesignDocument> first = TDesignDocument::Open(FPath);
    // These pointers belong to the first document's form, which must stay alive until their names
    // are compared below.
    const std::vector<TComponent*> components = first->Components();
    first->Save();
    // The first save may change the layout of the handwritten text; from then on it must be
    // stable.
    const QString once = ReadAll(FPath);
    std::shared_ptr<TDesignDocument> second = TDesignDocument::Open(FPath);
    EXPECT_EQ(Names(second->Components()), Names(components));
    second->Save();
    EXPECT_EQ(ReadAll(FPath), once);
}

// A save that does not fit on the disk keeps the old file byte for byte,
// names the system's reason and leaves the form marked changed.
TEST_F(DesignDocument, ASaveOnAFullDiskKeepsTheOldFileAndTheChangedMark)
{
    TFullDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const QString path = disk.Path(QStringLiteral("CustomerReport.form"));
    ASSERT_TRUE(QFile::copy(FPath, path));
    const QString old = ReadAll(path);
    std::shared_ptr<TDesignDocument> doc = TDesignDocument::Open(path);
    // The file is copied and the form changed while there is still room; only the save meets the
    // full disk.
    doc->ExecuteVerb(doc->Root()->FindComponent("Vrex1"), 2); // load all fields
    disk.FillUp();
    try {
        doc->Save();
        FAIL() << "the save reported success on a full disk";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Cannot create file \"%1\". No space left on device").arg(path));
    }
    // Save throws before it clears the flag.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ReadAll(path), old);
    // Hidden files are listed because the filler's name begins with a dot; a leftover temporary
    // file would make the count 3.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "the form and the filler, no new file left behind";
}

TEST_F(DesignDocument, FieldNameOffersTheQuerysFieldsAndStoresTheChoice)
{
    std::shared_ptr<TDesignDocument> doc = TDesignDocument::Open(FPath);
    TPersistent* field = TDesignDocument::CollectionItems(doc->Root()->FindComponent("Vrex1")).at(2);
    EXPECT_EQ(doc->ValueListProperties(field), QStringList{"FieldName"});
    EXPECT_TRUE(doc->ValueListProperties(doc->Root()->FindComponent("Query1")).isEmpty());
    std::unique_ptr<TPropertyEditor> editor = doc->PropertyEditor(field, "FieldName");
    ASSERT_NE(editor, nullptr);
    QStringList values;
    editor->GetValues([&](const QString& s) { values << s; });
    // The choices come from the query's columns, not from the fields the report already stores.
    EXPECT_EQ(values, QStringList({"Country", "Company", "City", "Phone"}));
    // The editor was made with this document as its designer, which is how setting a value marks
    // the form changed.
    editor->SetValue("Phone");
    EXPECT_EQ(GetStrProp(field, "FieldName"), "Phone");
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DesignDocument, RefusesAMissingFileAndABrokenForm)
{
    try {
        TDesignDocument::Open(FDir.filePath("none.form"));
        FAIL() << "opened";
    } catch (const Exception& e) {
        // Only the start is compared, because the path and the system's reason follow it.
        EXPECT_TRUE(e.Message().startsWith("Cannot open file \"")) << e.what();
    }
    WriteAll(FPath, "object Form1: TForm1\n  object Vrex1: TVrex\n    NoSuchProperty = 1\n  end\nend\n");
    EXPECT_THROW(TDesignDocument::Open(FPath), EReadError);
    // Only the root may have an unregistered class; for a component inside it, reading fails.
    WriteAll(FPath, "object Form1: TForm1\n  object Thing1: TNoSuchClass\n  end\nend\n");
    EXPECT_THROW(TDesignDocument::Open(FPath), EReadError);
}
