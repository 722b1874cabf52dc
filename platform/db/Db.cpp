// Data sets and their fields. The per-record path (LoadRecord, SetData,
// DisplayText, AsFloat) runs for every field of every record of a report
// build, twice; it converts each value once, when the record is read, and
// formats it once, when its text is first asked for. A value the cursor
// reports unchanged from the record before is neither converted nor
// formatted again.
#include "Db.h"
#include "DbRowCache.h"
#include "DbVariant.h"

#include "Graphics.h"
#include "TypInfo.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <atomic>

namespace vrex {

// Implements the published properties, conversions and display texts of fields, and the life cycle
// that ties fields to a data set's cursor. Open() opens the cursor, matches fields to the
// definitions or creates them, then calls First(); Close() and a failed Open() undo this through
// UnbindFields(). The numeric and date-time classes keep the variant and its converted number side
// by side, set together in SetData. DisplayText() caches what the class's GetText(true) returns.
// Field and data set point at each other, which AttachField and DetachField keep in step.
EDatabaseError EDatabaseError::FieldNotFound(const QString& FieldName)
{
    return EDatabaseError(QStringLiteral("Field '%1' not found").arg(FieldName));
}

EDatabaseError EDatabaseError::DataSetClosed()
{
    return EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

EDatabaseError EDatabaseError::DataSetOpen()
{
    return EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
}

EDatabaseError EDatabaseError::ConnectionLost(const QString& Alias, const QString& Detail)
{
    // Both texts go into one arg() call, which replaces the markers in a single pass; with two
    // chained calls, a "%2" inside Alias would be replaced by Detail.
    EDatabaseError e(
        QStringLiteral("The connection to database alias '%1' was lost while its records were read. %2")
            .arg(Alias, Detail));
    // Kept apart from the message so that a handler can read alias and detail without parsing
    // text.
    e.FLostAlias = Alias;
    e.FLostDetail = Detail;
    return e;
}

// ---------------------------------------------------------------------------
// Property tables.

#define VREX_NO_OWN_PROPERTIES(Class, Parent)                                                                \
    const TPropTable& Class::StaticProps()                                                                   \
    {                                                                                                        \
        static const TPropTable t(&Parent::StaticProps(), {});                                               \
        return t;                                                                                            \
    }

const TPropTable& TField::StaticProps()
{
    // DisplayLabel is read from FDisplayLabel, not through DisplayLabel(), which falls back to the
    // field name. A field without a label of its own therefore publishes an empty one, not a copy
    // of its FieldName.
    static const TPropTable t(
        &TComponent::StaticProps(),
        {
            PropEnum<TField, TAlignment>(
                "Alignment", TypeInfoAlignment(), [](const TField* f) { return f->Alignment(); },
                [](TField* f, TAlignment v) { f->SetAlignment(v); }),
            PropStr<TField>(
                "DisplayLabel", [](const TField* f) { return f->FDisplayLabel; },
                [](TField* f, const QString& v) { f->SetDisplayLabel(v); }),
            PropStr<TField>(
                "FieldName", [](const TField* f) { return f->FieldName(); },
                [](TField* f, const QString& v) { f->SetFieldName(v); }),
            PropBool<TField>(
                "Visible", [](const TField* f) { return f->Visible(); },
                [](TField* f, bool v) { f->SetVisible(v); }),
            // A reference: the form reader resolves the data set's name once the form is read.
            PropObj<TField, TDataSet>(
                "DataSet", [](const TField* f) { return f->DataSet(); },
                [](TField* f, TDataSet* v) { f->SetDataSet(v); }),
        });
    return t;
}

namespace {
// The published DisplayFormat of the numeric and the date-time fields.
template <class C> const TPropTable& DisplayFormatProps()
{
    // Each C has its own static table, because the accessors cast to C. Both tables continue
    // TField's.
    static const TPropTable t(&TField::StaticProps(),
                              {PropStr<C>(
                                  "DisplayFormat", [](const C* f) { return f->DisplayFormat(); },
                                  [](C* f, const QString& v) { f->SetDisplayFormat(v); })});
    return t;
}
} // namespace

const TPropTable& TNumericField::StaticProps()
{
    return DisplayFormatProps<TNumericField>();
}

const TPropTable& TDateTimeField::StaticProps()
{
    return DisplayFormatProps<TDateTimeField>();
}

const TPropTable& TDataSet::StaticProps()
{
    // While a form is being read, SetActive only notes the value in FStreamedActive; the getter
    // includes it so that Active already reads as True before the data set is open.
    static const TPropTable t(
        &TComponent::StaticProps(),
        {
            PropBool<TDataSet>(
                "Active", [](const TDataSet* d) { return d->Active() || d->FStreamedActive; },
                [](TDataSet* d, bool v) { d->SetActive(v); }),
        });
    return t;
}

// Parent must be the direct base class, since the table is a copy of that class's entries.
// TSmallintField gets DisplayFormat by way of TIntegerField and TNumericField; naming TField
// instead would lose it.
VREX_NO_OWN_PROPERTIES(TStringField, TField)
VREX_NO_OWN_PROPERTIES(TIntegerField, TNumericField)
VREX_NO_OWN_PROPERTIES(TSmallintField, TIntegerField)
VREX_NO_OWN_PROPERTIES(TWordField, TIntegerField)
VREX_NO_OWN_PROPERTIES(TAutoIncField, TIntegerField)
VREX_NO_OWN_PROPERTIES(TLargeintField, TIntegerField)
VREX_NO_OWN_PROPERTIES(TFloatField, TNumericField)
VREX_NO_OWN_PROPERTIES(TCurrencyField, TFloatField)
VREX_NO_OWN_PROPERTIES(TBCDField, TFloatField)
VREX_NO_OWN_PROPERTIES(TBooleanField, TField)
VREX_NO_OWN_PROPERTIES(TDateField, TDateTimeField)
VREX_NO_OWN_PROPERTIES(TTimeField, TDateTimeField)
VREX_NO_OWN_PROPERTIES(TBlobField, TField)
VREX_NO_OWN_PROPERTIES(TMemoField, TBlobField)
VREX_NO_OWN_PROPERTIES(TGraphicField, TBlobField)

// ---------------------------------------------------------------------------
// TField

TField::TField(TComponent* AOwner) : TField(AOwner, ftUnknown) {}

TField::TField(TComponent* AOwner, TFieldType DataType) : TComponent(AOwner), FDataType(DataType) {}

// Counts from 1, so 0 is free to mean no serial. Relaxed order is enough because the numbers only
// have to differ between threads and order no other memory access.
uint64_t TField::NextDisplaySerial()
{
    static std::atomic<uint64_t> serial{0};
    return serial.fetch_add(1, std::memory_order_relaxed) + 1;
}

TField::~TField()
{
    // Takes the field off the data set's list, which would otherwise keep a dangling pointer.
    // FreeCreatedFields() clears FDataSet beforehand and so skips this.
    if (FDataSet) FDataSet->DetachField(this);
}

void TField::SetDataSet(TDataSet* ADataSet)
{
    if (ADataSet == FDataSet) return;
    // Both data sets are checked before either list changes, so an exception leaves the field
    // where it was. Lists may change only while closed, because BindFields() matches fields to
    // columns just once, on opening.
    if (FDataSet) FDataSet->CheckInactive();
    if (ADataSet) ADataSet->CheckInactive();
    if (FDataSet) FDataSet->DetachField(this);
    if (ADataSet) ADataSet->AttachField(this);
}

void TField::SetFieldName(const QString& Value)
{
    // The name is matched to a column in BindFields(); changed while open, it would no longer
    // agree with FFieldNo.
    if (FDataSet && FDataSet->Active()) throw EDatabaseError::DataSetOpen();
    FFieldName = Value;
}

QString TField::DisplayLabel() const
{
    return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel;
}

int TField::Index() const
{
    return FDataSet ? FDataSet->FFields.IndexOf(this) : -1;
}

namespace {

// Texts and lists compared by their shared data first: the copy kept below
// shares FormatSettings' data, so any change to those detaches it.
template <class T> bool Same(const T& A, const T& B)
{
    return (A.constData() == B.constData() && A.size() == B.size()) || A == B;
}

bool SameSettings(const TFormatSettings& A, const TFormatSettings& B)
{
    // Every setting that a display text may depend on has to be compared here. One left out could
    // change without a new generation, and DisplayText() would go on returning the old text.
    return A.DecimalSeparator == B.DecimalSeparator && A.ThousandSeparator == B.ThousandSeparator &&
           Same(A.CurrencyString, B.CurrencyString) && A.CurrencyFormat == B.CurrencyFormat &&
           A.NegCurrFormat == B.NegCurrFormat && A.CurrencyDecimals == B.CurrencyDecimals &&
           A.DateSeparator == B.DateSeparator && A.TimeSeparator == B.TimeSeparator &&
           Same(A.ShortDateFormat, B.ShortDateFormat) && Same(A.LongDateFormat, B.LongDateFormat) &&
           Same(A.ShortTimeFormat, B.ShortTimeFormat) && Same(A.LongTimeFormat, B.LongTimeFormat) &&
           Same(A.TimeAMString, B.TimeAMString) && Same(A.TimePMString, B.TimePMString) &&
           Same(A.ShortMonthNames, B.ShortMonthNames) && Same(A.LongMonthNames, B.LongMonthNames) &&
           Same(A.ShortDayNames, B.ShortDayNames) && Same(A.LongDayNames, B.LongDayNames);
}

// A number that changes whenever FormatSettings does, so that a display text
// made with other settings is made again.
unsigned SettingsGeneration()
{
    thread_local TFormatSettings seen = FormatSettings;
    thread_local unsigned generation = 1;
    // The comparison runs on each call, but the copy is made only after a change. The generation
    // starts at 1, then goes to 2 on the first change seen.
    if (!SameSettings(seen, FormatSettings)) {
        seen = FormatSettings;
        ++generation;
    }
    return generation;
}

} // namespace

QString TField::DisplayText() const
{
    const unsigned settings = SettingsGeneration();
    // The cached text is used only when both hold: it is still marked valid and it was made under
    // the current settings generation. GetText is virtual, so each class supplies its own text.
    if (!FDisplayValid || FDisplaySettings != settings) {
        FDisplayText = GetText(true);
        FDisplaySettings = settings;
        FDisplayValid = true;
    }
    return FDisplayText;
}

QString TField::GetText(bool) const
{
    return FValue.isNull() ? QString() : FValue.toString();
}

double TField::AsFloat() const
{
    return FValue.isNull() ? 0 : FValue.toDouble();
}

int64_t TField::AsInteger() const
{
    return FValue.isNull() ? 0 : FValue.toLongLong();
}

bool TField::AsBoolean() const
{
    return !FValue.isNull() && FValue.toBool();
}

TDateTime TField::AsDateTime() const
{
    // A date is a day count held in a double, so the number serves as it is; 2.5 is noon on the
    // second day after the base day.
    return AsFloat();
}

QByteArray TField::AsBytes() const
{
    return FValue.isNull() ? QByteArray() : FValue.toByteArray();
}

// ---------------------------------------------------------------------------
// Dates and times in text: "yyyy-mm-dd", "yyyy-mm-dd hh:nn[:ss[.zzz]]" (with a
// blank or a T), or "hh:nn[:ss[.zzz]]".

namespace {

// Reads exactly Digits digits at Pos. "2024" with Digits 4 builds 2, 20, 202, 2024 and moves Pos
// on by 4. On failure Pos stays, but Value may already hold part of the number.
bool ReadNumber(const QString& S, int& Pos, int Digits, int& Value)
{
    if (Pos + Digits > S.size()) return false;
    Value = 0;
    for (int i = 0; i < Digits; ++i) {
        QChar c = S[Pos + i];
        if (!c.isDigit()) return false;
        Value = Value * 10 + c.digitValue();
    }
    Pos += Digits;
    return true;
}

bool ReadTime(const QString& S, int& Pos, double& Fraction)
{
    int h, n, s = 0, z = 0;
    // The order of the tests matters: the length is checked before S[Pos++] reads the colon, so a
    // text ending after the hours returns False instead of reading past the end.
    if (!ReadNumber(S, Pos, 2, h) || Pos >= S.size() || S[Pos++] != u':' || !ReadNumber(S, Pos, 2, n))
        return false;
    if (Pos < S.size() && S[Pos] == u':') {
        ++Pos;
        if (!ReadNumber(S, Pos, 2, s)) return false;
        if (Pos < S.size() && S[Pos] == u'.') {
            ++Pos;
            int digits = 0;
            z = 0;
            while (Pos < S.size() && S[Pos].isDigit()) {
                // Only three digits count and further ones are skipped, so ".12345" gives 123
                // milliseconds. The loop below fills up short ones: ".5" goes 5, 50, 500.
                if (digits < 3) z = z * 10 + S[Pos].digitValue();
                ++digits;
                ++Pos;
            }
            for (; digits < 3; ++digits)
                z *= 10;
        }
    }
    if (h > 23 || n > 59 || s > 59) return false;
    // Milliseconds since midnight divided by those of a day: 06:00 is 21600000 / 86400000 = 0.25.
    // With the limits above the result stays below 1 and cannot spill into the next day.
    Fraction = (((h * 60.0 + n) * 60.0 + s) * 1000.0 + z) / 86400000.0;
    return true;
}

// The day count of the platform (days since 1899-12-30, the time as fraction;
// before that day the fraction counts away from zero).
TDateTime Combine(qint64 Days, double Fraction)
{
    // Six in the morning on 1899-12-29 is day -1 with fraction 0.25, which gives -1.25, not -0.75.
    return Days >= 0 ? double(Days) + Fraction : double(Days) - Fraction;
}

bool ParseDateTimeText(const QString& Text, TDateTime& Result)
{
    const QString s = Text.trimmed();
    int pos = 0;
    double fraction = 0;
    // A colon at index 2 marks a time without a date, since a date has its third year digit there.
    // Blank text falls through to the date branch and fails in ReadNumber.
    if (s.size() >= 3 && s[2] == u':') {
        // Text left over after the time makes the whole value invalid, as it does for a date with
        // time below. Result is written only on success.
        if (!ReadTime(s, pos, fraction) || pos != s.size()) return false;
        Result = fraction;
        return true;
    }
    int y, m, d;
    if (!ReadNumber(s, pos, 4, y) || pos >= s.size() || s[pos++] != u'-' || !ReadNumber(s, pos, 2, m) ||
        pos >= s.size() || s[pos++] != u'-' || !ReadNumber(s, pos, 2, d))
        return false;
    const QDate date(y, m, d);
    // QDate knows the calendar, so 2023-02-29 is refused here although its digits are well formed.
    if (!date.isValid()) return false;
    if (pos < s.size()) {
        if (s[pos] != u' ' && s[pos] != u'T') return false;
        ++pos;
        if (!ReadTime(s, pos, fraction) || pos != s.size()) return false;
    }
    // Julian day numbers turn the date into a plain subtraction: 1900-01-01 is 2 days after the
    // base, so "1900-01-01 12:00" gives 2.5.
    static const qint64 base = QDate(1899, 12, 30).toJulianDay();
    Result = Combine(date.toJulianDay() - base, fraction);
    return true;
}

// Converts a value of any driver to a day count; False for a value that is no date.
bool VariantToDateTime(const QVariant& Value, TDateTime& Result)
{
    switch (Value.typeId()) {
    case QMetaType::QDateTime:
        Result = QDateTimeToDateTime(Value.toDateTime());
        return true;
    case QMetaType::QDate:
        Result = QDateTimeToDateTime(Value.toDate().startOfDay());
        return true;
    case QMetaType::QTime:
        // A time alone has no day part: 12:00 is 43200000 / 86400000 = 0.5.
        Result = Value.toTime().msecsSinceStartOfDay() / 86400000.0;
        return true;
    case QMetaType::QString:
        return ParseDateTimeText(Value.toString(), Result);
    default: {
        // Any other type counts as a day count if it converts to a number. Result is overwritten
        // even when that fails, so callers must not use it after False.
        bool ok = false;
        Result = Value.toDouble(&ok);
        return ok;
    }
    }
}

} // namespace

// ---------------------------------------------------------------------------

double TStringField::AsFloat() const
{
    return FValue.isNull() ? 0 : double(StrToFloat(FValue.toString()));
}

int64_t TStringField::AsInteger() const
{
    return FValue.isNull() ? 0 : StrToInt(FValue.toString());
}

TDateTime TStringField::AsDateTime() const
{
    TDateTime result = 0;
    // A null value gives 0, but text that cannot be read as a date raises an error instead of
    // passing for day 0.
    if (!FValue.isNull() && !VariantToDateTime(FValue, result))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(FValue.toString()));
    return result;
}

TNumericField::TNumericField(TComponent* AOwner, TFieldType DataType) : TField(AOwner, DataType)
{
    SetAlignment(taRightJustify);
}

void TNumericField::SetData(const QVariant& Value, const TVariantKind& Kind)
{
    VariantAssign(FValue, FValueKind, Value, Kind);
    // FNumber must always follow FValue, because the readers use it without converting again. A
    // variant that already holds a double is read directly, which spares the conversion on this
    // per-record path.
    if (Kind.Null)
        FNumber = 0;
    else
        FNumber = Kind.Holds<double>() ? VariantHeld<double>(Value) : Value.toDouble();
}

int64_t TNumericField::AsInteger() const
{
    return Round(FNumber);
}

QString TNumericField::GetText(bool DisplayText) const
{
    // Null gives an empty text, not "0", even though FNumber is 0 then. DisplayFormat applies only
    // to display text; otherwise the class's PlainText decides.
    if (FValue.isNull()) return QString();
    if (DisplayText && !FDisplayFormat.isEmpty()) return FormatFloat(FDisplayFormat, AsFloat());
    return PlainText(DisplayText);
}

void TIntegerField::SetData(const QVariant& Value, const TVariantKind& Kind)
{
    VariantAssign(FValue, FValueKind, Value, Kind);
    if (Kind.Null)
        FInteger = 0;
    else
        FInteger = Kind.Holds<qlonglong>() ? VariantHeld<qlonglong>(Value) : Value.toLongLong();
    // FInteger keeps the exact 64-bit value and PlainText prints from it, because a double is
    // exact only up to 2^53: 9007199254740993 would turn into 9007199254740992. FNumber is set as
    // well for the members inherited from TNumericField.
    FNumber = double(FInteger);
}

QString TIntegerField::PlainText(bool) const
{
    return IntToStr(FInteger);
}

QString TFloatField::PlainText(bool DisplayText) const
{
    // Only display text gets the currency form; the plain text stays a bare number without
    // currency sign.
    if (FCurrency && DisplayText)
        return FloatToStrF(FNumber, ffCurrency, 15, FormatSettings.CurrencyDecimals);
    return FloatToStr(FNumber);
}

TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner, ftCurrency)
{
    FCurrency = true;
}

