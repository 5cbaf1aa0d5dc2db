// The kavo tool run as a user runs it: exit status, one error line, files.

#include "common/FileBytes.h"
#include "common/KavoProcess.h"
#include "common/QtPrinters.h"
#include "common/SheetFacts.h"
#include "project/UnitFileOpt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

using Result = TKavoRun;

// Runs the tool without naming a working folder, unlike the backup tests.
Result Kavo(const QStringList& args)
{
    return RunKavo(args);
}

// A hand-typed 2440 x 1830 sheet (DbID "-1") with a blade of 3 and margins of 10, and three parts.
// The third part, 5000 x 100, fits the sheet in neither orientation. The empty layout list means
// the project holds no plan.
QByteArray Job()
{
    TD2RPrm prm;
    prm.Blade = 3;
    prm.EdgL = prm.EdgR = prm.EdgT = prm.EdgB = 10;
    const TD2RRawArr sheets = {{1, "白玻", "-1", "", 40, 2440, 1830, 20, 0}};
    const TD2REleArr parts = {
        {1, "门", "", 396, 716, 6, 1}, {2, "窗", "", 1200, 800, 3, 0}, {3, "超大", "", 5000, 100, 1, 1}};
    return TD2File::ProjectBytes(sheets, parts, {}, prm);
}

class KavoTool : public ::testing::Test {
protected:
    // The path is returned even when opening fails, after a non-fatal failure has been recorded;
    // the file is closed when f goes out of scope.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(KavoTool, BadInputGivesOneLineAndStatus2)
{
    const QByteArray job = Job();
    // The broken inputs come from the good one. noList cuts everything from "<ELST>" on and closes
    // the root, so the part list is missing. badNumber adds a unit to a sheet length. zeroPart
    // gives a part a length of 0.
    QByteArray noList = job;
    noList.truncate(noList.indexOf("<ELST>"));
    noList += "</KAVO>\r\n";
    QByteArray badNumber = job;
    badNumber.replace("RL=\"2440\"", "RL=\"2440mm\"");
    QByteArray zeroPart = job;
    zeroPart.replace("EL=\"1200\"", "EL=\"0\"");
    const QString good = Write(u"good.FBL"_s, job);
    const QString out = Path(u"out.FBL"_s);
    // The output is filled with "old plan" beforehand, so every case can check that a refused run
    // left it alone.
    Write(u"out.FBL"_s, "old plan");

    const struct {
        const char* what;
        QStringList args;
    } cases[] = {
        {"no command", {}},
        {"unknown command", {u"plan"_s}},
        {"no output", {u"optimize"_s, good}},
        {"no such file", {u"optimize"_s, Path(u"none.FBL"_s), u"-o"_s, out}},
        {"not XML", {u"optimize"_s, Write(u"text.FBL"_s, "hello"), u"-o"_s, out}},
        {"empty file", {u"optimize"_s, Write(u"empty.FBL"_s, ""), u"-o"_s, out}},
        {"a list missing", {u"optimize"_s, Write(u"nolist.FBL"_s, noList), u"-o"_s, out}},
        {"a number that does not convert", {u"optimize"_s, Write(u"num.FBL"_s, badNumber), u"-o"_s, out}},
        {"a part of no size", {u"optimize"_s, Write(u"zero.FBL"_s, zeroPart), u"-o"_s, out}},
        {"bad generations", {u"optimize"_s, good, u"-o"_s, out, u"--generations"_s, u"0"_s}},
        {"bad priority", {u"optimize"_s, good, u"-o"_s, out, u"--priority"_s, u"fast"_s}},
        {"no search", {u"optimize"_s, good, u"-o"_s, out, u"--search"_s}},
        {"a search the project file does not know",
         {u"optimize"_s, Write(u"search.FBL"_s, QByteArray(job).replace("Search=\"0\"", "Search=\"7\"")), u"-o"_s,
          out}},
        {"bad seed", {u"optimize"_s, good, u"-o"_s, out, u"--seed"_s, u"x"_s}},
        {"output folder missing", {u"optimize"_s, good, u"-o"_s, Path(u"no/such/out.FBL"_s)}},
        {"summary of nothing", {u"summary"_s}},
        {"summary of a broken file", {u"summary"_s, Path(u"text.FBL"_s), u"--json"_s}},
    };
    for (const auto& c : cases) {
        const Result r = Kavo(c.args);
        EXPECT_EQ(r.Status, 2) << c.what;
        EXPECT_EQ(r.Err.count('\n'), 1) << c.what << ": " << r.Err.constData();
        // A refused run prints nothing on stdout, not even part of a plan.
        EXPECT_TRUE(r.Out.isEmpty()) << c.what;
        EXPECT_EQ(ReadBytes(out), "old plan") << c.what;
    }
    // No folder is created for an output under a missing folder.
    EXPECT_FALSE(QFile::exists(Path(u"no/such/out.FBL"_s)));

    // A pipe or a device named as the output is left as it is.
    const QString fifo = Path(u"pipe.FBL"_s);
    // A named pipe as a non-file target. The check after each run is that the target is still not
    // a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& target : {fifo, u"/dev/null"_s}) {
        const Result r = Kavo({u"optimize"_s, good, u"-o"_s, target});
        EXPECT_EQ(r.Status, 2) << qPrintable(target);
        EXPECT_EQ(r.Err.count('\n'), 1) << r.Err.constData();
        EXPECT_FALSE(QFileInfo(target).isFile());
    }
}

