// Reports of the sample database built with the real fonts and replayed
// onto images the way every page is drawn (TCanvas::StretchDraw): the pages
// are not blank, the report runs over several pages and the group values
// stand in the pages. The images are saved under the temporary directory
// for a look by eye.
#include "engine_build_support.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The order items of the sample database by country, customer and order.
const char* OrderItemsSql =
    "select c.Country, c.CustNo, c.Company, c.Addr1, c.City, c.Zip, o.OrderNo, o.SaleDate, o.ItemsTotal, "
    "o.AmountPaid, i.ItemNo, i.PartNo as Partno, i.Qty, i.Discount, p.Description, p.ListPrice "
    "from orders o join customer c on c.CustNo = o.CustNo join items i on i.OrderNo = o.OrderNo "
    "join parts p on p.PartNo = i.PartNo order by c.Country, c.CustNo, o.OrderNo, i.ItemNo";

class RenderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const QString path = QStringLiteral(VREX_BINARY_DIR "/demo/DBDEMOS.sqlite");
        if (!QFile::exists(path)) GTEST_SKIP() << "the sample database is not built";
        RegisterDatabaseAlias(QStringLiteral("RENDERDEMOS"), QStringLiteral("QSQLITE"), path);
        // The real text metrics and no printer: the page is 737 x 1056.
        SetTextMetrics(nullptr);
        SetPrinterPort(std::make_unique<TRecordingPrinterPort>(TPrinterFigures{}, QStringList{}));
    }
    void TearDown() override { SetPrinterPort(nullptr); }

    // The order items report: Country and Customer in the page head, Order
    // and items as columns, totals of three levels and a grand total.
    void OrderItemsReport(TVrex& V, TDataSet* DataSet)
    {
        V.SetDataSet(DataSet);
        V.FTitle->SetText(QStringLiteral("Order Items List By Country, Customer, Order"));
        TFont font;
        font.SetName(QStringLiteral("Verdana"));
        font.SetCharset(ANSI_CHARSET);
        font.SetHeight(-11);
        V.SetFont(&font);
        QImage icon(32, 32, QImage::Format_RGB32);
        icon.fill(Qt::white);
        QPainter(&icon).fillRect(4, 4, 24, 24, Qt::darkBlue);
        TBitmap logo;
        logo.SetImage(icon);
        V.FLogo->SetGraphic(&logo);
        V.FBkgCaptionsColor = 16744448;
        V.FBkgDataColor = 12320767;
        const FieldSpec specs[] = {
            {.Name = "Country", .Level = "Country", .Caption = "Country"},
            {.Name = "CustNo", .Level = "Customer", .Caption = "CustNo"},
            {.Name = "Addr1", .Level = "Customer", .Caption = "Address"},
            {.Name = "Zip", .Level = "Customer", .Caption = "Zip"},
            {.Name = "City", .Level = "Customer", .Caption = "City"},
            {.Name = "Company", .Level = "Customer", .Caption = "Company"},
            {.Name = "OrderNo", .Level = "Order", .Caption = "Order No"},
            {.Name = "SaleDate", .Level = "Order", .Caption = "Sale Date", .Format = "dd-mm-yyyy"},
            {.Name = "ItemsTotal",
             .Level = "Order",
             .Alignment = taRightJustify,
             .Totalized = true,
             .Caption = "Items Total",
             .Format = "#,##0.00"},
            {.Name = "AmountPaid",
             .Level = "Order",
             .Alignment = taRightJustify,
             .Totalized = true,
             .Caption = "Amount Paid",
             .Format = "#,##0.00"},
            {.Name = "ItemNo", .Level = "items", .Alignment = taRightJustify, .Caption = "ItemNo"},
            {.Name = "Partno", .Level = "items", .Alignment = taRightJustify, .Caption = "Partno"},
            {.Name = "Description", .Level = "items", .Caption = "Description"},
            {.Name = "Qty",
             .Level = "items",
             .Alignment = taRightJustify,
             .Totalized = true,
             .Caption = "Qty",
             .Format = "#,##0.00"},
            {.Name = "ListPrice",
             .Level = "items",
             .Alignment = taRightJustify,
             .Caption = "ListPrice",
             .Format = "#,##0.00"},
            {.Name = "Discount",
             .Level = "items",
             .Alignment = taRightJustify,
             .Caption = "Discount",
             .Format = "#,##0.00"},
        };
        for (const FieldSpec& spec : specs)
            AddField(V, spec);
        V.SetHeadersCount(2);
        V.SetTotalsCount(3);
        V.FGranTotal = true;
    }

    // The page replayed at twice its size onto a white image.
    static QImage Render(const TVrex_Page& Page)
    {
        QImage image(Page.Width() * 2, Page.Height() * 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        TCanvas canvas(&painter);
        canvas.StretchDraw(Rect(0, 0, image.width(), image.height()), &Page);
        return image;
    }
    static int NonWhitePixels(const QImage& Image)
    {
        int count = 0;
        for (int y = 0; y < Image.height(); y += 2)
            for (int x = 0; x < Image.width(); x += 2)
                if (Image.pixel(x, y) != qRgb(255, 255, 255)) ++count;
        return count;
    }
};

} // namespace

TEST_F(RenderTest, OrderItemsByCountryCustomerOrder)
{
    TQuery query(nullptr);
    query.SetDatabaseName(QStringLiteral("RENDERDEMOS"));
    query.SQL()->SetText(QString::fromLatin1(OrderItemsSql));
    TVrex v(nullptr);
    OrderItemsReport(v, &query);
    ASSERT_TRUE(v.BuildReport());
    ASSERT_GT(v.FPages->Count(), 1);

    const QString dir = QDir::temp().filePath(QStringLiteral("vrex_render"));
    QDir().mkpath(dir);
    for (int p = 0; p < std::min(3, v.FPages->Count()); ++p) {
        const QImage image = Render(*v.FPages->GetItem(p));
        image.save(QStringLiteral("%1/order_items_%2.png").arg(dir).arg(p + 1));
        EXPECT_GT(NonWhitePixels(image), 5000) << "page " << p + 1;
    }

    // The first page's head shows the first country and customer; the last
    // page ends with the grand total.
    query.Open();
    const QString country = query.FieldByName("Country")->DisplayText();
    const QString company = query.FieldByName("Company")->DisplayText();
    query.Close();
    const QString first = v.FPages->GetItem(0)->Dump();
    EXPECT_TRUE(first.contains(QStringLiteral("\"%1\"").arg(country))) << country.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("\"%1\"").arg(company))) << company.toStdString();
    EXPECT_TRUE(first.contains("\"Page 1\""));
    EXPECT_TRUE(v.FPages->GetItem(v.FPages->Count() - 1)->Dump().contains("\"Gran Total\""));
    // Nothing of the head or the columns passes the page's right edge.
    EXPECT_LE(v.FLevels->GetItem(0)->FDisplays->GetItem(0)->FRect.Right, v.GetPageW());
    EXPECT_LE(v.FDetailWidth, v.GetPageW());
}
