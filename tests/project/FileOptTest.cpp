/*
 * Tests the project file. TD2File turns sheets, parts, a plan and parameters into GBK-encoded XML
 * bytes and reads them back, filling two row lists through TProjectLists and checking each field
 * on the way. The cases cover byte-exact output against a stored file, round trips, choice fields
 * out of range, lists filled by position, too few list rows and empty lists. They also cover
 * malformed or oversized files, which must throw TFileError and leave the plan as it was,
 * whole-file saving, the Windows euro byte, and plans straight from the search.
 */
#include "common/QtPrinters.h"
#include "optimizer/UnitD2Rect.h"
#include "project/UnitFileOpt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Two lists of fixed row counts that remember their cells and messages.
class TableLists final : public TProjectLists {
public:
    TableLists(int sheetRows, int partRows) : m_sheetRows(sheetRows), m_partRows(partRows) {}
    int SheetRowCount() const override { return m_sheetRows; }
    int PartRowCount() const override { return m_partRows; }
    void SetSheetCell(int row, int column, const QString& text) override { Sheet[{row, column}] = text; }
    void SetPartCell(int row, int column, const QString& text) override { Part[{row, column}] = text; }
    void ShowInfo(const QString& message) override { Messages.push_back(message); }
    // Cells are keyed by row and column, so a test can see exactly which cells were written and
    // that others kept their text.
    std::map<std::pair<int, int>, QString> Sheet;
    std::map<std::pair<int, int>, QString> Part;
    std::vector<QString> Messages;

private:
    int m_sheetRows;
    int m_partRows;
};

struct Job {
    TD2RRawArr Sheets;
    TD2REleArr Parts;
    TD2RSchame Plan;
    TD2RPrm Prm;
};

// Every field is chosen to exercise the writer: Chinese names, one character outside GB2312, XML
// special characters, a negative trim, 0.1 + 0.2 as a width, and a leftover 1e-6 wide. The golden
// file holds exactly these bytes.
Job SampleJob()
{
    Job j;
    j.Prm.Blade = 3.5;
    j.Prm.PriCut = 0;
    j.Prm.FirCut = 1;
    j.Prm.LayOut = 2;
    j.Prm.EdgL = 10;
    j.Prm.EdgR = 12;
    j.Prm.EdgT = 5;
    j.Prm.EdgB = -1;
    j.Prm.BinL = 300;
    j.Prm.BinW = 200;
    j.Prm.wucha = 1;
    j.Prm.Search = 1;
    j.Sheets = {{1, "浮法玻璃", "-1", "A&B", 35.5, 2440, 1830, 20, 1}, {2, "喆", "17", "", 0, 1830, 1220, 3, 0}};
    j.Parts = {{1, "门<左>", "say \"hi\"", 716.5, 396, 4, 1}, {2, "镜", "", 612.34, 0.1 + 0.2, 1, 0}};
    TD2RGene g;
    g.RawIdx = 0;
    g.DbID = "-1";
    g.Name = "浮法玻璃";
    g.Price = 35.5;
    g.Length = 2440;
    g.Width = 1830;
    g.Count = 2;
    g.Eles = {{0, 1, "门<左>", "say \"hi\"", 10, 5, 716.5, 396}};
    // Leftovers such as 612.34 keep one decimal in the file, so the round trip expects 612.3 back.
    g.Rects = {{730, 5, 612.34, 1812}, {10, 404.5, 2418, 1e-6}};
    g.EleArea = 716.5 * 396;
    g.MaxBin = 2418 * 1e-6;
    j.Plan = {g};
    return j;
}

QByteArray Bytes(const Job& j)
{
    return TD2File::ProjectBytes(j.Sheets, j.Parts, j.Plan, j.Prm);
}

// Loads into a fresh job through TRecordOnlyLists and checks the result, which is Loaded unless
// another is given. A thrown TFileError is not caught here.
Job Load(const QByteArray& bytes, TLoadResult expected = TLoadResult::Loaded)
{
    Job j;
    TRecordOnlyLists lists;
    EXPECT_EQ(TD2File::LoadProjectBytes(lists, bytes, j.Plan, j.Prm, j.Parts, j.Sheets), expected);
    return j;
}

} // namespace

