// Reports of the sample database built with the real fonts and replayed
// onto images the way every page is drawn (TCanvas::StretchDraw): the pages
// are not blank, the report runs over several pages and the group values
// stand in the pages. The images are saved under the temporary directory
// for a look by eye.
#include "engine_order_items.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace vrex;

namespace {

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
