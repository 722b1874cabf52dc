// Data access of the platform layer: data sets, their field definitions and
// their field objects.
//
// A TDataSet walks its records forward (First, Next, Eof). On every move it
// reads the values of the current record once into its field objects, so
// DisplayText, AsFloat and the other accessors cost no database round trip:
// a report build walks every record twice and asks every field for its text.
// A field's display text is made once per value: a field whose column holds
// the same value as in the previous record keeps its value and its text.
//
// Fields come in two kinds:
//  - created fields: a data set without persistent fields creates one field
//    per field definition when it opens (owned by the data set) and frees
//    them when it closes. Whoever keeps such a field learns of its end
//    through the component removal notice or a TComponentRef.
//  - persistent fields: TField components owned by someone else (the form)
//    and attached with SetDataSet (or the published DataSet reference of the
//    stored form). They live across Close and Open; DefaultFields is then False.
//
// The concrete data sets over SQL databases are in DbSql.h.
#pragma once

#include "VrexGlobal.h"

#include "Classes.h"
#include "SysUtils.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

namespace vrex {

class TDataSet;
class TFields;

// The platform's order of data types.
enum TFieldType
{
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftOleObject, // an embedded OLE object, as a blob
    ftOleBinary, // an OLE object in another storage layout, as a blob
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint
};

// Errors of the data-access layer: the driver's message, "Field '%s' not
// found", "Cannot perform this operation on a closed dataset", ...
class VREX_EXPORT EDatabaseError : public Exception
{
  public:
    using Exception::Exception;
    static EDatabaseError FieldNotFound(const QString& FieldName); // "Field '%s' not found"
    static EDatabaseError DataSetClosed(); // "Cannot perform this operation on a closed dataset"
    static EDatabaseError DataSetOpen();   // "Cannot perform this operation on an open dataset"
    // The connection of Alias went away while records were read (a server
    // stopped, a network gone); Detail is the driver's text.
    static EDatabaseError ConnectionLost(const QString& Alias, const QString& Detail);
    // For such an error, the alias and the driver's text; empty for any other.
    const QString& LostAlias() const { return FLostAlias; }
    const QString& LostDetail() const { return FLostDetail; }

  private:
    QString FLostAlias;
    QString FLostDetail;
};

// What a variant holds, asked of Qt once: its type (invalid for none) and
// whether it is null. A field keeps the kind of its value beside it.
struct TVariantKind
{
    QMetaType Type;
    bool Null = true;

    template <class T> bool Holds() const { return Type == QMetaType::fromType<T>(); }
    // A value of T, not a null one.
    template <class T> bool HoldsValue() const { return !Null && Holds<T>(); }
};

inline TVariantKind KindOf(const QVariant& V)
{
    return {V.metaType(), V.isNull()};
}

// ---------------------------------------------------------------------------
// Fields.

class VREX_EXPORT TField : public TComponent
{
  public:
    VREX_PERSISTENT(TField, TComponent)
    explicit TField(TComponent* AOwner);
    ~TField() override; // detaches the field from its data set