bool TBooleanField::AsBoolean() const
{
    if (FValue.isNull()) return false;
    if (FValue.typeId() == QMetaType::QString) {
        const QString s = FValue.toString().trimmed();
        return s.compare(u"true", Qt::CaseInsensitive) == 0 || s.compare(u"t", Qt::CaseInsensitive) == 0 ||
               s.compare(u"yes", Qt::CaseInsensitive) == 0 || s.toDouble() != 0;
    }
    return FValue.toBool();
}

QString TBooleanField::GetText(bool) const
{
    if (FValue.isNull()) return QString();
    return AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
}

void TDateTimeField::SetData(const QVariant& Value, const TVariantKind& Kind)
{
    // A value that cannot be read as a date is stored as null. FDateTime is reset because a failed
    // conversion may already have written to it.
    if (Kind.Null || !VariantToDateTime(Value, FDateTime)) {
        FValue = QVariant();
        FValueKind = {};
        FDateTime = 0;
        return;
    }
    FValue = Value;
    FValueKind = Kind;
}

QString TDateTimeField::GetText(bool DisplayText) const
{
    if (FValue.isNull()) return QString();
    QString format;
    if (DisplayText && !FDisplayFormat.isEmpty())
        format = FDisplayFormat;
    else if (DataType() == ftDate)
        format = FormatSettings.ShortDateFormat;
    else if (DataType() == ftTime)
        format = FormatSettings.LongTimeFormat;
    return FormatDateTime(format, FDateTime); // an empty format: date, then time unless midnight
}

