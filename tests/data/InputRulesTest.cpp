/*
 * Checks how TBLL turns the sheet and part tables into calculation records and what it does with
 * bad input: blank tables read as nothing, a partly filled row stops the read with an info message
 * naming its row, a required cell that does not convert throws TInputError, and edited cells that
 * are no numbers are emptied. Sheets and Parts build TPlainTable lists with a fixed row count and
 * fill the first rows; ReadBoth runs ReadInput and keeps its result with whatever records it
 * filled. Further tests cover the comparisons that tell whether input or settings changed, the
 * settings range messages, the Qt printers for failure output and the import of spreadsheet rows.
 */
#include "common/QtPrinters.h"
#include "common/RecordingDialogs.h"
#include "data/UnitBLL.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Sheet rows: priority, name, remark, length, width, price, count, stock id.
TPlainTable Sheets(const std::vector<std::vector<QString>>& rows, int total = 6)
{
    // Rows beyond those given stay blank, and a blank row ends the list when read.
    TPlainTable t(total, RawCol::Columns);
    for (size_t r = 0; r < rows.size(); ++r)
        t.SetRow(int(r), rows[r]);
    return t;
}

// Part rows: name, remark, length, width, count, grain tick ("0" ticked).
TPlainTable Parts(const std::vector<std::vector<QString>>& rows, int total = 6)
{
    TPlainTable t(total, EleCol::Columns);
    for (size_t r = 0; r < rows.size(); ++r)
        t.SetRow(int(r), rows[r]);
    return t;
}

// ReadInput's result together with the records it filled, including those read before a refused
// row.
struct Read {
    bool ok = false;
    TD2RRawArr raws;
    TD2REleArr eles;
};

Read ReadBoth(const TPlainTable& sheets, const TPlainTable& parts)
{
    Read r;
    // ReadInput takes the parts array before the sheets array.
    r.ok = TBLL().ReadInput(sheets, parts, r.eles, r.raws);
    return r;
}

} // namespace

TEST(InputRules, BothListsEmptyReadAsNothing)
{
    TRecordingDialogs dialogs;
    const Read r = ReadBoth(Sheets({}), Parts({}));
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.raws.empty());
    EXPECT_TRUE(r.eles.empty());
    EXPECT_TRUE(dialogs.Infos.isEmpty());
}

TEST(InputRules, RowsBecomeRecords)
{
    TRecordingDialogs dialogs;
    // The first sheet shows an empty price read as 0 and an empty stock id as "-1"; the second has
    // its stock id " 17 " trimmed to 17.
    const Read r = ReadBoth(Sheets({{u"优先"_s, u"白玻"_s, u"库存"_s, u"2440"_s, u"1830"_s, u""_s, u"999999"_s, u""_s},
                                    {u"普通"_s, u"超白"_s, u""_s, u"3300"_s, u"2440"_s, u"80.5"_s, u"3"_s, u" 17 "_s}}),
                            Parts({{u"门"_s, u"左"_s, u"300"_s, u"800"_s, u"2"_s, u""_s},
                                   {u"窗"_s, u""_s, u"300"_s, u"800"_s, u"1"_s, u"0"_s},
                                   {u"柜"_s, u""_s, u"500.5"_s, u"400"_s, u"4"_s, u"1"_s}}));
    ASSERT_TRUE(r.ok);
    // Records are numbered from 1 in the first field; the last field is 1 for the row marked 优先
    // and 0 for 普通.
    const TD2RRawArr raws = {{1, "白玻", "-1", "库存", 0, 2440, 1830, 999999, 1},
                             {2, "超白", "17", "", 80.5, 3300, 2440, 3, 0}};
    EXPECT_EQ(r.raws, raws);
    // Without grain 300 x 800 is held as 800 x 300; with the grain tick it stays.
    const TD2REleArr eles = {
        {1, "门", "左", 800, 300, 2, 1}, {2, "窗", "", 300, 800, 1, 0}, {3, "柜", "", 500.5, 400, 4, 1}};
    // Part 3, 500.5 by 400 without the tick, is already longer first and stays as given; the last
    // field is 1 wherever the tick is absent.
    EXPECT_EQ(r.eles, eles);
}

