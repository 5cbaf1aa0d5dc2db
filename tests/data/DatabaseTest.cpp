/*
 * Checks the program's database layer on the database of a test home: statements run with text
 * parameters through ExecStatement and through the step-wise SetSQL, SetParam and ExecCommon,
 * selects are read through OpenQuery, settings pass through TBLL's read and save methods, and
 * older files are brought up to the current version when TsysData opens them. The Database fixture
 * owns the dialog recorder, the home and the data object. Members are built in declaration order
 * and destroyed in reverse, so the recorder is in place before the data object and outlives it.
 * Rows flattens a result to one '|'-joined text per row, so whole rows compare in one expectation.
 * The DatabaseFile tests build the same three objects by hand where the file must be missing,
 * altered or foreign before it is opened.
 */
#include "common/DatabaseFile.h"
#include "common/QtPrinters.h"
#include "common/RecordingDialogs.h"
#include "common/SeamTwins.h"
#include "common/TestHome.h"
#include "data/DbSchema.h"
#include "data/DbStatements.h"
#include "data/UnitBLL.h"
#include "data/UnitData.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

class Database : public ::testing::Test {
protected:
    // Collects the info and error messages the code under test shows, so a test can count them or
    // check their text.
    TRecordingDialogs m_dialogs;
    // Holds the database file at DatabasePath; built with no argument the file is present, built
    // with false it is not.
    TTestHome m_home;
    TsysData m_data;

    // True when the statement changed a row, false when it matched none; a statement the database
    // refuses throws TDbError instead, as the second test shows.
    static bool Run(const QString& sql, const QMap<QString, QString>& params = {})
    {
        return ExecStatement(sql, params);
    }
    // The rows of a SELECT, each as its columns' texts joined by "|".
    static QStringList Rows(const QString& sql)
    {
        // A select that cannot run gives an inactive query and one info message, so the check
        // below only marks the test failed and the loop then reads nothing.
        const auto q = OpenQuery(sql);
        EXPECT_TRUE(q->isActive()) << sql.toStdString();
        QStringList rows;
        while (q->isActive() && q->next()) {
            QStringList cells;
            // The column count comes from the query's record, so SELECT * yields every column in
            // table order.
            for (int c = 0; c < q->record().count(); ++c)
                cells << q->value(c).toString();
            rows << cells.join(u'|');
        }
        return rows;
    }
};

// A record's texts as "column=text" lines, for a readable failure.
std::string Lines(const QMap<QString, QString>& texts)
{
    // QMap iterates in key order, so two maps with the same keys give their lines in the same
    // order and compare line by line.
    QString lines;
    for (auto it = texts.begin(); it != texts.end(); ++it)
        lines += it.key() + u'=' + it.value() + u'\n';
    return lines.toStdString();
}

// Joins each material to its category on cateID; tests append " AND ..." to narrow it, which works
// because the text ends inside the WHERE clause.
const QString MaterialSelect = u"SELECT ylID,ylCode,ylName,length,width,houdu,color,kcl,bz,isComUse,fxYlinfo.cateID,"
                               "cateName,price FROM fxYlinfo,fxYlCate WHERE fxYlinfo.cateID=fxYlCate.cateID"_s;

} // namespace

