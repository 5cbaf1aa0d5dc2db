// The stock operations on a fresh copy of the program database: the picker's
// search, booking a plan's sheets and remnants, the journal and its undo.

#include "common/QtPrinters.h"
#include "common/RecordingDialogs.h"
#include "common/SeamTwins.h"
#include "common/TestHome.h"
#include "data/UnitData.h"
#include "stock/StockBooking.h"
#include "stock/StockCatalog.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Stock : public ::testing::Test {
protected:
    TRecordingDialogs m_dialogs;
    TFixedClock m_clock{QDateTime(QDate(2026, 12, 12), QTime(9, 30, 5))};
    TTestHome m_home;
    TsysData m_data;

    void Sql(const QString& sql)
    {
        QSqlQuery q(m_data.Connection());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    QString Value(const QString& sql)
    {
        QSqlQuery q(m_data.Connection());
        return q.exec(sql) && q.next() ? q.value(0).toString() : u"(none)"_s;
    }
    QString Kcl(int ylID) { return Value(u"SELECT kcl FROM fxYlinfo WHERE ylID=%1"_s.arg(ylID)); }
    // "length×width:kcl" of a material's remnants, by size.
    QStringList Remnants(int ylID)
    {
        QStringList rows;
        QSqlQuery q(m_data.Connection());
        EXPECT_TRUE(
            q.exec(u"SELECT length,width,kcl FROM fxYuliao WHERE ylID=%1 ORDER BY length,width,ID"_s.arg(ylID)));
        while (q.next())
            rows << q.value(0).toString() + u"×"_s + q.value(1).toString() + u":"_s + q.value(2).toString();
        return rows;
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_data.EnsureOpen());
        Sql(u"INSERT INTO fxYlCate(cateID,cateName) VALUES(1,'浮法玻璃')"_s);
        Sql(u"INSERT INTO fxYlinfo(ylID,cateID,ylCode,ylName,length,width,kcl,price) VALUES"
            "(7,1,'B5','白玻 5mm',2440,1830,20,35),(8,1,'C5','超白 5mm',3300,2440,4,80),"
            "(9,1,'P','100%透明',2000,1000,1,0),(10,1,'U','a_b',2000,1000,1,0),(11,1,'A','ab',2000,1000,1,0),"
            "(12,1,'Q','O''Brien',2000,1000,1,0)"_s);
        Sql(u"INSERT INTO fxYuliao(ID,ylID,length,width,kcl) VALUES(50,7,800,600,1),(51,8,1500,900,2)"_s);
    }
};

TD2RGene Sheet(const std::string& dbID, int count, double length = 2440, double width = 1830)
{
    TD2RGene g;
    g.DbID = dbID;
    g.Name = "白玻 5mm";
    g.Length = length;
    g.Width = width;
    g.Count = count;
    g.Eles = {{0, 1, "门", "", 0, 0, 800, 600}};
    return g;
}

QStringList Names(const TStockTable& t)
{
    QStringList names;
    for (qsizetype r = 0; r < t.Rows.size(); ++r)
        names << t.Text(r, u"ylName"_s);
    return names;
}

} // namespace

// The search text is matched literally: quotes, "%" and "_" are themselves.
TEST_F(Stock, ThePickerMatchesTheTypedTextLiterally)
{
    const struct {
        QString Key;
        QStringList Names;
    } cases[] = {
        {u"' OR 1=1 --"_s, {}},
        {u"%"_s, {u"100%透明"_s}},
        {u"_"_s, {u"a_b"_s}},
        {u"'"_s, {u"O'Brien"_s}},
        {u"  白玻 "_s, {u"白玻 5mm"_s, u"白玻 5mm"_s}}, // the material and its remnant
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(TStockCatalog::Pick(c.Key, false)), c.Names) << c.Key.toStdString();
    EXPECT_TRUE(m_dialogs.Infos.isEmpty()) << m_dialogs.Infos.join(u'\n').toStdString();

    // Materials first, longest first; remnants after them, known by "Y" and their id.
    const TStockTable all = TStockCatalog::Pick(QString(), false);
    ASSERT_EQ(all.Rows.size(), 8);
    EXPECT_EQ(all.Text(0, u"ylID"_s), u"8"_s);
    EXPECT_EQ(all.Text(6, u"ylID"_s), u"Y51"_s);
    EXPECT_EQ(all.Text(7, u"ylID"_s), u"Y50"_s);
    EXPECT_EQ(all.Text(7, u"length"_s), u"800"_s);
    EXPECT_EQ(all.Text(7, u"cateName"_s), u"浮法玻璃"_s);
    EXPECT_EQ(TStockCatalog::Pick(QString(), true).Rows.size(), 6);
}

