#include "reports/SheetReader.h"

#include "base/TextFile.h"
#include "optimizer/NumText.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QUrl>
#include <QXmlStreamReader>

#include <freexl.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QString TooBig()
{
    return u"文件超过 %1 MB"_s.arg(SheetMaxBytes / (1024 * 1024));
}

// The cells as they arrive, in any order. Only a filled cell makes its row
// and the cells before it exist, so trailing empty rows and cells never do.
class TGrid final {
public:
    explicit TGrid(qsizetype maxRows, qsizetype maxColumns) : m_maxRows(maxRows), m_maxColumns(maxColumns) {}

    bool Set(qsizetype row, qsizetype col, const QString& text, QString* reason)
    {
        if (row >= m_maxRows) {
            *reason = u"行数超过 %1"_s.arg(m_maxRows);
            return false;
        }
        if (col >= m_maxColumns) {
            *reason = u"列数超过 %1"_s.arg(m_maxColumns);
            return false;
        }
        if (text.isEmpty()) {
            if (row < m_rows.size() && col < m_rows[row].size())
                m_rows[row][col].clear();
            return true;
        }
        if (row >= m_rows.size())
            m_rows.resize(row + 1);
        QStringList& cells = m_rows[row];
        if (col >= cells.size()) {
            const qsizetype added = col + 1 - cells.size();
            if (m_cells + added > SheetMaxCells) {
                *reason = u"单元格超过 %1 个"_s.arg(SheetMaxCells);
                return false;
            }
            m_cells += added;
            cells.resize(col + 1);
        }
        cells[col] = text;
        return true;
    }

    // A cell emptied again by a later one of the same place leaves no trace.
    QList<QStringList> Take()
    {
        for (QStringList& cells : m_rows)
            while (!cells.isEmpty() && cells.constLast().isEmpty())
                cells.removeLast();
        while (!m_rows.isEmpty() && m_rows.constLast().isEmpty())
            m_rows.removeLast();
        return std::move(m_rows);
    }

private:
    QList<QStringList> m_rows;
    qsizetype m_cells = 0;
    qsizetype m_maxRows;
    qsizetype m_maxColumns;
};

// ---- Text: csv or tab-separated ----