TEST(ProjectFile, IsWrittenByteForByte)
{
    // The golden file was written by an independent GBK encoder.
    QFile golden(QStringLiteral(KAVO_TEST_DATA "/golden.FBL"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    const QByteArray bytes = Bytes(SampleJob());
    EXPECT_EQ(bytes, expected) << bytes.constData();
    // GBK itself, not UTF-8: 浮法玻璃 is B8A1 B7A8 B2A3 C1A7, and 喆 (outside GB2312) is 86B4.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("b8a1b7a8b2a3c1a7")));
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("3d2286b422")));
}

TEST(ProjectFile, RoundTripKeepsEveryRecord)
{
    Job j = SampleJob();
    j.Sheets[1].Name = "特殊 𠀀😀 & \"引号\" <>"; // outside GBK, and every escape
    j.Parts[1].Demo = "第一行\n第二行\t制表";
    j.Parts[1].Width = 0.3; // 0.1 + 0.2 is written to 15 digits, as 0.3
    const Job back = Load(Bytes(j));
    // These equalities include the name outside GBK and the note with a newline and a tab, so the
    // file must carry them through unchanged.
    EXPECT_EQ(back.Sheets, j.Sheets);
    EXPECT_EQ(back.Parts, j.Parts);
    EXPECT_EQ(back.Prm, j.Prm);
    ASSERT_EQ(back.Plan.size(), 1u);
    EXPECT_EQ(back.Plan[0].Eles, j.Plan[0].Eles);
    // Leftovers keep one decimal, parts every digit.
    EXPECT_EQ(back.Plan[0].Rects[0].Length, 612.3);
    EXPECT_EQ(back.Parts[1].Length, 612.34);
    // Saving what was loaded writes the same bytes.
    EXPECT_EQ(Bytes(back), Bytes(Load(Bytes(back))));
}

TEST(ProjectFile, ChoicesOutsideTheirRangeKeepTheField)
{
    const struct {
        const char* priority;
        uint8_t before;
        uint8_t after;
    } cases[] = {{"1", 2, 0}, {"3", 0, 2}, {"7", 1, 1}, {"0", 2, 2}, {"", 1, 1}, {nullptr, 1, 1}};
    for (const auto& c : cases) {
        // The default job writes Priority="1" followed by a space, which each case replaces or
        // removes.
        QByteArray bytes = Bytes(Job{});
        bytes.replace("Priority=\"1\" ",
                      c.priority ? QByteArray("Priority=\"" + QByteArray(c.priority) + "\" ") : QByteArray());
        Job j;
        j.Prm.PriCut = c.before;
        TRecordOnlyLists lists;
        TD2File::LoadProjectBytes(lists, bytes, j.Plan, j.Prm, j.Parts, j.Sheets);
        EXPECT_EQ(j.Prm.PriCut, c.after) << (c.priority ? c.priority : "(missing)");
    }
    Job odd;
    odd.Prm.LayOut = 5;
    // An out-of-range LayOut of 5 leaves the LayStyle attribute out of the file altogether.
    EXPECT_FALSE(Bytes(odd).contains("LayStyle"));
}

// A file written before there was a choice keeps the search the job had, the
// standard one for a new job.
TEST(ProjectFile, TheSearchIsReadWhereTheFileNamesIt)
{
    const struct {
        const char* search;
        uint8_t before;
        uint8_t after;
    } cases[] = {{"0", 1, 0}, {"1", 0, 1}, {nullptr, 1, 1}, {nullptr, 0, 0}};
    for (const auto& c : cases) {
        QByteArray bytes = Bytes(SampleJob());
        ASSERT_TRUE(bytes.contains(" Search=\"1\">"));
        bytes.replace(" Search=\"1\"",
                      c.search ? QByteArray(" Search=\"" + QByteArray(c.search) + "\"") : QByteArray());
        Job j;
        j.Prm.Search = c.before;
        TRecordOnlyLists lists;
        ASSERT_EQ(TD2File::LoadProjectBytes(lists, bytes, j.Plan, j.Prm, j.Parts, j.Sheets), TLoadResult::Loaded);
        EXPECT_EQ(j.Prm.Search, c.after) << (c.search ? c.search : "(missing)") << " over " << int(c.before);
        EXPECT_EQ(j.Prm.wucha, 1); // the rest is read all the same
    }
    // One the engine does not know is written as the one it runs, so that the file reads back.
    Job odd = SampleJob();
    odd.Prm.Search = 7;
    EXPECT_EQ(Load(Bytes(odd)).Prm.Search, 0);
}