// Material 7 cut with two layouts (3 and 2 sheets) and a hand-typed sheet:
// its stock goes down by 5 and nothing else changes; again, by 5 more.
TEST_F(Stock, DeductingAPlanTakesEachStockSheetItsCount)
{
    const TD2RSchame plan = {Sheet("7", 3), Sheet("-1", 4), Sheet("7", 2), Sheet("Y51", 1, 1500, 900)};
    EXPECT_EQ(TStockBooking::Deduct(plan, u"/home/作业.FBL"_s), 2);
    EXPECT_EQ(Kcl(7), u"15"_s);
    EXPECT_EQ(Kcl(8), u"4"_s);
    EXPECT_EQ(Value(u"SELECT kcl FROM fxYuliao WHERE ID=51"_s), u"1"_s);
    const QString key = TStockBooking::PlanKey(plan);
    EXPECT_EQ(TStockBooking::BookedAt(TStockBooking::DeductKind, key), u"2026-12-12 09:30"_s);
    EXPECT_EQ(TStockBooking::BookedAt(TStockBooking::StockInKind, key), QString());
    EXPECT_EQ(TStockBooking::BookedAt(TStockBooking::DeductKind, TStockBooking::PlanKey({Sheet("7", 4)})), QString());

    EXPECT_EQ(TStockBooking::Deduct(plan, u"/home/作业.FBL"_s), 2);
    EXPECT_EQ(Kcl(7), u"10"_s);
    // A plan without stock sheets books nothing and writes no journal entry.
    const QString entries = Value(u"SELECT COUNT(*) FROM fxKcLog"_s);
    EXPECT_EQ(TStockBooking::Deduct({Sheet("-1", 2)}, QString()), 0);
    EXPECT_EQ(Value(u"SELECT COUNT(*) FROM fxKcLog"_s), entries);
}

// Before a deduction below zero the user is told what falls short.
TEST_F(Stock, ShortfallsNameTheStockAndWhatThePlanTakes)
{
    const QList<TStockBooking::TShortfall> short_ =
        TStockBooking::Shortfalls({Sheet("8", 3), Sheet("8", 2), Sheet("7", 20), Sheet("Y50", 2, 800, 600)});
    ASSERT_EQ(short_.size(), 2);
    EXPECT_EQ(short_[0].Name, u"超白 5mm"_s);
    EXPECT_EQ(short_[0].Stock, 4);
    EXPECT_EQ(short_[0].Need, 5);
    EXPECT_EQ(short_[1].Name, u"白玻 5mm 800×600"_s);
    EXPECT_EQ(short_[1].Need, 2);
}

// A size already in stock gains pieces, a turned size or another material's
// is a row of its own, hand-typed sheets' remnants never go in, and a remnant
// cut from a remnant goes to that remnant's material.
TEST_F(Stock, StockingInRemnantsAddsToTheSameSizeOnly)
{
    const QList<TBinRow> bins = {{u"7"_s, u"800"_s, u"600"_s, u"2"_s},   {u"7"_s, u"600"_s, u"800"_s, u"1"_s},
                                 {u"-1"_s, u"900"_s, u"500"_s, u"3"_s},  {u"Y51"_s, u"612.5"_s, u"300"_s, u"1"_s},
                                 {u"Y99"_s, u"700"_s, u"300"_s, u"1"_s}, {u"44"_s, u"700"_s, u"300"_s, u"1"_s}};
    const TStockBooking::TStockInResult r = TStockBooking::StockIn(bins, u"a.FBL"_s, u"key"_s);
    EXPECT_EQ(r.Booked, 3);
    EXPECT_EQ(r.Orphaned, 2); // Y99 and material 44 are not in stock
    EXPECT_EQ(Remnants(7), (QStringList{u"600×800:1"_s, u"800×600:3"_s}));
    EXPECT_EQ(Remnants(8), (QStringList{u"612.5×300:1"_s, u"1500×900:2"_s}));
    EXPECT_EQ(Value(u"SELECT COUNT(*) FROM fxYuliao WHERE ylID=-1 OR ylID=44"_s), u"0"_s);
    EXPECT_EQ(TStockBooking::BookedAt(TStockBooking::StockInKind, u"key"_s), u"2026-12-12 09:30"_s);
}

