// The designer host's window over the built package and the sample form:
// the palette, the component list, the verbs' menu, the value list of a
// report field's FieldName, saving, and closing with unsaved changes.
#include "ActnList.h"
#include "ComCtrls.h"
#include "Db.h"
#include "DesignDocument.h"
#include "DesignerWindow.h"
#include "Dialogs.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TypInfo.h"
#include "designer_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace vrex;

// Drives a designer window over a form file without a user: tests select rows, run menu items,
// actions and handlers, then check the window and the document behind it. SetUp opens the document
// from FPath, builds the window on it and replaces the message box with a handler that records the
// text and returns FAnswer, so a test sets the answer before it triggers a question. Test and
// window share one TDesignDocument, so a change made on the document directly shows up in the
// window too. TearDown removes the handler because it captures the fixture.
class DesignerWindow : public TSampleFormTest
{
  protected:
    void SetUp() override
    {
        TSampleFormTest::SetUp();
        // A fatal assertion in the base SetUp merely returns from that function, so without this
        // check the document would be opened on a form that was not prepared.
        if (HasFatalFailure()) return;
        FDocument = TDesignDocument::Open(FPath);
        FWindow = std::make_unique<TDesignerWindow>(FDocument);
        SetMessageDlgAnswer([this](const QString& Msg, TMsgDlgType, TMsgDlgButtons) {
            FMessages << Msg;
            return FAnswer;
        });
    }
    void TearDown() override { SetMessageDlgAnswer({}); }

    // Goes by the row's caption, which the window fills with the component's name. An unknown name
    // leaves the selection as it was and shows up in later expectations.
    void SelectComponent(const QString& Name)
    {
        TListItems* items = FWindow->ComponentList()->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Item(i)->Caption() == Name) FWindow->ComponentList()->SetSelected(items->Item(i));
    }
    // What a right-click on the selected component shows.
    QStringList MenuCaptions()
    {
        // The items come into being in the popup handler, so it has to run before they are
        // counted.
        FWindow->ComponentPopupPopup(FWindow->ComponentMenu());
        QStringList captions;
        for (int i = 0; i < FWindow->ComponentMenu()->Items()->Count(); ++i)
            captions << FWindow->ComponentMenu()->Items()->Items(i)->Caption();
        return captions;
    }
    bool CloseHides()
    {
        // An earlier call may have left the window hidden; without showing it first, Visible would
        // be false whatever the close decided.
        FWindow->Show();
        FWindow->Close();
        return !FWindow->Visible();
    }

    std::shared_ptr<TDesignDocument> FDocument;
    std::unique_ptr<TDesignerWindow> FWindow;
    QStringList FMessages;
    TModalResult FAnswer = mrOk;
};

TEST_F(DesignerWindow, ShowsThePalettePageWithItsIconAndTheFormsComponents)
{
    ASSERT_EQ(FWindow->Palette()->count(), 1);
    EXPECT_EQ(FWindow->Palette()->tabText(0), "Vrex");
    const QList<QAction*> classes = FWindow->Palette()->widget(0)->actions();
    ASSERT_EQ(classes.size(), 1);
    EXPECT_EQ(classes[0]->text(), "TVrex");
    EXPECT_FALSE(classes[0]->icon().isNull());
    TListItems* items = FWindow->ComponentList()->Items();
    ASSERT_EQ(items->Count(), 2);
    EXPECT_EQ(items->Item(1)->Caption(), "Vrex1");
    EXPECT_EQ(items->Item(1)->SubItems(), QStringList{"TVrex"});
    EXPECT_FALSE(FWindow->SaveAction()->Enabled());
    // An unchanged document adds no star, so the caption ends with the file name itself.
    EXPECT_TRUE(FWindow->Caption().endsWith("Form.form"));
}

