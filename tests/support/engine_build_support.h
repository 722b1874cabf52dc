// Shared pieces of the measuring, layout and build tests: a machine-independent
// setting (fixed text metrics, a printer port without printers, a fixed
// clock), report fields made in one call, and the pages as text.
//
// Fixed metrics: every character 12 wide, every text 11 high, so a report's
// margin M is 12 div 4 = 3 and its row height RH is 11 + 2 * 3 = 17. Without
// a printer the page is 737 x 1056 in portrait.
#pragma once

#include "Printers.h"
#include "QZ_Pellion_State.h"
#include "SysUtils.h"
#include "engine_fixtures.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>

using namespace vrex;

// Fixed metrics with chosen widths for some texts, so that the worked
// examples' measures come out exactly.
class TTableMetrics : public TFixedTextMetrics
{
  public:
    TTableMetrics(int CharWidth, int Height, std::map<QString, int> Widths)
        : TFixedTextMetrics(CharWidth, Height, Height * 0.8), FWidths(std::move(Widths))
    {
    }
    int TextWidth(const TFont& Font, const QString& Text) const override
    {
        const auto it = FWidths.find(Text);
        return it != FWidths.end() ? it->second : TFixedTextMetrics::TextWidth(Font, Text);
    }

  private:
    std::map<QString, int> FWidths;
};

class EngineBuildTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetTextMetrics(std::make_unique<TFixedTextMetrics>(12, 11, 9));
        SetPrinterPort(std::make_unique<TRecordingPrinterPort>(TPrinterFigures{}, QStringList{}));
        SetNowFunction(&FixedNow);
        CurrentStyle = vrexFilledStyle;
    }
    void TearDown() override
    {
        SetTextMetrics(nullptr);
        SetPrinterPort(nullptr);
        SetNowFunction(nullptr);
    }
    // 15 March 2024, 10:30.
    static TDateTime FixedNow() { return EncodeDate(2024, 3, 15) + EncodeTime(10, 30, 0, 0); }
};

struct FieldSpec
{
    QString Name;
    QString Level;
    QString Display; // DisplayCode
    bool ShowCaption = false;
    TAlignment Alignment = taLeftJustify;
    bool Totalized = false;
    int SpanRows = 0;
    QString Caption; // empty: the data set's label
    bool Visible = true;
    bool IsPicture = false;
    QString Format;
};

inline TVrex_Field* AddField(TVrex& Vrex, const FieldSpec& Spec)
{
    TVrex_Field* f = Vrex.FFields->Add();
    f->SetFieldName(Spec.Name);
    f->FLevelCode = Spec.Level;
    f->FDisplayCode = Spec.Display;
    f->FShowCaption = Spec.ShowCaption;
    f->FAlignment = Spec.Alignment;
    f->SetTotalized(Spec.Totalized);
    f->FSpanRows = Spec.SpanRows;
    f->FCaption = Spec.Caption;
    f->FVisible = Spec.Visible;
    f->SetIsPicture(Spec.IsPicture);
    f->SetFormat(Spec.Format);
    return f;
}

// The records of a page, one line each, as the metafile dumps them.
inline QStringList PageLines(const TVrex& Vrex, int Page)
{
    return Vrex.FPages->GetItem(Page)->Dump().split(u'\n', Qt::SkipEmptyParts);
}

// The texts a page shows, in drawing order, with their points: "x,y text".
inline QStringList PageTexts(const TVrex& Vrex, int Page)
{
    QStringList texts;
    for (const QString& line : PageLines(Vrex, Page)) {
        if (!line.startsWith(QStringLiteral("text "))) continue;
        const int space = line.indexOf(u' ', 5);
        const int quote = line.indexOf(u'"');
        texts << line.mid(5, space - 5) + u' ' + line.mid(quote + 1, line.size() - quote - 2);
    }
    return texts;
}
