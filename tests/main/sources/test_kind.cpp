// The per-kind rules: what each kind (and a driver nobody taught the program) decides, and how
// names are quoted, unquoted and re-cased for each kind.
#include "main/sources/DatabaseKind.h"

#include <gtest/gtest.h>

#include <QString>

using namespace dv;
using namespace Qt::StringLiterals;

namespace {

const char *limitText(RowLimit l)
{
    switch (l) {
    case RowLimit::None: return "none";
    case RowLimit::Top: return "TOP";
    case RowLimit::SetRowCount: return "SET ROWCOUNT";
    case RowLimit::RowNum: return "ROWNUM";
    case RowLimit::Limit: return "LIMIT";
    }
    return "?";
}

std::string str(const QString &s) { return s.toStdString(); }

} // namespace

TEST(KindRules, EveryKindAndUse)
{
    const struct {
        DbKind kind;
        const char *name;
        const char *canned, *generated, *sample;
        const char *quoted;       // "a b" in the kind's quotes
        bool catalog;
        const char *integer, *text40, *longText;
    } cases[] = {
        {DbKind::Access, "Access", "TOP", "TOP", "TOP", "[a b]", true, "LONG", "TEXT(40)", "MEMO"},
        {DbKind::SqlServer, "SQL Server", "SET ROWCOUNT", "SET ROWCOUNT", "TOP", "[a b]", false, "INT",
         "NVARCHAR(40)", "NVARCHAR(MAX)"},
        {DbKind::MySql, "MySQL", "LIMIT", "LIMIT", "LIMIT", "`a b`", true, "INT", "varchar(40)", "LONGTEXT"},
        {DbKind::Oracle, "Oracle", "ROWNUM", "ROWNUM", "ROWNUM", "\"a b\"", true, "NUMBER(10)", "NVARCHAR2(40)", "NCLOB"},
        {DbKind::PostgreSql, "PostgreSQL", "LIMIT", "LIMIT", "LIMIT", "\"a b\"", true, "integer", "varchar(40)", "text"},
        {DbKind::Sqlite, "SQLite", "LIMIT", "LIMIT", "LIMIT", "\"a b\"", true, "INTEGER", "VARCHAR(40)", "TEXT"},
        // A driver nobody taught: the workbench speaks SQL Server's dialect, generated code
        // carries no limit, names get standard quotes, the table list comes from INFORMATION_SCHEMA.
        {DbKind::Other, "", "SET ROWCOUNT", "none", "none", "\"a b\"", false, "integer", "varchar(40)", "text"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const KindRules &r = RulesOf(c.kind);
        EXPECT_EQ(KindName(c.kind), QString::fromLatin1(c.name));
        EXPECT_EQ(KindFromName(QString::fromLatin1(c.name)), c.kind);
        EXPECT_STREQ(limitText(RowLimitOf(c.kind, RowLimitUse::CannedList)), c.canned);
        EXPECT_STREQ(limitText(RowLimitOf(c.kind, RowLimitUse::GeneratedSelect)), c.generated);
        EXPECT_STREQ(limitText(RowLimitOf(c.kind, RowLimitUse::SampleRows)), c.sample);
        EXPECT_EQ(str(QuotedName(u"a b", c.kind)), c.quoted);
        EXPECT_EQ(r.tablesFromCatalog, c.catalog);
        EXPECT_STREQ(r.transfer.integer, c.integer);
        EXPECT_EQ(str(QString::fromLatin1(r.transfer.boundedText).arg(40)), c.text40);
        EXPECT_STREQ(r.transfer.longText, c.longText);
    }
    EXPECT_EQ(DatabaseFilePatterns(), (QStringList{"*.mdb", "*.accdb", "*.db", "*.sqlite", "*.sqlite3"}));
    EXPECT_EQ(KindFromName(u"MariaDB"), DbKind::MySql);
    EXPECT_EQ(KindFromName(u"Informix"), DbKind::Other);
    EXPECT_TRUE(RulesOf(DbKind::MySql).columnsInCatalogOrder);
    EXPECT_FALSE(RulesOf(DbKind::PostgreSql).columnsInCatalogOrder);
    EXPECT_FALSE(RulesOf(DbKind::Sqlite).holdsDeclaredLength);
    EXPECT_NE(RulesOf(DbKind::Oracle).columnDictionarySql, nullptr);
    EXPECT_FALSE(RulesOf(DbKind::Access).runsJoinedSelects);   // mdbtools reads no aliased joins
    EXPECT_TRUE(RulesOf(DbKind::Sqlite).runsJoinedSelects);
    EXPECT_TRUE(RulesOf(DbKind::Access).hidesAccessObjects);
    EXPECT_FALSE(RulesOf(DbKind::Sqlite).hidesAccessObjects);
    // Quoted forms a statement may hold beyond '…' and "…".
    EXPECT_TRUE(RulesOf(DbKind::Sqlite).readsBrackets && RulesOf(DbKind::Sqlite).readsBackticks);
    EXPECT_TRUE(RulesOf(DbKind::MySql).backslashEscapes && !RulesOf(DbKind::MySql).readsBrackets);
    EXPECT_TRUE(RulesOf(DbKind::PostgreSql).dollarQuotes);
    EXPECT_FALSE(RulesOf(DbKind::Other).readsBrackets || RulesOf(DbKind::Other).dollarQuotes);
    EXPECT_EQ(RulesOf(DbKind::PostgreSql).columnDictionarySql, nullptr);
}

TEST(KindRules, NamesQuotedOnlyWhereTheKindNeedsIt)
{
    using K = DbKind;
    const K kinds[] = {K::Access, K::SqlServer, K::MySql, K::Oracle, K::PostgreSql, K::Sqlite, K::Other};
    // One row per name: its SQL form for each kind above, in that order.
    const struct {
        const char16_t *name;
        const char16_t *sql[7];
    } cases[] = {
        {u"Orders", {u"Orders", u"Orders", u"Orders", u"\"Orders\"", u"\"Orders\"", u"Orders", u"Orders"}},
        {u"orders", {u"orders", u"orders", u"orders", u"\"orders\"", u"orders", u"orders", u"orders"}},
        {u"ORDERS", {u"ORDERS", u"ORDERS", u"ORDERS", u"ORDERS", u"\"ORDERS\"", u"ORDERS", u"ORDERS"}},
        {u"order_line2", {u"order_line2", u"order_line2", u"order_line2", u"\"order_line2\"", u"order_line2",
                          u"order_line2", u"order_line2"}},
        {u"Order Details", {u"[Order Details]", u"[Order Details]", u"`Order Details`", u"\"Order Details\"",
                            u"\"Order Details\"", u"\"Order Details\"", u"\"Order Details\""}},
        {u"Sales-2024", {u"[Sales-2024]", u"[Sales-2024]", u"`Sales-2024`", u"\"Sales-2024\"", u"\"Sales-2024\"",
                         u"\"Sales-2024\"", u"\"Sales-2024\""}},
        {u"1stPlace", {u"[1stPlace]", u"[1stPlace]", u"`1stPlace`", u"\"1stPlace\"", u"\"1stPlace\"",
                       u"\"1stPlace\"", u"\"1stPlace\""}},
        {u"t;DROP/**/TABLE/**/victim;--",
         {u"[t;DROP/**/TABLE/**/victim;--]", u"[t;DROP/**/TABLE/**/victim;--]", u"`t;DROP/**/TABLE/**/victim;--`",
          u"\"t;DROP/**/TABLE/**/victim;--\"", u"\"t;DROP/**/TABLE/**/victim;--\"",
          u"\"t;DROP/**/TABLE/**/victim;--\"", u"\"t;DROP/**/TABLE/**/victim;--\""}},
        // Each kind's closing quote is doubled inside its own quotes, the others' are plain text.
        {u"a]b", {u"[a]]b]", u"[a]]b]", u"`a]b`", u"\"a]b\"", u"\"a]b\"", u"\"a]b\"", u"\"a]b\""}},
        {u"a\"b", {u"[a\"b]", u"[a\"b]", u"`a\"b`", u"\"a\"\"b\"", u"\"a\"\"b\"", u"\"a\"\"b\"", u"\"a\"\"b\""}},
        {u"a`b", {u"[a`b]", u"[a`b]", u"`a``b`", u"\"a`b\"", u"\"a`b\"", u"\"a`b\"", u"\"a`b\""}},
        {u"[x]", {u"[[x]]]", u"[[x]]]", u"`[x]`", u"\"[x]\"", u"\"[x]\"", u"\"[x]\"", u"\"[x]\""}},
        {u"Имя", {u"[Имя]", u"[Имя]", u"`Имя`", u"\"Имя\"", u"\"Имя\"", u"\"Имя\"", u"\"Имя\""}},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        for (int k = 0; k < 7; ++k) {
            const QString sql = QuoteName(name, kinds[k]);
            SCOPED_TRACE(str(name) + " on " + str(KindName(kinds[k])));
            EXPECT_EQ(str(sql), str(QString::fromUtf16(c.sql[k])));
            // The bare name comes back exactly, whatever it holds.
            EXPECT_EQ(str(UnquoteName(sql, kinds[k])), str(name));
            // Listing a bare name is quoting it (no case preference).
            EXPECT_EQ(str(ListedFromBare(name, kinds[k], CasePreference::None)), str(sql));
            // A listed name is never quoted twice.
            EXPECT_EQ(str(ListedName(sql, kinds[k], CasePreference::None)), str(sql));
        }
    }
}

TEST(KindRules, UnquoteRemovesExactlyOnePairOfTheKind)
{
    const struct {
        const char16_t *listed;
        DbKind kind;
        const char16_t *bare;
    } cases[] = {
        {u"[Order Details]", DbKind::Access, u"Order Details"},
        {u"[Order Details]", DbKind::PostgreSql, u"[Order Details]"},   // not this kind's quotes
        {u"\"Customer\"", DbKind::PostgreSql, u"Customer"},
        {u"\"Customer\"", DbKind::Access, u"\"Customer\""},
        {u"\"\"\"x\"\"\"", DbKind::Sqlite, u"\"x\""},
        {u"[[x]]]", DbKind::SqlServer, u"[x]"},
        {u"[a]b]", DbKind::Access, u"[a]b]"},                        // an undoubled close: not one name
        {u"\"a\" || \"b\"", DbKind::PostgreSql, u"\"a\" || \"b\""},
        {u"`x`", DbKind::MySql, u"x"},
        {u"x", DbKind::MySql, u"x"},
        {u"\"", DbKind::Oracle, u"\""},
        {u"", DbKind::Oracle, u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(str(UnquoteName(QString::fromUtf16(c.listed), c.kind)), str(QString::fromUtf16(c.bare)))
            << str(QString::fromUtf16(c.listed)) << " on " << str(KindName(c.kind));
}

TEST(KindRules, CasePreferenceNeverChangesWhichObjectIsNamed)
{
    const struct {
        const char16_t *name;
        DbKind kind;
        CasePreference pref;
        const char16_t *listedFromBare;   // a name read from the catalog
        const char16_t *relisted;         // a listed name re-cased (ListedName)
    } cases[] = {
        {u"Order Details", DbKind::Access, CasePreference::Upper, u"[ORDER DETAILS]", u"[ORDER DETAILS]"},
        {u"[Order Details]", DbKind::Access, CasePreference::Lower, u"[[order details]]]", u"[order details]"},
        {u"customer", DbKind::PostgreSql, CasePreference::Upper, u"CUSTOMER", u"CUSTOMER"},
        {u"Customer", DbKind::PostgreSql, CasePreference::Upper, u"\"Customer\"", u"CUSTOMER"},
        {u"\"Customer\"", DbKind::PostgreSql, CasePreference::Upper, u"\"\"\"Customer\"\"\"", u"\"Customer\""},
        // The earlier bracketed form of a name with a blank is listed in the kind's quotes.
        {u"[Order Details]", DbKind::Sqlite, CasePreference::None, u"\"[Order Details]\"", u"\"Order Details\""},
        // A MySQL server may tell table names apart by case: none is re-cased unless it says otherwise.
        {u"Sales-2024", DbKind::MySql, CasePreference::Lower, u"`Sales-2024`", u"`Sales-2024`"},
        {u"SEC_ORDERS", DbKind::MySql, CasePreference::Lower, u"SEC_ORDERS", u"SEC_ORDERS"},
        // A reserved word is quoted; on PostgreSQL the quotes keep its case.
        {u"Order", DbKind::PostgreSql, CasePreference::Upper, u"\"Order\"", u"\"Order\""},
        {u"order", DbKind::Sqlite, CasePreference::Upper, u"\"ORDER\"", u"\"ORDER\""},
        {u"CUSTOMER", DbKind::Oracle, CasePreference::Lower, u"customer", u"customer"},
        {u"Customer", DbKind::Oracle, CasePreference::Lower, u"\"Customer\"", u"customer"},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(str(name) + " on " + str(KindName(c.kind)));
        EXPECT_EQ(str(ListedFromBare(name, c.kind, c.pref)), str(QString::fromUtf16(c.listedFromBare)));
        EXPECT_EQ(str(ListedName(name, c.kind, c.pref)), str(QString::fromUtf16(c.relisted)));
    }
    // Told by the server that it ignores their case, MySQL table names are re-cased.
    EXPECT_EQ(str(ListedFromBare(u"Sales-2024", DbKind::MySql, CasePreference::Lower, true)), "`sales-2024`");
    EXPECT_EQ(str(ListedName(u"SEC_ORDERS", DbKind::MySql, CasePreference::Lower, true)), "sec_orders");
    // Column names (bare, from the catalog) through the generators' routine: quoted once, and
    // nothing trimmed: " qty" is another column than "qty".
    EXPECT_EQ(str(SqlNameOfBare(u"  Unit Price ", DbKind::Access, CasePreference::Upper)), "[  UNIT PRICE ]");
    EXPECT_EQ(str(SqlNameOfBare(u" qty", DbKind::PostgreSql, CasePreference::None)), "\" qty\"");
    EXPECT_EQ(str(SqlNameOfBare(u"Qty", DbKind::MySql, CasePreference::Lower)), "qty");   // columns ignore case
    // Text a person typed is trimmed.
    EXPECT_EQ(str(ListedName(u"  Orders ", DbKind::Access, CasePreference::None)), "Orders");
    EXPECT_EQ(str(SqlNameOfBare(u"[Unit Price]", DbKind::Access, CasePreference::None)), "[Unit Price]");
    EXPECT_EQ(str(SqlNameOfBare(u"UnitPrice", DbKind::PostgreSql, CasePreference::None)), "\"UnitPrice\"");
}

TEST(KindRules, EarlierListedForm)
{
    // Whatever kind's quotes enclose a name, its bare form, doubled closers undone.
    EXPECT_EQ(str(UnquoteAnyKind(u"[Order Details]")), "Order Details");
    EXPECT_EQ(str(UnquoteAnyKind(u"\"a\"\"b\"")), "a\"b");
    EXPECT_EQ(str(UnquoteAnyKind(u"`x``y`")), "x`y");
    EXPECT_EQ(str(UnquoteAnyKind(u"Orders")), "Orders");
    EXPECT_EQ(str(UnquoteAnyKind(u"[]")), "");
    EXPECT_EQ(str(EarlierListedName(u"\"Order Details\"", DbKind::Sqlite)), "[Order Details]");
    EXPECT_EQ(str(EarlierListedName(u"\"Customer\"", DbKind::PostgreSql)), "Customer");
    EXPECT_EQ(str(EarlierListedName(u"Orders", DbKind::PostgreSql)), "Orders");
}

namespace {

// A limit's words as one text: "before|head|condition|tail".
std::string words(const RowLimitWords &w)
{
    return str(w.before + u'|' + w.head + u'|' + w.condition + u'|' + w.tail);
}

} // namespace

TEST(KindRules, TableIsInEnumOrderAndComplete)
{
    for (int i = 0; i < kKindCount; ++i) {
        const DbKind kind = static_cast<DbKind>(i);
        EXPECT_EQ(RulesOf(kind).kind, kind) << i;
        ASSERT_NE(RulesOf(kind).name, nullptr) << i;
        ASSERT_NE(RulesOf(kind).deleteFrom, nullptr) << i;
        ASSERT_NE(RulesOf(kind).systemTablePrefixes, nullptr) << i;
        EXPECT_TRUE(RulesOf(kind).aspOpenFile || RulesOf(kind).aspOpenSource) << "no web connection for " << i;
    }
    EXPECT_EQ(kLastKind, DbKind::Sqlite);
    // Every kind but Other is found again by its name: no two rows share one.
    for (int i = 1; i < kKindCount; ++i)
        EXPECT_EQ(KindFromName(KindName(static_cast<DbKind>(i))), static_cast<DbKind>(i)) << i;
}

TEST(KindRules, DialectWordsOfEveryKind)
{
    const struct {
        DbKind kind;
        const char *canned, *columns, *generated, *sample, *web;   // words for 100 rows
        int generatedRows;
        bool countAlias;
        const char *deleteFrom;
    } cases[] = {
        {DbKind::Access, "|Top 100||", "|Top 100||", "|Top 100||", "|Top 100||", "|Top 100||", 500, false,
         "DELETE * FROM"},
        {DbKind::SqlServer, "SET ROWCOUNT 100|||", "SET ROWCOUNT 100|||", "SET ROWCOUNT 100|||", "|Top 100||",
         "|Top 100||", 500, false, "DELETE FROM"},
        {DbKind::MySql, "|||LIMIT 100", "|||", "|||LIMIT 100", "|||LIMIT 100", "|||LIMIT 100", 100, true,
         "DELETE FROM"},
        {DbKind::Oracle, "||ROWNUM <= 100|", "|||", "||ROWNUM <= 100|", "||ROWNUM <= 100|", "||ROWNUM <= 100|", 100,
         false, "DELETE FROM"},
        {DbKind::PostgreSql, "|||LIMIT 100", "|||", "|||LIMIT 100", "|||LIMIT 100", "|||LIMIT 100", 100, false,
         "DELETE FROM"},
        {DbKind::Sqlite, "|||LIMIT 100", "|||", "|||LIMIT 100", "|||LIMIT 100", "|||LIMIT 100", 100, false,
         "DELETE FROM"},
        // Nobody taught: SQL Server's forms where the workbench and the web pages need a limit,
        // none in generated code.
        {DbKind::Other, "SET ROWCOUNT 100|||", "SET ROWCOUNT 100|||", "|||", "|||", "|Top 100||", 0, false,
         "DELETE FROM"},
    };
    static_assert(std::size(cases) == kKindCount);
    for (const auto &c : cases) {
        SCOPED_TRACE(RulesOf(c.kind).name);
        EXPECT_EQ(words(RowLimitWordsOf(c.kind, RowLimitUse::CannedList, 100)), c.canned);
        EXPECT_EQ(words(RowLimitWordsOf(c.kind, RowLimitUse::CannedColumns, 100)), c.columns);
        EXPECT_EQ(words(RowLimitWordsOf(c.kind, RowLimitUse::GeneratedSelect, 100)), c.generated);
        EXPECT_EQ(words(RowLimitWordsOf(c.kind, RowLimitUse::SampleRows, 100)), c.sample);
        EXPECT_EQ(words(RowLimitWordsOf(c.kind, RowLimitUse::WebList, 100)), c.web);
        EXPECT_EQ(RulesOf(c.kind).generatedSelectRows, c.generatedRows);
        EXPECT_EQ(RulesOf(c.kind).ordersByCountAlias, c.countAlias);
        EXPECT_STREQ(RulesOf(c.kind).deleteFrom, c.deleteFrom);
    }
    // The count is written as given.
    EXPECT_EQ(words(RowLimitWordsOf(DbKind::Oracle, RowLimitUse::WebList, 300)), "||ROWNUM <= 300|");
}

TEST(KindRules, WebPagesOpenStatementOfEveryKind)
{
    const std::string dsn = "gDb.Open \"Provider=MSDASQL; DSN=ds;\"";
    const std::string login =
        "gDb.Open \"Provider=MSDASQL; Driver={SQL Server};Server=ds;UID=\" & gDbUID & \";PWD=\" & gDbPWD & \";\"";
    const std::string accessFile =
        "gDb.Open \"DBQ=\" & APPL_PHYSICAL_PATH & \"db\\a.mdb;Driver={Microsoft Access Driver (*.mdb)}\"\r\n";
    const std::string sqliteFile =
        "gDb.Open \"Driver={SQLite3 ODBC Driver};Database=\" & APPL_PHYSICAL_PATH & \"db\\a.mdb;\"\r\n";
    const struct {
        DbKind kind;
        std::string asSource, asFile;
        bool login;
    } cases[] = {
        {DbKind::Access, accessFile, accessFile, false},   // the file even for a data source name
        {DbKind::SqlServer, login, login, true},
        {DbKind::MySql, dsn, dsn, false},
        {DbKind::Oracle, dsn, dsn, false},
        {DbKind::PostgreSql, dsn, dsn, false},
        {DbKind::Sqlite, dsn, sqliteFile, false},
        {DbKind::Other, login, login, true},
    };
    static_assert(std::size(cases) == kKindCount);
    for (const auto &c : cases) {
        SCOPED_TRACE(RulesOf(c.kind).name);
        EXPECT_EQ(str(AspOpenStatement(c.kind, false, u"ds"_s, u"db\\a.mdb"_s)), c.asSource);
        EXPECT_EQ(str(AspOpenStatement(c.kind, true, u"ds"_s, u"db\\a.mdb"_s)), c.asFile);
        EXPECT_EQ(RulesOf(c.kind).aspUsesLogin, c.login);
    }
    // A name holding a place marker is written as it is.
    EXPECT_EQ(str(AspOpenStatement(DbKind::MySql, false, u"%1%2"_s, QString())), "gDb.Open \"Provider=MSDASQL; DSN=%1%2;\"");
}

// A reserved word names nothing unquoted, in any letter case; it is quoted like any awkward name,
// and a word only another kind reserves stays plain.
TEST(KindRules, ReservedWordsAreQuoted)
{
    const struct {
        DbKind kind;
        const char *name, *quoted;
    } cases[] = {
        {DbKind::PostgreSql, "order", "\"order\""},
        {DbKind::PostgreSql, "from", "\"from\""},
        {DbKind::PostgreSql, "left", "\"left\""},
        {DbKind::PostgreSql, "user", "\"user\""},
        {DbKind::PostgreSql, "name", "name"},
        {DbKind::PostgreSql, "key", "key"},            // MySQL's, not PostgreSQL's
        {DbKind::MySql, "order", "`order`"},
        {DbKind::MySql, "Select", "`Select`"},
        {DbKind::MySql, "key", "`key`"},
        {DbKind::MySql, "int8", "`int8`"},
        {DbKind::MySql, "user", "user"},
        {DbKind::Sqlite, "order", "\"order\""},
        {DbKind::Sqlite, "Group", "\"Group\""},
        {DbKind::Sqlite, "temp", "\"temp\""},
        {DbKind::Sqlite, "user", "user"},
        {DbKind::Access, "order", "[order]"},
        {DbKind::Access, "Transform", "[Transform]"},
        {DbKind::SqlServer, "percent", "[percent]"},
        {DbKind::SqlServer, "Transform", "Transform"}, // Jet's, not SQL Server's
        {DbKind::Oracle, "LEVEL", "\"LEVEL\""},
        {DbKind::Other, "order", "\"order\""},
        {DbKind::Other, "orders", "orders"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(KindName(c.kind).toStdString()) + " " + c.name);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(IsReservedWord(name, c.kind), str(QuoteName(name, c.kind)) != c.name);
        EXPECT_EQ(str(QuoteName(name, c.kind)), c.quoted);
        EXPECT_EQ(str(CaseAndBrackets(name, CasePreference::None, c.kind)), c.quoted);
    }
    // A word is no reserved word with anything around it.
    for (const char *near : {"orders", "order_", "_order", "or der", "ordér"})
        EXPECT_FALSE(IsReservedWord(QString::fromUtf8(near), DbKind::PostgreSql)) << near;
}

// The Case menu re-cases a listed table or field only where the name still means the same object.
TEST(KindRules, CaseMenuRecasesOnlyWhereSafe)
{
    const struct {
        const char *listed;
        DbKind kind;
        NameRole role;
        bool serverIgnoresTableCase;
        const char *upper;
    } cases[] = {
        {"\"Customer\"", DbKind::PostgreSql, NameRole::Table, false, "\"Customer\""},
        {"customer", DbKind::PostgreSql, NameRole::Table, false, "CUSTOMER"},
        {"\"Name\"", DbKind::PostgreSql, NameRole::Column, false, "\"Name\""},
        {"sec_orders", DbKind::MySql, NameRole::Table, false, "sec_orders"},
        {"`Order Details`", DbKind::MySql, NameRole::Table, false, "`Order Details`"},
        {"sec_orders", DbKind::MySql, NameRole::Table, true, "SEC_ORDERS"},
        {"`Order Details`", DbKind::MySql, NameRole::Column, false, "`ORDER DETAILS`"},
        {"[Order Details]", DbKind::Access, NameRole::Table, false, "[ORDER DETAILS]"},
        {"\"x y\"", DbKind::Sqlite, NameRole::Table, false, "\"X Y\""},
        {"\"Customer\"", DbKind::Oracle, NameRole::Table, false, "\"Customer\""},
        {"CUSTOMER", DbKind::Oracle, NameRole::Table, false, "CUSTOMER"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.listed) + " on " + str(KindName(c.kind)));
        EXPECT_EQ(str(RecasedListedName(QString::fromUtf8(c.listed), c.kind, c.role, CasePreference::Upper,
                                        c.serverIgnoresTableCase)),
                  c.upper);
    }
    EXPECT_EQ(SafeCase(DbKind::MySql, NameRole::Table, CasePreference::Upper), CasePreference::Normal);
    EXPECT_EQ(SafeCase(DbKind::MySql, NameRole::Table, CasePreference::Upper, true), CasePreference::Upper);
    EXPECT_EQ(SafeCase(DbKind::MySql, NameRole::Column, CasePreference::Upper), CasePreference::Upper);
}
