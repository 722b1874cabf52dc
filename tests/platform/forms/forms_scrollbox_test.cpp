// The scroll box: children placed relative to what is visible, the range
// from their extent, scrolling that moves them, and OnResize when the
// client area changes because scroll bars come or go. Also a sample window
// drawn whole, saved as a picture when VREX_FORMS_SHOT names a file.
#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "Menus.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace vrex;

namespace {
// The steps of a desktop scroll area: a line of text per arrow key, the
// desktop's lines per wheel notch, a page for Page Down.
TEST(ScrollBox, ArrowsWheelAndPageKeysScrollByLinesAndPages)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 300);
    auto* sb = new TScrollBox(&form);
    sb->SetParent(&form);
    sb->SetAlign(alClient);
    auto* bg = new TPanel(&form);
    bg->SetParent(sb);
    bg->SetBounds(0, 0, 100, 5000);
    auto* area = static_cast<QAbstractScrollArea*>(sb->Widget());
    const int line = area->fontMetrics().lineSpacing();
    ASSERT_GT(line, 5);
    QTest::keyClick(area, Qt::Key_Down);
    EXPECT_EQ(sb->VertScrollBar().ScrollPos(), line);
    QTest::keyClick(area, Qt::Key_Up);
    EXPECT_EQ(sb->VertScrollBar().ScrollPos(), 0);

    QWheelEvent notch(QPointF(10, 10), area->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area->viewport(), &notch);
    EXPECT_EQ(sb->VertScrollBar().ScrollPos(), QApplication::wheelScrollLines() * line);
    EXPECT_EQ(bg->Top(), -sb->VertScrollBar().ScrollPos());

    const int before = sb->VertScrollBar().ScrollPos();
    QTest::keyClick(area, Qt::Key_PageDown);
    EXPECT_EQ(sb->VertScrollBar().ScrollPos(), before + sb->ClientHeight());
}

TEST(ScrollBox, RangeAndPositionFollowTheChildren)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 300);
    auto* sb = new TScrollBox(&form);
    sb->SetParent(&form);
    sb->SetAlign(alClient);
    sb->HorzScrollBar().SetTracking(true);
    const int fullWidth = sb->ClientWidth();
    int resizes = 0;
    sb->OnResize = [&](TObject*) { ++resizes; };
    auto* bg = new TPanel(&form);
    bg->SetParent(sb);
    bg->SetBounds(0, 0, 100, 100);
    EXPECT_EQ(sb->ClientWidth(), fullWidth);
    EXPECT_EQ(resizes, 0);
    // Taller than the box: a vertical bar takes client width.
    bg->SetBounds(0, 0, 100, 1000);
    EXPECT_TRUE(sb->VertScrollBar().IsScrollBarVisible());
    EXPECT_LT(sb->ClientWidth(), fullWidth);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(sb->VertScrollBar().Range(), 1000);
    sb->VertScrollBar().SetPosition(200);
    EXPECT_EQ(sb->VertScrollBar().ScrollPos(), 200);
    EXPECT_EQ(bg->Top(), -200); // relative to what is visible
    sb->VertScrollBar().SetPosition(5000);
    EXPECT_EQ(sb->VertScrollBar().ScrollPos(), 1000 - sb->ClientHeight());
    // Placed at the scrolled origin, shrunk: the range shrinks and scrolls back.
    bg->SetBounds(-sb->HorzScrollBar().ScrollPos(), -sb->VertScrollBar().ScrollPos(), 100, 100);
    EXPECT_EQ(sb->VertScrollBar().ScrollPos(), 0);
    EXPECT_EQ(bg->Top(), 0);
    EXPECT_FALSE(sb->VertScrollBar().IsScrollBarVisible());
    EXPECT_EQ(sb->ClientWidth(), fullWidth);
}

