// Report fields and their collection: the published definition of each
// field, its binding to the data-set field (looked up by name on demand and
// cached), the checks that decide whether it is usable, a picture or a total,
// the per-record values, the level runs over the whole collection, and the
// component's operations on the whole collection (LoadFromDataSet, FieldFound).
//
// Every record of a build passes SetValue and SetOldValue of every field
// twice (measuring and recording pass), so these only touch the cache.
#include "QZ_Pellion_State.h"

#include "DbVariant.h"

#include <QImage>
#include <bit>
#include <cstring>
#include <typeinfo>

namespace vrex {

bool DesignPreview = false;

namespace {

const QString TestImageName = QStringLiteral("TESTIMAGE");

// The test picture of the layout preview: 153 x 139 pixels in the sixteen
// standard colours, a small landscape in a frame, so that a picture cell of
// the layout shows its proportions.
QImage DrawTestImage()
{
    constexpr int W = 153, H = 139;
    enum
    {
        Black,
        Maroon,
        Green,
        Olive,
        Navy,
        Purple,
        Teal,
        Gray,
        Silver,
        Red,
        Lime,
        Yellow,
        Blue,
        Fuchsia,
        Aqua,
        White
    };
    static const QRgb Palette[16] = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                                     0xFF008080, 0xFF808080, 0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                     0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
    QImage img(W, H, QImage::Format_Indexed8);
    img.setColorCount(16);
    for (int i = 0; i < 16; ++i)
        img.setColor(i, Palette[i]);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            int c;
            const int hill = 95 - (x - 76) * (x - 76) / 120;
            const int sunDx = x - 110, sunDy = y - 35;
            if (x < 4 || y < 4 || x >= W - 4 || y >= H - 4)
                c = Navy;
            else if (sunDx * sunDx + sunDy * sunDy <= 15 * 15)
                c = Yellow;
            else if (y < hill)
                c = y < 50 ? Aqua : Silver;
            else if (y < 112)
                c = ((x / 8 + y / 8) % 2) ? Green : Lime;
            else
                c = ((x / 6) % 2) ? Olive : Maroon;
            img.setPixel(x, y, uint(c));
        }
    return img;
}

const bool TestImageRegistered = (RegisterBitmapResource(TestImageName, DrawTestImage), true);

void LoadTestImage(TPicture& Picture)
{
    TBitmap bitmap;
    bitmap.LoadFromResourceName(TestImageName);
    Picture.SetGraphic(&bitmap);
}

const QString DisplayFormatProp = QStringLiteral("DisplayFormat");

} // namespace

// ---------------------------------------------------------------------------
// TVrex_Field

TVrex_Field::TVrex_Field(TCollection* Collection) : TCollectionItem(Collection)
{
    if (auto* fields = dynamic_cast<TVrex_Field_Collection*>(Collection)) FVrex = fields->FVrex;
    FPicture = std::make_unique<TPicture>();
    FOldPicture = std::make_unique<TPicture>();
    FTexts = std::make_unique<TVrex_FieldTexts>();
    FVisible = true;
}

TVrex_Field::~TVrex_Field()
{
    // The grouping of the last build refers to this field.
    if (FVrex) FVrex->FreeGrouping();
}

QString TVrex_Field::GetDisplayName() const
{
    return FFieldName;
}

TVrex* TVrex_Field::GetVrex()
{
    if (!FVrex && FDisplay) SetVrex(FDisplay->Vrex());
    return FVrex;
}

TField* TVrex_Field::GetDataSetField()
{
    if (!FDataSetField && !FFieldName.isEmpty()) {
        TVrex* vrex = GetVrex();
        TDataSet* ds = vrex ? vrex->FDataSet : nullptr;
        if (ds && (ds->Active() || !ds->DefaultFields())) SetDataSetField(ds->FindField(FFieldName));
    }
    return FDataSetField;
}

void TVrex_Field::SetDataSetField(TField* Value)
{
    if (Value == FDataSetField.get()) return;
    FDataSetField = Value;
    if (Value) FFieldName = Value->FullName();
    Changed(false);
}

void TVrex_Field::SetFieldName(const QString& Value)
{
    TField* found = nullptr;
    TVrex* vrex = GetVrex();
    if (vrex && vrex->FDataSet && !vrex->IsLoading() && !Value.isEmpty())
        found = vrex->FDataSet->FindField(Value);
    FFieldName = Value;
    SetDataSetField(found);
    Changed(false);
}

QString TVrex_Field::GetCaption()
{
    if (FCaption.isEmpty()) {
        if (TField* field = GetDataSetField()) FCaption = field->DisplayLabel();
        if (FCaption.isEmpty()) FCaption = FFieldName;
    }
    return FCaption;
}

