// The PDF files that the CUPS queue "VrexPDF" (cups-pdf, made by
// scripts/cups-pdf-queue.sh) writes, found by a job title unique to the test
// and read back with poppler's pdfinfo and pdftotext.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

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

// The text of each page, whitespace folded; an empty page gives "".
inline QStringList PageTexts(const QString& Path)
{
    QStringList pages = Run(QStringLiteral("pdftotext"), {Path, QStringLiteral("-")}).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    for (QString& page : pages)
        page = page.simplified();
    return pages;
}

} // namespace cupspdf
