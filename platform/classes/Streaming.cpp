// The form writer: a component tree as text, through the property tables.
//
//   object Root: TClass          one block per component, owned ones nested
//     Prop = value               published properties in table order
//     Font.Name = 'Arial'        nested objects as dotted properties
//     Fields = <                 collections, one item block per item
//       item
//         Alignment = taCenter
//       end>
//     Title.Strings = (          DefineProperties: lists of values
//       'line')
//     Logo.Data = {              binary: hex digits, 64 per line
//       0A1B...}
//   end
#include "Streaming.h"

#include "TypInfo.h"

#include <QLocale>
#include <QStringList>

namespace vrex {

namespace {

constexpr int kChunk = 64; // characters of a string, or hex digits, per line

bool IsPrintableAscii(QChar c)
{
    return c.unicode() >= 32 && c.unicode() < 127;
}

// A string literal: printable ASCII runs quoted ('' for a quote), every
// other character as #code, the pieces adjacent ('a'#13#10'b').
QString EncodePiece(QStringView s)
{
    if (s.isEmpty()) return QStringLiteral("''");
    QString out;
    bool quoted = false;
    for (QChar c : s) {
        if (IsPrintableAscii(c)) {
            if (!quoted) out += u'\'';
            quoted = true;
            out += c;
            if (c == u'\'') out += u'\'';
        } else {
            if (quoted) out += u'\'';
            quoted = false;
            out += u'#' + QString::number(c.unicode());
        }
    }
    if (quoted) out += u'\'';
    return out;
}

// The literal of S cut into pieces of at most kChunk characters, which the
// writer joins with + over several lines.
QStringList EncodeString(const QString& S)
{
    if (S.isEmpty()) return {QStringLiteral("''")};
    QStringList pieces;
    for (qsizetype i = 0; i < S.size(); i += kChunk)
        pieces << EncodePiece(QStringView(S).mid(i, kChunk));
    return pieces;
}

// A component held by a property is written by name, whoever owns it: it
// is stored in its own object block, or belongs to the form's owner. Its
// properties are never written inline, since the reader would set them on
// a component that the reference has not found.
const TComponent* AsReference(const TPersistent* Value)
{
    return dynamic_cast<const TComponent*>(Value);
}

QString OrdinalText(const TTypeInfo* Type, int64_t Value)
{
    if (Type->Kind == tkEnumeration) {
        const QString name = GetEnumName(Type, int(Value));
        return name.isEmpty() ? QString::number(Value) : name;
    }
    if (Type->Kind == tkSet) {
        QStringList names;
        for (qsizetype bit = 0; bit < Type->EnumNames.size() && bit < 64; ++bit)
            if (Value & (int64_t(1) << bit)) names << Type->EnumNames[bit];
        return u'[' + names.join(QStringLiteral(", ")) + u']';
    }
    QString ident;
    if (Type->Idents && Type->Idents->IntToIdent && Type->Idents->IntToIdent(Value, ident)) return ident;
    return QString::number(Value);
}

class TTextWriter final : public TFiler, public TWriter
{
  public:
    QString Result() const { return FLines.join(u'\n') + u'\n'; }

    void WriteComponent(const TComponent* C, int Depth)
    {
        if (Depth == 0) FRoot = C;
        const QString cls = C->ClassName();
        Line(Depth, C->Name().isEmpty() ? QStringLiteral("object %1").arg(cls)
                                        : QStringLiteral("object %1: %2").arg(C->Name(), cls));
        WriteObject(C, QString(), C, Depth + 1);
        // Unnamed children are helpers that their owner makes for itself
        // (fields a data set creates when it opens); they are not stored.
        for (int i = 0; i < C->ComponentCount(); ++i)
            if (!C->Components(i)->Name().isEmpty()) WriteComponent(C->Components(i), Depth + 1);
        Line(Depth, QStringLiteral("end"));
    }

  private:
    // Whether C is the written root or owned by it at any depth.
    bool InTree(const TComponent* C) const
    {
        for (; C; C = C->Owner())
            if (C == FRoot) return true;
        return false;
    }

    // Whether C has a block of its own: it and each of its owners below the
    // root have a name (unnamed children are not written, nor what they own).
    bool Written(const TComponent* C) const
    {
        for (; C && C != FRoot; C = C->Owner())
            if (C->Name().isEmpty()) return false;
        return true;
    }

    void Line(int Depth, const QString& Text) { FLines.append(QString(Depth * 2, u' ') + Text); }
    void Append(const QString& Text) { FLines.last() += Text; }

    // The published properties of Obj, then what its DefineProperties adds;
    // Self is the component whose block is being written.
    void WriteObject(const TPersistent* Obj, const QString& Prefix, const TComponent* Self, int Depth)
    {
        for (const TPropInfo& p : Obj->Props().All()) {
            // The name of a component is its block's header.
            if (Obj == Self && Prefix.isEmpty() && p.Name.compare(u"Name", Qt::CaseInsensitive) == 0)
                continue;
            WriteProperty(Obj, p, Prefix + p.Name, Self, Depth);
        }
        FPrefix = Prefix;
        FDepth = Depth;
        const_cast<TPersistent*>(Obj)->DefineProperties(this);
    }

