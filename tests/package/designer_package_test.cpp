// The built component package, loaded as a designer loads it: the library
// through the platform's loader, its registration read back through the
// designer interface, and its editors driven on a form read from text, over
// the sample database. Nothing of the engine is linked in: every class comes
// from the package.
#include "Dialogs.h"
#include "DsgnIntf.h"
#include "Packages.h"
#include "Streaming.h"
#include "TypInfo.h"
#include "designer_support.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace vrex;

namespace {
const QString PackageFile = TSamplePackage::File();

// The root of the test's forms.
class TDesignForm : public TComponent
{
  public:
    VREX_PERSISTENT(TDesignForm, TComponent)
    using TComponent::TComponent;
};

struct TShownMessage
{
    QString Text;
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
};

const char* FormText = R"(object Form1: TDesignForm
  object Query1: TQuery
    DatabaseName = 'DBDEMOS'
    SQL.Strings = (
      'select Company, City, CustNo from customer')
  end
  object Query2: TQuery
    DatabaseName = 'DBDEMOS'
    SQL.Strings = (
      'select Company, City, CustNo from customer')
  end
  object Query2CustNo: TIntegerField
    FieldName = 'CustNo'
    DataSet = Query2
  end
  object Query2Company: TStringField
    FieldName = 'Company'
    DataSet = Query2
  end
  object Broken: TQuery
    DatabaseName = 'NOSUCHALIAS'
    SQL.Strings = (
      'select 1')
  end
  object Vrex1: TVrex
    DataSet = Query1
    Fields = <
      item
        FieldName = 'City'
      end>
  end
  object Vrex2: TVrex
    Fields = <
      item
        FieldName = 'Kept'
      end>
  end
  object Vrex3: TVrex
    DataSet = Query2
  end
  object Vrex4: TVrex
    DataSet = Broken
    Fields = <
      item
        FieldName = 'Kept'
      end>
  end
end
)";

QStringList FieldNames(TComponent* Vrex)
{
    auto* fields = static_cast<TCollection*>(GetObjectProp(Vrex, "Fields"));
    QStringList names;
    for (int i = 0; i < fields->Count(); ++i)
        names << GetStrProp(fields->Items(i), "FieldName");
    return names;
}
} // namespace

const TPropTable& TDesignForm::StaticProps()
{
    return TComponent::StaticProps();
}

class LoadedPackage : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        RegisterClass<TDesignForm>();
        FPackage = TSamplePackage::Load();
    }
    static void TearDownTestSuite() { TSamplePackage::Release(); }

    void SetUp() override
    {
        SetMessageDlgAnswer([this](const QString& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons) {
            FShown.push_back({Msg, Type, Buttons});
            return mrOk;
        });
        FForm.reset(ReadComponentText(FormText, nullptr));
        ASSERT_NE(FForm, nullptr);
    }
    void TearDown() override { SetMessageDlgAnswer({}); }

    TComponent* Find(const char* Name) const { return FForm->FindComponent(Name); }
    std::unique_ptr<TComponentEditor> EditorOf(const char* Name)
    {
        return GetComponentEditor(Find(Name), FDesigner);
    }
    TPersistent* FieldOf(const char* Vrex, int Index) const
    {
        return static_cast<TCollection*>(GetObjectProp(Find(Vrex), "Fields"))->Items(Index);
    }
    std::unique_ptr<TPropertyEditor> FieldNameEditor(std::vector<TPersistent*> Selection)
    {
        return GetPropertyEditor(FDesigner, Selection, "FieldName");
    }
    static QStringList Values(TPropertyEditor& Editor)
    {
        QStringList values;
        Editor.GetValues([&](const QString& S) { values << S; });
        return values;
    }

    static inline TPackage* FPackage = nullptr;
    std::shared_ptr<TRecordingDesigner> FDesigner = std::make_shared<TRecordingDesigner>();
    std::unique_ptr<TComponent> FForm;
    std::vector<TShownMessage> FShown;
};