TEST_F(Database, EveryStatementOfTheProgramRunsWithTextParameters)
{
    // The stamp serves as a material code and must reappear unchanged in the stock view below; its
    // 14 characters run from year to second.
    const QString stamp = NowStamp();
    ASSERT_EQ(stamp.size(), 14);
    const struct {
        QString sql;
        QMap<QString, QString> params;
        // Whether the statement is expected to change a row: Run's result, not whether the
        // statement ran.
        bool affected;
    } changes[] = {
        {u"INSERT INTO fxYlcate(cateName) VALUES(:cateName)"_s, {{u"cateName"_s, u"浮法玻璃"_s}}, true},
        {u"UPDATE fxYlcate SET cateName=:cateName WHERE cateID=:cateID"_s,
         {{u"cateName"_s, u"浮法白玻"_s}, {u"cateID"_s, u"1"_s}},
         true},
        {u"INSERT INTO fxYlinfo(cateID,ylCode,ylName,length,kcl,color,bz,isComUse,width,houdu,price) "
         "VALUES(:cateID,:ylCode,:ylName,:length,:kcl,:color,:bz,:isComUse,:width,:houdu,:price)"_s,
         {{u"cateID"_s, u"1"_s},
          {u"ylCode"_s, stamp},
          {u"ylName"_s, u"白玻 5mm"_s},
          {u"length"_s, u"2440"_s},
          {u"kcl"_s, u"20"_s},
          {u"color"_s, u"白"_s},
          {u"bz"_s, u"第一行\r\n第二行"_s},
          {u"isComUse"_s, u"1"_s},
          {u"width"_s, u"1830"_s},
          {u"houdu"_s, u"5"_s},
          {u"price"_s, u"35.5"_s}},
         true},
        {u"INSERT INTO fxYlinfo(cateID,ylCode,ylName,length,width,kcl,color,bz) "
         "VALUES(:cateID,:ylCode,:ylName,:length,:width,:kcl,:color,:bz)"_s,
         {{u"cateID"_s, u"1"_s},
          {u"ylCode"_s, u"A2"_s},
          {u"ylName"_s, u"超白 8mm"_s},
          {u"length"_s, u"3300"_s},
          {u"width"_s, u"2440.5"_s},
          {u"kcl"_s, u"5"_s},
          {u"color"_s, u""_s},
          {u"bz"_s, u""_s}},
         true},
        {u"UPDATE fxYlinfo SET cateID=:cateID,ylCode=:ylCode,ylName=:ylName,length=:length,kcl=:kcl,color=:color,"
         "bz=:bz,isComUse=:isComUse,width=:width,houdu=:houdu,price=:price WHERE ylID="_s +
             u"2"_s,
         {{u"cateID"_s, u"1"_s},
          {u"ylCode"_s, u"A2"_s},
          {u"ylName"_s, u"超白 8mm"_s},
          {u"length"_s, u"3300"_s},
          {u"kcl"_s, u"6"_s},
          {u"color"_s, u"超白"_s},
          {u"bz"_s, u""_s},
          {u"isComUse"_s, u"0"_s},
          {u"width"_s, u"2440"_s},
          {u"houdu"_s, u"8"_s},
          {u"price"_s, u"80"_s}},
         true},
        {u"UPDATE fxYlinfo SET kcl=kcl-:kcl WHERE ylID=:ylID"_s, {{u"kcl"_s, u"3"_s}, {u"ylID"_s, u"1"_s}}, true},
        {u"INSERT INTO fxYuliao(ylID,kcl,length,width) VALUES(:ylID,:kcl,:length,:width)"_s,
         {{u"ylID"_s, u"1"_s}, {u"kcl"_s, u"2"_s}, {u"length"_s, u"800"_s}, {u"width"_s, u"600"_s}},
         true},
        {u"UPDATE fxYuliao SET kcl=kcl+:kcl WHERE ylID=:ylID AND length=:length AND width=:width"_s,
         {{u"kcl"_s, u"3"_s}, {u"ylID"_s, u"1"_s}, {u"length"_s, u"800"_s}, {u"width"_s, u"600"_s}},
         true},
        {u"UPDATE fxYuliao SET kcl=kcl+:kcl WHERE ylID=:ylID AND length=:length AND width=:width"_s,
         {{u"kcl"_s, u"3"_s}, {u"ylID"_s, u"1"_s}, {u"length"_s, u"600"_s}, {u"width"_s, u"800"_s}},
         false},
        {u"INSERT INTO fxYuliao(ylID,kcl,length,width) VALUES(:ylID,:kcl,:length,:width)"_s,
         {{u"ylID"_s, u"1"_s}, {u"kcl"_s, u"1"_s}, {u"length"_s, u"1500"_s}, {u"width"_s, u"400"_s}},
         true},
        {u"UPDATE fxYuliao SET kcl=:kcl WHERE ID=:ID"_s, {{u"kcl"_s, u"4"_s}, {u"ID"_s, u"2"_s}}, true},
        {DbStatements::PrmUpdate, TBLL::PrmTexts(TD2RPrm{}), true},
        {DbStatements::PnlWidthUpdate, {{u"PnlWidth"_s, u"300"_s}}, true},
        {DbStatements::ShowSetUpdate.arg(u"ShowDemo"_s), {{u"val"_s, u"1"_s}}, true},
        {u"UPDATE labmdal SET paperW=:paperW,paperH=:paperH,lbRow=:lbRow,lbCol=:lbCol,marLeft=:marLeft,"
         "marTop=:marTop,spCol=:spCol, spRow=:spRow WHERE mdID="_s +
             u"5"_s,
         {{u"paperW"_s, u"210"_s},
          {u"paperH"_s, u"297"_s},
          {u"lbRow"_s, u"10"_s},
          {u"lbCol"_s, u"4"_s},
          {u"marLeft"_s, u"5"_s},
          {u"marTop"_s, u"5"_s},
          {u"spCol"_s, u"2"_s},
          {u"spRow"_s, u"2"_s}},
         true},
        {u"DELETE FROM lblmx WHERE mdID="_s + u"5"_s, {}, false}, // an empty template has no objects
        {u"INSERT INTO lblmx(mdID,lbType,px1,py1,px2,py2,content,fsize) "
         "VALUES(:mdID,:lbType,:px1,:py1,:px2,:py2,:content,:fsize)"_s,
         {{u"mdID"_s, u"5"_s},
          {u"lbType"_s, u"2"_s},
          {u"px1"_s, u"10"_s},
          {u"py1"_s, u"12"_s},
          {u"px2"_s, u"50"_s},
          {u"py2"_s, u"30"_s},
          {u"content"_s, u"字段1"_s},
          {u"fsize"_s, u"9"_s}},
         true},
        {u"DELETE FROM lblmx WHERE mdID="_s + u"5"_s, {}, true},
    };
    // Order matters: later entries use the IDs the earlier inserts created, starting from 1, and
    // stock figures add up: material 1 goes 20 − 3 = 17, remnant 800×600 goes 2 + 3 = 5, the
    // 600×800 update matches no row, and remnant 2 is set to 4.
    for (const auto& c : changes)
        EXPECT_EQ(Run(c.sql, c.params), c.affected) << c.sql.toStdString();
    // Saving the default configuration texts must still report a changed row.
    EXPECT_EQ(Run(DbStatements::ConfigUpdate, TBLL::ConfigTexts(TConfig{})), true);

    // What the reads see of it, both letter cases of the category table and
    // the capitalised From included.
    EXPECT_EQ(Rows(u"SELECT cateID,cateName FROM fxYlCate"_s), QStringList{u"1|浮法白玻"_s});
    // Both inserted materials, each joined to its category.
    EXPECT_EQ(Rows(MaterialSelect).size(), 2);
    const QStringList one = Rows(MaterialSelect + u" AND fxYlinfo.cateID="_s + u"1"_s);
    ASSERT_EQ(one.size(), 2);
    EXPECT_TRUE(one[0].startsWith(u"1|"_s));
    // Material 1 after the stock update: 17 in stock, the remark's CR LF kept, isComUse 1,
    // category 1 with its renamed name, and the price as stored.
    EXPECT_TRUE(one[0].contains(u"|17|第一行\r\n第二行|1|1|浮法白玻|35.5"_s)) << one[0].toStdString();
    // The second material's width 2440.5 was overwritten with 2440 by the later update, and its
    // stock is 6.
    EXPECT_TRUE(one[1].contains(u"|3300|2440|8|超白|6|"_s)) << one[1].toStdString();
    // Both remnants of material 1, 800×600 and 1500×400.
    EXPECT_EQ(Rows(u"SELECT ID,ylCode,ylName,length,width,kcl From vYuliao WHERE ylID="_s + u"1"_s).size(), 2);
    // The expected order puts the two materials before the remnants, each group longest first;
    // remnants show "Y" before their ID and take the code, name, houdu, price, category and color
    // of material 1.
    EXPECT_EQ(Rows(u"SELECT ylID,ylCode,ylName,length,width,houdu,price,kcl,cateName,color FROM vYCKC "
                   "ORDER BY YI,length DESC"_s),
              (QStringList{u"2|A2|超白 8mm|3300|2440|8|80|6|浮法白玻|超白"_s,
                           u"1|%1|白玻 5mm|2440|1830|5|35.5|17|浮法白玻|白"_s.arg(stamp),
                           u"Y2|%1|白玻 5mm|1500|400|5|35.5|4|浮法白玻|白"_s.arg(stamp),
                           u"Y1|%1|白玻 5mm|800|600|5|35.5|5|浮法白玻|白"_s.arg(stamp)}));
    // Material 1 and its two remnants contain the text and the other material's name does not, so
    // 3.
    EXPECT_EQ(Rows(u"SELECT ylID,ylCode,ylName,length,width,houdu,price,kcl,cateName,color FROM vYCKC "
                   "WHERE ylName LIKE '%"_s +
                   u"白玻"_s + u"%' ORDER BY YI,length DESC"_s)
                  .size(),
              3);
    // Both material names contain the character and no remnant is counted, so this view lists
    // materials only.
    EXPECT_EQ(Rows(u"SELECT ylID,ylCode,ylName,length,width,houdu,price,kcl,cateName,color FROM vYuanliao "
                   "WHERE ylName LIKE '%"_s +
                   u"白"_s + u"%' ORDER BY YI,length DESC"_s)
                  .size(),
              2);
    EXPECT_EQ(Rows(DbStatements::LabelModelSelect).size(), 7);
    // Template 5 as the earlier update left it: 210 by 297, 10 rows by 4 columns, margins 5 and
    // gaps 2.
    EXPECT_EQ(Rows(u"SELECT * FROM labmdal WHERE mdID="_s + u"5"_s),
              QStringList{u"5|自定义模板一|210|297|10|4|5|5|2|2"_s});
    // Clearing template 5's objects left template 1's in place.
    EXPECT_FALSE(Rows(u"SELECT * FROM lblmx WHERE mdID="_s + u"1"_s).isEmpty());
    EXPECT_EQ(Rows(DbStatements::ShowSetSelect), QStringList{u"1|1|1|1|1|0"_s});
    EXPECT_EQ(Rows(DbStatements::PrmSelect).size(), 1);
    EXPECT_EQ(Rows(DbStatements::ConfigSelect).size(), 1);

    // Each delete removes one existing row, so each reports a change.
    const QStringList deletes = {u"DELETE FROM fxYuliao WHERE ID="_s + u"1"_s,
                                 u"DELETE FROM fxYlinfo WHERE ylID="_s + u"2"_s,
                                 u"DELETE FROM fxYlcate WHERE cateID="_s + u"1"_s};
    for (const QString& del : deletes)
        EXPECT_TRUE(Run(del)) << del.toStdString();
    // A remnant outlives its deleted material in the remnant view.
    EXPECT_TRUE(Run(u"DELETE FROM fxYlinfo WHERE ylID="_s + u"1"_s));
    // Only remnant 2 is left for material 1, and the view still lists it after material 1 is gone.
    EXPECT_EQ(Rows(u"SELECT ID,ylCode,ylName,length,width,kcl From vYuliao WHERE ylID="_s + u"1"_s).size(), 1);
    EXPECT_TRUE(m_dialogs.Infos.isEmpty());
}