QString TBlobField::AsString() const
{
    return QString::fromLatin1(AsBytes());
}

QString TMemoField::AsString() const
{
    return FValue.isNull() ? QString() : FValue.toString();
}

QString TBlobField::GetText(bool DisplayText) const
{
    // Calls the virtual AsString(), so a memo gives its text and other blobs their bytes read as
    // Latin-1.
    if (!DisplayText) return FValue.isNull() ? QString() : AsString();
    // The class's text, in capitals when the field holds a value.
    QString text;
    switch (DataType()) {
    case ftMemo:
    case ftFmtMemo:
        text = QStringLiteral("(Memo)");
        break;
    case ftGraphic:
        text = QStringLiteral("(Graphic)");
        break;
    default:
        text = QStringLiteral("(Blob)");
        break;
    }
    // A memo field shows "(MEMO)" with a value and "(Memo)" when null; the contents never appear
    // in the display text.
    return FValue.isNull() ? text : text.toUpper();
}

void TBlobField::AssignTo(TPersistent* Dest) const
{
    // The class check comes before the static_cast below, which does no check of its own. Other
    // destinations are left to the base class.
    if (!Dest || !Dest->InheritsFrom(QStringLiteral("TPicture"))) {
        TField::AssignTo(Dest);
        return;
    }
    auto* picture = static_cast<TPicture*>(Dest);
    QByteArray data = AsBytes();
    // A null or empty blob clears the picture, so that it does not go on showing the record
    // before.
    if (data.isEmpty()) {
        picture->SetGraphic(nullptr);
        return;
    }
    // Decoded apart first, so that data that is no bitmap leaves the picture as it was.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TBitmap bitmap;
    bitmap.LoadFromStream(buffer);
    // bitmap ends with this call, so the picture must not hold on to the pointer.
    picture->SetGraphic(&bitmap);
}

