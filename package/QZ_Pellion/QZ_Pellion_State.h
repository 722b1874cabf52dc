// The engine's build state, for the engine's sources and the tests: the
// levels and displays a build groups the report fields into, the painters it
// lays the pages out with, the total lines, the texts a build keeps of the
// numbers it formatted, and the unit's shared variables. A program using the
// component needs none of it (see QZ_Pellion.h).
//
// Ownership: the component owns the level list, the painter lists and the
// grand-total line; a level owns its displays, painters and total line; a
// display and a level only refer to report fields, which belong to the
// collection. Painters refer to strings and pictures owned by these objects,
// which are all heap objects held by pointer, so they never move while
// painters exist. The F fields are public: the building steps of several
// classes read and write each other's state directly, and the tests look at
// it too.
#pragma once

#include "QZ_Pellion.h"

#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace vrex {

// How a painter draws its rect.
enum TVrex_RectType
{
    vrexrFilled,       // filled with the painter's colour
    vrexrEmpty,        // nothing
    vrexrImage,        // the picture at the top-left corner, scaled to the rect's height
    vrexrStretchImage, // the picture stretched to the whole rect
    vrexrGradientLR,   // colour to white in 50 bands, left to right
    vrexrGradientTB,   // the same, top to bottom
};

VREX_EXPORT const TTypeInfo* TypeInfoVrexRectType();

// ---------------------------------------------------------------------------
// Unit variables, shared by every component of the process.

// The style most recently given to any SetStyle; every new painter takes its
// rect kind from it. vrexFilledStyle before the first.
extern VREX_EXPORT TVrex_ReportStyle CurrentStyle;
// True from the start of a layout-only build until the start of the next real
// build: picture and total checks then decide by field definitions.
extern VREX_EXPORT bool DesignPreview;
// The progress window of the build in progress, or none.
extern VREX_EXPORT TfrmPellionProgress* ProgressForm;

// Text x position for an alignment between Left and Right: Left + Margin,
// Right - Margin, or the centre (margin not counted, div truncating).
VREX_EXPORT int AlignPos(TAlignment Alignment, int Margin, int Left, int Right);
// Text-align flags for an alignment: 0 (TA_LEFT), 2 (TA_RIGHT), 6 (TA_CENTER), with TA_TOP.
VREX_EXPORT int GetTA(TAlignment Alignment);
// Sets a data set's open state on the way out of a build step. While an
// exception is already passing (Unwinding), a failure here is dropped, so
// the first failure is the one that reaches the caller.
VREX_EXPORT void RestoreActive(TDataSet* DataSet, bool Active, bool Unwinding);
// Fills Rect with Steps bands (at least 1) from StartColor to EndColor, left
// to right when Horizontal, else top to bottom, drawn off screen and copied
// to the canvas in one block. Inside the unit the painters' gradients use it.
VREX_EXPORT void GradientRect(TCanvas* Canvas, const TRect& Rect, TColor StartColor, TColor EndColor,
                              int Steps, bool Horizontal);

// ---------------------------------------------------------------------------
// Lists

// References to report fields; owns nothing.
class VREX_EXPORT TVrex_Field_List : public TRefList<TVrex_Field>
{
  public:
    void SetDisplay(TVrex_Display* ADisplay) { FDisplay = ADisplay; }

    // Build state
    TVrex_Display* FDisplay = nullptr; // the owning display; none for a level's list
};

class VREX_EXPORT TVrex_Display_List : public TOwningList<TVrex_Display>
{
  public:
    TVrex_Display* AddItem(); // a new display of FLevel, appended
    void SetLevel(TVrex_Level* ALevel) { FLevel = ALevel; }
    // Replaces the display at Index; the one it held goes back to the caller.
    std::unique_ptr<TVrex_Display> SetItem(int Index, std::unique_ptr<TVrex_Display> Item)
    {
        return PutObject(Index, std::move(Item));
    }

    // Build state
    TVrex_Level* FLevel = nullptr;
};

class VREX_EXPORT TVrex_Level_List : public TOwningList<TVrex_Level>
{
  public:
    TVrex_Level* AddItem(); // a new level of FVrex, appended
    // The first level whose fields changed since the previous record, else
    // the last level; none for an empty list.
    TVrex_Level* GetBreakLevel() const;
    // Measures the total lines of every level but the last that prints totals.
    void ComputeTotalWidth();
    std::unique_ptr<TVrex_Level> SetItem(int Index, std::unique_ptr<TVrex_Level> Item)
    {
        return PutObject(Index, std::move(Item));
    }

    // Build state
    TVrex* FVrex = nullptr;
};

// ---------------------------------------------------------------------------
// Painters: one drawing primitive of a page, an optional rect and an optional
// single-line text. The text and the picture are referred to, never owned.

class VREX_EXPORT TVrex_Painter
{
  public:
    TVrex_Painter(); // defaults; the rect kind from CurrentStyle
    ~TVrex_Painter();

    QString GetText() const; // a copy of the referenced text; empty without one
    void Paint(TCanvas* Canvas) const;
    void SetCaption(const QString& Value); // own copy, then refer to it
    void SetOriginPoint(const TPoint& P);
    void SetOriginRect(const TRect& R);
    void SetRectType(TVrex_RectType Value);
    void SetStartPoint(const TPoint& P);

    // Build state (logical units, 93 per printer inch)
    int FX = 0; // text point: origin point plus start point
    int FY = 0;
    int FStartX = 0;
    int FStartY = 0;
    TRect FRect;                    // origin rect moved by the start point
    const QString* FText = nullptr; // not owned; none means no text
    int FOriginX = 0;
    int FOriginY = 0;
    TRect FOriginRect;
    int FTextAlign = 0; // 0 TA_LEFT, 2 TA_RIGHT, 6 TA_CENTER, always with TA_TOP
    TColor FColor = clNone;
    TColor FFontColor = clBlack;
    TPicture* FPicture = nullptr; // not owned
    TVrex_RectType FRectType = vrexrFilled;
    QString FCaption;
};

