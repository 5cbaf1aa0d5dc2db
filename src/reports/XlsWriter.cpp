#include "reports/XlsWriter.h"

#include <QCryptographicHash>
#include <QHash>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int MaxRows = 65536;
constexpr int MaxCols = 256;
constexpr int MaxText = 32767;
constexpr qsizetype MaxRecord = 8224; // body bytes of one record
// The picture store counts its entries in 12 bits; Excel allows no more pictures anyway.
constexpr int MaxPictures = 4095;
constexpr quint16 DefaultXf = 15;
constexpr int FirstShape = 1024;

// Record types.
constexpr quint16 RBof = 0x0809;
constexpr quint16 REof = 0x000A;
constexpr quint16 RCodePage = 0x0042;
constexpr quint16 RWindow1 = 0x003D;
constexpr quint16 RDate1904 = 0x0022;
constexpr quint16 RFont = 0x0031;
constexpr quint16 RXf = 0x00E0;
constexpr quint16 RStyle = 0x0293;
constexpr quint16 RBoundSheet = 0x0085;
constexpr quint16 RDrawingGroup = 0x00EB;
constexpr quint16 RContinue = 0x003C;
constexpr quint16 RSst = 0x00FC;
constexpr quint16 RExtSst = 0x00FF;
constexpr quint16 RDefRowHeight = 0x0225;
constexpr quint16 RWsBool = 0x0081;
constexpr quint16 RDefColWidth = 0x0055;
constexpr quint16 RHeader = 0x0014;
constexpr quint16 RFooter = 0x0015;
constexpr quint16 RHCenter = 0x0083;
constexpr quint16 RVCenter = 0x0084;
constexpr quint16 RSetup = 0x00A1;
constexpr quint16 RColInfo = 0x007D;
constexpr quint16 RDimensions = 0x0200;
constexpr quint16 RRow = 0x0208;
constexpr quint16 RLabelSst = 0x00FD;
constexpr quint16 RNumber = 0x0203;
constexpr quint16 RBlank = 0x0201;
constexpr quint16 RDrawing = 0x00EC;
constexpr quint16 RObj = 0x005D;
constexpr quint16 RWindow2 = 0x023E;
constexpr quint16 RMergeCells = 0x00E5;

// Little-endian bytes, appended.
class TOut {
public:
    QByteArray Bytes;

    void U8(quint8 v) { Bytes.append(char(v)); }
    void U16(quint16 v) { Put(v); }
    void U32(quint32 v) { Put(v); }
    void F64(double v) { Put(std::bit_cast<quint64>(v)); }
    void Raw(QByteArrayView data) { Bytes.append(data); }
    void Zeros(qsizetype n) { Bytes.append(n, '\0'); }
    qsizetype Size() const { return Bytes.size(); }

private:
    template <typename T> void Put(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian(v, b);
        Bytes.append(b, sizeof(T));
    }
};

// The workbook stream: records of a type, a length and at most 8224 bytes.
class TBiff : public TOut {
public:
    void Begin(quint16 type)
    {
        U16(type);
        U16(0);
        Body = Size();
    }
    void End()
    {
        Q_ASSERT(Size() - Body <= MaxRecord);
        qToLittleEndian(quint16(Size() - Body), Bytes.data() + Body - 2);
    }
    qsizetype Left() const { return MaxRecord - (Size() - Body); }
    qsizetype InRecord() const { return Size() - Body + 4; } // counting the record's header

private:
    qsizetype Body = 0;
};

// The header of a drawing record.
void Escher(TOut& out, quint16 version, quint16 instance, quint16 type, qsizetype length)
{
    out.U16(quint16(version | instance << 4));
    out.U16(type);
    out.U32(quint32(length));
}

bool IsWide(QStringView s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() > 0xFF; });
}

void Chars(TOut& out, QStringView s, bool wide)
{
    if (!wide) {
        for (QChar c : s)
            out.U8(quint8(c.unicode()));
        return;
    }
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        out.Raw(QByteArrayView(reinterpret_cast<const char*>(s.utf16()), s.size() * 2));
    else
        for (QChar c : s)
            out.U16(c.unicode());
}

// A count of at most 255 characters, a width flag and the characters.
void ShortText(TOut& out, const QString& s)
{
    const QStringView cut = QStringView(s).left(255);
    const bool wide = IsWide(cut);
    out.U8(quint8(cut.size()));
    out.U8(wide ? 1 : 0);
    Chars(out, cut, wide);
}

