#include "base/TextFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t Euro = u'\u20AC';

} // namespace

// Code page 936 as Windows writes it differs from GB18030 in one byte: 0x80
// is the euro sign there, while GB18030 has no single byte 0x80 and puts the
// euro at A2E3. Files from Windows hold 0x80, so it reads as "€" and "€" is
// written back as 0x80.
QByteArray EncodeGbk(const QString& text, bool* ok)
{
    QStringEncoder encoder("GB18030");
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype euro = text.indexOf(Euro); euro >= 0; euro = text.indexOf(Euro, from)) {
        bytes += encoder.encode(QStringView(text).sliced(from, euro - from));
        bytes += char(0x80);
        from = euro + 1;
    }
    bytes += encoder.encode(QStringView(text).sliced(from));
    // Every character takes at least one byte: a shorter result means the
    // encoder gave up (it does so silently on texts of some hundred million
    // characters).
    if (ok)
        *ok = !encoder.hasError() && bytes.size() >= text.size();
    return bytes;
}

QString DecodeGbk(const QByteArray& bytes, bool* ok)
{
    QStringDecoder decoder("GB18030");
    QString text;
    text.reserve(bytes.size());
    const auto byte = [&bytes](qsizetype i) { return i < bytes.size() ? uchar(bytes[i]) : uchar(0); };
    qsizetype from = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const uchar b = byte(i);
        if (b == 0x80) {
            text += decoder.decode(QByteArrayView(bytes).sliced(from, i - from));
            text += Euro;
            from = ++i;
        } else if (b < 0x81 || b == 0xFF) {
            ++i;
        } else if (const uchar b2 = byte(i + 1); b2 >= 0x30 && b2 <= 0x39 && byte(i + 2) >= 0x81 &&
                                                 byte(i + 2) <= 0xFE && byte(i + 3) >= 0x30 && byte(i + 3) <= 0x39) {
            i += 4; // a four-byte sequence of GB18030
        } else if ((b2 >= 0x40 && b2 <= 0x7E) || (b2 >= 0x80 && b2 <= 0xFE)) {
            i += 2; // its second byte may be 0x80: that is no euro
        } else {
            ++i;
        }
    }
    text += decoder.decode(QByteArrayView(bytes).sliced(std::min(from, bytes.size())));
    if (ok)
        *ok = !decoder.hasError();
    return text;
}

QString TabText(const QStringList& captions, const QList<QStringList>& rows)
{
    const QString crlf = u"\r\n"_s;
    QString text = captions.join(u'\t') + crlf + crlf;
    for (const QStringList& cells : rows)
        text += cells.join(u'\t') + crlf;
    return text;
}

bool SaveWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        if (error)
            *error = u"无法保存到 %1：它不是普通文件"_s.arg(path);
        return false;
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = u"无法保存文件 %1：%2"_s.arg(path, file.errorString());
    return false;
}

bool WriteGbkFile(const QString& path, const QString& text, QString* error)
{
    bool encoded = false;
    const QByteArray bytes = EncodeGbk(text, &encoded);
    if (!encoded) {
        if (error)
            *error = u"内容过多或含有无法编码的字符，无法写成文件 %1；原有文件保持不变"_s.arg(path);
        return false;
    }
    return SaveWhole(path, bytes, error);
}
