// What the import dialogs make of a spreadsheet's rows.

#include "reports/SheetImport.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The header row skipped or kept; reading stops at the first row whose first
// three cells are blank, even with data after it; rows cut or padded.
TEST(SheetImport, GridRowsStopAtTheFirstBlankRow)
{
    const QList<QStringList> sheet = {{u"名称"_s, u"长"_s, u"宽"_s},
                                      {u"白玻"_s, u"2440"_s, u"1830"_s, u"a"_s, u"b"_s},
                                      {QString(), QString(), u"5"_s},
                                      {u" "_s, QString(), u" "_s, u"有数据"_s},
                                      {u"茶玻"_s, u"1830"_s, u"1220"_s}};
    const QList<QStringList> skipped = SheetImport::GridRows(sheet, true, 4);
    ASSERT_EQ(skipped.size(), 2);
    EXPECT_EQ(skipped[0], (QStringList{u"白玻"_s, u"2440"_s, u"1830"_s, u"a"_s}));
    EXPECT_EQ(skipped[1], (QStringList{QString(), QString(), u"5"_s, QString()}));
    const QList<QStringList> kept = SheetImport::GridRows(sheet, false, 3);
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept[0], (QStringList{u"名称"_s, u"长"_s, u"宽"_s}));
    EXPECT_TRUE(SheetImport::GridRows({}, true, 3).isEmpty());
}

TEST(SheetImport, TheRightHandColumnOfARoleWins)
{
    const QStringList roles = {u"代码"_s, u"长度"_s, u"宽度"_s};
    EXPECT_EQ(SheetImport::RoleColumns({u"长度"_s, u"忽略"_s, u"长度"_s, u"宽度"_s}, roles), (QList<int>{-1, 2, 3}));
    EXPECT_EQ(SheetImport::RoleColumns({}, roles), (QList<int>{-1, -1, -1}));
}

TEST(SheetImport, RolesAreGuessedFromTheCaptionsOrTheirUsualNames)
{
    const QStringList roles = {u"名称"_s, u"长"_s, u"宽"_s, u"数量"_s};
    const QList<QStringList> names = {{u"name"_s}, {u"长度"_s, u"length"_s}, {u"宽度"_s, u"width"_s}, {u"qty"_s}};
    EXPECT_EQ(SheetImport::GuessRoles({u"Name"_s, u"Length "_s, u"宽度："_s, u"QTY"_s, u"备注"_s}, roles, names),
              (QStringList{u"名称"_s, u"长"_s, u"宽"_s, u"数量"_s, QString()}));
    // A role once only: the second "长" column is left to the user.
    EXPECT_EQ(SheetImport::GuessRoles({u"长"_s, u"长度"_s}, roles, names), (QStringList{u"长"_s, QString()}));
}
