// The progress window. Every record of a build passes IncProgress twice, so a
// step does no more than move the gauge, which paints only when what it
// shows changes.
#include "QZ_PellionProgress.h"

#include "Controls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace vrex {

TfrmPellionProgress* frmPellionProgress = nullptr;

namespace {
QFont ProgressFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

void SetColors(QWidget* Widget, QPalette::ColorRole Role, TColor Color)
{
    QPalette palette = Widget->palette();
    palette.setColor(Role, ToQColor(Color));
    Widget->setPalette(palette);
}
} // namespace

QString ProgressCaption(TVrex_ProgressType Stage)
{
    switch (Stage) {
    case vrexOpenDataSet:
        return QStringLiteral("Open Dataset");
    case vrexProgressBuild:
        return QStringLiteral("Building Report");
    case vrexProgressPrint:
        return QStringLiteral("Printing Report");
    }
    return QString();
}

TfrmPellionProgress::TfrmPellionProgress()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Vrex PreView"));
    setFixedSize(322, 77);
    setAutoFillBackground(true);
    SetColors(this, QPalette::Window, clWindow);

    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, 0, 322, 77);
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setLineWidth(1);
    Panel1->setAutoFillBackground(true);
    SetColors(Panel1, QPalette::Window, TColor(0xFF8080));

    Gauge = new TGauge(Panel1);
    Gauge->setGeometry(10, 40, 300, 25);
    Gauge->setFont(ProgressFont());
    Gauge->SetForeColor(clNavy);
    SetColors(Gauge, QPalette::WindowText, clNavy);
    Gauge->SetMaxValue(300);
    Gauge->SetProgress(0);

    lblProgress = new QLabel(Panel1);
    lblProgress->setGeometry(10, 10, 300, 16);
    lblProgress->setAlignment(Qt::AlignCenter);
    lblProgress->setFont(ProgressFont());
    SetColors(lblProgress, QPalette::WindowText, clWhite);
}

TfrmPellionProgress::~TfrmPellionProgress() = default;

// Under a window manager a window just shown is mapped a little later, and
// what is painted before it is exposed never reaches the screen. Since the
// build handles no events while it runs, the window waits when it is shown
// and at the start of a stage until it is exposed (never longer than a second) and
// then paints itself whole.
void TfrmPellionProgress::WaitUntilExposed()
{
    if (!isVisible() || !windowHandle()) return;
    QElapsedTimer waited;
    waited.start();
    while (!windowHandle()->isExposed() && waited.elapsed() < kExposeWait)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents,
                                        20);
    if (windowHandle()->isExposed()) repaint();
}

void TfrmPellionProgress::SetProgressType(TVrex_ProgressType Stage)
{
    int maximum = 0;
    bool known = true;
    switch (Stage) {
    case vrexOpenDataSet:
        break;
    case vrexProgressBuild: {
        // A data set that cannot count its records says -1: there is no range
        // to show, and the build goes on with an indeterminate gauge.
        const int64_t records = FPellion->DataSet()->RecordCount();
        known = records >= 0;
        maximum = known ? int(std::min<int64_t>(records * 2, INT32_MAX)) : 0;
        break;
    }
    case vrexProgressPrint:
        maximum = FPellion->FPages->Count();
        break;
    }
    lblProgress->setText(ProgressCaption(Stage));
    Gauge->SetIndeterminate(!known);
    Gauge->SetMinValue(0);
    Gauge->SetMaxValue(maximum);
    Gauge->SetProgress(0);
    FStepped = false;
    WaitUntilExposed();
}

void TfrmPellionProgress::IncProgress()
{
    if (!FStepped) {
        // The stage's caption reaches the screen although no event is handled.
        if (lblProgress->isVisible()) lblProgress->repaint();
        FStepped = true;
    }
    Gauge->AddProgress(1);
}

void TfrmPellionProgress::setVisible(bool Visible)
{
    QWidget::setVisible(Visible);
    if (Visible) WaitUntilExposed();
}

void TfrmPellionProgress::showEvent(QShowEvent* Event)
{
    CenterOnScreen();
    QWidget::showEvent(Event);
}

void TfrmPellionProgress::CenterOnScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

} // namespace vrex
