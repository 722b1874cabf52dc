// Colours in the stored form and on the screen; fonts' size and height.
#include "Graphics.h"

#include <gtest/gtest.h>

using namespace vrex;

// Every row is checked both ways, so its text must be the exact spelling ColorToString writes. An
// alias such as clLtGray cannot be a row, because it reads as a colour but writes back as
// clSilver.
TEST(Colors, NamesAndNumbersRoundTrip)
{
    struct Case
    {
        TColor Value;
        const char* Text;
    };
    const Case cases[] = {
        {clNavy, "clNavy"},
        {clYellow, "clYellow"},
        {clBlack, "clBlack"},
        {clSilver, "clSilver"},
        {clWindowText, "clWindowText"},
        {clBtnFace, "clBtnFace"},
        {clNone, "clNone"},
        {clDefault, "clDefault"},
        {0x123456, "$00123456"},
        {clInfoBk, "clInfoBk"},
        {TColor(0x80000040), "$80000040"},
    };
    for (const Case& c : cases) {
        // All rows share the two checks below, so the trace is what tells which colour failed.
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ColorToString(c.Value), QString::fromLatin1(c.Text));
        EXPECT_EQ(StringToColor(QString::fromLatin1(c.Text)), c.Value);
    }
}

TEST(Colors, IdentMapOfTheStoredForm)
{
    const TTypeInfo* info = TypeInfoColor();
    ASSERT_EQ(info->Kind, tkInteger);
    EXPECT_EQ(info->Name, QStringLiteral("TColor"));
    ASSERT_NE(info->Idents, nullptr);
    QString name;
    // The stored number keeps blue in the high byte: 0x800000 is blue 128 with no green or red,
    // hence navy.
    EXPECT_TRUE(info->Idents->IntToIdent(0x800000, name));
    EXPECT_EQ(name, QStringLiteral("clNavy"));
    EXPECT_FALSE(info->Idents->IntToIdent(0x800001, name)); // written as a number
    int64_t value = 0;
    EXPECT_TRUE(info->Idents->IdentToInt(QStringLiteral("CLRED"), value)); // letter case is ignored
    EXPECT_EQ(value, 0x0000FF);
    EXPECT_TRUE(IdentToColor(QStringLiteral("clLtGray"), value)); // an alias reads, its twin's name writes
    EXPECT_EQ(ColorToString(TColor(value)), QStringLiteral("clSilver"));
    EXPECT_FALSE(info->Idents->IdentToInt(QStringLiteral("clNavyBlue"), value));
}

TEST(Colors, StringToColorAcceptsNumbersAndRejectsJunk)
{
    EXPECT_EQ(StringToColor(QStringLiteral("8388608")), clNavy);
    EXPECT_EQ(StringToColor(QStringLiteral("$FF")), clRed);
    // A system colour has its top bit set, so it is negative as a signed decimal: -2147483648 + 15
    // is 0x8000000F.
    EXPECT_EQ(StringToColor(QStringLiteral("-2147483633")), clBtnFace);
    // The name must carry its cl prefix, since a bare colour word is an error and not a near
    // match.
    EXPECT_THROW(StringToColor(QStringLiteral("navy")), EConvertError);
    EXPECT_THROW(StringToColor(QString()), EConvertError);
}

TEST(Colors, ColorToRGBResolvesSystemColoursOnly)
{
    EXPECT_EQ(ColorToRGB(clNavy), clNavy);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack); // the palette's text colour
    const TColor face = ColorToRGB(clBtnFace);
    // An unresolved system colour would be negative. The face colour depends on the palette, so
    // its range is checked and not an exact value.
    EXPECT_GE(face, 0);
    EXPECT_LE(face, 0xFFFFFF);
    EXPECT_EQ(ToQColor(clNavy), QColor(0, 0, 128)); // BGR order
    EXPECT_EQ(ToQColor(clNone).alpha(), 0);
    EXPECT_EQ(QColorToColor(QColor(1, 2, 3)), 0x030201);
}

