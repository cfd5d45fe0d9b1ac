// Error numbers: unreachable sources, refused logins, rejected statements, time-outs.
#include "DbTestSupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace dvtest;

TEST(OpenErrors, WrongPasswordIsLoginRefused)
{
    QString description;
    // A wrong password for an existing role must map to the login-refused number. The description
    // must keep the server's own wording so the user can see why the login failed.
    EXPECT_EQ(errorNumberOf([] { open(pgConnection("dorvane", "wrong")); }, &description), kLoginRefused);
    EXPECT_TRUE(description.contains("password authentication failed")) << description.toStdString();
}

TEST(OpenErrors, UnknownRoleIsLoginRefused)
{
    // A role the server does not know gets the same number as a bad password, so callers handle
    // both the same way.
    EXPECT_EQ(errorNumberOf([] { open(pgConnection("nobody_here", "x")); }), kLoginRefused);
}

TEST(OpenErrors, DsnWithoutCredentialsIsLoginRefused)
{
    // A DSN with no saved user and password must lead to the login dialog, not an error box.
    EXPECT_EQ(errorNumberOf([] { open(dsnConnectionString("dv_pg", "", "")); }), kLoginRefused);
}

TEST(OpenErrors, UnknownDsnIsProviderFailure)
{
    QString description;
    // A DSN name missing from the ODBC configuration is not a login problem and must not be
    // reported as one. The description must carry the ODBC layer's own "not found" text.
    EXPECT_EQ(errorNumberOf([] { open(dsnConnectionString("dv_no_such_dsn", "u", "p")); }, &description),
              kProviderFailure);
    EXPECT_TRUE(description.contains("Data source name not found")) << description.toStdString();
}

TEST(OpenErrors, ServerDownIsProviderFailure)
{
    QString description;
    // Nothing listens behind dv_pg_down, so the connect attempt is refused and reported as a
    // provider failure. The match ignores case, so "Refused" and "refused" both pass.
    EXPECT_EQ(errorNumberOf([] { open(dsnConnectionString("dv_pg_down", "dorvane", "dorvane_pw")); }, &description),
              kProviderFailure);
    EXPECT_TRUE(description.contains("refused", Qt::CaseInsensitive)) << description.toStdString();
}

TEST(OpenErrors, UnreachableFileIsProviderFailure)
{
    // A file under a directory that does not exist can be neither opened nor created. It counts as
    // a provider failure, not a login refusal.
    EXPECT_EQ(errorNumberOf([] { open(fileConnectionString("/nonexistent-dir/x/y.sqlite")); }), kProviderFailure);
}

TEST(OpenErrors, PasswordsNeverReachTheErrorText)
{
    // mdbtools fails a missing file without any diagnostic, so the text falls back to the
    // connection string; PostgreSQL's refusal has a diagnostic of its own.
    const struct { const char *name; QString connection; QString password; } cases[] = {
        {"DSN form, no diagnostic", dsnConnectionString("dv_mdb_missing", "bob", "s3cret;pw"), "s3cret;pw"},
        {"plain string, no diagnostic",
         "Driver=/usr/lib/x86_64-linux-gnu/odbc/libmdbodbc.so;DBQ=/nonexistent/x.mdb;PWD=Xyzzy42;", "Xyzzy42"},
        {"refused login", pgConnection("dorvane", "wr0ngSecret"), "wr0ngSecret"},
    };
    // Each case is opened twice. The first run goes through errorNumberOf, which checks the number
    // and the gathered description. The second runs open directly and checks the text of whatever
    // std::exception escapes.
    for (const auto &c : cases) {
        QString description;
        // Any non-zero number passes here, because the three cases fail for different reasons.
        EXPECT_NE(errorNumberOf([&] { open(c.connection); }, &description), 0) << c.name;
        EXPECT_FALSE(description.isEmpty()) << c.name;
        EXPECT_FALSE(description.contains(c.password)) << c.name << ": " << description.toStdString();
        // Only the two cases without a diagnostic are expected to show the connection string, with
        // the password shown as eight asterisks. The refused login's text comes from the server
        // instead.
        if (QString(c.name).contains("no diagnostic")) {
            EXPECT_TRUE(description.contains("PWD=********")) << c.name << ": " << description.toStdString();
        }
        // If this second open throws nothing, or throws something that is not a std::exception,
        // nothing more is checked for that case.
        try {
            open(c.connection);
        } catch (const std::exception &e) {
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains(c.password)) << c.name;
        }
    }
}

TEST(OpenErrors, DsnWithItsOwnLoginConnectsWhenNoneIsGiven)
{
    // Nothing given: odbc.ini's user and password apply (an empty UID/PWD would override them).
    auto c = open(dsnConnectionString("dv_pg_saved", "", ""));
    // Empty user and password were passed, and the role logged in is the one saved with the DSN.
    EXPECT_EQ(rows(*c, "SELECT current_user"), QList<QStringList>({{"dorvane"}}));
    // What the login dialog gives still wins over the DSN's own.
    auto semi = open(dsnConnectionString("dv_pg_saved", "dorvane_semi", "se;mi{p}w"));
    // The user and password given in the string win over the DSN's saved ones, even with ';' and
    // braces in the password.
    EXPECT_EQ(rows(*semi, "SELECT current_user"), QList<QStringList>({{"dorvane_semi"}}));
    // A given wrong password is not replaced by the DSN's saved one: the login is refused.
    EXPECT_EQ(errorNumberOf([] { open(dsnConnectionString("dv_pg_saved", "dorvane", "wrong")); }), kLoginRefused);
}

