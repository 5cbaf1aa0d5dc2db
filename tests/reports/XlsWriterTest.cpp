// The .xls files are read back by readers that are not ours: xlrd and olefile
// (through xls_probe.py) and Gnumeric's ssconvert.

#include "reports/XlsWriter.h"
#include "common/QtPrinters.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

// Readable failures.
void PrintTo(const QJsonArray& a, std::ostream* os)
{
    *os << QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString();
}

namespace {

// What the readers saw; empty objects when the probe itself failed.
struct TSeen {
    // Findings on the compound-file container itself: its stream paths, the issues found, and how
    // many DIFAT sectors it uses.
    QJsonObject Container;
    // What xlrd reads: sheet names, cells with their text or number and font, merges, column
    // widths, row heights, the default row height and its log.
    QJsonObject Xlrd;
    // What Gnumeric reports: its exit status, warnings, sheet name, cells and the images with
    // their anchor range, offsets and checksum.
    QJsonObject Gnumeric;
};

// Writes the bytes to a temporary file and runs the probe script on it with python3, adding
// --gnumeric when asked. It parses the JSON the script prints. On any failure it records a gtest
// failure and returns empty objects, so later lookups yield defaults.
TSeen Probe(const QByteArray& xls, bool gnumeric)
{
    // The folder and the book are deleted when this returns, which is why a copy is made below
    // when the files should be kept.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"book.xls"_s);
    QFile file(path);
    // A short write counts as a failure, since the readers would otherwise judge a truncated file.
    if (!file.open(QIODevice::WriteOnly) || file.write(xls) != xls.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return {};
    }
    // Closed before the probe starts so that every byte is on disk for the other process.
    file.close();
    // Set to a folder to keep the files for a look.
    const QString keep = qEnvironmentVariable("KAVO_KEEP_XLS");
    // Static so that copies from successive probes in one run get distinct names: book1.xls,
    // book2.xls and so on.
    static int kept = 0;
    if (!keep.isEmpty())
        QFile::copy(path, keep + u"/book"_s + QString::number(++kept) + u".xls"_s);

    QProcess probe;
    // KAVO_XLS_PROBE must expand to a string literal, the path of the probe script.
    QStringList arguments = {QStringLiteral(KAVO_XLS_PROBE), path};
    if (gnumeric)
        arguments << u"--gnumeric"_s;
    probe.start(u"/usr/bin/python3"_s, arguments);
    // Gives up after 120000 ms; a timeout or a nonzero exit both end in an empty result.
    if (!probe.waitForFinished(120000) || probe.exitCode() != 0) {
        ADD_FAILURE() << "probe failed: " << probe.readAllStandardError().toStdString();
        return {};
    }
    // Output that is not valid JSON yields an empty object, so all three parts come back empty.
    const QJsonObject seen = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    return {seen[u"container"].toObject(), seen[u"xlrd"].toObject(), seen[u"gnumeric"].toObject()};
}

// Every reader opened the file without a complaint.
void ExpectClean(const TSeen& seen, bool gnumeric)
{
    // Exactly one stream, whose path is the single name Workbook.
    EXPECT_EQ(seen.Container[u"streams"].toArray(), QJsonArray{QJsonArray{u"Workbook"_s}});
    EXPECT_EQ(seen.Container[u"issues"].toArray(), QJsonArray());
    EXPECT_EQ(seen.Xlrd[u"log"].toString().toStdString(), "");
    if (gnumeric) {
        // Defaults to -1 so that a missing status is not mistaken for success.
        EXPECT_EQ(seen.Gnumeric[u"status"].toInt(-1), 0);
        EXPECT_EQ(seen.Gnumeric[u"warnings"].toArray(), QJsonArray());
    }
}

// Keys the probe's cell list by (row, column) for direct lookup. If the same position appears
// twice, the later entry wins.
std::map<std::pair<int, int>, QJsonObject> ByCell(const QJsonArray& cells)
{
    std::map<std::pair<int, int>, QJsonObject> out;
    for (const QJsonValue& v : cells) {
        const QJsonObject c = v.toObject();
        out[{c[u"row"].toInt(), c[u"col"].toInt()}] = c;
    }
    return out;
}

// Builds a PNG in memory. With noise, every pixel comes from a generator seeded by seed, so the
// bytes repeat from run to run and vary with the seed. Such pictures also compress poorly. Without
// noise, it draws a flat fill with a dark frame and a dark vertical band.
QByteArray Png(int width, int height, QRgb colour, bool noise = false, quint32 seed = 1)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    if (noise) {
        QRandomGenerator random(seed);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, random.generate() | 0xFF000000u);
    } else {
        // A darker frame and block, as a layout drawing has.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (x < 2 || y < 2 || x >= width - 2 || y >= height - 2 || (x > width / 4 && x < width / 2))
                    image.setPixel(x, y, qRgb(40, 40, 40));
    }
    // 3780 dots per metre is 96 dots per inch.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Hex MD5 of the bytes, compared with the checksum the probe reports for each embedded image, so
