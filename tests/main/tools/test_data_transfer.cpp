// Table copies between real databases: SQLite files through the SQLite ODBC driver and the
// fixture's PostgreSQL server (dv_pg).
#include "main/tools/DataTransfer.h"

#include "tests/platform/dataaccess/DbTestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <unistd.h>

using namespace dv::tools;
using dv::db::Value;

using dv::DbKind;

namespace {

// 20,000 rows with Nulls, quotes, backslashes, Unicode, dates, decimals and Yes/No values.
const char *kOrdersSchema =
    "CREATE TABLE \"Orders\" (OrderID INTEGER PRIMARY KEY, Name VARCHAR(50), Note TEXT, Amount NUMERIC(12,2), "
    "Created DATETIME, Paid BOOLEAN, Qty INTEGER, Ratio DOUBLE)";
// The Null columns follow different moduli (7, 5, 11, 13, 3, 4), so their patterns overlap. Row 5
// gives Name 'Name 5 O''Brien', Note the Unicode text because 5 % 5 is 0, Amount printf('%d.%02d',
// 5, 5) = '5.05', Created month and day 1 + 5 = 6 with time 10:05:35 (5 * 7 = 35), and Paid 5 % 2
// = 1 because 5 % 3 is not 0. Qty is negative for every i below 10000.
const char *kOrdersRows =
    "INSERT INTO \"Orders\" SELECT i, "
    "CASE WHEN i % 7 = 0 THEN NULL ELSE 'Name ' || i || ' O''Brien' END, "
    "CASE i % 5 WHEN 0 THEN 'Ünïcödé ✓ 日本 ' || i WHEN 1 THEN 'back\\slash \"dq\" ''q'' ;--' "
    "WHEN 2 THEN '' ELSE NULL END, "
    "CASE WHEN i % 11 = 0 THEN NULL ELSE printf('%d.%02d', i, i % 100) END, "
    "CASE WHEN i % 13 = 0 THEN NULL ELSE printf('2024-%02d-%02d 10:%02d:%02d', 1 + i % 12, 1 + i % 28, i % 60, (i * 7) % 60) END, "
    "CASE WHEN i % 3 = 0 THEN NULL ELSE i % 2 END, "
    "i * 3 - 30000, "
    "CASE WHEN i % 4 = 0 THEN NULL ELSE i / 8.0 END FROM c WHERE i <= 20000";

// The Orders table with its 20,000 rows; the counting table c doubles itself up to 32768.
void fillOrders(dv::db::Connection &c)
{
    // The schema comes first, and the counting table c must be filled before kOrdersRows reads
    // from it.
    c.execute(QString::fromUtf8(kOrdersSchema));
    c.execute(QStringLiteral("CREATE TABLE c (i INTEGER PRIMARY KEY)"));
    c.execute(QStringLiteral("INSERT INTO c VALUES (1)"));
    // Each pass copies every row shifted by the current maximum, so after n passes c holds exactly
    // 1 to 2^n with no gaps.
    for (int n = 0; n < 15; ++n) c.execute(QStringLiteral("INSERT INTO c SELECT i + (SELECT MAX(i) FROM c) FROM c"));
    c.execute(QString::fromUtf8(kOrdersRows));
}

// Each test gets a temporary directory for SQLite files and one PostgreSQL connection; PostgreSQL
// tables made through pgTable are dropped again in TearDown.
class DataTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The server comes from the test support's pgConnection; every test opens its own
        // connection.
        pg = dvtest::open(dvtest::pgConnection());
        // The process ID in the prefix keeps concurrent test runs on the same server from using
        // each other's tables.
        prefix = QStringLiteral("dts_%1_").arg(getpid());
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion, so tables from an aborted test are removed
        // as well.
        for (const QString &t : pgTables) pg->execute(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(t));
    }
    // The file is created only if it does not exist yet, so a second call with the same name opens
    // another connection to the same file.
    std::unique_ptr<dv::db::Connection> sqlite(const QString &file)
    {
        const QString path = dir.filePath(file);
        if (!QFile::exists(path)) dvtest::newSqliteFile(path);
        return dvtest::open(dv::db::fileConnectionString(path));
    }
    // The name is recorded for TearDown before any leftover table of that name, from an earlier
    // run with the same process ID, is dropped.
    QString pgTable(const QString &name)
    {
        pgTables << prefix + name;
        pg->execute(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(prefix + name));
        return prefix + name;
    }
    // The source and destination names differ even when both sides use one connection; the
    // self-copy case makes them equal to show that the names are what identify the same database.
    static TransferRequest request(dv::db::Connection &from, dv::DbKind fromKind, dv::db::Connection &to,
                                   dv::DbKind toKind, QList<TransferTable> tables)
    {
        TransferRequest r;
        r.source = {&from, fromKind, dv::KindName(fromKind) + QStringLiteral(" source")};
        r.destination = {&to, toKind, dv::KindName(toKind) + QStringLiteral(" destination")};
        r.tables = std::move(tables);
        return r;
    }
    long long count(dv::db::Connection &c, const QString &table)
    {
        // An empty result gives an empty text, which reads as 0.
        return dvtest::rows(c, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).value(0).value(0).toLongLong();
    }

    QTemporaryDir dir;
    std::unique_ptr<dv::db::Connection> pg;
    QString prefix;
    QStringList pgTables;
};

