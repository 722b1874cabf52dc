// A host application of the installed component: builds a report over the
// sample database in code, saves its first page as an EMF file, prints its
// page count and shows its preview. With --close-preview (the test's run)
// the preview is closed again as soon as it is shown, and its title printed.
// Its own Exception and Classes.h stand beside the component's names.
#include "Classes.h"

#include <vrex/DbSql.h>
#include <vrex/QZ_Pellion.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>

// The host's own exception class, as many programs have one.
struct Exception
{
    const char* What = "host exception";
};

namespace {
// Closes the first window shown, once it is, and says which it was.
void ClosePreviewWhenShown()
{
    QTimer::singleShot(50, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                std::printf("preview: %s\n", qPrintable(w->windowTitle()));
                w->close();
                return;
            }
        ClosePreviewWhenShown();
    });
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const host::Classes classes;
    const Exception exception;
    std::printf("%s, %s\n", classes.Name.c_str(), exception.What);

    vrex::TQuery query(nullptr);
    query.SetDatabaseName("DBDEMOS");
    query.SQL()->SetText("select PartNo, Description, OnHand, ListPrice from parts order by PartNo");

    vrex::TVrex report(nullptr);
    report.SetDataSet(&query);
    report.LoadFromDataSet();
    report.GetTitle()->SetText("Parts");
    report.SetGranTotal(true);
    vrex::TVrex_Field_Collection* fields = report.GetFields();
    for (int i = 0; i < fields->Count(); ++i) {
        vrex::TVrex_Field* field = fields->GetItem(i);
        if (field->GetFieldName() == "OnHand") field->SetTotalized(true);
    }
    try {
        if (!report.BuildReport()) return 3;
    } catch (const vrex::Exception& E) {
        std::printf("build failed: %s\n", qPrintable(E.Message()));
        return 4;
    }
    std::printf("pages: %d\n", report.GetPages()->Count());

    QTemporaryDir dir;
    const QString page = dir.filePath("page1.emf");
    report.GetPages()->GetItem(0)->SaveToFile(page);
    std::printf("page 1: %lld bytes\n", static_cast<long long>(QFileInfo(page).size()));

    if (app.arguments().contains("--close-preview")) ClosePreviewWhenShown();
    report.PreviewReport();
    return 0;
}