// UTF-8 when the bytes are valid UTF-8 (or say so with a byte order mark),
// else GBK as Windows writes it; nothing for bytes that are neither or hold
// NUL characters (no text file).
std::optional<QString> DecodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    // Excel's "Unicode text" is UTF-16 with its mark.
    for (const auto& [mark, encoding] :
         {std::pair{"\xFF\xFE", QStringDecoder::Utf16LE}, std::pair{"\xFE\xFF", QStringDecoder::Utf16BE}})
        if (bytes.startsWith(mark)) {
            QStringDecoder decoder(encoding);
            QString text = decoder(QByteArrayView(bytes).sliced(2));
            if (decoder.hasError() || text.contains(QChar(0)))
                return std::nullopt;
            return text;
        }
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    bool ok = false;
    text = DecodeGbk(bytes, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

// Quoting as spreadsheet programs write it: a field that starts with a quote
// runs to the closing quote, doubled quotes inside stand for one, separators
// and line breaks inside belong to the field.
bool ReadText(const QString& text, TGrid& grid, QString* reason)
{
    const qsizetype size = text.size();
    qsizetype lineEnd = 0;
    while (lineEnd < size && text[lineEnd] != u'\r' && text[lineEnd] != u'\n')
        ++lineEnd;
    const QChar separator = QStringView(text).first(lineEnd).contains(u'\t') ? QChar(u'\t') : QChar(u',');
    qsizetype row = 0;
    qsizetype col = 0;
    qsizetype i = 0;
    QString field;
    while (i < size) {
        field.clear();
        if (text[i] == u'"') {
            ++i;
            while (i < size) {
                const QChar c = text[i];
                if (c == u'"') {
                    if (i + 1 < size && text[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
                    ++i; // a line break in a cell is LF, as the spreadsheet keeps it
                field += text[i];
                ++i;
            }
        }
        // Unquoted, or whatever follows a closing quote up to the separator.
        const qsizetype from = i;
        while (i < size && text[i] != separator && text[i] != u'\r' && text[i] != u'\n')
            ++i;
        field += QStringView(text).sliced(from, i - from);
        if (!grid.Set(row, col, field, reason))
            return false;
        if (i < size && text[i] == separator) {
            ++col;
            ++i;
            continue;
        }
        if (i < size && text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        ++i;
        ++row;
        col = 0;
    }
    return true;
}

// ---- Excel 97-2003 through libfreexl ----

QString FreexlReason(int code)
{
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY:
        return u"内存不足"_s;
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return u"文件中没有 Excel 工作簿"_s;
    case FREEXL_UNSUPPORTED_CHARSET:
        return u"不支持文件的字符集"_s;
    default:
        return u"Excel 97-2003 文件不完整或已损坏（错误 %1）"_s.arg(code);
    }
}

// Not guarded: freexl counts a date's days one by one, so a crafted file of
// dates in the billions keeps it busy for a second or more a cell.
bool ReadXls(const QString& path, TGrid& grid, QString* reason)
{
    const void* handle = nullptr;
    // freexl wants its handle closed even when opening failed.
    const auto close = qScopeGuard([&handle] {
        if (handle)
            freexl_close(handle);
    });
    const QByteArray name = QFile::encodeName(path);
    if (const int opened = freexl_open(name.constData(), &handle); opened != FREEXL_OK || !handle) {
        // Without a handle it found the workbook encrypted or crafted.
        *reason = FreexlReason(opened == FREEXL_OK ? FREEXL_CRAFTED_FILE : opened);
        return false;
    }
    unsigned int password = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED) {
        *reason = u"文件有密码保护"_s;
        return false;
    }
    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        return true;
    if (const int selected = freexl_select_active_worksheet(handle, 0); selected != FREEXL_OK) {
        *reason = FreexlReason(selected);
        return false;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (const int measured = freexl_worksheet_dimensions(handle, &rows, &columns); measured != FREEXL_OK) {
        *reason = FreexlReason(measured);
        return false;
    }
    if (rows > XlsMaxRows) {
        *reason = u"行数超过 %1"_s.arg(XlsMaxRows);
        return false;
    }
    if (columns > XlsMaxColumns) {
        *reason = u"列数超过 %1"_s.arg(XlsMaxColumns);
        return false;
    }
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value{};
            if (const int got = freexl_get_cell_value(handle, r, c, &value); got != FREEXL_OK) {
                *reason = FreexlReason(got);
                return false;
            }
            QString text;
            switch (value.type) {
            case FREEXL_CELL_INT:
                text = QString::number(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = QString::fromStdString(FloatText(value.value.double_value));
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_TIME:
                text = QString::fromUtf8(value.value.text_value);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
                // "yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss": the day is what we keep
                // (a year of more digits comes whole).
                text = QString::fromUtf8(value.value.text_value);
                if (text.size() > 10 && text[4] == u'-')
                    text.truncate(10);
                break;
            default:
                break;
            }
            if (!grid.Set(r, c, text, reason))
                return false;
        }
    return true;
}

// freexl does not say why it refuses an encrypted file. Encrypted OOXML is
// a compound file holding the stream "EncryptedPackage" instead of a
// workbook; an encrypted Excel 97 workbook has FilePass right after its
// first BOF (BIFF8, workbook globals).
bool LooksEncrypted(const QByteArray& bytes)
{
    QByteArray name;
    for (const char c : "EncryptedPackage")
        if (c)
            name.append(c).append('\0'); // UTF-16LE, as the directory holds names
    if (bytes.contains(name))
        return true;
    const qsizetype bof = bytes.indexOf(QByteArrayView("\x09\x08\x10\x00\x00\x06\x05\x00", 8));
    return bof >= 0 && bytes.mid(bof + 20, 2) == QByteArrayView("\x2F\x00", 2);
}

bool ReadOle(const QByteArray& bytes, const QString& path, TGrid& grid, QString* reason)
{
    bool read = false;
    if (path.isEmpty()) {
        QTemporaryFile copy;
        if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) {
            *reason = u"无法写入临时文件：%1"_s.arg(copy.errorString());
            return false;
        }
        read = ReadXls(copy.fileName(), grid, reason);
    } else {
        read = ReadXls(path, grid, reason);
    }
    if (!read && LooksEncrypted(bytes))
        *reason = u"文件有密码保护"_s;
    return read;
}

// ---- Excel 2007 and later through minizip ----

// The zip is read from memory. minizip is the one libxlsxwriter already
// loads: QuaZip carries its own copy under the same symbol names, and in one
// process with libxlsxwriter one of the two calls the other's functions.
struct TMemoryFile {
    const QByteArray* Bytes = nullptr;
    ZPOS64_T Pos = 0;
};

zlib_filefunc64_def MemoryFunctions(TMemoryFile* memory)
{
    zlib_filefunc64_def functions{};
    functions.opaque = memory;
    functions.zopen64_file = [](voidpf opaque, const void*, int) -> voidpf { return opaque; };
    functions.zread_file = [](voidpf opaque, voidpf, void* buffer, uLong size) -> uLong {
        auto* file = static_cast<TMemoryFile*>(opaque);
        const auto total = ZPOS64_T(file->Bytes->size());
        const ZPOS64_T count = file->Pos >= total ? 0 : std::min<ZPOS64_T>(size, total - file->Pos);
        std::memcpy(buffer, file->Bytes->constData() + file->Pos, count);
        file->Pos += count;
        return uLong(count);
    };
    functions.zwrite_file = [](voidpf, voidpf, const void*, uLong) -> uLong { return 0; };
    functions.ztell64_file = [](voidpf opaque, voidpf) -> ZPOS64_T { return static_cast<TMemoryFile*>(opaque)->Pos; };
    functions.zseek64_file = [](voidpf opaque, voidpf, ZPOS64_T offset, int origin) -> long {
        auto* file = static_cast<TMemoryFile*>(opaque);
        const auto total = ZPOS64_T(file->Bytes->size());
        const ZPOS64_T from = origin == ZLIB_FILEFUNC_SEEK_CUR   ? file->Pos
                              : origin == ZLIB_FILEFUNC_SEEK_END ? total
                                                                 : 0;
        if (offset > total || from > total - offset)
            return -1;
        file->Pos = from + offset;
        return 0;
    };
    functions.zclose_file = [](voidpf, voidpf) -> int { return 0; };
    functions.zerror_file = [](voidpf, voidpf) -> int { return 0; };
    return functions;
}

// Built-in number formats (not written into the file) that show a date;
// 27-36 and 50-58 are those of the Chinese, Japanese and Korean versions.
// Formats with only a time of day (18-21, 32-35, 45-47, 55, 56) read as
// numbers.
bool IsBuiltInDate(int id)
{
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) ||
           id == 57 || id == 58;
}

// A format shows a date when it has a year or day, or months without hours
// or seconds (m next to h or s means minutes). Quoted text, escaped
// characters and [..] (colours, conditions, locales, elapsed hours) do not
// count.
bool IsDateFormat(QStringView code)
{
    bool date = false;
    bool month = false;
    bool time = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            i = end < 0 ? code.size() : end;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            i = end < 0 ? code.size() : end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'y' || c == u'd') {
            date = true;
        } else if (c == u'm') {
            month = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        }
    }
    return date || (month && !time);
}