TEST(ProjectFile, ListsAreFilledByPositionAndRowNumbersAreIgnored)
{
    QByteArray bytes = Bytes(SampleJob());
    // The XH row numbers become 9 and 12, yet entries still land in rows 0 and 1 and their No
    // comes out as 1 and 2.
    bytes.replace("<RW XH=\"1\"", "<RW XH=\"9\"").replace("<RW XH=\"2\"", "<RW XH=\"12\"");
    // A PRI of 2 still gives the second sheet a Prio of 0.
    bytes.replace("PRI=\"0\"", "PRI=\"2\"");
    bytes.replace("<RLST>", "<SHEETS>").replace("</RLST>", "</SHEETS>"); // names are not checked
    // Five rows is more than needed. Cell (4,2) lies beyond the two loaded rows and must keep its
    // text.
    TableLists lists(5, 5);
    lists.Sheet[{4, 2}] = u"untouched"_s;
    Job j;
    ASSERT_EQ(TD2File::LoadProjectBytes(lists, bytes, j.Plan, j.Prm, j.Parts, j.Sheets), TLoadResult::Loaded);
    ASSERT_EQ(j.Sheets.size(), 2u);
    EXPECT_EQ(j.Sheets[0].No, 1);
    EXPECT_EQ(j.Sheets[1].No, 2);
    EXPECT_EQ(j.Sheets[1].Prio, 0);
    EXPECT_EQ((lists.Sheet[{0, 1}]), u"优先"_s);
    EXPECT_EQ((lists.Sheet[{1, 1}]), u"普通"_s);
    EXPECT_EQ((lists.Sheet[{0, 3}]), u"A&B"_s);
    EXPECT_EQ((lists.Sheet[{0, 6}]), u"35.5"_s);
    EXPECT_EQ((lists.Sheet[{0, 7}]), u"20"_s);
    EXPECT_EQ((lists.Sheet[{1, 8}]), u"17"_s);
    EXPECT_EQ((lists.Part[{1, 6}]), u"0"_s);
    EXPECT_EQ((lists.Sheet[{4, 2}]), u"untouched"_s);
    EXPECT_EQ(lists.Sheet.count({0, 0}), 0u); // the row number column is never written
}

TEST(ProjectFile, TooFewRowsStopTheReadWithAMessage)
{
    Job before;
    before.Plan = SampleJob().Plan;
    before.Plan[0].Name = "old";
    const QByteArray bytes = Bytes(SampleJob());

    TableLists fewSheets(1, 10);
    Job a = before;
    EXPECT_EQ(TD2File::LoadProjectBytes(fewSheets, bytes, a.Plan, a.Prm, a.Parts, a.Sheets),
              TLoadResult::TooFewSheetRows);
    // One row for two sheets stops the read after the parameters. Nothing reaches the sheet list
    // or the sheets, and exactly one message is shown.
    EXPECT_EQ(fewSheets.Messages, std::vector<QString>{TD2File::SheetRowsMessage});
    EXPECT_EQ(a.Prm.Blade, 3.5); // the parameters are read
    EXPECT_TRUE(a.Sheets.empty());
    EXPECT_TRUE(fewSheets.Sheet.empty());

    TableLists fewParts(2, 1);
    Job b = before;
    EXPECT_EQ(TD2File::LoadProjectBytes(fewParts, bytes, b.Plan, b.Prm, b.Parts, b.Sheets),
              TLoadResult::TooFewPartRows);
    EXPECT_EQ(fewParts.Messages, std::vector<QString>{TD2File::PartRowsMessage});
    EXPECT_EQ(b.Sheets.size(), 2u);
    EXPECT_TRUE(b.Parts.empty());
    // Here the sheets load but the parts do not, and the plan keeps its earlier layout named old.
    EXPECT_EQ(b.Plan[0].Name, "old");

    TableLists exact(2, 2); // as many entries as rows loads completely
    Job c;
    EXPECT_EQ(TD2File::LoadProjectBytes(exact, bytes, c.Plan, c.Prm, c.Parts, c.Sheets), TLoadResult::Loaded);
}