// The new field belongs to AOwner. A type not listed, ftUnknown included, becomes a string field,
// so the result is never null.
TField* CreateFieldOfType(TFieldType DataType, TComponent* AOwner)
{
    switch (DataType) {
    case ftSmallint:
        return new TSmallintField(AOwner);
    case ftInteger:
        return new TIntegerField(AOwner);
    case ftWord:
        return new TWordField(AOwner);
    case ftAutoInc:
        return new TAutoIncField(AOwner);
    case ftLargeint:
        return new TLargeintField(AOwner);
    case ftFloat:
        return new TFloatField(AOwner);
    case ftCurrency:
        return new TCurrencyField(AOwner);
    case ftBCD:
        return new TBCDField(AOwner);
    case ftBoolean:
        return new TBooleanField(AOwner);
    case ftDate:
        return new TDateField(AOwner);
    case ftTime:
        return new TTimeField(AOwner);
    case ftDateTime:
        return new TDateTimeField(AOwner);
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftTypedBinary:
    case ftOleObject:
    case ftOleBinary:
        return new TBlobField(AOwner);
    case ftMemo:
    case ftFmtMemo:
        return new TMemoField(AOwner);
    case ftGraphic:
        return new TGraphicField(AOwner);
    default:
        return new TStringField(AOwner);
    }
}

