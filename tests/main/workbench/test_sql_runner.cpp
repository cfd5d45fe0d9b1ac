// Execute SQL's worker against the real PostgreSQL and SQLite data sources of the test fixture.
#include "main/workbench/CannedStatements.h"
#include "main/workbench/SqlRunner.h"
#include "tests/platform/dataaccess/DbTestSupport.h"
#include "tests/support/TcpForwarder.h"

#include <QFile>
#include <QCoreApplication>
#include <QProcess>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

using namespace dv::wb;

namespace {

// Lets queued signals arrive until `done` or the time is up.
template <typename Pred>
bool WaitFor(Pred done, int ms)
{
    // Checks the predicate before the clock, so one that is already true returns true at once;
    // between checks it runs this thread's events for up to 10 ms so signals queued from the
    // worker are delivered, then sleeps 2 ms.
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Collects what a runner delivers.
struct Listener {
    // Records each finished result, each generation reported as stopped, and how many times the
    // workers went idle.
    explicit Listener(SqlRunner &runner)
    {
        QObject::connect(&runner, &SqlRunner::finished, [this](const ExecutionResult &r) { results << r; });
        QObject::connect(&runner, &SqlRunner::stopped, [this](quint64 g) { stopped << g; });
        QObject::connect(&runner, &SqlRunner::workersIdle, [this] { ++idle; });
    }
    QList<ExecutionResult> results;
    QList<quint64> stopped;
    int idle = 0;
};

class RunnerTest : public dvtest::BackendTest {
protected:
    void SetUp() override
    {
        // The tables are dropped first so a table left by an earlier run cannot break CREATE.
        BackendTest::SetUp();
        if (!conn) return;   // MariaDB when the fixture has no server
        conn->execute("DROP TABLE IF EXISTS wb_people");
        conn->execute("DROP TABLE IF EXISTS wb_copy");
        conn->execute("CREATE TABLE wb_people (ID INTEGER, Name VARCHAR(40), City VARCHAR(40))");
    }
    // A fresh connection to the same database for each run, as Execute SQL opens one.
    std::shared_ptr<dv::db::Connection> Fresh()
    {
        // The runner takes the connection as a shared pointer, and each run gets its own open
        // connection to the same database.
        auto c = std::make_shared<dv::db::Connection>();
        c->setConnectionString(conn->connectionString());
        c->open();
        return c;
    }
    ExecutionResult Run(const QString &typed)
    {
        // The typed text goes through the same normalise-then-send steps with the engine's quote
        // forms, and the runner is told whether it is an action statement.
        const QuoteForms forms = QuoteFormsOf(kind());
        const QString sql = StatementToSend(NormaliseForDisplay(typed, forms), forms);
        SqlRunner runner;
        Listener l(runner);
        runner.start(Fresh(), sql, IsActionStatement(sql));
        EXPECT_TRUE(WaitFor([&] { return !l.results.isEmpty(); }, 20000)) << typed.toStdString();
        // value(0) gives a default result when nothing arrived, so the later checks fail instead
        // of reading past the list.
        return l.results.value(0);
    }
    // The three values are chosen for the PostgreSQL, SQLite and third backend fixtures in that
    // order.
    dv::DbKind kind() const { return pick<dv::DbKind>(dv::DbKind::PostgreSql, dv::DbKind::Sqlite, dv::DbKind::MySql); }
    // The stored bytes of column b of row `id` (hex, upper case) as the server's own command-line
    // client reads them; "" when there is no such client for the engine.
    QString storedHex(const QString &table, int id)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The PostgreSQL client gets its port from the fixture's env file and the rest of its
        // login from environment variables; convert_to gives the UTF-8 bytes of b, so the hex is
        // comparable with the SQLite branch's hex(b).
        if (postgres()) {
            QFile f(QStringLiteral(DORVANE_TESTENV "/pg.env"));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            for (const QByteArray &line : f.readAll().split('\n'))
                if (line.startsWith("PGPORT=")) env.insert("PGPORT", QString::fromUtf8(line.mid(7)).trimmed());
            env.insert("PGHOST", "127.0.0.1");
            env.insert("PGUSER", "dorvane");
            env.insert("PGPASSWORD", "dorvane_pw");
            env.insert("PGDATABASE", "dorvane_test");
            p.setProcessEnvironment(env);
            p.start("psql", {"-X", "-A", "-t", "-c",
                             QStringLiteral("SELECT upper(encode(convert_to(b, 'UTF8'), 'hex')) FROM %1 WHERE a = %2")
                                 .arg(table).arg(id)});
        } else if (engine() == dvtest::Engine::SQLite) {
            // The SQLite client opens the fixture's database file directly.
            p.start("sqlite3", {dir.filePath("test.sqlite"), QStringLiteral("SELECT hex(b) FROM %1 WHERE a = %2").arg(table).arg(id)});
        } else {
            return QString();
        }
        EXPECT_TRUE(p.waitForFinished(20000)) << p.errorString().toStdString();
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // The client's output ends with a line break, which trimmed removes.
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
};

} // namespace

TEST_P(RunnerTest, ActionAndRowStatements)
{
    // The statement holds a CR LF line break; all five rows count as affected.
    ExecutionResult r = Run("INSERT INTO wb_people (ID, Name, City) VALUES (1, 'Ann', 'Oslo'), (2, 'Bob', 'Rome'),\r\n"
                            "(3, 'Cy', 'Oslo'), (4, 'Di', NULL), (5, 'Ed', 'Oslo')");
    ASSERT_TRUE(r.ok()) << r.errorText.toStdString();
    EXPECT_TRUE(r.isAction);
    EXPECT_EQ(OutcomeOfAction("INSERT INTO wb_people", r.rowsAffected).message, "5 Rows Affected");

    r = Run("DELETE FROM wb_people WHERE 1=0");
    ASSERT_TRUE(r.ok());
    // A DELETE that matches no row succeeds but gives the "Unable to update database" outcome.
    EXPECT_EQ(OutcomeOfAction("DELETE FROM wb_people WHERE 1=0", r.rowsAffected).message, "Unable to update database");

    r = Run("SELECT ID, Name, City\r\nFROM wb_people\r\nORDER BY ID");
    ASSERT_TRUE(r.ok()) << r.errorText.toStdString();
    EXPECT_FALSE(r.isAction);
    // PostgreSQL reports the unquoted column names in lower case.
    EXPECT_EQ(r.headings, pick<QStringList>({"id", "name", "city"}, {"ID", "Name", "City"}, {"ID", "Name", "City"}));
    ASSERT_EQ(r.rows.size(), 5);
    // Row 4's NULL City comes back as an empty cell.
    EXPECT_EQ(r.rows[3], (QStringList{"4", "Di", ""}));
    EXPECT_FALSE(r.moreRows);

    r = Run("SELECT * FROM wb_people WHERE ID > 100");
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.rows.isEmpty());
    // An empty result becomes a grid with the single row kZeroRecords; the width function passed
    // measures text as 100 units per character.
    EXPECT_EQ(ResultGrid(r.headings, r.rows, [](const QString &t) { return t.size() * 100.0; }).rows,
              (QList<QStringList>{{kZeroRecords}}));
}

