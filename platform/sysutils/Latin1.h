// Texts kept one byte a character when every character is Latin-1: the
// check and the narrowing copy, with no branch per character (the texts
// kept are short, and mostly Latin-1).
#pragma once

#include <QStringView>

inline bool IsLatin1(QStringView Text)
{
    char16_t bits = 0;
    for (const QChar c : Text)
        bits |= c.unicode();
    return bits <= 0xFF;
}

// Writes Text.size() bytes to Out; only for a text IsLatin1 holds of.
inline void NarrowLatin1(QStringView Text, char* Out)
{
    for (const QChar c : Text)
        *Out++ = char(c.unicode());
}
