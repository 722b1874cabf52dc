// The regression inputs of tests/data/regress/<kind>/: hostile or damaged
// files met in the field, each replayed by the test of its reader (and used
// as seeds by the fuzz targets of fuzz/).
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

inline QString RegressDir(const QString& Kind)
{
    return QStringLiteral(VREX_SOURCE_DIR "/tests/data/regress/") + Kind;
}

inline QByteArray RegressFile(const QString& Kind, const QString& Name)
{
    QFile file(RegressDir(Kind) + u'/' + Name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    return file.readAll();
}

// Every file of the kind's folder has a case in Covered: a file added
// there without a test of its outcome fails here.
inline void ExpectEveryFileCovered(const QString& Kind, QStringList Covered)
{
    QStringList files = QDir(RegressDir(Kind)).entryList(QDir::Files);
    files.sort();
    Covered.sort();
    EXPECT_EQ(files, Covered);
}
