// The printer set-up dialog, with its test seam. It is a set-up dialog and
// no print dialog: it chooses the queue and the orientation and shows the
// paper the queue prints on; it asks nothing about a document (no copies,
// page set, range or order), so nothing of one print job is left on the
// printer for the next.
#include "Dialogs.h"

#include "Printers.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPrinterInfo>
#include <QRadioButton>

namespace vrex {

namespace {
std::function<bool(TPrinter&)>& SetupAnswer()
{
    static std::function<bool(TPrinter&)> answer;
    return answer;
}

QString PaperOf(const QString& Queue)
{
    const QPageSize size = QPrinterInfo::printerInfo(Queue).defaultPageSize();
    return size.isValid() ? size.name() : QString();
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
    auto* paper = new QLabel(PaperOf(queue->currentText()));
    paper->setObjectName(QStringLiteral("Paper"));
    form->addRow(QStringLiteral("Paper:"), paper);
    QObject::connect(queue, &QComboBox::currentTextChanged, paper,
                     [paper](const QString& Name) { paper->setText(PaperOf(Name)); });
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
    printer.SetOrientation(landscape->isChecked() ? poLandscape : poPortrait);
    return true;
}

} // namespace vrex
