// vrexdesigner PACKAGE FORM: loads the component package PACKAGE (a shared
// library), then opens the stored form FORM in the designer window. The
// arguments and the display are checked before the window system is
// opened, so that a wrong call or a missing display is told in words and
// not by an abort inside the toolkit.
#include "DesignDocument.h"
#include "DesignerWindow.h"
#include "Dialogs.h"
#include "Forms.h"
#include "Packages.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

using namespace vrex;

namespace {
// Whether a window system can be reached: a platform named outright, or an
// X11 or Wayland display.
bool DisplayAvailable()
{
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vrexdesigner PACKAGE FORM\n");
        return 2;
    }
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "vrexdesigner: no display (set DISPLAY, or QT_QPA_PLATFORM=offscreen)\n");
        return 1;
    }
    QApplication app(argc, argv);
    Application()->SetTitle(QStringLiteral("Vrex designer"));
    const QStringList args = app.arguments();
    std::shared_ptr<TDesignDocument> document;
    try {
        LoadPackage(args[1]);
        document = TDesignDocument::Open(args[2]);
    } catch (const Exception& e) {
        MessageDlg(e.Message(), mtError, {mbOK}, 0);
        return 1;
    }
    // A data set that could not be opened: the form opens so that it can be mended.
    for (const QString& error : document->OpenErrors())
        MessageDlg(error, mtError, {mbOK}, 0);
    TDesignerWindow window(document);
    Application()->SetMainForm(&window);
    return Application()->Run();
}