void TVrex_Field::SetFormat(const QString& Value)
{
    FFormat = Value;
    TField* field = GetDataSetField();
    if (field && GetPropInfo(field, DisplayFormatProp)) SetStrProp(field, DisplayFormatProp, Value);
}

void TVrex_Field::GetDefaultsFromField(TField* Field)
{
    FLevelCode = QStringLiteral("LevelName");
    if (!Field) return;
    SetDataSetField(Field);
    FCaption = Field->DisplayLabel();
    FAlignment = Field->Alignment();
    FVisible = Field->Visible();
    if (GetPropInfo(Field, DisplayFormatProp)) SetFormat(GetStrProp(Field, DisplayFormatProp));
}

bool TVrex_Field::Enabled() const
{
    TVrex* vrex = const_cast<TVrex_Field*>(this)->GetVrex();
    if (!vrex || !vrex->FDataSet) return false;
    TStringList names;
    vrex->FDataSet->GetFieldNames(&names);
    return names.IndexOf(FFieldName) >= 0;
}

TFieldType TVrex_Field::DataType() const
{
    if (!Enabled()) return ftUnknown;
    return FVrex->FDataSet->FieldDefs()->Find(FFieldName)->DataType();
}

bool TVrex_Field::CheckPictureField()
{
    if (DesignPreview) {
        const TFieldType t = DataType();
        return t == ftBlob || t == ftGraphic || t == ftTypedBinary;
    }
    return dynamic_cast<TBlobField*>(GetDataSetField()) != nullptr;
}

bool TVrex_Field::CheckTotalized()
{
    if (!FTotalized) return false;
    if (DesignPreview) {
        switch (DataType()) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftFloat:
        case ftCurrency:
        case ftBCD:
        case ftAutoInc:
        case ftLargeint:
            return true;
        default:
            return false;
        }
    }
    return dynamic_cast<TNumericField*>(GetDataSetField()) != nullptr;
}

void TVrex_Field::Preliminary()
{
    FWidth = 0;
    FValue.clear();
    FOldValue.clear();
    FPicture->SetGraphic(nullptr);
    FOldPicture->SetGraphic(nullptr);
    SetFormat(FFormat);
    // The format or the format settings may have changed since the last build.
    FTexts->FIntegerTexts.Clear();
    FTexts->FRealTexts.Clear();
    FTextsOf = nullptr;
    FValueText = nullptr;
    FValueSerial = 0;
    FAmountOf = nullptr;
}

bool TVrex_Field::TotalAmount(double& Amount)
{
    TField* field = GetDataSetField();
    if (!field) return false;
    if (field != FAmountOf || field->DisplaySerial() != FAmountSerial) {
        FAmountKnown = !field->IsNull();
        FAmount = FAmountKnown ? field->AsFloat() : 0;
        FAmountOf = field;
        FAmountSerial = field->DisplaySerial();
    }
    Amount = FAmount;
    return FAmountKnown;
}

QString TVrex_Field::DisplayTextOf(TField* Field)
{
    // The entry of the record before, while its table stays as it was.
    TVrex_NumberText* previous = FValueText;
    FValueText = nullptr;
    // A number's text depends on its value alone while the field, its format
    // and the format settings stay, as they do for the whole of a build; so
    // does a date's on its day and time.
    if (Field != FTextsOf) {
        FTexts->FIntegerTexts.Clear();
        FTexts->FRealTexts.Clear();
        FTextsOf = Field;
        FTextsNumeric = dynamic_cast<const TNumericField*>(Field) != nullptr;
        FTextsDate = dynamic_cast<const TDateTimeField*>(Field) != nullptr;
        FTextsPlain = typeid(*Field) == typeid(TStringField);
        previous = nullptr;
    }
    const QVariant& value = Field->Value();
    const TVariantKind& kind = Field->ValueKind();
    // A plain text field shows its text as it is.
    if (FTextsPlain && kind.Holds<QString>()) return kind.Null ? QString() : VariantHeld<QString>(value);
    qint64 key = 0;
    TVrex_NumberTexts* texts = &FTexts->FRealTexts;
    if (FTextsDate) {
        // Whatever the variant the date came in.
        if (Field->IsNull()) return Field->DisplayText();
        const double date = Field->AsDateTime();
        std::memcpy(&key, &date, sizeof key);
    } else {
        const bool integer = kind.Holds<qlonglong>();
        if (!FTextsNumeric || kind.Null || (!integer && !kind.Holds<double>())) return Field->DisplayText();
        if (integer) {
            key = VariantHeld<qlonglong>(value);
            texts = &FTexts->FIntegerTexts;
        } else {
            std::memcpy(&key, &VariantHeld<double>(value), sizeof key);
        }
    }
    // Most values are the record before's.
    if (previous && key == FValueKey && texts == FValueTexts) {
        FValueText = previous;
        return previous->Text;
    }
    TVrex_NumberText* text = texts->Find(key);
    if (!text) {
        // Bounded: a column of ever new amounts would otherwise keep them all.
        if (texts->Count() >= 16384) return Field->DisplayText();
        text = texts->Add(key, Field->DisplayText());
    }
    FValueText = text;
    FValueKey = key;
    FValueTexts = texts;
    return text->Text;
}

