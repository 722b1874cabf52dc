// Texts kept one byte a character when every character is Latin-1: the
// check and the narrowing copy, eight characters at a time where the
// processor has SSE2 (every x86-64 one), with no branch per character.
#pragma once

#include <QStringView>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vrex {

inline bool IsLatin1(QStringView Text)
{
    const char16_t* p = Text.utf16();
    const qsizetype n = Text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    __m128i bits = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8)
        bits = _mm_or_si128(bits, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
    const __m128i high = _mm_and_si128(bits, _mm_set1_epi16(short(0xFF00)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) return false;
#endif
    char16_t rest = 0;
    for (; i < n; ++i)
        rest |= p[i];
    return rest <= 0xFF;
}

// Writes Text.size() bytes to Out; only for a text IsLatin1 holds of.
inline void NarrowLatin1(QStringView Text, char* Out)
{
    const char16_t* p = Text.utf16();
    const qsizetype n = Text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    // Every character is at most 0xFF, so packing with saturation keeps it.
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(Out + i), _mm_packus_epi16(v, v));
    }
#endif
    for (; i < n; ++i)
        Out[i] = char(p[i]);
}

} // namespace vrex
