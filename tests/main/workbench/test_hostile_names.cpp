// The workbench's canned statements on tables and columns named by somebody else, run on the real
// PostgreSQL, SQLite and MariaDB servers of the fixture: reserved words, names differing only in
// case, leading blanks, quotes of every kind, comment marks. Each statement must read or write the
// table and column it names, and a victim table must come through untouched. Also: each kind's
// comments in a statement typed over two lines, and each kind's reserved words against what the
// server itself reserves.
#include "main/sources/Connections.h"
#include "main/sources/DatabaseKind.h"
#include "main/sources/Schema.h"
#include "main/sources/TableRules.h"
#include "main/workbench/CannedStatements.h"
#include "main/workbench/ExecuteRules.h"
#include "tests/platform/dataaccess/DbTestSupport.h"

#include <sqlite3.h>

#include <QSet>

using namespace dv;
using namespace dv::wb;

namespace {

// A table of awkward name with one awkward column, the plain column "qty" beside " qty" where the
// kind keeps both, and a mark column holding the table's own name in every row.
struct Hostile {
    const char *table;
    const char *column;
    bool caseTwin = false;   // only where the server tells table names apart by case
};

const Hostile kHostile[] = {
    {"order", "from"},
    {"select", "group"},
    {"Mixed Case", "Select"},
    {" lead", " qty"},
    {"a\\b", "c\\d"},
    {"o'brien", "it's"},
    {"say\"hi", "x\"y"},
    {"back`tick", "c`d"},
    {"x#y", "p#q"},
    {"x--y", "p--q"},
    {"x/*y*/z", "p/*q"},
    {"t;DROP TABLE dv_victim;--", "c;DELETE FROM dv_victim;--"},
    {"sec_orders", "v"},
    {"SEC_ORDERS", "V", true},
};

class HostileNames : public dvtest::BackendTest {
protected:
    DbKind kind() const { return pick<DbKind>(DbKind::PostgreSql, DbKind::Sqlite, DbKind::MySql); }
    QString q(const QString &bare) const { return QuotedName(bare, kind()); }

    // The statement as Execute SQL sends it.
    QString sent(const QString &typed) const
    {
        const QuoteForms forms = QuoteFormsOf(kind());
        return StatementToSend(NormaliseForDisplay(typed, forms), forms);
    }
    QList<QStringList> select(const QString &typed) { return dvtest::rows(*conn, sent(typed)); }
    long long act(const QString &typed) { return conn->execute(sent(typed)); }

    // The text of a literal: MariaDB reads backslash escapes in it.
    QString literal(QString text) const
    {
        if (mariadb()) text.replace(u'\\', QStringLiteral("\\\\"));
        return text.replace(u'\'', QStringLiteral("''"));
    }
    bool holdsTwins() const { return engine() != dvtest::Engine::SQLite; }
    QList<Hostile> tables() const
    {
        QList<Hostile> out;
        for (const Hostile &h : kHostile)
            if (!h.caseTwin || holdsTwins()) out << h;
        return out;
    }

    void dropAll()
    {
        for (const QString &n : ReadTableNames(*conn, kind()))
            for (const Hostile &h : kHostile)
                if (n == QString::fromUtf8(h.table) || n == QString::fromUtf8(h.table) + u'2')
                    conn->execute(QStringLiteral("DROP TABLE ") + q(n));
        conn->execute(QStringLiteral("DROP TABLE IF EXISTS dv_victim"));
    }

    void SetUp() override
    {
        BackendTest::SetUp();
        if (!conn) return;
        dropAll();
        conn->execute(QStringLiteral("CREATE TABLE dv_victim (id INTEGER)"));
        conn->execute(QStringLiteral("INSERT INTO dv_victim VALUES (1)"));
        int n = 1;
        for (const Hostile &h : tables()) {
            const QString t = QString::fromUtf8(h.table), c = QString::fromUtf8(h.column);
            const bool blankTwin = c.startsWith(u' ');
            QString columns = QStringLiteral("id INTEGER, mark VARCHAR(60), ") + q(c) + QStringLiteral(" INTEGER");
            if (blankTwin) columns += QStringLiteral(", qty INTEGER");
            conn->execute(QStringLiteral("CREATE TABLE ") + q(t) + QStringLiteral(" (") + columns + u')');
            // Table n holds n + 1 rows; the awkward column holds 10 * n in every row, "qty" 7.
            for (int r = 0; r <= n; ++r)
                conn->execute(QStringLiteral("INSERT INTO %1 VALUES (%2, '%3', %4%5)")
                                  .arg(q(t))
                                  .arg(r + 1)
                                  .arg(literal(t))
                                  .arg(10 * n)
                                  .arg(blankTwin ? QStringLiteral(", 7") : QString()));
            ++n;
        }
    }
    void TearDown() override
    {
        if (conn) dropAll();
    }

