// Spreadsheet files written by other programs (xlwt, LibreOffice, Python's
// zipfile and csv; see tests/data/sheets/README.md) read back cell by cell,
// our own exports read back, and broken or hostile files refused with the
// import message.

#include "reports/SheetReader.h"
#include "common/QtPrinters.h"

#include "base/TextFile.h"
#include "optimizer/NumText.h"
#include "reports/TableFile.h"
#include "reports/XlsWriter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <iostream>
#include <map>

using namespace Qt::StringLiterals;

namespace {

using TRows = QList<QStringList>;

QString Fixture(const QString& name)
{
    // KAVO_TEST_DATA is a compile-time string, and the fixtures sit in its sheets subfolder.
    return QStringLiteral(KAVO_TEST_DATA) + u"/sheets/"_s + name;
}

QByteArray FixtureBytes(const QString& name)
{
    QFile file(Fixture(name));
    // A missing fixture is recorded as a non-fatal failure, and the unopened file then yields
    // empty bytes, so the case fails on content instead of crashing.
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << name.toStdString();
    return file.readAll();
}

// Files zipped by minizip. Raw ones are stored as given and said to unpack to
// rawSize bytes.
QByteArray Zip(const std::map<QString, QByteArray>& files, qint64 rawSize = -1)
{
    // The archive is read back into memory before the function returns, because the temporary
    // folder and the zip file are deleted at that point.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"files.zip"_s);
    // APPEND_STATUS_CREATE starts a new archive at the path instead of adding to an existing one.
    const zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    EXPECT_TRUE(zip);
    for (const auto& [name, bytes] : files) {
        // The same rawSize applies to every entry, so one call builds either all-deflated or
        // all-raw entries.
        const bool raw = rawSize >= 0;
        // For raw entries the method and level are 0 and the raw flag is set, so minizip stores
        // the bytes unchanged; the real data can then differ from what the header claims.
        EXPECT_EQ(zipOpenNewFileInZip2_64(zip, name.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                          raw ? 0 : Z_DEFLATED, raw ? 0 : Z_DEFAULT_COMPRESSION, raw, 0),
                  ZIP_OK);
        zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size()));
        // Closing a raw entry writes rawSize as its unpacked size with a CRC of 0, which lets the
        // header state a size far larger than the bytes.
        if (raw)
            zipCloseFileInZipRaw64(zip, ZPOS64_T(rawSize), 0);
        else
            zipCloseFileInZip(zip);
    }
    // The central directory is written only on close, so the file cannot be read as a zip before
    // this call.
    zipClose(zip, nullptr);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The defaults give a workbook with one sheet named S that points at the worksheet file; setting a
// field changes only that part of the package.
struct TBook {
    QString SheetData = {};
    QString Strings = {};    // <si> elements; no file when empty
    QString Styles = {};     // inside <styleSheet>; no file when empty
    QString WorkbookPr = {}; // its attributes
    QString Sheets = u"<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>"_s;
    // The target is relative to xl/, while the sheet itself is always stored at
    // xl/worksheets/sheet1.xml. Another target therefore either misses the file or reaches it by a
    // different path.
    QString SheetTarget = u"worksheets/sheet1.xml"_s;
};