// A window like the ones built on these classes: tool bars in a control
// bar, a page list, a splitter, a page in a scroll box and a status bar.
TEST(ScrollBox, SampleWindowPaints)
{
    TForm form(nullptr);
    form.SetCaption(QStringLiteral("Sample"));
    form.SetBounds(0, 0, 640, 420);
    auto* images = new TImageList(&form);
    for (QColor c : {Qt::darkBlue, Qt::darkGreen, Qt::darkRed}) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter p(&image);
        p.fillRect(3, 3, 10, 10, c);
        images->Add(image, TColor(0xFF00FF));
    }
    auto* cb = new TControlBar(&form);
    cb->SetParent(&form);
    cb->SetAlign(alTop);
    cb->SetBorderWidth(2);
    cb->SetAutoSize(true);
    for (int bars = 0; bars < 2; ++bars) {
        auto* tb = new TToolBar(&form);
        tb->SetAlign(alNone);
        tb->SetFlat(true);
        tb->SetImages(images);
        tb->SetButtonHeight(25);
        tb->SetParent(cb);
        for (int i = 0; i < 3; ++i) {
            auto* b = new TToolButton(&form);
            b->SetParent(tb);
            b->SetImageIndex(i);
        }
        tb->SetAutoSize(true);
    }
    auto* close = new TBitBtn(&form);
    close->SetCaption(QStringLiteral("&Close"));
    close->SetBounds(0, 0, 75, 25);
    close->SetParent(cb);
    auto* pages = new TPanel(&form);
    pages->SetParent(&form);
    pages->SetAlign(alLeft);
    pages->SetWidth(70);
    pages->SetBevelOuter(bvNone);
    auto* header = new TPanel(&form);
    header->SetParent(pages);
    header->SetAlign(alTop);
    header->SetCaption(QStringLiteral("  Pages"));
    header->SetAlignment(taLeftJustify);
    header->SetBevelInner(bvRaised);
    header->SetBevelOuter(bvLowered);
    header->SetHeight(24);
    auto* lv = new TListView(&form);
    lv->SetParent(pages);
    lv->SetAlign(alClient);
    lv->SetViewStyle(vsReport);
    lv->SetShowColumnHeaders(false);
    lv->SetOwnerData(true);
    lv->AddColumn()->SetWidth(60);
    lv->OnData = [](TObject*, TListItem* Item) { Item->SetCaption(QString::number(Item->Index() + 1)); };
    lv->Items()->SetCount(12);
    auto* splitter = new TSplitter(&form);
    splitter->SetParent(&form);
    auto* status = new TStatusBar(&form);
    status->SetParent(&form);
    status->SetSimplePanel(true);
    status->SetSimpleText(QStringLiteral("Page 1 of 12"));
    auto* sb = new TScrollBox(&form);
    sb->SetParent(&form);
    sb->SetAlign(alClient);
    sb->SetColor(clGray);
    auto* bg = new TPanel(&form);
    bg->SetParent(sb);
    bg->SetColor(clGray);
    bg->SetBevelOuter(bvNone);
    auto* page = new TPanel(&form);
    page->SetParent(bg);
    page->SetColor(clWhite);
    page->SetBevelOuter(bvNone);
    page->SetBorderStyle(bsSingleBorder);
    auto* pb = new TPaintBox(&form);
    pb->SetParent(page);
    pb->OnPaint = [pb](TObject*) {
        pb->Canvas()->Brush().SetColor(TColor(0xFFE0C0));
        pb->Canvas()->FillRect(Rect(0, 0, pb->Width(), 20));
        pb->Canvas()->TextOut(4, 4, QStringLiteral("Order Items"));
    };
    sb->OnResize = [&](TObject*) {
        const int w = std::max(0, sb->ClientWidth() - 10);
        page->SetBounds(5, 5, w, w * 5 / 4);
        bg->SetBounds(0, 0, w + 10, page->Height() + 10);
        pb->SetBounds(10, 12, page->ClientWidth() - 20, page->ClientHeight() - 24);
    };
    sb->OnResize(sb);
    form.Show();
    QApplication::processEvents();
    EXPECT_EQ(cb->Height(), 29);
    EXPECT_EQ(pages->Top(), cb->Height());
    EXPECT_EQ(status->Top() + status->Height(), form.ClientHeight());
    EXPECT_GT(page->Width(), 400);
    const QImage shot = form.Widget()->grab().toImage();
    // The sheet is white, the status bar's text is drawn.
    const QPoint sheet = page->Widget()->mapTo(form.Widget(), QPoint(5, 40));
    EXPECT_EQ(QColor(shot.pixel(sheet)), QColor(Qt::white));
    if (const QByteArray file = qgetenv("VREX_FORMS_SHOT"); !file.isEmpty())
        shot.save(QString::fromLocal8Bit(file));
}
} // namespace