TEST(InputRules, APartlyFilledRowIsRefusedWithItsNumber)
{
    const struct {
        const char* what;
        TPlainTable sheets;
        TPlainTable parts;
        QString message;
        size_t raws;
        size_t eles; // the rows read before the faulty one stay
    } cases[] = {
        {"sheet row 1 without a count", Sheets({{u""_s, u"A"_s, u""_s, u"2440"_s, u"1830"_s, u""_s, u""_s}}),
         Parts({{u"P"_s, u""_s, u"100"_s, u"100"_s, u"1"_s}}), u"第 1 行有数据错误，请修改！"_s, 0, 0},
        {"part row 2 without a width", Sheets({{u""_s, u"A"_s, u""_s, u"2440"_s, u"1830"_s, u""_s, u"5"_s}}),
         Parts({{u"P"_s, u""_s, u"100"_s, u"100"_s, u"1"_s}, {u"Q"_s, u""_s, u"100"_s, u""_s, u"1"_s}}),
         u"第 2 行有数据错误，请修改！"_s, 1, 1},
    };
    // In case 1 the sheet fails at once, so no part is read either; in case 2 the sheet and part
    // row 1 are read before part row 2 fails, so one of each stays.
    for (const auto& c : cases) {
        TRecordingDialogs dialogs;
        const Read r = ReadBoth(c.sheets, c.parts);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(dialogs.Infos, QStringList{c.message}) << c.what;
        EXPECT_EQ(r.raws.size(), c.raws) << c.what;
        EXPECT_EQ(r.eles.size(), c.eles) << c.what;
    }
}

TEST(InputRules, AnEmptyRowEndsTheList)
{
    TRecordingDialogs dialogs;
    TPlainTable parts = Parts({{u"P"_s, u""_s, u"100"_s, u"100"_s, u"1"_s}});
    // Row 2 is full but sits below row 1, which has only a name.
    parts.SetRow(2, {u"hidden"_s, u""_s, u"200"_s, u"200"_s, u"1"_s});
    parts.SetCell(1, EleCol::Name, u"named but no size"_s);
    const Read r = ReadBoth(Sheets({}), parts);
    // The name-only row counts as empty and ends the list, so the full row below is never read and
    // nothing is refused.
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(r.eles.size(), 1u);
    EXPECT_TRUE(dialogs.Infos.isEmpty());
}

TEST(InputRules, ARequiredCellThatDoesNotConvertStopsTheCalculation)
{
    TRecordingDialogs dialogs;
    const struct {
        const char* what;
        TPlainTable sheets;
        TPlainTable parts;
        const char* value;
    } cases[] = {
        {"a quantity of 2.5", Sheets({}), Parts({{u"P"_s, u""_s, u"100"_s, u"100"_s, u"2.5"_s}}), "2.5"},
        {"a pasted length", Sheets({{u""_s, u"A"_s, u""_s, u"24x0"_s, u"1830"_s, u""_s, u"5"_s}}), Parts({}), "24x0"},
        {"a price", Sheets({{u""_s, u"A"_s, u""_s, u"2440"_s, u"1830"_s, u"贵"_s, u"5"_s}}), Parts({}), "贵"},
        {"a sheet a million metres long", Sheets({{u""_s, u"A"_s, u""_s, u"1e9"_s, u"1830"_s, u""_s, u"5"_s}}),
         Parts({}), "1e9"},
        {"a part of no size", Sheets({}), Parts({{u"P"_s, u""_s, u"0"_s, u"100"_s, u"1"_s}}), "0"},
        {"a negative quantity", Sheets({}), Parts({{u"P"_s, u""_s, u"100"_s, u"100"_s, u"-3"_s}}), "-3"},
    };
    // Each case must throw TInputError whose message quotes the offending cell text: a fraction or
    // negative count, text in a length or price, a length of 1e9, or a zero size.
    for (const auto& c : cases) {
        try {
            ReadBoth(c.sheets, c.parts);
            // Reached only when ReadBoth returned instead of throwing.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const TInputError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.value))) << c.what << ": " << e.what();
        }
    }
}

