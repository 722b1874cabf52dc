// The printer set-up dialog: its answer seam, no window without a Qt printer,
// and the real window on a CUPS queue.
#include "Dialogs.h"
#include "Printers.h"
#include "PrintersQueue.h"
#include "service_checks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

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
// copies or page set to choose) that offers the queue's papers with the
// printer's own selected. Accepted with Letter and landscape, the printer
// prints on that sheet turned; cancelled with A4 and portrait, it keeps
// them. What it confirms is the queue, the paper and the orientation only:
// the printer's job settings stay those of a fresh job.
TEST_F(PrinterSetup, RealWindowOnACupsQueue)
{
    SetPrinterPort(nullptr);
    const QString queueName = QStringLiteral("VrexPDF");
    const int index = Printer()->Printers().indexOf(queueName);
    if (index < 0) VREX_MISSING_SERVICE("no CUPS queue VrexPDF");
    TPrinter& printer = *Printer();
    printer.SetPrinterIndex(index);
    printer.SetOrientation(poPortrait);
    const std::vector<TQueuePaper> media = QueuePapers(queueName);
    const auto paperOf = [&](const QString& Media) {
        for (int i = 0; i < int(media.size()); ++i)
            if (media[i].Media == Media) return i;
        return -1;
    };
    const int a4 = paperOf(QStringLiteral("iso_a4_210x297mm"));
    const int letter = paperOf(QStringLiteral("na_letter_8.5x11in"));
    ASSERT_GE(a4, 0);
    ASSERT_GE(letter, 0);
    ASSERT_EQ(printer.PaperIndex(), a4);
    const int dpi = printer.GetDeviceCaps(LOGPIXELSX);
    const int longSide = 11 * dpi; // Letter, 8.5 x 11 in, turned
    const int shortSide = int(std::lround(8.5 * dpi));

    struct Round
    {
        bool Accept;
        int Shown;  // the paper selected when the window opens
        int Choice; // the paper chosen in it
        const char* Orientation;
    };
    for (const Round& round : {Round{true, a4, letter, "Landscape"}, Round{false, letter, a4, "Portrait"}}) {
        SCOPED_TRACE(round.Accept ? "accepted" : "cancelled");
        QString title;
        QStringList buttons;
        int boxes = -1;
        QStringList papers;
        int shown = -2;
        bool unknownQueue = false;
        QTimer::singleShot(200, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            title = dialog->windowTitle();
            for (const QAbstractButton* b : dialog->findChildren<QPushButton*>())
                buttons << b->text().remove(u'&');
            boxes = int(dialog->findChildren<QSpinBox*>().size() + dialog->findChildren<QCheckBox*>().size());
            auto* queue = dialog->findChild<QComboBox*>(QStringLiteral("Printer"));
            auto* paper = dialog->findChild<QComboBox*>(QStringLiteral("Paper"));
            if (queue && paper) {
                for (int i = 0; i < paper->count(); ++i)
                    papers << paper->itemText(i);
                shown = paper->currentIndex();
                // A queue CUPS does not know offers no paper; back on the
                // printer's queue, its paper is selected again.
                queue->addItem(QStringLiteral("VrexNoSuchQueue"));
                queue->setCurrentIndex(queue->count() - 1);
                unknownQueue = paper->count() == 0 && !paper->isEnabled();
                queue->setCurrentIndex(index);
                unknownQueue = unknownQueue && paper->currentIndex() == shown && paper->isEnabled();
                queue->removeItem(queue->count() - 1);
                paper->setCurrentIndex(round.Choice);
            }
            if (auto* orientation = dialog->findChild<QRadioButton*>(QLatin1String(round.Orientation)))
                orientation->setChecked(true);
            round.Accept ? dialog->accept() : dialog->reject();
        });
        EXPECT_EQ(TPrinterSetupDialog().Execute(), round.Accept);
        EXPECT_EQ(title, QStringLiteral("Print Setup"));
        EXPECT_EQ(buttons, (QStringList{"OK", "Cancel"}));
        EXPECT_EQ(boxes, 0);
        EXPECT_EQ(papers, printer.Papers());
        EXPECT_EQ(shown, round.Shown);
        EXPECT_TRUE(unknownQueue);
        // The cancel leaves what the OK set: Letter, landscape.
        EXPECT_EQ(printer.PrinterIndex(), index);
        EXPECT_EQ(printer.PaperIndex(), letter);
        EXPECT_EQ(printer.Orientation(), poLandscape);
        EXPECT_NEAR(printer.PageWidth(), longSide, 2);
        EXPECT_NEAR(printer.PageHeight(), shortSide, 2);
        EXPECT_NEAR(printer.GetDeviceCaps(PHYSICALWIDTH), longSide, 2);
        EXPECT_NEAR(printer.GetDeviceCaps(PHYSICALHEIGHT), shortSide, 2);
        QPrinter* qt = printer.Port().QtPrinter();
        ASSERT_NE(qt, nullptr);
        EXPECT_EQ(qt->copyCount(), 1);
        EXPECT_EQ(qt->printRange(), QPrinter::AllPages);
        EXPECT_EQ(qt->pageOrder(), QPrinter::FirstPageFirst);
    }
    // Choosing the queue puts it back on its default paper.
    printer.SetPrinterIndex(index);
    EXPECT_EQ(printer.PaperIndex(), a4);
    printer.SetOrientation(poPortrait);
}
