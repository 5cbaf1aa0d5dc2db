// kavo: the cutting engine without windows, for batch work, scripts and checks.
// Exit status 0 on success, 2 on bad input with one line on stderr.

#include "base/CellTable.h"
#include "base/Clock.h"
#include "base/ProgramFolder.h"
#include "data/DbSchema.h"
#include "data/UnitBLL.h"
#include "data/UnitData.h"
#include "labels/LabelDocument.h"
#include "labels/LabelRows.h"
#include "optimizer/NumText.h"
#include "optimizer/UnitD2Rect.h"
#include "project/UnitFileOpt.h"
#include "reports/LayoutDocument.h"
#include "reports/LayoutReport.h"
#include "reports/SheetImport.h"
#include "reports/SheetReader.h"
#include "reports/TableFile.h"
#include "results/QtTexts.h"
#include "results/UnitD2RectDisp.h"
#include "tools/DbBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <climits>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace Qt::StringLiterals;

constexpr int ExitBadInput = 2;

const char* const Usage = "usage: kavo optimize IN.FBL -o OUT.FBL [--generations N] [--seed S]\n"
                          "                     [--priority utilization|layouts|price] [--search standard|deep]\n"
                          "       kavo summary FILE.FBL [--json]\n"
                          "       kavo export FILE.FBL --remnants|--uncut|--cut-list -o OUT.xls|OUT.xlsx\n"
                          "       kavo report FILE.FBL -o OUT.xls|OUT.xlsx|OUT.pdf [--cut-order]\n"
                          "       kavo import-parts IN.FBL SHEET.xlsx|.xls|.csv -o OUT.FBL [--header]\n"
                          "                         [--roles name,remark,length,width,qty,grain]\n"
                          "       kavo labels FILE.FBL [--template NAME] [--source layouts|parts|remnants] -o OUT.pdf\n"
                          "       kavo init-db PATH\n"
                          "       kavo backup [--to FOLDER]\n"
                          "       kavo restore FILE\n";

class BadInput final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const QString& message)
{
    throw BadInput(message.toStdString());
}

// The value after option args[i] of a command, i moved onto it; what names
// the value in the message when it is missing.
QString OptionValue(const QStringList& args, qsizetype& i, const QString& command,
                    const QString& what = QStringLiteral("a value"))
{
    if (i + 1 >= args.size())
        Fail(command + u": "_s + args[i] + u" needs "_s + what);
    return args[++i];
}

struct Project {
    TD2RRawArr Sheets;
    TD2REleArr Parts;
    TD2RSchame Plan;
    TD2RPrm Prm;
};

Project Load(const QString& path)
{
    if (!QFileInfo::exists(path))
        Fail(path + u": no such file"_s);
    Project p;
    TRecordOnlyLists lists;
    try {
        if (TD2File::LoadProject(lists, path, p.Plan, p.Prm, p.Parts, p.Sheets) == TLoadResult::Empty)
            Fail(path + u": the file holds no project"_s);
    } catch (const TFileError& e) {
        Fail(path + u": "_s + e.Message());
    }
    return p;
}

// The engine refuses nothing, so the job is checked here for what no
// workshop could mean.
void CheckJob(const QString& path, const Project& p)
{
    for (const TD2RRaw& s : p.Sheets) {
        if (!(s.Length > 0 && s.Width > 0))
            Fail(u"%1: sheet %2: length and width must be greater than 0"_s.arg(path).arg(s.No));
        if (s.Count < 0 || s.Price < 0)
            Fail(u"%1: sheet %2: count and price must not be negative"_s.arg(path).arg(s.No));
    }
    for (const TD2REle& e : p.Parts) {
        if (!(e.Length > 0 && e.Width > 0))
            Fail(u"%1: part %2: length and width must be greater than 0"_s.arg(path).arg(e.No));
        if (e.Count < 0)
            Fail(u"%1: part %2: count must not be negative"_s.arg(path).arg(e.No));
    }
    // Totals beyond a 32-bit count are no workshop's job and would overflow.
    long long sheets = 0, pieces = 0;
    for (const TD2RRaw& s : p.Sheets)
        sheets += s.Count;
    for (const TD2REle& e : p.Parts)
        pieces += e.Count;
    if (sheets > INT32_MAX || pieces > INT32_MAX)
        Fail(path + u": the sheet or piece counts add up to more than 2147483647"_s);
    const TD2RPrm& m = p.Prm;
    if (m.Blade < 0 || m.EdgL < 0 || m.EdgR < 0 || m.EdgT < 0 || m.EdgB < 0 || m.wucha < 0)
        Fail(path + u": kerf, edge trims and tolerance must not be negative"_s);
}

