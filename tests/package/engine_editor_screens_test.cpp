// The editor as a user sees it, on the order-items report over the sample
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

namespace {

const char* OrderItemsSql =
    "select c.Country, c.CustNo, c.Company, c.Addr1, c.City, c.Zip, o.OrderNo, o.SaleDate, o.ItemsTotal, "
    "o.AmountPaid, i.ItemNo, i.PartNo as Partno, i.Qty, i.Discount, p.Description, p.ListPrice "
    "from orders o join customer c on c.CustNo = o.CustNo join items i on i.OrderNo = o.OrderNo "
    "join parts p on p.PartNo = i.PartNo order by c.Country, c.CustNo, o.OrderNo, i.ItemNo";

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
        demo->SQL()->SetText(QString::fromLatin1(OrderItemsSql));
        OrderItemsReport();
        out = QDir::temp().filePath(QStringLiteral("vrex_editor"));
        QDir().mkpath(out);
    }

    void OrderItemsReport()
    {
        vrex.SetDataSet(demo.get());
        vrex.FTitle->SetText(QStringLiteral("Order Items List By Country, Customer, Order"));
        vrex.FBkgCaptionsColor = 16744448;
        vrex.FBkgDataColor = 12320767;
        const FieldSpec specs[] = {
            {.Name = "Country", .Level = "Country", .Caption = "Country"},
            {.Name = "CustNo", .Level = "Customer", .Caption = "CustNo"},
            {.Name = "Company", .Level = "Customer", .Caption = "Company"},
            {.Name = "City", .Level = "Customer", .Caption = "City"},
            {.Name = "OrderNo", .Level = "Order", .Caption = "Order No"},
            {.Name = "SaleDate", .Level = "Order", .Caption = "Sale Date", .Format = "dd-mm-yyyy"},
            {.Name = "ItemsTotal",
             .Level = "Order",
             .Alignment = taRightJustify,
             .Totalized = true,
             .Caption = "Items Total",
             .Format = "#,##0.00"},
            {.Name = "ItemNo", .Level = "items", .Alignment = taRightJustify, .Caption = "ItemNo"},
            {.Name = "Description", .Level = "items", .Caption = "Description"},
            {.Name = "Qty",
             .Level = "items",
             .Alignment = taRightJustify,
             .Totalized = true,
             .Caption = "Qty"},
            {.Name = "NoSuchField", .Level = "items", .Caption = "Missing"},
        };
        for (const FieldSpec& spec : specs)
            AddField(vrex, spec);
        vrex.SetHeadersCount(2);
        vrex.SetTotalsCount(3);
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
    editor->Hide();
}

} // namespace
