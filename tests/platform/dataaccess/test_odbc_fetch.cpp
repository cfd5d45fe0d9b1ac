// Streaming fetch: Null against empty text, many rows, long text whole, non-ASCII text.
#include "DbTestSupport.h"

using namespace dvtest;

class Fetch : public BackendTest {};

TEST_P(Fetch, NullIsDistinctFromEmptyText)
{
    recreate("da_nulltext", "id integer, t varchar(20)");
    conn->execute("INSERT INTO da_nulltext VALUES (1, NULL), (2, ''), (3, 'x')");
    auto rs = conn->openRecordset("SELECT t FROM da_nulltext ORDER BY id");
    ASSERT_FALSE(rs->eof());
    // The first row's value is Null, shown by isNull.
    EXPECT_TRUE(rs->value(0).isNull);
    // Looked up by name in upper case, the Null value gives "" through str(). So str() alone
    // cannot tell Null from empty text.
    EXPECT_EQ(rs->value("T").str(), "");
    rs->moveNext();
    // The second row holds empty text: not Null, yet its text is also "".
    EXPECT_FALSE(rs->value(0).isNull);
    EXPECT_EQ(rs->value(0).text, "");
    rs->moveNext();
    EXPECT_EQ(rs->value(0), Value::of("x"));
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    // Once past the last row, reading a value raises the no-current-record error.
    EXPECT_EQ(errorNumberOf([&] { rs->value(0); }), kNoCurrentRecord);
}

TEST_P(Fetch, FiveThousandRowsInOrder)
{
    // All 5000 rows must come back in order with values 1 to 5000. ASSERT stops at the first wrong
    // row instead of reporting thousands.
    auto rs = conn->openRecordset(series(5000));
    int expected = 1;
    for (; !rs->eof(); rs->moveNext()) {
        ASSERT_EQ(rs->value(0).text, QString::number(expected)) << "row " << expected;
        ++expected;
    }
    // After the last row, expected is one past 5000.
    EXPECT_EQ(expected, 5001);
}

TEST_P(Fetch, LongTextComesBackWhole)
{
    // pick takes the PostgreSQL, SQLite and MariaDB variant in that order.
    recreate("da_long", pick("id integer, memo text", "id integer, memo text",
                             "id integer, memo mediumtext"));   // MariaDB's text holds 64 KiB
    QString text;
    // Lines are appended until the text reaches 100 KiB of UTF-16 units. It then ends with two
    // non-ASCII characters, so a value cut at a buffer boundary shows up as a wrong length or a
    // lost tail.
    for (int i = 0; text.size() < 100 * 1024; ++i) text += QStringLiteral("line %1 of a long memo; ").arg(i);
    text += QStringLiteral("end \u00e9\u6f22");
    // Single quotes are doubled so the text can be placed in an SQL literal.
    const QString literal = QString(text).replace("'", "''");
    conn->execute("INSERT INTO da_long VALUES (1, '" + literal + "')");
    // memo comes before id, so the long value has to be read whole before the next column is
    // fetched.
    auto rs = conn->openRecordset("SELECT memo, id FROM da_long");
    ASSERT_FALSE(rs->eof());
    const QString back = rs->value(0).text;
    EXPECT_EQ(back.size(), text.size());
    EXPECT_TRUE(back == text);
    EXPECT_EQ(rs->value(1).text, "1");
}

TEST_P(Fetch, EveryValueOfManyRowsComesBackWhateverItsLength)
{
    // 2,600 rows, so that a driver read in blocks crosses block ends; texts of every length
    // around what a short read would hold (with characters of one, two and four bytes), long
    // ones, Null and empty ones, two long values in one row and a short one after them.
    recreate("da_blocks", "id integer, t text, v varchar(5), t2 text");
    // In UTF-8 this unit holds characters of one, two, three and four bytes. In UTF-16 the emoji
    // takes a surrogate pair.
    const QString unit = QStringLiteral("a\u00e4\u6f22\U0001F600-");   // 6 UTF-16 units
    // Row i aims at lengths[i % 14]. For example, row 2 aims at 254 and row 13 at 5000.
    const QList<int> lengths = {1, 250, 254, 255, 256, 257, 258, 259, 260, 300, 511, 512, 513, 5000};
    auto textOf = [&](int i) -> QString {
        // Rows where i % 11 is 0 hold Null, and rows where it is 1 hold empty text.
        if (i % 11 == 0) return {};
        if (i % 11 == 1) return QStringLiteral("");
        // Other rows start with their number and a colon, then units up to the target length. For
        // example, row 2 is "2:" followed by units cut to 254 units.
        QString t = QStringLiteral("%1:").arg(i);
        while (t.size() < lengths[i % lengths.size()]) t += unit;
        // Never end inside a surrogate pair.
        t.truncate(lengths[i % lengths.size()]);
        // If the cut left a lone high surrogate last, it is replaced by 'x', which keeps the
        // length.
        if (t.back().isHighSurrogate()) t.back() = QLatin1Char('x');
        return t;
    };
    // Every third row gets a second long text, taken from five rows on. For example, row 3 carries
    // textOf(8), which is 259 units. Other rows get Null.
    auto second = [&](int i) { return i % 3 == 0 ? textOf(i + 5) : QString(); };
    auto insert = conn->prepare(QStringLiteral("INSERT INTO da_blocks VALUES (?, ?, ?, ?)"));
    // All 2600 inserts go into one batch inside a single transaction.
    conn->beginTransaction();
    for (int i = 1; i <= 2600; ++i) {
        // The v column is Null on every fourth row. Otherwise it holds "v" plus i % 1000, at most
        // four characters, which fits varchar(5).
        const QString t = textOf(i), t2 = second(i);
        insert->bind({Param::ofInt(i), t.isNull() ? Param::null() : Param::ofText(t),
                      i % 4 == 0 ? Param::null() : Param::ofText(QStringLiteral("v%1").arg(i % 1000)),
                      t2.isNull() ? Param::null() : Param::ofText(t2)});
        insert->addBatch();
    }
    insert->executeBatch();
    conn->commit();
    auto rs = conn->openRecordset(QStringLiteral("SELECT id, t, v, t2 FROM da_blocks ORDER BY id"));
    int i = 1;
    for (; !rs->eof(); rs->moveNext(), ++i) {
        ASSERT_EQ(rs->value(0).text, QString::number(i));
        const QString t = textOf(i), t2 = second(i);
        const Value v = rs->value(1);
        // Nullness and length are checked before content, so a cut value reports its length rather
        // than a long text diff.
        ASSERT_EQ(v.isNull, t.isNull()) << "row " << i;
        ASSERT_EQ(v.text.size(), t.size()) << "row " << i;
        ASSERT_TRUE(v.text == t) << "row " << i;
        ASSERT_EQ(rs->value(2), i % 4 == 0 ? Value::null() : Value::of(QStringLiteral("v%1").arg(i % 1000))) << "row " << i;
        const Value w = rs->value(3);
        ASSERT_EQ(w.isNull, t2.isNull()) << "row " << i;
        ASSERT_EQ(w.text.size(), t2.size()) << "row " << i;
        ASSERT_TRUE(w.text == t2) << "row " << i;
    }
    // The loop must have seen every one of the 2600 rows.
    EXPECT_EQ(i, 2601);
}

