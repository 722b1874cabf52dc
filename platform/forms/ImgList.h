// TImageList: pictures of one size, drawn by index on tool buttons, menu
// items, list rows and canvases. The pictures are made by the windows that
// use the list; Add takes them with a transparent colour.
#pragma once

#include "VrexGlobal.h"

#include "Classes.h"
#include "Graphics.h"

#include <QIcon>
#include <QPixmap>
#include <vector>

class QImage;

namespace vrex {

class VREX_EXPORT TImageList : public TComponent
{
  public:
    VREX_PERSISTENT(TImageList, TComponent)
    explicit TImageList(TComponent* AOwner);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetSize(int Width, int Height); // empties the list
    int Count() const { return int(FImages.size()); }

    // Appends Image scaled to the list's size, the pixels of Transparent
    // (clNone for none) made see-through; returns its index.
    int Add(const QImage& Image, TColor Transparent = clNone);
    int AddMasked(const TBitmap* Bitmap, TColor MaskColor) { return Add(Bitmap->Image(), MaskColor); }
    void Clear() { FImages.clear(); }

    // Empty for an index outside the list.
    QPixmap Pixmap(int Index) const;
    QIcon Icon(int Index) const;
    void Draw(TCanvas& Canvas, int X, int Y, int Index) const;

  private:
    int FWidth = 16;
    int FHeight = 16;
    std::vector<QPixmap> FImages;
};

} // namespace vrex