    // The data set the field belongs to; none for a detached field. Setting it
    // attaches a persistent field (EDatabaseError when either data set is open).
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* ADataSet);
    TFieldType DataType() const { return FDataType; }
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value);
    QString FullName() const { return FFieldName; } // no nested fields here
    QString DisplayLabel() const;                   // FieldName while none was set
    void SetDisplayLabel(const QString& Value) { FDisplayLabel = Value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { FAlignment = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    int Index() const;                 // position in the data set's Fields; -1 when detached
    int Size() const { return FSize; } // declared length of a text field, else 0
    void SetSize(int Value) { FSize = Value; }

    // The value of the current record. A null value gives "" as text, 0 as a
    // number, False and an empty byte array.
    bool IsNull() const { return FValueKind.Null; }
    const QVariant& Value() const { return FValue; }
    const TVariantKind& ValueKind() const { return FValueKind; }
    // Made on the first call and kept while the value, the display format and
    // the format settings stay as they were.
    QString DisplayText() const;
    // A number unique in the process, taken anew whenever the value or the
    // display format may have changed: a text made of the field is still
    // right while the number (and the format settings) stay.
    uint64_t DisplaySerial() const { return FDisplaySerial; }
    virtual QString AsString() const { return GetText(false); }
    virtual double AsFloat() const;
    virtual int64_t AsInteger() const;
    virtual bool AsBoolean() const;
    virtual TDateTime AsDateTime() const;
    virtual QByteArray AsBytes() const;

    // The column the data set reads this field from; -1 while not bound.
    int FieldNo() const { return FFieldNo; }

  protected:
    TField(TComponent* AOwner, TFieldType DataType);
    // Called by the data set when the record's value changes: the raw value
    // and its kind (KindOf(Value), which the data set has already asked).
    virtual void SetData(const QVariant& Value, const TVariantKind& Kind)
    {
        FValue = Value;
        FValueKind = Kind;
    }
    // The text of the value; DisplayText true for display (with DisplayFormat).
    virtual QString GetText(bool DisplayText) const;
    // Called when anything the display text depends on changes.
    void DisplayChanged()
    {
        FDisplayValid = false;
        FDisplaySerial = NextDisplaySerial();
    }
    QVariant FValue;
    TVariantKind FValueKind; // FValue's, kept with every change of it

  private:
    friend class TDataSet;
    TDataSet* FDataSet = nullptr;
    TFieldType FDataType;
    QString FFieldName;
    QString FDisplayLabel;
    TAlignment FAlignment = taLeftJustify;
    bool FVisible = true;
    int FSize = 0;
    int FFieldNo = -1;
    uint64_t FRecord = 0; // the data set's record number of the value, 0 when none was read
    mutable QString FDisplayText;
    mutable unsigned FDisplaySettings = 0; // the format settings the text was made with
    mutable bool FDisplayValid = false;
    uint64_t FDisplaySerial = NextDisplaySerial();
    static uint64_t NextDisplaySerial();
};

class VREX_EXPORT TStringField : public TField
{
  public:
    VREX_PERSISTENT(TStringField, TField)
    explicit TStringField(TComponent* AOwner) : TField(AOwner, ftString) {}
    double AsFloat() const override; // EConvertError for text that is no number
    int64_t AsInteger() const override;
    TDateTime AsDateTime() const override;
};

// Numbers: right-justified by default, shown through the published DisplayFormat
// (the numeric format language of FormatFloat) when it is set.
class VREX_EXPORT TNumericField : public TField
{
  public:
    VREX_PERSISTENT(TNumericField, TField)
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value)
    {
        FDisplayFormat = Value;
        DisplayChanged();
    }
    double AsFloat() const override { return FNumber; }
    int64_t AsInteger() const override;
    bool AsBoolean() const override { return FNumber != 0; }

  protected:
    TNumericField(TComponent* AOwner, TFieldType DataType);
    void SetData(const QVariant& Value,
                 const TVariantKind& Kind) override; // kept as a double; null stays null
    QString GetText(bool DisplayText) const override;
    // The text without a display format: for display, or for AsString.
    virtual QString PlainText(bool DisplayText) const = 0;
    double FNumber = 0;

  private:
    QString FDisplayFormat;
};

class VREX_EXPORT TIntegerField : public TNumericField
{
  public:
    VREX_PERSISTENT(TIntegerField, TNumericField)
    explicit TIntegerField(TComponent* AOwner) : TNumericField(AOwner, ftInteger) {}
    int64_t AsInteger() const override { return FInteger; }

  protected:
    TIntegerField(TComponent* AOwner, TFieldType DataType) : TNumericField(AOwner, DataType) {}
    void SetData(const QVariant& Value, const TVariantKind& Kind) override;
    QString PlainText(bool DisplayText) const override;
    int64_t FInteger = 0;
};

class VREX_EXPORT TSmallintField : public TIntegerField
{
  public:
    VREX_PERSISTENT(TSmallintField, TIntegerField)
    explicit TSmallintField(TComponent* AOwner) : TIntegerField(AOwner, ftSmallint) {}
};

class VREX_EXPORT TWordField : public TIntegerField
{
  public:
    VREX_PERSISTENT(TWordField, TIntegerField)
    explicit TWordField(TComponent* AOwner) : TIntegerField(AOwner, ftWord) {}
};