// What is typed inside a literal reaches the table byte for byte: commas, doubled quotes, tabs and
// line breaks; a search for such a value finds it.
TEST_P(RunnerTest, LiteralsAreStoredAsTyped)
{
    recreate("wb_lit", "a INTEGER, b VARCHAR(60)");
    // Row 2 doubles its quote to store one, and row 3 holds LF, CR LF, a doubled quote and commas
    // inside one literal.
    const QString typed = "INSERT INTO wb_lit (a,b) VALUES (1,'x,y'),\n(2,'it''s, a\ttab'),\n"
                          "(3,'two\nlines,\r\n'' end,')";
    const QString stored[] = {"x,y", "it's, a\ttab", "two\nlines,\r\n' end,"};
    ExecutionResult r = Run(typed);
    ASSERT_TRUE(r.ok()) << r.errorText.toStdString();
    EXPECT_EQ(r.rowsAffected, 3);
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE(id);
        const QString expected = stored[id - 1];
        const QString hex = storedHex("wb_lit", id);
        // The stored bytes are compared in hex; when the engine's client gives no hex, the check
        // is skipped only for MariaDB, and an empty result for any other engine fails it.
        if (!hex.isEmpty() || !mariadb()) EXPECT_EQ(hex, QString::fromLatin1(expected.toUtf8().toHex().toUpper()));
        EXPECT_EQ(dvtest::rows(*conn, QStringLiteral("SELECT b FROM wb_lit WHERE a = %1").arg(id)),
                  (QList<QStringList>{{expected}}));
    }
    // A search whose literals hold a doubled quote and a tab, with a line break before ORDER BY,
    // finds rows 1 and 2.
    r = Run("SELECT a,b FROM wb_lit WHERE b = 'x,y' OR b = 'it''s, a\ttab'\nORDER BY a");
    ASSERT_TRUE(r.ok()) << r.errorText.toStdString();
    EXPECT_EQ(r.rows, (QList<QStringList>{{"1", "x,y"}, {"2", "it's, a\ttab"}}));
}

