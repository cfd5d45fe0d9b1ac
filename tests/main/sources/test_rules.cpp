// The pure rules of data sources and table lists.
#include "main/sources/AdoTypes.h"
#include "main/sources/DataSourceRegistry.h"
#include "main/sources/TableRules.h"

#include <gtest/gtest.h>

using namespace dv;

// Driver text is matched without regard to case, and each kind's text is tested in a fixed order.
// The mixed rows fix that order: Access before SQL Server, MySQL before Oracle, Oracle before
// PostgreSQL, and PostgreSQL before SQLite. MDBTools and Teradata get no kind name.
TEST(DatabaseKind, FirstMatchingDriverTextWins)
{
    const struct { const char *driver; const char *kind; } cases[] = {
        {"Microsoft Access Driver (*.mdb)", "Access"},
        {"MDBTools", ""},
        {"ODBC Driver 17 for SQL Server", "SQL Server"},
        {"sql server native client", "SQL Server"},
        {"MySQL ODBC 8.0 Unicode Driver", "MySQL"},
        {"MariaDB Unicode", "MySQL"},
        {"Oracle in OraClient11g", "Oracle"},
        {"PostgreSQL Unicode", "PostgreSQL"},
        {"psqlodbcw", "PostgreSQL"},
        {"SQLite3", "SQLite"},
        {"sqlite3 odbc driver", "SQLite"},
        {"Access to SQL Server bridge", "Access"},     // "Access" is tested first
        {"MySQL over Oracle gateway", "MySQL"},        // "MySQL" before "Oracle"
        {"Oracle PostgreSQL compat", "Oracle"},        // the new kinds come after "Oracle"
        {"PostgreSQL with SQLite cache", "PostgreSQL"},
        {"Teradata", ""},
        {"", ""},
    };
    // Comparing through KindName lets a row write "" for a driver that gets no kind name.
    for (const auto &c : cases)
        EXPECT_EQ(KindName(KindFromDriver(QString::fromLatin1(c.driver))), QString::fromLatin1(c.kind)) << c.driver;
}

// Extensions match without regard to case, and a Windows path with backslashes works too.
TEST(DatabaseKind, RegisteredFilesByExtension)
{
    const struct { const char *path; const char *kind; } cases[] = {
        {"/data/Northwind.mdb", "Access"}, {"/data/new.ACCDB", "Access"},
        {"/data/sample.db", "SQLite"},     {"/data/x.sqlite", "SQLite"},
        {"/data/x.SQLite3", "SQLite"},     {"C:\\data\\x.MDB", "Access"},
    };
    for (const auto &c : cases) {
        // ASSERT, so *kind is never dereferenced when empty.
        const std::optional<DbKind> kind = KindFromFile(QString::fromLatin1(c.path));
        ASSERT_TRUE(kind.has_value()) << c.path;
        EXPECT_EQ(KindName(*kind), QString::fromLatin1(c.kind)) << c.path;
    }
    // A file no kind reads is not taken for an Access file.
    for (const char *path : {"/data/noext", "/data/notes.txt", "/data.db/noext", ""})
        EXPECT_FALSE(KindFromFile(QString::fromLatin1(path)).has_value()) << path;
}

// Skip names match anywhere inside a name and ignore case, so "My EXCEL FILES 2" is skipped while
// a bare "Excel" is not. Blank and empty names are skipped too.
TEST(DataSourceRegistry, SkipListIgnoresCaseAndMatchesInsideNames)
{
    for (const char *n : {"Excel Files", "excel files", "My EXCEL FILES 2", "MS Access Database",
                          "ms access database (64)", "dBASE Files", "Visual FoxPro Tables",
                          "FoxPro", "LocalServer", "  ", ""})
        EXPECT_TRUE(IsSkippedDataSourceName(QString::fromLatin1(n))) << n;
    for (const char *n : {"Excel", "Access Database", "dv_pg", "Northwind"})
        EXPECT_FALSE(IsSkippedDataSourceName(QString::fromLatin1(n))) << n;
}

