// The progress window of a report build: a small borderless window that
// stays on top in the middle of the screen and shows the stage of the build
// and a gauge. The build creates it without owner, advances it once per
// record of each pass and frees it in its finally step; while the build
// blocks the event loop the window repaints itself directly.
#pragma once

#include "VrexGlobal.h"

#include "QZ_Pellion.h"

#include <QWidget>

class QFrame;
class QLabel;

namespace vrex {

class TGauge;

// The stage captions, in the order of TVrex_ProgressType.
VREX_EXPORT QString ProgressCaption(TVrex_ProgressType Stage);

class VREX_EXPORT TfrmPellionProgress : public QWidget
{
  public:
    // A top-level window: no owner, no border, above every other window.
    TfrmPellionProgress();
    ~TfrmPellionProgress() override;

    void SetPellion(TVrex* Value) { FPellion = Value; }
    // Shows the stage and resets the gauge: 0..0 for opening the data set,
    // 0..2 x the record count for the build (one step per record of each
    // pass; indeterminate when the data set cannot count its records),
    // 0..page count for printing.
    void SetProgressType(TVrex_ProgressType Stage);
    // One step; the first step after a stage change repaints the caption.
    void IncProgress();

    // Components
    QFrame* Panel1 = nullptr;
    TGauge* Gauge = nullptr;
    QLabel* lblProgress = nullptr;

    // Showing waits for the window to be exposed and painted (see WaitUntilExposed).
    void setVisible(bool Visible) override;

  protected:
    void showEvent(QShowEvent* Event) override;

  private:
    static constexpr int kExposeWait = 1000; // milliseconds, at most, for the window to be mapped
    void CenterOnScreen();
    void WaitUntilExposed();
    TVrex* FPellion = nullptr;
    bool FStepped = false; // a step was made since the stage was set
};

// The unit's form variable; the engine keeps the window of a build in ProgressForm.
extern VREX_EXPORT TfrmPellionProgress* frmPellionProgress;

} // namespace vrex