QByteArray Xlsx(const TBook& book)
{
    const QString ns = u"xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""_s;
    const QString rels = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"_s;
    // rId1 is always the worksheet relationship, which is why the default Sheets entry uses r:id
    // rId1.
    QString workbookRels = u"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                           u"<Relationship Id=\"rId1\" Type=\""_s +
                           rels + u"worksheet\" Target=\""_s + book.SheetTarget + u"\"/>"_s;
    std::map<QString, QByteArray> files;
    if (!book.Strings.isEmpty()) {
        // The shared strings part and its relationship are added only when Strings is non-empty,
        // so a book without strings has no such part at all.
        workbookRels += u"<Relationship Id=\"rId2\" Type=\""_s + rels + u"sharedStrings\" Target=\"strings.xml\"/>"_s;
        files[u"xl/strings.xml"_s] = (u"<sst "_s + ns + u">"_s + book.Strings + u"</sst>"_s).toUtf8();
    }
    if (!book.Styles.isEmpty()) {
        workbookRels += u"<Relationship Id=\"rId3\" Type=\""_s + rels + u"styles\" Target=\"styles.xml\"/>"_s;
        files[u"xl/styles.xml"_s] = (u"<styleSheet "_s + ns + u">"_s + book.Styles + u"</styleSheet>"_s).toUtf8();
    }
    files[u"xl/_rels/workbook.xml.rels"_s] = (workbookRels + u"</Relationships>"_s).toUtf8();
    // chopped(1) drops the trailing slash from the relationships prefix to give the r namespace
    // URI that r:id attributes use.
    files[u"xl/workbook.xml"_s] = (u"<workbook "_s + ns + u" xmlns:r=\""_s + rels.chopped(1) + u"\"><workbookPr "_s +
                                   book.WorkbookPr + u"/><sheets>"_s + book.Sheets + u"</sheets></workbook>"_s)
                                      .toUtf8();
    // The sheet is stored at this fixed path whatever SheetTarget says.
    files[u"xl/worksheets/sheet1.xml"_s] =
        (u"<worksheet "_s + ns + u"><sheetData>"_s + book.SheetData + u"</sheetData></worksheet>"_s).toUtf8();
    return Zip(files);
}

// Cell formats: s="0" general, s="1" the built-in date 14, from s="2" on the
// codes given. The cell styles' date format is none a cell names.
QString DateStyles(const QStringList& codes = {})
{
    // A cell's s attribute indexes cellXfs. For example, with codes {"m/d"}, s="2" names format
    // 164, whose code is m/d.
    QString formats;
    QString xfs = u"<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>"_s;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        formats +=
            u"<numFmt numFmtId=\"%1\" formatCode=\"%2\"/>"_s.arg(QString::number(164 + i), codes[i].toHtmlEscaped());
        xfs += u"<xf numFmtId=\"%1\"/>"_s.arg(164 + i);
    }
    return u"<numFmts>"_s + formats + u"</numFmts><cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs><cellXfs>"_s + xfs +
           u"</cellXfs>"_s;
}

TRows ReadBytes(const QByteArray& bytes)
{
    // A failed read is recorded with its error text, and whatever rows the cells hold are still
    // returned for comparison.
    TSheetCells cells;
    QString error;
    EXPECT_TRUE(ReadSheetBytes(bytes, &cells, &error)) << error.toStdString();
    return cells.Rows;
}

const QStringList StockCaptions = {u"名称"_s, u"长"_s, u"宽"_s, u"数量"_s, u"入库日期"_s, u"备注"_s};
// These are the rows both CSV fixtures must yield. A blank line becomes an empty row, and a row
// ends at its last non-empty cell, as in the final three-cell row.
const TRows CsvRows = {
    {u"名称"_s, u"长"_s, u"宽"_s, u"数量"_s, u"单价€"_s, u"备注"_s},
    {u"5mm白玻"_s, u"2440"_s, u"1830"_s, u"12"_s, u"35.5"_s, u"含,逗号"_s},
    {u"8mm超白"_s, u"3300"_s, u"2140.5"_s, u"3"_s, u""_s, u"他说\"好\""_s},
    {},
    {u"余料"_s, u"612.5"_s, u"0.3"_s, u"1"_s, u""_s, u"第一行\n第二行"_s},
    {u"夹胶"_s, u""_s, u"800"_s},
};

// The stock workbook's rows but the last, in every copy of it.
TRows StockRows(const QStringList& last)
{
    // Only the last row differs between the stock fixtures, because each program keeps formulas
    // and booleans differently.
    return {
        StockCaptions,
        {u"5mm白玻"_s, u"2440"_s, u"1830"_s, u"12"_s, u"2024-03-15"_s, u"原片"_s},
        {u"8mm超白"_s, u"3300"_s, u"2140.5"_s, u"3"_s, u"2023-12-31"_s},
        {},
        {u"余料A"_s, u"612.5"_s, u"0.3"_s, u"-1"_s, u""_s, u"含,逗号\"引号\""_s},
        last,
    };
}

} // namespace