// pictures must be stored unchanged.
QString Md5(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Spreadsheet name of a zero-based cell, using bijective base 26: column 0 is A, and column 26
// gives c = 27, so first A for (27-1)%26 = 0, then c = 1 prepends another A, giving AA. Row 40,
// column 4 gives E41.
QString CellName(int row, int col)
{
    QString name;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name + QString::number(row + 1);
}

TSheetCell Cell(int row, int col, TCellValue value, TCellLook look = {})
{
    return {row, col, std::move(value), look};
}

} // namespace

TEST(XlsWriter, ReportSheetKeepsValuesLooksAndLayout)
{
    TSheet sheet;
    sheet.Name = u"排版报表"_s;
    for (int c = 0; c < 4; ++c)
        sheet.ColumnWidths[c] = 18;
    sheet.RowHeights[0] = 24;
    const TCellLook title{16, true, THAlign::Centre, true};
    const TCellLook label{11, false, THAlign::General, true};
    const TCellLook figure{11, false, THAlign::Right, true};
    const TCellLook bold{12, true, THAlign::General, false};
    // The three other title cells are blank but carry the title look, so the merged title keeps
    // its border all round.
    sheet.Cells = {Cell(0, 0, u"[卡沃]软件排版图"_s, title), Cell(0, 1, {}, title), Cell(0, 2, {}, title),
                   Cell(0, 3, {}, title)};
    const QStringList labels = {u"成品面积："_s, u"原片面积："_s, u"利用率："_s, u"Sheets"_s,
                                u"切割长度："_s, u"片数："_s,     u"备注"_s};
    for (int r = 1; r < 8; ++r) {
        sheet.Cells << Cell(r, 0, labels[r - 1], label) << Cell(r, 1, 12.5 * r - 0.25, figure) << Cell(r, 2, {}, label)
                    << Cell(r, 3, r % 2 ? TCellValue(u"㎡"_s) : TCellValue(), label);
    }
    // Default-look cells: a tiny and a large negative number, a blank at E11 and a 20-point text
    // in row 11.
    sheet.Cells << Cell(9, 0, u"合计"_s, bold) << Cell(9, 1, 1e-7) << Cell(9, 2, -3.0e12) << Cell(10, 4, {})
                << Cell(11, 0, u"备注"_s, {20, false, THAlign::General, false});
    sheet.Merges = {{0, 0, 0, 3}};

    const TSeen seen = Probe(XlsBytes(sheet), true);
    ExpectClean(seen, true);
    // A small book needs no DIFAT sectors: the header alone lists its FAT sectors.
    EXPECT_EQ(seen.Container[u"difat_sectors"].toInt(-1), 0);
    EXPECT_EQ(seen.Xlrd[u"sheets"].toArray(), QJsonArray{sheet.Name});
    EXPECT_EQ(seen.Gnumeric[u"sheet"].toString(), sheet.Name);

    const auto cells = ByCell(seen.Xlrd[u"cells"].toArray());
    const auto gnumericCells = ByCell(seen.Gnumeric[u"cells"].toArray());
    // The empty cell of the default look at E11 shows nothing and is left out.
    EXPECT_EQ(cells.size(), size_t(sheet.Cells.size() - 1));
    for (const TSheetCell& asked : sheet.Cells) {
        // Row 10 holds only the E11 blank that is not written.
        if (asked.Row == 10)
            continue;
        const std::string where = CellName(asked.Row, asked.Col).toStdString();
        const auto at = cells.find({asked.Row, asked.Col});
        ASSERT_NE(at, cells.end()) << where;
        const QJsonObject& c = at->second;
        if (const QString* text = std::get_if<QString>(&asked.Value)) {
            EXPECT_EQ(c[u"type"].toString(), u"text"_s) << where;
            EXPECT_EQ(c[u"value"].toString(), *text) << where;
            // Gnumeric's view is checked for texts only.
            EXPECT_EQ(gnumericCells.at({asked.Row, asked.Col})[u"value"].toString(), *text) << where;
        } else if (const double* number = std::get_if<double>(&asked.Value)) {
            EXPECT_EQ(c[u"type"].toString(), u"number"_s) << where;
            // Exact comparison: numbers such as 1e-7 and -3e12 must come back with every bit
            // unchanged.
            EXPECT_EQ(c[u"value"].toDouble(), *number) << where;
        } else {
            EXPECT_EQ(c[u"type"].toString(), u"blank"_s) << where;
        }
        EXPECT_EQ(c[u"font"].toString(), sheet.FontName) << where;
        // Font heights are in twips, 20 per point, so 16 points gives 320.
        EXPECT_EQ(c[u"twips"].toInt(), std::lround(asked.Look.Points * 20)) << where;
        EXPECT_EQ(c[u"bold"].toBool(), asked.Look.Bold) << where;
        EXPECT_EQ(c[u"weight"].toInt(), asked.Look.Bold ? 700 : 400) << where;
        const QString align = asked.Look.Align == THAlign::Centre  ? u"centre"_s
                              : asked.Look.Align == THAlign::Right ? u"right"_s
                                                                   : u"general"_s;
        EXPECT_EQ(c[u"align"].toString(), align) << where;
        // All four sides carry the same line style and colour, or none when the look has no
        // border.
        const int line = asked.Look.Border ? 1 : 0;
        const int colour = asked.Look.Border ? 0x40 : 0;
        EXPECT_EQ(c[u"border"].toArray(), (QJsonArray{line, line, line, line})) << where;
        EXPECT_EQ(c[u"border_colours"].toArray(), (QJsonArray{colour, colour, colour, colour})) << where;
    }

    // The probe lists each merge as first row, last row, first column, last column.
    EXPECT_EQ(seen.Xlrd[u"merged"].toArray(), QJsonArray{(QJsonArray{0, 0, 0, 3})});
    const QJsonObject widths = seen.Xlrd[u"widths"].toObject();
    EXPECT_EQ(widths.size(), 4);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(widths[QString::number(c)].toInt(), 4790) << "column " << c; // shown as 18 by Excel
    const QJsonObject title0 = seen.Xlrd[u"heights"].toObject()[u"0"].toObject();
    // 24 points × 20 = 480 twips, marked as a height of the row's own.
    EXPECT_EQ(title0[u"twips"].toInt(), 480);
    EXPECT_TRUE(title0[u"custom"].toBool());
    // 13.5 points suit the default 11-point font.
    EXPECT_EQ(seen.Xlrd[u"default_height"].toInt(), 270);
    const QJsonObject row1 = seen.Xlrd[u"heights"].toObject()[u"1"].toObject();
    EXPECT_EQ(row1[u"twips"].toInt(), 270);
    EXPECT_FALSE(row1[u"custom"].toBool());
    // A row without a height of its own makes room for its largest font.
    const QJsonObject row11 = seen.Xlrd[u"heights"].toObject()[u"11"].toObject();
    // At least 1.2 times a 20-point font: 20 × 20 × 1.2 = 480 twips.
    EXPECT_GE(row11[u"twips"].toInt(), 20 * 20 * 1.2);
    EXPECT_FALSE(row11[u"custom"].toBool());
}

