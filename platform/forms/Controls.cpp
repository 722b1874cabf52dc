// The platform's gauge. Set on every record of a report build, so a change
// that does not alter what is shown costs no painting, and the bar paints at
// once at most every few hundredths of a second.
#include "Controls.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace vrex {

TGauge::TGauge(QWidget* Parent) : QWidget(Parent)
{
    FShown = ShownState();
}

void TGauge::SetMinValue(int Value)
{
    FMinValue = Value;
    SetProgress(FProgress); // keeps the progress in the new range and repaints when that shows
}

void TGauge::SetMaxValue(int Value)
{
    FMaxValue = Value;
    SetProgress(FProgress); // keeps the progress in the new range and repaints when that shows
}

void TGauge::SetProgress(int Value)
{
    // An invalid range has no bounds to keep the progress in; it keeps its value.
    if (FMaxValue >= FMinValue) Value = std::clamp(Value, FMinValue, FMaxValue);
    FProgress = Value;
    Changed();
}

void TGauge::SetIndeterminate(bool Value)
{
    FIndeterminate = Value;
    Changed();
}

int TGauge::PercentDone() const
{
    if (!ValidRange() || FMaxValue == FMinValue) return 0;
    return int((int64_t(FProgress) - FMinValue) * 100 / (int64_t(FMaxValue) - FMinValue));
}

QString TGauge::PercentText() const
{
    if (!ValidRange()) return QString();
    return QString::number(PercentDone()) + u'%';
}

void TGauge::SetShowText(bool Value)
{
    FShowText = Value;
    if (isVisible()) repaint();
}

void TGauge::SetForeColor(TColor Value)
{
    FForeColor = Value;
    if (isVisible()) repaint();
}

void TGauge::SetBackColor(TColor Value)
{
    FBackColor = Value;
    if (isVisible()) repaint();
}

int TGauge::FillWidth() const
{
    const int inner = std::max(0, width() - 2);
    if (!ValidRange() || FMaxValue == FMinValue) return 0;
    return int((int64_t(FProgress) - FMinValue) * inner / (int64_t(FMaxValue) - FMinValue));
}

TGauge::TShown TGauge::ShownState() const
{
    TShown shown;
    shown.Fill = FillWidth();
    shown.Percent = ValidRange() ? PercentDone() : -1;
    shown.Indeterminate = !ValidRange();
    return shown;
}

void TGauge::Changed()
{
    const TShown shown = ShownState();
    if (shown == FShown) return;
    const bool modeChanged = shown.Indeterminate != FShown.Indeterminate;
    FShown = shown;
    if (!isVisible()) return;
    // The caller may block the event loop, so the bar paints now rather than
    // waiting for it; but a build steps it on every record, and no more
    // paints than the eye can follow are made at once. A change in between
    // is scheduled: the next paint at once, or the event loop, shows it.
    const bool end = shown.Percent == 0 || shown.Percent == 100;
    if (!end && !modeChanged && FPaintedAtOnce.isValid() && FPaintedAtOnce.elapsed() < kPaintInterval) {
        update();
        return;
    }
    repaint();
    // From the end of the paint, so that a slow paint still leaves the caller its interval.
    FPaintedAtOnce.start();
}

void TGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(inner, ToQColor(FBackColor));
    if (!ValidRange()) {
        // No range: a striped bar, no percentage.
        painter.fillRect(inner, QBrush(ToQColor(FForeColor), Qt::BDiagPattern));
    } else {
        painter.fillRect(QRect(inner.left(), inner.top(), FillWidth(), inner.height()), ToQColor(FForeColor));
        if (FShowText && !inner.isEmpty()) {
            // The text in the font colour over the empty part and in the
            // background colour over the filled part, as the bar passes it.
            const QString text = PercentText();
            painter.setFont(font());
            painter.setPen(palette().color(QPalette::WindowText));
            painter.setClipRect(
                QRect(inner.left() + FillWidth(), inner.top(), inner.width(), inner.height()));
            painter.drawText(inner, Qt::AlignCenter, text);
            painter.setPen(ToQColor(FBackColor));
            painter.setClipRect(QRect(inner.left(), inner.top(), FillWidth(), inner.height()));
            painter.drawText(inner, Qt::AlignCenter, text);
            painter.setClipping(false);
        }
    }
    painter.setPen(ToQColor(clBlack));
    painter.drawRect(frame);
}

} // namespace vrex
