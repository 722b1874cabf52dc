// The designer host's window over the built package and the sample form:
// the palette, the component list, the verbs' menu, the value list of a
// report field's FieldName, saving, and closing with unsaved changes.
#include "DesignDocument.h"
#include "DesignerWindow.h"
#include "Dialogs.h"
#include "Streaming.h"
#include "TypInfo.h"
#include "designer_support.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

class DesignerWindow : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { TSamplePackage::Load(); }
    static void TearDownTestSuite() { TSamplePackage::Release(); }

    void SetUp() override
    {
        FPath = TSamplePackage::CopySampleForm(FDir);
        ASSERT_FALSE(FPath.isEmpty());
        FDocument = TDesignDocument::Open(FPath);
        FWindow = std::make_unique<TDesignerWindow>(FDocument);
        SetMessageDlgAnswer([this](const QString& Msg, TMsgDlgType, TMsgDlgButtons) {
            FMessages << Msg;
            return FAnswer;
        });
    }
    void TearDown() override { SetMessageDlgAnswer({}); }

    void SelectComponent(const QString& Name)
    {
        QTreeWidget* list = FWindow->ComponentList();
        const QList<QTreeWidgetItem*> found = list->findItems(Name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list->setCurrentItem(found.front());
    }
    bool CloseAccepted()
    {
        QCloseEvent event;
        QCoreApplication::sendEvent(FWindow.get(), &event);
        return event.isAccepted();
    }

    QTemporaryDir FDir;
    QString FPath;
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
    QTreeWidget* list = FWindow->ComponentList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Vrex1");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "TVrex");
    EXPECT_FALSE(FWindow->SaveAction()->isEnabled());
}

TEST_F(DesignerWindow, TheVerbsMenuRunsAVerbAndSaveWritesTheChangedForm)
{
    SelectComponent("Query1");
    EXPECT_TRUE(FWindow->ComponentMenu()->actions().isEmpty());
    SelectComponent("Vrex1");
    EXPECT_EQ(FWindow->FieldList()->count(), 3);
    std::unique_ptr<QMenu> menu = FWindow->ComponentMenu();
    const QList<QAction*> verbs = menu->actions();
    ASSERT_EQ(verbs.size(), 3);
    EXPECT_EQ(verbs[1]->text(), "&Edit");
    EXPECT_EQ(verbs[2]->text(), "&Load all fields");
    verbs[2]->trigger();
    EXPECT_EQ(FWindow->FieldList()->count(), 4); // the query's four columns
    EXPECT_TRUE(FWindow->SaveAction()->isEnabled());
    EXPECT_TRUE(FWindow->isWindowModified());
    FWindow->SaveAction()->trigger();
    EXPECT_FALSE(FWindow->SaveAction()->isEnabled());
    EXPECT_TRUE(TDesignDocument::Open(FPath)->Root()->FindComponent("Vrex1"));
    EXPECT_EQ(
        TDesignDocument::CollectionItems(TDesignDocument::Open(FPath)->Root()->FindComponent("Vrex1")).size(),
        4u);
    EXPECT_TRUE(FMessages.isEmpty());
}

TEST_F(DesignerWindow, AReportFieldOffersTheQuerysFieldNames)
{
    SelectComponent("Vrex1");
    FWindow->FieldList()->setCurrentRow(2);
    QComboBox* values = FWindow->ValueList();
    QStringList offered;
    for (int i = 0; i < values->count(); ++i)
        offered << values->itemText(i);
    EXPECT_EQ(offered, QStringList({"Country", "Company", "City", "Phone"}));
    EXPECT_EQ(values->currentText(), "City");
    values->setCurrentIndex(3);
    Q_EMIT values->textActivated("Phone");
    EXPECT_EQ(GetStrProp(FWindow->SelectedField(), "FieldName"), "Phone");
    EXPECT_EQ(FWindow->FieldList()->item(2)->text(), "Phone");
    EXPECT_TRUE(FWindow->SaveAction()->isEnabled());
}

TEST_F(DesignerWindow, ClosingWithChangesAsksAndSavesOnYes)
{
    EXPECT_TRUE(CloseAccepted()); // unchanged: no question
    EXPECT_TRUE(FMessages.isEmpty());
    FDocument->Modified();
    FAnswer = mrCancel;
    EXPECT_FALSE(CloseAccepted());
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].startsWith("Save changes to ")) << FMessages[0].toStdString();
    FAnswer = mrNo;
    EXPECT_TRUE(CloseAccepted());
    EXPECT_TRUE(FDocument->IsModified());
    FAnswer = mrYes;
    EXPECT_TRUE(CloseAccepted());
    EXPECT_FALSE(FDocument->IsModified());
}