TVrex_NumberText* TVrex_NumberTexts::Find(qint64 Key)
{
    if (FSlots.empty()) return nullptr;
    const size_t mask = FSlots.size() - 1;
    for (size_t i = Home(Key);; i = (i + 1) & mask) {
        const TSlot& slot = FSlots[i];
        if (slot.Text == 0) return nullptr;
        if (slot.Key == Key) return &FTexts[slot.Text - 1];
    }
}

TVrex_NumberText* TVrex_NumberTexts::Add(qint64 Key, const QString& Text)
{
    if ((FTexts.size() + 1) * 2 > FSlots.size()) {
        // Twice the slots, every key placed again.
        std::vector<TSlot> old(std::max<size_t>(64, FSlots.size() * 2));
        old.swap(FSlots);
        FShift = 64 - std::countr_zero(FSlots.size());
        for (const TSlot& slot : old)
            if (slot.Text != 0) Place(slot);
    }
    FTexts.push_back({Text, -1});
    Place({Key, uint32_t(FTexts.size())});
    return &FTexts.back();
}

void TVrex_NumberTexts::Place(const TSlot& Slot)
{
    const size_t mask = FSlots.size() - 1;
    size_t i = Home(Slot.Key);
    while (FSlots[i].Text != 0)
        i = (i + 1) & mask;
    FSlots[i] = Slot;
}

void TVrex_NumberTexts::Clear()
{
    FSlots.clear();
    FShift = 64;
    FTexts.clear();
}

void TVrex_Field::SetNewValue()
{
    TField* field = GetDataSetField();
    if (!field) return;
    if (CheckPicture()) {
        // A blob that is no readable picture leaves the cell empty; the build
        // goes on. Any other failure (out of memory, a data set gone) is no
        // empty picture and ends the build.
        try {
            FPicture->Assign(field);
        } catch (const EInvalidGraphic&) {
            FPicture->SetGraphic(nullptr);
        }
    }
    // A picture field comes here on every record; its text may still be the one made.
    if (TextStillMade(field)) return;
    FValue = DisplayTextOf(field);
    FValueSerial = field->DisplaySerial();
}

void TVrex_Field::SetTestValue()
{
    if (CheckPicture()) {
        LoadTestImage(*FPicture);
        LoadTestImage(*FOldPicture);
    } else {
        FValue = QStringLiteral("##");
        FOldValue = FValue;
        FValueText = nullptr;
        FValueSerial = 0;
    }
}

int TVrex_Field::LevelIndex() const
{
    const TCollection* c = Collection();
    if (!c) return -1;
    const int own = Index();
    int run = 0;
    for (int i = 1; i <= own; ++i)
        if (static_cast<TVrex_Field*>(c->Items(i))->FLevelCode !=
            static_cast<TVrex_Field*>(c->Items(i - 1))->FLevelCode)
            ++run;
    return run;
}

int TVrex_Field::ImageIndex() const
{
    const int run = LevelIndex();
    const bool header = FVrex && run < FVrex->FHeadersCount;
    const bool totals = FVrex && run < FVrex->FTotalsCount;
    if (header && totals) return 3;
    if (totals) return 2;
    if (header) return 1;
    return 0;
}

void TVrex_Field::MoveUp()
{
    if (Index() != 0) SetIndex(Index() - 1);
}

void TVrex_Field::MoveDown()
{
    if (Collection() && Index() != Collection()->Count() - 1) SetIndex(Index() + 1);
}

