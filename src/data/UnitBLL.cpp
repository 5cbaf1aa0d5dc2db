/*
 * Turns database rows and the two edited lists into the optimizer's inputs, and turns those inputs
 * back into texts to store. The settings readers take a single row through RowReader and return
 * the type's defaults unless every column parses. After that they clamp values that older files
 * may hold. The save methods hand ExecStatement a map whose keys are the statement's placeholder
 * names. The list readers go down the rows through CellReader, which throws TInputError with the
 * list name and the one-based row number. FillFromRows reuses that same row check to accept or
 * drop the rows of an imported file.
 */
#include "data/UnitBLL.h"

#include "data/DbStatements.h"
#include "data/UnitData.h"
#include "optimizer/NumText.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A configuration row read whole or not at all.
class RowReader {
public:
    explicit RowReader(const QSqlQuery& q) : m_q(q) {}
    // Cleared by the first column that does not parse and never set again. A caller therefore
    // reads every column and checks it once; the failed column reads as 0.
    bool ok = true;
    int32_t Int(const char* column)
    {
        const auto v = TextToInt(FieldText(m_q, column).toStdString());
        ok = ok && v.has_value();
        return v.value_or(0);
    }
    double Real(const char* column)
    {
        const auto v = TextToFloat(FieldText(m_q, column).toStdString());
        ok = ok && v.has_value();
        return v.value_or(0);
    }
    QString Text(const char* column) { return FieldText(m_q, column); }

private:
    // A reference, so the query must outlive the reader.
    const QSqlQuery& m_q;
};

// 1..3 as stored to 0..2; anything else is the first choice.
uint8_t Choice(int32_t stored)
{
    // Example: stored 2 gives 1, while 0 or 7 gives 0. PrmTexts adds the 1 back.
    return stored >= 1 && stored <= 3 ? uint8_t(stored - 1) : 0;
}

// A larger tolerance puts parts off the sheet; millions of list rows need
// gigabytes at every start.
constexpr int32_t MaxTolerance = 10;
constexpr int32_t MaxListRows = 10000;

// What a settings box takes.
struct NumberRule {
    const char16_t* name;
    int32_t min;
    int32_t max;
    bool decimals;
};

const NumberRule* FindRule(const QString& column)
{
    // Built once. The name is the caption quoted in a refusal, and decimals chooses float or
    // integer parsing and the word used in the message.
    static const QMap<QString, NumberRule> rules = {
        {u"wucha"_s, {u"切割误差", 0, MaxTolerance, false}},
        {u"BinL"_s, {u"余料可再利用尺寸（长）", 0, 100000, false}},
        {u"BinW"_s, {u"余料可再利用尺寸（宽）", 0, 100000, false}},
        {u"Blade"_s, {u"刀口损耗", 0, 100, true}},
        {u"EdgT"_s, {u"板料周边损耗（上）", 0, 1000, false}},
        {u"EdgB"_s, {u"板料周边损耗（下）", 0, 1000, false}},
        {u"EdgL"_s, {u"板料周边损耗（左）", 0, 1000, false}},
        {u"EdgR"_s, {u"板料周边损耗（右）", 0, 1000, false}},
        {u"rawRC"_s, {u"原材表格行数", 1, MaxListRows, false}},
        {u"eleRC"_s, {u"零件表格行数", 1, MaxListRows, false}},
    };
    const auto it = rules.constFind(column);
    return it == rules.constEnd() ? nullptr : &*it;
}

bool Empty(const TCellTable& t, int row, int column)
{
    return t.Cell(row, column).isEmpty();
}

enum class RowFill { None, Partly, Full };

// Whether the three required cells of a row are all empty (the list ends
// there), all filled, or partly filled: then the row-error message is shown.
RowFill Filled(const TCellTable& t, int row, std::initializer_list<int> required)
{
    // Example: length "1200" with width and count empty gives filled 1, which is below 3. The
    // result is Partly, and the message names row + 1 as the user sees it.
    int filled = 0;
    for (int c : required)
        filled += !Empty(t, row, c);
    if (filled == 0)
        return RowFill::None;
    if (filled < int(required.size())) {
        ShowInfo(TBLL::RowErrorMessage(row + 1));
        return RowFill::Partly;
    }
    return RowFill::Full;
}

