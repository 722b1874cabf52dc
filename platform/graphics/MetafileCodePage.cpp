// Text of a WMF file in the Windows code page of its font's character set.
// A WMF text record holds bytes, not Unicode: the player decodes them by the
// charset of the font record selected. The writer picks, for each text, the
// first code page that holds every character of it (the font's own charset
// first, then the Western, Central European, Cyrillic, Greek, ... pages), and
// gives the font record that charset; the reader decodes by it. The code
// pages come from the C library's iconv.
#include "MetafileFormat.h"

#include <iconv.h>

namespace vrex {

using namespace MetafileFormat;

namespace {

struct TCodePage
{
    int Charset;
    const char* Name; // for iconv
};

// In the order they are tried after the font's own charset.
constexpr TCodePage kCodePages[] = {
    {ANSI_CHARSET, "CP1252"}, {238, "CP1250"}, {204, "CP1251"}, {161, "CP1253"}, {162, "CP1254"},
    {186, "CP1257"},          {177, "CP1255"}, {178, "CP1256"}, {163, "CP1258"}, {222, "CP874"},
    {128, "CP932"},           {134, "CP936"},  {129, "CP949"},  {136, "CP950"},
};

const char* CodePageName(int Charset)
{
    for (const TCodePage& page : kCodePages)
        if (page.Charset == Charset) return page.Name;
    return nullptr;
}

// One iconv conversion descriptor, closed on every way out.
class TConverter
{
  public:
    TConverter(const char* To, const char* From) : FHandle(iconv_open(To, From)) {}
    ~TConverter()
    {
        if (Valid()) iconv_close(FHandle);
    }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;
    bool Valid() const { return FHandle != iconv_t(-1); }
    // The whole of In converted; false when any of it has no equivalent.
    bool Convert(const QByteArray& In, QByteArray& Out)
    {
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
        Out.resize(In.size() * 4 + 16);
        char* in = const_cast<char*>(In.constData());
        size_t inLeft = size_t(In.size());
        char* out = Out.data();
        size_t outLeft = size_t(Out.size());
        if (iconv(FHandle, &in, &inLeft, &out, &outLeft) == size_t(-1) ||
            iconv(FHandle, nullptr, nullptr, &out, &outLeft) == size_t(-1))
            return false;
        Out.resize(Out.size() - qsizetype(outLeft));
        return true;
    }

  private:
    iconv_t FHandle;
};

// S in code page Name, with the bytes each character takes; false when the
// page lacks one of its characters.
bool Encode(const QString& S, const char* Name, TCodePageText& Result)
{
    TConverter converter(Name, "UTF-16LE");
    if (!converter.Valid()) return false;
    Result.Bytes.clear();
    Result.CharBytes.clear();
    QByteArray piece;
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QByteArray unit(reinterpret_cast<const char*>(S.constData() + i), 2);
        if (!converter.Convert(unit, piece) || piece.isEmpty()) return false;
        Result.Bytes += piece;
        Result.CharBytes.push_back(int(piece.size()));
    }
    return true;
}

} // namespace

TCodePageText MetafileFormat::ToCodePage(const QString& S, int PreferredCharset)
{
    TCodePageText result;
    if (const char* own = CodePageName(PreferredCharset); own && Encode(S, own, result)) {
        result.Charset = PreferredCharset;
        return result;
    }
    for (const TCodePage& page : kCodePages)
        if (page.Charset != PreferredCharset && Encode(S, page.Name, result)) {
            result.Charset = page.Charset;
            return result;
        }
    result.Charset = ANSI_CHARSET;
    result.Bytes = ToCp1252(S);
    result.CharBytes.assign(size_t(S.size()), 1);
    return result;
}

QString MetafileFormat::FromCodePage(const QByteArray& Bytes, int Charset)
{
    const char* name = CodePageName(Charset);
    if (!name || Charset == ANSI_CHARSET) return FromCp1252(Bytes);
    TConverter converter("UTF-16LE", name);
    QByteArray utf16;
    if (!converter.Valid() || !converter.Convert(Bytes, utf16)) return FromCp1252(Bytes);
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

} // namespace vrex