// ---------------------------------------------------------------------------
// Field definitions and field lists

TFieldDef* TFieldDefs::Items(int Index) const
{
    if (Index < 0 || Index >= Count()) throw EListError::IndexOutOfBounds(Index);
    return FItems[size_t(Index)].get();
}

void TFieldDefs::Update()
{
    // An open data set's definitions are those of its cursor.
    if (!FDataSet->Active()) FDataSet->InternalInitFieldDefs();
}

int TFieldDefs::IndexOf(const QString& Name) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Name().compare(Name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

TFieldDef* TFieldDefs::Find(const QString& Name)
{
    // Definitions never read yet (a closed data set whose names came from its
    // persistent fields) are read now rather than reported missing.
    if (FItems.empty()) Update();
    // Still empty definitions, or a missing name, end in an exception, so the result is never
    // null. The first of several equal names wins.
    int i = IndexOf(Name);
    if (i < 0) throw EDatabaseError::FieldNotFound(Name);
    return FItems[size_t(i)].get();
}

TFieldDef* TFieldDefs::Add(const QString& Name, TFieldType DataType, int Size, bool Required)
{
    // The list holds pointers, so a definition returned earlier stays in place when the vector
    // grows. Duplicate names are not refused.
    FItems.push_back(std::make_unique<TFieldDef>(Name, DataType, Size, Required));
    return FItems.back().get();
}

TField* TFields::Fields(int Index) const
{
    if (Index < 0 || Index >= Count()) throw EListError::IndexOutOfBounds(Index);
    return FList[size_t(Index)];
}

TField* TFields::FindField(const QString& FieldName) const
{
    for (TField* f : FList)
        if (f->FieldName().compare(FieldName, Qt::CaseInsensitive) == 0) return f;
    return nullptr;
}

int TFields::IndexOf(const TField* Field) const
{
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i] == Field) return int(i);
    return -1;
}