// The day of a serial date as Excel counts it, nothing for a value no date
// has. The 1900 system counts the 29th of February 1900 that never was.
QString DateText(double serial, bool date1904)
{
    if (!(serial >= (date1904 ? 0 : 1) && serial < 2958466))
        return {};
    // Excel rounds to the millisecond before it takes the day.
    const qint64 days = std::llround(serial * 86400000.0) / 86400000;
    if (!date1904 && days == 60)
        return u"1900-02-29"_s;
    const QDate date = date1904 ? QDate(1904, 1, 1).addDays(days) : QDate(1899, 12, days < 60 ? 31 : 30).addDays(days);
    return date.year() <= 9999 ? date.toString(u"yyyy-MM-dd"_s) : QString();
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Most numbers in a list are whole and short, and their text is already the
// shortest: they skip the formatting, much of a big sheet's time.
bool IsShortestWhole(QStringView number)
{
    const QStringView digits = number.startsWith(u'-') ? number.sliced(1) : number;
    return !digits.isEmpty() && digits.size() <= 15 && (digits[0] != u'0' || number == u"0"_s) &&
           std::all_of(digits.begin(), digits.end(), IsDigit);
}

// The column from 0 of a reference such as "AB12", nothing for anything
// else. Its row is the row element's; a column beyond the sheet's is the
// grid's to refuse.
std::optional<qsizetype> ColumnOf(QStringView ref)
{
    qsizetype i = 0;
    qsizetype col = 0;
    for (; i < ref.size() && i < 4 && ref[i].unicode() < 128 && ref[i].isLetter(); ++i)
        col = col * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
    const QStringView row = ref.sliced(i);
    if (i == 0 || i > 3 || row.isEmpty() || row.size() > 7 || row[0] == u'0' ||
        !std::all_of(row.begin(), row.end(), IsDigit))
        return std::nullopt;
    return col - 1;
}

// The zip entry a relationship's target names: relative to the folder of the
// entry that holds the relationship, or from the package's root.
QString ResolveTarget(const QString& folder, QStringView target)
{
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    QStringList kept;
    const QString path = decoded.startsWith(u'/') ? decoded : folder + decoded;
    for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == u".."_s) {
            if (!kept.isEmpty())
                kept.removeLast();
        } else if (segment != u"."_s) {
            kept << segment;
        }
    }
    return kept.join(u'/');
}