std::string Utf8(const QString& s)
{
    return s.toStdString();
}

void PrintSummary(const TD2Rslt& r, size_t layouts)
{
    std::printf("成品面积：%s㎡\t原材面积：%s㎡\t净出材率：%s%%\n", FixedText(r.EleArea / 1000000, 1).c_str(),
                FixedText(r.RawArea / 1000000, 1).c_str(), FixedText(r.Uti * 100, 1).c_str());
    std::printf("原材用量：%d 张\t价格合计：%s\t切割图：%zu\n", r.RawCount, FixedText(r.Price, 1).c_str(), layouts);
    std::printf("原材名称\t原材尺寸\t切割张数\n");
    int n = 0;
    for (const TUseRaw& u : r.UseRaws)
        std::printf("%d# %s\t%s\t%d\n", ++n, u.Name.c_str(), u.Size.c_str(), u.Count);
    if (!r.Bins.empty()) {
        std::printf("余料尺寸\n");
        for (const TBinSize& b : r.Bins)
            std::printf("%s\t%s\t%d\n", b.Name.c_str(), TD2Result::SizeText(b.Length, b.Width).c_str(), b.Count);
    }
    if (!r.NoCuts.empty()) {
        std::printf("未切割尺寸\n");
        for (const TEleCut& c : r.NoCuts)
            std::printf("%d\t%s\t%s\t%d\n", c.No, c.Name.c_str(), TD2Result::SizeText(c.Length, c.Width).c_str(),
                        c.Count);
    }
}

QJsonObject CutJson(const TEleCut& c)
{
    return {{u"no"_s, c.No},
            {u"name"_s, QString::fromStdString(c.Name)},
            {u"length"_s, c.Length},
            {u"width"_s, c.Width},
            {u"count"_s, c.Count}};
}

void PrintJson(const TD2Rslt& r, size_t layouts)
{
    QJsonArray useRaws, bins, noCuts, eleCuts;
    for (const TUseRaw& u : r.UseRaws)
        useRaws.append(QJsonObject{{u"name"_s, QString::fromStdString(u.Name)},
                                   {u"size"_s, QString::fromStdString(u.Size)},
                                   {u"count"_s, u.Count}});
    for (const TBinSize& b : r.Bins)
        bins.append(QJsonObject{{u"dbId"_s, QString::fromStdString(b.DbID)},
                                {u"name"_s, QString::fromStdString(b.Name)},
                                {u"length"_s, b.Length},
                                {u"width"_s, b.Width},
                                {u"count"_s, b.Count}});
    for (const TEleCut& c : r.NoCuts)
        noCuts.append(CutJson(c));
    for (const auto& layout : r.EleCuts) {
        QJsonArray cuts;
        for (const TEleCut& c : layout)
            cuts.append(CutJson(c));
        eleCuts.append(cuts);
    }
    const QJsonObject o{{u"eleArea"_s, r.EleArea},   {u"rawArea"_s, r.RawArea}, {u"uti"_s, r.Uti},
                        {u"rawCount"_s, r.RawCount}, {u"price"_s, r.Price},     {u"layouts"_s, qint64(layouts)},
                        {u"useRaws"_s, useRaws},     {u"bins"_s, bins},         {u"noCuts"_s, noCuts},
                        {u"eleCuts"_s, eleCuts}};
    std::fputs(QJsonDocument(o).toJson(QJsonDocument::Indented).constData(), stdout);
}

int Summary(const QStringList& args)
{
    QString path;
    bool json = false;
    for (const QString& a : args) {
        if (a == u"--json"_s)
            json = true;
        else if (a.startsWith(u'-') || !path.isEmpty())
            Fail(u"summary: unexpected argument "_s + a);
        else
            path = a;
    }
    if (path.isEmpty())
        Fail(u"summary: no project file given"_s);
    const Project p = Load(path);
    const TD2Rslt r = TD2Result::BuildRslt(p.Plan, p.Prm, p.Parts);
    if (json)
        PrintJson(r, p.Plan.size());
    else
        PrintSummary(r, p.Plan.size());
    return 0;
}