// A database error part-way books nothing: the rows before it are rolled back
// and no journal entry stays.
TEST_F(Stock, ABookingThatFailsHalfWayBooksNothing)
{
    Sql(u"CREATE TRIGGER refuse BEFORE UPDATE ON fxYlinfo WHEN NEW.ylID = 8 BEGIN SELECT RAISE(ABORT, '拒绝'); END"_s);
    EXPECT_THROW(TStockBooking::Deduct({Sheet("7", 3), Sheet("8", 1)}, QString()), TDbError);
    EXPECT_EQ(Kcl(7), u"20"_s);
    EXPECT_EQ(Value(u"SELECT COUNT(*) FROM fxKcLog"_s), u"0"_s);
    EXPECT_EQ(Value(u"SELECT COUNT(*) FROM fxKcLogRow"_s), u"0"_s);

    Sql(u"CREATE TRIGGER refuseBig BEFORE INSERT ON fxYuliao WHEN NEW.length > 1000 BEGIN SELECT RAISE(ABORT, '拒绝'); "
        "END"_s);
    EXPECT_THROW(TStockBooking::StockIn({{u"7"_s, u"800"_s, u"600"_s, u"2"_s}, {u"7"_s, u"1200"_s, u"600"_s, u"1"_s}},
                                        QString(), u"k"_s),
                 TDbError);
    EXPECT_EQ(Remnants(7), QStringList{u"800×600:1"_s});
    // A count that is no number is refused the same way.
    EXPECT_THROW(TStockBooking::StockIn({{u"7"_s, u"800"_s, u"600"_s, u"两"_s}}, QString(), u"k"_s), TDbError);
    EXPECT_EQ(Remnants(7), QStringList{u"800×600:1"_s});
}

// Undo reverses the last booking exactly, then the one before it.
TEST_F(Stock, UndoReversesTheLastBookingExactly)
{
    EXPECT_FALSE(TStockBooking::LastBooking());
    TStockBooking::Deduct({Sheet("7", 3), Sheet("Y50", 1, 800, 600)}, u"a.FBL"_s);
    m_clock.Time = m_clock.Time.addSecs(3600);
    TStockBooking::StockIn({{u"7"_s, u"800"_s, u"600"_s, u"2"_s}, {u"7"_s, u"400"_s, u"300"_s, u"5"_s}}, u"a.FBL"_s,
                           u"k"_s);
    EXPECT_EQ(Remnants(7), (QStringList{u"400×300:5"_s, u"800×600:2"_s}));

    std::optional<TStockBooking::TBooking> last = TStockBooking::LastBooking();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Kind, TStockBooking::StockInKind);
    EXPECT_EQ(last->Time, u"2026-12-12 10:30"_s);
    TStockBooking::Undo(*last);
    EXPECT_EQ(Remnants(7), QStringList{u"800×600:0"_s}); // the made row is gone, the other back
    EXPECT_EQ(TStockBooking::BookedAt(TStockBooking::StockInKind, u"k"_s), QString());

    last = TStockBooking::LastBooking();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Kind, TStockBooking::DeductKind);
    EXPECT_EQ(last->Project, u"a.FBL"_s);
    TStockBooking::Undo(*last);
    EXPECT_EQ(Kcl(7), u"20"_s);
    EXPECT_EQ(Remnants(7), QStringList{u"800×600:1"_s});
    EXPECT_FALSE(TStockBooking::LastBooking());
}

// A row a booking made that has gained pieces since is kept by the undo.
TEST_F(Stock, UndoKeepsAMadeRowThatGainedPiecesSince)
{
    TStockBooking::StockIn({{u"8"_s, u"400"_s, u"300"_s, u"2"_s}}, QString(), u"k"_s);
    TStockCatalog::StockInRemnant(u"8"_s, u"400"_s, u"300"_s, u"1"_s);
    TStockBooking::Undo(*TStockBooking::LastBooking());
    EXPECT_EQ(Remnants(8), (QStringList{u"400×300:1"_s, u"1500×900:2"_s}));
}