QString Clipped(const QString& s, qsizetype max)
{
    if (s.size() <= max)
        return s;
    return s.left(s.at(max - 1).isHighSurrogate() ? max - 1 : max);
}

QString SheetName(const QString& wanted)
{
    QString name = Clipped(wanted, 31);
    for (QChar& c : name)
        if (u"[]:\\/?*"_s.contains(c))
            c = u'_';
    // Excel refuses a name that starts or ends with an apostrophe.
    if (name.startsWith(u'\''))
        name[0] = u'_';
    if (name.endsWith(u'\''))
        name[name.size() - 1] = u'_';
    return name.isEmpty() ? u"Sheet1"_s : name;
}

int FontTwips(double points)
{
    return int(std::lround(std::clamp(points, 1.0, 409.0) * 20));
}

// A row without a height of its own is one line of its largest font with
// some spacing, 13.5 points for 11, as readers make it.
int LineTwips(double points)
{
    const double pixels = std::ceil(std::clamp(points, 1.0, 409.0) * 96 / 72 * 1.2 - 1e-9);
    return std::min(8192, int(pixels) * 15);
}

// Heights set by hand are capped where Excel caps them (409.6 points).
int RowTwips(double points)
{
    return int(std::clamp<long>(std::lround(points * 20), 0, 8192));
}

double CappedChars(double chars)
{
    return std::clamp(chars, 0.0, 255.0);
}

// Column widths count the digit width of the default font (7 pixels) and a
// 5-pixel margin.
int ColumnPixels(double chars)
{
    return chars <= 0 ? 0 : int(CappedChars(chars) * 7 + 5);
}

quint16 ColumnUnits(double chars)
{
    if (chars <= 0)
        return 0;
    return quint16(std::min(255.0 * 256, std::floor((CappedChars(chars) * 7 + 5) / 7 * 256)));
}

struct TFontKey {
    int Twips = 0;
    bool Bold = false;
    auto operator<=>(const TFontKey&) const = default;
};

struct TXfKey {
    int Font = 0; // into TBook::Fonts
    THAlign Align = THAlign::General;
    bool Border = false;
    auto operator<=>(const TXfKey&) const = default;
};

enum class TKind { Blank, Text, Number };

struct TCellOut {
    int Row = 0;
    int Col = 0;
    quint16 Xf = DefaultXf;
    TKind Kind = TKind::Blank;
    quint32 String = 0;
    double Number = 0;
};

struct TBlip {
    const QByteArray* Png = nullptr;
    QByteArray Uid;
    quint32 Refs = 0;
};

struct TPicture {
    const TSheetPicture* Source = nullptr;
    int Blip = 0;
};

struct TRowSpan {
    int First = -1; // columns with cells
    int Last = -1;
    int FontTwips = 0;
};

// What the records are made of, counted and indexed first.
struct TBook {
    std::vector<TFontKey> Fonts; // [0] the default font
    std::vector<TXfKey> Xfs;     // XF 16 on; XF 15 is the default look
    std::vector<TCellOut> Cells; // by row, then column
    QStringList Strings;
    quint32 StringRefs = 0;
    std::vector<TBlip> Blips;
    std::vector<TPicture> Pictures;
    std::vector<TSheetRange> Merges;
    std::map<int, TRowSpan> Rows; // rows with cells or a height
    int DefaultRowTwips = 0;
    qsizetype PngBytes = 0;
};

// In twips: the row's own height, or room for its largest font.
int RowHeight(const TSheet& sheet, const TBook& book, int row)
{
    const auto height = sheet.RowHeights.find(row);
    if (height != sheet.RowHeights.end())
        return RowTwips(height->second);
    const auto span = book.Rows.find(row);
    if (span == book.Rows.end() || span->second.FontTwips == 0)
        return book.DefaultRowTwips;
    return std::max(book.DefaultRowTwips, LineTwips(span->second.FontTwips / 20.0));
}

bool InSheet(int row, int col)
{
    return row >= 0 && row < MaxRows && col >= 0 && col < MaxCols;
}