class CellReader {
public:
    CellReader(const TCellTable& t, const QString& list, int row) : m_t(t), m_list(list), m_row(row) {}
    double Real(int column) const
    {
        const QString text = m_t.Cell(m_row, column);
        const auto v = TextToFloat(text.toStdString());
        // Each message names the list and the one-based row, and quotes the offending text.
        if (!v)
            throw TInputError(
                u"%1第 %2 行：“%3” 不是有效的数字。"_s.arg(m_list, QString::number(m_row + 1), QuotedValue(text)));
        return *v;
    }
    int32_t Int(int column) const
    {
        const QString text = m_t.Cell(m_row, column);
        const auto v = TextToInt(text.toStdString());
        if (!v)
            throw TInputError(
                u"%1第 %2 行：“%3” 不是有效的整数。"_s.arg(m_list, QString::number(m_row + 1), QuotedValue(text)));
        return *v;
    }
    std::string Text(int column) const { return m_t.Cell(m_row, column).toStdString(); }
    // A length or width within what a job may hold.
    double Size(int column) const
    {
        const double v = Real(column);
        if (!SizeInRange(v))
            throw TInputError(u"%1第 %2 行：尺寸 “%3” 必须在 %4 到 %5 毫米之间。"_s.arg(
                m_list, QString::number(m_row + 1), QuotedValue(m_t.Cell(m_row, column)),
                QString::number(TLimits::MinSize), QString::number(TLimits::MaxSize)));
        return v;
    }
    int32_t Count(int column) const
    {
        const int32_t v = Int(column);
        // Zero passes; only a negative count is refused.
        if (v < 0)
            throw TInputError(u"%1第 %2 行：数量 “%3” 不能为负数。"_s.arg(m_list, QString::number(m_row + 1),
                                                                          QuotedValue(m_t.Cell(m_row, column))));
        return v;
    }

private:
    const TCellTable& m_t;
    QString m_list;
    int m_row;
};

void EmptyNonNumbers(TCellTable& table, int row, std::initializer_list<int> columns)
{
    for (int c : columns) {
        const QString text = table.Cell(row, c);
        // Only text that is present and does not parse is cleared. Empty cells stay empty, and
        // "12.5" stays even in a count column.
        if (!text.isEmpty() && !TextToFloat(text.toStdString()))
            table.SetCell(row, c, QString());
    }
}

} // namespace

TD2RPrm TBLL::ReadPrm() const
{
    TD2RPrm prm;
    const auto q = OpenQuery(DbStatements::PrmSelect);
    // With no active query or no row, the defaults of TD2RPrm come back.
    if (!q->isActive() || !q->next())
        return prm;
    RowReader r(*q);
    TD2RPrm read;
    read.OptTm = r.Int("OptTm");
    read.Blade = r.Real("Blade");
    read.PriCut = Choice(r.Int("PriCut"));
    read.FirCut = Choice(r.Int("FirCut"));
    read.LayOut = Choice(r.Int("LayOut"));
    read.WenLu = r.Int("WenLu");
    read.EdgT = r.Int("EdgT");
    read.EdgB = r.Int("EdgB");
    read.EdgL = r.Int("EdgL");
    read.EdgR = r.Int("EdgR");
    read.BinL = r.Int("BinL");
    read.BinW = r.Int("BinW");
    read.lingyin = r.Int("lingyin");
    read.wucha = r.Int("wucha");
    // A search this program does not know runs as the standard one.
    read.Search = r.Int("Search") == 1 ? 1 : 0;
    // One unparsable column returns the defaults as a whole, never a mix of read and default
    // values.
    if (!r.ok)
        return prm;
    // Stored before the dialog checked its boxes: nothing that lets parts
    // overlap or leave the sheet.
    read.wucha = std::clamp(read.wucha, 0, MaxTolerance);
    if (!(read.Blade >= 0))
        read.Blade = 0;
    for (int32_t* edge : {&read.EdgT, &read.EdgB, &read.EdgL, &read.EdgR})
        *edge = std::max(*edge, 0);
    return read;
}