// The import is all or nothing; a refused row is named with its column.
TEST_F(Stock, ImportingMaterialsIsAllOrNothing)
{
    // Roles 代码 原材名称 长度 宽度 库存量 颜色 备注 from file columns; no stock column.
    const QList<int> roles = {-1, 0, 1, 2, -1, 3, -1};
    const QList<QStringList> rows = {{u"导入白玻"_s, u"2440"_s, u"1830"_s, u"白"_s},
                                     {u"导入茶玻"_s, u" 1830 "_s, u"1220"_s, QString()}};
    EXPECT_EQ(TStockCatalog::ImportMaterials(u"1"_s, rows, roles, 2), 2);
    EXPECT_EQ(Value(u"SELECT kcl || '|' || length || '|' || color FROM fxYlinfo WHERE ylName='导入白玻'"_s),
              u"0|2440.0|白"_s);
    EXPECT_EQ(Value(u"SELECT length FROM fxYlinfo WHERE ylName='导入茶玻'"_s), u"1830"_s);

    const QString before = Value(u"SELECT COUNT(*) FROM fxYlinfo"_s);
    const struct {
        QList<QStringList> Rows;
        QString Message;
    } refused[] = {
        {{{u"a"_s, u"100"_s, u"100"_s}, {u"b"_s, u"12a"_s, u"100"_s}}, u"第 6 行“长度”列的“12a”不是数字"_s},
        {{{u"a"_s, u"100"_s, QString()}}, u"第 5 行“宽度”列的“”不是数字"_s},
    };
    for (const auto& r : refused) {
        try {
            TStockCatalog::ImportMaterials(u"1"_s, r.Rows, {-1, 0, 1, 2, -1, -1, -1}, 5);
            ADD_FAILURE() << r.Message.toStdString();
        } catch (const TDbError& e) {
            EXPECT_TRUE(e.Message().startsWith(r.Message)) << e.Message().toStdString();
        }
    }
    try {
        TStockCatalog::ImportMaterials(u"1"_s, {{u"a"_s, u"100"_s, u"100"_s, u"两张"_s}}, {-1, 0, 1, 2, 3, -1, -1}, 2);
        ADD_FAILURE();
    } catch (const TDbError& e) {
        EXPECT_TRUE(e.Message().startsWith(u"第 2 行“库存量”列的“两张”不是整数"_s)) << e.Message().toStdString();
    }
    EXPECT_EQ(Value(u"SELECT COUNT(*) FROM fxYlinfo"_s), before);
}

// An undo is all or nothing and happens once: a booking undone already, or
// one whose stock row has gone since, changes nothing; a row that one
// booking made and added to again goes whole.
TEST_F(Stock, UndoHappensOnceAndWholeOrNotAtAll)
{
    // A remnant of material 7 and a remnant cut from its remnant 50 land on one new row.
    TStockBooking::StockIn({{u"7"_s, u"400"_s, u"300"_s, u"2"_s}, {u"Y50"_s, u"400"_s, u"300"_s, u"1"_s}}, QString(),
                           u"k"_s);
    EXPECT_EQ(Remnants(7), (QStringList{u"400×300:3"_s, u"800×600:1"_s}));
    const TStockBooking::TBooking booking = *TStockBooking::LastBooking();
    TStockBooking::Undo(booking);
    EXPECT_EQ(Remnants(7), QStringList{u"800×600:1"_s});
    EXPECT_THROW(TStockBooking::Undo(booking), TDbError);
    EXPECT_EQ(Remnants(7), QStringList{u"800×600:1"_s});

    // The remnant a deduction took from is deleted since: the undo refuses.
    TStockBooking::Deduct({Sheet("7", 2), Sheet("Y51", 2, 1500, 900)}, QString());
    Sql(u"DELETE FROM fxYuliao WHERE ID=51"_s);
    EXPECT_THROW(TStockBooking::Undo(*TStockBooking::LastBooking()), TDbError);
    EXPECT_EQ(Kcl(7), u"18"_s);
    EXPECT_TRUE(TStockBooking::LastBooking()); // still there to undo

    // A size stored twice (old data): the pieces go to one row, and come off it.
    Sql(u"INSERT INTO fxYuliao(ylID,length,width,kcl) VALUES(8,1600,900,2),(8,1600,900,5)"_s);
    TStockBooking::StockIn({{u"8"_s, u"1600"_s, u"900"_s, u"4"_s}}, QString(), u"k2"_s);
    EXPECT_EQ(Remnants(8), (QStringList{u"1600×900:6"_s, u"1600×900:5"_s})); // the first row only
    TStockBooking::Undo(*TStockBooking::LastBooking());
    EXPECT_EQ(Remnants(8), (QStringList{u"1600×900:2"_s, u"1600×900:5"_s}));
}