class VREX_EXPORT TAutoIncField : public TIntegerField
{
  public:
    VREX_PERSISTENT(TAutoIncField, TIntegerField)
    explicit TAutoIncField(TComponent* AOwner) : TIntegerField(AOwner, ftAutoInc) {}
};

class VREX_EXPORT TLargeintField : public TIntegerField
{
  public:
    VREX_PERSISTENT(TLargeintField, TIntegerField)
    explicit TLargeintField(TComponent* AOwner) : TIntegerField(AOwner, ftLargeint) {}
};

// Without a display format: the general form with 15 digits, or for a
// currency field the currency form with the system's currency decimals.
class VREX_EXPORT TFloatField : public TNumericField
{
  public:
    VREX_PERSISTENT(TFloatField, TNumericField)
    explicit TFloatField(TComponent* AOwner) : TNumericField(AOwner, ftFloat) {}
    bool Currency() const { return FCurrency; }
    void SetCurrency(bool Value)
    {
        FCurrency = Value;
        DisplayChanged();
    }

  protected:
    TFloatField(TComponent* AOwner, TFieldType DataType) : TNumericField(AOwner, DataType) {}
    QString PlainText(bool DisplayText) const override;
    bool FCurrency = false;
};

class VREX_EXPORT TCurrencyField : public TFloatField
{
  public:
    VREX_PERSISTENT(TCurrencyField, TFloatField)
    explicit TCurrencyField(TComponent* AOwner);
};

// Fixed-point decimals (NUMERIC, DECIMAL), held as a double here.
class VREX_EXPORT TBCDField : public TFloatField
{
  public:
    VREX_PERSISTENT(TBCDField, TFloatField)
    explicit TBCDField(TComponent* AOwner) : TFloatField(AOwner, ftBCD) {}
};

class VREX_EXPORT TBooleanField : public TField
{
  public:
    VREX_PERSISTENT(TBooleanField, TField)
    explicit TBooleanField(TComponent* AOwner) : TField(AOwner, ftBoolean) {}
    bool AsBoolean() const override;
    double AsFloat() const override { return AsBoolean() ? 1 : 0; }
    int64_t AsInteger() const override { return AsBoolean() ? 1 : 0; }

  protected:
    QString GetText(bool DisplayText) const override; // "True" / "False"
};

// Dates and times, read from ISO text ("2024-03-15", "2024-03-15 10:30:00",
// "10:30:00") or from a day count; shown through the published DisplayFormat
// (the date format language of FormatDateTime), else the short date form
// (TDateField), the long time form (TTimeField) or both (TDateTimeField).
class VREX_EXPORT TDateTimeField : public TField
{
  public:
    VREX_PERSISTENT(TDateTimeField, TField)
    explicit TDateTimeField(TComponent* AOwner) : TField(AOwner, ftDateTime) {}
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value)
    {
        FDisplayFormat = Value;
        DisplayChanged();
    }
    TDateTime AsDateTime() const override { return FDateTime; }
    double AsFloat() const override { return FDateTime; }

  protected:
    TDateTimeField(TComponent* AOwner, TFieldType DataType) : TField(AOwner, DataType) {}
    void SetData(const QVariant& Value, const TVariantKind& Kind) override; // text that is no date gives null
    QString GetText(bool DisplayText) const override;

  private:
    QString FDisplayFormat;
    TDateTime FDateTime = 0;
};

class VREX_EXPORT TDateField : public TDateTimeField
{
  public:
    VREX_PERSISTENT(TDateField, TDateTimeField)
    explicit TDateField(TComponent* AOwner) : TDateTimeField(AOwner, ftDate) {}
};

class VREX_EXPORT TTimeField : public TDateTimeField
{
  public:
    VREX_PERSISTENT(TTimeField, TDateTimeField)
    explicit TTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftTime) {}
};

// Binary contents. DisplayText is "(BLOB)", "(MEMO)" or "(GRAPHIC)" for a
// value, "(Blob)", "(Memo)" or "(Graphic)" for null. Assigned to a TPicture (Picture->Assign(Field)), the
// contents load as bitmap data: an empty or null blob empties the picture,
// data that is no bitmap raises EInvalidGraphic and leaves the picture as it was.
class VREX_EXPORT TBlobField : public TField
{
  public:
    VREX_PERSISTENT(TBlobField, TField)
    explicit TBlobField(TComponent* AOwner) : TField(AOwner, ftBlob) {}
    QString AsString() const override; // the bytes as Latin-1 text