TEST(SheetReader, FixturesReadCellByCell)
{
    const QString total = u"合计"_s;
    const QString big = u"123456789012345"_s;
    // Each case pairs a fixture file with every row and cell that reading it must produce.
    const struct {
        QString File;
        TRows Rows;
    } cases[] = {
        // xlwt keeps no value for its formula, and freexl gives booleans as numbers.
        {u"stock-xlwt.xls"_s, StockRows({total, u""_s, u""_s, u"1"_s, u""_s, big})},
        // LibreOffice keeps the formulas' values, but freexl skips formula cells.
        {u"stock-lo.xls"_s, StockRows({total, u""_s, u""_s, u""_s, u""_s, big})},
        {u"stock-lo.xlsx"_s, StockRows({total, u"6352.5"_s, u""_s, u"TRUE"_s, u""_s, big})},
        {u"handmade.xlsx"_s,
         {
             {u"名称"_s, u"长度"_s, u"宽度"_s, u"长度×宽度"_s, u""_s, u"超白 玻"_s},
             {u"1200"_s, u"612.5"_s, u"0.3"_s, u"TRUE"_s, u"FALSE"_s, u"#DIV/0!"_s},
             {},
             {u"2024-03-15"_s, u"2023-12-31"_s, u"0.5"_s, u"-2.5"_s, u"2024-03-15"_s, u"1812.5"_s},
             {u"第一行\n第二行"_s, u""_s, u"A&B <5mm>"_s, u""_s, u"0.001"_s, big},
         }},
        {u"gbk.csv"_s, CsvRows},
        {u"utf8-bom.csv"_s, CsvRows},
        {u"list-export.xls"_s,
         {
             {u"序号"_s, u"名称"_s, u"长"_s, u"宽"_s, u"数量"_s, u"单价€"_s},
             {},
             {u"1"_s, u"5mm白玻"_s, u"2440"_s, u"1830"_s, u"12"_s, u"35.5"_s},
             {u"2"_s, u"余料 A"_s, u"612.5"_s, u"0.3"_s, u"1"_s},
         }},
    };
    for (const auto& c : cases) {
        // The trace names the fixture in every failure raised inside this pass.
        SCOPED_TRACE(c.File.toStdString());
        TSheetCells cells;
        QString error;
        // Each fixture is read from its path first, and the bytes are then checked against the
        // same rows.
        EXPECT_TRUE(ReadSheetFile(Fixture(c.File), &cells, &error)) << error.toStdString();
        EXPECT_EQ(cells.Rows, c.Rows);
        // The same from the bytes, the .xls through a temporary file.
        EXPECT_EQ(ReadBytes(FixtureBytes(c.File)), c.Rows);
    }
}

TEST(SheetReader, OurOwnFilesReadBack)
{
    const QStringList captions = {u"序号"_s, u"名称"_s, u"长"_s, u"宽"_s, u"数量"_s, u"单价"_s};
    const TRows rows = {
        {u"1"_s, u"5mm白玻"_s, u"2440"_s, u"1830"_s, u"12"_s, u"35.5€"_s},
        {u"2"_s, u"余料 \"A\""_s, u"612.5"_s, u"0.3"_s, u"1"_s, u""_s},
        {u"3"_s, u""_s, u"1E-6"_s, u"-0.25"_s},
    };
    TRows trimmed = rows;
    // Reading drops a row's trailing empty cell, so the second row's blank price is not expected
    // back.
    trimmed[1].removeLast();
    QTemporaryDir dir;
    // The list exports: GBK text named .xls (captions, an empty line, the rows) and workbooks.
    for (const auto& [name, expected] : {std::pair{u"list.xls"_s, TRows{captions, {}} + trimmed},
                                         std::pair{u"list.xlsx"_s, TRows{captions} + trimmed}}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        QString error;
        // ASSERT stops the test when writing fails, because nothing could be read back.
        ASSERT_TRUE(WriteTableFile(path, captions, rows, &error)) << error.toStdString();
        TSheetCells cells;
        EXPECT_TRUE(ReadSheetFile(path, &cells, &error)) << error.toStdString();
        EXPECT_EQ(cells.Rows, expected);
    }

    // The report workbook writer's .xls, read by freexl.
    TSheet sheet;
    sheet.At(0, 0).Value = u"玻璃"_s;
    sheet.At(0, 2).Value = 2440.0;
    // The sum is not exactly 0.3 as a double, yet its shortest text reads back as 0.3.
    sheet.At(1, 1).Value = 0.1 + 0.2;
    // A cell with only a look counts as empty, so the second row ends at column B.
    sheet.At(1, 3).Look.Border = true; // an empty cell with a look only
    sheet.At(3, 0).Value = -612.5;
    // Row 2 was never touched, so it reads back as an empty row between the second and fourth.
    EXPECT_EQ(ReadBytes(XlsBytes(sheet)), (TRows{{u"玻璃"_s, u""_s, u"2440"_s}, {u""_s, u"0.3"_s}, {}, {u"-612.5"_s}}));
}

