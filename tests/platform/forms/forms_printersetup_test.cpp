// The printer set-up dialog: its answer seam, and no window without a Qt printer.
#include "Dialogs.h"
#include "Printers.h"
#include "service_checks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vrex;

namespace {
struct PrinterSetup : ::testing::Test
{
    void TearDown() override
    {
        SetPrinterSetupAnswer(nullptr);
        SetPrinterPort(std::make_unique<TRecordingPrinterPort>(TPrinterFigures{}, QStringList{}));
    }
};
} // namespace

TEST_F(PrinterSetup, AnswerStandsInForTheWindow)
{
    SetPrinterPort(std::make_unique<TRecordingPrinterPort>());
    SetPrinterSetupAnswer([](TPrinter& P) {
        P.SetOrientation(poLandscape);
        return true;
    });
    EXPECT_TRUE(TPrinterSetupDialog().Execute());
    EXPECT_EQ(Printer()->Orientation(), poLandscape);
    SetPrinterSetupAnswer([](TPrinter&) { return false; });
    EXPECT_FALSE(TPrinterSetupDialog().Execute());
    // A port without a Qt printer shows no window and confirms nothing.
    SetPrinterSetupAnswer(nullptr);
    EXPECT_FALSE(TPrinterSetupDialog().Execute());
}

TEST_F(PrinterSetup, WithoutPrintersNothingIsShown)
{
    SetPrinterPort(std::make_unique<TRecordingPrinterPort>(TPrinterFigures{}, QStringList{}));
    EXPECT_FALSE(TPrinterSetupDialog().Execute());
}

// The real window on a CUPS queue: a set-up dialog (OK, not "Print"; no
// copies or page set to choose), accepted with landscape and cancelled.
// What it confirms is the queue and the orientation only: the printer's job
// settings stay those of a fresh job.
TEST_F(PrinterSetup, RealWindowOnACupsQueue)
{
    SetPrinterPort(nullptr);
    const int index = Printer()->Printers().indexOf(QStringLiteral("VrexPDF"));
    if (index < 0) VREX_MISSING_SERVICE("no CUPS queue VrexPDF");
    Printer()->SetPrinterIndex(index);
    Printer()->SetOrientation(poPortrait);
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        QString title;
        QStringList buttons;
        int boxes = -1;
        QString paper;
        QTimer::singleShot(200, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                for (const QAbstractButton* b : dialog->findChildren<QPushButton*>())
                    buttons << b->text().remove(u'&');
                boxes =
                    int(dialog->findChildren<QSpinBox*>().size() + dialog->findChildren<QCheckBox*>().size());
                if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("Paper"))) paper = label->text();
                if (auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("Landscape")))
                    landscape->setChecked(true);
                accept ? dialog->accept() : dialog->reject();
            }
        });
        EXPECT_EQ(TPrinterSetupDialog().Execute(), accept);
        EXPECT_EQ(title, QStringLiteral("Print Setup"));
        EXPECT_EQ(buttons, (QStringList{"OK", "Cancel"}));
        EXPECT_EQ(boxes, 0);
        EXPECT_FALSE(paper.isEmpty());
        EXPECT_EQ(Printer()->Orientation(), poLandscape); // the cancel leaves what the OK set
        EXPECT_EQ(Printer()->PrinterIndex(), index);
        QPrinter* qt = Printer()->Port().QtPrinter();
        ASSERT_NE(qt, nullptr);
        EXPECT_EQ(qt->copyCount(), 1);
        EXPECT_EQ(qt->printRange(), QPrinter::AllPages);
        EXPECT_EQ(qt->pageOrder(), QPrinter::FirstPageFirst);
    }
    Printer()->SetOrientation(poPortrait);
}
