#pragma once

// What other programs read from the label sheets: poppler's pdfinfo and
// pdftotext, pdftoppm for a page's picture, and zbar's decoder for codes.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace LabelTools {

inline QString Run(const QString& program, const QStringList& arguments, int* status = nullptr)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(120000);
    if (status)
        *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline int PdfPages(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The first page's size in millimetres.
inline QSizeF PdfPageMm(const QString& pdf)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
                                          .match(Run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) * (25.4 / 72) : QSizeF();
}

// The text of one page (from 1), as pdftotext reads it.
inline QString PdfText(const QString& pdf, int page)
{
    const QString n = QString::number(page);
    return Run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
}

// The words of one page with their top-left corners in points.
struct TWord {
    QString Text;
    double X = 0;
    double Y = 0;
};
inline QList<TWord> PdfWords(const QString& pdf, int page)
{
    const QString n = QString::number(page);
    const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n,
                                                           QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<TWord> words;
    for (const QRegularExpressionMatch& m : word.globalMatch(html))
        words.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    return words;
}

// One page drawn at dpi, as a PNG file beside the PDF; its path.
inline QString PdfPicture(const QString& pdf, int page, int dpi)
{
    const QString n = QString::number(page);
    const QString stem = pdf + QStringLiteral("-page") + n;
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"), QString::number(dpi),
         QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, stem});
    return stem + QStringLiteral(".png");
}

// What zbar reads from a picture: one entry per code found, "QR-Code:..."
// or "CODE-128:...", sorted.
inline QStringList Decoded(const QString& picture)
{
    QStringList codes =
        Run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), picture}).split(u'\n', Qt::SkipEmptyParts);
    codes.sort();
    return codes;
}

inline QStringList Decoded(const QImage& image, const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("code.png"));
    image.save(path);
    return Decoded(path);
}

} // namespace LabelTools
