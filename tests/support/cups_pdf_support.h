// The PDF files that the CUPS queue "VrexPDF" (cups-pdf, made by
// scripts/cups-pdf-queue.sh) writes, found by a job title unique to the test
// and read back with poppler's pdfinfo and pdftotext.
#pragma once

#include "service_checks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

using namespace vrex;

namespace cupspdf {

inline const QString kQueue = QStringLiteral("VrexPDF");

// Where cups-pdf writes: the user's ~/PDF, or the spool for jobs of an unknown user.
inline QStringList OutputDirs()
{
    return {QDir::homePath() + QStringLiteral("/PDF"), QStringLiteral("/var/spool/cups-pdf/ANONYMOUS")};
}

// The PDF whose name holds Stem, waiting up to Seconds for it; empty when none came.
inline QString WaitForPdf(const QString& Stem, int Seconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < Seconds * 1000) {
        for (const QString& dir : OutputDirs())
            for (const QFileInfo& info : QDir(dir).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
                if (info.fileName().contains(Stem) && info.size() > 0) {
                    QThread::msleep(300); // let the back end finish writing
                    return info.absoluteFilePath();
                }
        QThread::msleep(100);
    }
    return {};
}

inline QString Run(const QString& Program, const QStringList& Args)
{
    QProcess p;
    p.start(Program, Args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A field of pdfinfo ("Pages", "Title", "Page size"), trimmed.
inline QString Info(const QString& Path, const QString& Field)
{
    for (const QString& line : Run(QStringLiteral("pdfinfo"), {Path}).split(u'\n'))
        if (line.startsWith(Field + u':')) return line.mid(Field.size() + 1).trimmed();
    return {};
}

// A dark bar across one row of a page: where it begins and how long it is,
// in pixels at the resolution the page was rendered at; {-1, 0} for none.
struct Bar
{
    int Left = -1;
    int Length = 0;
    friend bool operator==(const Bar&, const Bar&) = default;
};

// The dark pixels in the row Y of page Page (from 1), rendered in grey by
// pdftoppm at Dpi. The text of the queue's files cannot be read back (its
// conversion chain re-encodes every font as Type 3 without a usable mapping,
// a plain text file printed with lp as well), so pages are told apart by bars.
inline Bar BarInRow(const QString& Path, int Page, int Dpi, int Y)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("page"));
    Run(QStringLiteral("pdftoppm"), {"-gray", "-r", QString::number(Dpi), "-f", QString::number(Page), "-l",
                                     QString::number(Page), "-singlefile", Path, root});
    QFile file(root + QStringLiteral(".pgm"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray pgm = file.readAll();
    // "P5\n<w> <h>\n255\n" then one byte a pixel.
    const QList<QByteArray> head = pgm.left(64).split('\n');
    if (head.size() < 4 || head[0] != "P5") return {};
    const QList<QByteArray> size = head[1].split(' ');
    const int w = size.value(0).toInt();
    const int h = size.value(1).toInt();
    const qsizetype start = head[0].size() + head[1].size() + head[2].size() + 3;
    if (Y < 0 || Y >= h || pgm.size() < start + qsizetype(w) * h) return {};
    Bar bar;
    for (int x = 0; x < w; ++x)
        if (quint8(pgm[start + qsizetype(Y) * w + x]) < 128) {
            if (bar.Left < 0) bar.Left = x;
            ++bar.Length;
        }
    return bar;
}

} // namespace cupspdf
