// The form reader: the text of Streaming.cpp's writer back into components.
//
// Components are created through the class registry and marked loading
// while their properties are read; references to other components are kept
// as names and resolved once the whole form is read, then every component
// read is told Loaded. A broken form raises EReadError naming its line and
// frees every component the read created.
#include "Streaming.h"

#include "TypInfo.h"

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

namespace vrex {

namespace {

// Turns form text into live components in three stages: a lexer cuts the text into tokens, a
// recursive reader consumes them one token ahead and sets properties through the property tables,
// and a closing step sets references and runs Loaded. The reader passes itself as filer and value
// source to objects that define their own properties, so their callbacks consume the same token
// stream. Its lists of created components, loading components and pending references are shared by
// all steps, and the error path depends on them being current. Failures travel as EReadError to
// the public functions at the end, which build one reader per call.
struct TToken
{
    enum TKind
    {
        End,
        Ident,
        Integer,
        Float,
        String,
        Binary,
        Symbol
    };
    // A token built with defaults already means end of text; Next returns it with just the line
    // filled in.
    TKind Kind = End;
    QString Text; // Ident: the name; String: the value; Symbol: the character
    int64_t Int = 0;
    double Real = 0;
    QByteArray Bytes;
    int Line = 1;

    // Keywords match in any letter case, so END closes a block as end does. The Kind test keeps a
    // quoted 'end' from being taken for the keyword.
    bool IsWord(QStringView Word) const
    {
        return Kind == Ident && Text.compare(Word, Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(char C) const { return Kind == Symbol && Text.size() == 1 && Text[0] == QLatin1Char(C); }
};

[[noreturn]] void Fail(int Line, const QString& Message)
{
    // The line is filled in before the message, so a %1 inside Message is left as it stands.
    throw EReadError(QStringLiteral("Line %1: %2").arg(Line).arg(Message));
}

bool IsIdentStart(QChar c)
{
    // ASCII letters only; a letter such as é does not start a name and comes out of the lexer as a
    // Symbol.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool IsIdentChar(QChar c)
{
    return IsIdentStart(c) || IsDigit(c);
}
bool IsHexDigit(QChar c)
{
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Cuts the text into tokens in a single forward pass, counting lines as it goes. Next picks the
// token's kind from its first character; the Lex functions start on that character and leave FPos
// just behind the token.
class TLexer
{
  public:
    explicit TLexer(const QString& Text) : FText(Text) {}

    TToken Next()
    {
        SkipSpace();
        TToken t;
        if (FPos >= FText.size()) {
            t.Line = FLastLine; // a truncated form is reported where its text stops
            return t;
        }
        // Taken before the token is read, so a binary value spread over several lines is reported
        // where it opens.
        t.Line = FLine;
        const QChar c = FText[FPos];
        // The order matters little except for signs: + or - begins a number only when a digit or $
        // follows. A + standing alone becomes a Symbol, which ReadStringValue needs to join string
        // parts.
        if (IsIdentStart(c))
            LexIdent(t);
        else if (c == u'\'' || c == u'#')
            LexString(t);
        else if (IsDigit(c) || c == u'$' ||
                 ((c == u'-' || c == u'+') && FPos + 1 < FText.size() &&
                  (IsDigit(FText[FPos + 1]) || FText[FPos + 1] == u'$')))
            LexNumber(t);
        else if (c == u'{')
            LexBinary(t);
        else {
            // An unknown character is not refused here. It becomes a Symbol and fails in the
            // reader, where no rule expects it.
            t.Kind = TToken::Symbol;
            t.Text = c;
            ++FPos;
        }
        FLastLine = FLine;
        return t;
    }

  private:
    void SkipSpace()
    {
        while (FPos < FText.size() && FText[FPos].isSpace()) {
            // Only the line feed counts, so a CR LF pair advances the number by one.
            if (FText[FPos] == u'\n') ++FLine;
            ++FPos;
        }
    }

    // A name, dotted for nested properties: Font.Name, Title.Strings.
    void LexIdent(TToken& T)
    {
        // A dot belongs to the name only when a letter or underscore follows it. Font.Name is one
        // token, while in "Font." the dot is left over as a Symbol.
        const qsizetype start = FPos;
        while (FPos < FText.size()) {
            if (IsIdentChar(FText[FPos]))
                ++FPos;
            else if (FText[FPos] == u'.' && FPos + 1 < FText.size() && IsIdentStart(FText[FPos + 1]))
                ++FPos;
            else
                break;
        }
        T.Kind = TToken::Ident;
        T.Text = FText.mid(start, FPos - start);
    }

    // Adjacent quoted runs and #code characters make one string.
    void LexString(TToken& T)
    {
        // The loop goes on as long as a quote or # follows directly: 'It''s' gives It's, and
        // 'a'#13#10'b' gives one string of four characters. A space ends the token; parts
        // separated by more than that are joined with + in ReadStringValue.
        T.Kind = TToken::String;
        while (FPos < FText.size()) {
            const QChar c = FText[FPos];
            if (c == u'\'') {
                ++FPos;
                for (;;) {
                    // A quoted run must close on its own line. Line breaks inside a value have to
                    // be stored as #13 and #10.
                    if (FPos >= FText.size() || FText[FPos] == u'\n' || FText[FPos] == u'\r')
                        Fail(FLine, QStringLiteral("Unterminated string"));
                    if (FText[FPos] == u'\'') {
                        if (FPos + 1 < FText.size() && FText[FPos + 1] == u'\'') {
                            T.Text += u'\'';
                            FPos += 2;
                            continue;
                        }
                        ++FPos;
                        break;
                    }
                    T.Text += FText[FPos++];
                }
            } else if (c == u'#') {
                ++FPos;
                const bool hex = FPos < FText.size() && FText[FPos] == u'$';
                if (hex) ++FPos;
                const qsizetype start = FPos;
                while (FPos < FText.size() && (hex ? IsHexDigit(FText[FPos]) : IsDigit(FText[FPos])))
                    ++FPos;
                bool ok = false;
                const uint code = QStringView(FText).mid(start, FPos - start).toUInt(&ok, hex ? 16 : 10);
                // Each code is one UTF-16 unit, hence the limit of 0xFFFF. A character beyond it
                // takes two codes: #55357#56832 is the surrogate pair for U+1F600. A # without
                // digits fails here too, as the conversion of an empty run does not succeed.
                if (!ok || code > 0xFFFF) Fail(FLine, QStringLiteral("Invalid character code"));
                T.Text += QChar(char16_t(code));
            } else {
                break;
            }
        }
    }

    void LexNumber(TToken& T)
    {
        const qsizetype start = FPos;
        if (FText[FPos] == u'-' || FText[FPos] == u'+') ++FPos;
        bool ok = false;
        if (FText[FPos] == u'$') {
            const qsizetype digits = ++FPos;
            while (FPos < FText.size() && IsHexDigit(FText[FPos]))
                ++FPos;
            // Up to eight significant digits are read as a signed 32-bit value, longer ones as 64
            // bits: $7FFFFFFF is 2147483647, $FFFFFFFF is -1, $100000000 is 4294967296. More than
            // 64 bits, or no digits after the $, clears ok and ends in "Invalid number" below.
            const qulonglong v = QStringView(FText).mid(digits, FPos - digits).toULongLong(&ok, 16);
            const bool negative = FText[start] == u'-';
            T.Kind = TToken::Integer;
            // $FFFFFFFF is a 32-bit pattern, as colours are written.
            T.Int = v <= 0xFFFFFFFFull ? int64_t(int32_t(uint32_t(v))) : int64_t(v);
            // Negated as a bit pattern: -$8000000000000000 is the smallest
            // 64-bit integer, which has no positive counterpart.
            if (negative) T.Int = int64_t(0 - uint64_t(T.Int));
        } else {
            // A dot or an exponent makes the token a Float even when its value is whole, so 3.0 is
            // refused by an integer property while 3 is accepted by a float one.
            bool real = false;
            while (FPos < FText.size() && IsDigit(FText[FPos]))
                ++FPos;
            if (FPos < FText.size() && FText[FPos] == u'.') {
                real = true;
                ++FPos;
                while (FPos < FText.size() && IsDigit(FText[FPos]))
                    ++FPos;
            }
            if (FPos < FText.size() && (FText[FPos] == u'e' || FText[FPos] == u'E')) {
                real = true;
                ++FPos;
                if (FPos < FText.size() && (FText[FPos] == u'-' || FText[FPos] == u'+')) ++FPos;
                while (FPos < FText.size() && IsDigit(FText[FPos]))
                    ++FPos;
            }
            const QStringView text = QStringView(FText).mid(start, FPos - start);
            if (real) {
                T.Kind = TToken::Float;
                T.Real = text.toDouble(&ok);
            } else {
                T.Kind = TToken::Integer;
                T.Int = text.toLongLong(&ok);
                // 9223372036854775808 is one above the 64-bit maximum, so it arrives here as a
                // Float. A float property still takes it; an integer property rejects it by its
                // kind.
                if (!ok) { // too long for an integer: a whole number written as a float
                    T.Kind = TToken::Float;
                    T.Real = text.toDouble(&ok);
                }
            }
        }
        // Shared by the hex and decimal branches. Besides a failed conversion it catches a name
        // running into the number, as in 12ab or $1G, which would otherwise be split into two
        // tokens.
        if (!ok || (FPos < FText.size() && IsIdentChar(FText[FPos])))
            Fail(FLine, QStringLiteral("Invalid number"));
    }

    // {hex digits}, spread over any number of lines.
    void LexBinary(TToken& T)
    {
        ++FPos;
        QByteArray hex;
        for (;;) {
            // Skipping space before each digit lets the digits wrap across lines and keeps the
            // line count right.
            SkipSpace();
            if (FPos >= FText.size()) Fail(FLine, QStringLiteral("Unexpected end of text"));
            const QChar c = FText[FPos++];
            if (c == u'}') break;
            if (!IsHexDigit(c)) Fail(FLine, QStringLiteral("Invalid binary value"));
            hex += char(c.unicode());
        }
        // Two digits make a byte, so {0A5} with its three is refused instead of being turned into
        // bytes.
        if (hex.size() % 2) Fail(FLine, QStringLiteral("Invalid binary value"));
        T.Kind = TToken::Binary;
        T.Bytes = QByteArray::fromHex(hex);
    }

    QString FText;
    qsizetype FPos = 0;
    int FLine = 1;
    int FLastLine = 1; // line of the last token read
};

// Objects and collections nested deeper than this are refused: the reader
// descends by recursion, and no form the designer writes comes near it.
constexpr int kMaxNesting = 200;

// Runs Fn; an error of the platform raised by a setter or a constructor
// becomes an EReadError at Line.
template <class Fn> auto AtLine(int Line, Fn&& fn) -> decltype(fn())
{
    // EReadError derives from Exception, so it must be caught first. It already carries the line
    // of the innermost failure, and wrapping it again would put a second "Line" prefix in front.
    try {
        return fn();
    } catch (const EReadError&) {
        throw;
    } catch (const Exception& e) {
        Fail(Line, e.Message());
    } catch (const std::exception& e) {
        Fail(Line, QString::fromLocal8Bit(e.what()));
    }
}

// Reads one form by recursive descent: ReadBody calls ReadChild for nested objects and
// ReadProperty for the rest, and collections lead back into ReadProperty for their items. As
// TFiler and TReader it also serves the DefineProperties callbacks, which take their values from
// the same current token.
class TFormReader final : public TFiler, public TReader
{
  public:
    // Loads the first token, since every parsing method expects the current one in FTok. A lexing
    // error can therefore be raised already here, before a component exists.
    explicit TFormReader(const QString& Text) : FLexer(Text) { Advance(); }

    TComponent* ReadNew(TComponent* Owner)
    {
        // The header and the class lookup stay outside the try block because nothing has been
        // created yet that Abandon would have to free.
        const THeader h = ReadHeader();
        const TComponentFactory factory = FindClass(h.ClassName);
        if (!factory) Fail(h.Line, QStringLiteral("Class %1 not found").arg(h.ClassName));
        try {
            TComponent* root = AtLine(h.Line, [&] { return factory(Owner); });
            // Recorded before anything is read into it, so that a failure in ReadRoot lets Abandon
            // free it.
            FCreated.push_back(root);
            ReadRoot(root, h);
            return root;
        } catch (...) {
            Abandon();
            throw;
        }
    }

    void ReadInto(TComponent* Root)
    {
        // Class names are compared without regard to case, and before Root is touched: a mismatch
        // leaves it unchanged and not loading.
        const THeader h = ReadHeader();
        if (h.ClassName.compare(Root->ClassName(), Qt::CaseInsensitive) != 0)
            Fail(h.Line, QStringLiteral("Class %1 does not match %2").arg(h.ClassName, Root->ClassName()));
        try {
            ReadRoot(Root, h);
        } catch (...) {
            Abandon();
            throw;
        }
    }

  private:
    struct THeader
    {
        QString Name;
        QString ClassName;
        int Line = 1;
    };
    // A reference read as a name, set once every component exists.
    struct TFixup
    {
        TPersistent* Context; // the component or collection item being read
        // The object whose property is set. It differs from Context when the name is dotted: for a
        // reference under Title.X in a component, Context is the component and Instance the object
        // behind Title.
        TPersistent* Instance;
        // Points into the property table and is used again in Finish, so the entry has to stay in
        // place until then.
        const TPropInfo* Prop;
        QString Name;
        int Line;
    };

    const TToken& Peek() const { return FTok; }
    void Advance() { FTok = FLexer.Next(); }
    TToken Take()
    {
        // Advance refills FTok right after the move. It also means that a malformed following
        // token raises its error while the current one is being taken.
        TToken t = std::move(FTok);
        Advance();
        return t;
    }
    [[noreturn]] void Unexpected(const QString& Expected) const
    {
        // At the end of the text the expected item is not mentioned, which is why some callers
        // pass an empty string.
        if (FTok.Kind == TToken::End) Fail(FTok.Line, QStringLiteral("Unexpected end of text"));
        Fail(FTok.Line, QStringLiteral("%1 expected").arg(Expected));
    }
    void ExpectSymbol(char C)
    {
        if (!Peek().IsSymbol(C)) Unexpected(QStringLiteral("'%1'").arg(QLatin1Char(C)));
        Advance();
    }
    void ExpectWord(const QString& Word)
    {
        if (!Peek().IsWord(Word)) Unexpected(QStringLiteral("'%1'").arg(Word));
        Advance();
    }

    // object Name: TClass, or object TClass for a component without a name.
    THeader ReadHeader()
    {
        ExpectWord(QStringLiteral("object"));
        THeader h;
        h.Line = Peek().Line;
        if (Peek().Kind != TToken::Ident) Unexpected(QStringLiteral("Class name"));
        h.ClassName = Take().Text;
        if (Peek().IsSymbol(':')) {
            Advance();
            if (Peek().Kind != TToken::Ident) Unexpected(QStringLiteral("Class name"));
            // Only the colon tells that the first identifier was a name. In "object Vrex1: TVrex",
            // Vrex1 is first stored as the class and moved here before TVrex takes its place.
            h.Name = h.ClassName;
            h.ClassName = Take().Text;
        }
        return h;
    }

    // Loading starts before the name and the properties are set, so setters run on a component
    // already marked. Finish runs only after the closing end has proved to be the last token;
    // trailing text fails before any reference is set or Loaded is called.
    void ReadRoot(TComponent* Root, const THeader& H)
    {
        FRoot = Root;
        StartLoading(Root, H.Line);
        if (!H.Name.isEmpty() && H.Name != Root->Name()) AtLine(H.Line, [&] { Root->SetName(H.Name); });
        ReadBody(Root);
        if (Peek().Kind != TToken::End) Fail(Peek().Line, QStringLiteral("Text after the end of the form"));
        Finish();
    }

    void StartLoading(TComponent* C, int Line)
    {
        // Each component marked here is later released from loading or freed, by Finish or by
        // Abandon, and both work from FLoading. Calling BeginLoading elsewhere would leave a
        // component loading for good.
        C->BeginLoading();
        FLoading.push_back({C, Line});
    }

    // Counts one level of nesting while it lives; EReadError beyond kMaxNesting.
    class TNesting
    {
      public:
        TNesting(TFormReader& R, int Line) : FReader(R)
        {
            // The root itself is not counted. Objects and collections share the counter, so 200
            // levels below the root pass and the 201st fails.
            if (++FReader.FNesting > kMaxNesting) Fail(Line, QStringLiteral("Objects nested too deeply"));
        }
        ~TNesting() { --FReader.FNesting; }
        TNesting(const TNesting&) = delete;
        TNesting& operator=(const TNesting&) = delete;

      private:
        TFormReader& FReader;
    };

    // Properties and nested objects up to the block's end.
    void ReadBody(TComponent* C)
    {
        for (;;) {
            // The end that closes a block is consumed by the body it belongs to. When the text
            // stops early, ReadProperty finds no name and raises "Unexpected end of text", which
            // also ends this loop.
            if (Peek().IsWord(u"end")) {
                Advance();
                return;
            }
            if (Peek().IsWord(u"object"))
                ReadChild(C);
            else
                ReadProperty(C, C);
        }
    }

    void ReadChild(TComponent* Parent)
    {
        const THeader h = ReadHeader();
        const TNesting nesting(*this, h.Line);
        TComponent* child = h.Name.isEmpty() ? nullptr : Parent->FindComponent(h.Name);
        // Separates two cases of a name already present. A child created earlier by this read
        // means the form names it twice, which is an error; one that was there before, for
        // instance made by its parent's constructor, is read into below.
        if (child && std::find(FCreated.begin(), FCreated.end(), child) != FCreated.end())
            Fail(h.Line, QStringLiteral("A component named %1 already exists").arg(h.Name));
        if (child) {
            // A child its parent made itself (or a form's existing child) is read into.
            if (child->ClassName().compare(h.ClassName, Qt::CaseInsensitive) != 0)
                Fail(h.Line,
                     QStringLiteral("Class %1 does not match %2").arg(h.ClassName, child->ClassName()));
            StartLoading(child, h.Line);
        } else {
            const TComponentFactory factory = FindClass(h.ClassName);
            if (!factory) Fail(h.Line, QStringLiteral("Class %1 not found").arg(h.ClassName));
            child = AtLine(h.Line, [&] { return factory(Parent); });
            // Registered before loading starts and before SetName, which may refuse the name; the
            // failed child is then freed with the others.
            FCreated.push_back(child);
            StartLoading(child, h.Line);
            if (!h.Name.isEmpty()) AtLine(h.Line, [&] { child->SetName(h.Name); });
        }
        ReadBody(child);
    }

    // Name = value, where Name may walk nested objects (Font.Name) and may
    // end in a property defined through DefineProperties (Title.Strings).
    void ReadProperty(TPersistent* Context, TComponent* Self)
    {
        if (Peek().Kind != TToken::Ident) Unexpected(QStringLiteral("Property name"));
        const TToken name = Take();
        const QStringList parts = name.Text.split(u'.');
        TPersistent* instance = Context;
        // Walks every part but the last through object properties. For Font.Name it fetches the
        // Font object and leaves Name for the lookup below; a plain Tag skips the loop. A part
        // that is no object property, or whose object is null, is reported under the full name.
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            const TPropInfo* p = instance->Props().Find(parts[i]);
            TPersistent* next = nullptr;
            if (p && p->PropType && p->PropType->Kind == tkClass && p->GetObj)
                next = AtLine(name.Line, [&] { return p->GetObj(instance); });
            if (!next) Fail(name.Line, QStringLiteral("Property %1 does not exist").arg(name.Text));
            instance = next;
        }
        ExpectSymbol('=');
        if (const TPropInfo* p = instance->Props().Find(parts.last())) {
            ReadValue(instance, *p, Context, Self);
            return;
        }
        // The last part is not in the property table, so the instance is asked to define its own
        // properties. It calls back once per property, and Wants lets through the one named here.
        // The = is already consumed, so the callback starts at the value.
        FDefinedName = parts.last();
        FDefinedFound = false;
        AtLine(name.Line, [&] { instance->DefineProperties(this); });
        if (!FDefinedFound) Fail(name.Line, QStringLiteral("Property %1 does not exist").arg(name.Text));
    }

    [[noreturn]] void BadValue(int Line) const { Fail(Line, QStringLiteral("Invalid property value")); }

    template <class Setter> const Setter& Writable(const Setter& Set, const TPropInfo& P, int Line) const
    {
        // Raised inside AtLine by most callers; being an EReadError it passes through with its
        // line unchanged.
        if (!Set) Fail(Line, QStringLiteral("Property %1 is read-only").arg(P.Name));
        return Set;
    }

    void ReadValue(TPersistent* Instance, const TPropInfo& P, TPersistent* Context, TComponent* Self)
    {
        // Kept because taking the value moves the current token on, possibly to a later line.
        const int line = Peek().Line;
        if (Peek().Kind == TToken::End) Unexpected(QString());
        const TTypeInfo* type = P.PropType;
        switch (type ? type->Kind : tkUnknown) {
        case tkInteger: {
            const TToken t = Take();
            int64_t v = 0;
            if (t.Kind == TToken::Integer)
                v = t.Int;
            else if (!(t.Kind == TToken::Ident && type->Idents && type->Idents->IdentToInt &&
                       type->Idents->IdentToInt(t.Text, v)))
                BadValue(line);
            // The lexer delivers 64 bits, the property holds 32. $FFFFFFFF has become -1 and
            // passes, whereas decimal 4294967295 is refused.
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                BadValue(line);
            AtLine(line, [&] { Writable(P.SetOrd, P, line)(Instance, v); });
            break;
        }
        case tkEnumeration: {
            const TToken t = Take();
            // Stays -1 when the token is of another kind or a number outside the enumeration's
            // names, and so falls into the check below.
            int64_t v = -1;
            if (t.Kind == TToken::Ident)
                v = GetEnumValue(type, t.Text);
            else if (t.Kind == TToken::Integer && t.Int >= 0 && t.Int < type->EnumNames.size())
                v = t.Int;
            if (v < 0) BadValue(line);
            AtLine(line, [&] { Writable(P.SetOrd, P, line)(Instance, v); });
            break;
        }
        case tkSet: {
            const int64_t v = ReadSet(type);
            AtLine(line, [&] { Writable(P.SetOrd, P, line)(Instance, v); });
            break;
        }
        case tkString: {
            // Checked here so that a wrong kind reads "Invalid property value" and not the "String
            // expected" of ReadStringValue.
            if (Peek().Kind != TToken::String) BadValue(line);
            const QString s = ReadStringValue();
            AtLine(line, [&] { Writable(P.SetStr, P, line)(Instance, s); });
            break;
        }
        case tkFloat: {
            const TToken t = Take();
            if (t.Kind != TToken::Integer && t.Kind != TToken::Float) BadValue(line);
            const double v = t.Kind == TToken::Integer ? double(t.Int) : t.Real;
            AtLine(line, [&] { Writable(P.SetFloat, P, line)(Instance, v); });
            break;
        }
        case tkClass:
            ReadObjectValue(Instance, P, Context, Self);
            break;
        case tkUnknown:
            Fail(line, QStringLiteral("Invalid property type: %1").arg(type ? type->Name : P.Name));
        }
    }

    int64_t ReadSet(const TTypeInfo* Type)
    {
        ExpectSymbol('[');
        int64_t bits = 0;
        // Returns a mask with one bit per element: elements with ordinals 0 and 2 give 1 + 4 = 5.
        // [] gives 0, a repeated element changes nothing, and a comma directly before the ] is
        // accepted.
        while (!Peek().IsSymbol(']')) {
            if (Peek().Kind != TToken::Ident) Unexpected(QStringLiteral("']'"));
            const TToken t = Take();
            const int v = GetEnumValue(Type, t.Text);
            // Ordinals above 63 have no bit in the 64-bit mask, and shifting by them would be
            // undefined.
            if (v < 0 || v >= 64) BadValue(t.Line);
            bits |= int64_t(1) << v;
            if (Peek().IsSymbol(','))
                Advance();
            else if (!Peek().IsSymbol(']'))
                Unexpected(QStringLiteral("']'"));
        }
        Advance();
        return bits;
    }

    // A collection (< item ... end >) or a reference by name (nil for none).
    void ReadObjectValue(TPersistent* Instance, const TPropInfo& P, TPersistent* Context, TComponent* Self)
    {
        const int line = Peek().Line;
        if (Peek().IsSymbol('<')) {
            Advance();
            // A collection is filled in place through its getter, so the property needs no setter
            // for this form.
            TPersistent* value = P.GetObj ? AtLine(line, [&] { return P.GetObj(Instance); }) : nullptr;
            auto* coll = dynamic_cast<TCollection*>(value);
            if (!coll) BadValue(line);
            ReadCollection(coll, Self);
            return;
        }
        if (Peek().Kind != TToken::Ident) BadValue(line);
        const QString name = Take().Text;
        // Looked up before the reference is queued, because Finish calls the setter without
        // testing it. A read-only property thus fails at its own line.
        const auto& set = Writable(P.SetObj, P, line);
        if (name.compare(u"nil", Qt::CaseInsensitive) == 0)
            AtLine(line, [&] { set(Instance, nullptr); });
        else
            FFixups.push_back({Context, Instance, &P, name, line});
    }

    void ReadCollection(TCollection* Coll, TComponent* Self)
    {
        const TNesting nesting(*this, Peek().Line);
        // Must come before Clear: matching needs the old items, and a reference left behind would
        // make Finish call a setter on a freed item. The stored items replace what the collection
        // held, they are not added to it.
        ForgetFixupsOf(Coll);
        AtLine(Peek().Line, [&] { Coll->Clear(); });
        for (;;) {
            if (Peek().IsSymbol('>')) {
                Advance();
                return;
            }
            const int line = Peek().Line;
            ExpectWord(QStringLiteral("item"));
            TCollectionItem* item = AtLine(line, [&] { return Coll->Add(); });
            try {
                while (!Peek().IsWord(u"end"))
                    ReadProperty(item, Self);
                Advance();
            } catch (...) {
                // No item stays half read.
                std::erase_if(FFixups, [&](const TFixup& f) { return f.Context == item; });
                delete item;
                throw;
            }
        }
    }

    // The items of Coll are about to be freed: their pending references go too.
    void ForgetFixupsOf(const TCollection* Coll)
    {
        std::erase_if(FFixups, [&](const TFixup& f) {
            for (int i = 0; i < Coll->Count(); ++i)
                if (f.Context == Coll->Items(i)) return true;
            return false;
        });
    }

    QString ReadStringValue()
    {
        if (Peek().Kind != TToken::String) Unexpected(QStringLiteral("String"));
        QString s = Take().Text;
        // Long strings are written in parts: 'abc' + 'def' gives abcdef, and the parts may stand
        // on different lines.
        while (Peek().IsSymbol('+')) {
            Advance();
            if (Peek().Kind != TToken::String) Unexpected(QStringLiteral("String"));
            s += Take().Text;
        }
        return s;
    }

    void Finish()
    {
        // All references are set before the first Loaded runs, so a component finds its links
        // complete there, including those to components further down the form. A name that finds
        // nothing hands the setter null.
        for (const TFixup& f : FFixups) {
            TComponent* target = ResolveReference(FRoot, f.Name);
            AtLine(f.Line, [&] { f.Prop->SetObj(f.Instance, target); });
        }
        FFixups.clear();
        // A data set stored active opens here; its failure names its block's line.
        for (const auto& loading : FLoading)
            AtLine(loading.second, [&] { loading.first->Loaded(); });
        FLoading.clear();
    }

    // After an error: existing components leave the loading state without
    // their Loaded, and the created ones are freed, each through the topmost
    // created component that owns it.
    void Abandon()
    {
        FFixups.clear();
        const std::set<TComponent*> created(FCreated.begin(), FCreated.end());
        // The qualified call runs TComponent's own Loaded and bypasses any override, so a
        // half-read component does not start its work.
        for (const auto& loading : FLoading)
            if (!created.count(loading.first)) loading.first->TComponent::Loaded();
        FLoading.clear();
        // With Panel1 created in an existing form and Button1 created in Panel1, only Panel1 is
        // collected, as Button1 goes with its owner. Deleting both would free Button1 twice.
        std::vector<TComponent*> tops;
        for (TComponent* c : FCreated)
            if (!created.count(c->Owner())) tops.push_back(c);
        for (auto it = tops.rbegin(); it != tops.rend(); ++it)
            delete *it;
        FCreated.clear();
    }

    // TFiler: only the property being read is taken.
    bool Wants(const QString& Name)
    {
        // DefineProperties offers every property it knows, while the stream holds the value of
        // just one. After the first match all further offers are turned down, so a second callback
        // cannot consume tokens of the next property.
        if (FDefinedFound || Name.compare(FDefinedName, Qt::CaseInsensitive) != 0) return false;
        FDefinedFound = true;
        return true;
    }
    void DefineProperty(const QString& Name, std::function<void(TReader&)> ReadData,
                        std::function<void(TWriter&)> WriteData, bool HasData) override
    {
        if (!Wants(Name)) return;
        if (!ReadData) Fail(Peek().Line, QStringLiteral("Property %1 is read-only").arg(Name));
        ReadData(*this);
    }
    void DefineBinaryProperty(const QString& Name, std::function<void(const QByteArray&)> ReadData,
                              std::function<QByteArray()> WriteData, bool HasData) override
    {
        if (!Wants(Name)) return;
        // The kind is tested before the reader callback is looked at, so the callback receives
        // bytes only from a {...} value.
        if (Peek().Kind != TToken::Binary) BadValue(Peek().Line);
        const TToken t = Take();
        if (!ReadData) Fail(t.Line, QStringLiteral("Property %1 is read-only").arg(Name));
        AtLine(t.Line, [&] { ReadData(t.Bytes); });
    }

    // TReader
    QString ReadString() override { return ReadStringValue(); }
    int64_t ReadInteger() override
    {
        // Accepts the full 64-bit range; a narrower limit is up to the property that reads it. A
        // Float token is refused.
        if (Peek().Kind != TToken::Integer) Unexpected(QStringLiteral("Integer"));
        return Take().Int;
    }
    void ReadListBegin() override { ExpectSymbol('('); }
    bool EndOfList() override
    {
        // Peeks without consuming the parenthesis, which ReadListEnd takes. At the end of the text
        // it raises an error, so a loop waiting for the list to close does not run on.
        if (Peek().Kind == TToken::End) Unexpected(QString());
        return Peek().IsSymbol(')');
    }
    void ReadListEnd() override { ExpectSymbol(')'); }

    TLexer FLexer;
    TToken FTok;
    TComponent* FRoot = nullptr;
    std::vector<TComponent*> FCreated; // by this read, in creation order
    // Marked loading by this read, in reading order, with their blocks' lines.
    std::vector<std::pair<TComponent*, int>> FLoading;
    int FNesting = 0; // object blocks and collections open
    std::vector<TFixup> FFixups;
    QString FDefinedName; // the defined property being read
    bool FDefinedFound = false;
};

} // namespace

TComponent* ResolveReference(const TComponent* Root, const QString& Name)
{
    // Searches breadth first: a level's components are all asked before their children are, so a
    // match one level down wins over one three levels down. Root must not be null.
    std::vector<const TComponent*> level{Root};
    while (!level.empty()) {
        std::vector<const TComponent*> next;
        for (const TComponent* c : level) {
            if (TComponent* found = c->FindComponent(Name)) return found;
            for (int i = 0; i < c->ComponentCount(); ++i)
                next.push_back(c->Components(i));
        }
        level = std::move(next);
    }
    // Reached only when nothing below Root has the name. The last resort, Root's owner, makes
    // components beside Root reachable, such as another form or data module with the same owner.
    if (Root->Name().compare(Name, Qt::CaseInsensitive) == 0) return const_cast<TComponent*>(Root);
    return Root->Owner() ? Root->Owner()->FindComponent(Name) : nullptr;
}

namespace {

// Runs Fn; its EReadError names FileName, when there is one, before its line.
template <class Fn> auto InFile(const QString& FileName, Fn&& fn) -> decltype(fn())
{
    try {
        return fn();
    } catch (const EReadError& e) {
        if (FileName.isEmpty()) throw;
        throw EReadError(QStringLiteral("%1: %2").arg(FileName, e.Message()));
    }
}

} // namespace

TComponent* ReadComponentText(const QString& Text, TComponent* Owner, const QString& FileName)
{
    return InFile(FileName, [&] {
        TFormReader reader(Text);
        return reader.ReadNew(Owner);
    });
}

void ReadComponentTextInto(const QString& Text, TComponent* Root, const QString& FileName)
{
    InFile(FileName, [&] {
        // Tested inside InFile, so this message gets the file name too, and before the reader is
        // built, which would otherwise report a lexing error first.
        if (!Root) throw EReadError(QStringLiteral("Line 1: No component to read into"));
        TFormReader reader(Text);
        reader.ReadInto(Root);
    });
}

} // namespace vrex