TEST(ProjectFile, EmptyListsAndAnEmptyPlan)
{
    const QByteArray bytes = Bytes(Job{});
    // Each empty list is an opening and a closing tag on separate CRLF lines, and the file ends
    // with </KAVO> and a CRLF.
    EXPECT_TRUE(bytes.contains("<RLST>\r\n</RLST>\r\n<ELST>\r\n</ELST>\r\n<FYS>\r\n</FYS>\r\n</KAVO>\r\n"));
    Job j;
    j.Plan = SampleJob().Plan;
    TRecordOnlyLists lists;
    EXPECT_EQ(TD2File::LoadProjectBytes(lists, bytes, j.Plan, j.Prm, j.Parts, j.Sheets), TLoadResult::Loaded);
    // Loading an empty plan clears the plan set beforehand, unlike a failed load.
    EXPECT_TRUE(j.Plan.empty());
}

TEST(ProjectFile, BadFilesRaiseAClearErrorAndKeepThePlan)
{
    const QByteArray good = Bytes(SampleJob());
    QByteArray badNumber = good;
    badNumber.replace("RL=\"2440\" RW=\"1830\" RC=\"2\"", "RL=\"24x0\" RW=\"1830\" RC=\"2\"");
    QByteArray missingAttr = good;
    missingAttr.replace(" EC=\"4\"", "");
    QByteArray noPlan = good;
    noPlan.truncate(noPlan.indexOf("<FYS>"));
    noPlan += "</KAVO>\r\n";
    // Each use swaps one fragment of the good file and first checks that the fragment is there.
    // Otherwise a case could pass only because nothing was replaced.
    const auto with = [&good](const char* from, const QByteArray& to) {
        QByteArray bytes = good;
        EXPECT_TRUE(bytes.contains(from)) << from;
        return bytes.replace(from, to);
    };
    // The 900-digit number and the five-million-character name check that messages shorten long
    // values: the number ends in an ellipsis, and the name's message gives the 500000 limit.
    const QByteArray longNumber = "EL=\"" + QByteArray(900, '9') + "x\"";
    const QByteArray hugeName = "EN=\"" + QByteArray(5000000, 'A');
    const struct {
        const char* what;
        QByteArray bytes;
        const char* inMessage;
    } cases[] = {
        {"not XML", "this is not a project", "XML"},
        {"cut short", good.left(good.size() / 2), "XML"},
        {"a list missing", noPlan, "切割方案"},
        {"a number that does not convert", badNumber, "24x0"},
        {"an attribute missing", missingAttr, "EC"},
        {"a document type", with("?>\r\n", "?>\r\n<!DOCTYPE KAVO [<!ENTITY a \"b\">]>\r\n"), "DOCTYPE"},
        {"a layout sheet a million metres long",
         with("RL=\"2440\" RW=\"1830\" RC=\"2\"", "RL=\"1e9\" RW=\"1830\" RC=\"2\""), "RL=\"1e9\" 超出允许的范围"},
        {"a part sheet of no size", with("RL=\"1830\"", "RL=\"0.01\""), "RL=\"0.01\""},
        {"a layout cut -35 times", with("RW=\"1830\" RC=\"2\"", "RW=\"1830\" RC=\"-35\""), "RC=\"-35\""},
        {"a negative quantity", with("EC=\"4\"", "EC=\"-4\""), "EC=\"-4\""},
        {"a part off its sheet", with("PX=\"10\"", "PX=\"2000\""), "超出所在原材 2440×1830"},
        {"a remnant off its sheet", with("PX=\"730\"", "PX=\"1e300\""), "超出所在原材"},
        {"a tolerance of a metre", with("wucha=\"1\"", "wucha=\"1000\""), "wucha"},
        {"a search this program does not know", with("Search=\"1\"", "Search=\"2\""),
         "Search=\"2\" 超出允许的范围（0 为标准搜索，1 为深度搜索）"},
        {"a search below the range", with("Search=\"1\"", "Search=\"-1\""), "Search=\"-1\" 超出允许的范围"},
        {"a search by name", with("Search=\"1\"", "Search=\"deep\""), "Search=\"deep\" 不是有效的数字"},
        {"a part area beyond its sheet", with("EA=\"", "EA=\"9"), "EA"},
        {"a number of nine hundred digits", with("EL=\"716.5\"", longNumber), "9999…\" 不是有效的数字"},
        {"a name of five million characters", with("EN=\"", hugeName), "EN 过长（500000"},
    };
    for (const auto& c : cases) {
        Job j;
        j.Plan = SampleJob().Plan;
        j.Plan[0].Name = "old";
        TRecordOnlyLists lists;
        try {
            TD2File::LoadProjectBytes(lists, c.bytes, j.Plan, j.Prm, j.Parts, j.Sheets);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const TFileError& e) {
            // Each case must throw a TFileError whose message contains its fragment, and the plan
            // named old must come through unchanged.
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.inMessage))) << c.what << ": " << e.what();
        }
        ASSERT_EQ(j.Plan.size(), 1u) << c.what;
        EXPECT_EQ(j.Plan[0].Name, "old") << c.what;
    }
    // Empty, whitespace-only and declaration-only input all return Empty instead of throwing.
    for (const QByteArray& empty : {QByteArray(), QByteArray("  \r\n"), QByteArray("<?xml version=\"1.0\"?>\r\n")})
        Load(empty, TLoadResult::Empty);
}