TEST_F(DataTransferTest, TwentyThousandRowsGoToPostgreSqlAndBackUnchanged)
{
    auto src = sqlite(QStringLiteral("src.db"));
    fillOrders(*src);
    const QString mid = pgTable(QStringLiteral("Orders"));
    ASSERT_EQ(count(*src, QStringLiteral("Orders")), 20000);

    QList<TransferProgress> seen;
    // The callback collects every progress report and returns true to go on; the cancel test shows
    // that returning false stops the transfer.
    auto there = RunTransfer(request(*src, dv::DbKind::Sqlite, *pg, dv::DbKind::PostgreSql,
                                     {{QStringLiteral("Orders"), mid}}),
                             [&](const TransferProgress &p) { seen << p; return true; });
    ASSERT_EQ(there.size(), 1);
    EXPECT_EQ(there[0].status, TransferStatus::Done) << there[0].error.toStdString();
    // created is true because pgTable dropped any table of that name beforehand.
    EXPECT_TRUE(there[0].created);
    EXPECT_EQ(there[0].rowsWritten, 20000);
    EXPECT_EQ(count(*pg, mid), 20000);
    // The walk ends at the highest ID instead of going on to 10,000,000.
    ASSERT_FALSE(seen.isEmpty());
    // maxId is the highest source ID, and the last report has reached it with every row written.
    EXPECT_EQ(seen.last().maxId, 20000);
    EXPECT_EQ(seen.last().lastId, 20000);
    EXPECT_EQ(seen.last().rowsWritten, 20000);

    // PostgreSQL holds the values with their types.
    const auto pgRow = dvtest::rows(*pg, QStringLiteral("SELECT \"Name\", \"Note\", \"Amount\", \"Created\", \"Paid\" FROM \"%1\" "
                                                        "WHERE \"OrderID\" IN (5, 6) ORDER BY 1").arg(mid));
    ASSERT_EQ(pgRow.size(), 2);
    // Row 5 as traced in kOrdersRows; the boolean reads back from PostgreSQL as the text True.
    EXPECT_EQ(pgRow[0], (QStringList{QStringLiteral("Name 5 O'Brien"), QStringLiteral("Ünïcödé ✓ 日本 5"),
                                     QStringLiteral("5.05"), QStringLiteral("2024-06-06 10:05:35"), QStringLiteral("True")}));
    // Row 6 has 6 % 5 = 1, so its Note is the backslash-and-quote text; each doubled quote in the
    // SQL literal stored a single quote.
    EXPECT_EQ(pgRow[1][1], QStringLiteral("back\\slash \"dq\" 'q' ;--"));
    // Every multiple of 7 up to 20000 has a Null Name: 20000 / 7 rounded down is 2857.
    EXPECT_EQ(dvtest::rows(*pg, QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"Name\" IS NULL").arg(mid)).value(0).value(0),
              QStringLiteral("2857"));

    auto back = sqlite(QStringLiteral("back.db"));
    // This direction runs without a callback.
    auto home = RunTransfer(request(*pg, dv::DbKind::PostgreSql, *back, dv::DbKind::Sqlite,
                                    {{mid, QStringLiteral("Orders")}}));
    ASSERT_EQ(home.size(), 1);
    EXPECT_EQ(home[0].status, TransferStatus::Done) << home[0].error.toStdString();
    const QString all = QStringLiteral("SELECT * FROM \"Orders\" ORDER BY OrderID");
    const auto before = dvtest::rows(*src, all);
    const auto after = dvtest::rows(*back, all);
    ASSERT_EQ(before.size(), 20000);
    ASSERT_EQ(after.size(), before.size());
    // The round trip must give back every row's text exactly; ASSERT stops at the first differing
    // row instead of reporting thousands.
    for (qsizetype i = 0; i < before.size(); ++i) ASSERT_EQ(after[i], before[i]) << "row " << i + 1;
}

