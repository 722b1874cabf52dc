// MessageDlg: the answer seam, and the real box's buttons, caption and results.
#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vrex;

namespace {
// Presses the button captioned Caption on the message box once it is shown,
// and keeps what the box showed.
struct TBoxPress
{
    // First member, so TBoxPress{"OK"} sets it alone; an empty string matches no button and closes
    // the box without a press.
    QString Caption;
    QString Title;
    QStringList Buttons;
    // Call before MessageDlg: the zero timer fires once the box's modal loop runs. The lambda
    // holds this, so the object must outlive that call.
    void Arm()
    {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            Title = box->windowTitle();
            for (QAbstractButton* b : box->buttons())
                Buttons << b->text();
            // A second pass, so that Buttons already holds every caption when the click ends the
            // box.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == Caption) return b->click();
            // Reached when no caption matched; without it the modal loop would go on waiting.
            box->reject();
        });
    }
};
} // namespace

TEST(MessageDlg, AnswerSeesTextTypeAndButtons)
{
    QString seen;
    SetMessageDlgAnswer([&](const QString& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons) {
        seen = Msg;
        EXPECT_EQ(Type, mtConfirmation);
        EXPECT_TRUE(Buttons.Contains(mbOK));
        EXPECT_TRUE(Buttons.Contains(mbCancel));
        EXPECT_FALSE(Buttons.Contains(mbYes));
        return mrCancel;
    });
    EXPECT_EQ(MessageDlg("Go on?", mtConfirmation, {mbOK, mbCancel}, 0), mrCancel);
    EXPECT_EQ(seen, "Go on?");
    // The answer refers to the local seen, so it is removed before the test returns.
    SetMessageDlgAnswer(nullptr);
}

TEST(MessageDlg, RealBoxReturnsTheButtonPressed)
{
    struct Row
    {
        TMsgDlgType Type;
        QString Press;
        TModalResult Expected;
        QString Title;
    };
    const Row rows[] = {
        {mtConfirmation, "OK", mrOk, "Confirm"},
        {mtConfirmation, "Cancel", mrCancel, "Confirm"},
        // Closed without a button: Cancel is the escape result.
        {mtWarning, "", mrCancel, "Warning"},
    };
    for (const Row& row : rows) {
        // Made anew for each row, since Buttons is appended to.
        TBoxPress press{row.Press};
        press.Arm();
        EXPECT_EQ(MessageDlg("Text", row.Type, {mbOK, mbCancel}, 0), row.Expected) << row.Press.toStdString();
        EXPECT_EQ(press.Title, row.Title);
        EXPECT_EQ(press.Buttons, (QStringList{"OK", "Cancel"}));
    }
    // With OK as the sole button, closing without a press gives mrOk, not mrCancel.
    TBoxPress onlyOk{""};
    onlyOk.Arm();
    EXPECT_EQ(MessageDlg("Data", mtWarning, {mbOK}, 0), mrOk);
}
