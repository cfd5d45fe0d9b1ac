/*
 * Tests the bookkeeping kept in the internal store's Setup row: the run count and install stamps
 * written at start-up, the close and query counts added at closing, Setup dialog load and save,
 * and the combined start-up read through ReadStoreAtStartup. The pure rules IsUpdateCheckRun,
 * StoredListWidthTwips and FontSizeOffered are checked with tables of cases. Each store test
 * creates a TestHome, so OpenInternalDb opens a fresh store for that test. Writes happen in inner
 * scopes or through the test's own connection, and setupColumn reads back through a separate
 * connection, so the checks see only what was committed.
 */
#include "main/store/InternalDb.h"
#include "apps/dorvane/Lifecycle.h"
#include "apps/dorvane/SetupData.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <thread>

using namespace dv;

namespace {

// The column name is joined into the SQL text and only fixed names from these tests are passed. It
// reads row SetupID = 1 through its own connection.
db::Value setupColumn(const QString &column)
{
    auto db = OpenInternalDb();
    return db->scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Setup WHERE SetupID = 1"));
}

// Two distinct stamps: kFirst is given to start-ups and kSecond to later writes, so a column shows
// which call last set it.
const QDateTime kFirst(QDate(2026, 3, 1), QTime(9, 15, 30));
const QDateTime kSecond(QDate(2026, 3, 2), QTime(18, 0, 5));

} // namespace