TEST_F(KavoTool, OptimizeWritesThePlanAndSummaryReadsIt)
{
    const QString in = Write(u"job.FBL"_s, Job());
    const QString a = Path(u"a.FBL"_s);
    const QString b = Path(u"b.FBL"_s);
    // A fixed seed and two generations keep the run short and repeatable.
    const Result ra = Kavo({u"optimize"_s, in, u"-o"_s, a, u"--seed"_s, u"42"_s, u"--generations"_s, u"2"_s});
    ASSERT_EQ(ra.Status, 0) << ra.Err.constData();
    EXPECT_TRUE(ra.Out.contains("净出材率"));
    // The same seed with --priority utilization added gives the same file and the same stdout as
    // the first run.
    const Result rb = Kavo({u"optimize"_s, in, u"-o"_s, b, u"--seed"_s, u"42"_s, u"--generations"_s, u"2"_s,
                            u"--priority"_s, u"utilization"_s});
    ASSERT_EQ(rb.Status, 0);
    EXPECT_EQ(ReadBytes(a), ReadBytes(b)); // a seed makes a run reproducible
    EXPECT_EQ(ra.Out, rb.Out);

    const Result s = Kavo({u"summary"_s, a, u"--json"_s});
    ASSERT_EQ(s.Status, 0) << s.Err.constData();
    const QJsonObject o = QJsonDocument::fromJson(s.Out).object();
    for (const char* key :
         {"eleArea", "rawArea", "uti", "rawCount", "price", "layouts", "useRaws", "bins", "noCuts", "eleCuts"})
        EXPECT_TRUE(o.contains(QLatin1StringView(key))) << key;
    EXPECT_GT(o[u"rawCount"_s].toInt(), 0);
    // eleCuts holds one entry per layout.
    EXPECT_EQ(o[u"eleCuts"_s].toArray().size(), o[u"layouts"_s].toInt());
    // The part too large for the sheet is left uncut, the rest is planned.
    const QJsonArray noCuts = o[u"noCuts"_s].toArray();
    // The oversize part, number 3, is the only one listed as uncut.
    ASSERT_EQ(noCuts.size(), 1);
    EXPECT_EQ(noCuts[0].toObject()[u"no"_s].toInt(), 3);
    EXPECT_EQ(noCuts[0].toObject()[u"name"_s].toString(), u"超大"_s);
    // A part without grain typed 396 x 716 is planned as 716 x 396.
    EXPECT_TRUE(ReadBytes(a).contains("EL=\"716\" EW=\"396\""));

    // Without --json, summary prints text.
    const Result text = Kavo({u"summary"_s, a});
    EXPECT_EQ(text.Status, 0);
    EXPECT_TRUE(text.Out.contains("原材用量"));
}