TEST_F(DataTransferTest, BatchesOfManyRangesKeepEveryValueWhateverTheyGoAs)
{
    // 2,500 rows: three transactions of whole ranges. The second batch holds a value that does not
    // read as its column's type (a decimal column's 'NaN'), so it goes as rows of bound values; the
    // others as one statement each. Texts with the characters PostgreSQL's array syntax gives a
    // meaning to must arrive as they were. SQLite → PostgreSQL, then PostgreSQL → PostgreSQL with
    // a binary column added, over one connection for both sides (read and written in turn).
    auto src = sqlite(QStringLiteral("src.db"));
    src->execute(QStringLiteral("CREATE TABLE K (KID INTEGER PRIMARY KEY, Txt TEXT, D DATE, Tm TIME, "
                                "Big BIGINT, R DOUBLE, N NUMERIC(12,3))"));
    src->execute(QStringLiteral("CREATE TABLE c (i INTEGER PRIMARY KEY)"));
    src->execute(QStringLiteral("INSERT INTO c VALUES (1)"));
    // Twelve doublings give IDs 1 to 4096; the insert below takes 1 to 2500.
    for (int n = 0; n < 12; ++n) src->execute(QStringLiteral("INSERT INTO c SELECT i + (SELECT MAX(i) FROM c) FROM c"));
    // Txt cycles through a Null, the text 'NULL' (which must stay text), braces, quotes, a
    // backslash and parentheses, an empty text and a single blank. Big reaches 2500 * 3000000000,
    // beyond 32 bits. N at i = 1 is printf('%d.%02d5', -1249, 1) = '-1249.015'; only row 1500,
    // which falls in the second 1000-row batch, holds 'NaN'.
    src->execute(QString::fromUtf8(
        "INSERT INTO K SELECT i, "
        "CASE i % 6 WHEN 0 THEN NULL WHEN 1 THEN 'NULL' WHEN 2 THEN '{a,\"b\"}\\ (x,y) ' || i WHEN 3 THEN '' "
        "WHEN 4 THEN ' ' ELSE 'ünï ✓ ' || i END, "
        "printf('2024-%02d-%02d', 1 + i % 12, 1 + i % 28), printf('%02d:%02d:%02d', i % 24, i % 60, (i * 7) % 60), "
        "i * 3000000000, CASE WHEN i % 4 = 0 THEN NULL ELSE i / 16.0 END, "
        "CASE WHEN i = 1500 THEN 'NaN' ELSE printf('%d.%02d5', i - 1250, i % 100) END "
        "FROM c WHERE i <= 2500"));
    const QString t = pgTable(QStringLiteral("K"));
    QList<TransferProgress> seen;
    auto res = RunTransfer(request(*src, dv::DbKind::Sqlite, *pg, dv::DbKind::PostgreSql, {{QStringLiteral("K"), t}}),
                           [&](const TransferProgress &p) { seen << p; return true; });
    ASSERT_EQ(res.size(), 1);
    ASSERT_EQ(res[0].status, TransferStatus::Done) << res[0].error.toStdString();
    QList<long long> written;
    for (const TransferProgress &p : seen) written << p.rowsWritten;
    // One report comes before anything is written and one after each committed batch, so the
    // batches end at 1000, 2000 and 2500 rows.
    EXPECT_EQ(written, (QList<long long>{0, 1000, 2000, 2500}));

    // Every value, compared with the source's text of it.
    const QString cols = QStringLiteral("\"KID\", \"Txt\", \"D\", \"Tm\", \"Big\", \"R\", \"N\"");
    const QString all = QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY 1");
    // The created PostgreSQL table keeps the source's mixed-case names, so they must be quoted
    // there but not in SQLite.
    const auto here = dvtest::rows(*src, QStringLiteral("SELECT KID, Txt, D, Tm, Big, R, N FROM K ORDER BY 1"));
    const auto there = dvtest::rows(*pg, all.arg(cols, t));
    ASSERT_EQ(here.size(), 2500);
    ASSERT_EQ(there.size(), 2500);
    // Every value is compared as text with the source, so 'NaN', the text 'NULL', blanks and
    // array-syntax characters must survive unchanged.
    for (qsizetype i = 0; i < here.size(); ++i) ASSERT_EQ(there[i], here[i]) << "row " << i + 1;

    pg->execute(QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN \"Bin\" bytea").arg(t));
    // Every fifth row gets a Null, and the others get the md5 digest bytes followed by three fixed
    // bytes, so the binary values are not plain text.
    pg->execute(QStringLiteral("UPDATE \"%1\" SET \"Bin\" = CASE WHEN \"KID\" % 5 = 0 THEN NULL "
                               "ELSE decode(md5(\"Txt\" || \"KID\") || '5c2200', 'hex') END").arg(t));
    const QString copy = pgTable(QStringLiteral("K2"));
    // One connection serves as both source and destination, read and written in turn.
    res = RunTransfer(request(*pg, dv::DbKind::PostgreSql, *pg, dv::DbKind::PostgreSql, {{t, copy}}));
    ASSERT_EQ(res[0].status, TransferStatus::Done) << res[0].error.toStdString();
    const QString withBin = cols + QStringLiteral(", \"Bin\"");
    const auto before = dvtest::rows(*pg, all.arg(withBin, t));
    const auto after = dvtest::rows(*pg, all.arg(withBin, copy));
    ASSERT_EQ(after.size(), 2500);
    for (qsizetype i = 0; i < before.size(); ++i) ASSERT_EQ(after[i], before[i]) << "row " << i + 1;
}