// DSNs come first in their given order, and "Excel Files" is dropped by the skip list. Registered
// files follow, without the "Dorvane" row. Of the three DSNs and three files, two of each remain:
// 4 entries.
TEST(DataSourceRegistry, DsnsFirstThenRegisteredFilesWithoutTheInternalStore)
{
    const QList<QPair<QString, QString>> dsns = {
        {"dv_pg", "PostgreSQL Unicode"}, {"Excel Files", "Excel"}, {"Sales", "SQLite3"}};
    const QList<RegisteredDatabase> files = {
        {"Dorvane", "/home/u/Dorvane.mdb"}, {"Sales", "/home/u/sales.mdb"}, {"Sample", "/x/sample.db"}};
    const QList<DataSourceEntry> r = BuildDataSourceRegistry(dsns, files);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].name, "dv_pg");
    EXPECT_EQ(r[0].kind, DbKind::PostgreSql);
    EXPECT_TRUE(r[0].isDsn);
    EXPECT_EQ(r[1].name, "Sales");
    EXPECT_TRUE(r[1].isDsn);
    // A registered file with a DSN's name is a second, separate entry.
    EXPECT_EQ(r[2].name, "Sales");
    EXPECT_FALSE(r[2].isDsn);
    // A registered file's kind comes from its extension (.mdb here), and its driver description is
    // the kind's name.
    EXPECT_EQ(r[2].kind, DbKind::Access);
    EXPECT_EQ(r[2].driverDescription, "Access");
    EXPECT_EQ(r[3].kind, DbKind::Sqlite);
}

// Prefixes matched without case: MSys, sys and spt_. "Systems" is hidden as well, while "spt"
// lacks the underscore and "ms_sys" and "asys" only contain a prefix, so they stay visible.
TEST(TableRules, SystemTables)
{
    for (const char *n : {"MSysObjects", "msysaces", "sysdiagrams", "Systems", "SYSCOLUMNS", "spt_values"})
        EXPECT_TRUE(IsSystemTableName(QString::fromLatin1(n))) << n;
    for (const char *n : {"Customer", "ms_sys", "spt", "asys", "Order Details"})
        EXPECT_FALSE(IsSystemTableName(QString::fromLatin1(n))) << n;
}

TEST(TableRules, SystemTablesOfEveryKind)
{
    // Every kind hides the same prefixes, whatever database the list comes from.
    for (int k = 0; k < kKindCount; ++k) {
        // Each integer below kKindCount is cast to a kind so every kind gets the same checks.
        const DbKind kind = static_cast<DbKind>(k);
        for (const char *n : {"MSysObjects", "sysdiagrams", "SYSCOLUMNS", "spt_values"})
            EXPECT_TRUE(IsSystemTableName(QString::fromLatin1(n), kind)) << n << " kind " << k;
        for (const char *n : {"Customer", "ms_sys", "spt", "asys", ""})
            EXPECT_FALSE(IsSystemTableName(QString::fromLatin1(n), kind)) << n << " kind " << k;
        // With an empty filter and system tables off, only Orders of the two remains.
        EXPECT_EQ(VisibleTables({"sysdiagrams", "Orders"}, TableFilter({}, {}), false, kind, false, false).size(), 1)
            << k;
    }
}

// Include and exclude patterns match anywhere in a name and ignore case. A table must match an
// include pattern, if any are given, and no exclude pattern. The system rule is applied first, so
// an include pattern cannot bring a system table back.
TEST(TableRules, IncludeAndExcludeFilters)
{
    const QStringList tables = {"Customer", "CustomerHistory", "Orders", "OrderHistory", "sysdiagrams"};
    const struct { QStringList include, exclude; bool system; QStringList shown; } cases[] = {
        {{}, {}, false, {"Customer", "CustomerHistory", "Orders", "OrderHistory"}},
        {{}, {}, true, tables},
        {{"cust"}, {"hist"}, false, {"Customer"}},
        {{"CUST"}, {}, false, {"Customer", "CustomerHistory"}},
        {{}, {"HiSt"}, false, {"Customer", "Orders"}},
        {{"ord", "cust"}, {"zzz"}, false, {"Customer", "CustomerHistory", "Orders", "OrderHistory"}},
        {{"nomatch"}, {}, false, {}},
        {{""}, {}, false, {"Customer", "CustomerHistory", "Orders", "OrderHistory"}},   // "" occurs in every name
        {{"diag"}, {}, false, {}},                       // the system rule comes first
        {{"diag"}, {}, true, {"sysdiagrams"}},
    };
    for (const auto &c : cases) {
        const TableFilter f(c.include, c.exclude);
        EXPECT_EQ(VisibleTables(tables, f, c.system, DbKind::Access, false, false), c.shown)
            << c.include.join(',').toStdString() << " / " << c.exclude.join(',').toStdString();
    }
}

