// The file and colour dialogs' seams, the filter conversion, the spin
// edit's bounds rule and the combo box's list.
#include "Dialogs.h"
#include "ExtDlgs.h"
#include "Forms.h"
#include "Menus.h"
#include "Spin.h"
#include "StdCtrls.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace vrex;

namespace {
// Runs the dialogs without showing them, by installing an answer function that Execute consults,
// and checks the small rules of the filter text, spin edit, memo, menu and combo box. An answer
// gets the dialog or its colour, may change it, and returns whether the user accepted. Answers
// outlive the dialog they were meant for, so each test that sets one clears it at the end.
TEST(Dialogs, FileDialogSeamSeesTheSettingsAndSetsTheName)
{
    QString kind;
    QString ext;
    // Captures kind and ext by reference, so it must be replaced before this test returns.
    SetFileDialogAnswer([&](TOpenDialog& Dialog) {
        kind = Dialog.ClassName();
        ext = Dialog.DefaultExt();
        Dialog.SetFileName(QStringLiteral("/tmp/page.WMF"));
        return true;
    });
    {
        TSaveDialog save(nullptr);
        save.SetDefaultExt(QStringLiteral("WMF"));
        EXPECT_TRUE(save.Execute());
        EXPECT_EQ(save.FileName(), QStringLiteral("/tmp/page.WMF"));
        EXPECT_TRUE(save.Saving());
        EXPECT_EQ(kind, QStringLiteral("TSaveDialog"));
        EXPECT_EQ(ext, QStringLiteral("WMF"));
    }
    // Stands for a cancelled dialog: Execute returns false and the file name stays empty.
    SetFileDialogAnswer([](TOpenDialog&) { return false; });
    TOpenPictureDialog picture(nullptr);
    EXPECT_FALSE(picture.Execute());
    EXPECT_TRUE(picture.FileName().isEmpty());
    SetFileDialogAnswer({});
}

TEST(Dialogs, ColourDialogSeamChangesTheColour)
{
    SetColorDialogAnswer([](TColor& Color) {
        // The answer starts from the colour set on the dialog, and what it leaves in the reference
        // becomes the dialog's colour.
        EXPECT_EQ(Color, clRed);
        Color = clBlue;
        return true;
    });
    TColorDialog cd(nullptr);
    cd.SetColor(clRed);
    EXPECT_TRUE(cd.Execute());
    EXPECT_EQ(cd.Color(), clBlue);
    SetColorDialogAnswer([](TColor& Color) {
        Color = clGreen;
        return false;
    });
    TColorDialog cancelled(nullptr);
    EXPECT_FALSE(cancelled.Execute());
    SetColorDialogAnswer({});
}

TEST(Dialogs, PlatformFilterBecomesQtFilter)
{
    // The text comes in pairs of description and patterns. Each description is kept whole,
    // including its own brackets, its patterns follow in new brackets with spaces for semicolons,
    // and ";;" joins the pairs.
    EXPECT_EQ(QtFileFilter(QStringLiteral("All (*.jpg;*.bmp)|*.jpg;*.bmp|Bitmaps (*.bmp)|*.bmp")),
              QStringLiteral("All (*.jpg;*.bmp) (*.jpg *.bmp);;Bitmaps (*.bmp) (*.bmp)"));
    EXPECT_EQ(QtFileFilter(QString()), QString());
    // A description without patterns makes no pair and is dropped.
    EXPECT_EQ(QtFileFilter(QStringLiteral("odd")), QString());
}

TEST(Dialogs, SpinEditBoundsApplyOnlyWhenTheyDiffer)
{
    TSpinEdit spin(nullptr);
    spin.SetValue(150);
    EXPECT_EQ(spin.Value(), 150); // 0 and 0: no bounds
    spin.SetValue(-7);
    EXPECT_EQ(spin.Value(), -7);
    // The minimum is still 0, so the bounds now differ and the range is 0 to 99: 150 becomes 99
    // and -3 becomes 0.
    spin.SetMaxValue(99);
    spin.SetValue(150);
    EXPECT_EQ(spin.Value(), 99);
    spin.SetValue(-3);
    EXPECT_EQ(spin.Value(), 0);
}

TEST(Dialogs, SpinEditTextThatIsNoNumberIsZeroWithinTheBounds)
{
    TSpinEdit spin(nullptr);
    spin.SetValue(42);
    auto* edit = spin.Widget()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->clear(); // the spin box itself keeps 42
    EXPECT_EQ(spin.Value(), 0);
    spin.SetMinValue(5);
    spin.SetMaxValue(9);
    spin.SetValue(7);
    edit->clear();
    // Cleared text counts as 0, which the range 5 to 9 then raises to 5.
    EXPECT_EQ(spin.Value(), 5);
}

TEST(Dialogs, MemoTabMovesOnAndInsertsNothing)
{
    TForm form(nullptr);
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    auto* next = new TEdit(&form);
    next->SetParent(&form);
    next->SetTop(100);
    memo->SetText(QStringLiteral("Title"));
    QTest::keyClick(memo->Widget(), Qt::Key_Tab);
    EXPECT_FALSE(memo->Text().contains(u'\t'));
    EXPECT_TRUE(static_cast<QPlainTextEdit*>(memo->Widget())->tabChangesFocus());
}

TEST(Dialogs, MenuLineIsAPlainSeparator)
{
    TPopupMenu menu(nullptr);
    auto* line = new TMenuItem(&menu);
    line->SetCaption(QStringLiteral("-"));
    menu.Items()->Add(line);
    EXPECT_TRUE(line->QtAction()->isSeparator());
    // The dash only marks the item as a separator and is not passed on as its text.
    EXPECT_EQ(line->QtAction()->text(), QString());
}

TEST(Dialogs, ComboBoxListAndStyles)
{
    TComboBox combo(nullptr);
    combo.Items()->Add(QStringLiteral("taLeftJustify"));
    combo.Items()->Add(QStringLiteral("taRightJustify"));
    // Adding items selects none of them, unlike a plain QComboBox, which picks the first.
    EXPECT_EQ(combo.ItemIndex(), -1);
    // Must come before the style change, because a drop-down list takes no text outside its items.
    combo.SetText(QStringLiteral("typed"));
    EXPECT_EQ(combo.Text(), QStringLiteral("typed"));
    combo.SetStyle(csDropDownList);
    combo.SetItemIndex(1);
    EXPECT_EQ(combo.Text(), QStringLiteral("taRightJustify"));
    combo.Items()->Clear();
    EXPECT_EQ(combo.ItemIndex(), -1);
}
} // namespace