TEST_F(DataTransferTest, ExistingTableIsMatchedByColumnNamesOrDroppedFirst)
{
    auto src = sqlite(QStringLiteral("src.db"));
    src->execute(QStringLiteral("CREATE TABLE Items (ItemID INTEGER PRIMARY KEY, Title TEXT, Extra TEXT)"));
    // The IDs 1, 2 and 250 make three rows, and the second title holds an apostrophe.
    src->execute(QStringLiteral("INSERT INTO Items VALUES (1, 'a', 'x'), (2, 'b''s', NULL), (250, 'c', 'z')"));

    struct Case {
        bool drop;
        QStringList expected;   // ID|Title|Kept over all rows
        bool created;
    };
    const QList<Case> cases = {
        // Matched by names (in another order and case); the column the source lacks keeps its
        // default, the one the destination lacks is left out, the rows already there stay.
        {false, {QStringLiteral("1|a|kept"), QStringLiteral("2|b's|kept"), QStringLiteral("250|c|kept"),
                 QStringLiteral("900|old|old")}, false},
        // Dropped and created again from the source's columns.
        {true, {QStringLiteral("1|a|x"), QStringLiteral("2|b's|<null>"), QStringLiteral("250|c|z")}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.drop ? "drop first" : "existing");
        // Both cases use the same name; pgTable drops the first case's table, so each case starts
        // from the same table.
        const QString t = pgTable(QStringLiteral("items"));
        // The existing table has other column case and order, an extra defaulted column 'kept',
        // and no column Extra.
        pg->execute(QStringLiteral("CREATE TABLE \"%1\" (title text, kept text DEFAULT 'kept', itemid integer PRIMARY KEY)").arg(t));
        // Row 900 exists before the transfer; it must survive a match and vanish with a drop.
        pg->execute(QStringLiteral("INSERT INTO \"%1\" VALUES ('old', 'old', 900)").arg(t));
        TransferRequest r = request(*src, dv::DbKind::Sqlite, *pg, dv::DbKind::PostgreSql,
                                    {{QStringLiteral("Items"), t.toUpper()}});
        r.dropTableFirst = c.drop;
        const auto res = RunTransfer(r);
        ASSERT_EQ(res.size(), 1);
        EXPECT_EQ(res[0].status, TransferStatus::Done) << res[0].error.toStdString();
        EXPECT_EQ(res[0].created, c.created);
        // Only the three copied rows count in both cases; row 900 is not included.
        EXPECT_EQ(res[0].rowsWritten, 3);
        // The matched table has plain lower-case columns, while the recreated table takes the
        // source's mixed-case names, which PostgreSQL needs quoted.
        const QString third = c.drop ? QStringLiteral("\"Extra\"") : QStringLiteral("kept");
        const QString id = c.drop ? QStringLiteral("\"ItemID\"") : QStringLiteral("itemid");
        const QString title = c.drop ? QStringLiteral("\"Title\"") : QStringLiteral("title");
        QStringList got;
        for (const QStringList &row : dvtest::rows(*pg, QStringLiteral("SELECT %1, %2, %3 FROM \"%4\" ORDER BY 1")
                                                            .arg(id, title, third, res[0].destination)))
            got << row.join(QLatin1Char('|'));
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(DataTransferTest, ExistingPostgreSqlColumnsReadTheValuesWithTheirOwnTypes)
{
    // A table of another's making may have other types than the source's: each value is read by
    // its column as the server reads a bound value (' 7' into an integer, 'yes' into a boolean).
    auto src = sqlite(QStringLiteral("src.db"));
    src->execute(QStringLiteral("CREATE TABLE S (SID INTEGER PRIMARY KEY, Qty TEXT, Flag TEXT, Amount DOUBLE)"));
    // The values ' 7', 'yes' and 'off' are texts that only PostgreSQL's own parsing of integer and
    // boolean accepts; 1e3 is a double bound for a numeric column.
    src->execute(QStringLiteral("INSERT INTO S VALUES (1, ' 7', 'yes', 2.5), (2, '8', 'off', NULL), (150, NULL, NULL, 1e3)"));
    const QString t = pgTable(QStringLiteral("s"));
    // The destination's own types differ from the source's text columns, and the table already
    // exists, so nothing is created.
    pg->execute(QStringLiteral("CREATE TABLE \"%1\" (sid integer PRIMARY KEY, qty integer, flag boolean, amount numeric(8,3))").arg(t));
    const auto res = RunTransfer(request(*src, dv::DbKind::Sqlite, *pg, dv::DbKind::PostgreSql, {{QStringLiteral("S"), t}}));
    ASSERT_EQ(res.size(), 1);
    EXPECT_EQ(res[0].status, TransferStatus::Done) << res[0].error.toStdString();
    EXPECT_FALSE(res[0].created);
    // ' 7' becomes 7, yes becomes True and off becomes False; 2.5 and 1e3 take the scale of
    // numeric(8,3), and the Nulls stay Null.
    EXPECT_EQ(dvtest::rows(*pg, QStringLiteral("SELECT sid, qty, flag, amount FROM \"%1\" ORDER BY 1").arg(t)),
              (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("True"), QStringLiteral("2.500")},
                                  {QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("False"), QStringLiteral("<null>")},
                                  {QStringLiteral("150"), QStringLiteral("<null>"), QStringLiteral("<null>"), QStringLiteral("1000.000")}}));
}

TEST_F(DataTransferTest, ExistingPostgreSqlTableTakesEveryValueAsACreatedOneDoes)
{
    // The same 20,000 rows into a table the transfer creates and into one made beforehand with
    // the same columns (as another tool would, in other spellings of the types): both hold the
    // same values afterwards, Nulls, quotes, backslashes and Unicode included.
    auto src = sqlite(QStringLiteral("src.db"));
    fillOrders(*src);
    const QString created = pgTable(QStringLiteral("Created"));
    const QString existing = pgTable(QStringLiteral("Existing"));
    // The same columns as kOrdersSchema, written with other spellings of the types (int4,
    // character varying, bool, float8, timestamp without time zone).
    pg->execute(QStringLiteral("CREATE TABLE \"%1\" (\"OrderID\" int4 PRIMARY KEY, \"Name\" character varying(50), "
                               "\"Note\" text, \"Amount\" numeric(12,2), \"Created\" timestamp without time zone, "
                               "\"Paid\" bool, \"Qty\" integer, \"Ratio\" float8)").arg(existing));
    for (const QString &t : {created, existing}) {
        const auto res = RunTransfer(request(*src, DbKind::Sqlite, *pg, DbKind::PostgreSql,
                                             {{QStringLiteral("Orders"), t}}));
        ASSERT_EQ(res.size(), 1);
        ASSERT_EQ(res[0].status, TransferStatus::Done) << res[0].error.toStdString();
        // Only the first destination is created; the second is filled in place.
        EXPECT_EQ(res[0].created, t == created);
        EXPECT_EQ(res[0].rowsWritten, 20000);
    }
    const QString all = QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1");
    const auto a = dvtest::rows(*pg, all.arg(created));
    const auto b = dvtest::rows(*pg, all.arg(existing));
    ASSERT_EQ(a.size(), 20000);
    ASSERT_EQ(b.size(), a.size());
    // Both tables are read back with SELECT *, so their column order and every value's text must
    // agree row by row.
    for (qsizetype i = 0; i < a.size(); ++i) ASSERT_EQ(b[i], a[i]) << "row " << i + 1;
}