// A statement without rows to count says that it ran; a data statement that changed nothing
// says it could not update.
TEST_P(RunnerTest, OutcomeOfDdlAndOfAnUpdateOfNoRow)
{
    conn->execute("DROP TABLE IF EXISTS wb_ddl");
    const QString create = "CREATE TABLE wb_ddl (a INTEGER)";
    ExecutionResult r = Run(create);
    ASSERT_TRUE(r.ok()) << r.errorText.toStdString();
    // CREATE TABLE affects no rows, so its outcome says the statement ran rather than that the
    // update failed.
    EXPECT_EQ(OutcomeOfAction(create, r.rowsAffected).message, "The statement ran successfully");
    EXPECT_EQ(dvtest::rows(*conn, "SELECT COUNT(*) FROM wb_ddl"), (QList<QStringList>{{"0"}}));

    const QString update = "UPDATE wb_people SET City = 'x' WHERE ID = 999";
    r = Run(update);
    ASSERT_TRUE(r.ok()) << r.errorText.toStdString();
    // An UPDATE matching no row gives the same message as the DELETE of no row.
    EXPECT_EQ(OutcomeOfAction(update, r.rowsAffected).message, "Unable to update database");
    conn->execute("DROP TABLE wb_ddl");
}

TEST_P(RunnerTest, CannedStatementsRunOnTheKind)
{
    // Two of the three rows are in Oslo.
    Run("INSERT INTO wb_people (ID, Name, City) VALUES (1, 'Ann', 'Oslo'), (2, 'Bob', 'Rome'), (3, 'Cy', 'Oslo')");
    // The columns as each catalog names them (PostgreSQL folds unquoted names to lower case).
    const QStringList columns = pick<QStringList>({"id", "name", "city"}, {"ID", "Name", "City"}, {"ID", "Name", "City"});
    const QString city = columns.at(2);
    const QString statements[] = {
        ListSql(kind(), "wb_people"),
        ListDescSql(kind(), "wb_people", columns.first()),
        CountSql("wb_people"),
        CountBySql("wb_people", city),
        CountByDescSql(kind(), "wb_people", city),
        SelectAllFieldsSql(kind(), "wb_people", columns, dv::CasePreference::None),
    };
    // Every canned statement must run on this engine and return at least one row.
    for (const QString &s : statements) {
        const ExecutionResult r = Run(s);
        EXPECT_TRUE(r.ok()) << s.toStdString() << ": " << r.errorText.toStdString();
        EXPECT_FALSE(r.rows.isEmpty()) << s.toStdString();
    }
    const ExecutionResult byDesc = Run(CountByDescSql(kind(), "wb_people", city));
    // Counting by city in descending order puts Oslo, with 2 rows, first.
    EXPECT_EQ(byDesc.rows.first(), (QStringList{"Oslo", "2"}));
    // Listing by the first column in descending order starts with the highest ID, 3.
    EXPECT_EQ(Run(ListDescSql(kind(), "wb_people", columns.first())).rows.first().first(), "3");
}