TEST(XlsWriter, SharedStringsSurviveRecordBoundaries)
{
    // The first record holds 8216 bytes of strings after its counts, a
    // Continue record 8224; a string takes 3 bytes and 1 or 2 per character.
    struct TCase {
        const char* Name;
        QStringList Texts;
    };
    QStringList many;
    // Every third string is Latin and the rest Chinese, enough to spill over many Continue
    // records.
    for (int i = 0; i < 3000; ++i)
        many << (i % 3 ? u"成品面积：%1 ㎡"_s.arg(i) : u"Glass %1"_s.arg(i));
    // A single Chinese character deep inside an otherwise Latin text of 9000 characters.
    QString mixed = QString(9000, u'a');
    mixed[8000] = u'卡';
    // For example, 8213 Latin characters take 3 + 8213 = 8216 bytes, exactly the room of the first
    // record.
    const TCase table[] = {
        {"many short strings, Latin and Chinese", many},
        {"strings exactly filling records",
         {QString(8213, u'a'), u"b"_s, QString(4110, u'卡'), u"软件"_s, QString(8221, u'c'), u"d"_s}},
        {"strings one byte too long for the room left",
         {QString(8000, u'a'), QString(211, u'b'), QString(4004, u'卡'), u"e"_s}},
        {"a long text after a nearly full record", {QString(8209, u'a'), QString(5000, u'排'), u"tail"_s}},
        {"texts longer than a record", {QString(6000, u'排'), QString(10000, u'z'), mixed, u"after"_s}},
        {"text beyond the cell limit", {QString(40000, u'版'), u"last"_s}},
    };
    for (const TCase& c : table) {
        SCOPED_TRACE(c.Name);
        TSheet sheet;
        for (int i = 0; i < c.Texts.size(); ++i) {
            sheet.Cells << Cell(i, 0, c.Texts[i]);
            // Each text lands in two cells, the second in the row before, so repeated strings are
            // covered too.
            sheet.Cells << Cell(i, 1, c.Texts[(i + 1) % c.Texts.size()]); // each text twice
        }
        const TSeen seen = Probe(XlsBytes(sheet), true);
        ExpectClean(seen, true);
        const auto xlrdCells = ByCell(seen.Xlrd[u"cells"].toArray());
        const auto gnumericCells = ByCell(seen.Gnumeric[u"cells"].toArray());
        // Asserted, because the lookups below would throw on a missing cell.
        ASSERT_EQ(xlrdCells.size(), size_t(sheet.Cells.size()));
        ASSERT_EQ(gnumericCells.size(), size_t(sheet.Cells.size()));
        for (const TSheetCell& asked : sheet.Cells) {
            // Text past 32767 characters is cut to that length, as the 40000-character case shows.
            const QString expected = std::get<QString>(asked.Value).left(32767);
            const std::string where = CellName(asked.Row, asked.Col).toStdString();
            EXPECT_EQ(xlrdCells.at({asked.Row, asked.Col})[u"value"].toString(), expected) << where;
            EXPECT_EQ(gnumericCells.at({asked.Row, asked.Col})[u"value"].toString(), expected) << where;
        }
    }
}

