// The printer set-up dialog over Qt's print dialog, with its test seam.
#include "Dialogs.h"

#include "Printers.h"

#include <QAbstractPrintDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {
std::function<bool(TPrinter&)>& SetupAnswer()
{
    static std::function<bool(TPrinter&)> answer;
    return answer;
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
    if (printer.Printers().isEmpty()) return false;
    QPrinter* qtPrinter = printer.Port().QtPrinter();
    if (!qtPrinter) return false;
    QPrintDialog dialog(qtPrinter);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    // Set-up only: the document's pages and copies are not asked here.
    dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    return dialog.exec() == QDialog::Accepted;
}