  protected:
    TBlobField(TComponent* AOwner, TFieldType DataType) : TField(AOwner, DataType) {}
    QString GetText(bool DisplayText) const override;
    void AssignTo(TPersistent* Dest) const override;
};

class VREX_EXPORT TMemoField : public TBlobField
{
  public:
    VREX_PERSISTENT(TMemoField, TBlobField)
    explicit TMemoField(TComponent* AOwner) : TBlobField(AOwner, ftMemo) {}
    QString AsString() const override; // the text
};

class VREX_EXPORT TGraphicField : public TBlobField
{
  public:
    VREX_PERSISTENT(TGraphicField, TBlobField)
    explicit TGraphicField(TComponent* AOwner) : TBlobField(AOwner, ftGraphic) {}
};

// A new field object of the class for a data type (TStringField for text and
// unknown types), owned by AOwner.
VREX_EXPORT TField* CreateFieldOfType(TFieldType DataType, TComponent* AOwner);

// ---------------------------------------------------------------------------
// Field definitions: what the data set's source offers, known without opening.

class VREX_EXPORT TFieldDef
{
  public:
    TFieldDef(const QString& Name, TFieldType DataType, int Size, bool Required)
        : FName(Name), FDataType(DataType), FSize(Size), FRequired(Required)
    {
    }
    const QString& Name() const { return FName; }
    TFieldType DataType() const { return FDataType; }
    int Size() const { return FSize; }
    bool Required() const { return FRequired; }

  private:
    QString FName;
    TFieldType FDataType;
    int FSize;
    bool FRequired;
};

class VREX_EXPORT TFieldDefs
{
  public:
    explicit TFieldDefs(TDataSet* DataSet) : FDataSet(DataSet) {}
    int Count() const { return int(FItems.size()); }
    TFieldDef* Items(int Index) const; // EListError out of range
    // Reads the definitions from the data set's source, open or not.
    void Update();
    int IndexOf(const QString& Name) const; // ignoring letter case; -1 when absent
    // EDatabaseError "Field '%s' not found"; reads the definitions first when none were read yet.
    TFieldDef* Find(const QString& Name);
    void Clear() { FItems.clear(); }
    TFieldDef* Add(const QString& Name, TFieldType DataType, int Size = 0, bool Required = false);

  private:
    TDataSet* FDataSet;
    std::vector<std::unique_ptr<TFieldDef>> FItems;
};

// The field objects of a data set, in order; owns nothing.
class VREX_EXPORT TFields
{
  public:
    int Count() const { return int(FList.size()); }
    TField* Fields(int Index) const; // EListError out of range
    TField* operator[](int Index) const { return Fields(Index); }
    TField* FindField(const QString& FieldName) const; // ignoring letter case; none when absent
    int IndexOf(const TField* Field) const;
    auto begin() const { return FList.begin(); }
    auto end() const { return FList.end(); }

  private:
    friend class TDataSet;
    std::vector<TField*> FList;
};

// ---------------------------------------------------------------------------

// The memory, in bytes, that each data set may take to keep the rows of its
// source, so that walking it again (First after moving) reads them from
// memory instead of running its source again; the rows beyond it are kept in
// a temporary file. A setting of the process, read when a data set opens; 0
// keeps none, and the walk reads its source as it goes. Default 128 MB.
VREX_EXPORT size_t RowCacheBudget();
VREX_EXPORT void SetRowCacheBudget(size_t Bytes);

class TRowCache;

class VREX_EXPORT TDataSet : public TComponent
{
  public:
    VREX_PERSISTENT(TDataSet, TComponent)
    explicit TDataSet(TComponent* AOwner);
    // Frees the created fields and detaches the persistent ones. A concrete
    // data set closes its cursor in its own destructor.
    ~TDataSet() override;