    // The columns as Get Fields reads them. MariaDB's driver reads a table name holding "\\" as a
    // search pattern and finds nothing (the catalog reads are mended apart from the statements
    // tested here); the names then come from the table itself.
    QStringList columnNames(const QString &listed)
    {
        QStringList names;
        for (const ColumnInfo &c : ReadColumns(*conn, kind(), listed).columns) names << c.name;
        if (names.isEmpty() && mariadb() && listed.contains(u'\\')) {
            auto rs = conn->openRecordset(QStringLiteral("SELECT * FROM ") + listed + QStringLiteral(" WHERE 1 = 0"));
            names = rs->fieldNames();
        }
        return names;
    }

    void expectVictimSurvives()
    {
        EXPECT_EQ(dvtest::rows(*conn, QStringLiteral("SELECT COUNT(*) FROM dv_victim")), (QList<QStringList>{{"1"}}));
    }
};

} // namespace

TEST_P(HostileNames, EveryCannedStatementNamesItsOwnTableAndColumn)
{
    const bool ignoresCase = ServerIgnoresTableCase(*conn, kind());
    // The fixture's MariaDB keeps table-name case (lower_case_table_names = 0), as Linux servers do.
    if (mariadb()) EXPECT_FALSE(ignoresCase);
    // Listed as Get Tables lists them, with Upper Case chosen: twins stay two, each the catalog's own.
    const QStringList listedUpper = VisibleTables(ReadTableNames(*conn, kind()), TableFilter({}, {}), false, kind(),
                                                  true, false, ignoresCase);
    const QStringList listed = VisibleTables(ReadTableNames(*conn, kind()), TableFilter({}, {}), false, kind(),
                                             false, false, ignoresCase);
    EXPECT_EQ(QSet<QString>(listedUpper.begin(), listedUpper.end()).size(), listedUpper.size());
    EXPECT_EQ(listedUpper.size(), listed.size());

    int n = 1;
    for (const Hostile &h : tables()) {
        const QString bare = QString::fromUtf8(h.table), column = QString::fromUtf8(h.column);
        SCOPED_TRACE(bare.toStdString());
        // The table as listed, with and without the case preference.
        QString T;
        for (const QString &l : listed)
            if (UnquoteName(l, kind()) == bare) T = l;
        ASSERT_FALSE(T.isEmpty()) << "not listed";
        const QString upper = ListedTableName(bare, kind(), true, false, ignoresCase);
        ASSERT_TRUE(listedUpper.contains(upper));
        const QString count = QString::number(n + 1), value = QString::number(10 * n);

        for (const QString &table : {T, upper}) {
            SCOPED_TRACE(table.toStdString());
            // List and List Desc read this table's rows.
            QList<QStringList> r = select(ListSql(kind(), table));
            ASSERT_EQ(r.size(), n + 1);
            EXPECT_EQ(r.at(0).at(1), bare);
            const QStringList cols = columnNames(table);
            ASSERT_GE(cols.size(), 3);
            r = select(ListDescSql(kind(), table, cols.at(0)));
            ASSERT_EQ(r.size(), n + 1);
            EXPECT_EQ(r.at(0).at(0), count);   // the highest id first
            EXPECT_EQ(select(CountSql(table)), (QList<QStringList>{{count}}));
        }

        // The fields as Get Fields lists them.
        const QStringList names = columnNames(T);
        QStringList fields;
        for (const QString &c : names) fields << QuoteName(c, kind());
        ASSERT_TRUE(names.contains(column)) << names.join(u'|').toStdString();
        const QString F = fields.at(names.indexOf(column));

        // Count By and Count By Desc group the awkward column: one group of all rows.
        EXPECT_EQ(select(CountBySql(T, F)), (QList<QStringList>{{value, count}}));
        EXPECT_EQ(select(CountByDescSql(kind(), T, F)), (QList<QStringList>{{value, count}}));

        // Select All Fields reads every column by its own name, " qty" apart from "qty".
        const QList<QStringList> all = select(SelectAllFieldsSql(kind(), T, names, CasePreference::Upper));
        ASSERT_EQ(all.size(), n + 1);
        EXPECT_EQ(all.at(0).at(names.indexOf(column)), value);
        if (names.contains(QStringLiteral("qty"))) EXPECT_EQ(all.at(0).at(names.indexOf(QStringLiteral("qty"))), "7");

        // Copy Table makes the copy under the next free name; Drop Column then drops the awkward
        // column of the copy, not of the original.
        const QString copyTyped = CopyTableSql(T, listed, kind());
        act(copyTyped);
        const QString copy = NextCopyName(T, listed, kind());
        EXPECT_EQ(select(CountSql(copy)), (QList<QStringList>{{count}}));
        if (!(engine() == dvtest::Engine::SQLite && sqlite3_libversion_number() < 3035000)) {
            act(DropColumnSql(copy, F));
            const QStringList left = columnNames(copy);
            EXPECT_FALSE(left.contains(column)) << left.join(u'|').toStdString();
            EXPECT_EQ(columnNames(T), names);
        }
        conn->execute(QStringLiteral("DROP TABLE ") + q(UnquoteName(copy, kind())));
        ++n;
    }
    expectVictimSurvives();
}