int Optimize(const QStringList& args)
{
    QString in, out;
    std::optional<uint64_t> seed;
    int generations = 10;
    std::optional<uint8_t> priority;
    std::optional<uint8_t> searchKind;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const auto value = [&] { return OptionValue(args, i, u"optimize"_s); };
        if (a == u"-o"_s) {
            out = value();
        } else if (a == u"--generations"_s) {
            const QString v = value();
            const auto n = TextToInt(Utf8(v));
            if (!n || *n < 1 || *n > 100000)
                Fail(u"optimize: --generations takes a whole number from 1 to 100000, not "_s + v);
            generations = *n;
        } else if (a == u"--seed"_s) {
            const QString v = value();
            bool ok = false;
            seed = v.toULongLong(&ok);
            if (!ok)
                Fail(u"optimize: --seed takes a whole number, not "_s + v);
        } else if (a == u"--priority"_s) {
            const QString v = value();
            const qsizetype k = QStringList{u"utilization"_s, u"layouts"_s, u"price"_s}.indexOf(v);
            if (k < 0)
                Fail(u"optimize: --priority is utilization, layouts or price, not "_s + v);
            priority = uint8_t(k);
        } else if (a == u"--search"_s) {
            const QString v = value();
            const qsizetype k = QStringList{u"standard"_s, u"deep"_s}.indexOf(v);
            if (k < 0)
                Fail(u"optimize: --search 的值只能是 standard（标准搜索）或 deep（深度搜索），不能是 “"_s + v + u"”"_s);
            searchKind = uint8_t(k);
        } else if (a.startsWith(u'-') || !in.isEmpty()) {
            Fail(u"optimize: unexpected argument "_s + a);
        } else {
            in = a;
        }
    }
    if (in.isEmpty() || out.isEmpty())
        Fail(u"optimize: an input file and -o OUT.FBL are needed"_s);

    Project p = Load(in);
    CheckJob(in, p);
    NormalizeGrain(p.Parts);
    p.Prm.OptTm = generations;
    if (priority)
        p.Prm.PriCut = *priority;
    if (searchKind)
        p.Prm.Search = *searchKind;

    TD2Search search(p.Sheets, p.Prm, p.Parts);
    if (seed)
        search.SetSeed(*seed);
    search.Search();
    p.Plan = search.GetBest();
    try {
        TD2File::SaveProject(p.Sheets, p.Parts, out, p.Plan, p.Prm);
    } catch (const TFileError& e) {
        Fail(e.Message());
    }
    PrintSummary(TD2Result::BuildRslt(p.Plan, p.Prm, p.Parts), p.Plan.size());
    return 0;
}

QStringList Texts(const std::vector<std::string>& cells)
{
    QStringList texts;
    for (const std::string& cell : cells)
        texts.append(QString::fromStdString(cell));
    return texts;
}

// The remnant list, the uncut list or the cut sizes in layout order, as the
// desktop program exports them: tab-separated GBK text a spreadsheet opens.
int Export(const QStringList& args)
{
    QString in, out, kind;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"-o"_s) {
            out = OptionValue(args, i, u"export"_s);
        } else if (a == u"--remnants"_s || a == u"--uncut"_s || a == u"--cut-list"_s) {
            if (!kind.isEmpty())
                Fail(u"export: give one of --remnants, --uncut and --cut-list"_s);
            kind = a;
        } else if (a.startsWith(u'-') || !in.isEmpty()) {
            Fail(u"export: unexpected argument "_s + a);
        } else {
            in = a;
        }
    }
    if (in.isEmpty() || kind.isEmpty() || out.isEmpty())
        Fail(u"export: a project file, one of --remnants, --uncut and --cut-list, and -o OUT.xls are needed"_s);
    if (!out.endsWith(u".xls"_s, Qt::CaseInsensitive) && !out.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        Fail(u"export: "_s + out + u": name the file *.xls (tab-separated text) or *.xlsx (a workbook)"_s);
    const Project p = Load(in);
    const TD2Rslt r = TD2Result::BuildRslt(p.Plan, p.Prm, p.Parts);
    QStringList captions;
    QList<QStringList> rows;
    if (kind == u"--remnants"_s) {
        captions = {u"原料名称"_s, u"长"_s, u"宽"_s, u"数量"_s};
        for (const TBinSize& b : r.Bins)
            rows.append(Texts({b.Name, FloatText(b.Length), FloatText(b.Width), std::to_string(b.Count)}));
    } else if (kind == u"--uncut"_s) {
        captions = {u"零件名称"_s, u"长"_s, u"宽"_s, u"数量"_s};
        for (const TEleCut& c : r.NoCuts)
            rows.append(Texts({c.Name, FloatText(c.Length), FloatText(c.Width), std::to_string(c.Count)}));
    } else {
        captions = Texts(TD2Result::CutListCaptions());
        for (const std::vector<std::string>& row : TD2Result::CutList(p.Plan, r))
            rows.append(Texts(row));
    }
    QString error;
    if (!WriteTableFile(out, captions, rows, &error))
        Fail(error);
    return 0;
}