TEST(ProjectFile, SavingReplacesTheFileWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"job.FBL"_s);
    const Job j = SampleJob();
    TD2File::SaveProject(j.Sheets, j.Parts, path, j.Plan, j.Prm);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // SaveProject writes exactly the bytes ProjectBytes returns.
    EXPECT_EQ(file.readAll(), Bytes(j));
    file.close();

    Job loaded;
    TRecordOnlyLists lists;
    EXPECT_EQ(TD2File::LoadProject(lists, path, loaded.Plan, loaded.Prm, loaded.Parts, loaded.Sheets),
              TLoadResult::Loaded);
    EXPECT_EQ(loaded.Sheets, j.Sheets);

    // A folder in the way and a folder that does not exist: an error, and
    // nothing left behind.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"taken.FBL"_s));
    for (const QString& target : {dir.filePath(u"taken.FBL"_s), dir.filePath(u"missing/job.FBL"_s)})
        EXPECT_THROW(TD2File::SaveProject(j.Sheets, j.Parts, target, j.Plan, j.Prm), TFileError);
    // After saving over a folder and into a missing folder both throw, the directory holds only
    // the two entries it had, with no temporary file left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              (QStringList{u"job.FBL"_s, u"taken.FBL"_s}));
    // Loading a file that does not exist throws too.
    EXPECT_THROW(
        TD2File::LoadProject(lists, dir.filePath(u"none.FBL"_s), loaded.Plan, loaded.Prm, loaded.Parts, loaded.Sheets),
        TFileError);
}

// Windows writes the euro sign of code page 936 as the single byte 0x80;
// such a file reads it as "€" and writes it back byte for byte.
TEST(ProjectFile, TheEuroSignOfWindowsFilesSurvives)
{
    const QByteArray windows = "\x80 \xD6\xD0\x80\x81\x80"; // € 中 € and the character 81 80
    const QString text = DecodeGbk(windows);
    EXPECT_EQ(text.left(4), u"€ 中€"_s);
    // After the lead byte 81 the 80 is a trail byte, so the text is five characters: euro, space,
    // 中, euro, and one two-byte character.
    EXPECT_EQ(text.size(), 5);
    EXPECT_NE(text.back(), QChar(0x20AC)); // 0x80 after a lead byte is part of its character
    bool ok = false;
    EXPECT_EQ(EncodeGbk(text, &ok), windows);
    EXPECT_TRUE(ok);

    Job j = SampleJob();
    j.Sheets[0].Name = "€ 玻璃";
    const QByteArray bytes = Bytes(j);
    // A euro in a name is written as the single byte 0x80, and saving the loaded job again gives
    // the same bytes.
    EXPECT_TRUE(bytes.contains("RN=\"\x80 "));
    EXPECT_EQ(Load(bytes).Sheets[0].Name, "€ 玻璃");
    EXPECT_EQ(Bytes(Load(bytes)), bytes);
}