void PrepareCells(const TSheet& sheet, TBook& book)
{
    book.Fonts.push_back({FontTwips(sheet.DefaultPoints), false});
    std::map<TFontKey, int> fonts{{book.Fonts[0], 0}};
    std::map<TXfKey, quint16> xfs{{TXfKey{}, DefaultXf}};
    QHash<QString, quint32> strings;

    std::vector<const TSheetCell*> cells;
    cells.reserve(size_t(sheet.Cells.size()));
    for (const TSheetCell& c : sheet.Cells)
        if (InSheet(c.Row, c.Col))
            cells.push_back(&c);
    const auto before = [](const TSheetCell* a, const TSheetCell* b) {
        return std::pair(a->Row, a->Col) < std::pair(b->Row, b->Col);
    };
    std::stable_sort(cells.begin(), cells.end(), before);

    for (size_t i = 0; i < cells.size(); ++i) {
        // Of two cells at one place the later wins, as in the list.
        if (i + 1 < cells.size() && !before(cells[i], cells[i + 1]))
            continue;
        const TSheetCell& c = *cells[i];
        const TFontKey fontKey{FontTwips(c.Look.Points), c.Look.Bold};
        const auto font = fonts.try_emplace(fontKey, int(book.Fonts.size()));
        if (font.second)
            book.Fonts.push_back(fontKey);
        const TXfKey xfKey{font.first->second, c.Look.Align, c.Look.Border};
        const auto xf = xfs.try_emplace(xfKey, quint16(DefaultXf + 1 + book.Xfs.size()));
        if (xf.second)
            book.Xfs.push_back(xfKey);

        TCellOut out{c.Row, c.Col, xf.first->second};
        const QString* text = std::get_if<QString>(&c.Value);
        const double* number = std::get_if<double>(&c.Value);
        if (text && !text->isEmpty()) {
            const QString clipped = Clipped(*text, MaxText);
            auto at = strings.constFind(clipped);
            if (at == strings.constEnd()) {
                at = strings.insert(clipped, quint32(book.Strings.size()));
                book.Strings.append(clipped);
            }
            out.Kind = TKind::Text;
            out.String = *at;
            ++book.StringRefs;
        } else if (number && std::isfinite(*number)) {
            out.Kind = TKind::Number;
            out.Number = *number;
        } else if (out.Xf == DefaultXf) {
            continue; // nothing to show
        }
        book.Cells.push_back(out);
        TRowSpan& span = book.Rows[c.Row];
        if (span.First < 0)
            span.First = c.Col;
        span.Last = c.Col;
        span.FontTwips = std::max(span.FontTwips, fontKey.Twips);
    }
    for (const auto& [row, points] : sheet.RowHeights)
        if (InSheet(row, 0))
            book.Rows.try_emplace(row);
}

void PreparePictures(const TSheet& sheet, TBook& book)
{
    static const QByteArray pngSignature("\x89PNG\r\n\x1A\n", 8);
    QHash<QByteArray, int> byUid;
    for (const TSheetPicture& p : sheet.Pictures) {
        if (book.Pictures.size() == size_t(MaxPictures))
            break;
        if (!InSheet(p.Row, p.Col) || p.Width <= 0 || p.Height <= 0 || !p.Png.startsWith(pngSignature))
            continue;
        // The store keys pictures by the MD4 of their bytes; a picture shown twice is stored once.
        const QByteArray uid = QCryptographicHash::hash(p.Png, QCryptographicHash::Md4);
        auto at = byUid.constFind(uid);
        if (at == byUid.constEnd() || *book.Blips[size_t(*at)].Png != p.Png) {
            at = byUid.insert(uid, int(book.Blips.size()));
            book.Blips.push_back({&p.Png, uid, 0});
            book.PngBytes += p.Png.size();
        }
        ++book.Blips[size_t(*at)].Refs;
        book.Pictures.push_back({&p, *at});
    }
}

TBook Prepare(const TSheet& sheet)
{
    TBook book;
    PrepareCells(sheet, book);
    PreparePictures(sheet, book);
    for (const TSheetRange& m : sheet.Merges)
        if (InSheet(m.FirstRow, m.FirstCol) && InSheet(m.LastRow, m.LastCol) && m.FirstRow <= m.LastRow &&
            m.FirstCol <= m.LastCol && (m.FirstRow != m.LastRow || m.FirstCol != m.LastCol))
            book.Merges.push_back(m);
    book.DefaultRowTwips = LineTwips(sheet.DefaultPoints);
    return book;
}

void Bof(TBiff& out, quint16 type)
{
    out.Begin(RBof);
    out.U16(0x0600);
    out.U16(type);
    out.U16(0x0DBB); // build and year of the Excel it claims to be
    out.U16(0x07CC);
    out.U32(0);
    out.U32(0x06); // lowest version to read it: BIFF8
    out.End();
}