// Each kind's comment forms in a DELETE whose WHERE follows on the next line: one row goes.
TEST_P(HostileNames, CommentsNeverSwallowTheNextLine)
{
    QStringList typed = {
        "DELETE FROM dv_del -- the test row\r\nWHERE id = 2",
        "DELETE FROM dv_del /* one */ -- two\nWHERE id = 2",
        "DELETE FROM dv_del /* it's */\r\nWHERE id = 2",
    };
    if (mariadb()) {
        typed << "DELETE FROM dv_del # remove the test row\r\nWHERE id = 2"
              << "DELETE FROM dv_del /*! -- code\r\nWHERE id = 2 */"
              << "DELETE FROM dv_del /*!40101 # code\nWHERE id = 2 */"
              << "DELETE FROM dv_del -- x\nWHERE id = 2 #\nAND 1 = 1";
    }
    if (postgres()) typed << "DELETE FROM dv_del /* a /* b */ -- c\r\n*/ WHERE id = 2" << "DELETE FROM dv_del /* a /* b */ c */ -- d\nWHERE id = 2";
    if (engine() == dvtest::Engine::SQLite) typed << "DELETE FROM dv_del /* a /* b */ -- c\r\nWHERE id = 2";
    for (const QString &t : typed) {
        SCOPED_TRACE(t.toStdString());
        recreate("dv_del", "id INTEGER");
        conn->execute("INSERT INTO dv_del VALUES (1)");
        conn->execute("INSERT INTO dv_del VALUES (2)");
        conn->execute("INSERT INTO dv_del VALUES (3)");
        EXPECT_EQ(act(t), 1);
        EXPECT_EQ(dvtest::rows(*conn, "SELECT id FROM dv_del ORDER BY id"), (QList<QStringList>{{"1"}, {"3"}}));
    }
    conn->execute("DROP TABLE dv_del");
    expectVictimSurvives();
}

// A data statement that starts with a comment and changes nothing says so; a PostgreSQL name
// holding "$" is a name, not a dollar quote.
TEST_P(HostileNames, CommentedDataStatementAndDollarNames)
{
    recreate("dv_upd", "a INTEGER");
    conn->execute("INSERT INTO dv_upd VALUES (5)");
    const QString typed = QStringLiteral("-- fix\r\nUPDATE dv_upd SET a = 1 WHERE 1=0");
    const QString statement = sent(typed);
    EXPECT_TRUE(IsActionStatement(statement));
    const long long changed = conn->execute(statement);
    EXPECT_EQ(OutcomeOfAction(statement, changed, QuoteFormsOf(kind())).message, "Unable to update database");
    EXPECT_EQ(dvtest::rows(*conn, "SELECT a FROM dv_upd"), (QList<QStringList>{{"5"}}));
    if (mariadb()) {
        const QString hash = sent(QStringLiteral("# fix\r\nUPDATE dv_upd SET a = 1 WHERE 1=0"));
        EXPECT_EQ(OutcomeOfAction(hash, conn->execute(hash), QuoteFormsOf(kind())).message, "Unable to update database");
    }
    conn->execute("DROP TABLE dv_upd");
    if (postgres()) {
        recreate("dv_dollar", "a$b$ INTEGER, c VARCHAR(10)");
        conn->execute("INSERT INTO dv_dollar VALUES (4, 'x,y')");
        EXPECT_EQ(select("SELECT a$b$,c FROM dv_dollar"), (QList<QStringList>{{"4", "x,y"}}));
        EXPECT_EQ(select("SELECT a$b$,c,\r\n$b$p,q$b$ FROM dv_dollar"), (QList<QStringList>{{"4", "x,y", "p,q"}}));
        conn->execute("DROP TABLE dv_dollar");
    }
}