TEST_F(Database, ARefusedStatementChangesNothingAndIsNoSuccess)
{
    const QString insert = u"INSERT INTO fxYlinfo(cateID,ylCode,ylName,length,width,kcl,color,bz) "
                           "VALUES(:cateID,:ylCode,:ylName,:length,:width,:kcl,:color,:bz)"_s;
    QMap<QString, QString> values = {{u"cateID"_s, u"1"_s},   {u"ylCode"_s, u"A"_s},  {u"ylName"_s, u"白玻"_s},
                                     {u"length"_s, u"12a"_s}, {u"width"_s, u"600"_s}, {u"kcl"_s, u"3"_s},
                                     {u"color"_s, u""_s},     {u"bz"_s, u""_s}};
    // "12a" cannot be stored in the length column, so the insert throws.
    EXPECT_THROW(Run(insert, values), TDbError);
    values[u"length"_s] = u"1200"_s;
    values[u"kcl"_s] = u"2.5"_s; // a whole number column takes no fraction
    EXPECT_THROW(Run(insert, values), TDbError);
    // Neither refused insert left a row behind.
    EXPECT_TRUE(Rows(u"SELECT * FROM fxYlinfo"_s).isEmpty());

    // There is no material 99: the update runs but changes nothing, which is false rather than an
    // error.
    EXPECT_FALSE(
        Run(u"UPDATE fxYlinfo SET kcl=kcl-:kcl WHERE ylID=:ylID"_s, {{u"kcl"_s, u"1"_s}, {u"ylID"_s, u"99"_s}}));
    // An unknown table throws TDbError and, unlike a failed select, shows no message, as the
    // single message counted below proves.
    EXPECT_THROW(Run(u"UPDATE fxNothing SET a=:a"_s, {{u"a"_s, u"1"_s}}), TDbError);
    // Sets up the statement for the step-wise path; its marker is named val, as the first test
    // binds it.
    SetSQL(DbStatements::ShowSetUpdate.arg(u"ShowXH"_s));
    EXPECT_THROW(SetParam(u"value"_s, u"1"_s), TDbError); // no such marker
    EXPECT_THROW(ExecCommon(), TDbError);                 // a marker without a value
    // A select that cannot run says so once and hands back an unopened query.
    EXPECT_FALSE(OpenQuery(u"SELECT * FROM fxNothing"_s)->isActive());
    // Only the failed select produced a message; the thrown errors above added none.
    ASSERT_EQ(m_dialogs.Infos.size(), 1);
    EXPECT_TRUE(m_dialogs.Infos.front().startsWith(DbFailMessage));
    EXPECT_TRUE(m_dialogs.Infos.front().contains(u"fxNothing"_s)); // the database's reason
}

