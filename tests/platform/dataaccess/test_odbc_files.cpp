// The Jet-form connection string on database files: SQLite files through sqliteodbc and
// Access files through mdbtools (read-only).
#include "DbTestSupport.h"

#include <QDir>
#include <QFile>

using namespace dvtest;

namespace {

// node-adodb's example database (MIT, see fixtures/node-adodb.LICENSE).
QString accessFixture() { return QStringLiteral(DORVANE_TEST_SOURCE_DIR "/fixtures/node-adodb.mdb"); }

} // namespace

TEST(Files, JetFormOpensASqliteFile)
{
    QTemporaryDir dir;
    // The three extensions all go through the same file form, and dbmsName must report SQLite for
    // each.
    for (const char *name : {"a.sqlite", "b.db", "c.sqlite3"}) {
        const QString path = newSqliteFile(dir.filePath(name));
        {
            // This first connection lives only inside the block, so the reopen below reads what
            // was written to the file.
            auto c = open(fileConnectionString(path));
            EXPECT_EQ(c->dbmsName(), "SQLite");
            c->execute("CREATE TABLE Customers (CustomerID integer PRIMARY KEY, Name varchar(40))");
            c->execute("INSERT INTO Customers VALUES (1, 'Ann')");
        }
        EXPECT_TRUE(QFile::exists(path)) << name;
        auto c = open(fileConnectionString(path));
        EXPECT_EQ(rows(*c, "SELECT Name FROM Customers"), QList<QStringList>({{"Ann"}}));
        auto tables = c->schemaTables();
        // schemaTables lists only the user table Customers, and no SQLite internal tables.
        EXPECT_EQ(column(*tables, "TABLE_NAME"), QStringList({"Customers"})) << name;
    }
}

TEST(Files, JetFormOpensAnAccessFile)
{
    // A missing fixture skips the test instead of failing it.
    if (!QFile::exists(accessFixture())) GTEST_SKIP() << "the Access fixture is missing";
    auto c = open(fileConnectionString(accessFixture()));
    auto tables = c->schemaTables();
    QStringList user, system;
    // Tables are split by TABLE_TYPE into system and user lists.
    for (; !tables->eof(); tables->moveNext()) {
        const QString type = tables->value("TABLE_TYPE").str();
        (type == "SYSTEM TABLE" ? system : user) << tables->value("TABLE_NAME").str();
    }
    EXPECT_EQ(user, QStringList({"Users"}));
    EXPECT_TRUE(system.contains("MSysObjects"));
    // Every system table reported for the Access file has a name starting with MSys.
    for (const QString &s : system) EXPECT_TRUE(s.startsWith("MSys")) << s.toStdString();

    auto cols = c->schemaColumns("Users");
    const QStringList names = column(*cols, "COLUMN_NAME");
    EXPECT_FALSE(names.isEmpty());
    EXPECT_TRUE(names.contains("UserName")) << names.join(",").toStdString();

    auto rs = c->openRecordset("SELECT * FROM Users");
    // SELECT * must return the same columns, in the same order, as schemaColumns reports.
    EXPECT_EQ(rs->fieldNames(), names);
    int count = 0;
    for (; !rs->eof(); rs->moveNext()) ++count;
    EXPECT_GT(count, 0);
}

TEST(Files, AccessFilesAreReadOnly)
{
    if (!QFile::exists(accessFixture())) GTEST_SKIP() << "the Access fixture is missing";
    auto c = open(fileConnectionString(accessFixture()));
    QString description;
    // Access files opened through mdbtools are read-only, so a DELETE fails as a statement error.
    EXPECT_EQ(errorNumberOf([&] { c->execute("DELETE FROM Users"); }, &description), kStatementError);
    EXPECT_FALSE(description.isEmpty());
}

TEST(Files, PathsWithBracesOpenAndPathsWithSemicolonsAreRefusedByName)
{
    QTemporaryDir dir;
    // One directory name holds braces and the other a semicolon, the two characters with special
    // meaning in connection strings.
    ASSERT_TRUE(QDir(dir.path()).mkpath("set {b}"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("a;b"));
    const QString lite = newSqliteFile(dir.filePath("set {b}/x.db"));
    {
        // A path with braces must still open. The block closes this connection before the reopen
        // below.
        auto c = open(fileConnectionString(lite));
        c->execute("CREATE TABLE t (v varchar(5))");
        c->execute("INSERT INTO t VALUES ('ok')");
    }
    EXPECT_TRUE(QFile::exists(lite));
    auto c = open(fileConnectionString(lite));
    EXPECT_EQ(rows(*c, "SELECT v FROM t"), QList<QStringList>({{"ok"}}));
    // The Access part runs only when the fixture exists. A copy of it sits under the brace
    // directory.
    if (QFile::exists(accessFixture())) {
        const QString mdb = dir.filePath("set {b}/n.mdb");
        ASSERT_TRUE(QFile::copy(accessFixture(), mdb));
        auto a = open(fileConnectionString(mdb));
        EXPECT_FALSE(rows(*a, "SELECT * FROM Users").isEmpty());
    }
    // No file driver takes a ';' in a path: a clear error that names the whole path.
    const QString semi = dir.filePath("a;b/x.db");
    QString description;
    // A path with ';' is refused as a provider failure, and the description names the whole path.
    EXPECT_EQ(errorNumberOf([&] { open(fileConnectionString(semi)); }, &description), kProviderFailure);
    EXPECT_TRUE(description.contains(semi)) << description.toStdString();
}