TEST(OpenErrors, MissingSqliteFileIsReportedAndNotCreated)
{
    // The temporary directory starts empty and is removed at the end of the scope, so gone.sqlite
    // cannot exist before the test.
    QTemporaryDir dir;
    const QString jetFile = dir.filePath("gone.sqlite");
    // The description is compared against this path, so it must be the exact database path that
    // the dv_sqlite_missing DSN names.
    const QString dsnFile = QStringLiteral(DORVANE_TESTENV "/missing/dv_missing.db");
    const struct { const char *name; QString connection; QString file; } cases[] = {
        {"DSN", dsnConnectionString("dv_sqlite_missing", "", ""), dsnFile},
        {"registered file", fileConnectionString(jetFile), jetFile},
    };
    for (const auto &c : cases) {
        QString description;
        EXPECT_EQ(errorNumberOf([&] { open(c.connection); }, &description), kProviderFailure) << c.name;
        // The description has to begin with this fixed text followed by the full path of the
        // missing file.
        EXPECT_TRUE(description.startsWith("Could not find database file: " + c.file))
            << c.name << ": " << description.toStdString();
        // Opening an SQLite database normally creates a missing file. Both the DSN form and the
        // file form must leave no file behind.
        EXPECT_FALSE(QFileInfo::exists(c.file)) << c.name << ": the driver created the file";
    }
}

TEST(OpenErrors, DsnNamesWithBracesConnect)
{
    // The DSN name holds braces, which must reach the driver manager unchanged. The query only
    // proves the connection is live.
    auto c = open(dsnConnectionString("dv_sqlite{b}", "", ""));
    EXPECT_EQ(rows(*c, "SELECT 7"), QList<QStringList>({{"7"}}));
}

TEST(OpenErrors, BraceQuotedPasswordWithSemicolonLogsIn)
{
    // In an ODBC connection string, a value holding ';' must be wrapped in braces, with each '}'
    // inside written twice. This login works only if the whole password arrives intact.
    auto c = open(pgConnection("dorvane_semi", "se;mi{p}w"));
    EXPECT_TRUE(c->isOpen());
    EXPECT_EQ(rows(*c, "SELECT current_user"), QList<QStringList>({{"dorvane_semi"}}));
    // The same password without its last character is refused. That shows the full value, not a
    // prefix of it, reached the server.
    EXPECT_EQ(errorNumberOf([] { open(pgConnection("dorvane_semi", "se;mi{p}")); }), kLoginRefused);
}

TEST(OpenErrors, DriverFactsAfterOpen)
{
    auto c = open(pgConnection());
    // The DBMS and driver names are read from the open connection. The driver check only tests the
    // start of the name, since the rest can vary.
    EXPECT_EQ(c->dbmsName(), "PostgreSQL");
    EXPECT_TRUE(c->driverName().startsWith("psqlodbc")) << c->driverName().toStdString();
    c->close();
    EXPECT_FALSE(c->isOpen());
    // Closing an already closed connection must neither throw nor reopen it.
    c->close();   // harmless twice
}

// What MariaDB's driver reports: SQLSTATE 28000 (server error 1045) for a refused login, HY000
// "Can't connect" (2002) when nothing listens.
TEST(MariaDbOpenErrors, WrongPasswordAndUnknownUserAreLoginRefused)
{
    DV_REQUIRE_MARIADB();
    // Both a bad password and an unknown user are tried. The error starts as number 0 with empty
    // text, so if open throws nothing, the number check below fails.
    for (const auto &[user, password] : {std::pair<QString, QString>{"dorvane", "wrong"}, {"nobody_here", "x"}}) {
        Error error(0, QString());
        try {
            open(mariaConnection(user, password));
        } catch (const Error &e) {
            error = e;
        }
        // Besides the number, the Error keeps the driver's SQLSTATE and the server's message text.
        EXPECT_EQ(error.number(), kLoginRefused) << error.description().toStdString();
        EXPECT_EQ(error.sqlState(), "28000");
        EXPECT_TRUE(error.description().contains("Access denied for user")) << error.description().toStdString();
    }
    // After the refused attempts, the proper credentials still connect.
    EXPECT_TRUE(open(mariaConnection())->isOpen());
}

TEST(MariaDbOpenErrors, ServerDownIsProviderFailure)
{
    DV_REQUIRE_MARIADB();
    QString description;
    // No server listens behind dv_mariadb_down. The MariaDB driver's "Can't connect" text must
    // reach the description, and the number is a provider failure.
    EXPECT_EQ(errorNumberOf([] { open(dsnConnectionString("dv_mariadb_down", "dorvane", "dorvane_pw")); }, &description),
              kProviderFailure);
    EXPECT_TRUE(description.contains("Can't connect")) << description.toStdString();
}