// ---------------------------------------------------------------------------
// TDataSet

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner) {}

TDataSet::~TDataSet()
{
    // Created fields are deleted first. The persistent ones may outlive this object, so their
    // FDataSet is cleared; otherwise their destructor would call DetachField on a data set that is
    // gone.
    FreeCreatedFields();
    for (TField* f : FFields.FList) {
        f->FDataSet = nullptr;
        f->FFieldNo = -1;
    }
    FFields.FList.clear();
}

void TDataSet::CheckActive() const
{
    if (!FActive) throw EDatabaseError::DataSetClosed();
}

void TDataSet::CheckInactive() const
{
    if (FActive) throw EDatabaseError::DataSetOpen();
}

void TDataSet::SetActive(bool Value)
{
    if (IsLoading()) {
        // Opening during loading would bind before the form has been read completely, so the wish
        // is only noted and carried out in Loaded().
        FStreamedActive = Value;
        return;
    }
    if (Value)
        Open();
    else
        Close();
}

void TDataSet::Loaded()
{
    TComponent::Loaded();
    if (FStreamedActive) {
        // Cleared before Open(), so that after a failed opening the published Active does not
        // still read as True.
        FStreamedActive = false;
        Open();
    }
}

void TDataSet::Open()
{
    if (FActive) return;
    try {
        InternalOpen();
        // Binding reads FFieldDefs, so InternalOpen() has to come first.
        BindFields();
        FActive = true;
        FRecordCount = -2;
        const size_t budget = RowCacheBudget();
        // A budget of 0 turns the row cache off; FRows is then null and has to be tested before
        // use.
        FRows = budget > 0 ? std::make_unique<TRowCache>(budget) : nullptr;
        FReplaying = false;
        FCursorRow = -1;
        FLoadAll = false;
        First();
        KeepRowsAhead();
        // Once the cache holds the complete set of rows, InternalRelease() is called; with an
        // incomplete cache the cursor is still needed.
        if (FRows && FRows->Complete()) InternalRelease();
    } catch (...) {
        // Brings the data set back to closed and passes the error on. This also runs when
        // InternalOpen() itself failed, so InternalClose() has to cope with a cursor that was only
        // partly opened.
        FActive = false;
        FEof = true;
        FRows.reset();
        InternalClose();
        UnbindFields();
        throw;
    }
}

