// The size merge's sum over a list as the tool's input grid holds it.

#include "tools/SizeMerge.h"
#include "common/QtPrinters.h"
#include "data/UnitBLL.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

using TRows = std::vector<std::vector<QString>>;

// Builds the merge input with three blank rows under the given ones, so even an empty case hands
// MergeSizes a table whose rows are blank, not an empty table.
TPlainTable Table(const TRows& rows)
{
    TPlainTable table(int(rows.size()) + 3, 4); // blank rows below, as in the grid
    for (size_t r = 0; r < rows.size(); ++r)
        table.SetRow(int(r), rows[r]);
    return table;
}

} // namespace

// Found by GoogleTest beside the type, in the global namespace.
static void PrintTo(const TMergedSize& s, std::ostream* os)
{
    *os << s.Length << "x" << s.Width << ":" << s.Count;
}

// Each size keeps the slot where it first shows up and later rows add to it: 500x400 takes 1 + 3 =
// 4 in the first slot, while 500x401 is a size of its own. Quantities may be signed (7 + -2 = 5),
// and two counts of 2147483647 add up to 4294967294, past a 32-bit count.
TEST(SizeMerge, AddsUpEqualSizesInTheOrderTheyFirstAppear)
{
    const struct {
        const char* name;
        TRows rows;
        QList<TMergedSize> merged;
    } cases[] = {
        {"the tool's own example",
         {{u"300"_s, u"200"_s, u"12"_s}, {u"300"_s, u"200"_s, u"13"_s}, {u"200"_s, u"300"_s, u"1"_s}},
         {{300, 200, 25}, {200, 300, 1}}},
        {"a size coming back later joins its first row",
         {{u"500"_s, u"400"_s, u"1"_s},
          {u"300"_s, u"200"_s, u"2"_s},
          {u"500"_s, u"400"_s, u"3"_s},
          {u"500"_s, u"401"_s, u"4"_s}},
         {{500, 400, 4}, {300, 200, 2}, {500, 401, 4}}},
        {"a blank row ends the list",
         {{u"300"_s, u"200"_s, u"1"_s}, {{}, {}, {}}, {u"300"_s, u"200"_s, u"5"_s}},
         {{300, 200, 1}}},
        {"a row without its width ends the list",
         {{u"300"_s, u"200"_s, u"1"_s}, {u"400"_s, {}, u"2"_s}, {u"400"_s, u"100"_s, u"3"_s}},
         {{300, 200, 1}}},
        {"blanks are an empty cell", {{u" "_s, u"200"_s, u"1"_s}, {u"300"_s, u"200"_s, u"1"_s}}, {}},
        {"numbers as the lists take them",
         {{u" 300 "_s, u"+200"_s, u"07"_s}, {u"300"_s, u"200"_s, u"-2"_s}},
         {{300, 200, 5}}},
        {"quantities beyond a 32-bit count",
         {{u"1"_s, u"1"_s, u"2147483647"_s}, {u"1"_s, u"1"_s, u"2147483647"_s}},
         {{1, 1, 4294967294LL}}},
        {"nothing typed", {}, {}},
    };
    // The case name goes into the failure message, so a failing row can be found among the others.
    for (const auto& c : cases)
        EXPECT_EQ(MergeSizes(Table(c.rows)), c.merged) << c.name;
}

// Rows in the message count from 1. A length of 3000000000 is refused, while the cases above
// accept quantities whose sum goes past 32 bits.
TEST(SizeMerge, ACellThatIsNoWholeNumberNamesItsRowAndColumn)
{
    const QString fine = u"100"_s;
    const struct {
        TRows rows;
        QString message;
    } cases[] = {
        {{{fine, fine, fine}, {u"30O"_s, fine, fine}}, u"合并前第 2 行的长度：“30O” 不是有效的整数。"_s},
        {{{fine, u"1.5"_s, fine}}, u"合并前第 1 行的宽度：“1.5” 不是有效的整数。"_s},
        {{{fine, fine, u"12张"_s}}, u"合并前第 1 行的数量：“12张” 不是有效的整数。"_s},
        {{{fine, fine, {}}}, u"合并前第 1 行没有填写数量。"_s},
        {{{u"3000000000"_s, fine, fine}}, u"合并前第 1 行的长度：“3000000000” 不是有效的整数。"_s},
    };
    // Each case must throw TInputError. A case that returns a result instead is recorded as a
    // failure, and the loop then goes on to the next case.
    for (const auto& c : cases) {
        try {
            MergeSizes(Table(c.rows));
            ADD_FAILURE() << "accepted: " << c.message.toStdString();
        } catch (const TInputError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}