TEST_F(Database, SettingsReadAndWrite)
{
    TBLL bll;
    // A fresh home reads the built-in defaults for all three settings records.
    EXPECT_EQ(bll.ReadPrm(), TD2RPrm{});
    EXPECT_EQ(bll.ReadConfig(), TConfig{});
    EXPECT_EQ(bll.ReadShowSet(), TShowSet{});

    TD2RPrm prm;
    prm.OptTm = 40;
    prm.Blade = 3.5;
    prm.PriCut = 2;
    prm.FirCut = 1;
    prm.LayOut = 2;
    prm.EdgL = 12;
    prm.BinW = 250;
    prm.lingyin = 1;
    prm.wucha = 2;
    prm.Search = 1;
    EXPECT_TRUE(bll.SavePrm(TBLL::PrmTexts(prm)));
    // The record's choices are stored one higher: PriCut 2, FirCut 1 and LayOut 2 become 3, 2 and
    // 3, while Search 1 stays 1.
    EXPECT_EQ(Rows(u"SELECT PriCut,FirCut,LayOut,Search FROM fxPrm"_s), QStringList{u"3|2|3|1"_s});
    // Reading back turns the stored choices into the record's values again.
    EXPECT_EQ(bll.ReadPrm(), prm);

    TConfig config;
    config.rawRC = 80;
    config.eleName = u"零件名"_s;
    config.eleShowWL = 0;
    EXPECT_TRUE(bll.SaveConfig(TBLL::ConfigTexts(config)));
    // The panel width is saved by its own statement, apart from the rest of the configuration, and
    // must then read back with it.
    EXPECT_TRUE(bll.SavePnlWidth(321));
    config.PnlWidth = 321;
    EXPECT_EQ(bll.ReadConfig(), config);

    EXPECT_TRUE(bll.SaveShowSet(u"ShowBin"_s, false));
    EXPECT_EQ(bll.ReadShowSet().ShowBin, 0);
    EXPECT_THROW(bll.SaveShowSet(u"ShowBin=1;--"_s, true), TDbError);

    // A settings box holding a text that is no number: refused, nothing stored.
    QMap<QString, QString> texts = TBLL::PrmTexts(TD2RPrm{});
    texts[u"Blade"_s] = u"3mm"_s;
    EXPECT_THROW(bll.SavePrm(texts), TDbError);
    // The refused save left the values saved earlier in place.
    EXPECT_EQ(bll.ReadPrm(), prm);
    // The refusals came as exceptions, with no message shown.
    EXPECT_TRUE(m_dialogs.Infos.isEmpty());
}