TConfig TBLL::ReadConfig() const
{
    TConfig config;
    const auto q = OpenQuery(DbStatements::ConfigSelect);
    if (!q->isActive() || !q->next())
        return config;
    RowReader r(*q);
    TConfig read;
    read.rawRC = r.Int("rawRC");
    read.eleRC = r.Int("eleRC");
    read.rawShowName = r.Int("rawShowName");
    read.rawShowDemo = r.Int("rawShowDemo");
    read.eleShowName = r.Int("eleShowName");
    read.eleShowDemo = r.Int("eleShowDemo");
    read.rawShowPrio = r.Int("rawShowPrio");
    // PnlWidth is read here but written only by SavePnlWidth, because ConfigUpdate leaves it out.
    read.PnlWidth = r.Int("PnlWidth");
    read.rawShowPrice = r.Int("rawShowPrice");
    read.eleShowWL = r.Int("eleShowWL");
    read.rawName = r.Text("rawName");
    read.rawDemo = r.Text("rawDemo");
    read.rawLength = r.Text("rawLength");
    read.rawWidth = r.Text("rawWidth");
    read.rawCount = r.Text("rawCount");
    read.rawPrio = r.Text("rawPrio");
    read.rawPrice = r.Text("rawPrice");
    read.eleName = r.Text("eleName");
    read.eleDemo = r.Text("eleDemo");
    read.eleLength = r.Text("eleLength");
    read.eleWidth = r.Text("eleWidth");
    read.eleCount = r.Text("eleCount");
    read.eleWL = r.Text("eleWL");
    if (!r.ok)
        return config;
    // A row count no list can be built with, stored before the dialog checked it.
    if (read.rawRC < 1 || read.rawRC > MaxListRows)
        read.rawRC = config.rawRC;
    // Only the faulty count falls back to its default; the other values read are kept.
    if (read.eleRC < 1 || read.eleRC > MaxListRows)
        read.eleRC = config.eleRC;
    return read;
}

TShowSet TBLL::ReadShowSet() const
{
    TShowSet show;
    const auto q = OpenQuery(DbStatements::ShowSetSelect);
    if (!q->isActive() || !q->next())
        return show;
    RowReader r(*q);
    TShowSet read;
    read.ShowXH = r.Int("ShowXH");
    read.ShowName = r.Int("ShowName");
    read.ShowDemo = r.Int("ShowDemo");
    read.ShowSize = r.Int("ShowSize");
    read.ShowBin = r.Int("ShowBin");
    read.ShowCut = r.Int("ShowCut");
    return r.ok ? read : show;
}

bool TBLL::SavePnlWidth(int width) const
{
    return ExecStatement(DbStatements::PnlWidthUpdate, {{u"PnlWidth"_s, QString::number(width)}});
}

bool TBLL::SaveShowSet(const QString& column, bool on) const
{
    // The column name goes into the statement's text: only the known ones.
    static const QStringList columns = {u"ShowXH"_s,   u"ShowName"_s, u"ShowDemo"_s,
                                        u"ShowSize"_s, u"ShowBin"_s,  u"ShowCut"_s};
    // An unknown name is thrown as TDbError instead of being placed into the statement text.
    if (!columns.contains(column))
        throw TDbError(u"ShowSet 没有列 %1"_s.arg(column));
    return ExecStatement(DbStatements::ShowSetUpdate.arg(column), {{u"val"_s, on ? u"1"_s : u"0"_s}});
}

bool TBLL::SavePrm(const QMap<QString, QString>& texts) const
{
    // The keys of PrmTexts match all 15 placeholders of PrmUpdate; ConfigTexts does the same for
    // the 22 of ConfigUpdate.
    return ExecStatement(DbStatements::PrmUpdate, texts);
}

bool TBLL::SaveConfig(const QMap<QString, QString>& texts) const
{
    return ExecStatement(DbStatements::ConfigUpdate, texts);
}

QMap<QString, QString> TBLL::PrmTexts(const TD2RPrm& p)
{
    const auto n = [](int32_t v) { return QString::number(v); };
    return {{u"EdgT"_s, n(p.EdgT)},
            {u"EdgB"_s, n(p.EdgB)},
            {u"EdgL"_s, n(p.EdgL)},
            {u"EdgR"_s, n(p.EdgR)},
            {u"Blade"_s, QString::fromStdString(FloatText(p.Blade))},
            {u"BinL"_s, n(p.BinL)},
            {u"BinW"_s, n(p.BinW)},
            {u"WenLu"_s, n(p.WenLu)},
            {u"OptTm"_s, n(p.OptTm)},
            {u"PriCut"_s, n(p.PriCut + 1)},
            {u"LayOut"_s, n(p.LayOut + 1)},
            {u"FirCut"_s, n(p.FirCut + 1)},
            {u"lingyin"_s, n(p.lingyin)},
            {u"wucha"_s, n(p.wucha)},
            {u"Search"_s, n(p.Search)}};
}