TEST(InputRules, EditedCellsThatAreNoNumbersAreEmptied)
{
    TPlainTable sheets = Sheets({{u""_s, u"名字12a"_s, u""_s, u"12a"_s, u" 1830 "_s, u"abc"_s, u"2.5"_s}});
    // Only the length, width and count cells are checked: "12a" is emptied, " 1830 " keeps its
    // blanks, and price and name are left alone.
    TBLL::CheckRawRow(sheets, 0);
    EXPECT_EQ(sheets.Cell(0, RawCol::Length), u""_s);
    EXPECT_EQ(sheets.Cell(0, RawCol::Width), u" 1830 "_s);
    EXPECT_EQ(sheets.Cell(0, RawCol::Count), u"2.5"_s); // tested as a number, refused later
    EXPECT_EQ(sheets.Cell(0, RawCol::Price), u"abc"_s); // not one of the three
    EXPECT_EQ(sheets.Cell(0, RawCol::Name), u"名字12a"_s);

    TPlainTable parts = Parts({{u"P"_s, u""_s, u"1e3"_s, u"-"_s, u"x"_s, u"0"_s}});
    // In a part row "1e3" passes as a number while "-" and "x" are emptied; the grain cell is not
    // checked.
    TBLL::CheckEleRow(parts, 0);
    EXPECT_EQ(parts.Cell(0, EleCol::Length), u"1e3"_s);
    EXPECT_EQ(parts.Cell(0, EleCol::Width), u""_s);
    EXPECT_EQ(parts.Cell(0, EleCol::Count), u""_s);
    EXPECT_EQ(parts.Cell(0, EleCol::Grain), u"0"_s);
}

TEST(InputRules, WhatCountsAsAChange)
{
    const TD2RRawArr raws = {{1, "白玻", "-1", "", 0, 2440, 1830, 5, 0}};
    TD2RRawArr other = raws;
    other[0].Name = "白玻 ";
    // Two empty lists are equal; an empty list against a filled one is a change.
    EXPECT_FALSE(TBLL::RawChanged({}, {}));
    EXPECT_FALSE(TBLL::RawChanged(raws, raws));
    // A trailing blank in a name is a change.
    EXPECT_TRUE(TBLL::RawChanged(raws, other));
    EXPECT_TRUE(TBLL::RawChanged(raws, {}));
    const TD2REleArr eles = {{1, "Door", "", 800, 300, 2, 1}};
    TD2REleArr case_ = eles;
    case_[0].Name = "door";
    // Names compare with case, so "door" differs from "Door".
    EXPECT_TRUE(TBLL::EleChanged(eles, case_));
    EXPECT_FALSE(TBLL::EleChanged(eles, eles));

    const TD2RPrm base;
    const struct {
        const char* what;
        void (*change)(TD2RPrm&);
        bool changed;
    } fields[] = {
        {"OptTm", [](TD2RPrm& p) { p.OptTm = 90; }, false}, {"BinL", [](TD2RPrm& p) { p.BinL = 1; }, false},
        {"BinW", [](TD2RPrm& p) { p.BinW = 1; }, false},    {"lingyin", [](TD2RPrm& p) { p.lingyin = 1; }, false},
        {"WenLu", [](TD2RPrm& p) { p.WenLu = 1; }, false},  {"wucha", [](TD2RPrm& p) { p.wucha = 2; }, true},
        {"PriCut", [](TD2RPrm& p) { p.PriCut = 1; }, true}, {"Blade", [](TD2RPrm& p) { p.Blade = 0.5; }, true},
        {"EdgB", [](TD2RPrm& p) { p.EdgB = 5; }, true},     {"LayOut", [](TD2RPrm& p) { p.LayOut = 2; }, true},
        {"Search", [](TD2RPrm& p) { p.Search = 1; }, true},
    };
    // Only wucha, PriCut, Blade, EdgB, LayOut and Search count as a change of settings; OptTm,
    // BinL, BinW, lingyin and WenLu do not.
    for (const auto& f : fields) {
        TD2RPrm p = base;
        f.change(p);
        EXPECT_EQ(TBLL::PrmChanged(base, p), f.changed) << f.what;
    }
}