// The layout report as a workbook (.xls, .xlsx), or the printed document
// of the plan, a page per layout, as a PDF file; --cut-order numbers the
// cuts on the drawings as the window's switch does.
int Report(const QStringList& args)
{
    QString in, out;
    TShowSet show;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"-o"_s) {
            out = OptionValue(args, i, u"report"_s);
        } else if (a == u"--cut-order"_s) {
            show.ShowCut = 1;
        } else if (a.startsWith(u'-') || !in.isEmpty()) {
            Fail(u"report: unexpected argument "_s + a);
        } else {
            in = a;
        }
    }
    if (in.isEmpty() || out.isEmpty())
        Fail(u"report: a project file and -o OUT.xls, OUT.xlsx or OUT.pdf are needed"_s);
    const bool pdf = out.endsWith(u".pdf"_s, Qt::CaseInsensitive);
    if (!pdf && !out.endsWith(u".xls"_s, Qt::CaseInsensitive) && !out.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        Fail(u"report: "_s + out + u": name the file *.xls, *.xlsx (the layout report) or *.pdf (the printed pages)"_s);
    const Project p = Load(in);
    if (p.Plan.empty())
        Fail(in + u": the project holds no plan"_s);
    const TD2Rslt r = TD2Result::BuildRslt(p.Plan, p.Prm, p.Parts);
    QString error;
    if (pdf) {
        if (!SaveWhole(out, TLayoutDocument::Pdf(p.Plan, r, show, p.Prm), &error))
            Fail(error);
        return 0;
    }
    auto pictures = LayoutReport::Pictures(p.Plan, r, show, p.Prm);
    const std::optional<TSheet> sheet = LayoutReport::Sheet(SummaryRows(r, false), std::move(*pictures));
    if (!sheet || !WriteSheetFile(out, *sheet, &error))
        Fail(error);
    return 0;
}

// A spreadsheet's parts in place of a project's: one part per row, the
// columns named by --roles (or by the header row), the rows the input rules
// refuse left out and listed. The plan goes, since the parts changed.
int ImportParts(const QStringList& args)
{
    QString in, sheet, out, roleText;
    bool header = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"-o"_s || a == u"--roles"_s) {
            (a == u"-o"_s ? out : roleText) = OptionValue(args, i, u"import-parts"_s);
        } else if (a == u"--header"_s) {
            header = true;
        } else if (a.startsWith(u'-')) {
            Fail(u"import-parts: unexpected argument "_s + a);
        } else if (in.isEmpty()) {
            in = a;
        } else if (sheet.isEmpty()) {
            sheet = a;
        } else {
            Fail(u"import-parts: unexpected argument "_s + a);
        }
    }
    if (in.isEmpty() || sheet.isEmpty() || out.isEmpty())
        Fail(u"import-parts: a project, a spreadsheet and -o OUT.FBL are needed"_s);
    Project p = Load(in);
    TSheetCells cells;
    QString error;
    if (!ReadSheetFile(sheet, &cells, &error))
        Fail(sheet + u": "_s + error.simplified());

    // What each column holds, said as a header row says it: --roles, the
    // file's own header, or name, length, width, quantity.
    const QStringList captions = TBLL::ImportCaptions(false);
    int columns = 0;
    for (const QStringList& row : cells.Rows)
        columns = std::max(columns, int(row.size()));
    QStringList named = {captions[0], captions[2], captions[3], captions[4]};
    if (!roleText.isEmpty())
        named = roleText.split(u',');
    else if (header && !cells.Rows.isEmpty())
        named = cells.Rows.front();
    const QStringList guessed = SheetImport::GuessRoles(named, captions, TBLL::ImportNames(false));
    if (!roleText.isEmpty())
        for (qsizetype c = 0; c < named.size(); ++c)
            if (guessed[c].isEmpty() && !named[c].trimmed().isEmpty() && named[c].trimmed() != u"-"_s)
                Fail(u"import-parts: unknown or repeated role "_s + named[c] +
                     u" (name, remark, length, width, qty, grain)"_s);
    const QList<int> roleColumns = SheetImport::RoleColumns(guessed, captions);
    for (const int required : {2, 3})
        if (roleColumns[required] < 0)
            Fail(u"import-parts: no column for the "_s + (required == 2 ? u"length"_s : u"width"_s) +
                 u" (give --roles, or --header with a header row)"_s);

    const QList<QStringList> rows = SheetImport::GridRows(cells.Rows, header, std::max(columns, 1));
    TPlainTable parts(std::max(1, int(rows.size())), EleCol::Columns);
    const QStringList leftOut = TBLL::FillFromRows(parts, rows, roleColumns, false, header ? 2 : 1);
    TPlainTable noSheets(0, RawCol::Columns);
    TD2RRawArr unused;
    TD2REleArr imported;
    if (!TBLL().ReadInput(noSheets, parts, imported, unused))
        Fail(sheet + u": the rows could not be read"_s);
    if (imported.empty())
        Fail(sheet + u": no part could be imported"_s);
    try {
        TD2File::SaveProject(p.Sheets, imported, out, {}, p.Prm);
    } catch (const TFileError& e) {
        Fail(e.Message());
    }
    std::printf("%zu parts imported\n", imported.size());
    for (const QString& line : leftOut)
        std::printf("left out: %s\n", qPrintable(line));
    return 0;
}