QMap<QString, QString> TBLL::ConfigTexts(const TConfig& c)
{
    const auto n = [](int32_t v) { return QString::number(v); };
    return {{u"rawRC"_s, n(c.rawRC)},
            {u"eleRC"_s, n(c.eleRC)},
            {u"rawName"_s, c.rawName},
            {u"rawShowName"_s, n(c.rawShowName)},
            {u"rawDemo"_s, c.rawDemo},
            {u"rawShowDemo"_s, n(c.rawShowDemo)},
            {u"rawLength"_s, c.rawLength},
            {u"rawWidth"_s, c.rawWidth},
            {u"rawCount"_s, c.rawCount},
            {u"eleName"_s, c.eleName},
            {u"eleShowName"_s, n(c.eleShowName)},
            {u"eleDemo"_s, c.eleDemo},
            {u"eleShowDemo"_s, n(c.eleShowDemo)},
            {u"eleLength"_s, c.eleLength},
            {u"eleWidth"_s, c.eleWidth},
            {u"eleCount"_s, c.eleCount},
            {u"rawPrio"_s, c.rawPrio},
            {u"rawShowPrio"_s, n(c.rawShowPrio)},
            {u"rawPrice"_s, c.rawPrice},
            {u"rawShowPrice"_s, n(c.rawShowPrice)},
            {u"eleWL"_s, c.eleWL},
            {u"eleShowWL"_s, n(c.eleShowWL)}};
}

QString TBLL::SettingRefusal(const QString& column, const QString& text)
{
    const NumberRule* rule = FindRule(column);
    // Every caller must pass a column from the rule table, so any other column is an error in the
    // program and not in the user's input.
    if (!rule)
        throw std::invalid_argument("no settings rule for " + column.toStdString());
    const std::string typed = text.trimmed().toStdString();
    // An empty box is not refused here. Example: Blade "2.5" parses as a decimal within 0..100 and
    // is accepted, while wucha "11" exceeds 10 and gets the message.
    if (typed.empty())
        return {};
    bool holds = false;
    if (rule->decimals) {
        const auto v = TextToFloat(typed);
        holds = v && *v >= rule->min && *v <= rule->max;
    } else {
        const auto v = TextToInt(typed);
        holds = v && *v >= rule->min && *v <= rule->max;
    }
    if (holds)
        return {};
    return u"“%1”必须是 %2 到 %3 之间的%4。"_s.arg(QString::fromUtf16(rule->name), QString::number(rule->min),
                                                   QString::number(rule->max), rule->decimals ? u"数值"_s : u"整数"_s);
}

// The row is one-based; callers pass row + 1.
QString TBLL::RowErrorMessage(int row)
{
    return u"第 "_s + QString::number(row) + u" 行有数据错误，请修改！"_s;
}

namespace {

TD2RRaw ReadRawRow(const TCellTable& raws, int row)
{
    const CellReader c(raws, u"原材表"_s, row);
    TD2RRaw r;
    r.No = c.Int(RawCol::No);
    r.Name = c.Text(RawCol::Name);
    const QString dbId = raws.Cell(row, RawCol::DbID).trimmed();
    // An empty database id is stored as "-1".
    r.DbID = dbId.isEmpty() ? "-1" : dbId.toStdString();
    r.Demo = c.Text(RawCol::Demo);
    // An empty price counts as 0, but a price that is present must parse.
    r.Price = Empty(raws, row, RawCol::Price) ? 0 : c.Real(RawCol::Price);
    r.Length = c.Size(RawCol::Length);
    r.Width = c.Size(RawCol::Width);
    r.Count = c.Count(RawCol::Count);
    r.Prio = raws.Cell(row, RawCol::Prio) == u"优先"_s ? 1 : 0;
    return r;
}

TD2REle ReadEleRow(const TCellTable& eles, int row)
{
    const CellReader c(eles, u"零件表"_s, row);
    TD2REle e;
    e.No = c.Int(EleCol::No);
    e.Name = c.Text(EleCol::Name);
    e.Demo = c.Text(EleCol::Demo);
    e.Length = c.Size(EleCol::Length);
    e.Width = c.Size(EleCol::Width);
    e.Count = c.Count(EleCol::Count);
    // Only the exact text "0" means grain (NoGrain 0). Any other text, empty included, gives 1,
    // which matches what FillFromRows writes.
    e.NoGrain = eles.Cell(row, EleCol::Grain) == u"0"_s ? 0 : 1;
    return e;
}

} // namespace

