// The format languages: the input is a format, a line feed, then an argument
// text; Format runs with the argument as a number, an integer and a text,
// FormatFloat and FormatDateTime with the number.
#include "FuzzSupport.h"
#include "SysUtils.h"

#include <QVariant>
#include <cstring>

using namespace vrex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QString input = QString::fromUtf8(Fuzz::Bytes(Data, Size));
    const qsizetype split = input.indexOf(u'\n');
    const QString format = split < 0 ? input : input.left(split);
    const QString argument = split < 0 ? QString() : input.mid(split + 1);
    bool ok = false;
    double number = argument.toDouble(&ok);
    if (!ok) number = double(argument.size()) * 1e7 - 3.5;
    const qlonglong integer = argument.toLongLong();
    for (const QVariantList& args : {QVariantList{number, integer, argument},
                                     QVariantList{integer, integer, number}, QVariantList{argument}}) {
        try {
            Format(format, args);
        } catch (const Exception&) {
        }
    }
    try {
        FormatFloat(format, number);
        FormatDateTime(format, number);
        FloatToStrF(number, TFloatFormat(quint64(integer) % 5), int(quint64(integer) % 40),
                    int(quint64(integer) % 20));
    } catch (const Exception&) {
    }
    return 0;
}