TEST(InputRules, SettingsNumbersOutsideTheirRulesAreRefusedByName)
{
    const QString tolerance = u"“切割误差”必须是 0 到 10 之间的整数。"_s;
    const QString kerf = u"“刀口损耗”必须是 0 到 100 之间的数值。"_s;
    const QString rows = u"“原材表格行数”必须是 1 到 10000 之间的整数。"_s;
    const struct {
        const char* column;
        QString text;
        QString refusal; // empty: stored
    } cases[] = {
        {"wucha", u"0"_s, {}},
        {"wucha", u"10"_s, {}},
        {"wucha", u" +7 "_s, {}},
        {"wucha", u""_s, {}},
        {"wucha", u"   "_s, {}}, // the fallback applies
        {"wucha", u"11"_s, tolerance},
        {"wucha", u"-1"_s, tolerance},
        {"wucha", u"1.5"_s, tolerance},
        {"wucha", u"1e1"_s, tolerance},
        {"wucha", u"１"_s, tolerance}, // a full-width digit is no number anywhere else either
        {"wucha", u"1 0"_s, tolerance},
        {"wucha", u"99999999999"_s, tolerance},
        {"Blade", u"2.5"_s, {}},
        {"Blade", u"100"_s, {}},
        {"Blade", u"0"_s, {}},
        {"Blade", u"100.01"_s, kerf},
        {"Blade", u"-0.5"_s, kerf},
        {"Blade", u"nan"_s, kerf},
        {"Blade", u"inf"_s, kerf},
        {"Blade", u"3mm"_s, kerf},
        {"BinL", u"100000"_s, {}},
        {"BinL", u"100001"_s, u"“余料可再利用尺寸（长）”必须是 0 到 100000 之间的整数。"_s},
        {"BinW", u"-1"_s, u"“余料可再利用尺寸（宽）”必须是 0 到 100000 之间的整数。"_s},
        {"EdgT", u"1000"_s, {}},
        {"EdgT", u"1001"_s, u"“板料周边损耗（上）”必须是 0 到 1000 之间的整数。"_s},
        {"EdgB", u"2.5"_s, u"“板料周边损耗（下）”必须是 0 到 1000 之间的整数。"_s},
        {"EdgL", u"-3"_s, u"“板料周边损耗（左）”必须是 0 到 1000 之间的整数。"_s},
        {"EdgR", u"x"_s, u"“板料周边损耗（右）”必须是 0 到 1000 之间的整数。"_s},
        {"rawRC", u"1"_s, {}},
        {"rawRC", u"10000"_s, {}},
        {"rawRC", u"0"_s, rows},
        {"rawRC", u"10001"_s, rows},
        {"eleRC", u"5000000"_s, u"“零件表格行数”必须是 1 到 10000 之间的整数。"_s},
    };
    // An empty result means the text is accepted, blank text included since a fallback applies;
    // whole-number settings refuse fractions, exponents, inner blanks, full-width digits and
    // values too large, while Blade takes decimals from 0 to 100 but not nan, inf or a unit.
    for (const auto& c : cases)
        EXPECT_EQ(TBLL::SettingRefusal(QString::fromLatin1(c.column), c.text), c.refusal)
            << c.column << " " << c.text.toStdString();
    // A column with no rule throws std::invalid_argument instead of returning a text.
    EXPECT_THROW(TBLL::SettingRefusal(u"OptTm"_s, u"10"_s), std::invalid_argument);
}

// A failed comparison of messages shows their words, not their bytes.
TEST(FailureOutput, QtTextsPrintAsQuotedText)
{
    // QtPrinters prints a QString as quoted text, writing CR, LF, quotes and backslashes as C
    // escapes.
    EXPECT_EQ(::testing::PrintToString(u"玻璃"_s), "\"玻璃\"");
    EXPECT_EQ(::testing::PrintToString(u"第 1 行\r\n\"宽\"\\"_s), R"("第 1 行\r\n\"宽\"\\")");
    // A list prints in braces and a null QString as an empty quoted text; a byte array prints
    // bytes outside ASCII and the tab as escapes.
    EXPECT_EQ(::testing::PrintToString(QStringList{u"白玻"_s, QString()}), R"({ "白玻", "" })");
    // A byte array may hold GBK: byte by byte.
    EXPECT_EQ(::testing::PrintToString(QByteArray("\xB2\xA3\xC1\xA7 ok\t")), R"("\xB2\xA3\xC1\xA7 ok\t")");
}