// --search over what the project says; a project that says nothing is the standard search.
TEST_F(KavoTool, OptimizeRunsTheSearchChosen)
{
    const QByteArray job = Job();
    // The cases below rely on Job writing exactly this attribute, leading space included.
    ASSERT_TRUE(job.contains(" Search=\"0\""));
    // Each case gives the attribute value in the file, the --search option and the value expected
    // in the output. Tracing them: none/none gives 0; a file saying 1 with no option keeps 1; deep
    // over a 0 gives 1; standard over a 1 gives 0. The option wins whenever it is given.
    const struct {
        const char* inFile; // nullptr: the file names no search
        const char* option; // nullptr: none given
        const char* written;
    } cases[] = {
        {nullptr, nullptr, "0"}, {"1", nullptr, "1"},    {"0", "deep", "1"},
        {"1", "standard", "0"},  {nullptr, "deep", "1"}, {"1", "deep", "1"},
    };
    for (const auto& c : cases) {
        // A null inFile replaces the attribute with nothing, so the file names no search at all.
        const QByteArray attribute = c.inFile ? QByteArray(" Search=\"" + QByteArray(c.inFile) + "\"") : QByteArray();
        const QString in = Write(u"in.FBL"_s, QByteArray(job).replace(" Search=\"0\"", attribute));
        const QString out = Path(u"out.FBL"_s);
        QStringList args = {u"optimize"_s, in, u"-o"_s, out, u"--seed"_s, u"5"_s, u"--generations"_s, u"1"_s};
        if (c.option)
            args << u"--search"_s << QString::fromLatin1(c.option);
        const Result r = Kavo(args);
        const std::string what = std::string(c.inFile ? c.inFile : "none") + " / " + (c.option ? c.option : "none");
        ASSERT_EQ(r.Status, 0) << what << ": " << r.Err.constData();
        // The closing '>' means Search must be the last attribute of its element.
        EXPECT_TRUE(ReadBytes(out).contains(QByteArray(" Search=\"" + QByteArray(c.written) + "\">"))) << what;
        EXPECT_TRUE(ReadBytes(out).contains("<FPB ")) << what; // a plan was made
        // Removed so that the next case cannot pass on a file left by this one.
        QFile::remove(out);
    }

    // A value it does not know is said in Chinese, and the output stays as it was.
    const QString in = Write(u"in.FBL"_s, job);
    const QString out = Write(u"out.FBL"_s, "old plan");
    // Refused values include a wrong case ("Deep"), the digit form used inside the file ("1") and
    // an empty value.
    for (const QString& value : {u"fast"_s, u"Deep"_s, u"1"_s, u""_s}) {
        const Result r = Kavo({u"optimize"_s, in, u"-o"_s, out, u"--search"_s, value});
        EXPECT_EQ(r.Status, 2) << qPrintable(value);
        // The whole error line is compared: the "kavo: optimize: " prefix, the two allowed values
        // and the refused value in quotation marks.
        EXPECT_EQ(QString::fromUtf8(r.Err),
                  u"kavo: optimize: --search 的值只能是 standard（标准搜索）或 deep（深度搜索），不能是 “"_s + value +
                      u"”\n"_s);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_EQ(ReadBytes(out), "old plan");
    }
    const Result help = Kavo({u"--help"_s});
    EXPECT_TRUE(help.Out.contains("[--search standard|deep]"));
}

TEST_F(KavoTool, InitDbWritesANewDatabaseAndNeverReplacesOne)
{
    const QString path = Path(u"KAVODB.mdb"_s);
    const Result made = Kavo({u"init-db"_s, path});
    ASSERT_EQ(made.Status, 0) << made.Err.constData();
    const QByteArray bytes = ReadBytes(path);
    // The SQLite file header shows that a database was written.
    EXPECT_TRUE(bytes.startsWith("SQLite format 3"));
    // The folder holds only the database, so no temporary file was left.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{u"KAVODB.mdb"_s}); // no temporary left

    // Refused runs: the path now exists, no path is given, and the folder is missing.
    for (const QStringList& args : {QStringList{u"init-db"_s, path}, QStringList{u"init-db"_s},
                                    QStringList{u"init-db"_s, Path(u"no/such/KAVODB.mdb"_s)}}) {
        const Result r = Kavo(args);
        EXPECT_EQ(r.Status, 2) << args.join(u' ').toStdString();
        EXPECT_EQ(r.Err.count('\n'), 1) << r.Err.constData();
    }
    // The existing database is byte-for-byte unchanged.
    EXPECT_EQ(ReadBytes(path), bytes);
}

