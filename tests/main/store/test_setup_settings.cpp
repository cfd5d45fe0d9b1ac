// The settings facade over the Setup row: defaults of a recreated row, counters moved in one
// statement each, generator options read from the row.
#include "StoreTestSupport.h"

#include "main/store/SetupSettings.h"

#include <QDateTime>

#include <atomic>
#include <thread>
#include <vector>

using namespace dv;

namespace {
// Every counter call gets this fixed time, so the DateTimeLastUpdated that a counter writes can be
// compared exactly with storeDateTimeText of the same value.
const QDateTime kNow(QDate(2026, 4, 1), QTime(12, 0, 0));

// The column name is pasted into the SQL as it is, so only literal column names belong here; the
// result is the text of that column on the row with SetupID 1.
QString column(InternalDb &db, const QString &name)
{
    return db.scalar(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM Setup WHERE SetupID = 1")).str();
}
} // namespace

TEST_F(StoreTest, RecreatedSetupRowEqualsTheShippedOne)
{
    auto db = OpenInternalDb();
    const SetupSettings shipped = SetupSettings::load(*db);
    ASSERT_TRUE(shipped.found());
    // ensureRow reports whether it inserted a row: false while the shipped row exists, true once
    // the table has been emptied.
    EXPECT_FALSE(SetupSettings::ensureRow(*db)) << "an existing row is left as it is";
    db->execute(QStringLiteral("DELETE FROM Setup"));
    EXPECT_TRUE(SetupSettings::ensureRow(*db));
    const SetupSettings recreated = SetupSettings::load(*db);
    ASSERT_TRUE(recreated.found());
    auto cols = db->query(QStringLiteral("SELECT name FROM pragma_table_info('Setup')"));
    int compared = 0;
    for (; !cols->eof(); cols->moveNext(), ++compared) {
        const QString name = cols->value(0).str();
        EXPECT_EQ(recreated.isNull(name), shipped.isNull(name)) << name.toStdString();
        EXPECT_EQ(recreated.text(name), shipped.text(name)) << name.toStdString();
    }
    // Guards against an empty column list, which would let the loop above pass without comparing
    // anything.
    EXPECT_GT(compared, 70);
}

TEST_F(StoreTest, CountersMoveInOneStatementAndReadNullAsZero)
{
    auto db = OpenInternalDb();
    // One counter is set to Null and another to the non-number 'x'; both must count from 0, so the
    // first two VB calls return 1 then 2, and adding 5 to the 'x' counter returns 5.
    db->execute(QStringLiteral("UPDATE Setup SET NumberOfVBAppsAttempted = NULL, NumberOfASPAppsGenerated = 'x' "
                               "WHERE SetupID = 1"));
    // addToCounter returns the counter's new value after its single update.
    EXPECT_EQ(SetupSettings::addToCounter(*db, SetupCounter::VBAppsAttempted, 1, kNow), 1);
    EXPECT_EQ(SetupSettings::addToCounter(*db, SetupCounter::VBAppsAttempted, 1, kNow), 2);
    EXPECT_EQ(SetupSettings::addToCounter(*db, SetupCounter::ASPAppsGenerated, 5, kNow), 5);
    EXPECT_EQ(column(*db, QStringLiteral("NumberOfVBAppsAttempted")), QStringLiteral("2"));
    // Moving a counter also stamps the row with the time passed in.
    EXPECT_EQ(column(*db, QStringLiteral("DateTimeLastUpdated")), storeDateTimeText(kNow));
    EXPECT_EQ(SetupSettings::load(*db).counter(SetupCounter::ASPAppsGenerated), 5);

    // With no Setup row, addToCounter returns -1 and countRun reports found as false, and neither
    // call inserts a row, as the final count of 0 shows.
    db->execute(QStringLiteral("DELETE FROM Setup"));
    EXPECT_EQ(SetupSettings::addToCounter(*db, SetupCounter::VBAppsGenerated, 1, kNow), -1);
    EXPECT_FALSE(SetupSettings::countRun(*db, kNow).found);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Setup")).str(), QStringLiteral("0"));
}

// Two programs on one data directory: every count of both arrives.
TEST_F(StoreTest, TwoInstancesCountingAtOnceLoseNothing)
{
    { auto db = OpenInternalDb(); }
    // 150 rounds in each of two threads make 300 runs, 300 closes, 300 VB attempts and 600
    // queries, as the totals below expect.
    constexpr int kEach = 150;
    std::atomic<int> failures{0};
    auto instance = [&] {
        for (int i = 0; i < kEach; ++i) {
            try {
                // Each round opens its own connection, as a separate program would, so both
                // threads compete for the same file.
                auto db = OpenInternalDb();
                SetupSettings::countRun(*db, kNow);
                SetupSettings::addToCounter(*db, SetupCounter::VBAppsAttempted, 1, kNow);
                // Passing 2 here adds 2 to QueriesExecuted and 1 to TimesClosed, which is why the
                // query total is twice the run total.
                SetupSettings::countClose(*db, 2, kNow);
            } catch (const db::Error &) {
                ++failures;
            }
        }
    };
    std::vector<std::thread> programs;
    for (int p = 0; p < 2; ++p) programs.emplace_back(instance);
    for (auto &t : programs) t.join();
    EXPECT_EQ(failures.load(), 0);
    // Read only after both threads have joined, so the totals are final.
    const SetupSettings s = SetupSettings::load();
    EXPECT_EQ(s.counter(SetupCounter::TimesRan), 2 * kEach);
    EXPECT_EQ(s.counter(SetupCounter::TimesClosed), 2 * kEach);
    EXPECT_EQ(s.counter(SetupCounter::QueriesExecuted), 2 * 2 * kEach);
    EXPECT_EQ(s.counter(SetupCounter::VBAppsAttempted), 2 * kEach);
}

TEST_F(StoreTest, GeneratorOptionsComeFromTheRowAndTheCaseGiven)
{
    auto db = OpenInternalDb();
    // The case passed in goes into letterCase as given; all other options come from the row.
    const GeneratorOptions fresh = SetupSettings::load(*db).generatorOptions(CasePreference::Upper);
    EXPECT_EQ(fresh.letterCase, CasePreference::Upper);
    EXPECT_EQ(fresh.defaultTextBoxWidth, 4000);
    EXPECT_TRUE(fresh.useDefaultTextBoxWidth);
    EXPECT_TRUE(fresh.copyrightNotice.isEmpty());
    // update takes column-name and value pairs; the notice contains an apostrophe, and the check
    // below requires that it is stored unchanged.
    SetupSettings::update(*db, {{QStringLiteral("CopyrightNotice"), QStringLiteral("(c) Peg O'Neil")},
                                {QStringLiteral("HomePage"), QStringLiteral("http://example.org")},
                                {QStringLiteral("CreateVBAboutBox"), 1}});
    const GeneratorOptions o = SetupSettings::load(*db).generatorOptions(CasePreference::Lower);
    EXPECT_EQ(o.copyrightNotice, QStringLiteral("(c) Peg O'Neil"));
    EXPECT_EQ(o.homePage, QStringLiteral("http://example.org"));
    EXPECT_TRUE(o.createVBAboutBox);
    EXPECT_EQ(o.letterCase, CasePreference::Lower);
    // After the update, the options differ from the fresh ones in several fields, and
    // GeneratorOptions equality must see that.
    EXPECT_FALSE(o == fresh);
}