void TDataSet::Close()
{
    if (!FActive) return;
    // Cleared first, so that code reached from InternalClose() or from the release of the fields
    // already sees a closed data set.
    FActive = false;
    FEof = true;
    FRows.reset();
    InternalClose();
    UnbindFields();
}

void TDataSet::UnbindFields()
{
    // Deleting the created fields empties the list, so the loop below touches persistent fields
    // only. They stay attached and lose just their value, column number and cached text.
    FreeCreatedFields();
    for (TField* f : FFields.FList) {
        f->FValue = QVariant();
        f->FValueKind = {};
        f->FFieldNo = -1;
        f->FRecord = 0;
        f->DisplayChanged();
    }
}

void TDataSet::BindFields()
{
    if (FFields.Count() == 0) {
        // Set before the loop, so that if creating a field fails halfway, the cleanup in Open()
        // still frees those already listed.
        FCreatedFields = true;
        for (int i = 0; i < FFieldDefs.Count(); ++i) {
            const TFieldDef* def = FFieldDefs.Items(i);
            TField* f = CreateFieldOfType(def->DataType(), this);
            f->FFieldName = def->Name();
            f->FSize = def->Size();
            f->FFieldNo = i;
            f->FDataSet = this;
            FFields.FList.push_back(f);
        }
        return;
    }
    for (TField* f : FFields.FList) {
        // FFieldNo is the column's position in the definitions: with ID, NAME, CITY a field named
        // "City" gets 2. A persistent field without a column makes the whole opening fail.
        f->FFieldNo = FFieldDefs.IndexOf(f->FieldName());
        if (f->FFieldNo < 0) throw EDatabaseError::FieldNotFound(f->FieldName());
    }
}

