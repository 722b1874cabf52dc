// Files replaced by complete new ones: what the new file holds, what it
// keeps of the old one (its mode, a link to it), the reasons of failures,
// and that no part-written file is left behind.
#include "SysUtils.h"
#include "full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vrex;

namespace {

QByteArray ReadAll(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Entries(const QString& Dir)
{
    return QDir(Dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

// Failures show the text, not its code units.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}

TEST(WriteFileReplacing, ANewFileReplacesTheOldKeepingItsModeAndLinks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.form"));
    EXPECT_EQ(WriteFileReplacing(path, "first"), QString());
    EXPECT_EQ(ReadAll(path), "first");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_EQ(WriteFileReplacing(path, QByteArray(100000, 'x')), QString());
    EXPECT_EQ(ReadAll(path), QByteArray(100000, 'x'));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(WriteFileReplacing(path, QByteArray()), QString());
    EXPECT_EQ(QFileInfo(path).size(), 0);

    // Through a link: the file it leads to is replaced, the link stays.
    const QString link = dir.filePath(QStringLiteral("link.form"));
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_EQ(WriteFileReplacing(link, "linked"), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(path), "linked");
    EXPECT_EQ(Entries(dir.path()), QStringList({"link.form", "report.form"}));
}

TEST(WriteFileReplacing, AFailureNamesTheSystemsReasonAndLeavesTheOldFile)
{
    QTemporaryDir dir;
    EXPECT_EQ(WriteFileReplacing(dir.filePath(QStringLiteral("none/x.form")), "x"),
              QStringLiteral("No such file or directory"));
    // A folder in the way of the rename.
    const QString folder = dir.filePath(QStringLiteral("folder.form"));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(WriteFileReplacing(folder, "x"), QStringLiteral("Is a directory"));
    EXPECT_EQ(Entries(dir.path()), QStringList());

    TFullDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const QString path = disk.Path(QStringLiteral("page.emf"));
    ASSERT_EQ(WriteFileReplacing(path, QByteArray(548, 'o')), QString());
    disk.FillUp();
    EXPECT_EQ(WriteFileReplacing(path, QByteArray(8192, 'n')), QStringLiteral("No space left on device"));
    EXPECT_EQ(ReadAll(path), QByteArray(548, 'o'));
    EXPECT_EQ(Entries(disk.Path(QString())), QStringList({".filler", "page.emf"}));

    // A complete file renamed over it: ReplaceFileWith removes what it could not move.
    QTemporaryDir other;
    const QString part = other.filePath(QStringLiteral("db.part"));
    QFile f(part);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("sqlite");
    f.close();
    EXPECT_EQ(ReplaceFileWith(part, path), QStringLiteral("Invalid cross-device link"));
    EXPECT_FALSE(QFile::exists(part));
    EXPECT_EQ(ReadAll(path), QByteArray(548, 'o'));
}