TEST(UpdateCheckRuns, FirstThreeRunsAndEveryRunBeforeAMultipleOfFive)
{
    // A run checks for updates when it is 1 to 3 or when the next run is a multiple of five. So 4,
    // 9, 14 and 19 check, while 5 to 8, 10, 13, 20 and 0 do not.
    const struct { long long run; bool check; } cases[] = {
        {1, true},  {2, true},  {3, true},  {4, true},  {5, false}, {6, false}, {7, false}, {8, false},
        {9, true},  {10, false}, {13, false}, {14, true}, {19, true}, {20, false}, {0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsUpdateCheckRun(c.run), c.check) << "run " << c.run;
}

TEST(StoredListWidths, EmptyKeepsDesignWidthAndNumbersApplyAsIs)
{
    // -1 means keep the design width; empty and non-numeric text both give it, and any number,
    // even a small 300, is used unchanged.
    EXPECT_EQ(StoredListWidthTwips(QString()), -1);
    EXPECT_EQ(StoredListWidthTwips(QStringLiteral("")), -1);
    EXPECT_EQ(StoredListWidthTwips(QStringLiteral("2500")), 2500);
    EXPECT_EQ(StoredListWidthTwips(QStringLiteral("300")), 300);
    EXPECT_EQ(StoredListWidthTwips(QStringLiteral("wide")), -1);
}

TEST(FontSizes, CourierOffersOnlyTenAndTwelve)
{
    // Over 8 to 12 points, Arial is offered every size while Courier gets only 10 and 12.
    for (int points = 8; points <= 12; ++points) {
        EXPECT_TRUE(FontSizeOffered(QStringLiteral("Arial"), points)) << points;
        EXPECT_EQ(FontSizeOffered(QStringLiteral("Courier"), points), points == 10 || points == 12) << points;
    }
}

TEST(Startup, CountsRunsAndWritesInstallDatesOnlyOnTheFirstRun)
{
    TestHome home;
    {
        auto db = OpenInternalDb();
        // The first start writes a count of 1 and the same stamp into DateInstalled,
        // DateTimeCreated and DateTimeLastUpdated.
        const StartupSettings first = CountStartup(*db, kFirst);
        EXPECT_TRUE(first.setupFound);
        EXPECT_EQ(first.numberOfTimesRan, 1);
        EXPECT_TRUE(first.firstRun);
    }
    const QString stamp = storeDateTimeText(kFirst);
    EXPECT_EQ(setupColumn(QStringLiteral("NumberOfTimesRan")).str(), QStringLiteral("1"));
    EXPECT_EQ(setupColumn(QStringLiteral("DateInstalled")).str(), stamp);
    EXPECT_EQ(setupColumn(QStringLiteral("DateTimeCreated")).str(), stamp);
    EXPECT_EQ(setupColumn(QStringLiteral("DateTimeLastUpdated")).str(), stamp);
    {
        auto db = OpenInternalDb();
        // The second start only raises the count to 2; DateInstalled and DateTimeLastUpdated keep
        // the first stamp.
        const StartupSettings second = CountStartup(*db, kSecond);
        EXPECT_EQ(second.numberOfTimesRan, 2);
        EXPECT_FALSE(second.firstRun);
    }
    EXPECT_EQ(setupColumn(QStringLiteral("NumberOfTimesRan")).str(), QStringLiteral("2"));
    EXPECT_EQ(setupColumn(QStringLiteral("DateInstalled")).str(), stamp);
    EXPECT_EQ(setupColumn(QStringLiteral("DateTimeLastUpdated")).str(), stamp);
}

TEST(Startup, NullCounterCountsAsNeverRunAndSettingsAreRead)
{
    TestHome home;
    {
        auto db = OpenInternalDb();
        // A NULL counter is read as never run, so this start counts 1 and is a first run. A NULL
        // width comes back as an empty string, the quoted notice is bound as a parameter, and 1
        // reads as true.
        db->execute(QStringLiteral("UPDATE Setup SET NumberOfTimesRan = NULL, DbListboxWidth = 2400, "
                                   "TableListboxWidth = NULL, CopyrightNotice = ?, DisplaySystemTables = 1 "
                                   "WHERE SetupID = 1"),
                    {QStringLiteral("(c) O'Neil")});
    }
    auto db = OpenInternalDb();
    const StartupSettings s = CountStartup(*db, kFirst);
    EXPECT_EQ(s.numberOfTimesRan, 1);
    EXPECT_TRUE(s.firstRun);
    EXPECT_EQ(s.dbListboxWidth, QStringLiteral("2400"));
    EXPECT_EQ(s.tableListboxWidth, QString());
    EXPECT_EQ(s.copyrightNotice, QStringLiteral("(c) O'Neil"));
    EXPECT_TRUE(s.displaySystemTables);
}

TEST(Startup, MissingSetupRowWritesNothing)
{
    TestHome home;
    {
        auto db = OpenInternalDb();
        db->execute(QStringLiteral("DELETE FROM Setup"));
    }
    auto db = OpenInternalDb();
    // With no Setup row, setupFound is false and no row is inserted.
    const StartupSettings s = CountStartup(*db, kFirst);
    EXPECT_FALSE(s.setupFound);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Setup")).str(), QStringLiteral("0"));
}

TEST(Closing, CountsClosesAndAddsThisRunsQueries)
{
    TestHome home;
    {
        auto db = OpenInternalDb();
        db->execute(QStringLiteral("UPDATE Setup SET NumberOfTimesClosed = 4, NumberOfQueriesExecuted = 10 "
                                   "WHERE SetupID = 1"));
        // Two closes take 4 to 6, and queries add 7 + 0 to 10 to give 17; the last-updated stamp
        // becomes kSecond.
        CountClosing(*db, 7, kSecond);
        CountClosing(*db, 0, kSecond);
    }
    EXPECT_EQ(setupColumn(QStringLiteral("NumberOfTimesClosed")).str(), QStringLiteral("6"));
    EXPECT_EQ(setupColumn(QStringLiteral("NumberOfQueriesExecuted")).str(), QStringLiteral("17"));
    EXPECT_EQ(setupColumn(QStringLiteral("DateTimeLastUpdated")).str(), storeDateTimeText(kSecond));
}

TEST(SetupDialogData, QuotesRoundTripAndBlankTextsBecomeNull)
{
    TestHome home;
    SetupDialogValues in;
    in.displaySystemTables = true;
    in.createVBAboutBox = false;
    // Saved texts are trimmed, so the name loses its spaces and an all-blank notice is stored as
    // NULL. The home page, quotes and semicolons included, is stored and read back unchanged.
    in.licensedToName = QStringLiteral("  Siobhan O'Neil  ");
    in.copyrightNotice = QStringLiteral("   ");
    in.homePage = QStringLiteral("http://example.org/'; DROP TABLE Setup; --");
    {
        auto db = OpenInternalDb();
        SaveSetupDialogValues(*db, in, kSecond);
    }
    EXPECT_TRUE(setupColumn(QStringLiteral("CopyrightNotice")).isNull);
    EXPECT_EQ(setupColumn(QStringLiteral("DateTimeLastUpdated")).str(), storeDateTimeText(kSecond));

    SetupDialogValues out;
    auto db = OpenInternalDb();
    ASSERT_TRUE(LoadSetupDialogValues(*db, out));
    EXPECT_TRUE(out.displaySystemTables);
    EXPECT_FALSE(out.createVBAboutBox);
    EXPECT_EQ(out.licensedToName, QStringLiteral("Siobhan O'Neil"));
    EXPECT_EQ(out.copyrightNotice, QString());
    EXPECT_EQ(out.homePage, QStringLiteral("http://example.org/'; DROP TABLE Setup; --"));

    // A second save flips both flags, so each is checked in both directions.
    in.displaySystemTables = false;
    in.createVBAboutBox = true;
    SaveSetupDialogValues(*db, in, kSecond);
    ASSERT_TRUE(LoadSetupDialogValues(*db, out));
    EXPECT_FALSE(out.displaySystemTables);
    EXPECT_TRUE(out.createVBAboutBox);
}

TEST(SetupDialogData, NullYesNoReadsUnchecked)
{
    TestHome home;
    auto db = OpenInternalDb();
    db->execute(QStringLiteral("UPDATE Setup SET DisplaySystemTables = NULL, CreateVBAboutBox = NULL WHERE SetupID = 1"));
    SetupDialogValues out;
    // Both flags are preset true, so the false results show that Load overwrites them when the
    // columns are NULL.
    out.displaySystemTables = out.createVBAboutBox = true;
    ASSERT_TRUE(LoadSetupDialogValues(*db, out));
    EXPECT_FALSE(out.displaySystemTables);
    EXPECT_FALSE(out.createVBAboutBox);
}

// Two instances started and closed at once on one data directory: no run or close is lost.
TEST(Startup, TwoInstancesOnOneDataDirectoryCountEveryRun)
{
    TestHome home;
    { auto db = OpenInternalDb(); }
    // Two threads each open, count a start and count a close 150 times on one store. No db::Error
    // may escape, every counter must reach exactly 300, and DateInstalled keeps the first stamp.
    constexpr int kStarts = 150;
    std::atomic<int> failures{0};
    auto instance = [&] {
        for (int i = 0; i < kStarts; ++i) {
            try {
                auto db = OpenInternalDb();
                CountStartup(*db, kFirst);
                CountClosing(*db, 1, kSecond);
            } catch (const db::Error &) {
                ++failures;
            }
        }
    };
    std::thread first(instance), second(instance);
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(setupColumn(QStringLiteral("NumberOfTimesRan")).str(), QString::number(2 * kStarts));
    EXPECT_EQ(setupColumn(QStringLiteral("NumberOfTimesClosed")).str(), QString::number(2 * kStarts));
    EXPECT_EQ(setupColumn(QStringLiteral("NumberOfQueriesExecuted")).str(), QString::number(2 * kStarts));
    EXPECT_EQ(setupColumn(QStringLiteral("DateInstalled")).str(), storeDateTimeText(kFirst));
}

// OK in the Setup dialog on a store whose Setup row is gone: the row is created from the
// defaults and the values land in it; nothing is dropped while reporting success.
TEST(SetupDialogData, MissingRowIsCreatedAndKeepsWhatWasTyped)
{
    TestHome home;
    auto db = OpenInternalDb();
    db->execute(QStringLiteral("DELETE FROM Setup"));
    SetupDialogValues out;
    // Load reports false when the row is missing.
    EXPECT_FALSE(LoadSetupDialogValues(*db, out));
    EXPECT_FALSE(out.displaySystemTables);
    EXPECT_TRUE(out.homePage.isEmpty());

    SetupDialogValues in;
    in.displaySystemTables = true;
    in.licensedToName = QStringLiteral("Ada");
    in.homePage = QStringLiteral("http://example.org");
    // Save recreates the single row from its defaults before storing the values.
    SaveSetupDialogValues(*db, in, kSecond);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Setup")).str(), QStringLiteral("1"));
    ASSERT_TRUE(LoadSetupDialogValues(*db, out));
    EXPECT_TRUE(out.displaySystemTables);
    EXPECT_EQ(out.licensedToName, QStringLiteral("Ada"));
    EXPECT_EQ(out.homePage, QStringLiteral("http://example.org"));
    // The recreated row carries the defaults, so the next start counts its first run.
    EXPECT_EQ(setupColumn(QStringLiteral("DefaultTextBoxWidth")).str(), QStringLiteral("4000"));
    // The recreated row's counter starts from its default, so the next start counts 1.
    EXPECT_EQ(CountStartup(*db, kFirst).numberOfTimesRan, 1);
}

// A store whose Setup row cannot take the values is an error, never a silent success.
TEST(SetupDialogData, AWriteThatChangesNothingIsAnError)
{
    TestHome home;
    auto db = OpenInternalDb();
    db->execute(QStringLiteral("DELETE FROM Setup"));
    // Another program's trigger throws every new row away.
    db->execute(QStringLiteral("CREATE TRIGGER drop_setup AFTER INSERT ON Setup BEGIN DELETE FROM Setup; END"));
    SetupDialogValues in;
    in.homePage = QStringLiteral("http://example.org");
    // The trigger deletes each inserted row, so Save finds nothing written and must throw rather
    // than return normally.
    EXPECT_THROW(SaveSetupDialogValues(*db, in, kSecond), db::Error);
}

// The start-up read: one open store through which the registry is listed and the run counted;
// a file that is no store gives its failure, the DSNs alone, and no count.
TEST(StartupRead, ReadsTheRegistryAndCountsTheRunThroughOneStore)
{
    TestHome home;
    {
        StartupRead read = ReadStoreAtStartup(kFirst);
        ASSERT_TRUE(read.store);
        EXPECT_FALSE(read.storeFailure);
        EXPECT_FALSE(read.registryFailure);
        EXPECT_FALSE(read.setupFailure);
        EXPECT_FALSE(read.registry.storeError);
        bool sampleListed = false;
        // Sample must appear as an entry that is not a DSN.
        for (const DataSourceEntry &e : read.registry.entries) sampleListed |= !e.isDsn && e.name == "Sample";
        EXPECT_TRUE(sampleListed);
        EXPECT_TRUE(read.settings.setupFound);
        EXPECT_EQ(read.settings.numberOfTimesRan, 1);
        // The store stays open for the caller; the count is visible to another connection.
        EXPECT_EQ(setupColumn(QStringLiteral("NumberOfTimesRan")).str(), QStringLiteral("1"));
    }
    // A later read, after the first result has gone out of scope, counts the second run.
    EXPECT_EQ(ReadStoreAtStartup(kSecond).settings.numberOfTimesRan, 2);
}

TEST(StartupRead, AFileThatIsNoStoreListsTheDsnsAloneAndCountsNothing)
{
    TestHome home;
    { auto db = OpenInternalDb(); }
    // The path comes from a temporary connection. The file is then overwritten with 4096 bytes of
    // 'x' and its -wal and -shm companions are deleted, so nothing can restore the store.
    const QString path = OpenInternalDb()->path();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    for (const QString &side : {QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(path + side);
    StartupRead read = ReadStoreAtStartup(kFirst);
    EXPECT_FALSE(read.store);
    ASSERT_TRUE(read.storeFailure);
    // The failure carries a db::Error. Only DSN entries are listed, and setupFailure stays empty
    // because counting was never attempted.
    EXPECT_THROW(std::rethrow_exception(read.storeFailure), db::Error);
    EXPECT_FALSE(read.registry.storeError);
    for (const DataSourceEntry &e : read.registry.entries) EXPECT_TRUE(e.isDsn) << e.name.toStdString();
    EXPECT_FALSE(read.settings.setupFound);
    EXPECT_FALSE(read.setupFailure);
}
