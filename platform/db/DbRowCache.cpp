// The kept rows of a data set's walk (see DbRowCache.h): packing a row's
// changed values into blocks and reading them back in order; and the data
// set's walk itself, which keeps the rows of its first walk and reads them
// again on the next, going back to its cursor for the rows it could not keep.
#include "DbRowCache.h"
#include "Db.h"
#include "DbVariant.h"
#include "Latin1.h"

#include <QDataStream>
#include <QIODevice>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

namespace vrex {

namespace {

// How a kept value is stored: its tag, then its bytes.
enum TTag : uint8_t
{
    tagOther,    // a QVariant beside: its index, four bytes
    tagInt8,     // qlonglong in one byte
    tagInt16,    // ... two
    tagInt32,    // ... four
    tagInt64,    // ... eight
    tagReal32,   // a double a float holds exactly, in four bytes
    tagReal64,   // any other double
    tagLatin1,   // a QString of Latin-1 characters, one byte each, after its length
    tagUtf16,    // any other QString, after its length
    tagNullText, // a null QString
    tagShared,   // a QString of the shared texts: its index, four bytes
    tagStreamed  // any other value in a row of the file: its length, then the value as QDataStream writes it
};

// A row's entries start with the column, in a byte below kWideColumn, else
// kWideColumn and two bytes; kEndOfRow ends the row. A length is a byte
// below kLongLength, else kLongLength and four bytes.
constexpr uint8_t kEndOfRow = 0xFF;
constexpr uint8_t kWideColumn = 0xFE;
constexpr uint8_t kLongLength = 0xFF;

} // namespace

void TRowCache::GrowRow(size_t Size)
{
    FRow.resize(std::max(FRow.size() * 2, FRowUsed + Size + 64));
}

inline char* TRowCache::Room(size_t Size)
{
    if (FRowUsed + Size > FRow.size()) [[unlikely]]
        GrowRow(Size);
    char* at = FRow.data() + FRowUsed;
    FRowUsed += Size;
    return at;
}

template <class T> void TRowCache::Append(const T& Value)
{
    std::memcpy(Room(sizeof(T)), &Value, sizeof(T));
}

template <class T> T TRowCache::Take()
{
    T value;
    std::memcpy(&value, FReadData + FReadAt, sizeof(T));
    FReadAt += sizeof(T);
    return value;
}

void TRowCache::BeginRow()
{
    FRowUsed = 0;
    FRowOther = FOther.size();
}

void TRowCache::PutInteger(qint64 Value)
{
    if (Value >= INT8_MIN && Value <= INT8_MAX) {
        Append(uint8_t(tagInt8));
        Append(int8_t(Value));
    } else if (Value >= INT16_MIN && Value <= INT16_MAX) {
        Append(uint8_t(tagInt16));
        Append(int16_t(Value));
    } else if (Value >= INT32_MIN && Value <= INT32_MAX) {
        Append(uint8_t(tagInt32));
        Append(int32_t(Value));
    } else {
        Append(uint8_t(tagInt64));
        Append(Value);
    }
}

void TRowCache::PutText(const QString& Text)
{
    const bool latin1 = IsLatin1(Text);
    Append(uint8_t(latin1 ? tagLatin1 : tagUtf16));
    const size_t size = size_t(Text.size());
    if (size < kLongLength) {
        Append(uint8_t(size));
    } else {
        Append(kLongLength);
        Append(uint32_t(size));
    }
    if (latin1)
        NarrowLatin1(Text, Room(size));
    else
        std::memcpy(Room(size * sizeof(QChar)), Text.constData(), size * sizeof(QChar));
}

void TRowCache::Put(int Column, const QVariant& Value, const TVariantKind& Kind)
{
    if (Column < 0 || Column > UINT16_MAX) return;
    if (Column < kWideColumn) {
        Append(uint8_t(Column));
    } else {
        Append(kWideColumn);
        Append(uint16_t(Column));
    }
    // A null keeps its type whatever it is: a null number is no zero.
    if (Kind.HoldsValue<qlonglong>()) {
        PutInteger(VariantHeld<qlonglong>(Value));
    } else if (Kind.HoldsValue<double>()) {
        const double real = VariantHeld<double>(Value);
        // Exactly, bit for bit: a NaN, a zero (either sign) or a real beyond
        // a float's range takes the long form.
        const bool narrowable = real != 0.0 && std::fabs(real) <= double(FLT_MAX);
        const float narrow = narrowable ? float(real) : 0.0f;
        if (narrowable && double(narrow) == real) {
            Append(uint8_t(tagReal32));
            Append(narrow);
        } else {
            Append(uint8_t(tagReal64));
            Append(real);
        }
    } else if (Kind.Holds<QString>() && Kind.Null) {
        Append(uint8_t(tagNullText));
    } else if (Kind.Holds<QString>() && PutShared(Value)) {
        // Kept once, among the shared texts.
    } else if (Kind.Holds<QString>() && size_t(VariantHeld<QString>(Value).size()) < UINT32_MAX) {
        PutText(VariantHeld<QString>(Value));
    } else if (Spilling()) {
        // A row bound for the file takes its value along, so that memory stays within the budget.
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << Value;
        Append(uint8_t(tagStreamed));
        Append(uint32_t(bytes.size()));
        std::memcpy(Room(size_t(bytes.size())), bytes.constData(), size_t(bytes.size()));
    } else {
        Append(uint8_t(tagOther));
        Append(uint32_t(FOther.size()));
        FOther.push_back(Value);
    }
}

bool TRowCache::PutShared(const QVariant& Value)
{
    const QString& text = VariantHeld<QString>(Value);
    if (text.size() > kSharedLength) return false;
    uint32_t index = 0;
    const auto it = FSharedIndex.constFind(text);
    if (it != FSharedIndex.constEnd()) {
        index = *it;
    } else {
        // Beyond the budget a new text goes into the row, to the file.
        if (FShared.size() >= kSharedTexts || Spilling()) return false;
        index = uint32_t(FShared.size());
        FShared.push_back(Value);
        FSharedIndex.insert(text, index);
        // The text, its entry and its place in the index, roughly.
        FSharedBytes += size_t(text.size()) * sizeof(QChar) + sizeof(QVariant) + 64;
    }
    Append(uint8_t(tagShared));
    Append(index);
    return true;
}

bool TRowCache::EndRow()
{
    Append(kEndOfRow);
    const size_t size = FRowUsed;
    const bool roomInBlock = !FBlocks.empty() && FBlocks.back().Used + size <= FBlocks.back().Size;
    // A new block is twice the one before, from a few kilobytes up to the
    // block size, and takes no more than the budget has left.
    const size_t left = FBudget > Bytes() ? FBudget - Bytes() : 0;
    const size_t next = FBlocks.empty() ? kFirstBlockSize : std::min(kBlockSize, FBlocks.back().Size * 2);
    const size_t growth = roomInBlock ? 0 : std::max(size, std::min(next, left));
    if (Spilling() || Bytes() + growth > FBudget) {
        if (!Spill(size)) {
            FOther.resize(FRowOther);
            FFull = true;
            return false;
        }
    } else if (!roomInBlock) {
        FBlocks.push_back({std::make_unique_for_overwrite<char[]>(growth), growth, 0});
        FAllocated += growth;
    }
    TBlock& block = FBlocks.back();
    std::memcpy(block.Data.get() + block.Used, FRow.data(), size);
    block.Used += size;
    ++FRows;
    return true;
}

bool TRowCache::Spill(size_t Size)
{
    if (!Spilling()) {
        FFile.reset(std::tmpfile());
        if (!FFile) return false;
    } else if (FBlocks.back().Used + Size <= FBlocks.back().Size) {
        return true;
    } else {
        // The full block goes to the file, and its memory serves the next one.
        TBlock& full = FBlocks.back();
        if (std::fwrite(full.Data.get(), 1, full.Used, FFile.get()) != full.Used) return false;
        full.Offset = int64_t(FFileSize);
        FFileSize += full.Used;
        if (full.Size >= std::max(Size, kBlockSize)) {
            TBlock next{std::move(full.Data), full.Size, 0, -1};
            FBlocks.push_back(std::move(next));
            return true;
        }
        full.Data.reset();
    }
    const size_t size = std::max(Size, kBlockSize);
    FBlocks.push_back({std::make_unique_for_overwrite<char[]>(size), size, 0, -1});
    return true;
}

bool TRowCache::Load(size_t Block)
{
    const TBlock& block = FBlocks[Block];
    if (block.Data) {
        FReadData = block.Data.get();
        return true;
    }
    if (FLoadedBlock != Block) {
        if (FLoadedSize < block.Used) {
            FLoaded = std::make_unique_for_overwrite<char[]>(block.Used);
            FLoadedSize = block.Used;
        }
        FLoadedBlock = SIZE_MAX;
        if (std::fflush(FFile.get()) != 0 || std::fseek(FFile.get(), long(block.Offset), SEEK_SET) != 0 ||
            std::fread(FLoaded.get(), 1, block.Used, FFile.get()) != block.Used)
            return false;
        std::fseek(FFile.get(), 0, SEEK_END); // the next block written goes at the end
        FLoadedBlock = Block;
    }
    FReadData = FLoaded.get();
    return true;
}

void TRowCache::Rewind()
{
    FReadBlock = 0;
    FReadAt = 0;
    FReadData = nullptr;
    FReadRow = 0;
    FValues.clear();
    FKinds.clear();
    FReadIn.clear();
}

bool TRowCache::ReadRow()
{
    if (FReadRow >= FRows) return false;
    if (!FReadData || FReadAt >= FBlocks[FReadBlock].Used) {
        if (FReadData) ++FReadBlock;
        FReadAt = 0;
        while (FBlocks[FReadBlock].Used == 0)
            ++FReadBlock;
        if (!Load(FReadBlock))
            throw EDatabaseError(QStringLiteral("Cannot read the kept rows back from their temporary file"));
    }
    ++FReadRow;
    for (uint8_t mark = Take<uint8_t>(); mark != kEndOfRow; mark = Take<uint8_t>()) {
        const size_t column = mark == kWideColumn ? size_t(Take<uint16_t>()) : size_t(mark);
        if (column >= FValues.size()) {
            FValues.resize(column + 1);
            FKinds.resize(column + 1);
            FReadIn.resize(column + 1, 0);
        }
        TakeValue(FValues[column], FKinds[column]);
        FReadIn[column] = FReadRow;
    }
    return true;
}

void TRowCache::TakeValue(QVariant& Slot, TVariantKind& Kind)
{
    // A number goes into the slot in place while the column keeps its type;
    // the slot's kind follows what it takes.
    constexpr TVariantKind text{QMetaType::fromType<QString>(), false};
    switch (Take<uint8_t>()) {
    case tagInt8:
        return VariantSet(Slot, Kind, qlonglong(Take<int8_t>()));
    case tagInt16:
        return VariantSet(Slot, Kind, qlonglong(Take<int16_t>()));
    case tagInt32:
        return VariantSet(Slot, Kind, qlonglong(Take<int32_t>()));
    case tagInt64:
        return VariantSet(Slot, Kind, qlonglong(Take<qint64>()));
    case tagReal32:
        return VariantSet(Slot, Kind, double(Take<float>()));
    case tagReal64:
        return VariantSet(Slot, Kind, Take<double>());
    case tagShared:
        Slot = FShared[Take<uint32_t>()];
        Kind = text;
        return;
    case tagNullText:
        Slot = QVariant(QMetaType::fromType<QString>());
        Kind = {text.Type, true};
        return;
    case tagLatin1: {
        const size_t size = TakeLength();
        const char* data = FReadData + FReadAt;
        FReadAt += size;
        Slot = QVariant(QString::fromLatin1(data, qsizetype(size)));
        Kind = text;
        return;
    }
    case tagUtf16: {
        const size_t size = TakeLength();
        QString chars(qsizetype(size), Qt::Uninitialized);
        std::memcpy(chars.data(), FReadData + FReadAt, size * sizeof(QChar));
        FReadAt += size * sizeof(QChar);
        Slot = QVariant(std::move(chars));
        Kind = text;
        return;
    }
    case tagStreamed: {
        const size_t size = Take<uint32_t>();
        QDataStream in(QByteArray::fromRawData(FReadData + FReadAt, qsizetype(size)));
        in >> Slot;
        Kind = KindOf(Slot);
        FReadAt += size;
        return;
    }
    default:
        Slot = FOther[Take<uint32_t>()];
        Kind = KindOf(Slot);
        return;
    }
}

size_t TRowCache::TakeLength()
{
    const uint8_t size = Take<uint8_t>();
    return size == kLongLength ? size_t(Take<uint32_t>()) : size_t(size);
}

size_t TRowCache::Bytes() const
{
    return FAllocated + FOther.capacity() * sizeof(QVariant) + FSharedBytes;
}

// ---------------------------------------------------------------------------
// TDataSet: the walk

namespace {

std::atomic<size_t>& Budget()
{
    static std::atomic<size_t> budget{size_t(128) << 20};
    return budget;
}

} // namespace

size_t RowCacheBudget()
{
    return Budget().load();
}

void SetRowCacheBudget(size_t Bytes)
{
    Budget().store(Bytes);
}

void TDataSet::LoadRecord()
{
    const uint64_t previous = FRecord++;
    const bool keep = !FReplaying && FRows && FRows->Accepts(FRow);
    // The first kept row holds every value; so does the first record after
    // the source ran again, whose cursor compares with a record the fields may not hold.
    const bool all = FLoadAll || (keep && FRow == 0) || previous == 0;
    FLoadAll = false;
    // A field that holds the previous record's value of its column keeps it,
    // with its display text, while the column's value stays the same.
    if (FReplaying) {
        for (TField* f : FFields.FList) {
            if (all || f->FRecord != previous || !FRows->Same(f->FFieldNo)) {
                // Straight from the kept row, with no copy in between.
                f->SetData(FRows->Value(f->FFieldNo), FRows->Kind(f->FFieldNo));
                f->DisplayChanged();
            }
            f->FRecord = FRecord;
        }
        return;
    }
    if (keep) FRows->BeginRow();
    for (TField* f : FFields.FList) {
        if (all || f->FRecord != previous || !InternalSameValue(f->FFieldNo)) {
            const QVariant value = InternalValue(f->FFieldNo);
            const TVariantKind kind = KindOf(value);
            if (keep) FRows->Put(f->FFieldNo, value, kind);
            f->SetData(value, kind);
            f->DisplayChanged();
        }
        f->FRecord = FRecord;
    }
    if (keep) FRows->EndRow();
}

bool TDataSet::LiveRecord(size_t Row)
{
    bool found = false;
    if (FCursorRow >= 0 && size_t(FCursorRow) == Row) {
        // Reading ahead stopped the cursor on the first row it could not keep.
        found = true;
    } else if (FCursorRow >= 0 && size_t(FCursorRow) + 1 == Row) {
        found = InternalNext();
    } else {
        // The cursor went on to the end, or stands elsewhere: the source runs
        // again and the records already read are passed over.
        found = InternalFirst();
        for (size_t i = 0; found && i < Row; ++i)
            found = InternalNext();
        FLoadAll = true;
    }
    FCursorRow = found ? int64_t(Row) : -1;
    if (!found && FRows && FRows->Accepts(Row)) FRows->SetComplete();
    if (!found) InternalRelease();
    return found;
}

void TDataSet::First()
{
    CheckActive();
    FRow = 0;
    if (FRows && FRows->Complete() && FRows->Rows() == 0) {
        FEof = true;
        return;
    }
    if (FRows && FRows->Rows() > 0) {
        FRows->Rewind();
        FReplaying = FRows->ReadRow();
        FEof = false;
        LoadRecord();
        return;
    }
    FReplaying = false;
    FEof = !InternalFirst();
    FCursorRow = FEof ? -1 : 0;
    if (FEof && FRows && FRows->Accepts(0)) FRows->SetComplete();
    if (!FEof) LoadRecord();
}

void TDataSet::Next()
{
    CheckActive();
    if (FEof) return;
    const size_t row = FRow + 1;
    bool found = false;
    if (FReplaying && FRows->ReadRow()) {
        found = true;
    } else if (!(FReplaying && FRows->Complete())) {
        FReplaying = false;
        found = LiveRecord(row);
    }
    // At the end the fields keep the values of the last record.
    FEof = !found;
    if (FEof) return;
    FRow = row;
    LoadRecord();
}

bool TDataSet::Eof() const
{
    return !FActive || FEof;
}

void TDataSet::KeepRowsAhead()
{
    // Only from the last kept row, with the cursor on it: the rows kept
    // follow one another.
    if (!FRows || FReplaying || FEof || FCursorRow < 0 || size_t(FCursorRow) != FRow ||
        FRows->Rows() != FRow + 1)
        return;
    try {
        while (FRows->Accepts(size_t(FCursorRow) + 1)) {
            if (!InternalNext()) {
                FCursorRow = -1;
                FRows->SetComplete();
                break;
            }
            ++FCursorRow;
            // As LoadRecord keeps a row: the columns whose value changed.
            FRows->BeginRow();
            for (TField* f : FFields.FList)
                if (!InternalSameValue(f->FFieldNo)) FRows->Put(f->FFieldNo, InternalValue(f->FFieldNo));
            if (!FRows->EndRow()) break; // the cursor stays on the row not kept
        }
    } catch (const EDatabaseError&) {
        // The walk meets the failure again at the row it failed on, where it
        // would have met it without the reading ahead.
    }
    // The next records come from the kept rows: the reading stands on the current one.
    FRows->Rewind();
    for (size_t i = 0; i <= FRow; ++i)
        FRows->ReadRow();
    FReplaying = true;
}

int TDataSet::RecordCount()
{
    CheckActive();
    if (FRecordCount == -2) {
        // The walk that follows a count reads the rows the count read.
        KeepRowsAhead();
        FRecordCount = FRows && FRows->Complete() ? int(std::min<size_t>(FRows->Rows(), INT_MAX))
                                                  : InternalRecordCount();
    }
    return FRecordCount;
}

} // namespace vrex