// The labels of a job as the label window prints them, with a template of
// the program's database: a label per piece in the order of the plan, of
// the part list or of the remnants.
int Labels(const QStringList& args)
{
    QString in, out, templateName, source = u"layouts"_s;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const auto value = [&] { return OptionValue(args, i, u"labels"_s); };
        if (a == u"-o"_s) {
            out = value();
        } else if (a == u"--template"_s) {
            templateName = value();
        } else if (a == u"--source"_s) {
            source = value();
            if (source != u"layouts"_s && source != u"parts"_s && source != u"remnants"_s)
                Fail(u"labels: --source is layouts, parts or remnants, not "_s + source);
        } else if (a.startsWith(u'-') || !in.isEmpty()) {
            Fail(u"labels: unexpected argument "_s + a);
        } else {
            in = a;
        }
    }
    if (in.isEmpty() || out.isEmpty())
        Fail(u"labels: a project file and -o OUT.pdf are needed"_s);
    if (!out.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        Fail(u"labels: "_s + out + u": name the file *.pdf"_s);
    const Project p = Load(in);

    TsysData data;
    QString reason;
    if (!data.EnsureOpen(&reason))
        Fail(data.DatabasePath() + u": "_s + reason.simplified());
    const QList<TLabelTemplates::TEntry> templates = TLabelTemplates::List();
    QString id;
    QStringList names;
    for (const TLabelTemplates::TEntry& t : templates) {
        names.append(t.Name);
        if (id.isEmpty() && (templateName.isEmpty() || t.Name == templateName))
            id = t.Id;
    }
    if (templates.isEmpty())
        Fail(data.DatabasePath() + u": the database holds no label template"_s);
    if (id.isEmpty())
        Fail(u"labels: no template named "_s + templateName + u"; there are: "_s + names.join(u", "_s));
    const std::optional<TLabelTemplates::TTemplate> t = TLabelTemplates::Load(id);
    if (!t)
        Fail(u"labels: the template "_s + templateName + u" cannot be read"_s);
    QString error;
    const std::optional<TLabelGeometry> geometry = TLabelGeometry::ForPrinting(t->Layout, &error);
    if (!geometry)
        Fail(t->Name + u": "_s + error);

    QList<QStringList> rows;
    if (source == u"parts"_s) {
        QList<QStringList> parts;
        for (const TD2REle& e : p.Parts)
            parts.append(Texts({e.Name, FloatText(e.Length), FloatText(e.Width), std::to_string(e.Count)}));
        rows = LabelRows::FromParts(parts, &error);
    } else {
        if (p.Plan.empty())
            Fail(in + u": the project holds no plan"_s);
        const TD2Rslt r = TD2Result::BuildRslt(p.Plan, p.Prm, p.Parts);
        rows = source == u"layouts"_s ? LabelRows::FromLayouts(p.Plan, r) : LabelRows::FromRemnants(r);
    }
    if (rows.isEmpty())
        Fail(in + u": no labels to print from the "_s + source);

    TLabelPainter painter(ProgramFolder() + u"/default"_s, Now().date());
    const QString refusal = painter.CodeRefusal(t->Objects, rows);
    if (!refusal.isEmpty())
        Fail(t->Name + u": "_s + refusal);
    const QByteArray pdf = TLabelDocument::Pdf(*geometry, t->Objects, rows, painter);
    for (const QString& missing : painter.TakeMissing())
        std::fprintf(stderr, "kavo: picture %s not found; its labels print without it\n",
                     qPrintable(painter.PicturePath(missing)));
    if (!SaveWhole(out, pdf, &error))
        Fail(error);
    std::printf("%lld labels on %lld pages\n", static_cast<long long>(rows.size()),
                static_cast<long long>((rows.size() + geometry->PerPage() - 1) / geometry->PerPage()));
    return 0;
}