bool TBLL::ReadInput(const TCellTable& raws, const TCellTable& eles, TD2REleArr& eleArr, TD2RRawArr& rawArr) const
{
    // Reading stops at the first row whose three required cells are all empty, so rows below it
    // are ignored. A partly filled row returns false after Filled has shown its message. A bad
    // number leaves the function as the TInputError thrown by CellReader.
    rawArr.clear();
    for (int row = 0; row < raws.RowCount(); ++row) {
        const RowFill fill = Filled(raws, row, {RawCol::Length, RawCol::Width, RawCol::Count});
        if (fill == RowFill::None)
            break;
        if (fill == RowFill::Partly)
            return false;
        rawArr.push_back(ReadRawRow(raws, row));
    }

    eleArr.clear();
    for (int row = 0; row < eles.RowCount(); ++row) {
        const RowFill fill = Filled(eles, row, {EleCol::Length, EleCol::Width, EleCol::Count});
        if (fill == RowFill::None)
            break;
        if (fill == RowFill::Partly)
            return false;
        eleArr.push_back(ReadEleRow(eles, row));
    }
    // Reached only when both lists were read without error.
    NormalizeGrain(eleArr);
    return true;
}

QString TBLL::RowRefusal(const TCellTable& table, int row, bool sheets)
{
    const std::array<int, 3> required = sheets ? std::array<int, 3>{RawCol::Length, RawCol::Width, RawCol::Count}
                                               : std::array<int, 3>{EleCol::Length, EleCol::Width, EleCol::Count};
    // Unlike Filled, this shows no message; it returns the text, or an empty string when the row
    // is accepted.
    for (int c : required)
        if (Empty(table, row, c))
            return RowErrorMessage(row + 1);
    try {
        if (sheets)
            ReadRawRow(table, row);
        else
            ReadEleRow(table, row);
    } catch (const TInputError& e) {
        return e.Message();
    }
    return {};
}

const QList<TBLL::TImportRole>& TBLL::ImportRoles(bool sheets)
{
    // The order of the roles is the order of the roleColumns that FillFromRows takes.
    static const QList<TImportRole> raws = {
        {u"名称"_s, RawCol::Name, {u"名称"_s, u"原材名称"_s, u"原料名称"_s, u"name"_s}},
        {u"备注"_s, RawCol::Demo, {u"备注"_s, u"remark"_s, u"note"_s, u"notes"_s}},
        {u"长"_s, RawCol::Length, {u"长"_s, u"长度"_s, u"length"_s, u"len"_s}},
        {u"宽"_s, RawCol::Width, {u"宽"_s, u"宽度"_s, u"width"_s, u"wid"_s}},
        {u"单价"_s, RawCol::Price, {u"单价"_s, u"价格"_s, u"price"_s}},
        {u"可用量"_s,
         RawCol::Count,
         {u"可用量"_s, u"库存"_s, u"库存量"_s, u"数量"_s, u"qty"_s, u"quantity"_s, u"stock"_s}}};
    static const QList<TImportRole> eles = {
        {u"名称"_s, EleCol::Name, {u"名称"_s, u"零件名称"_s, u"name"_s}},
        {u"备注"_s, EleCol::Demo, {u"备注"_s, u"remark"_s, u"note"_s, u"notes"_s}},
        {u"长"_s, EleCol::Length, {u"长"_s, u"长度"_s, u"length"_s, u"len"_s}},
        {u"宽"_s, EleCol::Width, {u"宽"_s, u"宽度"_s, u"width"_s, u"wid"_s}},
        {u"数量"_s, EleCol::Count, {u"数量"_s, u"件数"_s, u"块数"_s, u"qty"_s, u"quantity"_s, u"count"_s, u"pcs"_s}},
        {u"有纹路"_s, EleCol::Grain, {u"有纹路"_s, u"纹路"_s, u"grain"_s}}};
    return sheets ? raws : eles;
}

QStringList TBLL::ImportCaptions(bool sheets)
{
    QStringList captions;
    for (const TImportRole& role : ImportRoles(sheets))
        captions.append(role.Caption);
    return captions;
}

QList<QStringList> TBLL::ImportNames(bool sheets)
{
    QList<QStringList> names;
    for (const TImportRole& role : ImportRoles(sheets))
        names.append(role.Names);
    return names;
}

