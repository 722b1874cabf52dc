// The demo program: the application with its title, the main form made from
// its stored form, and the application's loop until the main form is closed.
#include "DemoGlyphs.h"
#include "Dialogs.h"
#include "SysUtils.h"
#include "Unit1.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <memory>

using namespace vrex;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ReportRowImage())));
    Application()->SetTitle(QString::fromLatin1(DemoTitle));
    std::unique_ptr<TForm1> form;
    try {
        form = std::make_unique<TForm1>(nullptr);
    } catch (const Exception& e) {
        // A broken stored form or a sample database that cannot be opened.
        MessageDlg(e.Message(), mtError, TMsgDlgButtons{mbOK}, 0);
        return 1;
    }
    Form1 = form.get();
    Application()->SetMainForm(form.get());
    const int code = Application()->Run(); // until the main form is closed
    Form1 = nullptr;
    return code;
}