// The lists as the desktop program exports them: GBK tab-separated text, the
// captions, an empty line and a line per row.
TEST_F(KavoTool, ExportWritesTheListsAsSpreadsheetText)
{
    const QString in = Path(u"in.FBL"_s);
    const QString planned = Path(u"planned.FBL"_s);
    Write(u"in.FBL"_s, Job());
    // The seed keeps the plan the same from run to run.
    ASSERT_EQ(Kavo({u"optimize"_s, in, u"-o"_s, planned, u"--seed"_s, u"3"_s}).Status, 0);
    // Each export kind with the caption line it must begin with.
    const struct {
        const char* kind;
        const char* captions;
    } kinds[] = {
        {"--remnants", "原料名称\t长\t宽\t数量"},
        {"--uncut", "零件名称\t长\t宽\t数量"},
        {"--cut-list", "图号\t原材名称\t原材尺寸\t切割张数\t序号\t零件名称\t备注\t长\t宽\t每张数量\t总数量"},
    };
    for (const auto& k : kinds) {
        const QString out = Path(u"list.xls"_s);
        const Result r = Kavo({u"export"_s, planned, QString::fromUtf8(k.kind), u"-o"_s, out});
        ASSERT_EQ(r.Status, 0) << k.kind << r.Err.constData();
        // GB18030 decodes GBK text; hasError staying false means every byte decoded.
        QStringDecoder gbk("GB18030");
        const QString text = gbk.decode(ReadBytes(out));
        EXPECT_FALSE(gbk.hasError());
        // The captions, their CRLF and one more CRLF, which is the empty line.
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(k.captions) + u"\r\n\r\n"_s)) << k.kind;
        EXPECT_TRUE(text.endsWith(u"\r\n"_s));
    }
    // As a workbook, read back by another program: the same captions in bold, a row per line.
    const QString book = Path(u"cut.xlsx"_s);
    ASSERT_EQ(Kavo({u"export"_s, planned, u"--cut-list"_s, u"-o"_s, book}).Status, 0);
    // openpyxl reads back A1 and K1 (the first and eleventh captions), whether A1 is bold, the row
    // count, and whether H2, under "长", holds a number rather than text.
    QProcess python;
    python.start(
        u"/usr/bin/python3"_s,
        {u"-c"_s,
         u"import openpyxl,sys\n"
         "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
         "print(ws['A1'].value, ws['K1'].value, ws['A1'].font.b, ws.max_row, isinstance(ws['H2'].value, (int, float)))"_s,
         book});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QString seen = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
    QStringDecoder gbk("GB18030");
    // list.xls was last written by the --cut-list round. Its CRLF count minus the caption line and
    // the empty line gives the data rows; the workbook adds one caption row and has no empty line,
    // hence lines + 1.
    const qsizetype lines = QString(gbk.decode(ReadBytes(Path(u"list.xls"_s)))).count(u"\r\n"_s) - 2;
    EXPECT_EQ(seen, u"图号 总数量 True %1 True"_s.arg(lines + 1)) << python.readAllStandardError().constData();

    // Refused: no kind given, two kinds given, and an unsupported .csv extension.
    for (const QStringList& bad :
         {QStringList{u"export"_s, planned, u"-o"_s, Path(u"x.xls"_s)},
          QStringList{u"export"_s, planned, u"--uncut"_s, u"--remnants"_s, u"-o"_s, Path(u"x.xls"_s)},
          QStringList{u"export"_s, planned, u"--uncut"_s, u"-o"_s, Path(u"x.csv"_s)}}) {
        const Result r = Kavo(bad);
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Err.count('\n'), 1) << r.Err.constData();
    }
    // No refused export created its file.
    EXPECT_FALSE(QFile::exists(Path(u"x.xls"_s)));
}