void Simple16(TBiff& out, quint16 type, quint16 value)
{
    out.Begin(type);
    out.U16(value);
    out.End();
}

void Font(TBiff& out, const TFontKey& key, const QString& name)
{
    out.Begin(RFont);
    out.U16(quint16(key.Twips));
    out.U16(key.Bold ? 0x0001 : 0); // some readers take bold from this bit, not the weight
    out.U16(0x7FFF);                // automatic colour
    out.U16(key.Bold ? 700 : 400);
    out.U16(0); // no super- or subscript
    out.U8(0);  // no underline
    out.U8(0);  // family
    out.U8(1);  // default character set
    out.U8(0);
    ShortText(out, name);
    out.End();
}

// Readers skip font index 4: the first four records are the default font, so
// the fonts after it start at index 5.
quint16 FontIndex(int font)
{
    return quint16(font == 0 ? 0 : font + 4);
}

void StyleXf(TBiff& out, quint8 attributes)
{
    out.Begin(RXf);
    out.U16(0);
    out.U16(0);
    out.U16(0xFFF5); // locked, a style, no parent
    out.U8(0x20);    // bottom aligned
    out.U8(0);
    out.U8(0);
    out.U8(attributes);
    out.U32(0);
    out.U32(0);
    out.U16(0x20C0); // automatic pattern colours
    out.End();
}

void CellXf(TBiff& out, const TXfKey& key)
{
    constexpr quint32 thin = 1;
    constexpr quint32 automatic = 0x40;
    const quint8 alignment = key.Align == THAlign::Centre ? 2 : key.Align == THAlign::Right ? 3 : 0;
    out.Begin(RXf);
    out.U16(FontIndex(key.Font));
    out.U16(0);      // General number format
    out.U16(0x0001); // locked, parent style XF 0
    out.U8(quint8(0x20 | alignment));
    out.U8(0);
    out.U8(0);
    // Which parts differ from the parent style.
    out.U8(quint8((key.Font != 0 ? 0x08 : 0) | (alignment != 0 ? 0x10 : 0) | (key.Border ? 0x20 : 0)));
    if (key.Border) {
        out.U32(thin | thin << 4 | thin << 8 | thin << 12 | automatic << 16 | automatic << 23);
        out.U32(automatic | automatic << 7);
    } else {
        out.U32(0);
        out.U32(0);
    }
    out.U16(0x20C0);
    out.End();
}

// Data longer than a record goes on in Continue records.
void Chunked(TBiff& out, quint16 type, QByteArrayView data)
{
    for (qsizetype at = 0; at < data.size(); at += MaxRecord) {
        out.Begin(at == 0 ? type : RContinue);
        out.Raw(data.sliced(at, std::min(MaxRecord, data.size() - at)));
        out.End();
    }
}

void DrawingGroup(TBiff& out, const TBook& book)
{
    const qsizetype shapes = qsizetype(book.Pictures.size()) + 1; // and the group
    const qsizetype clusters = (shapes + FirstShape - 1) / FirstShape;
    constexpr qsizetype blipHead = 8 + 36 + 8 + 17;
    const qsizetype store = qsizetype(book.Blips.size()) * blipHead + book.PngBytes;
    const qsizetype dggLength = 8 + 16 + 8 * clusters + 8 + store;

    TOut dgg;
    dgg.Bytes.reserve(8 + dggLength);
    Escher(dgg, 0xF, 0, 0xF000, dggLength);
    Escher(dgg, 0, 0, 0xF006, 16 + 8 * clusters);
    dgg.U32(quint32(FirstShape + shapes)); // the next free shape id
    dgg.U32(quint32(clusters + 1));
    dgg.U32(quint32(shapes));
    dgg.U32(1); // drawings
    for (qsizetype k = 0; k < clusters; ++k) {
        dgg.U32(1);
        dgg.U32(quint32(std::min<qsizetype>(FirstShape, shapes - k * FirstShape)));
    }
    Escher(dgg, 0xF, quint16(book.Blips.size()), 0xF001, store);
    for (const TBlip& blip : book.Blips) {
        constexpr quint8 png = 6;
        const qsizetype blipLength = 17 + blip.Png->size();
        Escher(dgg, 2, png, 0xF007, 36 + 8 + blipLength);
        dgg.U8(png);
        dgg.U8(png);
        dgg.Raw(blip.Uid);
        dgg.U16(0xFF);
        dgg.U32(quint32(8 + blipLength));
        dgg.U32(blip.Refs);
        dgg.U32(0); // stored here, not in a delay stream
        dgg.Zeros(4);
        Escher(dgg, 0, 0x6E0, 0xF01E, blipLength);
        dgg.Raw(blip.Uid);
        dgg.U8(0xFF);
        dgg.Raw(*blip.Png);
    }
    Q_ASSERT(dgg.Size() == 8 + dggLength);
    Chunked(out, RDrawingGroup, dgg.Bytes);
}

