// Colours: the platform's $00BBGGRR values, their names in the stored form,
// and system colours resolved through the application palette.
#include "Graphics.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace vrex {

namespace {

// One row of the table that ColorToIdent searches by value and IdentToColor by name. Both scan
// from the top and stop at the first match, so appending a second name for an old value changes
// reading but not writing.
struct TColorName
{
    TColor Value;
    const char* Name;
};

// The order decides the name of a value with two names (clSilver before clLtGray).
constexpr std::array ColorNames = {
    TColorName{clBlack, "clBlack"},
    TColorName{clMaroon, "clMaroon"},
    TColorName{clGreen, "clGreen"},
    TColorName{clOlive, "clOlive"},
    TColorName{clNavy, "clNavy"},
    TColorName{clPurple, "clPurple"},
    TColorName{clTeal, "clTeal"},
    TColorName{clGray, "clGray"},
    TColorName{clSilver, "clSilver"},
    TColorName{clRed, "clRed"},
    TColorName{clLime, "clLime"},
    TColorName{clYellow, "clYellow"},
    TColorName{clBlue, "clBlue"},
    TColorName{clFuchsia, "clFuchsia"},
    TColorName{clAqua, "clAqua"},
    TColorName{clWhite, "clWhite"},
    TColorName{clMoneyGreen, "clMoneyGreen"},
    TColorName{clSkyBlue, "clSkyBlue"},
    TColorName{clCream, "clCream"},
    TColorName{clMedGray, "clMedGray"},
    TColorName{clActiveBorder, "clActiveBorder"},
    TColorName{clActiveCaption, "clActiveCaption"},
    TColorName{clAppWorkSpace, "clAppWorkSpace"},
    TColorName{clBackground, "clBackground"},
    TColorName{clBtnFace, "clBtnFace"},
    TColorName{clBtnHighlight, "clBtnHighlight"},
    TColorName{clBtnShadow, "clBtnShadow"},
    TColorName{clBtnText, "clBtnText"},
    TColorName{clCaptionText, "clCaptionText"},
    TColorName{clDefault, "clDefault"},
    TColorName{clGrayText, "clGrayText"},
    TColorName{clHighlight, "clHighlight"},
    TColorName{clHighlightText, "clHighlightText"},
    TColorName{clInactiveBorder, "clInactiveBorder"},
    TColorName{clInactiveCaption, "clInactiveCaption"},
    TColorName{clInactiveCaptionText, "clInactiveCaptionText"},
    TColorName{clInfoBk, "clInfoBk"},
    TColorName{clInfoText, "clInfoText"},
    TColorName{clMenu, "clMenu"},
    TColorName{clMenuText, "clMenuText"},
    TColorName{clNone, "clNone"},
    TColorName{clScrollBar, "clScrollBar"},
    TColorName{cl3DDkShadow, "cl3DDkShadow"},
    TColorName{cl3DLight, "cl3DLight"},
    TColorName{clWindow, "clWindow"},
    TColorName{clWindowFrame, "clWindowFrame"},
    TColorName{clWindowText, "clWindowText"},
    TColorName{clLtGray, "clLtGray"},
    TColorName{clDkGray, "clDkGray"},
};

// Packs red into the low byte, green into the next and blue above them: Bgr(10, 36, 106) gives
// $6A240A. The parts are not masked, so each must be 0 to 255 or it spills into its neighbour.
constexpr TColor Bgr(int R, int G, int B)
{
    return TColor(R | (G << 8) | (B << 16));
}

// The classic desktop scheme, by system colour index, for colours the
// palette has no role for (and for a process without a GUI application).
constexpr std::array<TColor, 25> ClassicColors = {
    Bgr(212, 208, 200), Bgr(58, 110, 165),  Bgr(10, 36, 106),   Bgr(128, 128, 128), Bgr(212, 208, 200),
    Bgr(255, 255, 255), Bgr(0, 0, 0),       Bgr(0, 0, 0),       Bgr(0, 0, 0),       Bgr(255, 255, 255),
    Bgr(212, 208, 200), Bgr(212, 208, 200), Bgr(128, 128, 128), Bgr(10, 36, 106),   Bgr(255, 255, 255),
    Bgr(212, 208, 200), Bgr(128, 128, 128), Bgr(128, 128, 128), Bgr(0, 0, 0),       Bgr(212, 208, 200),
    Bgr(255, 255, 255), Bgr(64, 64, 64),    Bgr(212, 208, 200), Bgr(0, 0, 0),       Bgr(255, 255, 225),
};

// The palette role of a system colour index; false when none stands for it.
bool PaletteRole(int Index, QPalette::ColorGroup& Group, QPalette::ColorRole& Role)
{
    // Set before the switch, so Group is written even when the result is false. Role is not, so a
    // caller may read it only after true.
    Group = QPalette::Active;
    switch (Index) {
    case 4:
        Role = QPalette::Window;
        return true; // clMenu
    case 5:
        Role = QPalette::Base;
        return true; // clWindow
    case 7:
        Role = QPalette::WindowText;
        return true; // clMenuText
    case 8:
        Role = QPalette::Text;
        return true; // clWindowText
    case 13:
        Role = QPalette::Highlight;
        return true; // clHighlight
    case 14:
        Role = QPalette::HighlightedText;
        return true; // clHighlightText
    case 15:
        Role = QPalette::Button;
        return true; // clBtnFace
    case 16:
        Role = QPalette::Mid;
        return true; // clBtnShadow
    case 17:         // clGrayText
        // Greyed text is the one colour here taken from the disabled group; the other cases keep
        // the active one.
        Group = QPalette::Disabled;
        Role = QPalette::Text;
        return true;
    case 18:
        Role = QPalette::ButtonText;
        return true; // clBtnText
    case 20:
        Role = QPalette::Light;
        return true; // clBtnHighlight
    case 21:
        Role = QPalette::Shadow;
        return true; // cl3DDkShadow
    case 22:
        Role = QPalette::Midlight;
        return true; // cl3DLight
    case 23:
        Role = QPalette::ToolTipText;
        return true; // clInfoText
    case 24:
        Role = QPalette::ToolTipBase;
        return true; // clInfoBk
    default:
        return false;
    }
}

// Reads a decimal number, or a hexadecimal one after $ or 0x, with blanks around it allowed. Value
// is overwritten even when the result is false.
bool ParseColorNumber(const QString& S, int64_t& Value)
{
    QString t = S.trimmed();
    bool negative = t.startsWith(u'-');
    // The sign comes off before the prefix is tested, so "-$10" is read as hexadecimal and gives
    // -16.
    if (negative || t.startsWith(u'+')) t = t.mid(1);
    bool ok = false;
    if (t.startsWith(u'$'))
        Value = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        Value = t.mid(2).toLongLong(&ok, 16);
    else
        Value = t.toLongLong(&ok, 10);
    if (negative) Value = -Value;
    return ok && !t.isEmpty();
}

} // namespace