TEST_F(DesignerWindow, TheVerbsMenuRunsAVerbAndSaveWritesTheChangedForm)
{
    SelectComponent("Query1");
    EXPECT_TRUE(MenuCaptions().isEmpty());
    SelectComponent("Vrex1");
    EXPECT_EQ(FWindow->FieldList()->Items()->Count(), 3);
    const QStringList verbs = MenuCaptions();
    ASSERT_EQ(verbs.size(), 3);
    EXPECT_EQ(verbs.mid(1), QStringList({"&Edit", "&Load all fields"}));
    EXPECT_EQ(MenuCaptions(), verbs); // made afresh, not added to
    // Index 2 is "&Load all fields": menu items stand in verb order, so the item's position is
    // also the verb's index.
    FWindow->ComponentMenu()->Items()->Items(2)->Click();
    EXPECT_EQ(FWindow->FieldList()->Items()->Count(), 4); // the query's four columns
    EXPECT_TRUE(FWindow->SaveAction()->Enabled());
    EXPECT_TRUE(FWindow->Caption().endsWith("*"));
    FWindow->SaveAction()->Execute();
    EXPECT_FALSE(FWindow->SaveAction()->Enabled());
    // Reading the file again shows that the fourth field reached the disk and not just the
    // document in memory.
    std::shared_ptr<TDesignDocument> saved = TDesignDocument::Open(FPath);
    EXPECT_EQ(TDesignDocument::CollectionItems(saved->Root()->FindComponent("Vrex1")).size(), 4u);
    EXPECT_TRUE(FMessages.isEmpty());
}

TEST_F(DesignerWindow, ADoubleClickOpensTheReportEditorAndMarksTheFormChanged)
{
    SelectComponent("Vrex1");
    TEditorCloser closer;
    FWindow->ComponentList()->OnDblClick(FWindow->ComponentList());
    EXPECT_EQ(closer.Closed(), 1);
    EXPECT_TRUE(FWindow->SaveAction()->Enabled());
    EXPECT_TRUE(FMessages.isEmpty());
}

TEST_F(DesignerWindow, AReportFieldOffersTheQuerysFieldNames)
{
    SelectComponent("Vrex1");
    FWindow->FieldList()->Items()->Item(2)->SetSelected(true);
    TComboBox* values = FWindow->ValueList();
    EXPECT_EQ(values->Items()->ToStringList(), QStringList({"Country", "Company", "City", "Phone"}));
    EXPECT_EQ(values->Text(), "City");
    // Takes the path of Enter or a choice in the list. The property must change, and the row's
    // caption must be read again from the field.
    FWindow->ValueChosen("Phone");
    EXPECT_EQ(GetStrProp(FWindow->SelectedField(), "FieldName"), "Phone");
    EXPECT_EQ(FWindow->FieldList()->Items()->Item(2)->Caption(), "Phone");
    EXPECT_TRUE(FWindow->SaveAction()->Enabled());
}

// The value list writes only when a name is chosen from it or typed and
// confirmed with Enter: leaving it with a stored name that matches an entry
// in another letter case writes nothing. Its list highlights the entry of
// the current value.
TEST_F(DesignerWindow, TheValueListWritesOnlyWhatIsChosenOrConfirmed)
{
    SelectComponent("Vrex1");
    TListItem* row = FWindow->FieldList()->Items()->Item(2);
    row->SetSelected(true);
    SetStrProp(FWindow->SelectedField(), "FieldName", "city");
    FWindow->FieldList()->ClearSelection();
    row = FWindow->FieldList()->Items()->Item(2);
    row->SetSelected(true);
    auto* combo = static_cast<QComboBox*>(FWindow->ValueList()->Widget());
    EXPECT_EQ(combo->currentText(), "city");
    EXPECT_EQ(combo->currentIndex(), combo->findText("City")); // highlighted in the list
    FWindow->Show();
    QApplication::setActiveWindow(FWindow->Widget());
    combo->setFocus();
    QApplication::processEvents();
    FWindow->FieldList()->SetFocus();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(combo->lineEdit(), &out);
    QApplication::processEvents();
    EXPECT_EQ(GetStrProp(FWindow->SelectedField(), "FieldName"), "city") << "a focus change writes nothing";
    EXPECT_FALSE(FDocument->IsModified());

    // Typed and confirmed with Enter: written.
    combo->lineEdit()->setText(QStringLiteral("Phone"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(GetStrProp(FWindow->SelectedField(), "FieldName"), "Phone");
    EXPECT_TRUE(FDocument->IsModified());
    // Chosen from the list: written.
    combo->setCurrentIndex(combo->findText("Country"));
    Q_EMIT combo->textActivated(QStringLiteral("Country"));
    EXPECT_EQ(GetStrProp(FWindow->SelectedField(), "FieldName"), "Country");
    FWindow->Hide();
}

// A form whose data set is stored open and whose database is missing still
// opens, with the error kept for the host to show; the data set stays
// closed, and saving writes the stored Active back as it was.
TEST_F(DesignerWindow, AFormWhoseDataSetCannotBeOpenedStillOpens)
{
    QFile file(FPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    ASSERT_TRUE(text.contains("    Active = False\n"));
    text.replace("    Active = False\n", "    Active = True\n");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();

    const QByteArray saved = qgetenv("VREX_DBDEMOS");
    qputenv("VREX_DBDEMOS", QFile::encodeName(FDir.filePath("missing/DBDEMOS.sqlite")));
    std::shared_ptr<TDesignDocument> doc;
    EXPECT_NO_THROW(doc = TDesignDocument::Open(FPath));
    qputenv("VREX_DBDEMOS", saved);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->OpenErrors().size(), 1);
    EXPECT_TRUE(doc->OpenErrors().front().startsWith("Query1: ")) << doc->OpenErrors().front().toStdString();
    auto* query = dynamic_cast<TDataSet*>(doc->Root()->FindComponent("Query1"));
    ASSERT_NE(query, nullptr);
    EXPECT_FALSE(query->Active());
    EXPECT_NE(doc->Root()->FindComponent("Vrex1"), nullptr);
    TDesignerWindow window(doc);
    EXPECT_GT(window.ComponentList()->Items()->Count(), 1);
    doc->Save();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), text);
}