class VREX_EXPORT TVrex_Painter_List : public TOwningList<TVrex_Painter>
{
  public:
    TVrex_Painter* AddItem();
    void Paint(TCanvas* Canvas) const;
    // Every painter to the start point (0, Row * RowHeight).
    void SetStartPoint(int Row, int RowHeight);
};

// ---------------------------------------------------------------------------
// Totals

class VREX_EXPORT TVrex_Total
{
  public:
    explicit TVrex_Total(TVrex_Field* AField);
    ~TVrex_Total();

    void Inc(TVrex_Level* BreakLevel); // none adds without filter
    void Inc(int BreakIndex);          // the break level's index; -1 adds without filter
    void Reset();
    void GetDisplayText(); // FDisplayText from FValue
    void ComputeWidth();
    void BuildPainter(TVrex_Painter_List* List);

    // Build state
    TVrex* FVrex = nullptr;
    double FValue = 0;
    TVrex_Field* FField = nullptr; // not owned
    int FLevelIndex = -1;          // the index of the field's level, fixed for the build
    QString FDisplayText;
};

// One total line.
class VREX_EXPORT TVrex_Total_List : public TOwningList<TVrex_Total>
{
  public:
    TVrex_Total* AddItem(TVrex_Field* AField);
    void Inc(TVrex_Level* BreakLevel);
    void Inc(int BreakIndex); // the break level's index; -1 adds without filter
    // Zeroes every total unless ALevel is given and lies outside BreakLevel.
    void Reset(TVrex_Level* ALevel, TVrex_Level* BreakLevel);
    void GetDisplayText();
    void ComputeWidth();
    void BuildPainters(TVrex_Painter_List* List);

    // Build state
    TVrex* FVrex = nullptr;
    QString FCaption; // the level code, or the grand-total caption
};

// ---------------------------------------------------------------------------
// Levels and displays: the shape of the report, rebuilt by every build.

class VREX_EXPORT TVrex_Display
{
  public:
    TVrex_Display();
    ~TVrex_Display();

    void SetLevel(TVrex_Level* ALevel) { FLevel = ALevel; }
    TVrex* Vrex() const; // the level's component; none without a level
    bool GetShowRowCaptions() const;
    void Preliminary();
    void Compute();
    int xpos() const;
    // Rows the display takes as a block of the page head: at least one.
    int HeadBlockRows() const { return FRows > 0 ? FRows : 1; }
    void BuildTotals(TVrex_Total_List* Totals);
    void BuildPainters(int& Row, int& Col);
    void RowsBuildPainters(int& Row, int& X, TVrex_Field* Field, int Index);

    // Build state
    QString FCaption;
    TRect FRect;
    int FLabelsWidth = 0;
    int FWidth = 0;
    int FRows = 0;
    int FTitleWidth = 0;
    int FMaxLabelWidth = 0;
    int FMaxDataWidth = 0;
    std::unique_ptr<TVrex_Field_List> FFields; // visible fields, in collection order
    TVrex_Level* FLevel = nullptr;
};

class VREX_EXPORT TVrex_Level
{
  public:
    explicit TVrex_Level(TVrex* AVrex);
    ~TVrex_Level();

    int Index() const; // position in the component's FLevels; -1 when not there
    bool GetIsChanged() const;
    QString GetDisplayName() const { return FLevelCode; }
    void Preliminary();
    void BuildTotals();
    void Compute();
    void BuildPainters(int& Row, int& Col);

    // Build state
    std::unique_ptr<TVrex_Field_List> FFields; // every enabled field of the run
    QString FLevelCode;
    bool FIsDetail = true;
    std::unique_ptr<TVrex_Display_List> FDisplays;
    std::unique_ptr<TVrex_Painter_List> FPainters;
    std::unique_ptr<TVrex_Total_List> FTotals;
    std::unique_ptr<TVrex_Painter_List> FTotalPainters;
    bool FHasTotals = false;
    TRect FRect;
    TVrex* FVrex = nullptr;
};

// ---------------------------------------------------------------------------
// Number texts of a report field

// The display texts a build made of the numbers of a report field, by value,
// with their widths once measured, so that a value seen before (on
// another record, or in the other pass) is neither formatted nor measured
// again. Emptied at the start of every build.
struct TVrex_NumberText
{
    QString Text;
    int Width = -1; // the text's width on the build's canvas; -1 until measured
};
// The texts by value (an integer, or the bits of a real): open addressing
// over a table at most half full, the texts themselves in a deque, so
// that a text's address stays while others are added.
class VREX_EXPORT TVrex_NumberTexts
{
  public:
    TVrex_NumberText* Find(qint64 Key);
    TVrex_NumberText* Add(qint64 Key, const QString& Text); // a key not there yet
    size_t Count() const { return FTexts.size(); }
    void Clear();

  private:
    struct TSlot
    {
        qint64 Key = 0;
        uint32_t Text = 0; // index in FTexts + 1; 0 for an empty slot
    };
    void Place(const TSlot& Slot);
    size_t Home(qint64 Key) const { return size_t((uint64_t(Key) * 0x9E3779B97F4A7C15ull) >> FShift); }
    std::vector<TSlot> FSlots;
    int FShift = 64;
    std::deque<TVrex_NumberText> FTexts;
};

// The texts of one report field's numbers, integers and reals apart.
struct TVrex_FieldTexts
{
    TVrex_NumberTexts FIntegerTexts;
    TVrex_NumberTexts FRealTexts;
};

} // namespace vrex
