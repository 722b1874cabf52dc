// Metafile files: the enhanced format and the placeable WMF.
#include "MetafileData.h"

#include <QFile>
#include <QFileInfo>

void TMetafile::SaveToFile(const QString& FileName) const
{
    TGraphic::SaveToFile(FileName);
}
void TMetafile::SaveToStream(QIODevice& Stream) const {}
void TMetafile::SaveToWmfStream(QIODevice& Stream) const {}
void TMetafile::LoadFromStream(QIODevice& Stream)
{
    throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
}