TEST(Fonts, DefaultsAndSizeHeightRelation)
{
    TFont f;
    EXPECT_EQ(f.Name(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(f.Size(), 8);
    // 8 * 96 / 72 = 10.67, rounded to 11; the minus sign marks an em height and not a cell height.
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.PixelsPerInch(), 96);
    EXPECT_EQ(f.Color(), clWindowText);
    EXPECT_EQ(f.Charset(), DEFAULT_CHARSET);

    f.SetSize(10);
    EXPECT_EQ(f.Height(), -13); // 10 * 96 / 72 = 13.33
    f.SetPixelsPerInch(300);    // a plain store
    EXPECT_EQ(f.Height(), -13);
    EXPECT_EQ(f.Size(), 3); // 13 * 72 / 300 = 3.12
    f.SetSize(12);
    // SetSize uses the resolution in force when it is called: 12 * 300 / 72 = 50.
    EXPECT_EQ(f.Height(), -50);
}

TEST(Fonts, AssignCopiesAttributesButNotResolution)
{
    TFont source;
    source.SetName(QStringLiteral("Arial"));
    source.SetHeight(-20);
    source.SetStyle(FontStyle(fsBold) | FontStyle(fsItalic));
    source.SetColor(clRed);
    source.SetCharset(0);
    source.SetPixelsPerInch(300);
    TFont target;
    int changes = 0;
    // Hooked up before Assign, so that each notification the copy raises is counted.
    target.OnChange = [&] { ++changes; };
    target.Assign(&source);
    EXPECT_EQ(target.Name(), QStringLiteral("Arial"));
    EXPECT_EQ(target.Height(), -20);
    EXPECT_EQ(target.Style(), FontStyle(fsBold) | FontStyle(fsItalic));
    EXPECT_EQ(target.Color(), clRed);
    EXPECT_EQ(target.Charset(), 0);
    // The height is copied in pixels, so at its own 96 dots per inch the target has size 20 * 72 /
    // 96 = 15.
    EXPECT_EQ(target.PixelsPerInch(), 96);
    // Several attributes change, yet the listener hears of them once.
    EXPECT_EQ(changes, 1);

    TBrush brush;
    EXPECT_THROW(target.Assign(&brush), EConvertError);
}

TEST(Fonts, PublishedInStoredOrder)
{
    TFont f;
    QStringList names;
    for (const TPropInfo& p : f.Props().All())
        names << p.Name;
    EXPECT_EQ(names, (QStringList{"Charset", "Color", "Height", "Name", "Pitch", "Size", "Style"}));
    // Find ignores letter case, and the type is compared by address, so TypeInfoColor must keep
    // returning the same object.
    EXPECT_EQ(f.Props().Find(QStringLiteral("color"))->PropType, TypeInfoColor());
    const TPropInfo* style = f.Props().Find(QStringLiteral("Style"));
    EXPECT_EQ(style->PropType->Kind, tkSet);
    // A set property is written as its bit mask through the ordinal setter, and must reach the
    // same field Style() reads.
    style->SetOrd(&f, FontStyle(fsUnderline));
    EXPECT_EQ(f.Style(), FontStyle(fsUnderline));
}

TEST(Fonts, QtFontBySignedPixelHeight)
{
    TFont f;
    f.SetName(QStringLiteral("Arial"));
    f.SetHeight(-11);
    QFont q = f.ToQFont();
    EXPECT_EQ(q.pixelSize(), 11);
    EXPECT_EQ(q.hintingPreference(), QFont::PreferNoHinting);
    f.SetHeight(20); // a cell height: the em is smaller
    // The QFont is a value taken at the time of the call, so it is fetched again after each change
    // to f.
    q = f.ToQFont();
    EXPECT_GT(q.pixelSize(), 12);
    EXPECT_LT(q.pixelSize(), 20);
    f.SetStyle(FontStyle(fsBold) | FontStyle(fsStrikeOut));
    q = f.ToQFont();
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.strikeOut());
    EXPECT_FALSE(q.italic());
}

// SameKey stands in for comparing keys wherever fonts are matched.
TEST(Fonts, SameKeyAgreesWithTheKey)
{
    const std::function<void(TFont&)> changes[] = {
        [](TFont& f) { f.SetName(QStringLiteral("Verdana")); },
        [](TFont& f) { f.SetHeight(-12); },
        [](TFont& f) { f.SetStyle(FontStyle(fsItalic)); },
        [](TFont& f) { f.SetCharset(ANSI_CHARSET); },
        [](TFont& f) { f.SetPitch(fpFixed); },
        [](TFont& f) { f.SetColor(clRed); },       // not part of the key
        [](TFont& f) { f.SetPixelsPerInch(300); }, // nor this
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        // Fresh default fonts each round, so a and b differ by the one change under test.
        TFont a, b;
        changes[i](b);
        // The two answers are compared with each other, so a row holds whether or not its
        // attribute belongs to the key.
        EXPECT_EQ(a.SameKey(b), a.Key() == b.Key());
        EXPECT_EQ(b.SameKey(a), a.SameKey(b));
        EXPECT_TRUE(b.SameKey(b));
    }
}

TEST(Brushes, ColourMakesAClearBrushSolid)
{
    TBrush b;
    b.SetStyle(bsClear);
    // clNone is the exception: setting it leaves a clear brush clear, while a real colour such as
    // clRed turns it solid.
    b.SetColor(clNone);
    EXPECT_EQ(b.Style(), bsClear);
    b.SetColor(clRed);
    EXPECT_EQ(b.Style(), bsSolid);
}
