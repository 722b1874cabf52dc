// The picture readers: the first byte picks the reader (a picture's stored
// data, or a bitmap, JPEG, PNG or icon file); what reads is written and read again.
#include "FuzzSupport.h"
#include "Graphics.h"

#include <QBuffer>
#include <memory>

using namespace vrex;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::StartApplication();
    return 0;
}

namespace {

void ReadFile(TGraphic& Graphic, QByteArray Bytes)
{
    QBuffer in(&Bytes);
    in.open(QIODevice::ReadOnly);
    Graphic.LoadFromStream(in);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    Graphic.SaveToStream(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1) return 0;
    const QByteArray bytes = Fuzz::Bytes(Data + 1, Size - 1);
    try {
        switch (Data[0] % 5) {
        case 0: {
            TPicture picture;
            picture.LoadData(bytes);
            TPicture again;
            again.LoadData(picture.SaveData());
            break;
        }
        case 1: {
            TBitmap b;
            ReadFile(b, bytes);
            break;
        }
        case 2: {
            TJPEGImage j;
            ReadFile(j, bytes);
            break;
        }
        case 3: {
            TPngImage p;
            ReadFile(p, bytes);
            break;
        }
        default: {
            TIcon i;
            ReadFile(i, bytes);
            break;
        }
        }
    } catch (const Exception&) {
    }
    return 0;
}