TEST(MariaDbOpenErrors, DriverFactsAfterOpen)
{
    DV_REQUIRE_MARIADB();
    auto c = open(mariaConnection());
    EXPECT_EQ(c->dbmsName(), "MariaDB");
    EXPECT_TRUE(c->driverName().startsWith("libmaodbc")) << c->driverName().toStdString();
    // The connection opens straight into the dorvane_test database, with no USE statement needed.
    EXPECT_EQ(rows(*c, "SELECT DATABASE()"), QList<QStringList>({{"dorvane_test"}}));
}

// Each TEST_P below runs once for every backend that DV_BACKENDS(Statements) instantiates, using
// the conn that BackendTest provides.
class Statements : public BackendTest {};

TEST_P(Statements, RejectedStatementCarriesTheDriversMessage)
{
    QString description;
    // A missing table is a statement error, and its text must name that table.
    EXPECT_EQ(errorNumberOf([&] { conn->openRecordset("SELECT * FROM da_no_such_table"); }, &description),
              kStatementError);
    EXPECT_TRUE(description.contains("da_no_such_table")) << description.toStdString();
    // A syntax error is also a statement error. Its wording differs between engines, so only a
    // non-empty text is required.
    EXPECT_EQ(errorNumberOf([&] { conn->execute("SELEKT 1"); }, &description), kStatementError);
    EXPECT_FALSE(description.isEmpty());
    // The connection is still usable.
    EXPECT_EQ(rows(*conn, "SELECT 1"), QList<QStringList>({{"1"}}));
}

TEST_P(Statements, ExecuteReturnsRecordsAffected)
{
    recreate("da_affected", "id integer, v varchar(10)");
    // execute returns the number of changed rows. Here that is 3 inserted, then 2 updated (ids 2
    // and 3), then 0 deleted (no id is 99), then all 3 deleted.
    EXPECT_EQ(conn->execute("INSERT INTO da_affected VALUES (1, 'a'), (2, 'b'), (3, 'c')"), 3);
    EXPECT_EQ(conn->execute("UPDATE da_affected SET v = 'x' WHERE id >= 2"), 2);
    EXPECT_EQ(conn->execute("DELETE FROM da_affected WHERE id = 99"), 0);
    EXPECT_EQ(conn->execute("DELETE FROM da_affected"), 3);
}

TEST_P(Statements, ExecuteOfARowReturningStatementReportsAFailureOnALaterRow)
{
    // Both engines fail on abs() of the smallest 64-bit integer; the streaming SQLite driver
    // only when the third row is read.
    const QString failing = "SELECT CASE WHEN n = 3 THEN abs(-9223372036854775807 - 1) ELSE n END FROM ("
        + series(5) + ") AS s";
    QString description;
    // This only passes if execute reads the result rows through to the end. Otherwise the
    // streaming SQLite driver would never reach the third row, and the failure would go unseen.
    EXPECT_EQ(errorNumberOf([&] { conn->execute(failing); }, &description), kStatementError);
    EXPECT_FALSE(description.isEmpty());
    // A statement that succeeds still runs whole and reports no count.
    EXPECT_EQ(conn->execute(series(3)), -1);
    EXPECT_EQ(rows(*conn, "SELECT 1"), QList<QStringList>({{"1"}}));
}

TEST_P(Statements, ClosedConnectionRefusesWork)
{
    conn->close();
    // Once the connection is closed, both a statement and a schema query must raise an error. Only
    // "some non-zero number" is checked.
    EXPECT_NE(errorNumberOf([&] { conn->execute("SELECT 1"); }), 0);
    EXPECT_NE(errorNumberOf([&] { conn->schemaTables(); }), 0);
}

TEST_P(Statements, RecordsetOutlivingItsConnectionIsHarmless)
{
    // The recordset is left open at its first row while its connection is closed beneath it.
    auto rs = conn->openRecordset(series(10));
    EXPECT_FALSE(rs->eof());
    conn->close();
    // After the connection closes, the recordset reports eof instead of its first row.
    EXPECT_TRUE(rs->eof());
    // moveNext and close on such a recordset must not throw.
    rs->moveNext();
    rs->close();
    // The connection is released before the recordset, so the recordset is destroyed after its
    // connection is gone.
    conn.reset();
    rs.reset();
}

DV_BACKENDS(Statements);

TEST(Timeouts, CommandTimeoutEndsALongStatement)
{
    auto c = open(pgConnection());
    // With a one-second limit, the 20-second pg_sleep must end in a timeout error in well under 10
    // seconds.
    c->setCommandTimeout(1);
    QElapsedTimer t;
    t.start();
    QString description;
    EXPECT_EQ(errorNumberOf([&] { c->openRecordset("SELECT pg_sleep(20)"); }, &description), kTimeout)
        << description.toStdString();
    EXPECT_LT(t.elapsed(), 10000);
    // A timeout of 0 removes the limit. The cancelled statement must leave the connection usable
    // for the next query.
    c->setCommandTimeout(0);
    EXPECT_EQ(rows(*c, "SELECT 2"), QList<QStringList>({{"2"}}));
}
