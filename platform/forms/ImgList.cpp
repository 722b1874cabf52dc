// The image list: pixmaps of the list's size with their transparent pixels.
#include "ImgList.h"

#include "Buttons.h"
#include "FormsClass.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>

namespace vrex {

// Keeps pixmaps in one vector addressed by index. Add brings each picture to the list's size
// before storing it, and Icon and Draw both go through Pixmap, whose null result for a bad index
// gives an empty icon or draws nothing.
VREX_FORMS_PROPS(TImageList, TComponent)

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

void TImageList::SetSize(int Width, int Height)
{
    FWidth = Width;
    FHeight = Height;
    // The pixmaps held have the old size, and indexes from Add end with them.
    FImages.clear();
}

int TImageList::Add(const QImage& Image, TColor Transparent)
{
    QImage image = TransparentImage(Image, Transparent);
    // The aspect ratio is not kept: 32 by 16 becomes 16 by 16.
    if (image.size() != QSize(FWidth, FHeight))
        image = image.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    FImages.push_back(QPixmap::fromImage(image));
    return Count() - 1;
}

QPixmap TImageList::Pixmap(int Index) const
{
    if (Index < 0 || Index >= Count()) return QPixmap();
    return FImages[Index];
}

QIcon TImageList::Icon(int Index) const
{
    const QPixmap pixmap = Pixmap(Index);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

void TImageList::Draw(TCanvas& Canvas, int X, int Y, int Index) const
{
    const QPixmap pixmap = Pixmap(Index);
    if (pixmap.isNull() || !Canvas.Painter()) return;
    Canvas.Painter()->drawPixmap(X, Y, pixmap);
}

} // namespace vrex