// The printed document as a PDF: a page per layout, its text readable by
// another program; the layout report as a workbook; a project without a plan
// or a name of another kind is refused.
TEST_F(KavoTool, ReportWritesAPageForEveryLayout)
{
    const QString in = Path(u"in.FBL"_s);
    const QString planned = Path(u"planned.FBL"_s);
    Write(u"in.FBL"_s, Job());
    ASSERT_EQ(Kavo({u"optimize"_s, in, u"-o"_s, planned, u"--seed"_s, u"3"_s}).Status, 0);
    const QString pdf = Path(u"report.pdf"_s);
    const Result r = Kavo({u"report"_s, planned, u"-o"_s, pdf});
    ASSERT_EQ(r.Status, 0) << r.Err.constData();
    EXPECT_TRUE(r.Err.isEmpty()) << r.Err.constData();
    const Result summary = Kavo({u"summary"_s, planned, u"--json"_s});
    // The layout count from the summary is the expected page count and picture count.
    const qint64 layouts = QJsonDocument::fromJson(summary.Out).object().value(u"layouts"_s).toInteger();
    QProcess info;
    info.start(u"pdfinfo"_s, {pdf});
    ASSERT_TRUE(info.waitForFinished());
    const QString pages = QString::fromUtf8(info.readAllStandardOutput());
    // The page count that pdfinfo reports must equal the layout count exactly.
    EXPECT_TRUE(QRegularExpression(u"Pages:\\s+%1\\n"_s.arg(layouts)).match(pages).hasMatch()) << pages.toStdString();
    QProcess text;
    text.start(u"pdftotext"_s, {pdf, u"-"_s});
    ASSERT_TRUE(text.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(u"切割张数"_s));

    // The layout report as a workbook in either format, as another program reads it.
    for (const QString& name : {u"report.xls"_s, u"report.xlsx"_s}) {
        const QString book = Path(name);
        const Result written = Kavo({u"report"_s, planned, u"-o"_s, book});
        ASSERT_EQ(written.Status, 0) << written.Err.constData();
        // SheetFacts returns the workbook's cells and pictures as JSON; one picture per layout is
        // expected.
        const QJsonObject facts = SheetFacts(book);
        EXPECT_EQ(facts[u"cells"_s][u"A1"_s][u"value"_s].toString(), u"[卡沃]软件排版图"_s) << name.toStdString();
        EXPECT_EQ(facts[u"pictures"_s].toArray().size(), layouts) << name.toStdString();
    }

    // bare.FBL is Job unplanned, so report refuses it; x.txt is refused for its extension.
    Write(u"bare.FBL"_s, Job());
    for (const QStringList& bad : {QStringList{u"report"_s, Path(u"bare.FBL"_s), u"-o"_s, Path(u"x.pdf"_s)},
                                   QStringList{u"report"_s, planned, u"-o"_s, Path(u"x.txt"_s)}}) {
        const Result refused = Kavo(bad);
        EXPECT_EQ(refused.Status, 2);
        EXPECT_EQ(refused.Err.count('\n'), 1) << refused.Err.constData();
    }
    // The refused report created no PDF.
    EXPECT_FALSE(QFile::exists(Path(u"x.pdf"_s)));
}