QStringList TBLL::FillFromRows(TCellTable& list, const QList<QStringList>& rows, const QList<int>& roleColumns,
                               bool sheets, int firstFileRow)
{
    const QList<TImportRole>& roles = ImportRoles(sheets);
    const int columns = sheets ? int(RawCol::Columns) : int(EleCol::Columns);
    const int countColumn = sheets ? int(RawCol::Count) : int(EleCol::Count);
    const int grainColumn = sheets ? -1 : int(EleCol::Grain);
    const auto clearRow = [&](int row) {
        for (int c = 1; c < columns; ++c)
            list.SetCell(row, c, QString());
    };
    // Columns 1 and up of every row are emptied first, so nothing from the earlier list survives
    // the import.
    for (int row = 0; row < list.RowCount(); ++row)
        clearRow(row);
    QStringList leftOut;
    int target = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString fileRow = QString::number(firstFileRow + int(i));
        // File rows past the end of the list are reported and skipped, and the loop still goes on
        // to report every one of them.
        if (target >= list.RowCount()) {
            leftOut.append(u"第 %1 行：表格的行数不够"_s.arg(fileRow));
            continue;
        }
        list.SetCell(target, 0, QString::number(target + 1));
        if (!sheets)
            list.SetCell(target, grainColumn, u"1"_s); // no grain unless the file says so
        for (qsizetype r = 0; r < roles.size() && r < roleColumns.size(); ++r) {
            const int source = roleColumns[r];
            // A source of -1 means no file column was chosen for the role. A file row shorter than
            // source also gives an empty cell.
            const QString cell = source >= 0 ? rows[i].value(source).trimmed() : QString();
            if (roles[r].Column == grainColumn) {
                static const QStringList yes = {u"1"_s, u"是"_s, u"有"_s, u"√"_s, u"y"_s, u"yes"_s, u"true"_s};
                // The yes-words match after lowercasing, so "Yes" and "Y" count as well.
                list.SetCell(target, grainColumn, yes.contains(cell.toLower()) ? u"0"_s : u"1"_s);
            } else {
                list.SetCell(target, roles[r].Column, cell);
            }
        }
        // An empty count defaults to 999999 sheets or 1 part.
        if (list.Cell(target, countColumn).isEmpty())
            list.SetCell(target, countColumn, sheets ? u"999999"_s : u"1"_s);
        QString refusal = RowRefusal(list, target, sheets);
        // target moves on only for an accepted row. A refused row is cleared and taken by the next
        // file row, so the list has no gaps.
        if (refusal.isEmpty()) {
            ++target;
            continue;
        }
        // The reason without the list's own row number.
        static const QRegularExpression listRow(u"^[^：]*第 \\d+ 行(：|有数据错误，请修改！)"_s);
        // Example: "原材表第 3 行：尺寸…" leaves "尺寸…". The whole RowErrorMessage text is removed and
        // leaves nothing, which is why the empty-cells reason is used instead.
        refusal.remove(listRow);
        leftOut.append(u"第 %1 行：%2"_s.arg(fileRow, refusal.isEmpty() ? u"长、宽或数量是空的"_s : refusal));
        clearRow(target);
    }
    return leftOut;
}

bool TBLL::RawChanged(const TD2RRawArr& a, const TD2RRawArr& b)
{
    return a != b; // every field counts, texts exactly, reals by equality
}

bool TBLL::EleChanged(const TD2REleArr& a, const TD2REleArr& b)
{
    return a != b;
}

bool TBLL::PrmChanged(const TD2RPrm& a, const TD2RPrm& b)
{
    // OptTm, WenLu, BinL, BinW and lingyin are not compared, so two settings that differ only in
    // those fields count as unchanged.
    return a.Blade != b.Blade || a.PriCut != b.PriCut || a.FirCut != b.FirCut || a.LayOut != b.LayOut ||
           a.EdgT != b.EdgT || a.EdgB != b.EdgB || a.EdgL != b.EdgL || a.EdgR != b.EdgR || a.wucha != b.wucha ||
           a.Search != b.Search;
}

void TBLL::CheckRawRow(TCellTable& table, int row)
{
    // Only these three columns are checked; the name, remark and price are left as typed.
    EmptyNonNumbers(table, row, {RawCol::Length, RawCol::Width, RawCol::Count});
}

void TBLL::CheckEleRow(TCellTable& table, int row)
{
    EmptyNonNumbers(table, row, {EleCol::Length, EleCol::Width, EleCol::Count});
}