const TPropTable& TVrex_Field::StaticProps()
{
    using F = TVrex_Field;
    static const TPropTable t(
        &TCollectionItem::StaticProps(),
        {
            PropEnum<F, TAlignment>(
                QStringLiteral("Alignment"), TypeInfoAlignment(),
                [](const F* o) { return o->GetAlignment(); }, [](F* o, TAlignment v) { o->SetAlignment(v); }),
            // Written through GetCaption, so an empty caption is filled first.
            PropStr<F>(
                QStringLiteral("Caption"), [](const F* o) { return const_cast<F*>(o)->GetCaption(); },
                [](F* o, const QString& v) { o->SetCaption(v); }),
            PropStr<F>(
                QStringLiteral("LevelCode"), [](const F* o) { return o->GetLevelCode(); },
                [](F* o, const QString& v) { o->SetLevelCode(v); }),
            PropStr<F>(
                QStringLiteral("DisplayCode"), [](const F* o) { return o->GetDisplayCode(); },
                [](F* o, const QString& v) { o->SetDisplayCode(v); }),
            PropStr<F>(
                QStringLiteral("Format"), [](const F* o) { return o->GetFormat(); },
                [](F* o, const QString& v) { o->SetFormat(v); }),
            PropStr<F>(
                QStringLiteral("FieldName"), [](const F* o) { return o->GetFieldName(); },
                [](F* o, const QString& v) { o->SetFieldName(v); }),
            PropBool<F>(
                QStringLiteral("Totalized"), [](const F* o) { return o->GetTotalized(); },
                [](F* o, bool v) { o->SetTotalized(v); }),
            PropBool<F>(
                QStringLiteral("IsPicture"), [](const F* o) { return o->GetIsPicture(); },
                [](F* o, bool v) { o->SetIsPicture(v); }),
            PropBool<F>(
                QStringLiteral("Stretch"), [](const F* o) { return o->GetStretch(); },
                [](F* o, bool v) { o->SetStretch(v); }),
            PropBool<F>(
                QStringLiteral("ShowCaption"), [](const F* o) { return o->GetShowCaption(); },
                [](F* o, bool v) { o->SetShowCaption(v); }),
            PropInt<F>(
                QStringLiteral("SpanRows"), [](const F* o) { return o->GetSpanRows(); },
                [](F* o, int v) { o->SetSpanRows(v); }),
            PropBool<F>(
                QStringLiteral("Visible"), [](const F* o) { return o->GetVisible(); },
                [](F* o, bool v) { o->SetVisible(v); }),
        });
    return t;
}

// ---------------------------------------------------------------------------
// TVrex_Field_Collection

TVrex_Field_Collection::TVrex_Field_Collection(TPersistent* AOwner, ItemFactory ItemClass)
    : TCollection(std::move(ItemClass), QString::fromLatin1(TVrex_Field::StaticClassName())), FOwner(AOwner)
{
}

TVrex_Field* TVrex_Field_Collection::Add()
{
    return static_cast<TVrex_Field*>(TCollection::Add());
}

// A report field has no assignment of its own, so the platform's assignment
// refuses it with its conversion error and the item stays as it was.
void TVrex_Field_Collection::SetItem(int Index, const TVrex_Field* Value)
{
    GetItem(Index)->Assign(Value);
}

TVrex_Field* TVrex_Field_Collection::GetField(TField* Field)
{
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->GetDataSetField() == Field) return GetItem(i);
    return nullptr;
}

int TVrex_Field_Collection::LevelsCount() const
{
    if (Count() == 0) return 0;
    int runs = 1;
    for (int i = 1; i < Count(); ++i)
        if (GetItem(i)->FLevelCode != GetItem(i - 1)->FLevelCode) ++runs;
    return runs;
}

QString TVrex_Field_Collection::LevelCode(int Run) const
{
    int run = 0;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0 && GetItem(i)->FLevelCode != GetItem(i - 1)->FLevelCode) ++run;
        if (run == Run) return GetItem(i)->FLevelCode;
        if (run > Run) break;
    }
    return QString();
}

void TVrex_Field_Collection::ResetDataSetFields()
{
    for (int i = 0; i < Count(); ++i)
        GetItem(i)->FDataSetField = nullptr;
}

void TVrex_Field_Collection::SetValue()
{
    for (int i = 0; i < Count(); ++i)
        GetItem(i)->SetValue();
}

void TVrex_Field_Collection::SetOldValue()
{
    for (int i = 0; i < Count(); ++i)
        GetItem(i)->SetOldValue();
}

void TVrex_Field_Collection::SetTestValue()
{
    for (int i = 0; i < Count(); ++i)
        GetItem(i)->SetTestValue();
}

const TPropTable& TVrex_Field_Collection::StaticProps()
{
    static const TPropTable t(&TCollection::StaticProps(), {});
    return t;
}

// ---------------------------------------------------------------------------
// Operations of the component on the whole collection.

void TVrex::LoadFromDataSet()
{
    if (!FDataSet) return;
    // The names are read before anything is cleared: a data set that cannot
    // tell its fields leaves the report definition as it was.
    TStringList names;
    FDataSet->GetFieldNames(&names);

    FFields->Clear();
    FreeGrouping();
    for (int i = 0; i < names.Count(); ++i) {
        TVrex_Field* field = FFields->Add();
        field->SetFieldName(names.Get(i));
        field->GetDefaultsFromField(field->GetDataSetField());
    }
    SetHeadersCount(0);
    SetTotalsCount(0);
}

bool TVrex::FieldFound(TField* Field)
{
    if (!Field) return false;
    for (const auto& level : *FLevels)
        for (const auto& display : *level->FDisplays)
            for (TVrex_Field* field : *display->FFields)
                if (field->GetDataSetField() == Field) return true;
    return false;
}

} // namespace vrex