// Shared strings. A string starts a new record rather than split, unless it
// is longer than a record; then its characters go on after a width flag.
void SharedStrings(TBiff& out, const TBook& book)
{
    const qsizetype count = book.Strings.size();
    const qsizetype perBucket = std::max<qsizetype>(8, (count + 127) / 128);
    struct TBucket {
        quint32 Stream;
        quint16 InRecord;
    };
    std::vector<TBucket> buckets;

    out.Begin(RSst);
    out.U32(book.StringRefs);
    out.U32(quint32(count));
    for (qsizetype i = 0; i < count; ++i) {
        const QString& s = book.Strings[i];
        const bool wide = IsWide(s);
        const qsizetype charBytes = wide ? 2 : 1;
        const qsizetype bytes = 3 + s.size() * charBytes;
        if (bytes > out.Left() && (bytes <= MaxRecord || out.Left() < 3 + charBytes)) {
            out.End();
            out.Begin(RContinue);
        }
        if (i % perBucket == 0)
            buckets.push_back({quint32(out.Size()), quint16(out.InRecord())});
        out.U16(quint16(s.size()));
        out.U8(wide ? 1 : 0);
        for (qsizetype done = 0;;) {
            const qsizetype n = std::min(s.size() - done, out.Left() / charBytes);
            Chars(out, QStringView(s).mid(done, n), wide);
            done += n;
            if (done == s.size())
                break;
            out.End();
            out.Begin(RContinue);
            out.U8(wide ? 1 : 0);
        }
    }
    out.End();

    out.Begin(RExtSst);
    out.U16(quint16(perBucket));
    for (const TBucket& b : buckets) {
        out.U32(b.Stream);
        out.U16(b.InRecord);
        out.U16(0);
    }
    out.End();
}

// Returns where the sheet's stream offset goes.
qsizetype Globals(TBiff& out, const TSheet& sheet, const TBook& book)
{
    Bof(out, 0x0005);
    Simple16(out, RCodePage, 1200); // UTF-16
    out.Begin(RWindow1);
    for (quint16 v : {0x01E0, 0x005A, 0x3FCF, 0x2A4E, 0x0038, 0, 0, 1, 0x0258})
        out.U16(v);
    out.End();
    Simple16(out, RDate1904, 0);

    for (int i = 0; i < 4; ++i)
        Font(out, book.Fonts[0], sheet.FontName);
    for (size_t i = 1; i < book.Fonts.size(); ++i)
        Font(out, book.Fonts[i], sheet.FontName);
    for (int i = 0; i < DefaultXf; ++i)
        StyleXf(out, i == 0 ? 0x00 : 0xF4); // as Excel writes them
    CellXf(out, TXfKey{});
    for (const TXfKey& key : book.Xfs)
        CellXf(out, key);
    out.Begin(RStyle);
    out.U16(0x8000); // built in, XF 0
    out.U8(0);       // "Normal"
    out.U8(0xFF);
    out.End();

    out.Begin(RBoundSheet);
    const qsizetype offsetAt = out.Size();
    out.U32(0);
    out.U8(0); // visible
    out.U8(0); // a worksheet
    ShortText(out, SheetName(sheet.Name));
    out.End();

    if (!book.Pictures.empty())
        DrawingGroup(out, book);
    SharedStrings(out, book);
    out.Begin(REof);
    out.End();
    return offsetAt;
}

struct TAnchorEnd {
    int Cell = 0;
    int Offset = 0; // in 1/parts of the cell
};

// The cell `length` on from the start of cell `first`, given each cell's size.
template <typename TSize> TAnchorEnd AnchorEnd(int first, int limit, qint64 length, int parts, TSize size)
{
    int at = first;
    while (at + 1 < limit && length >= size(at)) {
        length -= size(at);
        ++at;
    }
    const qint64 whole = size(at);
    return {at, whole > 0 ? int(std::min<qint64>(parts - 1, length * parts / whole)) : 0};
}

