// The display list behind a metafile, shared by the recorder, the replay and
// the file writer and reader. Once handed to a metafile it never changes, so
// copies of a page share it.
#pragma once

#include "Graphics.h"

#include <QHash>
#include <memory>
#include <vector>

class TMetafileData
{
  public:
    // Appends a copy of Record whose font is this list's own copy of the record's font.
    void Add(const TMetafileRecord& Record);
    // This list's copy of Font, made the first time a font of its key is seen.
    const TFont* Intern(const TFont& Font);

    std::vector<TMetafileRecord> Records;
    std::vector<std::unique_ptr<TFont>> Fonts; // every font the records refer to
    // The enhanced metafile file a page drawn by another program was read
    // from; written back as it is, since the records only render it.
    QByteArray Original;

  private:
    const TFont* InternByKey(const TFont& Font);
    QHash<QString, int> FFontIndex;   // font key -> index in Fonts
    const TFont* FLastFont = nullptr; // the font interned last
};
