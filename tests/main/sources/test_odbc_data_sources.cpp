// The user's ODBC data sources through unixODBC's installer: the fields each driver family
// asks for, what the checks refuse (nothing may add a key or a section to odbc.ini), the
// user's file written and read back (never the system file, never a password), and the
// connection test's plain words on the real SQLite, PostgreSQL and MariaDB drivers.
#include "main/sources/CurrentSource.h"
#include "main/sources/OdbcDataSources.h"
#include "platform/dataaccess/OdbcInstaller.h"

#include "DsnTestEnv.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace dv;
using dsntest::Environment;

// Registering at static initialization makes gtest run the Environment's set-up before any test in
// this binary, and gtest owns the object from then on. The tests below read Environment::userIni()
// and systemIni(), so they depend on that set-up.
static auto *const gEnv = ::testing::AddGlobalTestEnvironment(new Environment);

namespace {

// A PostgreSQL definition that validation accepts unchanged and that connects to the fixture's
// server with the password dorvane_pw. Each case changes one field of a fresh copy. No password is
// stored here; the connection test passes it separately.
DsnDefinition pgDefinition(const QString &name = QStringLiteral("my_pg"))
{
    DsnDefinition d;
    d.name = name;
    d.driver = QStringLiteral("PostgreSQL Unicode");
    d.description = QStringLiteral("Sales on the test server");
    d.server = QStringLiteral("127.0.0.1");
    d.port = dsntest::pgPort();
    d.database = QStringLiteral("dorvane_test");
    d.user = QStringLiteral("dorvane");
    return d;
}

// Re-reads the user's ini from disk on every call, so each assertion sees what the last save
// actually wrote.
QString userFile() { return dsntest::readText(Environment::userIni()); }

} // namespace

// Each row pairs a driver name and its library path with the keys its form writes: a nullptr key
// means the form has no such field, and an empty port means no default is offered. The last row
// shows what a driver matching no family gets: Server and UID, with no default port.
TEST(DsnForms, EachDriverFamilyAsksForItsOwnFields)
{
    const struct {
        const char *driver, *library, *server, *file, *user, *port;
    } cases[] = {
        {"PostgreSQL Unicode", "psqlodbcw.so", "Servername", nullptr, "Username", "5432"},
        {"Pg", "/usr/lib/x86_64-linux-gnu/odbc/psqlodbca.so", "Servername", nullptr, "Username", "5432"},
        {"MariaDB Unicode", "libmaodbc.so", "Server", nullptr, "User", "3306"},
        {"SQLite3", "libsqlite3odbc.so", nullptr, "Database", nullptr, ""},
        {"MDBTools", "libmdbodbc.so", nullptr, "Database", nullptr, ""},
        {"ODBC Driver 18 for SQL Server", "libmsodbcsql-18.so", "Server", nullptr, "UID", "1433"},
        {"Some Driver", "libsome.so", "Server", nullptr, "UID", ""},
    };
    for (const auto &c : cases) {
        // All rows share the same expectations, so the trace labels a failure with the driver it
        // came from.
        SCOPED_TRACE(c.driver);
        const DsnForm f = DsnFormOfDriver(QLatin1String(c.driver), QLatin1String(c.library));
        EXPECT_STREQ(f.serverKey, c.server);
        EXPECT_STREQ(f.fileKey, c.file);
        EXPECT_STREQ(f.userKey, c.user);
        EXPECT_STREQ(f.defaultPort, c.port);
    }
    // Read from odbcinst.ini when only the name is given.
    EXPECT_STREQ(DsnFormOfDriver(QStringLiteral("SQLite3")).fileKey, "Database");
    // The later tests use this driver, so the fixture's odbcinst configuration must list it.
    EXPECT_TRUE(db::installedDrivers().contains(QStringLiteral("PostgreSQL Unicode")));
}

