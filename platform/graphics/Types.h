// Geometry value types of the platform: integer points and rects whose right
// and bottom edges are exclusive, as the drawing routines treat them.
//
// Sizes and edges that pass the ends of int (a rect from the far left to the
// far right of the integers) saturate at INT_MIN and INT_MAX instead of
// wrapping.
#pragma once

#include "VrexGlobal.h"

#include <climits>

namespace vrex {

// V clamped to the range of int.
constexpr int SaturatedInt(long long V)
{
    return V > INT_MAX ? INT_MAX : V < INT_MIN ? INT_MIN : int(V);
}

struct VREX_EXPORT TPoint
{
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct VREX_EXPORT TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return SaturatedInt((long long)Right - Left); }
    int Height() const { return SaturatedInt((long long)Bottom - Top); }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TPoint Point(int X, int Y) { return TPoint{X, Y}; }
inline TRect Rect(int Left, int Top, int Right, int Bottom) { return TRect{Left, Top, Right, Bottom}; }
inline TRect Bounds(int Left, int Top, int Width, int Height)
{
    return TRect{Left, Top, SaturatedInt((long long)Left + Width), SaturatedInt((long long)Top + Height)};
}
inline void OffsetRect(TRect& R, int DX, int DY)
{
    R.Left += DX;
    R.Right += DX;
    R.Top += DY;
    R.Bottom += DY;
}
// Inside when Left <= X < Right and Top <= Y < Bottom.
inline bool PtInRect(const TRect& R, const TPoint& P)
{
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

} // namespace vrex
