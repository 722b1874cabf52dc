// For the sources of this folder: the published-property table of a window
// class that publishes nothing beyond its parent's, and the widget class
// whose paint and size hint a control supplies.
#pragma once

#include "VrexGlobal.h"

#include "TypInfo.h"

#include <QWidget>
#include <functional>

class QPainter;

namespace vrex {

#define VREX_FORMS_PROPS(Class, Parent)                                                                      \
    const TPropTable& Class::StaticProps()                                                                   \
    {                                                                                                        \
        static const TPropTable t(&Parent::StaticProps(), {});                                               \
        return t;                                                                                            \
    }

// A plain widget that paints through its control.
class VREX_EXPORT TPaintedWidget : public QWidget
{
  public:
    std::function<void(QPainter&)> Paint;

  protected:
    void paintEvent(QPaintEvent* Event) override;
};

} // namespace vrex
