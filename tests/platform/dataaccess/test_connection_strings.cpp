// Connection strings as the callers write them, and what unixODBC gets; ADO type numbers.
#include "platform/dataaccess/ConnectionStrings.h"
#include "platform/dataaccess/Db.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace dv::db;

namespace {

const QString kOdbcLib = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/");

// A private odbcinst.ini / odbc.ini for the mapping of DSNs and driver names.
class ConnectionStrings : public ::testing::Test {
protected:
    // Runs once before the suite's tests: writes a private odbcinst.ini and odbc.ini, then points
    // ODBCSYSINI at the directory and ODBCINI at the file, so DSN and driver lookups during these
    // tests see only the sections written here.
    static void SetUpTestSuite()
    {
        // Kept on the heap because a static member has to outlive each test; TearDownTestSuite
        // deletes it, which removes the directory and both ini files.
        dir = new QTemporaryDir;
        auto write = [](const QString &name, const QByteArray &text) {
            QFile f(dir->filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        // Three driver sections: two give a full library path under kOdbcLib, and "PostgreSQL
        // ANSI" gives a bare library name; the PostgreSQL tests expect the same options for both.
        write(QStringLiteral("odbcinst.ini"),
              "[SQLite3]\nDriver=" + kOdbcLib.toUtf8() + "libsqlite3odbc.so\n"
              "[PostgreSQL Unicode]\nDriver=" + kOdbcLib.toUtf8() + "psqlodbcw.so\n"
              "[PostgreSQL ANSI]\nDriver=psqlodbca.so\n");
        // pg_dsn and pga_dsn name drivers by section, lite_dsn names the SQLite3 section, and
        // path_dsn names its driver by library path; "nodsn", used elsewhere, is deliberately
        // absent, so it resolves to no known family.
        write(QStringLiteral("odbc.ini"),
              "[pg_dsn]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\n"
              "[pga_dsn]\nDriver=PostgreSQL ANSI\n"
              "[lite_dsn]\nDriver=SQLite3\nDatabase=/tmp/x.db\n"
              "[path_dsn]\nDriver=" + kOdbcLib.toUtf8() + "libsqlite3odbc.so\nDatabase=/tmp/y.db\n");
        // A default-constructed QByteArray comes back when the variable is unset, so isNull() in
        // TearDownTestSuite can tell "was unset" from "was set to empty".
        savedSysIni = qgetenv("ODBCSYSINI");
        savedIni = qgetenv("ODBCINI");
        qputenv("ODBCSYSINI", dir->path().toUtf8());
        qputenv("ODBCINI", dir->filePath(QStringLiteral("odbc.ini")).toUtf8());
    }
    static void TearDownTestSuite()
    {
        // Restores the environment saved in SetUpTestSuite: a variable that was unset is removed
        // again, and any other value, even an empty one, is put back as it was.
        for (const auto &[name, value] : {std::pair{"ODBCSYSINI", savedSysIni}, std::pair{"ODBCINI", savedIni}}) {
            if (value.isNull()) qunsetenv(name);
            else qputenv(name, value);
        }
        delete dir;
        dir = nullptr;
    }
    static QTemporaryDir *dir;
    static QByteArray savedSysIni, savedIni;
};
QTemporaryDir *ConnectionStrings::dir = nullptr;
QByteArray ConnectionStrings::savedSysIni, ConnectionStrings::savedIni;

// The error number odbcConnectionString throws for `s`, or 0 when it returns normally; exceptions
// other than Error are not caught here.
long errorOf(const QString &s)
{
    try {
        odbcConnectionString(s);
    } catch (const Error &e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST_F(ConnectionStrings, DsnFormIsWrittenAsTheCallersDo)
{
    // The DSN form always writes UID and PWD, even empty, with "; " after the provider and the DSN
    // but none between UID and PWD.
    EXPECT_EQ(dsnConnectionString("Sales", "sa", "pw"), "Provider=MSDASQL; DSN=Sales; UID=sa;PWD=pw;");
    EXPECT_EQ(dsnConnectionString("Sales", "", ""), "Provider=MSDASQL; DSN=Sales; UID=;PWD=;");
    EXPECT_EQ(fileConnectionString("/data/a.mdb"), "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/a.mdb");
}

TEST_F(ConnectionStrings, UserAndPasswordWithSeparatorsAreBraceQuoted)
{
    // A value holding ';' or a brace is wrapped in braces and each '}' inside is doubled: "p}w{"
    // becomes "{p}}w{}".
    EXPECT_EQ(dsnConnectionString("d", "a;b", "p}w{"), "Provider=MSDASQL; DSN=d; UID={a;b};PWD={p}}w{};");
    // ...and the mapping undoes and redoes the quoting without loss.
    EXPECT_EQ(odbcConnectionString(dsnConnectionString("nodsn", "a;b", "p}w{")), "DSN=nodsn;UID={a;b};PWD={p}}w{};");
    // '=' alone does not call for braces.
    EXPECT_EQ(odbcConnectionString(dsnConnectionString("nodsn", "u", "x=y")), "DSN=nodsn;UID=u;PWD=x=y;");
}

TEST_F(ConnectionStrings, DsnOfAnUnknownDriverPassesWithoutOptions)
{
    // A provider with a version suffix such as "MSDASQL.1" is read as MSDASQL; nodsn has no
    // section in odbc.ini, so no driver options are appended.
    EXPECT_EQ(odbcConnectionString("Provider=MSDASQL.1; DSN=nodsn; UID=u;PWD=p;"), "DSN=nodsn;UID=u;PWD=p;");
}

TEST_F(ConnectionStrings, EmptyUserAndPasswordLeaveTheDsnsOwnSettings)
{
    // An empty UID/PWD would override what odbc.ini saves for the DSN.
    const struct { QString in, out; } cases[] = {
        {dsnConnectionString("nodsn", "", ""), "DSN=nodsn;"},
        {"Provider=MSDASQL; DSN=nodsn; UID=;PWD=;", "DSN=nodsn;"},
        {dsnConnectionString("nodsn", "u", ""), "DSN=nodsn;UID=u;"},
        {dsnConnectionString("nodsn", "", "p"), "DSN=nodsn;PWD=p;"},
        {"DSN=nodsn;uid=;pwd=", "DSN=nodsn;"},
        {dsnConnectionString("nodsn", " ", " "), "DSN=nodsn;UID={ };PWD={ };"},   // a blank is a value
    };
    // The input is streamed into the failure message, since the expected outputs alone don't show
    // which case failed.
    for (const auto &c : cases) EXPECT_EQ(odbcConnectionString(c.in), c.out) << c.in.toStdString();
}

TEST_F(ConnectionStrings, DsnNamesReachTheDriverAsTheyAreOrAreRefusedByName)
{
    // Drivers read "DSN=" up to the next ';' and keep braces: braces inside a name pass as they are.
    EXPECT_EQ(dsnConnectionString("c{d}e", "u", "p"), "Provider=MSDASQL; DSN={c{d}}e}; UID=u;PWD=p;");
    // Mapping strips the brace quoting the DSN form added and passes the name raw, because drivers
    // take "DSN=" literally up to ';'.
    EXPECT_EQ(odbcConnectionString(dsnConnectionString("c{d}e", "u", "p")), "DSN=c{d}e;UID=u;PWD=p;");
    EXPECT_EQ(odbcConnectionString(dsnConnectionString("f=g", "", "")), "DSN=f=g;");
    // A ';' or a leading '{' no driver reads: refused, naming the data source.
    for (const QString &name : {QStringLiteral("a;b"), QStringLiteral("{x}")}) {
        try {
            odbcConnectionString(dsnConnectionString(name, "u", "p"));
            ADD_FAILURE() << "accepted " << name.toStdString();
        } catch (const Error &e) {
            // Each refused name throws kProviderFailure, and the description quotes the name in
            // double quotes.
            EXPECT_EQ(e.number(), kProviderFailure);
            EXPECT_TRUE(e.description().contains("\"" + name + "\"")) << e.what();
        }
    }
}

// The reader of connection strings: a braced value may follow blanks after "=", and holds ';',
// '=' and doubled '}' as text.
TEST(ConnectionStringReader, BracedValuesAfterBlanks)
{
    // Each case lists the parsed keys and values in order; a key keeps no blanks, while an
    // unbraced value keeps its blanks and ends at the next ';'.
    const struct { const char *in; QStringList keysAndValues; } cases[] = {
        {"PWD= {a;b}", {"PWD", "a;b"}},
        {"UID=u;PWD=   {a;b}};c};DSN=x", {"UID", "u", "PWD", "a;b};c", "DSN", "x"}},
        {"PWD={ a;b }", {"PWD", " a;b "}},
        {"PWD= a;b", {"PWD", " a", }},   // unbraced: up to the next ';', the blank kept
        {" DSN = x ; UID=", {"DSN", " x ", "UID", ""}},
        {"PWD={a=b};x", {"PWD", "a=b"}},   // a stray word without '=' is skipped
    };
    for (const auto &c : cases) {
        QStringList got;
        // Flattens the parsed pairs into key, value, key, value so one list comparison checks both
        // order and content.
        for (const dv::db::detail::KeyValue &kv : dv::db::detail::parseConnectionString(QString::fromLatin1(c.in)))
            got << kv.key << kv.value;
        EXPECT_EQ(got, c.keysAndValues) << c.in;
    }
    // A braced value read after a blank is written back braced with the blank dropped.
    EXPECT_EQ(odbcConnectionString("Provider=MSDASQL; DSN=nodsn; UID=u;PWD= {a;b};"), "DSN=nodsn;UID=u;PWD={a;b};");
}

TEST(MaskPasswords, HidesEveryPasswordValueAndKeepsTheRest)
{
    // The key is matched without regard to case and may have blanks around '='; a braced value is
    // masked whole, an empty value still gets the mask, a value ends at ';' or a line end,
    // "password" with no '=' is kept, and "UPWD" is not taken for PWD.
    const struct { QString in, out; } cases[] = {
        {"Provider=MSDASQL; DSN=X; UID=bob;PWD=s3cret;", "Provider=MSDASQL; DSN=X; UID=bob;PWD=********;"},
        {"DSN=X;pwd={se;mi{p}}w};UID=u", "DSN=X;pwd=********;UID=u"},
        {"DSN=X;PWD=", "DSN=X;PWD=********"},
        {"Jet OLEDB:Database Password=abc;Data Source=/a.mdb", "Jet OLEDB:Database Password=********;Data Source=/a.mdb"},
        {"a: DSN=X;PWD = pw\nnext line", "a: DSN=X;PWD = ********\nnext line"},
        {"password authentication failed for user \"bob\"", "password authentication failed for user \"bob\""},
        {"UPWD=1", "UPWD=1"},
    };
    for (const auto &c : cases) EXPECT_EQ(maskPasswords(c.in), c.out) << c.in.toStdString();
}

TEST_F(ConnectionStrings, PostgreSqlDsnStreams)
{
    // Both PostgreSQL driver sections get the same streaming options, appended after the caller's
    // keys.
    EXPECT_EQ(odbcConnectionString("Provider=MSDASQL; DSN=pg_dsn; UID=u;PWD=p;"),
              "DSN=pg_dsn;UID=u;PWD=p;UseDeclareFetch=1;Fetch=1000;BoolsAsChar=0;");
    EXPECT_EQ(odbcConnectionString("Provider=MSDASQL; DSN=pga_dsn; UID=u;PWD=p;"),
              "DSN=pga_dsn;UID=u;PWD=p;UseDeclareFetch=1;Fetch=1000;BoolsAsChar=0;");
}

TEST_F(ConnectionStrings, SqliteDsnStreams)
{
    // A SQLite driver is recognised through its section name and through its library path alike.
    EXPECT_EQ(odbcConnectionString("Provider=MSDASQL; DSN=lite_dsn; UID=;PWD=;"), "DSN=lite_dsn;StepAPI=1;NoCreat=1;");
    EXPECT_EQ(odbcConnectionString("Provider=MSDASQL; DSN=path_dsn; UID=;PWD=;"), "DSN=path_dsn;StepAPI=1;NoCreat=1;");
}

TEST_F(ConnectionStrings, AFamilyHandedDownDecidesTheDriverOptions)
{
    using detail::mapConnectionString;
    // `known` is the family the caller hands down; the expected family, ODBC string and wide flag
    // are what mapConnectionString returns for it.
    const struct {
        const char *in;
        DriverFamily known;
        const char *odbc;
        DriverFamily family;
        bool wide;
    } cases[] = {
        // Nobody can tell this driver from its name: the caller's word decides.
        {"Driver=Acme;Database=/tmp/z.db", DriverFamily::SQLite, "Driver=Acme;Database=/tmp/z.db;StepAPI=1;NoCreat=1;",
         DriverFamily::SQLite, false},
        {"Driver=Acme;Database=/tmp/z.db", DriverFamily::Unknown, "Driver=Acme;Database=/tmp/z.db;", DriverFamily::Unknown,
         false},
        {"DSN=nodsn", DriverFamily::PostgreSQL, "DSN=nodsn;UseDeclareFetch=1;Fetch=1000;BoolsAsChar=0;",
         DriverFamily::PostgreSQL, false},
        {"DSN=nodsn", DriverFamily::MariaDB, "DSN=nodsn;", DriverFamily::MariaDB, true},
        {"DSN=nodsn", DriverFamily::MdbTools, "DSN=nodsn;", DriverFamily::MdbTools, false},
        // Unknown leaves it to the driver's name, as before.
        {"Driver=SQLite3;Database=/tmp/z.db", DriverFamily::Unknown, "Driver=SQLite3;Database=/tmp/z.db;StepAPI=1;NoCreat=1;",
         DriverFamily::SQLite, false},
    };
    for (const auto &c : cases) {
        // Besides the ODBC text, the target carries the resolved family and the `wide` flag, which
        // in these cases is true only for MariaDB.
        const detail::OdbcTarget t = mapConnectionString(QString::fromLatin1(c.in), c.known);
        EXPECT_EQ(t.odbc, QString::fromLatin1(c.odbc)) << c.in;
        EXPECT_EQ(t.family, c.family) << c.in;
        EXPECT_EQ(t.wide, c.wide) << c.in;
    }
}

TEST_F(ConnectionStrings, PlainOdbcStringsPassThrough)
{
    // A plain ODBC string gets a trailing ';' and only the options it lacks: StepAPI and NoCreat
    // given by the caller are kept, not doubled.
    EXPECT_EQ(odbcConnectionString("Driver=SQLite3;Database=/tmp/z.db"), "Driver=SQLite3;Database=/tmp/z.db;StepAPI=1;NoCreat=1;");
    EXPECT_EQ(odbcConnectionString("Driver=SQLite3;Database=/tmp/z.db;StepAPI=0;NoCreat=0"),
              "Driver=SQLite3;Database=/tmp/z.db;StepAPI=0;NoCreat=0;");
    EXPECT_EQ(odbcConnectionString("DSN=nodsn;UID=a;PWD={x;y}"), "DSN=nodsn;UID=a;PWD={x;y};");
}

TEST_F(ConnectionStrings, JetFormPicksTheDriverByFileType)
{
    // Skipped when either driver library is missing from kOdbcLib.
    if (!QFileInfo::exists(kOdbcLib + "libsqlite3odbc.so") || !QFileInfo::exists(kOdbcLib + "libmdbodbc.so"))
        GTEST_SKIP() << "Debian's ODBC driver libraries are not installed";
    // The file extension picks the driver, whatever its case (".ACCDB" too): Access files go to
    // mdbtools under DBQ, SQLite files to the SQLite driver under Database with its streaming
    // options.
    EXPECT_EQ(odbcConnectionString(fileConnectionString("/d/a.mdb")), "Driver=" + kOdbcLib + "libmdbodbc.so;DBQ=/d/a.mdb;");
    EXPECT_EQ(odbcConnectionString(fileConnectionString("/d/a.ACCDB")), "Driver=" + kOdbcLib + "libmdbodbc.so;DBQ=/d/a.ACCDB;");
    for (const char *ext : {"db", "sqlite", "sqlite3"})
        EXPECT_EQ(odbcConnectionString(fileConnectionString(QStringLiteral("/d/a.") + ext)),
                  "Driver=" + kOdbcLib + "libsqlite3odbc.so;Database=/d/a." + ext + ";StepAPI=1;NoCreat=1;");
    // A trailing ';' after Data Source and a blank inside the path are both accepted unchanged.
    EXPECT_EQ(odbcConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/with space.db;"),
              "Driver=" + kOdbcLib + "libsqlite3odbc.so;Database=/d/with space.db;StepAPI=1;NoCreat=1;");
}

TEST_F(ConnectionStrings, FilePathsReachTheFileDriversWithoutBraces)
{
    if (!QFileInfo::exists(kOdbcLib + "libsqlite3odbc.so") || !QFileInfo::exists(kOdbcLib + "libmdbodbc.so"))
        GTEST_SKIP() << "Debian's ODBC driver libraries are not installed";
    // The SQLite and mdbtools drivers read a value up to the next ';' and take braces literally.
    EXPECT_EQ(odbcConnectionString(fileConnectionString("/d/c{1}/a.db")),
              "Driver=" + kOdbcLib + "libsqlite3odbc.so;Database=/d/c{1}/a.db;StepAPI=1;NoCreat=1;");
    // An unmatched '}' in a path passes unquoted too.
    EXPECT_EQ(odbcConnectionString(fileConnectionString("/d/c}/a.mdb")), "Driver=" + kOdbcLib + "libmdbodbc.so;DBQ=/d/c}/a.mdb;");
    // A path that would not read back whole is braced in the Jet form only.
    EXPECT_EQ(fileConnectionString("/d/a;b/x.db"), "Provider=Microsoft.Jet.OLEDB.4.0;Data Source={/d/a;b/x.db}");
    // Only the Jet form braces such a path, doubling each '}'.
    EXPECT_EQ(fileConnectionString("{x}.db"), "Provider=Microsoft.Jet.OLEDB.4.0;Data Source={{x}}.db}");
    // Mapping refuses a path holding ';', since the file drivers would cut it at that ';'.
    EXPECT_EQ(errorOf(fileConnectionString("/d/a;b/x.db")), kProviderFailure);
}

TEST_F(ConnectionStrings, UnknownProvidersAndFileTypesAreProviderFailures)
{
    // An unknown extension, a provider other than Jet or MSDASQL, and a Jet string with no Data
    // Source all throw kProviderFailure.
    EXPECT_EQ(errorOf(fileConnectionString("/d/sheet.xls")), kProviderFailure);
    EXPECT_EQ(errorOf("Provider=SQLOLEDB;Data Source=server"), kProviderFailure);
    EXPECT_EQ(errorOf("Provider=Microsoft.Jet.OLEDB.4.0;"), kProviderFailure);
}

TEST(AdoTypes, FromOdbcSqlTypes)
{
    // Each row is an ODBC SQL type, its unsigned flag and the ADO type number expected; the flag
    // changes the result only for the integer types (INTEGER gives 3 signed and 19 unsigned).
    const struct { int sql; bool isUnsigned; int ado; } cases[] = {
        {SQL_INTEGER, false, 3}, {SQL_INTEGER, true, 19}, {SQL_SMALLINT, false, 2}, {SQL_SMALLINT, true, 18},
        {SQL_TINYINT, false, 16}, {SQL_TINYINT, true, 17}, {SQL_BIGINT, false, 20}, {SQL_BIGINT, true, 21},
        {SQL_REAL, false, 4}, {SQL_FLOAT, false, 5}, {SQL_DOUBLE, false, 5}, {SQL_NUMERIC, false, 131},
        {SQL_DECIMAL, false, 131}, {SQL_CHAR, false, 129}, {SQL_VARCHAR, false, 200}, {SQL_LONGVARCHAR, false, 201},
        {SQL_WCHAR, false, 130}, {SQL_WVARCHAR, false, 202}, {SQL_WLONGVARCHAR, false, 203}, {SQL_BIT, false, 11},
        {SQL_TYPE_DATE, false, 133}, {SQL_TYPE_TIME, false, 134}, {SQL_TYPE_TIMESTAMP, false, 135},
        {SQL_BINARY, false, 128}, {SQL_VARBINARY, false, 204}, {SQL_LONGVARBINARY, false, 205}, {SQL_GUID, false, 72},
    };
    for (const auto &c : cases)
        EXPECT_EQ(adoTypeFromSqlType(c.sql, c.isUnsigned), c.ado) << "SQL type " << c.sql << (c.isUnsigned ? " unsigned" : "");
}

TEST(MemoryRecordsets, NullIsNotEmptyAndEofThrows)
{
    // Column names, ADO types (3 integer, 200 varchar) and two rows; the first row's B is Null,
    // the second row's B is an empty string.
    MemoryRecordset rs({"A", "B"}, {3, 200}, {{Value::of("1"), Value::null()}, {Value::of("2"), Value::of("")}});
    // Field lookup by name ignores case: "b" finds column B.
    EXPECT_TRUE(rs.value("b").isNull);
    // The same Null value reads as an empty string through str(), so only isNull tells it from a
    // real "".
    EXPECT_EQ(rs.value("B").str(), "");
    rs.moveNext();
    EXPECT_FALSE(rs.value(1).isNull);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // Reading any field once eof() is true throws Error instead of returning a value.
    EXPECT_THROW(rs.value(0), Error);
}