    void WriteProperty(const TPersistent* Obj, const TPropInfo& P, const QString& Name,
                       const TComponent* Self, int Depth)
    {
        const TTypeInfo* type = P.PropType;
        if (!type || !P.Stored) return;
        switch (type->Kind) {
        case tkInteger:
        case tkEnumeration:
        case tkSet:
            if (P.GetOrd) {
                const int64_t v = P.GetOrd(Obj);
                if (!P.Default || v != *P.Default)
                    Line(Depth, Name + QStringLiteral(" = ") + OrdinalText(type, v));
            }
            break;
        case tkString:
            if (P.GetStr) {
                const QString s = P.GetStr(Obj);
                if (!s.isEmpty()) {
                    Line(Depth, Name + QStringLiteral(" = "));
                    WriteStringAt(s, Depth);
                }
            }
            break;
        case tkFloat:
            if (P.GetFloat)
                Line(Depth, Name + QStringLiteral(" = ") +
                                QString::number(P.GetFloat(Obj), 'f', QLocale::FloatingPointShortest));
            break;
        case tkClass:
            if (const TPersistent* value = P.GetObj ? P.GetObj(Obj) : nullptr)
                WriteObjectValue(value, Name, Self, Depth);
            break;
        case tkUnknown:
            break;
        }
    }

    void WriteObjectValue(const TPersistent* Value, const QString& Name, const TComponent* Self, int Depth)
    {
        if (const TComponent* ref = AsReference(Value)) {
            const QString owner = Self->Name().isEmpty() ? Self->ClassName() : Self->Name();
            if (InTree(ref) && ref->Name().isEmpty()) {
                // A component of the form without a name has no block and
                // nothing the reader could find it by: refused, so that no
                // form is written that reads back without it.
                throw EWriteError(
                    QStringLiteral("%1.%2 refers to a component without a name").arg(owner, Name));
            }
            if (InTree(ref) && !Written(ref)) {
                // Nor has one whose owner has no name: its owner's block, and
                // with it its own, is not written.
                throw EWriteError(QStringLiteral("%1.%2 refers to %3, whose owner has no name")
                                      .arg(owner, Name, ref->Name()));
            }
            if (!ref->Name().isEmpty()) {
                // A name another component of the form has too (at another
                // depth) would read back as that one: refused.
                const TComponent* found = ResolveReference(FRoot, ref->Name());
                if (found && found != ref)
                    throw EWriteError(
                        QStringLiteral("%1.%2 refers to %3, a name that finds another component")
                            .arg(owner, Name, ref->Name()));
                Line(Depth, Name + QStringLiteral(" = ") + ref->Name());
            }
            // One of the program's own, outside the form (a data set made at
            // run time), is no part of the form and is not stored.
        } else if (const auto* coll = dynamic_cast<const TCollection*>(Value)) {
            WriteCollection(coll, Name, Self, Depth);
        } else {
            WriteObject(Value, Name + u'.', Self, Depth);
        }
    }

    void WriteCollection(const TCollection* Coll, const QString& Name, const TComponent* Self, int Depth)
    {
        if (Coll->Count() == 0) {
            Line(Depth, Name + QStringLiteral(" = <>"));
            return;
        }
        Line(Depth, Name + QStringLiteral(" = <"));
        for (int i = 0; i < Coll->Count(); ++i) {
            Line(Depth + 1, QStringLiteral("item"));
            WriteObject(Coll->Items(i), QString(), Self, Depth + 2);
            Line(Depth + 1, QStringLiteral("end"));
        }
        Append(QStringLiteral(">"));
    }

    // Appends the literal of S to the current line; its further pieces
    // continue on lines of their own.
    void WriteStringAt(const QString& S, int Depth)
    {
        const QStringList pieces = EncodeString(S);
        Append(pieces.first());
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            Append(QStringLiteral(" +"));
            Line(Depth + 1, pieces[i]);
        }
    }

    // A value of a defined property: after "Name = ", or on a line of its
    // own inside a list.
    void PlaceValue(const QString& Text)
    {
        if (FListDepth > 0)
            Line(FDepth + FListDepth, Text);
        else
            Append(Text);
    }

    // TFiler
    void DefineProperty(const QString& Name, std::function<void(TReader&)> ReadData,
                        std::function<void(TWriter&)> WriteData, bool HasData) override
    {
        if (!HasData || !WriteData) return;
        Line(FDepth, FPrefix + Name + QStringLiteral(" = "));
        FListDepth = 0;
        WriteData(*this);
    }

    void DefineBinaryProperty(const QString& Name, std::function<void(const QByteArray&)> ReadData,
                              std::function<QByteArray()> WriteData, bool HasData) override
    {
        if (!HasData || !WriteData) return;
        const QString hex = QString::fromLatin1(WriteData().toHex().toUpper());
        Line(FDepth, FPrefix + Name + QStringLiteral(" = {"));
        for (qsizetype i = 0; i < hex.size(); i += kChunk)
            Line(FDepth + 1, hex.mid(i, kChunk));
        Append(QStringLiteral("}"));
    }

    // TWriter
    void WriteString(const QString& Value) override
    {
        PlaceValue(QString());
        WriteStringAt(Value, FDepth + FListDepth);
    }
    void WriteInteger(int64_t Value) override { PlaceValue(QString::number(Value)); }
    void WriteListBegin() override
    {
        PlaceValue(QStringLiteral("("));
        ++FListDepth;
    }
    void WriteListEnd() override
    {
        Append(QStringLiteral(")"));
        if (FListDepth > 0) --FListDepth;
    }

    QStringList FLines;
    const TComponent* FRoot = nullptr; // of the tree being written
    QString FPrefix;    // of the object whose DefineProperties runs ("Title.")
    int FDepth = 0;     // its indentation level
    int FListDepth = 0; // open lists of the defined property being written
};

} // namespace

QString WriteComponentText(const TComponent* Root)
{
    if (!Root) return QString();
    TTextWriter writer;
    writer.WriteComponent(Root, 0);
    return writer.Result();
}

} // namespace vrex