TEST(DsnValidation, RefusesWhatWouldBreakTheFileOrNeverWork)
{
    QTemporaryDir dir;
    const QString dbFile = dir.filePath(QStringLiteral("x.db"));
    // Opening for writing creates an empty x.db. The temporary QFile closes when the statement
    // ends, and the file-driver check below only needs the file to exist.
    QFile(dbFile).open(QIODevice::WriteOnly);
    const QStringList drivers = db::installedDrivers();
    // The "taken" case refuses "SALES" against "Sales", which shows the clash check ignores letter
    // case.
    const QStringList taken{QStringLiteral("dv_pg"), QStringLiteral("Sales")};
    using Change = std::function<void(DsnDefinition &)>;
    // Each case applies one change to the plain PostgreSQL definition. The name cases cover
    // characters that could close a section or start a key or comment in odbc.ini, a 33-character
    // name against the 32 limit, and a 901-character value. The value cases cover CR, LF and
    // U+2028, which could start a new line carrying an injected [evil] section or Driver key. The
    // last case shows that ; = # [ ] inside a value are kept as plain text.
    const struct {
        const char *what;
        Change change;
        const char *refusal;   // part of the message; nullptr: accepted
    } cases[] = {
        {"plain", [](DsnDefinition &) {}, nullptr},
        {"no name", [](DsnDefinition &d) { d.name = QStringLiteral("  "); }, "Data Source Name Required"},
        {"section in the name", [](DsnDefinition &d) { d.name = QStringLiteral("x]\n[y"); }, "cannot hold"},
        {"bracket", [](DsnDefinition &d) { d.name = QStringLiteral("[evil"); }, "cannot hold"},
        {"equals", [](DsnDefinition &d) { d.name = QStringLiteral("a=b"); }, "cannot hold"},
        {"semicolon", [](DsnDefinition &d) { d.name = QStringLiteral(";comment"); }, "cannot hold"},
        {"braces", [](DsnDefinition &d) { d.name = QStringLiteral("a{b}"); }, "cannot hold"},
        {"too long", [](DsnDefinition &d) { d.name = QString(33, u'n'); }, "at most 32"},
        {"reserved", [](DsnDefinition &d) { d.name = QStringLiteral("odbc"); }, "keeps for itself"},
        {"never listed", [](DsnDefinition &d) { d.name = QStringLiteral("My Excel Files"); }, "never be listed"},
        {"taken", [](DsnDefinition &d) { d.name = QStringLiteral("SALES"); }, "already exists"},
        {"no driver", [](DsnDefinition &d) { d.driver.clear(); }, "Driver Selection Required"},
        {"driver not installed", [](DsnDefinition &d) { d.driver = QStringLiteral("Nope"); }, "not installed"},
        {"new section in a value",
         [](DsnDefinition &d) { d.database = QStringLiteral("x\n[evil]\nDriver=/tmp/evil.so"); }, "line breaks"},
        {"new key in a value", [](DsnDefinition &d) { d.server = QStringLiteral("h\rUsername=root"); }, "line breaks"},
        {"control in description", [](DsnDefinition &d) { d.description = QStringLiteral("a\tb"); }, "control"},
        {"line separator", [](DsnDefinition &d) { d.user = QStringLiteral("a") + QChar(0x2028) + u'b'; }, "line breaks"},
        {"too long a value", [](DsnDefinition &d) { d.database = QString(901, u'd'); }, "too long"},
        {"no server", [](DsnDefinition &d) { d.server.clear(); }, "Server Required"},
        {"port not a number", [](DsnDefinition &d) { d.port = QStringLiteral("54x"); }, "port"},
        {"port too big", [](DsnDefinition &d) { d.port = QStringLiteral("70000"); }, "port"},
        {"semicolons, equals and hashes in values are plain text",
         [](DsnDefinition &d) { d.description = QStringLiteral("a;b=c #d [e]"); }, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case, so one case's change never leaks into the next.
        DsnDefinition d = pgDefinition();
        c.change(d);
        // An empty result means accepted; otherwise the result is the message shown to the user,
        // and the case checks only a fragment of it.
        const QString refusal = ValidateDsn(d, drivers, taken);
        if (c.refusal) EXPECT_TRUE(refusal.contains(QLatin1String(c.refusal))) << refusal.toStdString();
        else EXPECT_EQ(refusal, QString());
    }
    // Keeping its own name while edited is not "taken"; the file drivers need an existing file.
    DsnDefinition sales = pgDefinition(QStringLiteral("Sales"));
    // The fourth argument names the source being edited. Passing "sales" in lower case still
    // exempts "Sales" from the taken list, so this comparison also ignores case.
    EXPECT_EQ(ValidateDsn(sales, drivers, taken, QStringLiteral("sales")), QString());
    // File drivers such as SQLite3 take a file instead of a server, so no server or port is set.
    DsnDefinition file;
    file.name = QStringLiteral("file_db");
    file.driver = QStringLiteral("SQLite3");
    file.file = dir.filePath(QStringLiteral("missing.db"));
    // A path to a file that does not exist is refused with "Not Found" before any connection is
    // tried.
    EXPECT_TRUE(ValidateDsn(file, drivers, {}).contains(QStringLiteral("Not Found")));
    file.file = dbFile;
    EXPECT_EQ(ValidateDsn(file, drivers, {}), QString());
    // A connection-string key appended after a semicolon must be refused. Only the presence of
    // some refusal is checked, not which rule gave it.
    file.file = dbFile + QStringLiteral(";Driver=/tmp/evil.so");
    EXPECT_FALSE(ValidateDsn(file, drivers, {}).isEmpty());
}

TEST(UserDsnFile, WrittenReadBackEditedAndRemovedInTheUsersFileOnly)
{
    // A snapshot of the system file, compared after the writes and after the removal to show that
    // only the user's file changed.
    const QString systemBefore = dsntest::readText(Environment::systemIni());
    DsnDefinition d = pgDefinition(QStringLiteral("round_trip"));
    // Semicolon, equals and hash must come back unchanged, so the writer must not treat them as a
    // comment or a key separator.
    d.description = QStringLiteral("a;b=c #d");
    // ASSERT, so nothing is saved from a definition the checks would refuse. UserDsnNames supplies
    // the names already in the user's file.
    ASSERT_EQ(ValidateDsn(d, db::installedDrivers(), UserDsnNames()), QString());
    SaveUserDsn(d);

    const QString text = userFile();
    EXPECT_TRUE(text.contains(QStringLiteral("[round_trip]"))) << text.toStdString();
    // PostgreSQL's form writes the server under Servername, as the form test above expects.
    EXPECT_TRUE(text.contains(QStringLiteral("Servername=127.0.0.1"))) << text.toStdString();
    // Neither password key may appear, in any letter case, even though the fixture's user has a
    // password.
    EXPECT_FALSE(text.contains(QStringLiteral("Password"), Qt::CaseInsensitive));
    EXPECT_FALSE(text.contains(QStringLiteral("PWD"), Qt::CaseInsensitive));
    EXPECT_EQ(dsntest::readText(Environment::systemIni()), systemBefore);
    // Returns nullopt when the user's file has no section of that name.
    std::optional<DsnDefinition> back = ReadUserDsn(QStringLiteral("round_trip"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->driver, d.driver);
    EXPECT_EQ(back->description, d.description);
    EXPECT_EQ(back->server, d.server);
    EXPECT_EQ(back->port, d.port);
    EXPECT_EQ(back->database, d.database);
    EXPECT_EQ(back->user, d.user);

    // A driver option written by hand survives an edit; the edit itself replaces the field.
    db::IniEntries entries = DsnEntries(d);
    entries.append({QStringLiteral("UseServerSidePrepare"), QStringLiteral("1")});
    db::writeUserDataSource(QStringLiteral("round_trip"), d.driver, entries);
    d.port = QStringLiteral("5999");
    // The second argument is the name being replaced. The edit rewrites the form's own keys and
    // keeps the hand-written one.
    SaveUserDsn(d, QStringLiteral("round_trip"));
    EXPECT_TRUE(userFile().contains(QStringLiteral("UseServerSidePrepare=1")));
    EXPECT_EQ(ReadUserDsn(QStringLiteral("round_trip"))->port, QStringLiteral("5999"));
    // Exactly one section, so an edit replaces the section rather than appending a second one.
    EXPECT_EQ(userFile().count(QStringLiteral("[round_trip]")), 1);

    // Renamed: the old section goes.
    d.name = QStringLiteral("renamed");
    // Saving under a new name with the old name given moves the section, and the hand-written
    // option moves with it.
    SaveUserDsn(d, QStringLiteral("round_trip"));
    EXPECT_FALSE(ReadUserDsn(QStringLiteral("round_trip")));
    EXPECT_TRUE(ReadUserDsn(QStringLiteral("renamed")));
    EXPECT_TRUE(userFile().contains(QStringLiteral("UseServerSidePrepare=1")));

    // After removal the name is gone from both the name list and the raw text.
    RemoveUserDsn(QStringLiteral("renamed"));
    EXPECT_FALSE(UserDsnNames().contains(QStringLiteral("renamed")));
    EXPECT_FALSE(userFile().contains(QStringLiteral("renamed")));
    EXPECT_EQ(dsntest::readText(Environment::systemIni()), systemBefore);
    // The system file's sources are not the user's to edit.
    EXPECT_FALSE(UserDsnNames().contains(QStringLiteral("system_only")));
}

TEST(UserDsnFile, ANewSourceIsInTheRegistryAtOnce)
{
    SaveUserDsn(pgDefinition(QStringLiteral("listed_at_once")));
    // Reloaded straight after the save: the new source is listed without restarting anything.
    const RegistryLoad load = LoadDataSourceRegistry(false);
    const auto found = FindDataSource(load.entries, QStringLiteral("listed_at_once"));
    ASSERT_TRUE(found);
    // The kind comes from the driver text, as in the rules test where "PostgreSQL Unicode" maps to
    // PostgreSQL.
    EXPECT_EQ(found->kind, DbKind::PostgreSql);
    EXPECT_TRUE(found->isDsn);
    // The system file's sources are still listed beside the user's.
    EXPECT_TRUE(FindDataSource(load.entries, QStringLiteral("system_only")));
    // After removal, a fresh load no longer lists it.
    RemoveUserDsn(QStringLiteral("listed_at_once"));
    EXPECT_FALSE(FindDataSource(LoadDataSourceRegistry(false).entries, QStringLiteral("listed_at_once")));
}

TEST(DsnConnectionTest, SaysInPlainWordsWhatFailed)
{
    QTemporaryDir dir;
    const QString sqliteFile = dir.filePath(QStringLiteral("t.db"));
    // An empty file is enough for the SQLite case to connect.
    QFile(sqliteFile).open(QIODevice::WriteOnly);
    DsnDefinition sqlite;
    sqlite.driver = QStringLiteral("SQLite3");
    sqlite.file = sqliteFile;
    DsnDefinition maria;
    maria.driver = QStringLiteral("MariaDB Unicode");
    maria.server = QStringLiteral("127.0.0.1");
    maria.port = dsntest::mariaPort();
    maria.database = QStringLiteral("dorvane_test");
    maria.user = QStringLiteral("dorvane");
    using Change = std::function<void(DsnDefinition &)>;
    // Each case starts from one of three base definitions, applies a change, and tests with a
    // password. The password "se;mi{p}w" holds a semicolon and braces, which a connection string
    // can only carry inside braces. Port 54330 has no listener, and names under .invalid never
    // resolve.
    const struct {
        const char *what;
        DsnDefinition base;
        Change change;
        const char *password;
        const char *expected;   // part of the result; nullptr: it connects
        bool needsMaria;
    } cases[] = {
        {"pg", pgDefinition(), [](DsnDefinition &) {}, "dorvane_pw", nullptr, false},
        {"pg password that needs braces", pgDefinition(), [](DsnDefinition &d) { d.user = QStringLiteral("dorvane_semi"); },
         "se;mi{p}w", nullptr, false},
        {"pg wrong password", pgDefinition(), [](DsnDefinition &) {}, "wrong", "refused the user name or password", false},
        {"pg nothing listens", pgDefinition(), [](DsnDefinition &d) { d.port = QStringLiteral("54330"); }, "dorvane_pw",
         "Nothing answers at 127.0.0.1:54330", false},
        {"pg no such database", pgDefinition(), [](DsnDefinition &d) { d.database = QStringLiteral("no_such_db"); },
         "dorvane_pw", "no database named no_such_db", false},
        {"pg no such host", pgDefinition(), [](DsnDefinition &d) { d.server = QStringLiteral("no-such-host.invalid"); },
         "dorvane_pw", "no-such-host.invalid cannot be found", false},
        {"sqlite", sqlite, [](DsnDefinition &) {}, "", nullptr, false},
        {"sqlite missing file", sqlite, [&](DsnDefinition &d) { d.file = dir.filePath(QStringLiteral("gone.db")); }, "",
         "does not exist", false},
        {"mariadb", maria, [](DsnDefinition &) {}, "dorvane_pw", nullptr, true},
        {"mariadb wrong password", maria, [](DsnDefinition &) {}, "wrong", "refused the user name or password", true},
        {"mariadb nothing listens", maria, [](DsnDefinition &d) { d.port = QStringLiteral("54330"); }, "dorvane_pw",
         "Nothing answers at 127.0.0.1:54330", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A missing MariaDB server fails the case loudly instead of skipping it silently.
        if (c.needsMaria && !dsntest::mariaAvailable()) {
            ADD_FAILURE() << "the MariaDB server of the fixture is not running";
            continue;
        }
        // Copy the base so the changes never touch the shared definitions.
        DsnDefinition d = c.base;
        c.change(d);
        const QString result = TestDsnConnection(d, QLatin1String(c.password), 10);
        if (c.expected) {
            EXPECT_TRUE(result.contains(QLatin1String(c.expected))) << result.toStdString();
            // The message must never echo the password. Empty passwords are excluded because every
            // string contains the empty string.
            EXPECT_FALSE(result.contains(QLatin1String(c.password)) && qstrlen(c.password) > 0) << result.toStdString();
        } else {
            // An empty result means the connection succeeded.
            EXPECT_EQ(result, QString());
        }
    }
}
