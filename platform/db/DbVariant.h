// Reading a variant where it holds its value, and writing a number into one
// that holds a number of its type: a walk reads every value of every record,
// so these steps avoid QVariant's conversions and the making and freeing of a
// new variant for each value. Only Qt's public API is used.
#pragma once

#include <QVariant>

namespace vrex {

// Whether V holds a T, null or not.
template <class T> inline bool VariantHolds(const QVariant& V)
{
    return V.metaType() == QMetaType::fromType<T>();
}

// Whether V, holding a value of a known type, is null.
inline bool VariantHeldIsNull(const QVariant& V)
{
    return V.isNull();
}

// The T that V holds; only after VariantHolds<T>(V).
template <class T> inline const T& VariantHeld(const QVariant& V)
{
    return *static_cast<const T*>(V.constData());
}

// V := Value. A V that holds a T already, and not a null one, takes the new
// value in place (QVariant::setValue reuses a variant of the same type that
// it does not share); any other is assigned anew, which also makes a null
// variant of the type a value.
template <class T> inline void VariantSet(QVariant& V, const T& Value)
{
    if (VariantHolds<T>(V) && !V.isNull())
        V.setValue(Value);
    else
        V = QVariant::fromValue(Value);
}

// To := From, copied in place when both hold a non-null integer or both a
// non-null real; anything else by QVariant's assignment.
inline void VariantAssign(QVariant& To, const QVariant& From)
{
    const QMetaType type = From.metaType();
    if (type == To.metaType() && !From.isNull() && !To.isNull()) {
        if (type == QMetaType::fromType<qlonglong>()) return To.setValue(VariantHeld<qlonglong>(From));
        if (type == QMetaType::fromType<double>()) return To.setValue(VariantHeld<double>(From));
    }
    To = From;
}

} // namespace vrex