TEST_F(Database, StoredChoicesMapOntoTheRecord)
{
    const struct {
        const char* stored;
        uint8_t read;
    } cases[] = {{"1", 0}, {"2", 1}, {"3", 2}, {"0", 0}, {"7", 0}};
    TBLL bll;
    for (const auto& c : cases) {
        // One value goes into all three choice columns so each reads through the same mapping: 1
        // to 3 become 0 to 2, while 0 and 7, outside that range, read as 0.
        ASSERT_TRUE(
            Run(u"UPDATE fxPrm SET PriCut=:v, FirCut=:v, LayOut=:v"_s, {{u"v"_s, QString::fromLatin1(c.stored)}}));
        const TD2RPrm prm = bll.ReadPrm();
        EXPECT_EQ(prm.PriCut, c.read) << c.stored;
        EXPECT_EQ(prm.FirCut, c.read) << c.stored;
        EXPECT_EQ(prm.LayOut, c.read) << c.stored;
    }
    // The search is stored as the record holds it; one this program does not know is the standard one.
    const struct {
        const char* stored;
        uint8_t read;
    } searches[] = {{"0", 0}, {"1", 1}, {"2", 0}, {"-1", 0}};
    for (const auto& c : searches) {
        // wucha is set to 4 so the check below shows the row was still read when the stored search
        // was unknown.
        ASSERT_TRUE(Run(u"UPDATE fxPrm SET Search=:v, wucha=4"_s, {{u"v"_s, QString::fromLatin1(c.stored)}}));
        const TD2RPrm prm = bll.ReadPrm();
        EXPECT_EQ(prm.Search, c.read) << c.stored;
        EXPECT_EQ(prm.wucha, 4) << c.stored; // the rest of the row is read
    }
}

TEST_F(Database, SettingsStoredOutOfRangeReadAsUsable)
{
    // Each case stores one damaged value and names the value read back: wucha is held to 0–10
    // (1000 reads 10, −3 reads 0), negative Blade and edge values read 0 while 250 and 5000 are
    // kept, rawRC outside 1–10000 reads 50 and eleRC outside it reads 500.
    const struct {
        const char* table;
        const char* column;
        const char* stored;
        const char* read;
    } cases[] = {
        {"fxPrm", "wucha", "1000", "10"},       {"fxPrm", "wucha", "-3", "0"},
        {"fxPrm", "wucha", "10", "10"},         {"fxPrm", "Blade", "-2.5", "0"},
        {"fxPrm", "Blade", "250", "250"},       {"fxPrm", "EdgT", "-1", "0"},
        {"fxPrm", "EdgB", "-1", "0"},           {"fxPrm", "EdgL", "-1", "0"},
        {"fxPrm", "EdgR", "-1", "0"},           {"fxPrm", "EdgR", "5000", "5000"},
        {"DispSet", "rawRC", "5000000", "50"},  {"DispSet", "rawRC", "0", "50"},
        {"DispSet", "rawRC", "10000", "10000"}, {"DispSet", "eleRC", "-1", "500"},
        {"DispSet", "eleRC", "10001", "500"},   {"DispSet", "eleRC", "1", "1"},
    };
    TBLL bll;
    for (const auto& c : cases) {
        // Beside values that are not the defaults, which must survive the repair.
        TD2RPrm prm;
        prm.OptTm = 40;
        prm.Blade = 3;
        // Saved anew in every round, so the damage the previous case wrote is gone.
        ASSERT_TRUE(bll.SavePrm(TBLL::PrmTexts(prm)));
        TConfig config;
        config.eleName = u"零件名"_s;
        config.rawRC = 80;
        ASSERT_TRUE(bll.SaveConfig(TBLL::ConfigTexts(config)));
        const QString table = QString::fromLatin1(c.table);
        const QString column = QString::fromLatin1(c.column);
        // The table and column come from the case list and are joined into the statement text;
        // only the value is a parameter.
        ASSERT_TRUE(
            Run(u"UPDATE "_s + table + u" SET "_s + column + u"=:v"_s, {{u"v"_s, QString::fromLatin1(c.stored)}}));

        // The expected texts are the saved ones with only the damaged column changed to its
        // repaired value.
        QMap<QString, QString> expected = table == u"fxPrm"_s ? TBLL::PrmTexts(prm) : TBLL::ConfigTexts(config);
        expected[column] = QString::fromLatin1(c.read);
        const QMap<QString, QString> read =
            table == u"fxPrm"_s ? TBLL::PrmTexts(bll.ReadPrm()) : TBLL::ConfigTexts(bll.ReadConfig());
        EXPECT_EQ(Lines(read), Lines(expected)) << c.column << "=" << c.stored;
    }
    EXPECT_TRUE(m_dialogs.Infos.isEmpty());
}

TEST_F(Database, ConfigurationTablesWithoutARowGiveTheDefaults)
{
    TBLL bll;
    // A non-default OptTm first, so reading the defaults below proves the deleted row is no longer
    // read.
    EXPECT_TRUE(bll.SavePrm(TBLL::PrmTexts([] {
        TD2RPrm p;
        p.OptTm = 70;
        return p;
    }())));
    for (const char* table : {"fxPrm", "DispSet", "ShowSet"}) {
        // A bare query on the current connection, so the rows go without passing the program's
        // statement layer.
        QSqlQuery q(TsysData::Current().Connection());
        ASSERT_TRUE(q.exec(u"DELETE FROM "_s + QLatin1StringView(table)));
    }
    EXPECT_EQ(bll.ReadPrm(), TD2RPrm{});
    EXPECT_EQ(bll.ReadConfig(), TConfig{});
    EXPECT_EQ(bll.ReadShowSet(), TShowSet{});
    // Saving against an empty table changes no row: no success.
    EXPECT_FALSE(bll.SavePrm(TBLL::PrmTexts(TD2RPrm{})));
    // The panel width update also matches no row and reports false.
    EXPECT_FALSE(bll.SavePnlWidth(300));
    // An empty table is no error: no message was shown.
    EXPECT_TRUE(m_dialogs.Infos.isEmpty());
}