void Drawing(TBiff& out, const TSheet& sheet, const TBook& book, size_t index)
{
    const TPicture& picture = book.Pictures[index];
    const TSheetPicture& p = *picture.Source;
    const auto columnPixels = [&sheet](int col) {
        const auto width = sheet.ColumnWidths.find(col);
        return width == sheet.ColumnWidths.end() ? ColumnPixels(8.43) : ColumnPixels(width->second);
    };
    const auto rowTwips = [&sheet, &book](int row) { return RowHeight(sheet, book, row); };
    // Pixels at 96 per inch are 15 twips each.
    const TAnchorEnd right = AnchorEnd(p.Col, MaxCols, p.Width, 1024, columnPixels);
    const TAnchorEnd bottom = AnchorEnd(p.Row, MaxRows, qint64(p.Height) * 15, 256, rowTwips);

    constexpr qsizetype groupLength = 8 + 16 + 8 + 8;
    constexpr qsizetype shapeLength = 8 + 8 + 8 + 6 + 8 + 18 + 8;
    const auto shapes = qsizetype(book.Pictures.size());
    out.Begin(RDrawing);
    if (index == 0) {
        // The sheet's drawing spans the shapes of every Drawing record.
        const qsizetype groupContainer = 8 + groupLength + shapes * (8 + shapeLength);
        Escher(out, 0xF, 0, 0xF002, 8 + 8 + groupContainer);
        Escher(out, 0, 1, 0xF008, 8);
        out.U32(quint32(shapes + 1));
        out.U32(quint32(FirstShape + shapes));
        Escher(out, 0xF, 0, 0xF003, groupContainer);
        Escher(out, 0xF, 0, 0xF004, groupLength);
        Escher(out, 1, 0, 0xF009, 16);
        out.Zeros(16);
        Escher(out, 2, 0, 0xF00A, 8);
        out.U32(FirstShape);
        out.U32(0x5); // the group of all shapes
    }
    Escher(out, 0xF, 0, 0xF004, shapeLength);
    Escher(out, 2, 75, 0xF00A, 8); // a picture frame
    out.U32(quint32(FirstShape + 1 + index));
    out.U32(0xA00); // has an anchor and a shape type
    Escher(out, 3, 1, 0xF00B, 6);
    out.U16(0x4104); // the picture, by its place in the store
    out.U32(quint32(picture.Blip + 1));
    Escher(out, 0, 0, 0xF010, 18);
    out.U16(0); // moves and sizes with its cells
    for (int v : {p.Col, 0, p.Row, 0, right.Cell, right.Offset, bottom.Cell, bottom.Offset})
        out.U16(quint16(v));
    Escher(out, 0, 0, 0xF011, 0);
    out.End();

    out.Begin(RObj);
    out.U16(0x15); // common object data
    out.U16(18);
    out.U16(8); // a picture
    out.U16(quint16(index + 1));
    out.U16(0x6011); // locked, printed, automatic fill and line
    out.Zeros(12);
    out.U16(0x07); // clipboard format: none
    out.U16(2);
    out.U16(0xFFFF);
    out.U16(0x08); // picture options: automatic
    out.U16(2);
    out.U16(0x0001);
    out.U32(0);
    out.End();
}

void Cell(TBiff& out, const TCellOut& c)
{
    out.Begin(c.Kind == TKind::Text ? RLabelSst : c.Kind == TKind::Number ? RNumber : RBlank);
    out.U16(quint16(c.Row));
    out.U16(quint16(c.Col));
    out.U16(c.Xf);
    if (c.Kind == TKind::Text)
        out.U32(c.String);
    else if (c.Kind == TKind::Number)
        out.F64(c.Number);
    out.End();
}