TEST_F(DesignerWindow, ClosingWithChangesAsksAndSavesOnYes)
{
    EXPECT_TRUE(CloseHides()); // unchanged: no question
    EXPECT_TRUE(FMessages.isEmpty());
    // Raises the flag without editing anything, which is enough to bring up the question.
    FDocument->Modified();
    FAnswer = mrCancel;
    EXPECT_FALSE(CloseHides());
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].startsWith("Save changes to ")) << FMessages[0].toStdString();
    FAnswer = mrNo;
    EXPECT_TRUE(CloseHides());
    // No closes without saving and leaves the flag set, so the next close asks again and can test
    // Yes.
    EXPECT_TRUE(FDocument->IsModified());
    FAnswer = mrYes;
    EXPECT_TRUE(CloseHides());
    EXPECT_FALSE(FDocument->IsModified());
}

// The host's window is the program's main form: closing it ends the
// application's loop (with no change, no question is asked).
TEST_F(DesignerWindow, ClosingTheMainWindowEndsTheProgram)
{
    Application()->SetMainForm(FWindow.get());
    QTimer::singleShot(0, [this] { FWindow->Close(); });
    QTimer failsafe;
    failsafe.setSingleShot(true);
    QObject::connect(&failsafe, &QTimer::timeout, [] { Application()->Terminate(); });
    failsafe.start(5000);
    EXPECT_EQ(Application()->Run(), 0);
    EXPECT_TRUE(failsafe.isActive()) << "ended by the close, not by the fail-safe";
    EXPECT_FALSE(FWindow->Visible());
    EXPECT_TRUE(FMessages.isEmpty());
    Application()->SetMainForm(nullptr);
}

// The host program itself: without its two arguments it prints its usage,
// and without a display a clear error, in both cases before the window
// system is touched.
TEST(DesignerHostProgram, UsageAndNoDisplayAreToldInWords)
{
    const QString host = QStringLiteral(VREX_BINARY_DIR "/tools/vrexdesigner/vrexdesigner");
    struct
    {
        const char* Name;
        QStringList Args;
        bool Display;
        int Code;
        const char* Says;
    } const cases[] = {
        {"no arguments", {}, true, 2, "usage: vrexdesigner PACKAGE FORM"},
        {"one argument", {"x"}, true, 2, "usage: vrexdesigner PACKAGE FORM"},
        {"no display", {"x", "y"}, false, 1, "no display"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        if (c.Display) env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(host, c.Args);
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.Code);
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QLatin1String(c.Says)));
    }
}