TEST(SheetReader, TextsSplitAsSpreadsheetsDo)
{
    // The two leading bytes are the UTF-16 little-endian mark, placed in front of the encoded
    // text.
    const QByteArray utf16 =
        "\xFF\xFE" + QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(u"名称\t长\r\n玻璃\t2440\r\n"_s));
    const struct {
        const char* What;
        QByteArray Bytes;
        TRows Rows;
    } cases[] = {
        {"UTF-8 without a mark", "长,宽\n2440,1830\n", {{u"长"_s, u"宽"_s}, {u"2440"_s, u"1830"_s}}},
        {"GBK with the euro of Windows",
         EncodeGbk(u"名称,单价€\r\n玻璃,35.5\r\n"_s),
         {{u"名称"_s, u"单价€"_s}, {u"玻璃"_s, u"35.5"_s}}},
        {"UTF-16 with its mark", utf16, {{u"名称"_s, u"长"_s}, {u"玻璃"_s, u"2440"_s}}},
        {"a tab in the first line: tabs", "a\tb\nc,d\te\n", {{u"a"_s, u"b"_s}, {u"c,d"_s, u"e"_s}}},
        {"no tab in the first line: commas", "a,b\nc\td,e", {{u"a"_s, u"b"_s}, {u"c\td"_s, u"e"_s}}},
        {"quotes", "\"a,b\",\"say \"\"hi\"\"\",\"\"\n", {{u"a,b"_s, u"say \"hi\""_s}}},
        {"a quoted line break", "\"x\r\ny\",z\r\nw", {{u"x\ny"_s, u"z"_s}, {u"w"_s}}},
        {"a quote inside a field is a character", "a\"b,c", {{u"a\"b"_s, u"c"_s}}},
        {"text after the closing quote joins", "\"a\"b,c", {{u"ab"_s, u"c"_s}}},
        {"an unclosed quote runs to the end", "x,\"abc\ndef", {{u"x"_s, u"abc\ndef"_s}}},
        {"lone CR ends lines", "a\rb\r", {{u"a"_s}, {u"b"_s}}},
        {"empty lines inside stay, trailing ones and empty cells do not",
         "a,,\n\n,b,\n\n\n,,\n",
         {{u"a"_s}, {}, {u""_s, u"b"_s}}},
        {"only line breaks", "\r\n\r\n", {}},
        {"spaces are kept", " a , b \n", {{u" a "_s, u" b "_s}}},
    };
    for (const auto& c : cases) {
        // The trace labels each failure with the case's description.
        SCOPED_TRACE(c.What);
        EXPECT_EQ(ReadBytes(c.Bytes), c.Rows);
    }
}

