// Files replaced only by complete new ones: every writer of the project
// (pages, pictures, stored forms, the sample database) saves through here,
// so a full disk or a failed write never leaves a truncated file behind.
#include "SysUtils.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrex {

namespace {

QString Reason(int Error)
{
    return QString::fromLocal8Bit(std::strerror(Error));
}

// Closes the descriptor on every way out.
struct TDescriptor
{
    int Fd = -1;
    ~TDescriptor()
    {
        if (Fd >= 0) ::close(Fd);
    }
    // The result of close(2), which may report a write the kernel deferred.
    int Close()
    {
        const int rc = ::close(Fd);
        Fd = -1;
        return rc;
    }
};

// Flushes the file at Path to the disk; 0 or an errno.
int SyncFile(const QByteArray& Path)
{
    TDescriptor d{::open(Path.constData(), O_RDONLY | O_CLOEXEC)};
    if (d.Fd < 0) return errno;
    if (::fsync(d.Fd) != 0) return errno;
    return d.Close() == 0 ? 0 : errno;
}

// The folder's entry of the rename reaches the disk too; a folder that
// cannot be opened or synced (some file systems refuse) is no failure of the write.
void SyncFolder(const QByteArray& Path)
{
    TDescriptor d{::open(Path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.Fd >= 0) ::fsync(d.Fd);
}

// The mode of the new file: that of the file it replaces, else what a new file gets.
mode_t ModeFor(const QByteArray& Path)
{
    struct stat st
    {
    };
    if (::stat(Path.constData(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

QString WriteFileReplacing(const QString& FileName, const QByteArray& Data)
{
    // A link is kept: the file it leads to is the one replaced.
    const QFileInfo info(FileName);
    const QString path = info.isSymLink() && info.exists() ? info.canonicalFilePath() : FileName;
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary = QFile::encodeName(QFileInfo(path).absolutePath()) + "/." +
                           QFile::encodeName(QFileInfo(path).fileName()) + ".XXXXXX";
    TDescriptor d{::mkostemp(temporary.data(), O_CLOEXEC)};
    if (d.Fd < 0) return Reason(errno);
    int error = ::fchmod(d.Fd, ModeFor(target)) == 0 ? 0 : errno;
    for (qsizetype at = 0; !error && at < Data.size();) {
        const ssize_t n = ::write(d.Fd, Data.constData() + at, size_t(Data.size() - at));
        if (n > 0)
            at += n;
        else if (n < 0 && errno != EINTR)
            error = errno;
        else if (n == 0)
            error = EIO;
    }
    if (!error && ::fsync(d.Fd) != 0) error = errno;
    if (d.Close() != 0 && !error) error = errno;
    if (error) {
        ::unlink(temporary.constData());
        return Reason(error);
    }
    return ReplaceFileWith(QFile::decodeName(temporary), path);
}

QString ReplaceFileWith(const QString& Temporary, const QString& FileName)
{
    const QByteArray from = QFile::encodeName(Temporary), to = QFile::encodeName(FileName);
    int error = SyncFile(from);
    if (!error && ::rename(from.constData(), to.constData()) != 0) error = errno;
    if (error) {
        ::unlink(from.constData());
        return Reason(error);
    }
    SyncFolder(QFile::encodeName(QFileInfo(FileName).absolutePath()));
    return QString();
}

} // namespace vrex