TEST_F(LoadedPackage, RegistersOneClassOnThePageVrexAndDescribesItself)
{
    ASSERT_EQ(PaletteEntries().size(), 1u);
    EXPECT_EQ(PaletteEntries()[0].Page, "Vrex");
    EXPECT_EQ(PaletteEntries()[0].Class.ClassName, "TVrex");
    // Loading the same library again registers nothing twice.
    EXPECT_EQ(LoadPackage(PackageFile), FPackage);
    EXPECT_EQ(PaletteEntries().size(), 1u);
    EXPECT_EQ(LoadedPackages(), std::vector<TPackage*>{FPackage});

    EXPECT_TRUE(FPackage->Units().contains("QZ_Pellion"));
    EXPECT_TRUE(FPackage->Units().contains("QZ_PellionEditor"));
    EXPECT_TRUE(FPackage->Description().startsWith("Vrex")) << FPackage->Description().toStdString();
    // The palette icon: a 24 x 24 bitmap of 16 colours, found by the class name.
    const QByteArray bmp = FPackage->Resource("TVREX");
    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 18), 24);
    EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 22), 24);
    EXPECT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), 4);
    EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 46), 16u);
    const QImage icon = FPackage->PaletteBitmap("TVrex");
    EXPECT_EQ(icon.size(), QSize(24, 24));
    EXPECT_TRUE(FPackage->PaletteBitmap("TQuery").isNull());
}

TEST_F(LoadedPackage, VerbsHaveTheirCaptionsAndNoneOutOfRange)
{
    std::unique_ptr<TComponentEditor> editor = EditorOf("Vrex1");
    EXPECT_EQ(editor->GetVerbCount(), 3);
    EXPECT_TRUE(editor->GetVerb(0).contains("Vrex")) << editor->GetVerb(0).toStdString();
    EXPECT_EQ(editor->GetVerb(1), "&Edit");
    EXPECT_EQ(editor->GetVerb(2), "&Load all fields");
    EXPECT_EQ(editor->GetVerb(3), "");
    EXPECT_EQ(editor->GetVerb(-1), "");
    editor->ExecuteVerb(3);
    editor->ExecuteVerb(-1);
    EXPECT_TRUE(FShown.empty());
    EXPECT_EQ(FDesigner->FModified, 0);
    EXPECT_EQ(FieldNames(Find("Vrex1")), QStringList{"City"});
    // Another component gets the designer's plain editor.
    EXPECT_EQ(EditorOf("Query1")->GetVerbCount(), 0);
}

TEST_F(LoadedPackage, AboutBoxNamesTheProductAndTheMakersAddressFromTheSetting)
{
    const QByteArray saved = qgetenv("VREX_MAKER_URL");
    qputenv("VREX_MAKER_URL", "https://maker.test/components");
    EditorOf("Vrex1")->ExecuteVerb(0);
    qunsetenv("VREX_MAKER_URL");
    EditorOf("Vrex1")->ExecuteVerb(0);
    if (!saved.isEmpty()) qputenv("VREX_MAKER_URL", saved);
    ASSERT_EQ(FShown.size(), 2u);
    const QStringList lines = FShown[0].Text.split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], FPackage->Description());
    EXPECT_EQ(lines[1], "https://maker.test/components");
    EXPECT_EQ(FShown[0].Type, mtInformation);
    EXPECT_EQ(FShown[0].Buttons, TMsgDlgButtons({mbOK}));
    // Without the environment: the address the package was built with.
    const QStringList builtIn = FShown[1].Text.split('\n');
    ASSERT_EQ(builtIn.size(), 2);
    EXPECT_TRUE(builtIn[1].startsWith("http")) << builtIn[1].toStdString();
    EXPECT_EQ(FDesigner->FModified, 0); // the about box changes nothing
}

TEST_F(LoadedPackage, EditOpensTheReportEditorAndTellsTheDesignerEvenWithoutAChange)
{
    {
        TEditorCloser closer;
        EditorOf("Vrex1")->ExecuteVerb(1);
        EXPECT_EQ(closer.Closed(), 1);
    }
    EXPECT_EQ(FDesigner->FModified, 1);
    EXPECT_EQ(FieldNames(Find("Vrex1")), QStringList{"City"}); // closed without a change

    // The double-click: the editor again, not the about box.
    {
        TEditorCloser closer;
        EditorOf("Vrex2")->Edit();
        EXPECT_EQ(closer.Closed(), 1);
    }
    EXPECT_TRUE(FShown.empty());
    EXPECT_EQ(FDesigner->FModified, 2);
    EXPECT_EQ(FDesigner.use_count(), 1);
}