TEST(ProjectFile, TextThatCannotBeEncodedIsReported)
{
    bool ok = true;
    // A lone high surrogate has no GBK form, so ok turns false. The next good call sets it back to
    // true.
    EncodeGbk(u"a"_s + QChar(0xD800) + u"b"_s, &ok); // a lone surrogate
    EXPECT_FALSE(ok);
    EncodeGbk(u"玻璃"_s, &ok);
    EXPECT_TRUE(ok);
}

// Nested entities would expand a few kilobytes to gigabytes: the document
// type is refused before any of them is read.
TEST(ProjectFile, EntitiesAreNeverExpanded)
{
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE KAVO [\n<!ENTITY a0 \"aaaaaaaaaa\">\n";
    for (int i = 1; i < 10; ++i)
        bomb += "<!ENTITY a" + QByteArray::number(i) + " \"" +
                QByteArray("&a" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
    // Each level repeats the one below ten times, starting from ten characters, so a9 alone would
    // expand to ten billion characters.
    bomb += "]>\n<KAVO BladeWidth=\"&a9;\"><RLST/><ELST/><FYS/></KAVO>\n";
    Job j;
    TRecordOnlyLists lists;
    EXPECT_THROW(TD2File::LoadProjectBytes(lists, bomb, j.Plan, j.Prm, j.Parts, j.Sheets), TFileError);
}

TEST(ProjectFile, OnlyAPlainFileIsReplaced)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"pipe.FBL"_s);
    // mkfifo needs a POSIX system. A pipe is not a regular file, so the save must refuse it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Job j = SampleJob();
    try {
        TD2File::SaveProject(j.Sheets, j.Parts, fifo, j.Plan, j.Prm);
        ADD_FAILURE() << "a pipe was replaced";
    } catch (const TFileError& e) {
        EXPECT_TRUE(e.Message().contains(u"不是普通文件"_s)) << e.what();
    }
    // After the refused save the pipe is still there, and it is still not a regular file.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

// Whatever the search makes, the checks on reading take back: with the
// largest tolerance parts may overhang their space and overlap, and the plan
// must still open after it was saved.
TEST(ProjectFile, PlansTheSearchMakesReadBack)
{
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Job j;
        // MaxWucha is the largest tolerance the reader accepts, so placements may overlap as far
        // as the checks allow.
        j.Prm.wucha = TLimits::MaxWucha;
        j.Prm.Blade = seed % 3 == 0 ? 3 : 0;
        j.Prm.EdgL = j.Prm.EdgT = seed % 2 == 0 ? 0 : 5;
        j.Sheets = {{1, "白玻", "-1", "", 0, 1000, 1000, 50, 0}, {2, "白玻", "-1", "", 0, 610, 480, 5, 1}};
        for (int k = 0; k < 12; ++k) {
            // Lengths run from 100 to 599 and widths from 95 to 394, varying with seed and index.
            // Parts whose index is a multiple of 3 get NoGrain 0.
            const double l = 100 + double((seed * 37 + uint64_t(k) * 53) % 500);
            const double w = 95 + double((seed * 11 + uint64_t(k) * 29) % 300);
            j.Parts.push_back({k + 1, "件", "", l, w, 1 + k % 4, k % 3 == 0 ? 0 : 1});
        }
        NormalizeGrain(j.Parts);
        j.Prm.OptTm = 2;
        TD2Search search(j.Sheets, j.Prm, j.Parts);
        search.SetSeed(seed);
        search.Search();
        j.Plan = search.GetBest();
        ASSERT_FALSE(j.Plan.empty());
        TRecordOnlyLists lists;
        Job back;
        // Any TFileError while reading back a plan the search made fails the test and reports its
        // seed.
        try {
            EXPECT_EQ(TD2File::LoadProjectBytes(lists, Bytes(j), back.Plan, back.Prm, back.Parts, back.Sheets),
                      TLoadResult::Loaded);
        } catch (const TFileError& e) {
            ADD_FAILURE() << "seed " << seed << ": " << e.what();
        }
    }
}
