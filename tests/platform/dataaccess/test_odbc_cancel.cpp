// cancel() from another thread ends a running statement with kCancelled; between fetches the
// flag ends the record set.
#include "DbTestSupport.h"
#include "TcpForwarder.h"

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <thread>

using namespace dvtest;

namespace {

// Runs `work` on a worker thread and cancels `c` from this one until the worker ends (no more
// than `limitMs`). Returns the worker's error number and the time it took.
// `ready` (when given) tells when the worker is far enough for the cancel to be meaningful.
template <typename Work>
long cancelWhileRunning(Connection &c, Work work, qint64 *elapsedMs, const std::atomic<int> *ready = nullptr,
                        int limitMs = 5000)
{
    std::atomic<long> number{0};
    std::atomic<bool> done{false};
    QElapsedTimer t;
    std::thread worker([&] {
        try {
            work();
        } catch (const Error &e) {
            number = e.number();
        }
        done = true;
    });
    t.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    while (ready && ready->load() == 0 && !done && t.elapsed() < 3000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    t.restart();
    // Cancelling when nothing runs yet does nothing, so ask again until the worker ends.
    while (!done && t.elapsed() < limitMs) {
        c.cancel();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    worker.join();
    *elapsedMs = t.elapsed();
    return number;
}

} // namespace

TEST(Cancel, PostgresSleepIsCancelledFromAnotherThread)
{
    auto c = open(pgConnection());
    qint64 ms = 0;
    const long n = cancelWhileRunning(*c, [&] { c->openRecordset("SELECT pg_sleep(30)"); }, &ms);
    EXPECT_EQ(n, kCancelled);
    EXPECT_LT(ms, 5000);
    // The connection still works afterwards.
    EXPECT_EQ(rows(*c, "SELECT 3"), QList<QStringList>({{"3"}}));
}

TEST(Cancel, PostgresExecuteIsCancelledFromAnotherThread)
{
    auto c = open(pgConnection());
    qint64 ms = 0;
    const long n = cancelWhileRunning(*c, [&] { c->execute("SELECT pg_sleep(30)"); }, &ms);
    EXPECT_EQ(n, kCancelled);
    EXPECT_LT(ms, 5000);
}

TEST(Cancel, SqliteEndlessQueryIsCancelledFromAnotherThread)
{
    QTemporaryDir dir;
    auto c = open(fileConnectionString(newSqliteFile(dir.filePath("cancel.sqlite"))));
    qint64 ms = 0;
    const long n = cancelWhileRunning(
        *c,
        [&] {
            c->openRecordset("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s) SELECT count(*) FROM s");
        },
        &ms);
    EXPECT_EQ(n, kCancelled);
    EXPECT_LT(ms, 5000);
    EXPECT_EQ(rows(*c, "SELECT 4"), QList<QStringList>({{"4"}}));
}

TEST(Cancel, MariaDbSleepIsCancelledFromAnotherThread)
{
    // The layer kills the running query through a second session (KILL QUERY); SLEEP() then
    // returns early without an error, so only the layer's flag tells it was cancelled.
    DV_REQUIRE_MARIADB();
    auto c = open(mariaConnection());
    for (const bool execute : {false, true}) {
        SCOPED_TRACE(execute ? "execute" : "openRecordset");
        qint64 ms = 0;
        const long n = cancelWhileRunning(
            *c, [&] { execute ? void(c->execute("SELECT SLEEP(30)")) : void(c->openRecordset("SELECT SLEEP(30)")); },
            &ms);
        EXPECT_EQ(n, kCancelled);
        EXPECT_LT(ms, 5000);
        EXPECT_EQ(rows(*c, "SELECT 3"), QList<QStringList>({{"3"}}));
    }
}

class CancelBetweenFetches : public BackendTest {};

TEST_P(CancelBetweenFetches, NextMoveRaisesCancelled)
{
    auto rs = conn->openRecordset(series(5000));
    rs->moveNext();
    EXPECT_EQ(rs->value(0).text, "2");
    conn->cancel();
    EXPECT_EQ(errorNumberOf([&] { rs->moveNext(); }), kCancelled);
    EXPECT_TRUE(rs->eof());
    // A new statement starts clean.
    EXPECT_EQ(rows(*conn, "SELECT 5"), QList<QStringList>({{"5"}}));
}

TEST_P(CancelBetweenFetches, CancelWhenIdleDoesNothing)
{
    conn->cancel();
    EXPECT_EQ(rows(*conn, "SELECT 6"), QList<QStringList>({{"6"}}));
}

TEST_P(CancelBetweenFetches, StreamingFetchIsCancelledFromAnotherThread)
{
    // A large result read row by row on a worker; the cancel lands inside or between fetches.
    // (PostgreSQL: a join of two small series streams where one large series would first be
    // materialised on the server. MariaDB's driver reads the whole result before the first row
    // comes back, so its result is only as large as a few seconds' reading allow.)
    QString sql = series(50000000);
    if (postgres())
        sql = QStringLiteral("SELECT a.n * 10000 + b.n FROM generate_series(1, 10000) a(n), generate_series(1, 10000) b(n)");
    if (mariadb()) sql = series(300000);
    qint64 ms = 0;
    std::atomic<int> seen{0};
    const long n = cancelWhileRunning(
        *conn,
        [&] {
            auto rs = conn->openRecordset(sql);
            for (; !rs->eof(); rs->moveNext()) ++seen;
        },
        &ms, &seen);
    EXPECT_EQ(n, kCancelled);
    EXPECT_LT(ms, 5000);
    EXPECT_GT(seen.load(), 0);
}

DV_BACKENDS(CancelBetweenFetches);

TEST_P(CancelBetweenFetches, CancelRacingWithCloseAndReopenIsHarmless)
{
    // The worker opens, reads a little, closes the record set or the whole connection and
    // starts again while this thread cancels without pause: no cancel may reach a freed handle,
    // and a cancelled statement only ever ends with kCancelled.
    const QString connection = conn->connectionString();
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0}, unexpected{0};
    std::thread worker([&] {
        for (int i = 0; i < 60; ++i) {
            try {
                if (i % 3 == 0) {
                    conn->close();
                    conn->setConnectionString(connection);
                    conn->open();
                }
                auto rs = conn->openRecordset(series(200));
                for (int k = 0; k < 5 && !rs->eof(); ++k) rs->moveNext();
                if (i % 2) rs->close();
                else conn->close();
            } catch (const Error &e) {
                if (e.number() != kCancelled && e.number() != 3704) ++unexpected;
            }
            ++rounds;
        }
        stop = true;
    });
    while (!stop) conn->cancel();
    worker.join();
    EXPECT_EQ(rounds.load(), 60);
    EXPECT_EQ(unexpected.load(), 0);
    conn->close();
    conn->open();
    EXPECT_EQ(rows(*conn, "SELECT 7"), QList<QStringList>({{"7"}}));
}

// PostgreSQL and MariaDB stop a statement from a second session. When the server takes that
// session's connection and never answers (here a forwarder that passes the statement's own
// session through and leaves every later one silent), cancel() must still come back at once,
// every time it is called, with no second attempt started while the first waits; the flag still
// ends the statement, and the attempt gives up within its time-outs.
struct SilentCase {
    const char *name;
    bool postgres;
    const char *sleep3;
};

class CancelThroughSilentServer : public ::testing::TestWithParam<SilentCase> {};

TEST_P(CancelThroughSilentServer, CancelNeverWaitsAndSendsOneAttemptAtATime)
{
    const SilentCase k = GetParam();
    if (!k.postgres) DV_REQUIRE_MARIADB();
    const int serverPort = (k.postgres ? testEnvValue("pg.env", "PGPORT") : testEnvValue("mariadb.env", "MARIADB_PORT")).toInt();
    ASSERT_GT(serverPort, 0);
    TcpForwarder forwarder(serverPort);
    auto c = open(serverThroughPort(k.postgres, forwarder.port()));

    std::atomic<long> number{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        try {
            c->execute(QString::fromLatin1(k.sleep3));
        } catch (const Error &e) {
            number = e.number();
        }
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    QElapsedTimer t;
    t.start();
    qint64 slowest = 0;
    int calls = 0;
    while (!done && t.elapsed() < 10000) {
        QElapsedTimer one;
        one.start();
        c->cancel();
        slowest = std::max(slowest, one.elapsed());
        ++calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    worker.join();
    EXPECT_GT(calls, 10);
    EXPECT_LT(slowest, 250) << "cancel() waited for the second session";
    EXPECT_EQ(number.load(), kCancelled);
    EXPECT_EQ(forwarder.silentConnections(), 1) << "one attempt at a time";
    QElapsedTimer settle;
    settle.start();
    c->awaitCancel();
    EXPECT_LT(settle.elapsed(), 15000) << "the attempt outlived its time-outs";
    EXPECT_EQ(rows(*c, "SELECT 3"), QList<QStringList>({{"3"}}));
}

INSTANTIATE_TEST_SUITE_P(Servers, CancelThroughSilentServer,
                         ::testing::Values(SilentCase{"PostgreSQL", true, "SELECT pg_sleep(3)"},
                                           SilentCase{"MariaDB", false, "SELECT SLEEP(3)"}),
                         [](const ::testing::TestParamInfo<SilentCase> &i) { return std::string(i.param.name); });