// "bcbce" needs a restart after "bc" fails at its second b. "abcx" follows abcd's branch and then
// fails. "abccdx" finds cdx after leaving abc. "TÜNÏS" shows case folding beyond ASCII, and an
// empty matcher matches nothing.
TEST(TableRules, MatcherFindsOverlappingAndSuffixPatterns)
{
    // Patterns that share prefixes and sit inside each other exercise the failure links.
    const PatternMatcher m({"abcd", "bce", "cdx", "ünï"});
    const struct { const char *text; bool match; } cases[] = {
        {"xxabcex", true}, {"abcdx", true}, {"abcx", false}, {"aabbccdd", false},
        {"zABCD", true},   {"bcbce", true}, {"abccdx", true}, {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(m.matchesAny(QString::fromLatin1(c.text)), c.match) << c.text;
    EXPECT_TRUE(m.matchesAny(QStringLiteral("TÜNÏS")));
    EXPECT_FALSE(PatternMatcher(QStringList{}).matchesAny("abc"));

    // A short pattern inside a longer one is found on the way down the longer one's branch (the
    // match is inherited along the failure link): with "abc" and "b", "abd" holds "b".
    const struct { QStringList include; const char *table; bool shown; } overlapping[] = {
        {{"abc", "b"}, "abd", true},   {{"abc", "b"}, "xab", true}, {{"abc", "bc"}, "abd", false},
        {{"xyzq", "yz"}, "xyzz", true}, {{"abc", "b"}, "acd", false},
    };
    // isShown with include patterns only: shown when any one of them occurs in the name.
    for (const auto &c : overlapping)
        EXPECT_EQ(TableFilter(c.include, {}).isShown(QString::fromLatin1(c.table)), c.shown)
            << c.include.join(',').toStdString() << " / " << c.table;
}

TEST(TableRules, AccessHiddenObjectsAreHiddenLikeSystemTables)
{
    // The Access hidden names here start with ~ or are f_ followed by 32 hexadecimal digits in
    // either case and a suffix. "f_Data" and the name with a G among the digits stay visible, and
    // so does "Sq_Totals".
    const QStringList tables = {"Assets", "~sq_ffrmAssetInventory", "~TMPCLP12345", "f_898C46872CBB42C3B522A0546A9097AC_Data",
                                "f_898c46872cbb42c3b522a0546a9097ac_Photos", "f_Data", "f_898C46872CBB42C3B522A0546A9097AG_Data",
                                "MSysObjects", "Sq_Totals"};
    const QStringList users = {"Assets", "f_Data", "f_898C46872CBB42C3B522A0546A9097AG_Data", "Sq_Totals"};
    const struct { bool system, access; QStringList shown; } cases[] = {
        {false, true, users},
        {true, true, tables},                                   // shown with the system tables
        {false, false, QStringList(tables).mid(0, 7) << "Sq_Totals"},   // other kinds: only the system rule
    };
    for (const auto &c : cases) {
        const DbKind kind = c.access ? DbKind::Access : DbKind::Sqlite;
        QStringList shown;   // bare: the listed names are quoted for the kind
        // The listed names come back quoted for the kind, so each is unquoted before comparing.
        for (const QString &t : VisibleTables(tables, TableFilter({}, {}), c.system, kind, false, false))
            shown << UnquoteName(t, kind);
        EXPECT_EQ(shown, c.shown) << c.system << c.access;
    }
}

// Checks 2000 texts against a brute-force search over 300 patterns. The patterns "p<i*7 mod
// 1000>x" are distinct for i below 1000. For example, t = 1 gives "T_P1X_13", which holds "p1x"
// from i = 143 (7 × 143 = 1001), so both searches must say true.
TEST(TableRules, MatcherAgreesWithPlainSubstringSearch)
{
    QStringList patterns;
    for (int i = 0; i < 300; ++i) patterns << QStringLiteral("p%1x").arg(i * 7 % 1000);
    const PatternMatcher m(patterns);
    for (int t = 0; t < 2000; ++t) {
        const QString text = QStringLiteral("T_P%1X_%2").arg(t).arg(t * 13 % 97);
        bool expected = false;
        for (const QString &p : patterns) expected = expected || text.contains(p, Qt::CaseInsensitive);
        // ASSERT stops at the first disagreement rather than reporting up to 2000 failures.
        ASSERT_EQ(m.matchesAny(text), expected) << text.toStdString();
    }
}

// Only the first kMaxTableFilters exclude patterns count. "Customer" appended after them is
// ignored, but prepended it falls within the limit and hides the table.
TEST(TableRules, OnlyTheFirstThousandPatternsCount)
{
    QStringList exclude;
    for (int i = 0; i < kMaxTableFilters; ++i) exclude << QStringLiteral("none%1_").arg(i);
    exclude << "Customer";
    EXPECT_TRUE(TableFilter({}, exclude).isShown("Customer"));
    exclude.prepend("Customer");
    EXPECT_FALSE(TableFilter({}, exclude).isShown("Customer"));
}

// The third and fourth arguments choose upper and lower case. Access brackets a name with a blank
// and then re-cases the whole result; when both flags are set, upper case wins.
TEST(TableRules, ListedNameBracketsThenCase)
{
    EXPECT_EQ(ListedTableName("Order Details", DbKind::Access, false, false), "[Order Details]");
    EXPECT_EQ(ListedTableName("Order Details", DbKind::Access, true, false), "[ORDER DETAILS]");
    EXPECT_EQ(ListedTableName("Order Details", DbKind::Access, false, true), "[order details]");
    EXPECT_EQ(ListedTableName("Orders", DbKind::Access, true, true), "ORDERS");   // upper wins
    EXPECT_EQ(ListedTableName("Orders", DbKind::Access, false, false), "Orders");
    // A name whose letter case is part of it keeps it where quoted names are case-sensitive.
    EXPECT_EQ(ListedTableName("Customer", DbKind::PostgreSql, true, false), "\"Customer\"");
    EXPECT_EQ(ListedTableName("orders", DbKind::PostgreSql, true, false), "ORDERS");
    EXPECT_EQ(ListedTableName("Order Details", DbKind::Sqlite, true, false), "\"ORDER DETAILS\"");
}

TEST(TableRules, DatabasesColumnWidths)
{
    // Widths never drop below 600 and are capped at 8000 (9000 gives 8000). In between, they run
    // ahead of the text (300 gives 775, 3000 gives 3250) until they match it from 5999 up to 7000.
    const struct { int text, width; } cases[] = {
        {0, 600}, {50, 600}, {300, 775}, {3000, 3250}, {5999, 5999}, {6000, 6000},
        {7000, 7000}, {9000, 8000},
    };
    for (const auto &c : cases) EXPECT_EQ(DatabasesColumnWidth(c.text), c.width) << c.text;
}

// Numbers outside ADO's type list (1, 15, -7) come back as "Undefined by ADO" in the Text
// category. adError counts as a Number, and binary and GUID types as Text.
TEST(AdoTypes, NamesAndCategories)
{
    const struct { int type; const char *name, *category; } cases[] = {
        {0, "adEmpty", "Text"},         {2, "adSmallInt", "Number"},  {3, "adInteger", "Number"},
        {6, "adCurrency", "Number"},    {7, "adDate", "Date"},        {10, "adError", "Number"},
        {11, "adBoolean", "Boolean"},   {14, "adDecimal", "Number"},  {21, "adUnsignedBigInt", "Number"},
        {72, "adGUID", "Text"},         {131, "adNumeric", "Number"}, {133, "adDBDate", "Date"},
        {134, "adDBTime", "Date"},      {135, "adDBTimeStamp", "Date"}, {202, "adVarWChar", "Text"},
        {205, "adLongVarBinary", "Text"}, {1, "Undefined by ADO", "Text"}, {15, "Undefined by ADO", "Text"},
        {-7, "Undefined by ADO", "Text"},
    };
    for (const auto &c : cases) {
        const AdoType t = AdoTypeInfo(c.type);
        EXPECT_EQ(t.name, QString::fromLatin1(c.name)) << c.type;
        EXPECT_EQ(t.category, QString::fromLatin1(c.category)) << c.type;
    }
}
