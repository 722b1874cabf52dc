// Reading a variant where it holds its value, and writing a number into one
// that holds a number of its type, without the calls into Qt that QVariant's
// own type, null, conversion and assignment functions make: a walk reads
// every value of every record, so these few steps are inline.
#pragma once

#include <QVariant>

namespace vrex {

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

// V := Value. A V that holds a T already, stored within the variant, takes
// the new value in place; any other is assigned anew.
template <class T> inline void VariantSet(QVariant& V, const T& Value)
{
    static_assert(QVariant::Private::CanUseInternalSpace<T>);
    QVariant::Private& d = V.data_ptr();
    if (d.typeInterface() == QMetaType::fromType<T>().iface()) {
        d.set(Value);
        d.is_null = false;
    } else {
        V = QVariant::fromValue(Value);
    }
}

// To := From, copied in place when both hold an integer or both a real
// (values stored within the variant); anything else by QVariant's assignment.
inline void VariantAssign(QVariant& To, const QVariant& From)
{
    QVariant::Private& to = To.data_ptr();
    const QVariant::Private& from = From.data_ptr();
    const auto* type = from.typeInterface();
    if (type == to.typeInterface() &&
        (type == QMetaType::fromType<qlonglong>().iface() || type == QMetaType::fromType<double>().iface())) {
        to.data = from.data;
        to.is_null = from.is_null;
    } else {
        To = From;
    }
}

} // namespace vrex
