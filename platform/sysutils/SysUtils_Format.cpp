// Format: the platform's printf-like directives over a list of variants.
// "%" [index ":"] ["-"] [width] ["." precision] type, where index, width and
// precision may be "*" (taken from the next argument). Types: d u x (integer
// arguments), e f g n m (floating-point arguments), s (text), and %% for "%".
#include "SysUtils.h"

#include <limits>

namespace vrex {

namespace {

// Expands a format string by copying plain text and replacing each directive with one converted
// argument. Format builds a TFormatter for a single call, and Run hands over to Directive at each
// "%" that does not start "%%". Directive parses the optional parts in order, then passes the
// argument to Convert and pads the result. All of them share two cursors, one into the format and
// one into the arguments. The type tests on top make a mismatched argument raise EConvertError
// rather than be coerced.
bool IsInteger(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsWide(const QVariant& v)
{
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::ULongLong ||
           (sizeof(long) == 8 && (v.typeId() == QMetaType::Long || v.typeId() == QMetaType::ULong));
}

bool IsFloat(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool IsText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray ||
           v.typeId() == QMetaType::QChar;
}

// An integer argument as the unsigned value the platform shows for %u and
// %x: 32 bits for the ordinary integer types, 64 for the wide ones.
quint64 Unsigned(const QVariant& v)
{
    if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong) return v.toULongLong();
    const qint64 value = v.toLongLong();
    return IsWide(v) ? quint64(value) : quint64(quint32(value));
}

class TFormatter
{
  public:
    TFormatter(const QString& Fmt, const QVariantList& Args) : F(Fmt), A(Args) {}

    QString Run()
    {
        QString out;
        while (I < F.size()) {
            const QChar c = F[I++];
            if (c != u'%') {
                // Handled before Directive, so "%%" uses up no argument.
                out += c;
            } else if (I < F.size() && F[I] == u'%') {
                out += u'%';
                ++I;
            } else {
                out += Directive();
            }
        }
        return out;
    }

  private:
    // Being noreturn, it lets Convert end its failing branches without returning a value.
    [[noreturn]] void Fail() const
    {
        throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(F));
    }

    const QVariant& NextArgument()
    {
        if (Next >= A.size()) Fail();
        return A[Next++];
    }

    // Reads digits or "*"; -1 when there are none. A width or precision
    // beyond kLargest, written or taken from an argument, is refused.
    int Number()
    {
        constexpr int kLargest = 100000;
        if (I < F.size() && F[I] == u'*') {
            ++I;
            const QVariant& v = NextArgument();
            if (!IsInteger(v)) Fail();
            const qlonglong n = v.toLongLong();
            if (n > kLargest || n < -kLargest) Fail();
            return int(n);
        }
        int value = -1;
        // isDigit also accepts digits of other scripts, so the bound of 128 keeps this to ASCII 0
        // to 9.
        for (; I < F.size() && F[I].isDigit() && F[I].unicode() < 128; ++I) {
            value = (value < 0 ? 0 : value) * 10 + F[I].digitValue();
            // Checked after every digit, so value never exceeds 100000 before the next
            // multiplication and the int cannot overflow.
            if (value > kLargest) Fail();
        }
        return value;
    }

    QString Directive()
    {
        // The first number may be an index or the width; only a following ":" tells which. In
        // "%1:8s" it is the index 1, in "%8s" the width 8.
        int width = Number();
        if (I < F.size() && F[I] == u':') {
            ++I;
            if (width < 0) Fail();
            // Later directives carry on from here: "%1:s %s" takes arguments 1 and 2, counted from
            // zero.
            Next = width;
            width = -1;
        }
        bool left = false;
        if (width < 0 && I < F.size() && F[I] == u'-') {
            left = true;
            ++I;
        }
        if (width < 0) width = Number();
        int precision = -1;
        if (I < F.size() && F[I] == u'.') {
            ++I;
            // A "." without digits means precision 0, as does a negative "*" value; -1 is kept for
            // no precision at all.
            precision = std::max(Number(), 0);
        }
        if (I >= F.size()) Fail();
        const char type = char(F[I++].toLower().unicode());
        // The value is taken last, so "%*.*f" consumes width, precision and value in that order.
        QString text = Convert(type, NextArgument(), precision);
        // Width only pads with spaces; longer text is never cut.
        if (text.size() < width) text = left ? text.leftJustified(width) : text.rightJustified(width);
        return text;
    }

    QString Convert(char Type, const QVariant& v, int Precision)
    {
        switch (Type) {
        case 'd':
        case 'u':
        case 'x': {
            if (!IsInteger(v)) Fail();
            bool negative = false;
            QString digits;
            if (Type == 'x') {
                digits = QString::number(Unsigned(v), 16).toUpper();
            } else if (Type == 'u') {
                digits = QString::number(Unsigned(v));
            } else if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong) {
                // Kept apart from the signed path, where values above the qint64 maximum would
                // turn negative.
                digits = QString::number(v.toULongLong());
            } else {
                const qint64 value = v.toLongLong();
                negative = value < 0;
                // Subtracting as unsigned gives the magnitude even of the lowest qint64, whose
                // plain negation would overflow.
                digits = QString::number(negative ? quint64(0) - quint64(value) : quint64(value));
            }
            // Precision is a minimum digit count. The sign is added afterwards, so -5 with "%.3d"
            // becomes "-005".
            if (digits.size() < Precision) digits.prepend(QString(Precision - digits.size(), u'0'));
            return negative ? u'-' + digits : digits;
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm': {
            // Integers are refused here, so an Int 5 under "%f" raises the error.
            if (!IsFloat(v)) Fail();
            const long double value = v.toDouble();
            // Precision is passed as the third argument for e and g, 15 by default, but as the
            // fourth for the others, where the default is 2 or, for m, CurrencyDecimals.
            switch (Type) {
            case 'e':
                return FloatToStrF(value, ffExponent, Precision < 0 ? 15 : Precision, 3);
            case 'g':
                return FloatToStrF(value, ffGeneral, Precision < 0 ? 15 : Precision, 3);
            case 'f':
                return FloatToStrF(value, ffFixed, 18, Precision < 0 ? 2 : Precision);
            case 'n':
                return FloatToStrF(value, ffNumber, 18, Precision < 0 ? 2 : Precision);
            default:
                return FloatToStrF(value, ffCurrency, 18,
                                   Precision < 0 ? FormatSettings.CurrencyDecimals : Precision);
            }
        }
        case 's': {
            if (!IsText(v)) Fail();
            const QString text =
                v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
            // For text, precision is a maximum length: "%.3s" turns "abcdef" into "abc".
            return Precision >= 0 ? text.left(Precision) : text;
        }
        default:
            Fail();
        }
    }

    // Held by reference, so the caller's string and list must outlive the formatter.
    const QString& F;
    const QVariantList& A;
    int I = 0;    // position in the format
    int Next = 0; // index of the next argument
};

} // namespace

QString Format(const QString& Fmt, const QVariantList& Args)
{
    return TFormatter(Fmt, Args).Run();
}

} // namespace vrex