    // Published Active: set while a stored form is read, the data set opens
    // once the form is loaded (Loaded).
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    // Opens the cursor, reads the source's rows into the kept rows (see
    // RowCacheBudget) and stands on the first record; once every row is kept,
    // the source is let go (InternalRelease), so that an open data set holds
    // no lock on it and another program's write is seen at the next open.
    // Any error leaves the data set closed and passes on as EDatabaseError.
    void Open();
    void Close(); // frees the created fields; nothing when closed
    void Loaded() override;

    // Moving: EDatabaseError "Cannot perform this operation on a closed dataset".
    // First walks again from the rows kept of the first walk while there are
    // any (see RowCacheBudget); Close drops them.
    void First();
    void Next();
    bool Eof() const; // True after the last record, on an empty or a closed data set
    // The number of records, counted once per open; -1 when the source cannot
    // tell. Counting reads the rows after the current record into the kept
    // rows, where the walk then takes them from; known without asking the
    // source once every row is kept.
    int RecordCount();

    TFields* Fields() { return &FFields; }
    const TFields* Fields() const { return &FFields; }
    int FieldCount() const { return FFields.Count(); }
    TField* FindField(const QString& FieldName) const;   // ignoring letter case; none when absent
    TField* FieldByName(const QString& FieldName) const; // EDatabaseError "Field '%s' not found"
    // Clears List, then adds the names of the fields when there are any, else
    // of the field definitions (updated first).
    void GetFieldNames(TStrings* List);
    TFieldDefs* FieldDefs() { return &FFieldDefs; }
    // True when the data set makes its own fields at open (it has no persistent fields).
    bool DefaultFields() const;

    // Attached controls follow the records unless disabled; the calls nest.
    void DisableControls() { ++FDisableCount; }
    void EnableControls()
    {
        if (FDisableCount > 0) --FDisableCount;
    }
    bool ControlsDisabled() const { return FDisableCount > 0; }

  protected:
    // The cursor of a concrete data set. InternalOpen executes the source and
    // fills FieldDefs(); InternalFirst and InternalNext move and return False
    // at the end; InternalValue reads column FieldNo of the current record.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual void InternalInitFieldDefs() = 0;
    virtual bool InternalFirst() = 0;
    virtual bool InternalNext() = 0;
    virtual QVariant InternalValue(int FieldNo) const = 0;
    // True when column FieldNo of the current record holds just the value it
    // held in the record before (moved to by InternalNext); False when unsure.
    virtual bool InternalSameValue(int FieldNo) const { return false; }
    virtual int InternalRecordCount() { return -1; }
    // The walk needs the cursor no more for now (every row is kept, or it
    // reached the end): what it holds of the source (a statement, a
    // transaction, a lock) may go. The next InternalFirst runs the source again.
    virtual void InternalRelease() {}
    void CheckInactive() const; // EDatabaseError when open
    void CheckActive() const;   // EDatabaseError when closed

  private:
    friend class TField;
    friend class TFieldDefs;
    void BindFields();
    void LoadRecord();
    // Moves the cursor to record Row (after the kept rows), running the source
    // again when the cursor is not just before it; False when there is none.
    bool LiveRecord(size_t Row);
    // Reads the rows after the current record into the kept rows while the
    // budget holds, when the current record is the last kept.
    void KeepRowsAhead();
    void FreeCreatedFields();
    // Frees the created fields and leaves the persistent ones unbound, without a value.
    void UnbindFields();
    void AttachField(TField* Field);
    void DetachField(TField* Field);

    TFields FFields;
    TFieldDefs FFieldDefs{this};
    bool FActive = false;
    bool FStreamedActive = false;
    bool FEof = true;
    bool FCreatedFields = false;
    int FRecordCount = -2; // -2: not counted yet in this open
    int FDisableCount = 0;
    uint64_t FRecord = 0; // counts the records read, to know a field's value is the previous record's
    std::unique_ptr<TRowCache> FRows; // the rows kept while open; none without a budget
    size_t FRow = 0;                  // the current record's index in this walk
    bool FReplaying = false;          // the current record is a kept row
    int64_t FCursorRow = -1;          // the record the cursor stands on; -1 at the end or before a start
    bool FLoadAll = false;            // the next record loads every field, whatever the cursor says
};

} // namespace vrex