TEST(SheetReader, WorkbookCellsAndDates)
{
    // The helper builds one numeric cell with its reference, style index and raw value text.
    const auto number = [](const char* ref, const char* style, const char* value) -> QString {
        return u"<c r=\"%1\" s=\"%2\"><v>%3</v></c>"_s.arg(QLatin1StringView(ref), QLatin1StringView(style),
                                                           QLatin1StringView(value));
    };
    const auto row = [](const QString& cells) -> QString { return u"<row>"_s + cells + u"</row>"_s; };
    const struct {
        const char* What;
        TBook Book;
        TRows Rows;
    } cases[] = {
        {"serial dates of the 1900 system, with the day Excel counts in 1900",
         {row(number("A1", "1", "1") + number("B1", "1", "59") + number("C1", "1", "60") + number("D1", "1", "61") +
              number("E1", "1", "2958465.9") + number("F1", "1", "45366.9999999999")),
          {},
          DateStyles()},
         {{u"1900-01-01"_s, u"1900-02-28"_s, u"1900-02-29"_s, u"1900-03-01"_s, u"9999-12-31"_s, u"2024-03-16"_s}}},
        {"numbers no date has stay numbers",
         {row(number("A1", "1", "0") + number("B1", "1", "-1") + number("C1", "1", "2958466") +
              number("D1", "1", "abc")),
          {},
          DateStyles()},
         {{u"0"_s, u"-1"_s, u"2958466"_s, u"abc"_s}}},
        {"the 1904 system",
         {row(number("A1", "1", "0") + number("B1", "1", "366")), {}, DateStyles(), u"date1904=\"1\""_s},
         {{u"1904-01-01"_s, u"1905-01-01"_s}}},
        {"format codes",
         {row(number("A1", "2", "45366") + number("B1", "3", "45366") + number("C1", "4", "45366") +
              number("D1", "5", "45366.5") + number("E1", "6", "0.5") + number("F1", "7", "45366") +
              number("G1", "8", "45366") + number("H1", "9", "45366")),
          {},
          DateStyles({u"mmm yyyy"_s, u"[$-804]m\"月\"d\"日\""_s, u"m/d"_s, u"h:mm AM/PM"_s, u"mm:ss"_s, u"\"y\"0.00"_s,
                      u"[Red]#,##0;[Blue]\\-0"_s, u"0.0_d"_s})},
         {{u"2024-03-15"_s, u"2024-03-15"_s, u"2024-03-15"_s, u"45366.5"_s, u"0.5"_s, u"45366"_s, u"45366"_s,
           u"45366"_s}}},
        {"a style beyond the list, a date type, a cell without a value",
         {row(number("A1", "99", "45366") + u"<c r=\"B1\" t=\"d\"><v>2024-03-15T10:00:00</v></c><c r=\"C1\" s=\"1\"/>"
                                            u"<c r=\"D1\" t=\"d\"><v>soon</v></c>"_s),
          {},
          DateStyles()},
         {{u"45366"_s, u"2024-03-15"_s, u""_s, u"soon"_s}}},
        {"numbers as their shortest text",
         {row(u"<c><v>0012</v></c><c><v>-5</v></c><c><v>1.50</v></c><c><v>1e3</v></c><c><v>0</v></c><c><v>-0</v>"
              u"</c><c><v>123456789012345</v></c><c><v>1234567890123456</v></c><c><v>0.30000000000000004</v></c>"_s)},
         {{u"12"_s, u"-5"_s, u"1.5"_s, u"1000"_s, u"0"_s, QString::fromStdString(FloatText(-0.0)), u"123456789012345"_s,
           QString::fromStdString(FloatText(1234567890123456.0)), u"0.3"_s}}},
        {"rows and cells without r= follow the one before",
         {u"<row><c><v>1</v></c><c r=\"C1\"><v>3</v></c><c><v>4</v></c></row><row r=\"3\"><c r=\"B3\"><v>5</v>"
          u"</c></row><row><c><v>6</v></c></row>"_s},
         {{u"1"_s, u""_s, u"3"_s, u"4"_s}, {}, {u""_s, u"5"_s}, {u"6"_s}}},
        {"a cell given twice keeps the later",
         {u"<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c><c r=\"B1\" t=\"inlineStr\"><is><t></t>"
          u"</is></c></row>"_s},
         {{u"1"_s}}},
        {"a sheet that is no worksheet is passed over, its target resolved",
         {u"<row><c t=\"inlineStr\"><is><t>表</t></is></c></row>"_s,
          {},
          {},
          {},
          u"<sheet name=\"图\" sheetId=\"2\" r:id=\"rId9\"/><sheet name=\"表\" sheetId=\"1\" r:id=\"rId1\"/>"_s,
          u"./worksheets/../worksheets/sheet1.xml"_s},
         {{u"表"_s}}},
        {"shared strings",
         {u"<row><c t=\"s\"><v>1</v></c><c t=\"s\"><v>0</v></c></row>"_s,
          u"<si><t>a</t></si><si><r><t>b</t></r><rPh><t>x</t></rPh><r><t xml:space=\"preserve\"> c</t></r></si>"_s},
         {{u"b c"_s, u"a"_s}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Every case goes through the same Xlsx builder and the byte reader.
        EXPECT_EQ(ReadBytes(Xlsx(c.Book)), c.Rows);
    }
}

TEST(SheetReader, BrokenAndHostileFilesAreRefused)
{
    QTemporaryDir dir;
    // These valid files are cut short below to make truncated inputs.
    const QByteArray xls = FixtureBytes(u"stock-lo.xls"_s);
    const QByteArray xlsx = FixtureBytes(u"stock-lo.xlsx"_s);
    // The first sheet's dimensions in xlwt's file, rows and columns made larger.
    const auto dimensions = [](quint32 rows, quint16 columns) {
        QByteArray bytes = FixtureBytes(u"stock-xlwt.xls"_s);
        // The four-byte pattern is searched for in the file; the values overwritten below sit at
        // fixed offsets past it.
        const qsizetype at = bytes.indexOf(QByteArrayView("\x00\x02\x0E\x00", 4));
        EXPECT_GT(at, 0);
        // Rows go into the four bytes at offset 8, least significant first.
        for (int i = 0; i < 4; ++i)
            bytes[at + 8 + i] = char(rows >> (8 * i));
        // Columns go into the two bytes at offset 14, least significant first.
        bytes[at + 14] = char(columns);
        bytes[at + 15] = char(columns >> 8);
        return bytes;
    };
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The buffer writes into png and is closed when this block ends, before the bytes are
        // used.
        QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    // A zip entry whose stated size is beyond the limit (the bytes are never unpacked).
    const QByteArray bomb = Zip({{u"xl/workbook.xml"_s, "<workbook/>"}}, SheetMaxBytes + 1);
    QString wide;
    // Each row holds a single cell in column XFD, the last one. With one row more than
    // SheetMaxCells / SheetMaxColumns, rows times that width exceeds SheetMaxCells.
    const qsizetype wideRows = SheetMaxCells / SheetMaxColumns + 1;
    for (qsizetype r = 1; r <= wideRows; ++r)
        wide += u"<row><c r=\"XFD%1\"><v>1</v></c></row>"_s.arg(r);
    TBook missingSheet;
    // The relationship points at a part that is not stored, because the sheet is always written to
    // sheet1.xml.
    missingSheet.SheetTarget = u"worksheets/none.xml"_s;
    TBook noSheets;
    // With Sheets empty the workbook lists no sheet at all, while the worksheet part is still
    // present.
    noSheets.Sheets.clear();

    const struct {
        const char* What;
        QByteArray Bytes;
        QString Reason; // found in the second line
    } cases[] = {
        {"an empty file", {}, u"文件是空的"_s},
        {"an xls cut after its header", xls.left(512), u"Excel 97-2003"_s},
        {"an xls cut in half", xls.left(xls.size() / 2), u"Excel 97-2003"_s},
        {"an xlsx cut in half", xlsx.left(xlsx.size() / 2), u"不完整或已损坏"_s},
        {"only a zip's signature", "PK\x03\x04", u"不完整或已损坏"_s},
        {"a zip that holds no workbook", FixtureBytes(u"no-workbook.zip"_s), u"没有 Excel 工作簿"_s},
        {"an encrypted xlsx", FixtureBytes(u"encrypted.xlsx"_s), u"密码"_s},
        {"an encrypted xls", FixtureBytes(u"encrypted.xls"_s), u"密码"_s},
        {"a picture", png, u"不是表格文件"_s},
        {"neither UTF-8 nor GBK", "a,b\n\xFF\xFF\n", u"不是表格文件"_s},
        {"an xls of more rows than it can hold", dimensions(XlsMaxRows + 1, 6), u"行数超过 65536"_s},
        {"an xls of more columns than it can hold", dimensions(6, XlsMaxColumns + 1), u"列数超过 256"_s},
        {"an xls claiming a billion cells", dimensions(0x40000000, 256), u"Excel 97-2003"_s},
        {"a sheet that is no XML", Xlsx({u"<row><c><v>1</v></row>"_s}), u"XML"_s},
        {"a shared string that is not there", Xlsx({u"<row><c t=\"s\"><v>1</v></c></row>"_s, u"<si><t>a</t></si>"_s}),
         u"共享文本编号 1"_s},
        {"a cell reference that is none", Xlsx({u"<row><c r=\"1A\"><v>1</v></c></row>"_s}), u"单元格位置 1A"_s},
        {"a column beyond XFD", Xlsx({u"<row><c r=\"XFE1\"><v>1</v></c></row>"_s}), u"列数超过 16384"_s},
        {"a row beyond the last", Xlsx({u"<row r=\"1048577\"><c><v>1</v></c></row>"_s}), u"行数超过 1048576"_s},
        {"a row number that is none", Xlsx({u"<row r=\"x\"><c><v>1</v></c></row>"_s}), u"行号 x"_s},
        {"too many cells", Xlsx({wide}), u"单元格超过"_s},
        {"a sheet that is not in the zip", Xlsx(missingSheet), u"工作簿缺少 xl/worksheets/none.xml"_s},
        {"a workbook without sheets", Xlsx(noSheets), u"没有工作表"_s},
        {"a zip entry beyond the size limit", bomb, u"解压后超过 200 MB"_s},
        {"a text of more columns than a sheet has", QByteArray(SheetMaxColumns, ',') + "x", u"列数超过 16384"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Through a file, where freexl reads the path itself.
        const QString path = dir.filePath(u"case.xls"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.Bytes);
        file.close();
        TSheetCells cells;
        // A stale row placed beforehand shows that a refused file leaves the cells empty instead
        // of keeping old rows.
        cells.Rows = {{u"stale"_s}};
        QString error;
        EXPECT_FALSE(ReadSheetFile(path, &cells, &error));
        // The message begins with the general failure text and a line break, and the specific
        // reason follows on the next line.
        EXPECT_TRUE(error.startsWith(SheetReadFailed.toString() + u'\n')) << error.toStdString();
        EXPECT_TRUE(error.contains(c.Reason)) << error.toStdString();
        EXPECT_EQ(cells.Rows, TRows());
        QString fromBytes;
        EXPECT_FALSE(ReadSheetBytes(c.Bytes, &cells, &fromBytes));
        // The same bytes read from memory must fail with exactly the message the file path gave.
        EXPECT_EQ(fromBytes, error);
    }

    // Files that are not there or not files.
    for (const QString& path : {dir.filePath(u"none.xlsx"_s), dir.path()}) {
        TSheetCells cells;
        QString error;
        EXPECT_FALSE(ReadSheetFile(path, &cells, &error));
        EXPECT_TRUE(error.startsWith(SheetReadFailed.toString() + u'\n')) << error.toStdString();
        // For a missing file or a folder, the message names the path given.
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
}

// Catches work that grows faster than the sheet; the figure is printed.
TEST(SheetReader, TenThousandRowWorkbookReadsFast)
{
    QStringList captions;
    for (int c = 0; c < 10; ++c)
        captions << u"列%1"_s.arg(c);
    TRows rows;
    for (int r = 0; r < 10000; ++r) {
        QStringList cells;
        for (int c = 0; c < 10; ++c)
            cells << (c % 3 == 0 ? u"玻璃%1-%2"_s.arg(r).arg(c) : QString::fromStdString(FloatText(r * 10 + c * 0.5)));
        rows << cells;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.xlsx"_s);
    QString error;
    // The workbook is written before timing starts, so only reading is measured.
    ASSERT_TRUE(WriteXlsxTable(path, captions, rows, &error)) << error.toStdString();
    TSheetCells cells;
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(ReadSheetFile(path, &cells, &error)) << error.toStdString();
    const qint64 ms = timer.elapsed();
    std::cout << "10000 x 10 .xlsx read in " << ms << " ms\n";
    // The 5-second bound is loose enough for slow machines, yet still fails when reading time
    // grows far faster than the row count.
    EXPECT_LT(ms, 5000);
    EXPECT_EQ(cells.Rows, TRows{captions} + rows);
}