// --cut-order numbers every cut of every layout on the printed pages: as
// another program reads the PDF, exactly the digits of 1 to the layout's
// "切割次数" are added to each page, and nothing else.
TEST_F(KavoTool, ReportNumbersTheCutsWhenAsked)
{
    const QString in = Path(u"in.FBL"_s);
    const QString planned = Path(u"planned.FBL"_s);
    Write(u"in.FBL"_s, Job());
    ASSERT_EQ(Kavo({u"optimize"_s, in, u"-o"_s, planned, u"--seed"_s, u"3"_s}).Status, 0);
    // Renders the report with the extra arguments and splits pdftotext's output on form feeds,
    // which separate the pages.
    const auto pageTexts = [&](const QStringList& extra) {
        const QString pdf = Path(u"cuts.pdf"_s);
        const Result r = Kavo(QStringList{u"report"_s, planned, u"-o"_s, pdf} + extra);
        EXPECT_EQ(r.Status, 0) << r.Err.constData();
        QProcess text;
        text.start(u"pdftotext"_s, {pdf, u"-"_s});
        EXPECT_TRUE(text.waitForFinished());
        return QString::fromUtf8(text.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    };
    const auto digits = [](const QString& t) {
        return std::count_if(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    };
    const QStringList plain = pageTexts({});
    const QStringList numbered = pageTexts({u"--cut-order"_s});
    ASSERT_EQ(plain.size(), numbered.size());
    ASSERT_FALSE(plain.isEmpty());
    for (qsizetype page = 0; page < plain.size(); ++page) {
        // The cut count is read from the unnumbered page, so the expectation does not depend on
        // the numbering.
        const QRegularExpressionMatch cuts = QRegularExpression(u"切割次数：(\\d+)"_s).match(plain[page]);
        ASSERT_TRUE(cuts.hasMatch()) << plain[page].toStdString();
        // Counts the digits of 1 to N. For N = 12: 1–9 give 9 digits and 10–12 give 6, so 15.
        qsizetype expected = 0;
        for (int i = 1; i <= cuts.captured(1).toInt(); ++i)
            expected += QString::number(i).size();
        EXPECT_GT(expected, 0);
        // The numbered page must add exactly that many digits, no more and no fewer.
        EXPECT_EQ(digits(numbered[page]) - digits(plain[page]), expected) << "page " << page + 1;
    }
}

// A spreadsheet's parts in place of the project's: by the header's names or
// by --roles; the rows the input rules refuse are listed; the plan goes.
TEST_F(KavoTool, ImportPartsPutsASpreadsheetsPartsIntoAProject)
{
    const QString in = Write(u"in.FBL"_s, Job());
    const QString planned = Path(u"planned.FBL"_s);
    ASSERT_EQ(Kavo({u"optimize"_s, in, u"-o"_s, planned, u"--seed"_s, u"1"_s}).Status, 0);
    // Row 3 has "abc" as its length; that is the row the import must refuse.
    const QString sheet = Write(
        u"parts.csv"_s, u"件号,名称,长,宽,数量\r\n1,门,800,600,2\r\n2,窗,abc,500,1\r\n3,柜,1200,900,3\r\n"_s.toUtf8());
    const QString out = Path(u"out.FBL"_s);
    // Both runs read the header. The second also maps columns with --roles: "-" skips the first
    // column, then name, length and width. The fifth column gets no role, so no quantity is read.
    const struct {
        QStringList Args;
        const char* Out;
    } cases[] = {
        {{u"--header"_s}, "2 parts imported\nleft out: 第 3 行：“abc” 不是有效的数字。\n"},
        {{u"--header"_s, u"--roles"_s, u"-,name,length,width"_s},
         "2 parts imported\nleft out: 第 3 行：“abc” 不是有效的数字。\n"},
    };
    for (const auto& c : cases) {
        const Result r = Kavo(QStringList{u"import-parts"_s, planned, sheet, u"-o"_s, out} + c.Args);
        ASSERT_EQ(r.Status, 0) << r.Err.constData();
        EXPECT_EQ(r.Out, QByteArray(c.Out));
        const Result summary = Kavo({u"summary"_s, out, u"--json"_s});
        // Zero layouts: the imported project no longer carries the plan it was made from.
        EXPECT_EQ(QJsonDocument::fromJson(summary.Out).object().value(u"layouts"_s).toInt(), 0); // no plan
    }
    // The last run named no quantity column: each part is one piece.
    QFile saved(out);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QStringDecoder("GB18030").decode(saved.readAll());
    // The second run wrote this file. "柜" has a count of 1 although the sheet says 3.
    EXPECT_TRUE(text.contains(u"EN=\"柜\" DM=\"\" EL=\"1200\" EW=\"900\" EC=\"1\""_s)) << text.toStdString();

    // Refused: an unknown role "size", roles without a width, a missing spreadsheet, and no -o.
    for (const QStringList& bad :
         {QStringList{u"import-parts"_s, planned, sheet, u"-o"_s, out, u"--roles"_s, u"name,size"_s},
          QStringList{u"import-parts"_s, planned, sheet, u"-o"_s, out, u"--roles"_s, u"name,length"_s},
          QStringList{u"import-parts"_s, planned, Path(u"none.xlsx"_s), u"-o"_s, out},
          QStringList{u"import-parts"_s, planned, sheet}}) {
        const Result r = Kavo(bad);
        EXPECT_EQ(r.Status, 2) << bad.join(u' ').toStdString();
        EXPECT_EQ(r.Err.count('\n'), 1) << r.Err.constData();
    }
}