TEST_P(Fetch, NonAsciiTextRoundTrips)
{
    recreate("da_unicode", "t varchar(40)");
    // The text mixes accented Latin letters, CJK characters and an emoji outside the Basic
    // Multilingual Plane.
    const QString s = QStringLiteral("Gr\u00fc\u00dfe, \u0141\u00f3d\u017a \u6771\u4eac \U0001F600");
    // The text goes into the SQL as a literal, not as a bound parameter, so the statement text
    // itself must keep the characters.
    conn->execute("INSERT INTO da_unicode VALUES ('" + s + "')");
    EXPECT_EQ(rows(*conn, "SELECT t FROM da_unicode"), QList<QStringList>({{s}}));
}

TEST_P(Fetch, FieldsByNameIgnoreCase)
{
    auto rs = conn->openRecordset("SELECT 1 AS first_col, 'two' AS Second_Col");
    // fieldIndex and value by name both ignore case.
    EXPECT_EQ(rs->fieldIndex("SECOND_COL"), 1);
    EXPECT_EQ(rs->value("second_col").str(), "two");
    // An unknown field name raises the same number as reading with no current row.
    EXPECT_EQ(errorNumberOf([&] { rs->value("nope"); }), kNoCurrentRecord);
}

TEST_P(Fetch, StatementWithoutRowsGivesAnEmptyRecordset)
{
    recreate("da_norows", "x integer");
    // Opening a statement that returns no rows gives a recordset already at eof, yet the insert
    // still takes effect.
    auto rs = conn->openRecordset("INSERT INTO da_norows VALUES (1)");
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rows(*conn, "SELECT x FROM da_norows"), QList<QStringList>({{"1"}}));
}

TEST_P(Fetch, TwoRecordsetsAtOnce)
{
    // Two recordsets on one connection move independently. b reaches eof after its two rows while
    // a still reads its third.
    auto a = conn->openRecordset(series(3));
    auto b = conn->openRecordset(series(2));
    EXPECT_EQ(a->value(0).text, "1");
    EXPECT_EQ(b->value(0).text, "1");
    a->moveNext();
    b->moveNext();
    EXPECT_EQ(a->value(0).text, "2");
    EXPECT_EQ(b->value(0).text, "2");
    b->moveNext();
    EXPECT_TRUE(b->eof());
    a->moveNext();
    EXPECT_EQ(a->value(0).text, "3");
}

DV_BACKENDS(Fetch);

TEST(DataSources, EnumerationListsTheFixtureDsnsOnce)
{
    const QList<DataSourceInfo> all = enumerateDataSources();
    QStringList names;
    for (const DataSourceInfo &d : all) names << d.name;
    // Each fixture DSN must appear exactly once, with no duplicates across configuration files.
    for (const char *n : {"dv_pg", "dv_pg_down", "dv_sqlite"}) EXPECT_EQ(names.count(n), 1) << n;
    const bool maria = mariaDbUnavailableReason().isEmpty();
    // The MariaDB DSNs are listed only when mariaDbUnavailableReason is empty. Otherwise they must
    // be absent.
    for (const char *n : {"dv_mariadb", "dv_mariadb_down"}) EXPECT_EQ(names.count(n), maria ? 1 : 0) << n;
    for (const DataSourceInfo &d : all) {
        // The driver description is checked only for the DSNs named here.
        if (d.name == "dv_pg") {
            EXPECT_EQ(d.driverDescription, "PostgreSQL Unicode");
        }
        if (d.name == "dv_sqlite") {
            EXPECT_EQ(d.driverDescription, "SQLite3");
        }
        if (d.name == "dv_mariadb") {
            EXPECT_EQ(d.driverDescription, "MariaDB Unicode");
        }
    }
}

TEST(DataSources, SqliteDsnStreamsAndWorks)
{
    // The SQLite DSN needs no user or password.
    auto c = open(dsnConnectionString("dv_sqlite", "", ""));
    EXPECT_EQ(c->dbmsName(), "SQLite");
    EXPECT_EQ(rows(*c, "SELECT 40 + 2"), QList<QStringList>({{"42"}}));
}
