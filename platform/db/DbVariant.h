// Reading a variant's kind once and its value where it holds it, and writing
// a number into one that holds a number of its type: a walk reads every value
// of every record, so a value's type and null state are asked of Qt once
// (TVariantKind) and kept beside the variant wherever it is written again,
// and a number goes into a variant that holds one in place. Only Qt's public
// API is used.
#pragma once

#include "Db.h"

#include <QVariant>

namespace vrex {

// The T that V holds; only where its kind Holds<T>().
template <class T> inline const T& VariantHeld(const QVariant& V)
{
    return *static_cast<const T*>(V.constData());
}

// V := Value, where Kind is V's kind, which becomes that of a T. A V that
// holds a T already, and not a null one, takes the value in place
// (QVariant::setValue reuses a variant of the same type that it does not
// share); any other is assigned anew, which also makes a null variant of the
// type a value.
template <class T> inline void VariantSet(QVariant& V, TVariantKind& Kind, const T& Value)
{
    if (Kind.HoldsValue<T>()) {
        V.setValue(Value);
    } else {
        V = QVariant::fromValue(Value);
        Kind = {QMetaType::fromType<T>(), false};
    }
}

// To := From, where ToKind is To's kind and FromKind From's; ToKind becomes
// FromKind. A non-null integer or real goes in place into a To that holds a
// non-null number of its type; anything else by QVariant's assignment.
inline void VariantAssign(QVariant& To, TVariantKind& ToKind, const QVariant& From,
                          const TVariantKind& FromKind)
{
    if (FromKind.HoldsValue<qlonglong>() && ToKind.HoldsValue<qlonglong>()) {
        To.setValue(VariantHeld<qlonglong>(From));
    } else if (FromKind.HoldsValue<double>() && ToKind.HoldsValue<double>()) {
        To.setValue(VariantHeld<double>(From));
    } else {
        To = From;
        ToKind = FromKind;
    }
}

} // namespace vrex
