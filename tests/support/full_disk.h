// A file system that is full: a tmpfs of 64 KiB mounted on a folder of the
// test's own (the tests run as root here and in CI), filled up on request by
// a filler file. Where the test cannot mount one it skips.
//
//   TFullDisk disk;                  // in the test body, then
//   if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
//   ... write the old file ..., disk.FillUp(); ... the save fails ...
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class TFullDisk
{
  public:
    TFullDisk()
    {
        if (::geteuid() != 0) {
            FWhy = "not root: no tmpfs can be mounted";
            return;
        }
        if (::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0, "size=64k") != 0) {
            FWhy = std::string("mount tmpfs: ") + std::strerror(errno);
            return;
        }
        FMounted = true;
    }
    ~TFullDisk()
    {
        if (FMounted) ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
    }
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

    bool Mounted() const { return FMounted; }
    const std::string& Why() const { return FWhy; }
    QString Path(const QString& Name) const { return FDir.path() + u'/' + Name; }

    // Writes a filler file until the file system has no block left.
    void FillUp() const
    {
        const int fd = ::open(QFile::encodeName(Path(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND, 0600);
        const QByteArray block(512, 'f');
        while (fd >= 0 && ::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        const char byte = 'f';
        while (fd >= 0 && ::write(fd, &byte, 1) > 0) {
        }
        if (fd >= 0) ::close(fd);
    }

  private:
    QTemporaryDir FDir;
    bool FMounted = false;
    std::string FWhy;
};
