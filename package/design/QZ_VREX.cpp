// The component package QZ_VREX: the information a designer reads when it
// loads the library (its units with their Register procedures, the package
// description, the palette bitmap "TVREX") and the package's texts.
//
// The palette bitmap is drawn here, pixel by pixel, as a 24 x 24 Windows
// bitmap of 16 colours (4 bits per pixel) in the standard 16-colour palette:
// a report page with a title bar, a caption row, data rows and a total line,
// and a green V beside it.
#include "QZ_VREX.h"

#include "Packages.h"
#include "QZ_PellionEditorReg.h"
#include "QZ_PellionReg.h"

#include <QtEndian>
#include <array>

namespace vrex {

#ifndef QZ_VREX_MAKER_URL
#error "QZ_VREX_MAKER_URL: the maker's web address, set by the build"
#endif
#if !defined(QZ_VREX_DESCRIPTION) || !defined(QZ_VREX_MAKER)
#error "QZ_VREX_DESCRIPTION and QZ_VREX_MAKER: the package description and the maker, set by the build"
#endif

namespace {
// One hexadecimal digit per pixel, an index into Palette16; row 0 at the top.
// The bottom-left pixel is the background a palette shows as transparent.
constexpr std::array<const char*, 24> IconRows = {
    "777777777777777777777777", "700000000000000007777777", "70FFFFFFFFFFFFFF07777777",
    "70F444444444444F07777777", "70F4FFF4FF4FFF4F07777777", "70F444444444444F07777777",
    "70FFFFFFFFFFFFFF07777777", "70FCCCCFCCCCFCCF07777777", "70FFFFFFFFFFFFFF07777777",
    "70F888F8888F888F07777777", "70FFFFFFFFFFFFFF07777777", "70F888F8888F888F07777777",
    "70FFFFFFFFFFFFFF07777777", "70F888F8888F888F07777777", "70FFFFFFFFFFFFFF07777777",
    "70F999F9999F999F07227722", "70FFFFFFFFFFFFFF07227722", "70F888F8888F888F07727727",
    "70FFFFFFFFFFFFFF07722227", "70F888F8888F888F07772277", "70FFFFFFFFFFFFFF07772277",
    "700000000000000007777777", "777777777777777777777777", "777777777777777777777777",
};

// The standard 16 colours as RGB: black, maroon, green, olive, navy, purple,
// teal, silver, grey, red, lime, yellow, blue, fuchsia, aqua, white.
constexpr std::array<quint32, 16> Palette16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

template <class T> void Put(QByteArray& Out, T Value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(Value, bytes);
    Out.append(bytes, sizeof(T));
}

int HexDigit(char C)
{
    return C <= '9' ? C - '0' : C - 'A' + 10;
}

// A bitmap file: file header, BITMAPINFOHEADER, 16 palette entries, then the
// rows from the bottom up, two pixels a byte, each row padded to 4 bytes.
QByteArray PaletteBitmap()
{
    constexpr int Size = 24;
    constexpr int RowBytes = (Size * 4 + 31) / 32 * 4;
    constexpr quint32 PixelsAt = 14 + 40 + 16 * 4;
    QByteArray bmp;
    bmp.append("BM", 2);
    Put<quint32>(bmp, PixelsAt + RowBytes * Size);
    Put<quint32>(bmp, 0);
    Put<quint32>(bmp, PixelsAt);
    Put<quint32>(bmp, 40);
    Put<qint32>(bmp, Size);
    Put<qint32>(bmp, Size);
    Put<quint16>(bmp, 1);
    Put<quint16>(bmp, 4);
    Put<quint32>(bmp, 0); // no compression
    Put<quint32>(bmp, RowBytes * Size);
    Put<qint32>(bmp, 2835); // 72 dots per inch
    Put<qint32>(bmp, 2835);
    Put<quint32>(bmp, 16);
    Put<quint32>(bmp, 0);
    for (quint32 rgb : Palette16)
        Put<quint32>(bmp, rgb); // stored as blue, green, red, 0
    for (int y = Size - 1; y >= 0; --y) {
        QByteArray row(RowBytes, '\0');
        for (int x = 0; x < Size; ++x)
            row[x / 2] = char(row[x / 2] | HexDigit(IconRows[size_t(y)][x]) << (x % 2 ? 0 : 4));
        bmp.append(row);
    }
    return bmp;
}

QByteArray Description()
{
    const QString text = VrexPackageDescription();
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

const TPackageUnit Units[] = {
    {"QZ_Pellion", &QZ_Pellion::Register},
    {"QZ_PellionProgress", nullptr},
    {"QZ_PellionPageView", nullptr},
    {"QZ_PellionPreView", nullptr},
    {"QZ_PellionEditor", &QZ_PellionEditor::Register},
};

const TPackageResource Resources[] = {
    {"DESCRIPTION", &Description},
    {"TVREX", &PaletteBitmap},
};

// Neither design-only nor run-only: one file serves the designer and programs.
const TPackageInfoTable PackageInfo = {
    PackageInfoVersion, Units, int(std::size(Units)), Resources, int(std::size(Resources)), false, false,
};
} // namespace

QString VrexMakerAddress()
{
    const QString set = qEnvironmentVariable("VREX_MAKER_URL");
    return set.isEmpty() ? QStringLiteral(QZ_VREX_MAKER_URL) : set;
}

QString VrexAboutVerb()
{
    return QStringLiteral("&About Vrex, by " QZ_VREX_MAKER "...");
}

QString VrexAboutText()
{
    return VrexPackageDescription() + u'\n' + VrexMakerAddress();
}

QString VrexPackageDescription()
{
    return QStringLiteral(QZ_VREX_DESCRIPTION);
}

extern "C" __attribute__((visibility("default"))) const TPackageInfoTable* VrexPackageInfo()
{
    return &PackageInfo;
}

} // namespace vrex
