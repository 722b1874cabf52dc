// Controls of the platform layer that Qt has no twin for, and the modal
// results that windows, buttons and message boxes return.
//
// TGauge: a horizontal progress bar with the percentage written across it.
// It repaints itself at once (QWidget::repaint) whenever what it shows
// changes, so that it stays current while the caller blocks the event loop
// for the length of a report build.
#pragma once

#include "Graphics.h"

#include <QWidget>

// The result of a modal window, a button or a message box.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

class TGauge : public QWidget
{
  public:
    explicit TGauge(QWidget* Parent = nullptr);

    // The range. Progress is kept within MinValue .. MaxValue; a range whose
    // maximum lies below its minimum cannot be shown and is drawn like an
    // indeterminate gauge.
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    int Progress() const { return FProgress; }
    void SetProgress(int Value);
    void AddProgress(int Value) { SetProgress(FProgress + Value); }

    // No known range: a striped bar without a percentage; Progress is kept.
    bool Indeterminate() const { return FIndeterminate; }
    void SetIndeterminate(bool Value);

    // Whole percent of the range done, 0 for an empty or invalid range.
    int PercentDone() const;
    // The text written across the bar: "42%", empty while indeterminate.
    QString PercentText() const;
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value);

    TColor ForeColor() const { return FForeColor; }
    void SetForeColor(TColor Value);
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor Value);

  protected:
    void paintEvent(QPaintEvent* Event) override;

  private:
    bool ValidRange() const { return !FIndeterminate && FMaxValue >= FMinValue; }
    // What the bar shows: the filled pixels and the text.
    struct TShown
    {
        int Fill = -1;
        int Percent = -1;
        bool Indeterminate = false;
        friend bool operator==(const TShown&, const TShown&) = default;
    };
    TShown ShownState() const;
    int FillWidth() const; // filled pixels of the inner bar
    // Repaints at once when what the bar shows changed since the last paint.
    void Changed();

    int FMinValue = 0;
    int FMaxValue = 100;
    int FProgress = 0;
    bool FIndeterminate = false;
    bool FShowText = true;
    TColor FForeColor = clBlack;
    TColor FBackColor = clWhite;
    TShown FShown; // at the last change
};