TEST(DatabaseFile, AMissingDatabaseIsReportedOnceWithItsPathAndNeverCreated)
{
    TRecordingDialogs dialogs;
    // false: the home has no database file.
    TTestHome home(false);
    TsysData data;
    TBLL bll;
    // Each read falls back to its defaults while the file is missing.
    EXPECT_EQ(bll.ReadPrm(), TD2RPrm{});
    EXPECT_EQ(bll.ReadConfig(), TConfig{});
    EXPECT_EQ(bll.ReadShowSet(), TShowSet{});
    // Three failed reads, yet a single message.
    ASSERT_EQ(dialogs.Infos.size(), 1);
    EXPECT_TRUE(dialogs.Infos.front().startsWith(DbFailMessage));
    EXPECT_TRUE(dialogs.Infos.front().contains(home.DatabasePath())) << dialogs.Infos.front().toStdString();
    EXPECT_TRUE(dialogs.Infos.front().contains(u"找不到数据库文件"_s));
    // Writes are refused with TDbError instead.
    EXPECT_THROW(bll.SavePnlWidth(100), TDbError);
    // The failed opens created no file.
    EXPECT_FALSE(QFile::exists(home.DatabasePath()));

    // The file arriving later (a restore) is picked up by the next read.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KAVO_BIN_DIR "/KAVODB.mdb"), home.DatabasePath()));
    // Owner read and write, so the copy is writable whatever permissions it came with.
    QFile::setPermissions(home.DatabasePath(), QFile::ReadOwner | QFile::WriteOwner);
    // The next write opens the file that arrived and succeeds.
    EXPECT_TRUE(bll.SavePnlWidth(100));
}