TEST_F(DataTransferTest, RowTheServerRefusesIsNamedWithTheServersOwnMessage)
{
    // 2,500 source rows into a table that already holds some of them, or whose columns cannot
    // take one value: the batches before the failing one stay committed, the failing one is rolled
    // back whole, and the message is the server's, with the ID of the row it refused.
    auto src = sqlite(QStringLiteral("src.db"));
    src->execute(QStringLiteral("CREATE TABLE P (PID INTEGER PRIMARY KEY, Code TEXT, Qty TEXT)"));
    src->execute(QStringLiteral("CREATE TABLE c (i INTEGER PRIMARY KEY)"));
    src->execute(QStringLiteral("INSERT INTO c VALUES (1)"));
    for (int n = 0; n < 12; ++n) src->execute(QStringLiteral("INSERT INTO c SELECT i + (SELECT MAX(i) FROM c) FROM c"));
    // Row 2222 has a six-letter Code and row 1777 has a non-number Qty; every other Code is two
    // characters.
    src->execute(QStringLiteral("INSERT INTO P SELECT i, CASE WHEN i = 2222 THEN 'LONGER' ELSE 'c' || (i % 10) END, "
                                "CASE WHEN i = 1777 THEN 'many' ELSE CAST(i AS TEXT) END FROM c WHERE i <= 2500"));
    // Each case makes one row fail in a known batch of 1000.
    struct Case {
        const char *name;
        const char *qtyType;
        const char *codeType;
        int existingId;        // a row already at the destination (0: none)
        const char *message;   // part of the server's message
        const char *id;        // the refused row's ID
        long long committed;   // rows of the batches before
    };
    // The key 1500 and the value at 1777 both fall in the second batch (1001 to 2000), so 1000
    // rows stay committed; 2222 is in the third batch, so 2000 stay. The duplicate case also has
    // an integer qty, but its message names 1500 because rows go in ID order and 1500 comes before
    // 1777. In the too-long case qty is text, so 'many' is accepted.
    const QList<Case> cases = {
        {"duplicate key", "integer", "varchar(10)", 1500, "duplicate key value", "1500", 1000},
        {"not a number", "integer", "varchar(10)", 0, "invalid input syntax for type integer", "1777", 1000},
        {"too long", "text", "varchar(3)", 0, "value too long for type character varying(3)", "2222", 2000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString t = pgTable(QStringLiteral("p"));
        pg->execute(QStringLiteral("CREATE TABLE \"%1\" (pid integer PRIMARY KEY, code %2, qty %3)")
                        .arg(t, QString::fromLatin1(c.codeType), QString::fromLatin1(c.qtyType)));
        // The pre-existing row is inserted before the transfer, so its ID collides with a source
        // row.
        if (c.existingId) pg->execute(QStringLiteral("INSERT INTO \"%1\" VALUES (%2, 'old', NULL)").arg(t).arg(c.existingId));
        const auto res = RunTransfer(request(*src, DbKind::Sqlite, *pg, DbKind::PostgreSql, {{QStringLiteral("P"), t}}));
        ASSERT_EQ(res.size(), 1);
        EXPECT_EQ(res[0].status, TransferStatus::Failed);
        EXPECT_EQ(res[0].rowsWritten, c.committed);
        // The table holds the committed batches plus any row that was there before.
        EXPECT_EQ(count(*pg, t), c.committed + (c.existingId ? 1 : 0));
        const QString shown = DescribeResult(res[0]);
        // The summary names the source table, the committed count of the total, the destination
        // and the refused row's ID before the server's text.
        EXPECT_TRUE(shown.startsWith(QStringLiteral("P: %1 of 2500 rows copied to %2; failed: The row with ID %3 was refused: ")
                                         .arg(c.committed).arg(t, QString::fromLatin1(c.id))))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromLatin1(c.message))) << shown.toStdString();
        // The connection is usable afterwards (nothing left of the failed batch's transaction).
        EXPECT_FALSE(pg->inTransaction());
        // A trivial query still runs on the same connection after the failure.
        EXPECT_EQ(dvtest::rows(*pg, QStringLiteral("SELECT 1")).value(0).value(0), QStringLiteral("1"));
    }
}

TEST_F(DataTransferTest, CancelStopsAfterACommittedRangeAndSaysWhatWasCopied)
{
    auto src = sqlite(QStringLiteral("src.db"));
    fillOrders(*src);
    // An empty second table, queued after Orders.
    src->execute(QStringLiteral("CREATE TABLE Other (OtherID INTEGER PRIMARY KEY)"));
    // The source is read ahead while the destination writes: what was read and not written when
    // the cancel came is dropped, whichever the destination.
    for (const bool toPostgres : {false, true}) {
        SCOPED_TRACE(toPostgres ? "PostgreSQL" : "SQLite");
        // For PostgreSQL no file is opened, and dst refers to the fixture's connection.
        auto file = toPostgres ? nullptr : sqlite(QStringLiteral("dst.db"));
        dv::db::Connection &dst = toPostgres ? *pg : *file;
        // A separate SQLite file can reuse the source's table names.
        const QString table = toPostgres ? pgTable(QStringLiteral("Cancelled")) : QStringLiteral("Orders");
        const QString other = toPostgres ? pgTable(QStringLiteral("Other")) : QStringLiteral("Other");
        const auto res = RunTransfer(request(*src, dv::DbKind::Sqlite, dst, toPostgres ? dv::DbKind::PostgreSql : dv::DbKind::Sqlite,
                                             {{QStringLiteral("Orders"), table}, {QStringLiteral("Other"), other}}),
                                     [](const TransferProgress &p) { return p.rowsWritten < 5000; });
        ASSERT_EQ(res.size(), 2);
        EXPECT_EQ(res[0].status, TransferStatus::Cancelled);
        EXPECT_EQ(res[0].rowsWritten, 5000);
        EXPECT_EQ(count(dst, table), 5000);
        // The table queued after a cancel is never begun.
        EXPECT_EQ(res[1].status, TransferStatus::NotStarted);
        EXPECT_EQ(DescribeResult(res[0]), QStringLiteral("Orders: 5000 of 20000 rows copied to %1; cancelled before the end").arg(table));
        // The source connection is free again once the transfer returns.
        EXPECT_EQ(count(*src, QStringLiteral("Orders")), 20000);
    }
}