TEST(XlsWriter, PicturesSitWhereAsked)
{
    TSheet sheet;
    for (int c = 0; c < 4; ++c)
        sheet.ColumnWidths[c] = 18;
    // 247.5 points is 4950 twips, and at 15 twips per pixel that is 330 pixels.
    sheet.RowHeights[2] = 247.5; // 330 pixels
    sheet.RowHeights[5] = 100;
    sheet.RowHeights[30] = 500;                                                 // more than a row can have
    sheet.Cells << Cell(9, 2, u"说明"_s, {20, false, THAlign::General, false}); // a row as tall as its font
    // Pixel width of a column of width 18 (18 × 7 + 5 = 131) and of a default column.
    const double column = 18 * 7 + 5;
    const double defaultColumn = 64;
    const QByteArray wide = Png(500, 330, qRgb(200, 230, 255));
    const QByteArray narrow = Png(100, 200, qRgb(255, 220, 200));
    const QByteArray flat = Png(400, 20, qRgb(220, 255, 200));
    const QByteArray tall = Png(100, 600, qRgb(240, 240, 160));

    struct TCase {
        const char* Name;
        TSheetPicture Picture;
        QString Bound;
        // Example: 500 pixels over 131-pixel columns fill A to C (393 pixels), leaving 107 / 131 ≈
        // 0.82 of D.
        double Right; // the offset into the last column
    };
    const TCase table[] = {
        {"across columns, as tall as its row", {2, 0, wide, 500, 330}, u"A3:D4"_s, (500 - 3 * column) / column},
        {"inside a column, down to a row with a large font", {5, 1, narrow, 100, 200}, u"B6:B10"_s, 100 / column},
        {"shown smaller than its pixels, into default columns",
         {10, 3, flat, 200, 10},
         u"D11:F11"_s,
         (200 - column - defaultColumn) / defaultColumn},
        {"the same picture again, on default cells",
         {40, 4, wide, 500, 330},
         u"E41:L59"_s,
         (500 - 7 * defaultColumn) / defaultColumn},
        {"past a row of capped height", {30, 0, tall, 100, 600}, u"A31:A34"_s, 100 / column},
    };
    // The two pictures to be left out are put in among the good ones, so the images Gnumeric lists
    // must keep the table's order.
    for (const TCase& c : table)
        sheet.Pictures << c.Picture;
    // Left out: not a PNG, and a picture of no size.
    sheet.Pictures.insert(1, {0, 0, QByteArray("GIF89a\x01\x00\x01\x00", 10), 10, 10});
    // A width of 0 makes this picture of no size.
    sheet.Pictures.insert(3, {0, 0, wide, 0, 330});

    const TSeen seen = Probe(XlsBytes(sheet), true);
    ExpectClean(seen, true);
    const QJsonObject heights = seen.Xlrd[u"heights"].toObject();
    EXPECT_EQ(heights[u"2"].toObject()[u"twips"].toInt(), 4950);
    EXPECT_EQ(heights[u"5"].toObject()[u"twips"].toInt(), 2000);
    // A 500-point request is capped at 8192 twips.
    EXPECT_EQ(heights[u"30"].toObject()[u"twips"].toInt(), 8192); // 409.6 points
    // The bottom offsets follow the row heights the reader sees.
    const auto rowPixels = [&](int row) {
        const QJsonValue own = heights[QString::number(row)];
        // Twips to pixels at 96 dpi: 20 twips per point and 0.75 points per pixel give 15.
        return (own.isObject() ? own[u"twips"].toInt() : seen.Xlrd[u"default_height"].toInt()) / 15.0;
    };

    const QJsonArray images = seen.Gnumeric[u"images"].toArray();
    // Only the table's pictures come back; the rejected two are absent.
    ASSERT_EQ(images.size(), std::size(table));
    for (size_t i = 0; i < std::size(table); ++i) {
        const TCase& c = table[i];
        SCOPED_TRACE(c.Name);
        const QJsonObject image = images[qsizetype(i)].toObject();
        EXPECT_EQ(image[u"bound"].toString(), c.Bound);
        EXPECT_EQ(image[u"md5"].toString(), Md5(c.Picture.Png));
        // Strips the column letters from the end cell: A3:D4 gives 4, so the last row is 3.
        QString end = c.Bound.section(u':', 1);
        while (!end.isEmpty() && end.front().isLetter())
            end.remove(0, 1);
        const int lastRow = end.toInt() - 1;
        // Subtracts every full row before the last one. For the first case: 330 − 330 = 0, so the
        // picture ends at the top of row 4.
        double bottom = c.Picture.Height;
        for (int r = c.Picture.Row; r < lastRow; ++r)
            bottom -= rowPixels(r);
        const QJsonArray offset = image[u"offset"].toArray();
        ASSERT_EQ(offset.size(), 4);
        // Each picture starts at its cell's top-left corner.
        EXPECT_EQ(offset[0].toDouble(), 0);
        EXPECT_EQ(offset[1].toDouble(), 0);
        // Offsets are kept in 1/1024 of a column and 1/256 of a row.
        EXPECT_NEAR(offset[2].toDouble(), c.Right, 1.0 / 1024);
        EXPECT_NEAR(offset[3].toDouble(), bottom / rowPixels(lastRow), 1.0 / 256);
    }
}

