// The numbered query history of the run and the grid text it keeps.
#include "main/workbench/QueryHistory.h"
#include "TestText.h"

using namespace dv::wb;

namespace {
GridContent SampleGrid(int rows)
{
    GridContent g;
    g.headings = {"ID", "Name"};
    // Stored widths let the round trips check widths as well as text.
    g.widths = {340, 1400};
    for (int i = 1; i <= rows; ++i) g.rows << QStringList{QString::number(i), QStringLiteral("name %1").arg(i)};
    return g;
}
} // namespace

TEST(History, NewAndSteppingStayWithinTheNumbers)
{
    QueryHistory h;
    // A fresh history starts on number 1, which is also the highest, so neither step goes
    // anywhere.
    EXPECT_EQ(h.current(), 1);
    EXPECT_EQ(h.highest(), 1);
    EXPECT_FALSE(h.canStepDown());
    EXPECT_FALSE(h.stepUp());   // on the highest number: nothing
    h.saveCurrent(EntryFrom("SELECT 1", SampleGrid(2), "00:00:01"));
    ASSERT_TRUE(h.openNew());
    // An entry with no grid, so number 2 later reads back zero columns.
    h.saveCurrent(EntryFrom("SELECT 2", {}, ""));
    ASSERT_TRUE(h.openNew());
    EXPECT_EQ(h.current(), 3);
    // A new number has no entry until it is saved.
    EXPECT_FALSE(h.hasEntry(3));
    ASSERT_TRUE(h.stepDown());
    ASSERT_TRUE(h.stepDown());
    // Number 1 is the floor: a third step down from 3 fails.
    EXPECT_FALSE(h.stepDown());
    EXPECT_EQ(h.entry(h.current()).sql, "SELECT 1");
    // The stored grid text reads back into the same headings, widths and rows.
    EXPECT_EQ(GridOf(h.entry(1)), SampleGrid(2));
    ASSERT_TRUE(h.stepUp());
    EXPECT_EQ(h.entry(h.current()).columnCount, 0);
    // New from an older number still opens after the highest.
    ASSERT_TRUE(h.openNew());
    EXPECT_EQ(h.current(), 4);
}

TEST(History, NewPastTheLastNumberIsRefusedAndLosesNothing)
{
    QueryHistory h;
    for (int i = 1; i < kMaxQueryNumber; ++i) {
        h.saveCurrent(EntryFrom(QStringLiteral("SELECT %1").arg(i), {}, ""));
        ASSERT_TRUE(h.openNew());
    }
    h.saveCurrent(EntryFrom("SELECT last", {}, ""));
    EXPECT_EQ(h.current(), kMaxQueryNumber);
    // At the last number openNew refuses and leaves current, highest and the saved entry as they
    // were.
    EXPECT_FALSE(h.openNew());
    EXPECT_EQ(h.current(), kMaxQueryNumber);
    EXPECT_EQ(h.highest(), kMaxQueryNumber);
    EXPECT_EQ(h.entry(kMaxQueryNumber).sql, "SELECT last");
    EXPECT_FALSE(h.stepUp());
}

TEST(History, EveryStoredRowComesBack)
{
    const GridContent grid = SampleGrid(1000);
    const HistoryEntry e = EntryFrom("SELECT * FROM T", grid, "00:00:02");
    // The 1000 rows are joined by '\r' with none after the last, so there are 999 separators.
    EXPECT_EQ(e.gridText.count('\r'), 999);
    EXPECT_EQ(GridOf(e), grid);

    // Widths below 100 twips show as 100; missing cells read empty.
    HistoryEntry narrow;
    narrow.columnCount = 2;
    narrow.headings = {"A"};
    narrow.widths = {40};
    // columnCount 2 rules the shape: the missing heading reads empty, the short first row gets an
    // empty second cell, and the third cell "3" is dropped.
    narrow.gridText = "x\r1\t2\t3";
    const GridContent g = GridOf(narrow);
    EXPECT_EQ(g.headings, (QStringList{"A", ""}));
    // Both the 40-twip width and the missing one come back as 100.
    EXPECT_EQ(g.widths, (QList<int>{100, 100}));
    EXPECT_EQ(g.rows, (QList<QStringList>{{"x", ""}, {"1", "2"}}));
}

TEST(History, GridTextIsTheClipboardForm)
{
    // The text holds rows only, cells joined by tab and rows by '\r'; the headings appear only
    // when there are no rows.
    EXPECT_EQ(GridText(SampleGrid(2)), "1\tname 1\r2\tname 2");
    GridContent headingsOnly;
    headingsOnly.headings = {"A", "B"};
    EXPECT_EQ(GridText(headingsOnly), "A\tB");
    // An empty grid stores empty text.
    EXPECT_EQ(EntryFrom("x", {}, "").gridText, "");
}

TEST(History, ClearEmptiesTextThenGrid)
{
    // Text in the editor is cleared first; with no text left, the grid is cleared.
    EXPECT_EQ(ClearActionFor("SELECT 1"), ClearAction::ClearText);
    EXPECT_EQ(ClearActionFor(""), ClearAction::ClearGrid);
}