TEST_F(DataTransferTest, SourceFailingMidwayStopsTheWriterWithWholeBatchesCopied)
{
    auto src = sqlite(QStringLiteral("src.db"));
    fillOrders(*src);
    // The second connection renames the table behind the reader's back.
    auto other = sqlite(QStringLiteral("src.db"));   // a second connection to the source file
    const QString t = pgTable(QStringLiteral("SourceGone"));
    bool renamed = false;
    const auto res = RunTransfer(request(*src, dv::DbKind::Sqlite, *pg, dv::DbKind::PostgreSql, {{QStringLiteral("Orders"), t}}),
                                 [&](const TransferProgress &p) {
                                     // The rename happens once, after at least 2000 rows, so the
                                     // reader's next range query no longer finds Orders.
                                     if (p.rowsWritten >= 2000 && !renamed) {
                                         other->execute(QStringLiteral("ALTER TABLE \"Orders\" RENAME TO Gone"));
                                         renamed = true;
                                     }
                                     return true;
                                 });
    ASSERT_TRUE(renamed);
    ASSERT_EQ(res.size(), 1);
    EXPECT_EQ(res[0].status, TransferStatus::Failed);
    EXPECT_TRUE(res[0].error.contains(QStringLiteral("Orders"))) << res[0].error.toStdString();
    // The batches read before the table went are written whole; the summary says how many.
    EXPECT_GE(res[0].rowsWritten, 2000);
    EXPECT_LT(res[0].rowsWritten, 20000);
    EXPECT_EQ(res[0].rowsWritten % 1000, 0);
    EXPECT_EQ(count(*pg, t), res[0].rowsWritten);
}

