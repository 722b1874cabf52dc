// The editor as a user sees it, on the orders report over the sample
// database with the real fonts: the window with its field table and layout
// page, each property dialog, the Add Fields dialog and the general
// settings, grabbed to PNG files under the temporary directory
// (vrex_editor/) for a look by eye. The checks are that each picture was
// drawn and is not blank.
#include "Buttons.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "engine_build_support.h"
#include "engine_editor_support.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTimer>

using namespace vrex;

namespace {

// The orders of the sample database by country and customer.
const char* OrdersSql =
    "select c.Country, c.CustNo, c.Company, c.City, o.OrderNo, o.SaleDate, o.AmountPaid "
    "from orders o join customer c on c.CustNo = o.CustNo order by c.Country, c.CustNo, o.OrderNo";

class EditorScreensTest : public EditorTest
{
  protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        const QString path = QStringLiteral(VREX_BINARY_DIR "/demo/DBDEMOS.sqlite");
        if (!QFile::exists(path)) GTEST_SKIP() << "the sample database is not built";
        RegisterDatabaseAlias(QStringLiteral("DBDEMOS"), QStringLiteral("QSQLITE"), path);
        SetTextMetrics(nullptr);
        demo = std::make_unique<TQuery>(nullptr);
        demo->SetDatabaseName(QStringLiteral("DBDEMOS"));
        demo->SQL()->SetText(QString::fromLatin1(OrdersSql));
        OrdersReport();
        out = QDir::temp().filePath(QStringLiteral("vrex_editor"));
        QDir().mkpath(out);
    }

    // Country and customer in the page head, the orders as columns with a
    // total of the amount, and one field the query lacks.
    void OrdersReport()
    {
        vrex.SetDataSet(demo.get());
        vrex.FTitle->SetText(QStringLiteral("Orders By Country And Customer"));
        const FieldSpec specs[] = {
            {.Name = "Country", .Level = "Country"},
            {.Name = "CustNo", .Level = "Customer", .Display = "Customer", .ShowCaption = true},
            {.Name = "Company", .Level = "Customer", .Display = "Customer", .ShowCaption = true},
            {.Name = "City", .Level = "Customer", .Display = "Customer", .ShowCaption = true},
            {.Name = "OrderNo", .Level = "Order", .Alignment = taRightJustify},
            {.Name = "SaleDate", .Level = "Order", .Format = "dd-mm-yyyy"},
            {.Name = "AmountPaid",
             .Level = "Order",
             .Alignment = taRightJustify,
             .Totalized = true,
             .Format = "#,##0.00"},
            {.Name = "Discount", .Level = "Order", .Caption = "Missing"},
        };
        for (const FieldSpec& spec : specs)
            AddField(vrex, spec);
        vrex.SetHeadersCount(2);
        vrex.SetTotalsCount(2);
        vrex.FGranTotal = true;
    }

    // Saves the widget as Name.png and says whether anything was drawn on it.
    bool Grab(QWidget* Widget, const QString& Name)
    {
        QApplication::processEvents();
        const QImage image = Widget->grab().toImage();
        image.save(QDir(out).filePath(Name + QStringLiteral(".png")));
        int colours = 0;
        const QRgb first = image.pixel(0, 0);
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                if (image.pixel(x, y) != first) ++colours;
        return colours > 50;
    }
    // Shows each frame, grabs it under Name and answers Result.
    void GrabFrames(const QString& Name, TModalResult Result = mrCancel)
    {
        SetEditorDialogAnswer([this, Name, Result](TForm* Frame) {
            Frame->Show();
            EXPECT_TRUE(Grab(Frame->Widget(), Name)) << Name.toStdString();
            Frame->Hide();
            return Result;
        });
    }

    std::unique_ptr<TQuery> demo;
    QString out;
};

TEST_F(EditorScreensTest, TheEditorAndItsDialogs)
{
    Open();
    editor->SetWindowState(wsNormal);
    editor->SetBounds(0, 0, 1100, 800);
    editor->Show();
    Select({1, 2});
    editor->SetPreviewType(vrexPageWidth);
    EXPECT_TRUE(Grab(editor->Widget(), QStringLiteral("editor")));

    const std::pair<int, const char*> columns[] = {
        {1, "level"}, {3, "caption"}, {4, "align"}, {6, "span"}, {7, "totalized"}};
    for (const auto& [column, name] : columns) {
        GrabFrames(QString::fromLatin1(name), column == 3 ? mrAbort : mrCancel);
        editor->LVColumnClick(LV(), LV()->Columns(column));
    }
    Select({1});
    GrabFrames(QStringLiteral("fieldname"));
    editor->LVColumnClick(LV(), LV()->Columns(0));
    GrabFrames(QStringLiteral("addfields"));
    editor->miAddClick(nullptr);
    GrabFrames(QStringLiteral("settings"));
    editor->aGeneralSetting->Execute();

    // The preview of the report built from the data, opened from the editor.
    // The build runs the event loop, so the preview is looked for until it shows.
    bool previewed = false;
    std::function<void()> grabPreview = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "Orders By Country And Customer ") {
                previewed = true;
                w->resize(1100, 800);
                EXPECT_TRUE(Grab(w, QStringLiteral("preview")));
                w->close();
                return;
            }
        QTimer::singleShot(10, grabPreview);
    };
    QTimer::singleShot(0, grabPreview);
    editor->aPreview->Execute();
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(Grab(editor->Widget(), QStringLiteral("editor-after-preview")));
    editor->Hide();
}

} // namespace