// The kind's reserved words against the server's own: every word the server reserves is in the
// row's list (so it is quoted), and where the server can say, the list holds no word it does not
// reserve.
TEST_P(HostileNames, ReservedWordsMatchTheServer)
{
    if (postgres()) {
        QSet<QString> server;
        for (const QStringList &r : dvtest::rows(*conn, "SELECT upper(word) FROM pg_get_keywords() WHERE catcode IN ('R', 'T')"))
            server << r.at(0);
        ASSERT_GT(server.size(), 50);
        for (const QString &w : server) EXPECT_TRUE(IsReservedWord(w, DbKind::PostgreSql)) << w.toStdString();
        const int version = dvtest::rows(*conn, "SHOW server_version_num").at(0).at(0).toInt();
        for (const char *const *w = RulesOf(DbKind::PostgreSql).reservedWords; *w; ++w) {
            const QString word = QString::fromLatin1(*w);
            if (word == QLatin1String("SYSTEM_USER") && version < 160000) continue;   // reserved from 16 on
            EXPECT_TRUE(server.contains(word)) << word.toStdString();
        }
        // And the server refuses each as a bare table name, takes each quoted.
        for (const QString &w : {QStringLiteral("window"), QStringLiteral("left"), QStringLiteral("user")}) {
            EXPECT_NE(dvtest::errorNumberOf([&] { conn->execute("CREATE TABLE " + w + " (a INTEGER)"); }), 0);
            conn->execute("CREATE TABLE " + QuoteName(w, DbKind::PostgreSql) + " (a INTEGER)");
            conn->execute("DROP TABLE " + QuoteName(w, DbKind::PostgreSql));
        }
    } else if (engine() == dvtest::Engine::SQLite) {
        // SQLite's keyword API: the library's own list.
        const int count = sqlite3_keyword_count();
        ASSERT_GT(count, 100);
        for (int i = 0; i < count; ++i) {
            const char *name = nullptr;
            int length = 0;
            ASSERT_EQ(sqlite3_keyword_name(i, &name, &length), SQLITE_OK);
            const QString word = QString::fromLatin1(name, length);
            EXPECT_TRUE(IsReservedWord(word, DbKind::Sqlite)) << word.toStdString();
        }
        for (const char *const *w = RulesOf(DbKind::Sqlite).reservedWords; *w; ++w)
            EXPECT_TRUE(sqlite3_keyword_check(*w, int(strlen(*w)))) << *w;
    } else {
        // MariaDB: each word any kind reserves, tried as a bare table name. A syntax error means
        // the server reserves it, and then the MySQL row must have it.
        int refused = 0;
        for (const char *const *w = RulesOf(DbKind::Other).reservedWords; *w; ++w) {
            QString why;
            const QString word = QString::fromLatin1(*w);
            dvtest::errorNumberOf([&] { dvtest::rows(*conn, "SELECT 1 FROM " + word); }, &why);
            if (!why.contains(QLatin1String("syntax"), Qt::CaseInsensitive)) continue;
            ++refused;
            EXPECT_TRUE(IsReservedWord(word, DbKind::MySql)) << word.toStdString();
        }
        EXPECT_GT(refused, 150);
        // And a word of the MySQL list that this server reserves is refused bare and taken quoted.
        QString why;
        dvtest::errorNumberOf([&] { dvtest::rows(*conn, "SELECT 1 FROM " + QuoteName(u"order", DbKind::MySql)); }, &why);
        EXPECT_FALSE(why.contains(QLatin1String("syntax"), Qt::CaseInsensitive)) << why.toStdString();
    }
}

DV_BACKENDS(HostileNames);
