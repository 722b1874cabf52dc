// The spin edit over QSpinBox; its range is the whole int range when the
// platform's bounds do not apply.
#include "Spin.h"

#include "FormsClass.h"

#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>
#include <climits>

namespace vrex {

// Wraps a QSpinBox and keeps its range in step with two bounds that may come in either order. Each
// bound setter stores its field and calls ApplyRange, while SetValue passes through CheckValue,
// which follows the same rule. The box holds the value, so without it Value reads 0.
VREX_FORMS_PROPS(TSpinEdit, TWinControl)

TSpinEdit::TSpinEdit(TComponent* AOwner) : TWinControl(AOwner)
{
    auto* box = new QSpinBox;
    box->resize(121, 22);
    SetWidget(box);
    FColor = clWindow;
    ApplyRange();
    QObject::connect(box, &QSpinBox::valueChanged, box, [this] {
        SafeCall(this, [this] {
            if (OnChange) OnChange(this);
        });
    });
}

QSpinBox* TSpinEdit::Box() const
{
    return static_cast<QSpinBox*>(FWidget.data());
}

int TSpinEdit::CheckValue(int Value) const
{
    if (FMinValue == FMaxValue) return Value;
    // Bounds 5 and 0 work as 0 to 5, so 9 becomes 5.
    return std::clamp(Value, std::min(FMinValue, FMaxValue), std::max(FMinValue, FMaxValue));
}

void TSpinEdit::ApplyRange()
{
    if (!Box()) return;
    if (FMinValue == FMaxValue)
        Box()->setRange(INT_MIN, INT_MAX);
    else
        Box()->setRange(std::min(FMinValue, FMaxValue), std::max(FMinValue, FMaxValue));
}

// Takes effect at once: with a maximum of 0, a minimum of 10 gives 0 to 10, and a current value of
// 20 drops to 10.
void TSpinEdit::SetMinValue(int Value)
{
    FMinValue = Value;
    ApplyRange();
}

void TSpinEdit::SetMaxValue(int Value)
{
    FMaxValue = Value;
    ApplyRange();
}

// The value of the text as it stands: the spin box keeps its last valid
// value while its text is empty or no number, but a text that is no whole
// number is 0, kept within the bounds.
int TSpinEdit::Value() const
{
    if (!Box()) return 0;
    bool ok = false;
    const int value = Box()->cleanText().toInt(&ok);
    return CheckValue(ok ? value : 0);
}

void TSpinEdit::SetValue(int Value)
{
    if (Box()) Box()->setValue(CheckValue(Value));
}

void TSpinEdit::SetIncrement(int Value)
{
    FIncrement = Value;
    if (Box()) Box()->setSingleStep(Value);
}

void TSpinEdit::SetMaxLength(int Value)
{
    FMaxLength = Value;
    // The length limit belongs to the line edit inside the spin box, so it is looked up as a
    // child.
    if (QLineEdit* edit = Box() ? Box()->findChild<QLineEdit*>() : nullptr)
        edit->setMaxLength(Value > 0 ? Value : 32767);
}

} // namespace vrex
