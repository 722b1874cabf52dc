// MessageDlg over QMessageBox, with its test seam. The buttons come in the
// platform's order and with its captions; the box is modal to the whole
// application, as every message box of the platform is.
#include "Dialogs.h"
#include "Forms.h"

#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace vrex {

namespace {
// Asks the user a question in a message box and returns the result of the button chosen.
// MessageDlg first looks for an installed answer function, kept in one static shared by all
// callers, and lets it reply without any box. Otherwise it walks a fixed button table, adds the
// requested buttons in table order and remembers which result belongs to each.
TMessageDlgAnswer& MessageAnswer()
{
    static TMessageDlgAnswer answer;
    return answer;
}

// Ties a requested button to its caption, the result returned for it and the role Qt uses to place
// it.
struct TButtonInfo
{
    TMsgDlgBtn Button;
    const char* Caption;
    TModalResult Result;
    QMessageBox::ButtonRole Role;
};

// Every button the platform knows, in the order it shows them.
const TButtonInfo ButtonTable[] = {
    {mbYes, "&Yes", mrYes, QMessageBox::YesRole},
    {mbNo, "&No", mrNo, QMessageBox::NoRole},
    {mbOK, "OK", mrOk, QMessageBox::AcceptRole},
    {mbCancel, "Cancel", mrCancel, QMessageBox::RejectRole},
    {mbAbort, "&Abort", mrAbort, QMessageBox::RejectRole},
    {mbRetry, "&Retry", mrRetry, QMessageBox::AcceptRole},
    {mbIgnore, "&Ignore", mrIgnore, QMessageBox::AcceptRole},
    {mbAll, "&All", mrAll, QMessageBox::YesRole},
    {mbNoToAll, "N&o to All", mrNoToAll, QMessageBox::NoRole},
    {mbYesToAll, "Yes to &All", mrYesToAll, QMessageBox::YesRole},
    {mbHelp, "&Help", mrNone, QMessageBox::HelpRole},
};

QString DialogCaption(TMsgDlgType DlgType)
{
    switch (DlgType) {
    case mtWarning:
        return QStringLiteral("Warning");
    case mtError:
        return QStringLiteral("Error");
    case mtInformation:
        return QStringLiteral("Information");
    case mtConfirmation:
        return QStringLiteral("Confirm");
    // A custom dialog falls through to the application's title.
    case mtCustom:
        break;
    }
    return Application()->Title();
}

QMessageBox::Icon DialogIcon(TMsgDlgType DlgType)
{
    switch (DlgType) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void SetMessageDlgAnswer(TMessageDlgAnswer Answer)
{
    // The answer stays in force for later calls until replaced; one that tests false brings the
    // real box back.
    MessageAnswer() = std::move(Answer);
}

TModalResult MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int)
{
    if (MessageAnswer()) return MessageAnswer()(Msg, DlgType, Buttons);
    QMessageBox box(DialogIcon(DlgType), DialogCaption(DlgType), Msg);
    std::vector<std::pair<QAbstractButton*, TModalResult>> shown;
    TModalResult escape = mrNone;
    for (const TButtonInfo& info : ButtonTable) {
        if (!Buttons.Contains(info.Button)) continue;
        QPushButton* button = box.addButton(QString::fromLatin1(info.Caption), info.Role);
        shown.emplace_back(button, info.Result);
        if (info.Button == mbCancel) box.setEscapeButton(button);
        // The fallback result is the first button's until mbCancel overrides it: OK with Cancel
        // gives mrOk, then mrCancel.
        if (escape == mrNone || info.Button == mbCancel) escape = info.Result;
    }
    // With no button requested an OK is added, which also keeps front() below valid.
    if (shown.empty()) {
        shown.emplace_back(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk);
        escape = mrOk;
    }
    // The cast holds because each stored pointer came from addButton as a QPushButton.
    box.setDefaultButton(static_cast<QPushButton*>(shown.front().first));
    box.exec();
    // For buttons added by caption exec() returns an opaque value, so the clicked pointer is
    // compared instead.
    for (const auto& [button, result] : shown)
        if (box.clickedButton() == button) return result;
    return escape;
}

} // namespace vrex