TEST_F(DataTransferTest, DestinationServerStoppingMidwayFailsClearlyWithWhatWasCopied)
{
    auto src = sqlite(QStringLiteral("src.db"));
    fillOrders(*src);
    const QString t = pgTable(QStringLiteral("Stopped"));
    // A separate connection is written to, so pg stays alive to terminate it and to check the
    // result.
    auto dst = dvtest::open(dvtest::pgConnection());
    // Its backend process ID, as text, is what pg_terminate_backend takes.
    const QString pid = dvtest::rows(*dst, QStringLiteral("SELECT pg_backend_pid()")).value(0).value(0);
    bool killed = false;
    const auto res = RunTransfer(request(*src, dv::DbKind::Sqlite, *dst, dv::DbKind::PostgreSql,
                                         {{QStringLiteral("Orders"), t}, {QStringLiteral("Orders"), t + QStringLiteral("2")}}),
                                 [&](const TransferProgress &p) {
                                     if (p.rowsWritten >= 3000 && !killed) {
                                         // The kill comes from within the callback after 3000
                                         // rows, so the batch that follows fails before it
                                         // commits.
                                         pg->execute(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
                                         killed = true;
                                     }
                                     return true;
                                 });
    ASSERT_TRUE(killed);
    ASSERT_EQ(res.size(), 2);
    EXPECT_EQ(res[0].status, TransferStatus::Failed);
    EXPECT_FALSE(res[0].error.isEmpty());
    EXPECT_EQ(res[0].rowsWritten, 3000);
    EXPECT_EQ(count(*pg, t), 3000);   // nothing of the failed range was committed
    EXPECT_TRUE(DescribeResult(res[0]).startsWith(QStringLiteral("Orders: 3000 of 20000 rows copied to %1; failed: ").arg(t)))
        << DescribeResult(res[0]).toStdString();
    EXPECT_EQ(res[1].status, TransferStatus::Failed);   // the connection stays gone
    EXPECT_EQ(res[1].rowsWritten, 0);
}

TEST_F(DataTransferTest, RowsTheWalkCannotReachAreReportedAndTheSourceIsNeverItsOwnDestination)
{
    auto src = sqlite(QStringLiteral("src.db"));
    src->execute(QStringLiteral("CREATE TABLE T (TID INTEGER PRIMARY KEY, V TEXT)"));
    // IDs 0 and 10000001 lie outside the range the walk covers (1 to 10000000), so only 'one' and
    // 'last' are copied, and the result is Incomplete with the 2 skipped rows named in the error.
    src->execute(QStringLiteral("INSERT INTO T VALUES (0, 'zero'), (1, 'one'), (10000000, 'last'), (10000001, 'beyond')"));
    auto dst = sqlite(QStringLiteral("dst.db"));
    // An empty destination name makes the copy use the source table's name, T.
    auto res = RunTransfer(request(*src, dv::DbKind::Sqlite, *dst, dv::DbKind::Sqlite, {{QStringLiteral("T"), {}}}));
    ASSERT_EQ(res.size(), 1);
    EXPECT_EQ(res[0].status, TransferStatus::Incomplete);
    EXPECT_EQ(res[0].rowsWritten, 2);
    EXPECT_EQ(dvtest::rows(*dst, QStringLiteral("SELECT V FROM T ORDER BY TID")),
              (QList<QStringList>{{QStringLiteral("one")}, {QStringLiteral("last")}}));
    EXPECT_TRUE(res[0].error.startsWith(QStringLiteral("2 rows"))) << res[0].error.toStdString();

    // The bracket-quoted name must still find T; with equal names and dropTableFirst, a transfer
    // to itself would drop the source, and it is refused instead.
    TransferRequest same = request(*src, dv::DbKind::Sqlite, *src, dv::DbKind::Sqlite, {{QStringLiteral("[T]"), {}}});
    same.destination.name = same.source.name;
    same.dropTableFirst = true;
    res = RunTransfer(same);
    EXPECT_EQ(res[0].status, TransferStatus::Failed);
    EXPECT_EQ(count(*src, QStringLiteral("T")), 4);   // not dropped
}

TEST(DataTransferSql, LiteralsAndTypesPerKind)
{
    // Source values (text, as the layer reads them) become parameters of their column's type;
    // what does not read as that type goes as text and the destination decides.
    using T = dv::db::Param::Type;
    // Each case gives a text value and a column code, with a flag for a column declared decimal,
    // and the parameter type, asText flag and payload it must produce.
    struct Bound {
        Value v;
        int ado;
        bool declaredDecimal;
        T type;
        bool asText;
        const char *text;   // the text form, or the number/bytes as text
    };
    // The injection texts go as bound text, so they are stored rather than run. The 24-digit
    // number exceeds 64 bits and goes as decimal text. -1e5 becomes the double -100000. A number
    // that does not parse, such as 1e or a hex text like 0g, falls back to text.
    const QList<Bound> bound = {
        {Value::null(), 202, false, T::Null, false, ""},
        {Value::of(QStringLiteral("O'Brien); DROP TABLE x;--")), 202, false, T::Text, false, "O'Brien); DROP TABLE x;--"},
        {Value::of(QStringLiteral("12.50")), 131, false, T::Decimal, true, "12.50"},
        {Value::of(QStringLiteral("12.50")), 5, true, T::Decimal, true, "12.50"},   // SQLite's NUMERIC(12,2)
        {Value::of(QStringLiteral("-1e5")), 5, false, T::Double, false, "-100000"},
        {Value::of(QStringLiteral("-42")), 3, false, T::Integer, false, "-42"},
        {Value::of(QStringLiteral("123456789012345678901234")), 20, false, T::Decimal, true, "123456789012345678901234"},
        {Value::of(QStringLiteral("1); DROP TABLE x;--")), 3, false, T::Text, false, "1); DROP TABLE x;--"},
        // An exponent needs digits: "1e" in a number column is text and arrives unchanged.
        {Value::of(QStringLiteral("1e")), 131, false, T::Text, false, "1e"},
        {Value::of(QStringLiteral("1e")), 3, false, T::Text, false, "1e"},
        {Value::of(QStringLiteral("-2.5E+")), 5, true, T::Text, false, "-2.5E+"},
        {Value::of(QStringLiteral("2.5E+3")), 5, true, T::Decimal, true, "2.5E+3"},
        {Value::of(QStringLiteral("True")), 11, false, T::Boolean, false, "1"},
        {Value::of(QStringLiteral("False")), 11, false, T::Boolean, false, "0"},
        {Value::of(QStringLiteral("2024-01-02 03:04:05.123456")), 135, false, T::DateTime, true, "2024-01-02 03:04:05.123456"},
        {Value::of(QStringLiteral("2024-01-02")), 133, false, T::Date, true, "2024-01-02"},
        {Value::of(QStringLiteral("00ff")), 205, false, T::Binary, false, "00ff"},
        {Value::of(QStringLiteral("0g")), 205, false, T::Text, false, "0g"},
    };
    for (const Bound &b : bound) {
        SCOPED_TRACE(b.text);
        // The third argument says whether the column was declared decimal, which is how an SQLite
        // NUMERIC reported as a double still binds as Decimal.
        const dv::db::Param p = TransferParam(b.v, b.ado, b.declaredDecimal);
        EXPECT_EQ(p.type, b.type);
        EXPECT_EQ(p.asText, b.asText);
        // Each payload is turned into text for the comparison: the integer and double by
        // QString::number, the boolean as 1 or 0, and the bytes as hex.
        QString got = p.text;
        if (p.type == T::Integer) got = QString::number(p.integer);
        if (p.type == T::Double) got = QString::number(p.real);
        if (p.type == T::Boolean) got = p.boolean ? QStringLiteral("1") : QStringLiteral("0");
        if (p.type == T::Binary) got = QString::fromLatin1(p.bytes.toHex());
        EXPECT_EQ(got, QString::fromUtf8(b.text));
    }
    // A Null keeps the column's type in declaredAs (Integer for the code that gave -42 above),
    // while its type is Null.
    EXPECT_EQ(TransferParam(Value::null(), 3).declaredAs, T::Integer);   // a typed Null

    struct Type {
        int ado;
        QString maxLength;
        DbKind from;
        DbKind to;
        const char *type;
    };
    const QList<Type> types = {
        {3, {}, DbKind::Sqlite, DbKind::PostgreSql, "integer"},
        {131, {}, DbKind::Sqlite, DbKind::PostgreSql, "numeric"},
        {135, {}, DbKind::PostgreSql, DbKind::Sqlite, "DATETIME"},
        {11, {}, DbKind::Sqlite, DbKind::PostgreSql, "boolean"},
        {202, QStringLiteral("50"), DbKind::PostgreSql, DbKind::Sqlite, "VARCHAR(50)"},
        {202, QStringLiteral("50"), DbKind::Sqlite, DbKind::PostgreSql, "text"},   // SQLite holds longer values
        {202, QStringLiteral("50"), DbKind::PostgreSql, DbKind::SqlServer, "NVARCHAR(50)"},
        {201, {}, DbKind::PostgreSql, DbKind::MySql, "LONGTEXT"},
        {20, {}, DbKind::PostgreSql, DbKind::Oracle, "NUMBER(19)"},
    };
    for (const Type &t : types) {
        dv::ColumnInfo c;
        c.dataType = t.ado;
        c.maxLength = t.maxLength;
        // The same column code maps differently by destination: a length 50 stays as VARCHAR(50)
        // or NVARCHAR(50), but becomes text on PostgreSQL when the source is SQLite.
        EXPECT_EQ(MapColumnType(c, t.from, t.to), QString::fromLatin1(t.type)) << t.ado;
    }
    // SQLite reports NUMERIC(12,2) as a double; its declaration keeps it a decimal.
    dv::ColumnInfo amount;
    amount.dataType = 5;
    // The declared type passed as the fourth argument wins over the reported code; from
    // PostgreSQL, the precision and scale come as separate numbers, and float8 stays a DOUBLE.
    EXPECT_EQ(MapColumnType(amount, dv::DbKind::Sqlite, dv::DbKind::PostgreSql, {QStringLiteral("NUMERIC(12,2)")}),
              QStringLiteral("numeric(12,2)"));
    EXPECT_EQ(MapColumnType(amount, dv::DbKind::PostgreSql, dv::DbKind::Sqlite, {QStringLiteral("numeric"), 12, 2}),
              QStringLiteral("NUMERIC(12,2)"));
    EXPECT_EQ(MapColumnType(amount, dv::DbKind::PostgreSql, dv::DbKind::Sqlite, {QStringLiteral("float8")}),
              QStringLiteral("DOUBLE"));
    EXPECT_EQ(dv::QuotedName(QStringLiteral("Order Details"), dv::DbKind::PostgreSql), QStringLiteral("\"Order Details\""));
    // A quote character inside a name is doubled inside the quotes.
    EXPECT_EQ(dv::QuotedName(QStringLiteral("a`b"), dv::DbKind::MySql), QStringLiteral("`a``b`"));
    // Range n covers IDs (n - 1) * 100 + 1 to n * 100, so range 2 is 101 to 200; the table and
    // column names are used as given, unquoted.
    EXPECT_EQ(RangeSelectSql(QStringLiteral("T"), QStringLiteral("ID"), 2),
              QStringLiteral("SELECT * FROM T WHERE ID >= 101 AND ID <= 200 ORDER BY ID"));
}

} // namespace

