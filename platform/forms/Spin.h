// TSpinEdit: an integer edit with up and down arrows. As the platform has
// it, the bounds apply only when MinValue and MaxValue differ; with both
// equal (both 0, say) any value is taken.
#pragma once

#include "VrexGlobal.h"

#include "Controls.h"

class QSpinBox;

namespace vrex {

class VREX_EXPORT TSpinEdit : public TWinControl
{
  public:
    VREX_PERSISTENT(TSpinEdit, TWinControl)
    explicit TSpinEdit(TComponent* AOwner);
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    int Value() const; // a text that is no whole number gives 0, within the bounds
    // Kept within the bounds when they apply.
    void SetValue(int Value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value); // characters that can be typed; 0: no limit
    // The value the bounds leave of Value.
    int CheckValue(int Value) const;
    TNotifyEvent OnChange;

  private:
    QSpinBox* Box() const;
    void ApplyRange();
    int FMinValue = 0;
    int FMaxValue = 0;
    int FIncrement = 1;
    int FMaxLength = 0;
};

} // namespace vrex