TEST_P(RunnerTest, FiveThousandRowsGiveOneThousand)
{
    // The result is capped at kMaxResultRows, the last row kept is "1000", and moreRows flags that
    // the server had more.
    const ExecutionResult r = Run(series(5000));
    ASSERT_TRUE(r.ok()) << r.errorText.toStdString();
    EXPECT_EQ(r.rows.size(), kMaxResultRows);
    EXPECT_EQ(r.rows.last(), QStringList{"1000"});
    EXPECT_TRUE(r.moreRows);
}

TEST_P(RunnerTest, RejectedStatementGivesTheServersText)
{
    const ExecutionResult r = Run("SELECT * FROM wb_no_such_table");
    EXPECT_EQ(r.errorNumber, dv::db::kStatementError);
    // The server's own wording is checked per engine, case-insensitively.
    EXPECT_TRUE(r.errorText.contains(pick<QString>("does not exist", "no such table", "doesn't exist"), Qt::CaseInsensitive))
        << r.errorText.toStdString();
    EXPECT_TRUE(r.rows.isEmpty());
}

TEST_P(RunnerTest, ANewerRunDropsTheOlderResult)
{
    SqlRunner runner;
    Listener l(runner);
    // The second start supersedes the first and gets a higher generation.
    const quint64 first = runner.start(Fresh(), "SELECT 'old'", false);
    const quint64 second = runner.start(Fresh(), "SELECT 'new'", false);
    EXPECT_GT(second, first);
    // Waiting until the workers are idle and none remain means a late result from the first run
    // would already have been queued.
    ASSERT_TRUE(WaitFor([&] { return l.idle > 0 && runner.workerCount() == 0; }, 10000));
    // One more pass of events delivers anything still queued before counting.
    QCoreApplication::processEvents();
    ASSERT_EQ(l.results.size(), 1);
    EXPECT_EQ(l.results[0].generation, second);
    EXPECT_EQ(l.results[0].rows, (QList<QStringList>{{"new"}}));
    // The first run ends only in a stopped report, never in a result.
    EXPECT_EQ(l.stopped, (QList<quint64>{first}));
}