// Resolves a system colour, which is a negative value with its index in the low byte; other values
// come back unchanged. For example, $FF000005 is negative as a TColor and has index 5: the
// palette's Base colour, or white from ClassicColors without an application.
TColor ColorToRGB(TColor Color)
{
    if (Color >= 0) return Color;
    const int index = Color & 0xFF;
    // Keeps the array access below in range; an index of 25 or more becomes black.
    if (index >= int(ClassicColors.size())) return clBlack;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    // The application is tested first because the palette is read only when one exists. An index
    // without a role, such as 3, falls through to the classic scheme.
    if (qGuiApp && PaletteRole(index, group, role))
        return QColorToColor(QGuiApplication::palette().color(group, role));
    return ClassicColors[size_t(index)];
}

QColor ToQColor(TColor Color)
{
    // Tested before resolving, since the colour built below is always opaque.
    if (Color == clNone) return QColor(Qt::transparent);
    const TColor rgb = ColorToRGB(Color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Alpha is dropped, so a transparent QColor comes back as 0 and not as clNone.
TColor QColorToColor(const QColor& Color)
{
    return Bgr(Color.red(), Color.green(), Color.blue());
}

// Color must be sign-extended as a TColor is: the unsigned reading of a system colour, such as
// 4278190085, matches no row. Ident is left alone when nothing matches.
bool ColorToIdent(int64_t Color, QString& Ident)
{
    for (const auto& c : ColorNames)
        if (c.Value == Color) {
            Ident = QString::fromLatin1(c.Name);
            return true;
        }
    return false;
}

// Case is ignored but blanks are not, so " clRed" is not found. Color is unchanged on failure.
bool IdentToColor(const QString& Ident, int64_t& Color)
{
    for (const auto& c : ColorNames)
        if (Ident.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0) {
            Color = c.Value;
            return true;
        }
    return false;
}

QString ColorToString(TColor Color)
{
    QString name;
    if (ColorToIdent(Color, name)) return name;
    // The cast to unsigned writes a negative value as its eight-digit bit pattern, without a minus
    // sign. An unnamed Bgr(58, 110, 165) becomes "$00A56E3A".
    return QStringLiteral("$%1").arg(uint32_t(Color), 8, 16, QLatin1Char('0')).toUpper();
}

TColor StringToColor(const QString& S)
{
    int64_t value = 0;
    if (IdentToColor(S, value)) return TColor(value);
    // The range spans signed and unsigned 32-bit values, so both spellings of a system colour are
    // accepted.
    if (!ParseColorNumber(S, value) || value < INT32_MIN || value > UINT32_MAX)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(S));
    // Wraps the upper half to negative: "$FF000005" and "-16777211" give the same colour.
    return TColor(uint32_t(value));
}

const TTypeInfo* TypeInfoColor()
{
    // Static because its address is passed on below, and declared first so that it exists by then.
    // Both are built once, on the first call.
    static const TIdentMap idents{ColorToIdent, IdentToColor};
    static const TTypeInfo* info = MakeIdentTypeInfo(QStringLiteral("TColor"), &idents);
    return info;
}

} // namespace vrex
