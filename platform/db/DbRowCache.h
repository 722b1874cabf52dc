// The rows a data set keeps of its first walk, so that a walk again (a
// report's second pass) reads them from memory instead of running the source
// a second time. Internal to the data-access layer.
//
// A row keeps only the columns whose value differs from the row before (the
// first row keeps all), packed: an integer in as few bytes as hold it, a real
// in four when a float holds it exactly, else eight; a short text once, among
// the shared texts, so that reading it again shares it instead of making it
// anew (a group's name, a part's description); any other text in one byte a
// character when it is Latin-1, else two; any other value as a QVariant
// beside. The rows fill blocks, each twice the one before up to a megabyte,
// so keeping more never copies what is kept. What is kept in memory counts
// against a budget in bytes; the rows beyond it go on into a temporary file
// (deleted when the rows go), in blocks of a megabyte, one held in memory at
// a time for writing and one for reading, their other values (dates, blobs)
// written out too. Only when the file cannot be written is a row not kept,
// and then no row after it either.
#pragma once

#include "VrexGlobal.h"

#include "Db.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace vrex {

class VREX_EXPORT TRowCache
{
  public:
    explicit TRowCache(size_t Budget) : FBudget(Budget) {}

    // Rows kept, in the order of the walk, from its first.
    size_t Rows() const { return FRows; }
    // Every row of the source is kept: the walk reached its end within the budget.
    bool Complete() const { return FComplete; }
    // Whether the row of index Row, read from the source, is to be kept: the
    // rows before it all are and the budget still holds.
    bool Accepts(size_t Row) const { return !FFull && !FComplete && Row == FRows; }
    void SetComplete() { FComplete = !FFull; }

    // Keeping a row: BeginRow, Put for every column whose value is not the
    // previous row's, EndRow (False when the row passed the budget and was
    // dropped; then no later row is kept either).
    void BeginRow();
    void Put(int Column, const QVariant& Value) { Put(Column, Value, KindOf(Value)); }
    void Put(int Column, const QVariant& Value, const TVariantKind& Kind); // Kind is Value's
    bool EndRow();

    // Reading the rows again: Rewind, then ReadRow for each row in turn
    // (False after the last kept). Value and Same answer for the row read.
    void Rewind();
    bool ReadRow();
    const QVariant& Value(int Column) const
    {
        static const QVariant none;
        return Column >= 0 && size_t(Column) < FValues.size() ? FValues[size_t(Column)] : none;
    }
    // Value(Column)'s kind.
    const TVariantKind& Kind(int Column) const
    {
        static const TVariantKind none;
        return Column >= 0 && size_t(Column) < FKinds.size() ? FKinds[size_t(Column)] : none;
    }
    // True when the row read keeps the previous row's value of Column. The
    // first row keeps every column, so any column it did not keep has no value at all.
    bool Same(int Column) const
    {
        return FReadRow > 1 && Column >= 0 && size_t(Column) < FReadIn.size() &&
               FReadIn[size_t(Column)] != FReadRow;
    }

    size_t Bytes() const;                          // the memory the kept rows take
    size_t FileBytes() const { return FFileSize; } // the bytes of the rows kept in the file

  private:
    static constexpr size_t kFirstBlockSize = size_t(4) << 10;
    static constexpr size_t kBlockSize = size_t(1) << 20;
    char* Room(size_t Size); // Size bytes more of the row being kept, to write
    void GrowRow(size_t Size);
    template <class T> void Append(const T& Value);
    void PutInteger(qint64 Value);
    void PutText(const QString& Text);
    bool PutShared(const QVariant& Value); // False when the text is not to be shared
    bool Spill(size_t Size); // room for a row of Size bytes in the file's blocks; False when it fails
    bool Load(size_t Block); // makes Block's bytes readable at FReadData
    template <class T> T Take();
    size_t TakeLength();
    void TakeValue(QVariant& Slot, TVariantKind& Kind);

    size_t FBudget;
    size_t FRows = 0;
    bool FFull = false;
    bool FComplete = false;
    struct TBlock
    {
        std::unique_ptr<char[]> Data; // none for a block written to the file
        size_t Size = 0;
        size_t Used = 0;     // bytes written
        int64_t Offset = -1; // where the block stands in the file; -1 for one in memory
    };
    std::vector<TBlock> FBlocks;
    size_t FAllocated = 0; // bytes of the blocks in memory, not counting the one being written to the file
    // The file of the rows beyond the budget, from the first such row on; the
    // last block stays in memory until it is full.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> FFile{nullptr, &std::fclose};
    size_t FFileSize = 0;
    bool Spilling() const { return FFile != nullptr; }
    std::unique_ptr<char[]> FLoaded; // the file's block being read
    size_t FLoadedSize = 0;
    size_t FLoadedBlock = SIZE_MAX;
    std::vector<QVariant> FOther;
    // Texts of up to kSharedLength characters are kept once, the first
    // kSharedTexts of them; later ones are packed in the rows.
    static constexpr qsizetype kSharedLength = 64;
    static constexpr size_t kSharedTexts = size_t(1) << 14;
    std::vector<QVariant> FShared;
    QHash<QString, uint32_t> FSharedIndex;
    size_t FSharedBytes = 0;
    // The row being kept (its first FRowUsed bytes), before it goes into a
    // block whole, and the values it put beside, from FRowOther on.
    std::vector<char> FRow;
    size_t FRowUsed = 0;
    size_t FRowOther = 0;
    // Reading: the position, the rows read, and each column's value with the
    // number of the row that last set it (0 for none).
    size_t FReadBlock = 0;
    size_t FReadAt = 0;
    const char* FReadData = nullptr; // the bytes of block FReadBlock
    size_t FReadRow = 0;
    std::vector<QVariant> FValues;
    std::vector<TVariantKind> FKinds; // FValues' kinds
    std::vector<size_t> FReadIn;
};

} // namespace vrex
