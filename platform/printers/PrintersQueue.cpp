// Reads a CUPS queue's declared figures through the destination API (the
// scheduler answers from the queue's PPD or the printer's IPP attributes).
#include "PrintersQueue.h"

#ifdef VREX_HAVE_CUPS
#include <cups/cups.h>

#include <memory>

namespace vrex {

namespace {

struct TDestFree
{
    void operator()(cups_dest_t* Dest) const { cupsFreeDests(1, Dest); }
};
struct TDinfoFree
{
    void operator()(cups_dinfo_t* Info) const { cupsFreeDestInfo(Info); }
};
struct THttpClose
{
    void operator()(http_t* Http) const { httpClose(Http); }
};

bool ReadResolution(cups_dest_t* Dest, cups_dinfo_t* Info, TQueueFigures& F)
{
    ipp_attribute_t* attr = cupsFindDestDefault(CUPS_HTTP_DEFAULT, Dest, Info, "printer-resolution");
    if (!attr || ippGetValueTag(attr) != IPP_TAG_RESOLUTION) return false;
    int yres = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    int xres = ippGetResolution(attr, 0, &yres, &units);
    if (units == IPP_RES_PER_CM) { // dots per centimetre to dots per inch
        xres = int(xres * 2.54 + 0.5);
        yres = int(yres * 2.54 + 0.5);
    }
    F.DpiX = xres;
    F.DpiY = yres;
    return xres > 0 && yres > 0;
}

// The queue's media-default by name: cupsGetDestMediaDefault would answer
// with the locale's paper (Letter in the C locale) instead.
const char* DefaultMedia(http_t* Http, cups_dest_t* Dest, cups_dinfo_t* Info)
{
    ipp_attribute_t* media = cupsFindDestDefault(Http, Dest, Info, "media");
    return media ? ippGetString(media, 0, nullptr) : nullptr;
}

bool ReadMedia(cups_dest_t* Dest, cups_dinfo_t* Info, const QString& Media, TQueueFigures& F)
{
    const QByteArray chosen = Media.toUtf8();
    const char* name = Media.isEmpty() ? DefaultMedia(CUPS_HTTP_DEFAULT, Dest, Info) : chosen.constData();
    cups_size_t size{};
    if (!name || !cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, Dest, Info, name, 0, &size)) return false;
    if (size.width <= 0 || size.length <= 0) return false;
    // CUPS gives hundredths of a millimetre.
    F.Media = QString::fromUtf8(size.media);
    F.SizeMm = QSizeF(size.width / 100.0, size.length / 100.0);
    F.MarginsMm = QMarginsF(size.left / 100.0, size.top / 100.0, size.right / 100.0, size.bottom / 100.0);
    return true;
}

} // namespace

std::optional<TQueueFigures> QueueFigures(const QString& Name, const QString& Media)
{
    const QByteArray name = Name.toUtf8();
    const std::unique_ptr<cups_dest_t, TDestFree> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr));
    if (!dest) return std::nullopt;
    const std::unique_ptr<cups_dinfo_t, TDinfoFree> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info) return std::nullopt;
    TQueueFigures f;
    if (!ReadResolution(dest.get(), info.get(), f) || !ReadMedia(dest.get(), info.get(), Media, f))
        return std::nullopt;
    return f;
}

std::vector<TQueuePaper> QueuePapers(const QString& Name)
{
    // The media's names are localized through a connection of one's own: on
    // CUPS_HTTP_DEFAULT cupsLocalizeDestMedia answers nothing.
    const std::unique_ptr<http_t, THttpClose> http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr));
    if (!http) return {};
    const QByteArray name = Name.toUtf8();
    const std::unique_ptr<cups_dest_t, TDestFree> dest(
        cupsGetNamedDest(http.get(), name.constData(), nullptr));
    if (!dest) return {};
    const std::unique_ptr<cups_dinfo_t, TDinfoFree> info(cupsCopyDestInfo(http.get(), dest.get()));
    if (!info) return {};
    ipp_attribute_t* supported = cupsFindDestSupported(http.get(), dest.get(), info.get(), "media");
    const char* defaultMedia = DefaultMedia(http.get(), dest.get(), info.get());
    const QByteArray byDefault = defaultMedia ? QByteArray(defaultMedia) : QByteArray();
    std::vector<TQueuePaper> papers;
    for (int i = 0, n = supported ? ippGetCount(supported) : 0; i < n; ++i) {
        const char* media = ippGetString(supported, i, nullptr);
        cups_size_t size{};
        // custom_min_... and custom_max_... bound the custom sizes and have none.
        if (!media || !cupsGetDestMediaByName(http.get(), dest.get(), info.get(), media, 0, &size)) continue;
        if (size.width <= 0 || size.length <= 0) continue;
        const char* local = cupsLocalizeDestMedia(http.get(), dest.get(), info.get(), 0, &size);
        papers.push_back(TQueuePaper{QString::fromUtf8(media),
                                     QString::fromUtf8(local && *local ? local : media), byDefault == media});
    }
    return papers;
}

QString LastQueueError()
{
    // Statuses up to 0x00FF are successes; a held job is one too.
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return QString();
    const char* text = cupsLastErrorString();
    return text && *text ? QString::fromUtf8(text) : QString::fromUtf8(ippErrorString(cupsLastError()));
}

#else

std::optional<TQueueFigures> QueueFigures(const QString&, const QString&)
{
    return std::nullopt;
}

std::vector<TQueuePaper> QueuePapers(const QString&)
{
    return {};
}

QString LastQueueError()
{
    return QString();
}

#endif

} // namespace vrex