TEST_F(LoadedPackage, LoadAllFieldsReplacesTheFieldsAndAlwaysTellsTheDesigner)
{
    EditorOf("Vrex1")->ExecuteVerb(2);
    EXPECT_EQ(FieldNames(Find("Vrex1")), QStringList({"Company", "City", "CustNo"}));
    EXPECT_EQ(FDesigner->FModified, 1);
    EXPECT_EQ(GetOrdProp(Find("Vrex1"), "HeadersCount"), 0);
    EXPECT_EQ(GetOrdProp(Find("Vrex1"), "TotalsCount"), 0);

    // Persistent fields: those, in their order.
    EditorOf("Vrex3")->ExecuteVerb(2);
    EXPECT_EQ(FieldNames(Find("Vrex3")), QStringList({"CustNo", "Company"}));
    EXPECT_EQ(FDesigner->FModified, 2);

    // No data set: nothing changes, and the designer is told all the same.
    EditorOf("Vrex2")->ExecuteVerb(2);
    EXPECT_EQ(FieldNames(Find("Vrex2")), QStringList{"Kept"});
    EXPECT_EQ(FDesigner->FModified, 3);
    EXPECT_EQ(FDesigner.use_count(), 1);
}

// A data set over an unknown alias fails in the report editor and in
// loading all fields alike.
TEST_F(LoadedPackage, AnErrorInTheEditorOrWhileLoadingFieldsPassesOnAndTheDesignerIsNotTold)
{
    for (int verb : {1, 2}) {
        SCOPED_TRACE(verb);
        TEditorCloser closer; // should the editor open after all
        std::unique_ptr<TComponentEditor> editor = EditorOf("Vrex4");
        try {
            editor->ExecuteVerb(verb);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith("Unknown database alias")) << e.what();
        }
        EXPECT_EQ(FDesigner->FModified, 0);
        EXPECT_EQ(FieldNames(Find("Vrex4")), QStringList{"Kept"});
        editor.reset();
        EXPECT_EQ(FDesigner.use_count(), 1); // the reference taken for Modified was let go
    }
}

TEST_F(LoadedPackage, FieldNameOffersTheDataSetsNamesInItsOrder)
{
    std::unique_ptr<TPropertyEditor> editor = FieldNameEditor({FieldOf("Vrex1", 0)});
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetAttributes(), TPropertyAttributes({paValueList}));
    EXPECT_EQ(editor->GetValue(), "City");
    // Closed and without persistent fields: the field definitions, not sorted.
    TComponent* query = Find("Query1");
    EXPECT_EQ(GetOrdProp(query, "Active"), 0);
    EXPECT_EQ(Values(*editor), QStringList({"Company", "City", "CustNo"}));
    SetOrdProp(query, "Active", 1);
    EXPECT_EQ(Values(*editor), QStringList({"Company", "City", "CustNo"}));

    // Persistent fields, open or closed: theirs.
    EditorOf("Vrex3")->ExecuteVerb(2);
    std::unique_ptr<TPropertyEditor> persistent = FieldNameEditor({FieldOf("Vrex3", 0)});
    EXPECT_EQ(Values(*persistent), QStringList({"CustNo", "Company"}));
    SetOrdProp(Find("Query2"), "Active", 1);
    EXPECT_EQ(Values(*persistent), QStringList({"CustNo", "Company"}));
}

TEST_F(LoadedPackage, FieldNameWithoutADataSetIsEmptyAndATypedNameIsStored)
{
    std::unique_ptr<TPropertyEditor> editor = FieldNameEditor({FieldOf("Vrex2", 0)});
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(Values(*editor).isEmpty());
    editor->SetValue("Typed");
    EXPECT_EQ(GetStrProp(FieldOf("Vrex2", 0), "FieldName"), "Typed");
    EXPECT_EQ(editor->GetValue(), "Typed");
    EXPECT_EQ(FDesigner->FModified, 1);
    // Not offered for several report fields at once.
    EditorOf("Vrex1")->ExecuteVerb(2);
    EXPECT_EQ(FieldNameEditor({FieldOf("Vrex1", 0), FieldOf("Vrex1", 1)}), nullptr);
    // A data-set field's FieldName keeps the plain string editor.
    std::unique_ptr<TPropertyEditor> plain = FieldNameEditor({Find("Query2CustNo")});
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->GetAttributes().Contains(paValueList));
}