TEST(XlsWriter, ManyLargePicturesNeedDifatSectorsAndStayFast)
{
    // 100 pictures of about 80 KB need more FAT sectors than the header can list.
    TSheet sheet;
    sheet.Cells << Cell(0, 0, u"[卡沃]软件排版图"_s, {16, true, THAlign::Centre, false});
    for (int i = 0; i < 100; ++i)
        sheet.Pictures << TSheetPicture{1 + 10 * i, 1, Png(165, 165, 0, true, quint32(i + 1)), 165, 165};
    qsizetype pngBytes = 0;
    for (const TSheetPicture& p : sheet.Pictures)
        pngBytes += p.Png.size();
    // More than seven million bytes: the header holds 109 FAT sector entries, and with 512-byte
    // sectors those map about 7.1 MB.
    ASSERT_GT(pngBytes, 7'000'000);

    QElapsedTimer timer;
    timer.start();
    const QByteArray xls = XlsBytes(sheet);
    const qint64 ms = timer.elapsed();
    RecordProperty("milliseconds", int(ms));
    // Only the writer is timed, not the probe; the time also goes into the test report.
    EXPECT_LT(ms, 1000);

    const TSeen seen = Probe(xls, true);
    ExpectClean(seen, true);
    EXPECT_GE(seen.Container[u"difat_sectors"].toInt(), 1);
    const QJsonArray cells = seen.Xlrd[u"cells"].toArray();
    ASSERT_EQ(cells.size(), 1);
    EXPECT_EQ(cells[0].toObject()[u"value"].toString(), std::get<QString>(sheet.Cells[0].Value));
    const QJsonArray images = seen.Gnumeric[u"images"].toArray();
    ASSERT_EQ(images.size(), sheet.Pictures.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const QJsonObject image = images[i].toObject();
        const TSheetPicture& p = sheet.Pictures[i];
        EXPECT_EQ(image[u"md5"].toString(), Md5(p.Png)) << i;
        // Each image's range begins at its anchor cell, for instance B2: for row 1, column 1.
        EXPECT_TRUE(image[u"bound"].toString().startsWith(CellName(p.Row, p.Col) + u':')) << i;
    }
}

