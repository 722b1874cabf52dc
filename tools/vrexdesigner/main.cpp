// vrexdesigner PACKAGE FORM: loads the component package PACKAGE (a shared
// library), then opens the stored form FORM in the designer window.
#include "DesignDocument.h"
#include "DesignerWindow.h"
#include "Dialogs.h"
#include "Forms.h"
#include "Packages.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Application()->SetTitle(QStringLiteral("Vrex designer"));
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vrexdesigner PACKAGE FORM\n");
        return 2;
    }
    std::shared_ptr<TDesignDocument> document;
    try {
        LoadPackage(args[1]);
        document = TDesignDocument::Open(args[2]);
    } catch (const Exception& e) {
        MessageDlg(e.Message(), mtError, {mbOK}, 0);
        return 1;
    }
    TDesignerWindow window(document);
    window.Show();
    return app.exec();
}