// Tables and columns named by somebody else: a reserved word, a leading blank beside the plain
// name, quotes and comment marks, names differing only in case. Each value lands in the column of
// its own name, each table is read from the table of its own name, and a victim table survives.
TEST_F(DataTransferTest, AwkwardNamesKeepEveryValueInItsOwnColumn)
{
    auto src = sqlite(QStringLiteral("awkward.db"));
    // The victim table must still hold its one row afterwards, so no name can have run as SQL.
    src->execute(QStringLiteral("CREATE TABLE victim (id INTEGER)"));
    src->execute(QStringLiteral("INSERT INTO victim VALUES (1)"));
    // The column names include a reserved word, a name with a leading blank next to the plain one,
    // an apostrophe, a doubled quote, and backtick and comment marks.
    src->execute(QStringLiteral("CREATE TABLE \"order\" (id INTEGER PRIMARY KEY, \"from\" INTEGER, qty INTEGER, "
                                "\" qty\" INTEGER, \"it's\" TEXT, \"x\"\"y\" TEXT, \"c`d -- e # f /* g\" TEXT)"));
    src->execute(QStringLiteral("INSERT INTO \"order\" VALUES (1, 10, 20, 30, 'a', 'b', 'c'), (2, 11, 21, 31, 'd', 'e', 'f')"));
    const QString order = pgTable(QStringLiteral("order"));
    // The source table name is given already quoted, and it must be read as written.
    const auto res = RunTransfer(request(*src, DbKind::Sqlite, *pg, DbKind::PostgreSql, {{"\"order\"", order}}));
    ASSERT_EQ(res.size(), 1);
    EXPECT_EQ(res[0].status, TransferStatus::Done) << res[0].error.toStdString();
    EXPECT_EQ(dvtest::rows(*pg, QStringLiteral("SELECT id, \"from\", qty, \" qty\", \"it's\", \"x\"\"y\", "
                                               "\"c`d -- e # f /* g\" FROM \"%1\" ORDER BY id").arg(order)),
              (QList<QStringList>{{"1", "10", "20", "30", "a", "b", "c"}, {"2", "11", "21", "31", "d", "e", "f"}}));
    // The victim table in the source is untouched.
    EXPECT_EQ(count(*src, QStringLiteral("victim")), 1);

    // On PostgreSQL, case tells tables and columns apart: each twin is read as itself.
    const QString lower = pgTable(QStringLiteral("twin")), upper = pgTable(QStringLiteral("TWIN"));
    pg->execute(QStringLiteral("CREATE TABLE \"%1\" (id INTEGER PRIMARY KEY, \"Name\" TEXT, name TEXT)").arg(lower));
    pg->execute(QStringLiteral("INSERT INTO \"%1\" VALUES (1, 'upper', 'lower')").arg(lower));
    pg->execute(QStringLiteral("CREATE TABLE \"%1\" (id INTEGER PRIMARY KEY, \"Name\" TEXT, name TEXT)").arg(upper));
    pg->execute(QStringLiteral("INSERT INTO \"%1\" VALUES (1, 'U', 'L'), (2, 'U2', 'L2')").arg(upper));
    // The quoted source name picks the upper-case table; the copy's name does not go through
    // pgTable, so it is recorded for TearDown by hand.
    const auto twins = RunTransfer(request(*pg, DbKind::PostgreSql, *pg, DbKind::PostgreSql,
                                           {{dv::QuotedName(upper, DbKind::PostgreSql), upper + QStringLiteral("_copy")}}));
    pgTables << upper + QStringLiteral("_copy");
    ASSERT_EQ(twins.size(), 1);
    EXPECT_EQ(twins[0].status, TransferStatus::Done) << twins[0].error.toStdString();
    // Two source rows show the upper-case table was read, not its one-row twin.
    EXPECT_EQ(twins[0].sourceRows, 2);
    // Name and name stay separate columns in the copy, each with its own values.
    EXPECT_EQ(dvtest::rows(*pg, QStringLiteral("SELECT id, \"Name\", name FROM \"%1_copy\" ORDER BY id").arg(upper)),
              (QList<QStringList>{{"1", "U", "L"}, {"2", "U2", "L2"}}));
}
