// The columns of many tables from one read of the column catalog must be exactly what reading
// each table alone gives (names, types, lengths, nullability, order) on every driver, including
// names a catalog search pattern would misread: "_" and "%" match any character there, and
// MariaDB reads a backslash as the pattern's escape.
#include "tests/platform/dataaccess/DbTestSupport.h"

#include "main/sources/Schema.h"
#include "main/sources/TableRules.h"

#include <QFile>
#include <QFileInfo>

using namespace dv;
using dvtest::Engine;

namespace {

// Bare names, as their owners created them; two pairs a pattern would confuse.
const QStringList kNames = {
    QStringLiteral("a\\'b"),  QStringLiteral("a\\b"),       QStringLiteral("a_b"),   QStringLiteral("axb"),
    QStringLiteral("100%"),   QStringLiteral("1000"),       QStringLiteral("Order Lines"), QStringLiteral("order"),
    QStringLiteral("MixedCase"), QStringLiteral("q\"b`k"),  QStringLiteral("Typed"),
};

std::string str(const QString &s) { return s.toStdString(); }

QString describe(const ColumnDescription &d)
{
    QStringList out;
    for (const ColumnInfo &c : d.columns)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                   .arg(c.name, c.label, QString::number(c.dataType), c.typeName, c.category, c.maxLength, c.isNullable);
    return QString::number(d.count) + u':' + out.join(u';');
}

class BulkColumns : public dvtest::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (!conn) return;
        kind = pick(DbKind::PostgreSql, DbKind::Sqlite, DbKind::MySql);
        for (const QString &name : kNames) drop(name);
        for (int i = 0; i < kNames.size(); ++i) {
            const QString &name = kNames.at(i);
            if (name == u"Typed") continue;
            // Each table has its own column count, so one table's columns cannot pass for another's.
            QString cols = QStringLiteral("%1 INTEGER PRIMARY KEY").arg(q(QStringLiteral("ID")));
            for (int c = 0; c <= i; ++c) cols += QStringLiteral(", %1 VARCHAR(%2)").arg(q(QStringLiteral("c%1").arg(c)), QString::number(10 + c));
            conn->execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(q(name), cols));
        }
        conn->execute(QStringLiteral("CREATE TABLE %1 (TypedID INTEGER NOT NULL PRIMARY KEY, flag %2, price NUMERIC(12,2), "
                                     "added DATE, ratio %3, body TEXT, name VARCHAR(30) NOT NULL, dropme INTEGER, "
                                     "tail CHAR(4))")
                          .arg(q(QStringLiteral("Typed")), pick(QStringLiteral("BOOLEAN"), QStringLiteral("BOOLEAN"), QStringLiteral("TINYINT(1)")),
                               pick(QStringLiteral("DOUBLE PRECISION"), QStringLiteral("DOUBLE"), QStringLiteral("DOUBLE"))));
        // A dropped column leaves a gap in PostgreSQL's numbering.
        if (engine() != Engine::SQLite) conn->execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN dropme").arg(q(QStringLiteral("Typed"))));
    }
    void TearDown() override
    {
        if (conn)
            for (const QString &name : kNames) drop(name);
    }
    QString q(const QString &name) const
    {
        if (engine() == Engine::MariaDB) return QLatin1Char('`') + QString(name).replace("`", "``") + QLatin1Char('`');
        return QLatin1Char('"') + QString(name).replace("\"", "\"\"") + QLatin1Char('"');
    }
    void drop(const QString &name)
    {
        try {
            conn->execute(QStringLiteral("DROP TABLE IF EXISTS ") + q(name));
        } catch (const db::Error &) {
        }
    }
    DbKind kind = DbKind::Other;
};

TEST_P(BulkColumns, OneCatalogReadGivesWhatEachTableAloneGives)
{
    if (!conn) return;
    QStringList listed;
    for (const QString &n : ReadTableNames(*conn, kind))
        if (kNames.contains(n)) listed << ListedTableName(n, kind, false, false);
    ASSERT_EQ(listed.size(), kNames.size()) << str(listed.join(u','));
    const QList<ColumnDescription> bulk = ReadColumnsOfTables(*conn, kind, listed);
    ASSERT_EQ(bulk.size(), listed.size());
    for (int i = 0; i < listed.size(); ++i) {
        const ColumnDescription alone = ReadColumns(*conn, kind, listed.at(i));
        EXPECT_GT(alone.count, 1) << str(listed.at(i));
        EXPECT_EQ(describe(bulk.at(i)), describe(alone)) << str(listed.at(i));
        const QString bare = UnquoteName(listed.at(i), kind);
        if (bare != u"Typed")   // ID and one column more than the table before it
            EXPECT_EQ(alone.count, kNames.indexOf(bare) + 2) << str(listed.at(i));
    }
    // The same table twice, a table the catalog does not have, and one re-cased by the Case menu.
    const QList<ColumnDescription> odd =
        ReadColumnsOfTables(*conn, kind, {listed.first(), QStringLiteral("no_such_table"), listed.first(),
                                          ListedName(QStringLiteral("MixedCase"), kind, CasePreference::Upper)});
    ASSERT_EQ(odd.size(), 4);
    EXPECT_EQ(describe(odd.at(0)), describe(odd.at(2)));
    EXPECT_EQ(odd.at(1).count, 0);
    EXPECT_EQ(describe(odd.at(3)), describe(ReadColumns(*conn, kind, ListedTableName(QStringLiteral("MixedCase"), kind, false, false))));
}

TEST_P(BulkColumns, NamesHoldingPatternCharactersReadTheirOwnColumns)
{
    if (!conn) return;
    // "a\'b": MariaDB took the backslash for the pattern's escape and found no column at all.
    for (const QString &bare : {QStringLiteral("a\\'b"), QStringLiteral("a\\b"), QStringLiteral("a_b"), QStringLiteral("100%")}) {
        auto rs = conn->schemaColumns(bare);
        QStringList tables;
        int n = 0;
        for (; !rs->eof(); rs->moveNext(), ++n) tables << rs->value(QStringLiteral("TABLE_NAME")).str();
        EXPECT_EQ(n, kNames.indexOf(bare) + 2) << str(bare);
        tables.removeDuplicates();
        EXPECT_EQ(tables, QStringList{bare});
    }
}

DV_BACKENDS(BulkColumns);

// The Access file through mdbtools: the bulk read agrees with the reads table by table.
TEST(BulkColumnsAccess, AgreesWithTheReadsTableByTable)
{
    const QString fixture = QStringLiteral(DORVANE_SOURCE_ROOT "/tests/platform/dataaccess/fixtures/node-adodb.mdb");
    if (!QFileInfo::exists(fixture)) GTEST_SKIP() << "no Access fixture in the tree";
    auto conn = dvtest::open(db::fileConnectionString(fixture));
    QStringList listed;
    for (const QString &n : ReadTableNames(*conn, DbKind::Access))
        if (!n.startsWith(QStringLiteral("MSys"))) listed << ListedTableName(n, DbKind::Access, false, false);
    ASSERT_FALSE(listed.isEmpty());
    const QList<ColumnDescription> bulk = ReadColumnsOfTables(*conn, DbKind::Access, listed);
    ASSERT_EQ(bulk.size(), listed.size());
    for (int i = 0; i < listed.size(); ++i)
        EXPECT_EQ(describe(bulk.at(i)), describe(ReadColumns(*conn, DbKind::Access, listed.at(i)))) << str(listed.at(i));
}

} // namespace