QString FolderOf(const QString& entry)
{
    return entry.left(entry.lastIndexOf(u'/') + 1);
}

struct TRelation {
    QString Type; // the last segment of the type's address: worksheet, sharedStrings, ...
    QString Target;
};

class TXlsxReader final {
public:
    explicit TXlsxReader(unzFile zip) : m_zip(zip) {}

    bool Read(TGrid& grid, QString* reason);

private:
    std::optional<QByteArray> Unpack(const QString& name, QString* reason);
    bool Relations(const QString& entry, QHash<QString, TRelation>* relations, QString* reason);
    bool ReadStyles(const QByteArray& xml, QString* reason);
    bool ReadStrings(const QByteArray& xml, QString* reason);
    bool ReadSheet(const QByteArray& xml, TGrid& grid, QString* reason);
    QString CellText(QStringView type, int style, const QString& value, const QString& inlineText,
                     QXmlStreamReader& xml) const;

    unzFile m_zip;
    QList<QString> m_strings;
    QList<bool> m_dateStyles; // by cell format
    bool m_date1904 = false;
};

QString XmlReason(const QXmlStreamReader& xml)
{
    if (xml.error() == QXmlStreamReader::CustomError)
        return xml.errorString();
    return u"XML 内容有误（第 %1 行）：%2"_s.arg(QString::number(xml.lineNumber()), xml.errorString());
}

