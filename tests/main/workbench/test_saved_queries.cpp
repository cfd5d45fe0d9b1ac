// Saved query sets in the internal store.
#include "main/workbench/SavedQueries.h"
#include "main/store/InternalDb.h"
#include "TestText.h"

#include <QTemporaryDir>

using namespace dv::wb;

namespace {

class SavedQueriesTest : public ::testing::Test {
protected:
    // Each test sets the home variable to its own temporary directory and clears the assets
    // variable; TearDown clears the home variable again.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("DORVANE_HOME", home.path().toUtf8());
        qunsetenv("DORVANE_ASSETS");
    }
    void TearDown() override { qunsetenv("DORVANE_HOME"); }

    // Three history entries, each saved after openNew moves to a fresh one; only the first carries
    // a grid, with two columns, an apostrophe in a heading and a cell, a line break in a cell, and
    // SQL of 2500 'x' plus 16 characters of "SELECT '" and "' FROM T".
    static QueryHistory ThreeQueries()
    {
        QueryHistory h;
        GridContent g;
        g.headings = {"ID", "Note's"};
        g.widths = {340, 60};
        g.rows = {{"1", "it's"}, {"2", "two\nlines"}};
        h.saveCurrent(EntryFrom(QStringLiteral("SELECT '") + QString(2500, QLatin1Char('x')) + "' FROM T", g, "00:00:01"));
        h.openNew();
        h.saveCurrent(EntryFrom("SELECT 2", {}, ""));
        h.openNew();
        h.saveCurrent(EntryFrom("UPDATE T SET a = 'b'", {}, "00:00:00"));
        return h;
    }
    static long long Count(const QString &sql, const QString &description)
    {
        // Opens the internal store directly and binds the description as the one parameter, so
        // quotes in it need no escaping; the single value is read as an integer.
        auto db = dv::InternalDb::open();
        return db->scalar(sql, {description}).text.toLongLong();
    }

    // Declared before store, so the directory exists when store is built, although the home
    // variable is set only in SetUp, after both.
    QTemporaryDir home;
    SavedQueries store;
};

const QDateTime kMorning(QDate(2024, 3, 1), QTime(9, 0));
const QDateTime kEvening(QDate(2024, 3, 1), QTime(18, 30));

} // namespace

TEST_F(SavedQueriesTest, SaveAndLoadWholeWithAQuoteInTheDescription)
{
    const QString description = "Bob's \"daily\" set";
    const QueryHistory h = ThreeQueries();
    QList<int> written;
    // The callback receives each entry number as it is written, here 1, 2, 3; only the first
    // entry's two columns produce ColumnInfo rows, hence the count of 2.
    ASSERT_TRUE(store.save(description, h, kMorning, [&](int i) { written << i; }));
    EXPECT_EQ(written, (QList<int>{1, 2, 3}));
    EXPECT_TRUE(store.exists(description));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ColumnInfo WHERE Description = ?", description), 2);

    const QMap<int, HistoryEntry> loaded = store.load(description);
    ASSERT_EQ(loaded.keys(), (QList<int>{1, 2, 3}));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(loaded[i], h.entry(i)) << i;
    // The long statement comes back at its full 2516 characters.
    EXPECT_EQ(loaded[1].sql.size(), 2500 + 16);   // loads whole

    QueryHistory back;
    back.replace(loaded);
    EXPECT_EQ(back.current(), 1);
    EXPECT_EQ(back.highest(), 3);
    // After replace, entry 1 is current and 3 the highest; the first width 340 is kept while the
    // second, saved as 60, is expected back as 100.
    EXPECT_EQ(GridOf(back.entry(1)).widths, (QList<int>{340, 100}));
}

TEST_F(SavedQueriesTest, DuplicateDescriptionWritesNothing)
{
    ASSERT_TRUE(store.save("Set", ThreeQueries(), kMorning));
    // A second save under the same description is refused and leaves the first set's three Queries
    // rows as they were; exists matches exactly, so a different case plus a trailing space finds
    // nothing.
    EXPECT_FALSE(store.save("Set", ThreeQueries(), kEvening));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Queries WHERE Description = ?", "Set"), 3);
    EXPECT_FALSE(store.exists("set "));
}

TEST_F(SavedQueriesTest, ListingOrdersAndDelete)
{
    ASSERT_TRUE(store.save("alpha", ThreeQueries(), kEvening));
    ASSERT_TRUE(store.save("zeta", ThreeQueries(), kMorning));
    ASSERT_TRUE(store.save("mid's", ThreeQueries(), QDateTime(QDate(2024, 2, 1), QTime(12, 0))));
    auto names = [](const QList<SavedSet> &sets) {
        QStringList out;
        for (const SavedSet &s : sets) out << s.description;
        return out;
    };
    // By date the newest set comes first; by description the order is alphabetical, and queryDate
    // is the text form year-month-day hours:minutes:seconds.
    EXPECT_EQ(names(store.sets(SavedSetOrder::DateDescending)), (QStringList{"alpha", "zeta", "mid's"}));
    EXPECT_EQ(names(store.sets(SavedSetOrder::Description)), (QStringList{"alpha", "mid's", "zeta"}));
    EXPECT_EQ(store.sets(SavedSetOrder::Description).first().queryDate, "2024-03-01 18:30:00");

    // Removing one set deletes its ColumnInfo rows while the other sets keep theirs, and loading
    // it afterwards gives an empty map.
    store.remove("mid's");
    EXPECT_EQ(names(store.sets(SavedSetOrder::Description)), (QStringList{"alpha", "zeta"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ColumnInfo WHERE Description = ?", "mid's"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ColumnInfo WHERE Description = ?", "alpha"), 2);
    EXPECT_TRUE(store.load("mid's").isEmpty());
    EXPECT_EQ(DeleteSetQuestion("mid's"), "Delete Queries For: mid's?");
}

TEST(SavedQueriesSelection, IndexAfterDelete)
{
    const std::tuple<int, int, int> cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 1}, {0, 0, -1}, {5, 3, 2}};
    // The count is the number of rows left: the index is clamped to count - 1, e.g. (5, 3) gives 2
    // and (2, 2) gives 1, and -1 when none are left.
    for (auto [index, count, expected] : cases) EXPECT_EQ(IndexAfterDelete(index, count), expected);
}