// A new program database at PATH; an existing file is never touched.
int InitDb(const QStringList& args)
{
    if (args.size() != 1 || args.front().startsWith(u'-'))
        Fail(u"init-db: give the path of the new database"_s);
    if (QFileInfo::exists(args.front()))
        Fail(args.front() + u": already exists; it is left as it is"_s);
    QString error;
    if (!TDbSchema::Create(args.front(), &error))
        Fail(args.front() + u": "_s + error.simplified());
    return 0;
}

// The program's database copied to FOLDER (the program folder when not
// given) while the desktop program may use it, under a time-stamped name
// that replaces no file; the name is printed.
int Backup(const QStringList& args)
{
    QString folder = ProgramFolder();
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] != u"--to"_s)
            Fail(u"backup: unexpected argument "_s + args[i]);
        folder = OptionValue(args, i, u"backup"_s, u"a folder"_s);
    }
    if (!QFileInfo(folder).isDir())
        Fail(u"backup: "_s + folder + u": no such folder"_s);
    TsysData data;
    const QString target = TDbBackup::FreeName(folder, TDbBackup::Stamp(Now()), u".bak"_s);
    try {
        TDbBackup::Backup(target);
    } catch (const TBackupError& e) {
        Fail(u"backup: "_s + e.Message().simplified());
    }
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(target)));
    return 0;
}

// FILE in the place of the program's database, with the desktop's checks;
// the database as it was is kept beside it and named.
int Restore(const QStringList& args)
{
    if (args.size() != 1 || args.front().startsWith(u'-'))
        Fail(u"restore: give the backup file to restore"_s);
    TsysData data;
    QString safety;
    try {
        safety = TDbBackup::Restore(args.front());
    } catch (const TBackupError& e) {
        Fail(u"restore: "_s + args.front() + u": "_s + e.Message().simplified());
    }
    if (!safety.isEmpty())
        std::printf("%s\n", qPrintable(QDir::toNativeSeparators(safety)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing needs fonts, and fonts a Gui application: for the report and the labels only,
    // on the offscreen platform, so that no display is needed. Its notes
    // about the desktop session would break the rule of one line on stderr.
    const bool drawing = argc > 1 && (std::string_view(argv[1]) == "report" || std::string_view(argv[1]) == "labels");
    std::unique_ptr<QCoreApplication> application;
    if (drawing) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtFatalMsg || type == QtCriticalMsg)
                std::fprintf(stderr, "kavo: %s\n", qPrintable(message));
        });
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        std::fputs("kavo: no command given (kavo --help lists them)\n", stderr);
        return ExitBadInput;
    }
    if (args.front() == u"--help"_s || args.front() == u"-h"_s) {
        std::fputs(Usage, stdout);
        return 0;
    }
    const QString command = args.takeFirst();
    try {
        if (command == u"optimize"_s)
            return Optimize(args);
        if (command == u"summary"_s)
            return Summary(args);
        if (command == u"init-db"_s)
            return InitDb(args);
        if (command == u"export"_s)
            return Export(args);
        if (command == u"report"_s)
            return Report(args);
        if (command == u"import-parts"_s)
            return ImportParts(args);
        if (command == u"labels"_s)
            return Labels(args);
        if (command == u"backup"_s)
            return Backup(args);
        if (command == u"restore"_s)
            return Restore(args);
        Fail(u"unknown command "_s + command);
    } catch (const BadInput& e) {
        std::fprintf(stderr, "kavo: %s\n", e.what());
        return ExitBadInput;
    }
}