// Rows from a spreadsheet fill the list from its first row; rows the input
// rules refuse, and rows below the last, are left out with the reason and
// the row they had in the file; the rows read as the calculation reads them.
TEST(InputRules, ImportedRowsFillTheListAndRefusedOnesAreNamed)
{
    // roles holds, for each list column in the order name, remark, length, width, count, grain,
    // the file column that fills it, or -1 for none; here the remark has no file column.
    TRecordingDialogs dialogs;
    // File columns: name, length, width, qty, grain; roles 名称 备注 长 宽 数量 有纹路.
    const QList<int> roles = {0, -1, 1, 2, 3, 4};
    // Rows are numbered in the file from the last FillFromRows argument, 2 here: 窗 is file row 3,
    // 柜 row 4, 镜 row 6 and 屏 row 8.
    const QList<QStringList> rows = {
        {u"门"_s, u"800"_s, u"600"_s, u"2"_s, u"是"_s},     {u"窗"_s, u"abc"_s, u"500"_s, u"1"_s, QString()},
        {u"柜"_s, u"1200"_s, QString(), u"1"_s, QString()}, {u"板"_s, u"900"_s, u"450"_s, QString(), u"0"_s},
        {u"镜"_s, u"700"_s, u"300"_s, u"-1"_s, QString()},  {u"台"_s, u"980"_s, u"560"_s, u"3"_s, u"√"_s},
        {u"屏"_s, u"1850"_s, u"900"_s, u"1"_s, QString()}};
    // Three table rows, the first two holding old entries that the import overwrites.
    TPlainTable parts = Parts({{u"旧"_s, u""_s, u"1"_s, u"1"_s, u"1"_s}, {u"旧"_s, u""_s, u"1"_s, u"1"_s, u"1"_s}}, 3);
    // Accepted rows fill from the first table row: 门, 板 and 台; 屏 finds no row left.
    const QStringList leftOut = TBLL::FillFromRows(parts, rows, roles, false, 2);
    ASSERT_EQ(leftOut.size(), 4) << leftOut.join(u'\n').toStdString();
    EXPECT_TRUE(leftOut[0].startsWith(u"第 3 行："_s) && leftOut[0].contains(u"“abc” 不是有效的数字"_s))
        << leftOut[0].toStdString();
    // 柜 has no width.
    EXPECT_EQ(leftOut[1], u"第 4 行：长、宽或数量是空的"_s);
    EXPECT_TRUE(leftOut[2].startsWith(u"第 6 行：数量"_s)) << leftOut[2].toStdString();
    EXPECT_EQ(leftOut[3], u"第 8 行：表格的行数不够"_s);

    TPlainTable sheets = Sheets({});
    const Read read = ReadBoth(sheets, parts);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.eles.size(), 3u);
    EXPECT_EQ(read.eles[0].Name, "门");
    EXPECT_EQ(read.eles[0].NoGrain, 0); // ticked
    EXPECT_EQ(read.eles[1].Name, "板");
    EXPECT_EQ(read.eles[1].Count, 1); // an empty quantity is one piece
    // The file's "0" left 板 with NoGrain 1, while "是" counted as ticked.
    EXPECT_EQ(read.eles[1].NoGrain, 1);
    EXPECT_EQ(read.eles[2].Name, "台");
    EXPECT_TRUE(dialogs.Infos.isEmpty());

    // Sheets without a quantity column have as many as needed.
    TPlainTable list = Sheets({}, 2);
    // With -1 in the count role the sheet count becomes 999999; the price comes from file column
    // 3.
    EXPECT_TRUE(TBLL::FillFromRows(list, {{u"白玻"_s, u"2440"_s, u"1830"_s, u"35"_s}}, {0, -1, 1, 2, 3, -1}, true, 1)
                    .isEmpty());
    EXPECT_EQ(list.Cell(0, RawCol::Count), u"999999"_s);
    EXPECT_EQ(list.Cell(0, RawCol::Price), u"35"_s);
    // Only one file row, so the second table row stays empty.
    EXPECT_EQ(list.Cell(1, RawCol::Name), QString());
}
