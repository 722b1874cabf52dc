// The stored form: a component tree written to and read from the platform's
// text form format through the property tables (TypInfo.h).
//
//   object Vrex1: TVrex
//     Tag = 3
//     Fields = <
//       item
//         Alignment = taRightJustify
//         FieldName = 'CustNo'
//       end>
//     Font.Name = 'Arial'
//     Title.Strings = (
//       'Customers')
//     Logo.Data = {0A54...}
//   end
#pragma once

#include "VrexGlobal.h"

#include "Classes.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace vrex {

// Values of a property defined through DefineProperties.
class VREX_EXPORT TReader
{
  public:
    virtual ~TReader() = default;
    virtual QString ReadString() = 0;
    virtual int64_t ReadInteger() = 0;
    virtual void ReadListBegin() = 0;
    virtual bool EndOfList() = 0;
    virtual void ReadListEnd() = 0;
};

class VREX_EXPORT TWriter
{
  public:
    virtual ~TWriter() = default;
    virtual void WriteString(const QString& Value) = 0;
    virtual void WriteInteger(int64_t Value) = 0;
    virtual void WriteListBegin() = 0;
    virtual void WriteListEnd() = 0;
};

// Given to TPersistent::DefineProperties while an object is written or read.
// HasData says whether the property is written at all.
class VREX_EXPORT TFiler
{
  public:
    virtual ~TFiler() = default;
    virtual void DefineProperty(const QString& Name, std::function<void(TReader&)> ReadData,
                                std::function<void(TWriter&)> WriteData, bool HasData) = 0;
    virtual void DefineBinaryProperty(const QString& Name, std::function<void(const QByteArray&)> ReadData,
                                      std::function<QByteArray()> WriteData, bool HasData) = 0;
};

// ---------------------------------------------------------------------------
// The text form: reading and writing a component tree.

// A broken stored form; the message names the line, "Line 12: ...".
class VREX_EXPORT EReadError : public Exception
{
  public:
    using Exception::Exception;
};

// A component tree that cannot be written so that it reads back.
class VREX_EXPORT EWriteError : public Exception
{
  public:
    using Exception::Exception;
};

// The form text of Root: its published properties in table order, then its
// owned (named) components as nested object blocks. A property holding a
// component is written as that component's name; EWriteError "Vrex1.DataSet
// refers to a component without a name" when a component of the tree has
// none, and "Vrex1.DataSet refers to Query1, a name that finds another
// component" when the name would resolve to another (ResolveReference).
// An unnamed component outside the tree is not written.
VREX_EXPORT QString WriteComponentText(const TComponent* Root);
// The component a reference by Name in the form of Root is to: one of the
// components Root owns at any depth, the nearest first (a child named like
// the form is a block of its own, so the name is the child's), then Root
// itself, then one owned by Root's owner; none when there is none. The
// reader resolves every reference so, and the writer writes a reference
// only when its name finds the component it refers to.
VREX_EXPORT TComponent* ResolveReference(const TComponent* Root, const QString& Name);

// Creates the root of Text by its registered class, owned by Owner, reads
// its properties and children, resolves the references by name, then runs
// Loaded on every component read. On any error (EReadError) every component
// the read created is freed and nothing is returned. The error names its
// line, after the file the text came from when FileName is given:
// "/forms/Unit1.dfm: Line 38: Unexpected end of text".
VREX_EXPORT TComponent* ReadComponentText(const QString& Text, TComponent* Owner,
                                          const QString& FileName = QString());
// Reads Text into an existing Root, as a form loads itself: the header's class
// must be Root's class. Children named like an existing child of the same
// class are read into it; the others are created. On an error the components
// the read created are freed; what it changed in existing ones stays.
VREX_EXPORT void ReadComponentTextInto(const QString& Text, TComponent* Root,
                                       const QString& FileName = QString());

} // namespace vrex