TEST(XlsWriter, SheetNamesAreMadeAcceptable)
{
    // Brackets, colon, slashes, question mark, star and apostrophes become underscores; names are
    // cut to 31 characters, and an empty name becomes Sheet1.
    const std::pair<QString, QString> table[] = {
        {u"排版报表"_s, u"排版报表"_s}, {u"[卡沃]报表"_s, u"_卡沃_报表"_s},       {u"a:b/c\\d?e*f"_s, u"a_b_c_d_e_f"_s},
        {u"'quoted'"_s, u"_quoted_"_s}, {QString(40, u'表'), QString(31, u'表')}, {u""_s, u"Sheet1"_s},
    };
    for (const auto& [asked, expected] : table) {
        SCOPED_TRACE(asked.toStdString());
        TSheet sheet; // and no cells: an empty sheet opens too
        sheet.Name = asked;
        const TSeen seen = Probe(XlsBytes(sheet), true);
        ExpectClean(seen, true);
        EXPECT_EQ(seen.Xlrd[u"sheets"].toArray(), QJsonArray{expected});
        EXPECT_EQ(seen.Gnumeric[u"sheet"].toString(), expected);
    }
}

TEST(XlsWriter, MergesBeyondOneRecord)
{
    TSheet sheet;
    QJsonArray expected;
    for (int r = 0; r < 2100; ++r) {
        // TSheetRange takes first row, first column, last row, last column, while the probe
        // reports both rows first.
        sheet.Merges << TSheetRange{r, 0, r, 1 + r % 3};
        expected << QJsonArray{r, r, 0, 1 + r % 3};
        sheet.Cells << Cell(r, 0, double(r), {11, false, THAlign::General, true})
                    << Cell(r, 1, {}, {11, false, THAlign::General, true});
    }
    // Left out: one cell, reversed, beyond the last column.
    sheet.Merges << TSheetRange{5, 5, 5, 5} << TSheetRange{3, 3, 2, 2} << TSheetRange{0, 200, 0, 300};
    // Without Gnumeric, only the container and xlrd are checked.
    const TSeen seen = Probe(XlsBytes(sheet), false);
    ExpectClean(seen, false);
    // The three rejected ranges are absent, and all 2100 good ones come back in order.
    EXPECT_EQ(seen.Xlrd[u"merged"].toArray(), expected);
}
