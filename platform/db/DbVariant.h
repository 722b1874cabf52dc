// Reading a variant where it holds its value, without the calls into Qt that
// QVariant's own type, null and conversion functions make: a walk reads every
// value of every record, so these few checks are inline.
#pragma once

#include <QVariant>

// Whether V holds a T, null or not.
template <class T> inline bool VariantHolds(const QVariant& V)
{
    return V.data_ptr().typeInterface() == QMetaType::fromType<T>().iface();
}

// Whether V, holding a value of a known type, is null: then it is also
// QVariant::isNull() (which adds the checks for no type and null pointers).
inline bool VariantHeldIsNull(const QVariant& V)
{
    return V.data_ptr().is_null;
}

// The T that V holds; only after VariantHolds<T>(V).
template <class T> inline const T& VariantHeld(const QVariant& V)
{
    return V.data_ptr().get<T>();
}
