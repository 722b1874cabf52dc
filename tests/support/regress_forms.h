// The stored forms of tests/data/regress/form/ read through the form
// reader: the error each one fails with.
#pragma once

#include "Streaming.h"
#include "regress_files.h"

#include <memory>

using namespace vrex;

// The path of the regression form Name.
inline QString RegressFormPath(const QString& Name)
{
    return RegressDir(QStringLiteral("form")) + u'/' + Name;
}

// The message of the EReadError that reading the regression form Name
// raises (the reader told the file's path when WithPath); empty when it reads.
inline QString FormReadError(const QString& Name, bool WithPath = false)
{
    const QString text = QString::fromUtf8(RegressFile(QStringLiteral("form"), Name));
    try {
        std::unique_ptr<TComponent> read(
            ReadComponentText(text, nullptr, WithPath ? RegressFormPath(Name) : QString()));
        return QString();
    } catch (const EReadError& e) {
        return e.Message();
    }
}
