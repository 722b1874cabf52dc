// The printer set-up dialog, with its test seam. It is a set-up dialog and
// no print dialog: it chooses the queue, the paper among those the queue
// supports, and the orientation; it asks nothing about a document (no
// copies, page set, range or order), so nothing of one print job is left on
// the printer for the next.
#include "Dialogs.h"

#include "Printers.h"
#include "PrintersQueue.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>

namespace vrex {

namespace {
std::function<bool(TPrinter&)>& SetupAnswer()
{
    static std::function<bool(TPrinter&)> answer;
    return answer;
}

struct TPaperList
{
    QStringList Names;
    int Current = -1; // none of them
};

// The papers to offer for the queue Queue: the printer's, with its paper
// selected, for the queue the printer is on; another queue's with its
// default selected, as the printer would start on it.
TPaperList PapersOf(TPrinter& Printer, const QString& Queue, const QString& PrinterQueue)
{
    if (Queue == PrinterQueue) return {Printer.Papers(), Printer.PaperIndex()};
    TPaperList list;
    for (const TQueuePaper& paper : QueuePapers(Queue)) {
        if (paper.Default) list.Current = int(list.Names.size());
        list.Names << paper.Name;
    }
    return list;
}

// The index in the printer's papers of the one chosen in the box, found by
// its name if the printer's list is not the one shown; -1 for none.
int ChosenPaper(TPrinter& Printer, const QComboBox& Box)
{
    const QStringList papers = Printer.Papers();
    const int index = Box.currentIndex();
    if (index < 0 || (index < papers.size() && papers.at(index) == Box.currentText())) return index;
    return int(papers.indexOf(Box.currentText()));
}
} // namespace

void SetPrinterSetupAnswer(std::function<bool(TPrinter&)> Answer)
{
    SetupAnswer() = std::move(Answer);
}

bool TPrinterSetupDialog::Execute()
{
    TPrinter& printer = *Printer();
    if (SetupAnswer()) return SetupAnswer()(printer);
    const QStringList names = printer.Printers();
    if (names.isEmpty() || !printer.Port().QtPrinter()) return false;

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    auto* form = new QFormLayout(&dialog);
    auto* queue = new QComboBox;
    queue->setObjectName(QStringLiteral("Printer"));
    queue->addItems(names);
    queue->setCurrentIndex(std::max(0, printer.PrinterIndex()));
    form->addRow(QStringLiteral("&Printer:"), queue);
    auto* paper = new QComboBox;
    paper->setObjectName(QStringLiteral("Paper"));
    const QString printerQueue = names.value(printer.PrinterIndex());
    const auto fillPapers = [&printer, paper, printerQueue](const QString& Queue) {
        const TPaperList list = PapersOf(printer, Queue, printerQueue);
        paper->clear();
        paper->addItems(list.Names);
        paper->setCurrentIndex(list.Current);
        paper->setEnabled(!list.Names.isEmpty());
    };
    fillPapers(queue->currentText());
    form->addRow(QStringLiteral("Pape&r:"), paper);
    QObject::connect(queue, &QComboBox::currentTextChanged, paper, fillPapers);
    auto* portrait = new QRadioButton(QStringLiteral("P&ortrait"));
    portrait->setObjectName(QStringLiteral("Portrait"));
    auto* landscape = new QRadioButton(QStringLiteral("&Landscape"));
    landscape->setObjectName(QStringLiteral("Landscape"));
    (printer.Orientation() == poLandscape ? landscape : portrait)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    form->addRow(QStringLiteral("Orientation:"), orientation);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (queue->currentIndex() != printer.PrinterIndex()) printer.SetPrinterIndex(queue->currentIndex());
    const int chosen = ChosenPaper(printer, *paper);
    if (chosen >= 0 && chosen != printer.PaperIndex()) printer.SetPaperIndex(chosen);
    printer.SetOrientation(landscape->isChecked() ? poLandscape : poPortrait);
    return true;
}

} // namespace vrex