// The element's text without phonetic runs (<rPh>): plain <t>, or the <t>
// of each <r>.
QString RichText(QXmlStreamReader& xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == "t"_L1) {
            text += xml.readElementText();
        } else if (xml.name() == "r"_L1) {
            while (xml.readNextStartElement()) {
                if (xml.name() == "t"_L1)
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return text;
}

std::optional<QByteArray> TXlsxReader::Unpack(const QString& name, QString* reason)
{
    const QString damaged = u"文件不完整或已损坏"_s;
    // Names in a package are case-insensitive.
    if (unzLocateFile(m_zip, name.toUtf8().constData(), 2) != UNZ_OK) {
        *reason = u"工作簿缺少 %1"_s.arg(name);
        return std::nullopt;
    }
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        *reason = damaged;
        return std::nullopt;
    }
    const QString tooBig = u"工作簿的 %1 解压后超过 %2 MB"_s.arg(name).arg(SheetMaxBytes / (1024 * 1024));
    if (info.uncompressed_size > ZPOS64_T(SheetMaxBytes)) {
        *reason = tooBig;
        return std::nullopt;
    }
    if (info.flag & 1) {
        *reason = u"文件有密码保护"_s;
        return std::nullopt;
    }
    if (unzOpenCurrentFile(m_zip) != UNZ_OK) {
        *reason = damaged;
        return std::nullopt;
    }
    // minizip stops at the size the file states; the limit holds whatever it says.
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const int got = unzReadCurrentFile(m_zip, chunk, sizeof chunk);
        if (got < 0 || bytes.size() + got > SheetMaxBytes) {
            unzCloseCurrentFile(m_zip);
            *reason = got < 0 ? damaged : tooBig;
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.append(chunk, got);
    }
    // Here a wrong checksum shows.
    if (unzCloseCurrentFile(m_zip) != UNZ_OK) {
        *reason = damaged;
        return std::nullopt;
    }
    return bytes;
}

// The relations of an entry ("" for those of the package).
bool TXlsxReader::Relations(const QString& entry, QHash<QString, TRelation>* relations, QString* reason)
{
    const QString name = FolderOf(entry) + u"_rels/"_s + entry.mid(entry.lastIndexOf(u'/') + 1) + u".rels"_s;
    const auto bytes = Unpack(name, reason);
    if (!bytes)
        return false;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != "Relationship"_L1)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (attributes.value("TargetMode"_L1) == "External"_L1)
            continue;
        const QStringView type = attributes.value("Type"_L1);
        relations->insert(attributes.value("Id"_L1).toString(),
                          {type.sliced(type.lastIndexOf(u'/') + 1).toString(),
                           ResolveTarget(FolderOf(entry), attributes.value("Target"_L1))});
    }
    if (xml.hasError()) {
        *reason = XmlReason(xml);
        return false;
    }
    return true;
}

bool TXlsxReader::ReadStyles(const QByteArray& bytes, QString* reason)
{
    QHash<int, bool> formats; // those the file defines, by id
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == "numFmt"_L1) {
            const QXmlStreamAttributes attributes = xml.attributes();
            formats.insert(attributes.value("numFmtId"_L1).toInt(), IsDateFormat(attributes.value("formatCode"_L1)));
        } else if (xml.name() == "cellXfs"_L1) {
            // Only these are the formats cells name by s=; cellStyleXfs has <xf> too.
            while (xml.readNextStartElement()) {
                if (xml.name() == "xf"_L1) {
                    const int id = xml.attributes().value("numFmtId"_L1).toInt();
                    m_dateStyles << formats.value(id, IsBuiltInDate(id));
                }
                xml.skipCurrentElement();
            }
        }
    }
    if (xml.hasError()) {
        *reason = XmlReason(xml);
        return false;
    }
    return true;
}

bool TXlsxReader::ReadStrings(const QByteArray& bytes, QString* reason)
{
    // The count the file states is not trusted for reserving.
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == "si"_L1)
            m_strings << RichText(xml);
    }
    if (xml.hasError()) {
        *reason = XmlReason(xml);
        return false;
    }
    return true;
}

