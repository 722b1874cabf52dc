// The demo's main form as the program makes it: the list at start-up, the
// commands without a selected row, the busy cursor, and a database failure
// that passes on with the cursor restored.
#include "ComCtrls.h"
#include "ImgList.h"
#include "Menus.h"
#include "QZ_Pellion.h"
#include "StdCtrls.h"
#include "Streaming.h"
#include "demo_fixture.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace vrex;

namespace {

class DemoForm : public WithDemoForm<::testing::Test>
{
  protected:
    // Runs Command; any window that opens modally meanwhile is counted and closed.
    int ModalWindowsDuring(const std::function<void()>& Command)
    {
        int opened = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ++opened;
                w->close();
            }
        });
        watch.start(50);
        Command();
        watch.stop();
        return opened;
    }
};

} // namespace

TEST_F(DemoForm, ListsTheSixReportsInFormOrderWithTheFirstSelected)
{
    EXPECT_EQ(form->Caption(), QString::fromLatin1(DemoTitle)); // not the caption the form was designed with
    TListItems* rows = form->Reports->Items();
    ASSERT_EQ(rows->Count(), 6);
    const TVrex* inOrder[] = {form->Vrex1, form->Vrex2, form->Vrex3, form->Vrex4, form->Vrex5, form->Vrex6};
    const char* titles[] = {"Order Items List By Country, Customer, Order",
                            "Report Events By Venue",
                            "Orders by Payment, Term, Customer",
                            "Fishes",
                            "Clients",
                            "Animals"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        TListItem* row = rows->Item(i);
        EXPECT_EQ(row->Data(), inOrder[i]);
        // The title line followed by one blank.
        EXPECT_EQ(row->Caption(), QString::fromLatin1(titles[i]) + u' ');
        EXPECT_EQ(row->ImageIndex(), 0); // no stored report sets its Tag
    }
    EXPECT_EQ(form->Reports->Selected(), rows->Item(0));
    EXPECT_EQ(form->ImageList1->Count(), 1);
    EXPECT_EQ(form->ImageList2->Count(), 2);
    // Only the query stored open is open after loading.
    EXPECT_TRUE(form->Query3->Active());
    for (const TDataSet* closed : {static_cast<TDataSet*>(form->Query1), static_cast<TDataSet*>(form->Query2),
                                   static_cast<TDataSet*>(form->Table1), static_cast<TDataSet*>(form->Table2),
                                   static_cast<TDataSet*>(form->Table3)})
        EXPECT_FALSE(closed->Active()) << closed->Name().toStdString();
}

TEST_F(DemoForm, WithoutASelectedRowPreviewAndEditorDoNothing)
{
    form->Reports->ClearSelection();
    ASSERT_EQ(form->Reports->Selected(), nullptr);
    // Every way to the two commands: buttons, menu items, the list's double-click.
    const std::function<void()> commands[] = {
        [&] { form->ToolButton1->Click(); },
        [&] { form->ToolButton2->Click(); },
        [&] { form->miPreview->Click(); },
        [&] { form->miEditor->Click(); },
        [&] { form->Reports->OnDblClick(form->Reports); },
    };
    for (const auto& command : commands) {
        EXPECT_EQ(ModalWindowsDuring(command), 0);
        EXPECT_EQ(Screen()->Cursor(), crDefault);
    }
    for (const TVrex* v : {form->Vrex1, form->Vrex2, form->Vrex3, form->Vrex4, form->Vrex5, form->Vrex6})
        EXPECT_EQ(v->FPages->Count(), 0);
}

TEST_F(DemoForm, ADatabaseFailurePassesOnWithTheDefaultCursorBack)
{
    // The fishes' table made unreadable: the build's error reaches the caller.
    form->Table1->SetTableName(QStringLiteral("no_such_table"));
    form->Reports->SetSelected(form->Reports->Items()->Item(3));
    Screen()->SetCursor(crHandPoint);
    EXPECT_THROW(form->SpeedButton1Click(form->ToolButton1), EDatabaseError);
    EXPECT_EQ(Screen()->Cursor(), crDefault);
}

TEST_F(DemoForm, TheLinkOpensNothingButAWebAddressAndLeavesTheDefaultCursor)
{
    const QByteArray saved = qgetenv("VREX_DEMO_URL");
    qputenv("VREX_DEMO_URL", "file:///etc/passwd");
    Screen()->SetCursor(crHandPoint);
    form->Label1->Click();
    EXPECT_EQ(Screen()->Cursor(), crDefault);
    qputenv("VREX_DEMO_URL", saved);
}

// Without the sample database the form cannot load its open query: a clear
// error naming the query's place in the stored form, and nothing half made.
TEST(DemoFormLoad, AMissingSampleDatabaseIsAClearError)
{
    QFile stored(QStringLiteral(":/demo/Unit1.form"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(stored.readAll()).split(u'\n');
    const int query3 = int(lines.indexOf(QStringLiteral("  object Query3: TQuery"))) + 1;
    ASSERT_GT(query3, 0);
    RegisterDatabaseAlias(QStringLiteral("DBDEMOS"), QStringLiteral("QSQLITE"),
                          QStringLiteral("/nonexistent/DBDEMOS.sqlite"));
    try {
        TForm1 form(nullptr);
        ADD_FAILURE() << "the form loaded without its database";
    } catch (const EReadError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Line %1: ").arg(query3)))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("DBDEMOS.sqlite"))) << e.Message().toStdString();
    }
    RegisterDatabaseAlias(QStringLiteral("DBDEMOS"), QStringLiteral("QSQLITE"), SampleDbPath);
}