TEST(DatabaseFile, TheShippedDatabaseHoldsTheDefaultsAndTheTemplates)
{
    // The shipped file's bytes, or an empty array when it cannot be opened; read before and after
    // the test.
    const auto shipped = [] {
        QFile f(QStringLiteral(KAVO_BIN_DIR "/KAVODB.mdb"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = shipped();
    TRecordingDialogs dialogs;
    TTestHome home;
    TsysData data;
    QSqlQuery q(data.Connection());
    // Opens the connection before the bare queries below use it.
    ASSERT_TRUE(data.EnsureOpen());
    ASSERT_TRUE(q.exec(u"PRAGMA user_version"_s) && q.next());
    // The home's file is at the current schema version.
    EXPECT_EQ(q.value(0).toInt(), TDbSchema::Version);
    ASSERT_TRUE(q.exec(u"SELECT PriCut,FirCut,LayOut,lingyin,Search FROM fxPrm"_s) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1); // stored as 1..3
    // lingyin is 0 in the shipped row.
    EXPECT_EQ(q.value(3).toInt(), 0);
    EXPECT_EQ(q.value(4).toString(), u"0"_s); // the standard search
    // Every template with objects keeps them inside its label.
    ASSERT_TRUE(q.exec(u"SELECT m.mdName, m.paperW, m.paperH, m.lbRow, m.lbCol, m.marLeft, m.marTop, m.spCol, "
                       "m.spRow, MAX(o.px2), MAX(o.py2) FROM labmdal m JOIN lblmx o ON o.mdID = m.mdID "
                       "GROUP BY m.mdID"_s));
    int withObjects = 0;
    while (q.next()) {
        ++withObjects;
        // Label width = (paper width − 2 × left margin − (columns − 1) × column gap) / columns;
        // for 210 mm paper, 5 mm margins, 4 columns and 2 mm gaps that is (210 − 10 − 6) / 4 =
        // 48.5 mm.
        const double labelW =
            (q.value(1).toDouble() - 2 * q.value(5).toDouble() - (q.value(4).toDouble() - 1) * q.value(7).toDouble()) /
            q.value(4).toDouble();
        // Height likewise from paper height, top margin, rows and row gap: 297 mm, 5 mm, 10 rows
        // and 2 mm give (297 − 10 − 18) / 10 = 26.9 mm.
        const double labelH =
            (q.value(2).toDouble() - 2 * q.value(6).toDouble() - (q.value(3).toDouble() - 1) * q.value(8).toDouble()) /
            q.value(3).toDouble();
        // Object corners are in pixels at 96 per inch and 25.4 mm to the inch, so a 48.5 mm label
        // is about 183 px wide.
        const double pxPerMm = 96 / 25.4;
        EXPECT_LT(q.value(9).toDouble(), labelW * pxPerMm) << q.value(0).toString().toStdString();
        EXPECT_LT(q.value(10).toDouble(), labelH * pxPerMm) << q.value(0).toString().toStdString();
    }
    // At least three shipped templates have objects, so the loop checks something.
    EXPECT_GE(withObjects, 3);
    // The database the build ships is untouched by all of this.
    ASSERT_TRUE(q.exec(u"UPDATE DispSet SET PnlWidth=1"_s));
    // The write went to the home's file, so the shipped bytes read before are unchanged.
    EXPECT_EQ(shipped(), before);
}

// A database of the first version (no booking journal) is brought up to
// date when opened, its stock kept.
TEST(DatabaseFile, AFirstVersionDatabaseGetsTheJournalAndKeepsItsStock)
{
    TRecordingDialogs dialogs;
    TTestHome home;
    // OnFile alters the home's file before anything opens it: the journal tables and two later
    // columns are removed, one material with stock 7 is added and the version is set to 1.
    ASSERT_NO_FATAL_FAILURE(OnFile(
        home.DatabasePath(), {u"DROP TABLE IF EXISTS fxKcLog"_s, u"DROP TABLE IF EXISTS fxKcLogRow"_s,
                              u"ALTER TABLE ShowSet DROP COLUMN ShowCut"_s, u"ALTER TABLE fxPrm DROP COLUMN Search"_s,
                              u"INSERT INTO fxYlCate(cateName) VALUES('白玻')"_s,
                              u"INSERT INTO fxYlinfo(cateID,ylName,length,width,kcl) VALUES(1,'白玻',2440,1830,7)"_s,
                              u"PRAGMA user_version = 1"_s}));
    // Only now opened, so the upgrade runs on the altered file.
    TsysData data;
    ASSERT_TRUE(data.EnsureOpen());
    QSqlQuery q(data.Connection());
    ASSERT_TRUE(q.exec(u"PRAGMA user_version"_s) && q.next());
    EXPECT_EQ(q.value(0).toInt(), TDbSchema::Version);
    ASSERT_TRUE(q.exec(u"SELECT kcl FROM fxYlinfo WHERE ylName='白玻'"_s) && q.next());
    // The stock of 7 survived the upgrade.
    EXPECT_EQ(q.value(0).toInt(), 7);
    // The journal tables are back; exec fails if a table or one of these columns is missing.
    EXPECT_TRUE(q.exec(u"SELECT logID, logTime, kind, project, planKey, undone FROM fxKcLog"_s));
    EXPECT_TRUE(q.exec(u"SELECT logID, tableName, rowID, delta, inserted FROM fxKcLogRow"_s));
    EXPECT_TRUE(dialogs.Infos.isEmpty()) << dialogs.Infos.join(u'\n').toStdString();
}

TEST(DatabaseFile, ASecondVersionDatabaseGetsTheCutSequenceSwitchOffAndKeepsTheOthers)
{
    TRecordingDialogs dialogs;
    TTestHome home;
    // A version 2 file lacks ShowCut and Search; the other display flags are set to a pattern
    // unlike the defaults, so keeping them shows.
    ASSERT_NO_FATAL_FAILURE(OnFile(
        home.DatabasePath(), {u"ALTER TABLE ShowSet DROP COLUMN ShowCut"_s, u"ALTER TABLE fxPrm DROP COLUMN Search"_s,
                              u"UPDATE ShowSet SET ShowXH=0, ShowName=1, ShowDemo=1, ShowSize=0, ShowBin=0"_s,
                              u"PRAGMA user_version = 2"_s}));
    TsysData data;
    ASSERT_TRUE(data.EnsureOpen());
    QSqlQuery q(data.Connection());
    ASSERT_TRUE(q.exec(u"PRAGMA user_version"_s) && q.next());
    EXPECT_EQ(q.value(0).toInt(), TDbSchema::Version);
    TShowSet expected{0, 1, 1, 0, 0};
    // The added ShowCut reads 0 after the upgrade.
    expected.ShowCut = 0;
    EXPECT_EQ(TBLL().ReadShowSet(), expected);
    // The new column saves and reads back like the older flags.
    ASSERT_TRUE(TBLL().SaveShowSet(u"ShowCut"_s, true));
    expected.ShowCut = 1;
    EXPECT_EQ(TBLL().ReadShowSet(), expected);
    EXPECT_TRUE(dialogs.Infos.isEmpty()) << dialogs.Infos.join(u'\n').toStdString();
}

// The settings of a third-version database stay; the search it never chose is the standard one.
TEST(DatabaseFile, AThirdVersionDatabaseGetsTheStandardSearchAndKeepsItsSettings)
{
    TRecordingDialogs dialogs;
    TTestHome home;
    TD2RPrm stored;
    stored.OptTm = 40;
    stored.Blade = 3.5;
    stored.PriCut = 2;
    stored.LayOut = 1;
    stored.EdgB = 7;
    stored.BinW = 250;
    stored.lingyin = 1;
    stored.wucha = 3;
    // Starts from a file without Search, then writes every other setting text into fxPrm so the
    // upgrade meets values that are not the defaults.
    QStringList statements = {u"ALTER TABLE fxPrm DROP COLUMN Search"_s};
    const QMap<QString, QString> texts = TBLL::PrmTexts(stored);
    for (auto it = texts.begin(); it != texts.end(); ++it)
        if (it.key() != u"Search"_s)
            statements.append(u"UPDATE fxPrm SET %1='%2'"_s.arg(it.key(), it.value()));
    statements.append(u"PRAGMA user_version = 3"_s);
    ASSERT_NO_FATAL_FAILURE(OnFile(home.DatabasePath(), statements));
    TsysData data;
    ASSERT_TRUE(data.EnsureOpen());
    QSqlQuery q(data.Connection());
    ASSERT_TRUE(q.exec(u"PRAGMA user_version"_s) && q.next());
    EXPECT_EQ(q.value(0).toInt(), TDbSchema::Version);
    ASSERT_TRUE(q.exec(u"SELECT Search FROM fxPrm"_s) && q.next());
    // The added column is filled with the standard search, text "0".
    EXPECT_EQ(q.value(0).toString(), u"0"_s);
    // All other settings survived, and Search reads as the record's default.
    EXPECT_EQ(TBLL().ReadPrm(), stored);
    // The new column takes a choice like the others.
    stored.Search = 1;
    ASSERT_TRUE(TBLL().SavePrm(TBLL::PrmTexts(stored)));
    EXPECT_EQ(TBLL().ReadPrm(), stored);
    EXPECT_TRUE(dialogs.Infos.isEmpty()) << dialogs.Infos.join(u'\n').toStdString();
}

TEST(DatabaseFile, AnEmptyFileIsNoDatabaseAndStaysAsItIs)
{
    TRecordingDialogs dialogs;
    TTestHome home(false);
    // An empty file at the database path, made by opening it for writing and closing it.
    QFile empty(home.DatabasePath());
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    TsysData data;
    EXPECT_EQ(TBLL().ReadPrm(), TD2RPrm{});
    ASSERT_EQ(dialogs.Infos.size(), 1);
    EXPECT_TRUE(dialogs.Infos.front().contains(u"不是本程序的数据库"_s)) << dialogs.Infos.front().toStdString();
    // The empty file was not turned into a database: it still has no bytes.
    EXPECT_EQ(QFileInfo(home.DatabasePath()).size(), 0);
}

// A file of another kind: the reason is the database's, not an empty line.
TEST(DatabaseFile, AForeignFileSaysWhy)
{
    TRecordingDialogs dialogs;
    TTestHome home(false);
    QFile foreign(home.DatabasePath());
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x', a file the database cannot open as its own.
    foreign.write(QByteArray(4096, 'x'));
    foreign.close();
    TsysData data;
    QString reason;
    // EnsureOpen fails and fills reason with a non-blank text.
    EXPECT_FALSE(data.EnsureOpen(&reason));
    EXPECT_FALSE(reason.trimmed().isEmpty());
    EXPECT_EQ(TBLL().ReadConfig(), TConfig{});
    ASSERT_EQ(dialogs.Infos.size(), 1);
    // The shown message ends with that same reason.
    EXPECT_TRUE(dialogs.Infos.front().endsWith(reason)) << dialogs.Infos.front().toStdString();
    EXPECT_THROW(TBLL().SavePnlWidth(100), TDbError);
    // The foreign file keeps its 4096 bytes.
    EXPECT_EQ(QFileInfo(home.DatabasePath()).size(), 4096);
}

TEST(DatabaseFile, AReadOnlyDatabaseIsToldAtOnce)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write any file";
    TRecordingDialogs dialogs;
    TTestHome home;
    TsysData data;
    // A writable file gives no warning.
    EXPECT_TRUE(data.ReadOnlyWarning().isEmpty());
    // Owner read only, so the warning now names the file.
    QFile::setPermissions(home.DatabasePath(), QFile::ReadOwner);
    EXPECT_TRUE(data.ReadOnlyWarning().contains(home.DatabasePath()));
    EXPECT_EQ(TBLL().ReadPrm(), TD2RPrm{}); // still read
}

TEST_F(Database, ACommandThatFailsReachesTheErrorBox)
{
    // RunCommand returns true when the action finishes and false when it throws; the thrown
    // database error goes to the error box.
    EXPECT_TRUE(RunCommand([] { Run(DbStatements::PnlWidthUpdate, {{u"PnlWidth"_s, u"200"_s}}); }));
    // A width that is no number makes the update throw.
    EXPECT_FALSE(RunCommand([] { Run(DbStatements::PnlWidthUpdate, {{u"PnlWidth"_s, u"宽"_s}}); }));
    ASSERT_EQ(m_dialogs.Errors.size(), 1);
    // The database's own words, not only the statement.
    EXPECT_TRUE(m_dialogs.Errors.front().contains(u"cannot store TEXT value"_s))
        << m_dialogs.Errors.front().toStdString();
    // The failed second command left the width of the first.
    EXPECT_EQ(TBLL().ReadConfig().PnlWidth, 200);
}

// The time stamp comes from the clock seam, so that what depends on the
// minute can be tested; printing has no printer until one is installed.
TEST(Seams, TheClockAndThePrinterAreThoseInstalled)
{
    {
        // While this clock lives, NowStamp gives its fixed moment as digits from year to second.
        const TFixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9)));
        EXPECT_EQ(NowStamp().toStdString(), "20261212140509");
    }
    // With the fixed clock gone, the stamp follows the real clock again.
    EXPECT_NE(NowStamp().toStdString(), "20261212140509");
    // No printer is installed by default.
    EXPECT_FALSE(Printing().HasPrinter());
    {
        // Installs a scripted printing seam for this block only.
        TScriptedPrinting printing(true);
        EXPECT_TRUE(Printing().HasPrinter());
    }
    EXPECT_FALSE(Printing().HasPrinter());
}