QString TXlsxReader::CellText(QStringView type, int style, const QString& value, const QString& inlineText,
                              QXmlStreamReader& xml) const
{
    if (type == "s"_L1) {
        bool ok = false;
        const qsizetype index = value.toLongLong(&ok);
        if (!ok || index < 0 || index >= m_strings.size()) {
            xml.raiseError(u"共享文本编号 %1 无效"_s.arg(value));
            return {};
        }
        return m_strings[index];
    }
    if (type == "inlineStr"_L1)
        return inlineText;
    if (type == "str"_L1 || type == "e"_L1)
        return value;
    if (type == "b"_L1)
        return value == u"1"_s ? u"TRUE"_s : value == u"0"_s ? u"FALSE"_s : value;
    if (type == "d"_L1) {
        // An ISO 8601 date and time.
        const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
        return date.isValid() ? date.toString(u"yyyy-MM-dd"_s) : value;
    }
    if (value.isEmpty())
        return {};
    const bool dateStyle = style >= 0 && style < m_dateStyles.size() && m_dateStyles[style];
    if (!dateStyle && IsShortestWhole(value))
        return value;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return value;
    if (dateStyle)
        if (QString date = DateText(number, m_date1904); !date.isEmpty())
            return date;
    return QString::fromStdString(FloatText(number));
}

bool TXlsxReader::ReadSheet(const QByteArray& bytes, TGrid& grid, QString* reason)
{
    QXmlStreamReader xml(bytes);
    qsizetype row = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != "row"_L1)
            continue;
        const QXmlStreamAttributes rowAttributes = xml.attributes();
        if (const QStringView r = rowAttributes.value("r"_L1); !r.isEmpty()) {
            bool ok = false;
            const qsizetype number = r.toLongLong(&ok);
            if (!ok || number < 1) {
                xml.raiseError(u"行号 %1 无效"_s.arg(r));
                break;
            }
            // Beyond the limit is refused by the grid; this only keeps the count in range.
            row = std::min(number - 1, SheetMaxRows);
        } else {
            ++row;
        }
        qsizetype col = -1;
        while (xml.readNextStartElement()) {
            if (xml.name() != "c"_L1) {
                xml.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes attributes = xml.attributes();
            if (const QStringView ref = attributes.value("r"_L1); !ref.isEmpty()) {
                const auto column = ColumnOf(ref);
                if (!column) {
                    xml.raiseError(u"单元格位置 %1 无效"_s.arg(ref));
                    break;
                }
                col = *column;
            } else {
                ++col;
            }
            const QStringView type = attributes.value("t"_L1);
            const int style = attributes.value("s"_L1).toInt();
            QString value;
            QString inlineText;
            while (xml.readNextStartElement()) {
                if (xml.name() == "v"_L1)
                    value = xml.readElementText();
                else if (xml.name() == "is"_L1)
                    inlineText = RichText(xml);
                else
                    xml.skipCurrentElement(); // the formula, extensions
            }
            const QString text = CellText(type, style, value, inlineText, xml);
            if (xml.hasError())
                break;
            QString refused;
            if (!grid.Set(row, col, text, &refused)) {
                xml.raiseError(refused);
                break;
            }
        }
    }
    if (xml.hasError()) {
        *reason = XmlReason(xml);
        return false;
    }
    return true;
}

