// File and colour dialogs over QFileDialog and QColorDialog, with their seams.
#include "Dialogs.h"
#include "ExtDlgs.h"
#include "FormsClass.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>

namespace vrex {

// Runs the file and colour dialogs and keeps their results in the dialog objects. Each Execute
// first looks for a process-wide answer function; if one is set, it decides the result and no
// window opens. Otherwise the object's fields configure a Qt dialog, and the choice is written
// back on acceptance.
VREX_FORMS_PROPS(TOpenDialog, TComponent)
VREX_FORMS_PROPS(TSaveDialog, TOpenDialog)
VREX_FORMS_PROPS(TOpenPictureDialog, TOpenDialog)
VREX_FORMS_PROPS(TColorDialog, TComponent)

namespace {
// Empty until set, and an empty std::function tests false, which is how Execute knows to open the
// real dialog. Setting an empty one brings the real dialog back.
std::function<bool(TOpenDialog&)>& FileAnswer()
{
    static std::function<bool(TOpenDialog&)> answer;
    return answer;
}

std::function<bool(TColor&)>& ColorAnswer()
{
    static std::function<bool(TColor&)> answer;
    return answer;
}
} // namespace

void SetFileDialogAnswer(std::function<bool(TOpenDialog& Dialog)> Answer)
{
    FileAnswer() = std::move(Answer);
}

void SetColorDialogAnswer(std::function<bool(TColor& Color)> Answer)
{
    ColorAnswer() = std::move(Answer);
}

QString QtFileFilter(const QString& Filter)
{
    const QStringList parts = Filter.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1];
        masks.replace(u';', u' ');
        // The description often lists the masks already; Qt takes them from
        // the last parentheses, so they are given once more.
        filters << parts[i] + QStringLiteral(" (") + masks + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

TSaveDialog::TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

TOpenPictureDialog::TOpenPictureDialog(TComponent* AOwner) : TOpenDialog(AOwner)
{
    SetFilter(
        QStringLiteral("All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf"));
}

bool TOpenDialog::Execute()
{
    // The answer receives the dialog itself, so it can read its settings and change them; its
    // return value stands for accepted or cancelled.
    if (FileAnswer()) return FileAnswer()(*this);
    QFileDialog dialog(nullptr, FTitle, FInitialDir);
    dialog.setAcceptMode(Saving() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(Saving() ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!FDefaultExt.isEmpty()) dialog.setDefaultSuffix(FDefaultExt);
    const QString filter = QtFileFilter(FFilter);
    if (!filter.isEmpty()) {
        const QStringList filters = filter.split(QStringLiteral(";;"));
        dialog.setNameFilters(filters);
        // FFilterIndex counts from 1, so 2 selects filters[1]. A value out of range leaves Qt's
        // own selection.
        if (FFilterIndex >= 1 && FFilterIndex <= filters.size())
            dialog.selectNameFilter(filters[FFilterIndex - 1]);
    }
    if (!FFileName.isEmpty()) dialog.selectFile(FFileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FFileName = dialog.selectedFiles().constFirst();
    return true;
}

TColorDialog::TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TColorDialog::Execute()
{
    if (ColorAnswer()) return ColorAnswer()(FColor);
    const QColor chosen = QColorDialog::getColor(ToQColor(FColor));
    // Cancelling yields an invalid colour, and FColor keeps its value.
    if (!chosen.isValid()) return false;
    // TColor holds red in the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
    FColor = TColor(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
    return true;
}

} // namespace vrex