void Worksheet(TBiff& out, const TSheet& sheet, const TBook& book)
{
    Bof(out, 0x0010);
    out.Begin(RDefRowHeight);
    out.U16(0);
    out.U16(quint16(book.DefaultRowTwips));
    out.End();
    // Outline symbols shown, summaries below and right, page breaks shown;
    // fitted to the page width when asked.
    Simple16(out, RWsBool, quint16(0x04C1 | (sheet.FitToPagesWide > 0 ? 0x0100 : 0)));
    // The page: no header or footer, A4 portrait, and the fit.
    for (quint16 empty : {RHeader, RFooter}) {
        out.Begin(empty);
        out.End();
    }
    Simple16(out, RHCenter, 0);
    Simple16(out, RVCenter, 0);
    out.Begin(RSetup);
    out.U16(9);   // A4
    out.U16(100); // scale
    out.U16(1);   // first page number
    out.U16(quint16(std::clamp(sheet.FitToPagesWide, 0, 32767)));
    out.U16(0);      // as many pages down as it takes
    out.U16(0x0002); // portrait; the paper fields count
    out.U16(600);
    out.U16(600);
    out.F64(0.3); // header and footer margins, inches
    out.F64(0.3);
    out.U16(1); // copies
    out.End();
    Simple16(out, RDefColWidth, 8);
    for (const auto& [col, chars] : sheet.ColumnWidths) {
        if (!InSheet(0, col))
            continue;
        const quint16 units = ColumnUnits(chars);
        out.Begin(RColInfo);
        out.U16(quint16(col));
        out.U16(quint16(col));
        out.U16(units);
        out.U16(DefaultXf);
        out.U16(units == 0 ? 0x0003 : 0x0002); // set by hand; hidden when empty
        out.U16(0);
        out.End();
    }

    out.Begin(RDimensions);
    if (book.Cells.empty()) {
        out.Zeros(14);
    } else {
        const auto [first, last] = std::minmax_element(
            book.Cells.begin(), book.Cells.end(), [](const TCellOut& a, const TCellOut& b) { return a.Col < b.Col; });
        out.U32(quint32(book.Cells.front().Row));
        out.U32(quint32(book.Cells.back().Row + 1));
        out.U16(quint16(first->Col));
        out.U16(quint16(last->Col + 1));
        out.U16(0);
    }
    out.End();

    // Rows go in blocks of 32, each block's row records before its cells.
    auto cell = book.Cells.begin();
    for (auto row = book.Rows.begin(); row != book.Rows.end();) {
        const int blockEnd = (row->first / 32 + 1) * 32;
        for (; row != book.Rows.end() && row->first < blockEnd; ++row) {
            const bool own = sheet.RowHeights.contains(row->first);
            const int twips = RowHeight(sheet, book, row->first);
            const TRowSpan& span = row->second;
            out.Begin(RRow);
            out.U16(quint16(row->first));
            out.U16(quint16(std::max(span.First, 0)));
            out.U16(quint16(span.Last + 1));
            out.U16(quint16(twips == 0 ? book.DefaultRowTwips : twips));
            out.U16(0);
            out.U16(0);
            // A reserved bit, whether the height is set by hand, hidden when it is none; the default XF.
            out.U32(0x0100 | (own ? 0x40 : 0) | (twips == 0 ? 0x20 : 0) | quint32(DefaultXf) << 16);
            out.End();
        }
        for (; cell != book.Cells.end() && cell->Row < blockEnd; ++cell)
            Cell(out, *cell);
    }

    for (size_t i = 0; i < book.Pictures.size(); ++i)
        Drawing(out, sheet, book, i);

    out.Begin(RWindow2);
    out.U16(0x06B6); // grid, headers, zeros, default grid colour, outline symbols, selected and shown
    out.U16(0);
    out.U16(0);
    out.U16(0x40);
    out.Zeros(10);
    out.End();

    constexpr size_t mergesPerRecord = 1026;
    for (size_t at = 0; at < book.Merges.size(); at += mergesPerRecord) {
        const size_t n = std::min(mergesPerRecord, book.Merges.size() - at);
        out.Begin(RMergeCells);
        out.U16(quint16(n));
        for (size_t i = at; i < at + n; ++i) {
            const TSheetRange& m = book.Merges[i];
            for (int v : {m.FirstRow, m.LastRow, m.FirstCol, m.LastCol})
                out.U16(quint16(v));
        }
        out.End();
    }
    out.Begin(REof);
    out.End();
}

void DirectoryEntry(TOut& out, QStringView name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    constexpr quint32 noStream = 0xFFFFFFFF;
    const qsizetype before = out.Size();
    Chars(out, name, true);
    out.Zeros(64 - (out.Size() - before));
    out.U16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
    out.U8(type);
    out.U8(type == 0 ? 0 : 1); // black
    out.U32(noStream);
    out.U32(noStream);
    out.U32(child);
    out.Zeros(16 + 4 + 16); // class, state, times
    out.U32(start);
    out.U32(size);
    out.U32(0);
}

