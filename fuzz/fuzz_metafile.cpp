// The metafile readers: any bytes read as an EMF or a placeable WMF; what
// reads is painted small, through a canvas, and written in both formats.
#include "FuzzSupport.h"
#include "Graphics.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

using namespace vrex;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    QByteArray bytes = Fuzz::Bytes(Data, Size);
    try {
        TMetafile m;
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        m.LoadFromStream(in);
        for (const QSize size : {QSize(64, 48), QSize(120, 8), QSize(8, 120)}) {
            QImage image(size, QImage::Format_RGB32);
            QPainter painter(&image);
            TCanvas canvas(&painter);
            canvas.StretchDraw(Rect(0, 0, size.width(), size.height()), &m);
        }
        QBuffer emf, wmf;
        emf.open(QIODevice::WriteOnly);
        wmf.open(QIODevice::WriteOnly);
        m.SaveToStream(emf);
        m.SaveToWmfStream(wmf);
    } catch (const Exception&) {
    }
    return 0;
}