bool TXlsxReader::Read(TGrid& grid, QString* reason)
{
    // The workbook is where the package's relations say, usually xl/workbook.xml.
    QString workbook = u"xl/workbook.xml"_s;
    if (QHash<QString, TRelation> package; Relations({}, &package, reason))
        for (const TRelation& relation : std::as_const(package))
            if (relation.Type == u"officeDocument"_s)
                workbook = relation.Target;
    if (unzLocateFile(m_zip, workbook.toUtf8().constData(), 2) != UNZ_OK) {
        *reason = u"压缩包中没有 Excel 工作簿"_s;
        return false;
    }
    const auto book = Unpack(workbook, reason);
    if (!book)
        return false;
    QHash<QString, TRelation> relations;
    if (!Relations(workbook, &relations, reason))
        return false;

    // The first sheet in the workbook's order that is a worksheet (not a chart).
    QString sheet;
    QXmlStreamReader xml(*book);
    while (!xml.atEnd() && sheet.isEmpty()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == "workbookPr"_L1) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const QStringView date1904 = attributes.value("date1904"_L1);
            m_date1904 = date1904 == "1"_L1 || date1904 == "true"_L1;
        } else if (xml.name() == "sheet"_L1) {
            // r:id, whatever the prefix of the relationships' namespace.
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                if (attribute.name() == "id"_L1 && !attribute.namespaceUri().isEmpty()) {
                    const TRelation relation = relations.value(attribute.value().toString());
                    if (relation.Type == u"worksheet"_s)
                        sheet = relation.Target;
                }
        }
    }
    if (xml.hasError()) {
        *reason = XmlReason(xml);
        return false;
    }
    if (sheet.isEmpty()) {
        *reason = u"工作簿中没有工作表"_s;
        return false;
    }

    for (const TRelation& relation : relations) {
        if (relation.Type != u"styles"_s && relation.Type != u"sharedStrings"_s)
            continue;
        const auto bytes = Unpack(relation.Target, reason);
        if (!bytes)
            return false;
        if (!(relation.Type == u"styles"_s ? ReadStyles(*bytes, reason) : ReadStrings(*bytes, reason)))
            return false;
    }
    const auto cells = Unpack(sheet, reason);
    return cells && ReadSheet(*cells, grid, reason);
}

bool ReadXlsx(const QByteArray& bytes, TGrid& grid, QString* reason)
{
    TMemoryFile file{&bytes};
    zlib_filefunc64_def functions = MemoryFunctions(&file);
    const unzFile zip = unzOpen2_64("", &functions);
    if (!zip) {
        *reason = u"文件不完整或已损坏"_s;
        return false;
    }
    const bool read = TXlsxReader(zip).Read(grid, reason);
    unzClose(zip);
    return read;
}

// ---- Choosing by the first bytes ----

constexpr char OleSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

bool ReadAny(const QByteArray& bytes, const QString& path, TSheetCells* out, QString* error)
{
    out->Rows.clear();
    QString reason;
    bool read = false;
    if (bytes.isEmpty()) {
        reason = u"文件是空的"_s;
    } else if (bytes.size() > SheetMaxBytes) {
        reason = TooBig();
    } else if (bytes.startsWith(OleSignature)) {
        TGrid grid(XlsMaxRows, XlsMaxColumns);
        read = ReadOle(bytes, path, grid, &reason);
        if (read)
            out->Rows = grid.Take();
    } else if (bytes.startsWith("PK\x03\x04")) {
        TGrid grid(SheetMaxRows, SheetMaxColumns);
        read = ReadXlsx(bytes, grid, &reason);
        if (read)
            out->Rows = grid.Take();
    } else if (const auto text = DecodeText(bytes)) {
        TGrid grid(SheetMaxRows, SheetMaxColumns);
        read = ReadText(*text, grid, &reason);
        if (read)
            out->Rows = grid.Take();
    } else {
        reason = u"不是表格文件"_s;
    }
    if (!read && error)
        *error = SheetReadFailed.toString() + u'\n' + reason;
    return read;
}

} // namespace

bool ReadSheetFile(const QString& path, TSheetCells* out, QString* error)
{
    const QFileInfo info(path);
    QString reason;
    if (!info.exists())
        reason = u"找不到文件 %1"_s.arg(path);
    else if (!info.isFile())
        reason = u"%1 不是文件"_s.arg(path);
    else if (info.size() > SheetMaxBytes)
        reason = TooBig();
    if (reason.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            reason = u"无法打开文件 %1：%2"_s.arg(path, file.errorString());
        else
            return ReadAny(file.read(SheetMaxBytes + 1), path, out, error);
    }
    out->Rows.clear();
    if (error)
        *error = SheetReadFailed.toString() + u'\n' + reason;
    return false;
}

bool ReadSheetBytes(const QByteArray& bytes, TSheetCells* out, QString* error)
{
    return ReadAny(bytes, {}, out, error);
}
