// Random pages through both metafile writers and back: the bytes choose a
// page size and a list of fills, texts and copied bitmaps. The enhanced file
// must read back as the very page; the WMF file, written of the same page
// in code page 1252's fonts and printable ASCII (what WMF text holds), must
// too. A writer may refuse a page it cannot hold (EInvalidGraphic), never
// write one that reads back otherwise.
#include "FuzzSupport.h"
#include "Graphics.h"

#include <QBuffer>
#include <cstdio>
#include <cstdlib>

using namespace vrex;

namespace {

// Takes values from the fuzzer's bytes; zeros once they run out.
class TBytes
{
  public:
    TBytes(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}
    bool More() const { return FAt < FSize; }
    int U8() { return FAt < FSize ? FData[FAt++] : 0; }
    int U16() { return U8() | (U8() << 8); }
    int Pick(int Count) { return U8() % Count; }
    // From Low to High, inclusive.
    int Range(int Low, int High)
    {
        return Low + int((unsigned(U16()) << 8 | unsigned(U8())) % unsigned(High - Low + 1));
    }

  private:
    const uint8_t* FData;
    size_t FSize;
    size_t FAt = 0;
};

const char* const kFaces[] = {"Arial", "Courier New", "Times New Roman", "DejaVu Sans"};
const int kAligns[] = {TA_LEFT, TA_RIGHT, TA_CENTER};
const int kVertical[] = {TA_TOP, TA_BOTTOM, TA_BASELINE};

// Records the page the bytes describe; Wmf keeps it to what WMF holds.
void RecordPage(TBytes& In, TMetafile& Page, bool Wmf)
{
    const int limit = Wmf ? 32767 : 1000000;
    Page.SetWidth(In.Range(1, Wmf ? 32767 : 200000));
    Page.SetHeight(In.Range(1, Wmf ? 32767 : 200000));
    TMetafileCanvas canvas(&Page, 0);
    for (int n = 0; In.More() && n < 64; ++n) {
        const int x = In.Range(-limit / 4, limit), y = In.Range(-limit / 4, limit);
        switch (In.Pick(3)) {
        case 0: {
            canvas.Brush().SetColor(TColor(In.U16() | In.U8() << 16));
            canvas.FillRect(Rect(x, y, x + In.Range(1, 5000), y + In.Range(1, 5000)));
            break;
        }
        case 1: {
            TFont& f = canvas.Font();
            f.SetName(QString::fromLatin1(kFaces[In.Pick(4)]));
            f.SetHeight(In.Pick(2) ? -In.Range(1, 200) : In.Range(1, 200));
            f.SetStyle(In.Pick(16));
            f.SetPitch(TFontPitch(In.Pick(3)));
            f.SetCharset(Wmf ? ANSI_CHARSET : In.Pick(3));
            f.SetColor(TColor(In.U16() | In.U8() << 16));
            canvas.Brush().SetColor(TColor(In.U16() | In.U8() << 16));
            canvas.SetTextAlign(kAligns[In.Pick(3)] | kVertical[In.Pick(3)]);
            canvas.SetBkMode(In.Pick(2) ? OPAQUE : TRANSPARENT);
            QString text;
            for (int i = In.Range(1, 12); i > 0; --i)
                text += Wmf ? QChar(32 + In.Pick(95)) : QChar(char16_t(In.Range(32, 0xD7FF)));
            canvas.TextOut(x, y, text);
            break;
        }
        default: {
            TBitmap block(In.Range(1, 6), In.Range(1, 6));
            block.Canvas().Brush().SetColor(TColor(In.U16() | In.U8() << 16));
            block.Canvas().FillRect(Rect(0, 0, 3, 3));
            canvas.BitBlt(x, y, block.Width(), block.Height(), &block, 0, 0);
            break;
        }
        }
    }
}

void RoundTrip(const TMetafile& Page, bool Wmf)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    try {
        Wmf ? Page.SaveToWmfStream(out) : Page.SaveToStream(out);
    } catch (const EInvalidGraphic&) {
        return; // a page the format cannot hold is refused, not wrapped
    }
    QByteArray bytes = out.data();
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    TMetafile read;
    try {
        read.LoadFromStream(in);
    } catch (const Exception& e) {
        fprintf(stderr, "the written %s does not read: %s\n", Wmf ? "WMF" : "EMF", qPrintable(e.Message()));
        abort();
    }
    if (read.Width() != Page.Width() || read.Height() != Page.Height() || !read.SameRecords(Page)) {
        fprintf(stderr, "the %s read back is another page\nwritten:\n%s\nread:\n%s\n", Wmf ? "WMF" : "EMF",
                qPrintable(Page.Dump()), qPrintable(read.Dump()));
        abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    for (bool wmf : {false, true}) {
        TBytes in(Data, Size);
        TMetafile page;
        RecordPage(in, page, wmf);
        RoundTrip(page, wmf);
    }
    return 0;
}