void TDataSet::FreeCreatedFields()
{
    if (!FCreatedFields) return;
    FCreatedFields = false;
    std::vector<TField*> fields;
    // The list is emptied before anything is deleted and FDataSet is cleared for each field, so
    // that ~TField does not call back into DetachField.
    fields.swap(FFields.FList);
    for (TField* f : fields) {
        f->FDataSet = nullptr; // already out of the list
        delete f;
    }
}

void TDataSet::AttachField(TField* Field)
{
    FFields.FList.push_back(Field);
    Field->FDataSet = this;
    Field->FRecord = 0;
}

void TDataSet::DetachField(TField* Field)
{
    // Erasing a field that is not in the list does nothing. The -1 marks a field without a column.
    std::erase(FFields.FList, Field);
    Field->FDataSet = nullptr;
    Field->FFieldNo = -1;
    Field->FRecord = 0;
}

TField* TDataSet::FindField(const QString& FieldName) const
{
    return FFields.FindField(FieldName);
}

// Raises an error for an unknown name, where FindField returns null.
TField* TDataSet::FieldByName(const QString& FieldName) const
{
    TField* f = FindField(FieldName);
    if (!f) throw EDatabaseError::FieldNotFound(FieldName);
    return f;
}

void TDataSet::GetFieldNames(TStrings* List)
{
    List->Clear();
    if (FFields.Count() > 0) {
        for (const TField* f : FFields.FList)
            List->Add(f->FieldName());
        return;
    }
    // Reached only without any fields. A closed data set reads its definitions now; an open one
    // keeps those of its cursor.
    FFieldDefs.Update();
    for (int i = 0; i < FFieldDefs.Count(); ++i)
        List->Add(FFieldDefs.Items(i)->Name());
}

bool TDataSet::DefaultFields() const
{
    // While open this tells whether Open() created the fields; while closed, whether it would, as
    // no persistent fields are attached.
    return FActive ? FCreatedFields : FFields.Count() == 0;
}

} // namespace vrex