TEST_P(RunnerTest, StopRightAfterStartDeliversNothing)
{
    SqlRunner runner;
    Listener l(runner);
    // A very long series keeps the statement running while stop is called.
    runner.start(Fresh(), series(2000000), false);
    runner.stop();
    EXPECT_FALSE(runner.isRunning());
    // stop reports the run as stopped before any events are processed, so the report does not wait
    // for the worker.
    EXPECT_EQ(l.stopped.size(), 1);
    EXPECT_TRUE(WaitFor([&] { return runner.workerCount() == 0; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(l.results.isEmpty());
}

TEST_P(RunnerTest, ARunWithoutAConnectionReportsIt)
{
    SqlRunner runner;
    Listener l(runner);
    // Even without a connection the runner delivers a result, marked not ok.
    runner.start(nullptr, "SELECT 1", false);
    ASSERT_TRUE(WaitFor([&] { return !l.results.isEmpty(); }, 5000));
    EXPECT_FALSE(l.results[0].ok());
}

DV_BACKENDS(RunnerTest);

TEST(RunnerPostgres, StopCancelsTheStatementOnTheServer)
{
    auto connection = std::make_shared<dv::db::Connection>();
    connection->setConnectionString(dvtest::pgConnection());
    connection->open();
    // The server's process id for this session lets a second session watch it in pg_stat_activity.
    const QString pid = dvtest::rows(*connection, "SELECT pg_backend_pid()").value(0).value(0);
    ASSERT_FALSE(pid.isEmpty());
    auto observer = dvtest::open(dvtest::pgConnection());
    auto state = [&] {
        return dvtest::rows(*observer, "SELECT state FROM pg_stat_activity WHERE pid = " + pid).value(0).value(0);
    };

    SqlRunner runner;
    Listener l(runner);
    runner.start(connection, "SELECT pg_sleep(30)", false);
    // Stopping only once the statement is active makes this a cancel on the server, not a stop
    // before sending.
    ASSERT_TRUE(WaitFor([&] { return state() == "active"; }, 5000)) << "the statement never started";

    QElapsedTimer t;
    t.start();
    runner.stop();
    EXPECT_LT(t.elapsed(), 200);   // control comes back at once
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(l.stopped.size(), 1);
    ASSERT_TRUE(WaitFor([&] { return runner.workerCount() == 0; }, 1000)) << "the worker did not end within a second";
    // The worker ends within a second of a 30-second sleep, so the statement was cut short on the
    // server.
    EXPECT_LT(t.elapsed(), 1000);
    // The session is still open (this test holds the connection) but no longer running it.
    EXPECT_TRUE(WaitFor([&] { return state() != "active"; }, 2000)) << state().toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(l.results.isEmpty());
    // The connection is usable again.
    EXPECT_EQ(dvtest::rows(*connection, "SELECT 2"), (QList<QStringList>{{"2"}}));
}

TEST(RunnerMariaDb, StopKillsTheStatementOnTheServer)
{
    DV_REQUIRE_MARIADB();
    auto connection = std::make_shared<dv::db::Connection>();
    connection->setConnectionString(dvtest::mariaConnection());
    connection->open();
    // The connection id lets a second session find this one in PROCESSLIST; COALESCE turns an idle
    // session's NULL INFO into an empty string.
    const QString id = dvtest::rows(*connection, "SELECT CONNECTION_ID()").value(0).value(0);
    ASSERT_FALSE(id.isEmpty());
    auto observer = dvtest::open(dvtest::mariaConnection());
    auto command = [&] {
        return dvtest::rows(*observer, "SELECT COALESCE(INFO, '') FROM information_schema.PROCESSLIST WHERE ID = " + id)
            .value(0)
            .value(0);
    };

    SqlRunner runner;
    Listener l(runner);
    runner.start(connection, "SELECT SLEEP(30)", false);
    ASSERT_TRUE(WaitFor([&] { return command().contains("SLEEP"); }, 5000)) << "the statement never started";

    QElapsedTimer t;
    t.start();
    runner.stop();
    EXPECT_LT(t.elapsed(), 200);   // control comes back at once
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(l.stopped.size(), 1);
    ASSERT_TRUE(WaitFor([&] { return runner.workerCount() == 0; }, 1000)) << "the worker did not end within a second";
    EXPECT_LT(t.elapsed(), 1000);
    // Once the worker has ended, the session no longer shows the sleep.
    EXPECT_FALSE(command().contains("SLEEP")) << command().toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(l.results.isEmpty());
    EXPECT_EQ(dvtest::rows(*connection, "SELECT 2"), (QList<QStringList>{{"2"}}));
}

// Stop where the server accepts the cancel's own session and never answers it (a forwarder that
// passes the statement's session through and leaves every later one silent): stop() comes back
// at once and the window's thread keeps running its events while the cancel waits, although the
// runner asks again every 50 ms; one attempt at a time reaches the server.
struct SilentServer {
    // The name labels the instantiated test, postgres chooses the server and its env file, and
    // sleep3 is a statement that sleeps 3 seconds.
    const char *name;
    bool postgres;
    const char *sleep3;
};

class RunnerSilentCancel : public ::testing::TestWithParam<SilentServer> {};

TEST_P(RunnerSilentCancel, StopKeepsTheWindowsThreadLive)
{
    const SilentServer k = GetParam();
    if (!k.postgres) DV_REQUIRE_MARIADB();
    const int serverPort =
        (k.postgres ? dvtest::testEnvValue("pg.env", "PGPORT") : dvtest::testEnvValue("mariadb.env", "MARIADB_PORT")).toInt();
    ASSERT_GT(serverPort, 0);
    // The connection goes through the forwarder, which passes the first session through and leaves
    // later sessions silent.
    dvtest::TcpForwarder forwarder(serverPort);
    auto connection = std::make_shared<dv::db::Connection>();
    connection->setConnectionString(dvtest::serverThroughPort(k.postgres, forwarder.port()));
    connection->open();

    SqlRunner runner;
    Listener l(runner);
    runner.start(connection, QString::fromLatin1(k.sleep3), false);
    // The half-second pause lets the statement reach the server before stop.
    QThread::msleep(500);   // the statement is on the server

    QElapsedTimer t;
    t.start();
    runner.stop();
    EXPECT_LT(t.elapsed(), 200) << "stop() waited for the second session";
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(l.stopped.size(), 1);

    // The window's thread: a 20 ms timer must keep firing while the runner repeats its cancel.
    QTimer tick;
    tick.setInterval(20);
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longestGap = 0;
    int ticks = 0;
    // Each tick records the gap since the previous tick, so any stall of this thread shows as a
    // long gap.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        ++ticks;
    });
    tick.start();
    sinceTick.restart();
    // With a predicate that is never true this just runs this thread's events for 1.5 s.
    WaitFor([] { return false; }, 1500);
    tick.stop();
    // 1.5 s at 20 ms allows about 75 ticks, so more than 20 and no gap of 300 ms mean the loop
    // kept running.
    EXPECT_GT(ticks, 20);
    EXPECT_LT(longestGap, 300) << "the window's thread was held up";
    // Repeated cancel requests must not pile up: only one silent session is open at a time.
    EXPECT_EQ(forwarder.silentConnections(), 1) << "one attempt at a time";

    // The sleep ends on its own after 3 s, after which the worker finishes, but its result is not
    // delivered.
    EXPECT_TRUE(WaitFor([&] { return runner.workerCount() == 0; }, 20000)) << "the worker never ended";
    QCoreApplication::processEvents();
    EXPECT_TRUE(l.results.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servers, RunnerSilentCancel,
                         ::testing::Values(SilentServer{"PostgreSQL", true, "SELECT pg_sleep(3)"},
                                           SilentServer{"MariaDB", false, "SELECT SLEEP(3)"}),
                         [](const ::testing::TestParamInfo<SilentServer> &i) { return std::string(i.param.name); });

TEST(RunnerPostgres, SelectIntoIsAnActionThatListsANewTable)
{
    auto c = dvtest::open(dvtest::pgConnection());
    c->execute("DROP TABLE IF EXISTS wb_into_src");
    c->execute("DROP TABLE IF EXISTS wb_into_copy");
    c->execute("CREATE TABLE wb_into_src (n INTEGER)");
    c->execute("INSERT INTO wb_into_src VALUES (1), (2), (3), (4), (5)");
    const QString sql = "SELECT * INTO wb_into_copy FROM wb_into_src";
    ASSERT_TRUE(IsActionStatement(sql));
    std::atomic<bool> stop{false};
    // RunStatement runs on this thread and is given a stop flag that stays false.
    const ExecutionResult r = RunStatement(*c, sql, true, stop);
    ASSERT_TRUE(r.ok()) << r.errorText.toStdString();
    const ActionOutcome o = OutcomeOfAction(sql, r.rowsAffected);
    EXPECT_EQ(o.message, "5 Rows Affected");
    // SELECT INTO counts the copied rows and also asks for the table list to be refreshed, because
    // it creates a table.
    EXPECT_TRUE(o.refreshTables);
    c->execute("DROP TABLE wb_into_copy");
}

TEST(RunnerSqlite, BytesThatAreNotUtf8DoNotBreakTheResult)
{
    QTemporaryDir dir;
    QFile(dir.filePath("bytes.sqlite")).open(QIODevice::WriteOnly);   // the driver opens existing files only
    auto c = dvtest::open(dv::db::fileConnectionString(dir.filePath("bytes.sqlite")));
    std::atomic<bool> stop{false};
    const ExecutionResult r =
        RunStatement(*c, "SELECT CAST(X'41FF42C3' AS TEXT) AS t, 'ok' AS u", false, stop);
    ASSERT_TRUE(r.ok()) << r.errorText.toStdString();
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_TRUE(r.rows[0][0].startsWith('A'));
    EXPECT_EQ(r.rows[0][1], "ok");
}