// The compound file holding one stream, "Workbook": version 3, 512-byte
// sectors, with the stream first, then the directory, the FAT and the DIFAT.
QByteArray CompoundFile(const QByteArray& stream)
{
    constexpr qsizetype sector = 512;
    constexpr quint32 perFat = 128;
    constexpr quint32 inHeader = 109;
    constexpr quint32 perDifat = 127;
    constexpr quint32 freeSect = 0xFFFFFFFF;
    constexpr quint32 endOfChain = 0xFFFFFFFE;
    constexpr quint32 fatSect = 0xFFFFFFFD;
    constexpr quint32 difSect = 0xFFFFFFFC;

    // At 4096 bytes and more a stream lives in ordinary sectors, no mini stream needed.
    const qsizetype size = std::max<qsizetype>(stream.size(), 4096);
    const auto data = quint32((size + sector - 1) / sector);
    quint32 fat = 0;
    quint32 difat = 0;
    for (;;) {
        const quint32 needFat = (data + 1 + fat + difat + perFat - 1) / perFat;
        const quint32 needDifat = needFat > inHeader ? (needFat - inHeader + perDifat - 1) / perDifat : 0;
        if (needFat == fat && needDifat == difat)
            break;
        fat = needFat;
        difat = needDifat;
    }
    const quint32 directory = data;
    const quint32 firstFat = data + 1;
    const quint32 firstDifat = firstFat + fat;
    const quint32 sectors = firstDifat + difat;

    TOut out;
    out.Bytes.reserve((qsizetype(sectors) + 1) * sector);
    out.Raw(QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    out.Zeros(16);
    out.U16(0x003E);
    out.U16(3);
    out.U16(0xFFFE);
    out.U16(9); // 512-byte sectors
    out.U16(6); // 64-byte mini sectors
    out.Zeros(6);
    out.U32(0); // directory sectors: not counted in version 3
    out.U32(fat);
    out.U32(directory);
    out.U32(0);
    out.U32(4096);
    out.U32(endOfChain); // no mini FAT
    out.U32(0);
    out.U32(difat == 0 ? endOfChain : firstDifat);
    out.U32(difat);
    for (quint32 i = 0; i < inHeader; ++i)
        out.U32(i < fat ? firstFat + i : freeSect);

    out.Raw(stream);
    out.Zeros(qsizetype(data) * sector - stream.size());

    DirectoryEntry(out, u"Root Entry", 5, 1, endOfChain, 0);
    DirectoryEntry(out, u"Workbook", 2, 0xFFFFFFFF, 0, quint32(size));
    DirectoryEntry(out, {}, 0, 0xFFFFFFFF, 0, 0);
    DirectoryEntry(out, {}, 0, 0xFFFFFFFF, 0, 0);

    for (quint32 s = 0; s < fat * perFat; ++s) {
        if (s + 1 < data)
            out.U32(s + 1);
        else if (s < firstFat)
            out.U32(endOfChain); // the stream's last sector, the directory
        else if (s < firstDifat)
            out.U32(fatSect);
        else if (s < sectors)
            out.U32(difSect);
        else
            out.U32(freeSect);
    }
    for (quint32 k = 0; k < difat; ++k) {
        for (quint32 j = 0; j < perDifat; ++j) {
            const quint32 i = inHeader + k * perDifat + j;
            out.U32(i < fat ? firstFat + i : freeSect);
        }
        out.U32(k + 1 < difat ? firstDifat + k + 1 : endOfChain);
    }
    Q_ASSERT(out.Size() == (qsizetype(sectors) + 1) * sector);
    return out.Bytes;
}

} // namespace

QByteArray XlsBytes(const TSheet& sheet)
{
    const TBook book = Prepare(sheet);
    TBiff out;
    qsizetype textBytes = 0;
    for (const QString& s : book.Strings)
        textBytes += 3 + 2 * s.size();
    out.Bytes.reserve(book.PngBytes + 100 * qsizetype(book.Blips.size() + book.Pictures.size()) + textBytes +
                      20 * qsizetype(book.Cells.size()) + 16384);

    const qsizetype offsetAt = Globals(out, sheet, book);
    qToLittleEndian(quint32(out.Size()), out.Bytes.data() + offsetAt);
    Worksheet(out, sheet, book);
    return CompoundFile(out.Bytes);
}
