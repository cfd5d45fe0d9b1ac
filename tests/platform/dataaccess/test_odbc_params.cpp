// Prepared statements with bound parameters and driver transactions, on PostgreSQL (psqlODBC),
// SQLite (sqliteodbc) and MariaDB (Connector/ODBC): every value comes back as it was bound.
#include "DbTestSupport.h"

using namespace dvtest;
using Type = Param::Type;

namespace {

// One row of the table-driven test: a label, the target column, the bound Param, and the text each
// engine should give back.
struct ParamCase {
    const char *what;
    const char *column;   // of the table below
    Param value;
    QString postgres, sqlite, mariadb;   // the value read back as text; "<null>" for Null
};

// Lines are appended until the text holds at least a million UTF-16 units. Each line mixes single
// and double quotes, a backslash, non-ASCII letters and a ';'.
QString bigText()
{
    QString t;
    for (int i = 0; t.size() < 1'000'000; ++i) t += QStringLiteral("line %1 'q' \"dq\" \\ ünï ✓;\n").arg(i);
    return t;
}

// Bound as a parameter, this text must be stored as it stands, and da_params must still exist
// afterwards.
const QString kHostile = QStringLiteral("O'Brien'); DROP TABLE da_params; -- \\' \"x\"");
// The text ends with a character outside the Basic Multilingual Plane, built from UCS-4.
const QString kUnicode = QStringLiteral("Ünïcödé ✓ 日本語 ") + QString::fromUcs4(U"\U0001F600");

QList<ParamCase> cases()
{
    // The explicit size of 6 keeps the leading zero byte and everything after it in the array.
    const QByteArray bin("\x00\x01\xff'\\x", 6);
    // Case k inserts row k. For example, "quotes and a statement" is the eighth case, so it lands
    // in row 8. Note that ofText(QString()) comes back as empty text, not Null. The boolean reads
    // back as "True" on two engines and "1" on MariaDB.
    return {
        {"null text", "t", Param::null(), "<null>", "<null>", "<null>"},
        {"null integer", "i", Param::null(Type::Integer), "<null>", "<null>", "<null>"},
        {"null decimal", "n", Param::null(Type::Decimal), "<null>", "<null>", "<null>"},
        {"null date", "d", Param::null(Type::Date), "<null>", "<null>", "<null>"},
        {"null timestamp", "ts", Param::null(Type::DateTime), "<null>", "<null>", "<null>"},
        {"null binary", "bin", Param::null(Type::Binary), "<null>", "<null>", "<null>"},
        {"empty text", "t", Param::ofText(QString()), "", "", ""},
        {"quotes and a statement", "t", Param::ofText(kHostile), kHostile, kHostile, kHostile},
        {"unicode", "t", Param::ofText(kUnicode), kUnicode, kUnicode, kUnicode},
        {"integer", "i", Param::ofInt(-2147483647), "-2147483647", "-2147483647", "-2147483647"},
        {"bigint", "big", Param::ofInt(9007199254740993LL), "9007199254740993", "9007199254740993", "9007199254740993"},
        {"decimal", "n", Param::ofDecimal(QStringLiteral("-1234567890.25")), "-1234567890.25", "-1234567890.25", "-1234567890.25"},
        {"decimal cents", "n", Param::ofDecimal(QStringLiteral("0.01")), "0.01", "0.01", "0.01"},
        {"double", "f", Param::ofDouble(0.1), "0.1", "0.1", "0.1"},
        {"boolean", "b", Param::ofBool(true), "True", "True", "1"},
        {"date", "d", Param::ofDate(QDate(2024, 2, 29)), "2024-02-29", "2024-02-29", "2024-02-29"},
        {"timestamp", "ts", Param::ofDateTime(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58))),
         "1999-12-31 23:59:58", "1999-12-31 23:59:58", "1999-12-31 23:59:58.000000"},
        {"timestamp with milliseconds", "ts", Param::ofDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 678))),
         "2024-01-02 03:04:05.678", "2024-01-02 03:04:05.678", "2024-01-02 03:04:05.678000"},
        {"timestamp as text", "ts", Param::ofTextAs(Type::DateTime, QStringLiteral("2024-05-06 07:08:09.123456")),
         "2024-05-06 07:08:09.123456", "2024-05-06 07:08:09.123456", "2024-05-06 07:08:09.123456"},
        {"binary", "bin", Param::ofBinary(bin), "0001ff275c78", "0001FF275C78", "0001FF275C78"},
    };
}

} // namespace

class Params : public BackendTest {
protected:
    // Every kind of value has its own column. Timestamps get six fraction digits on PostgreSQL and
    // MariaDB.
    void makeTable()
    {
        recreate("da_params", pick<QString>(
            "id integer PRIMARY KEY, t text, i integer, big bigint, n numeric(14,2), f double precision, b boolean, "
            "d date, ts timestamp(6), bin bytea",
            "id integer PRIMARY KEY, t text, i integer, big bigint, n numeric(14,2), f double, b boolean, "
            "d date, ts timestamp, bin blob",
            "id integer PRIMARY KEY, t longtext, i integer, big bigint, n numeric(14,2), f double, b boolean, "
            "d date, ts datetime(6), bin longblob"));
    }
    QString readBack(const QString &column, int id)
    {
        // This is the first column of the first row as text. QList::value returns an empty string
        // when no row matches.
        return rows(*conn, QStringLiteral("SELECT %1 FROM da_params WHERE id = %2").arg(column).arg(id)).value(0).value(0);
    }
};

TEST_P(Params, EveryKindOfValueComesBackAsBound)
{
    makeTable();
    int id = 0;
    for (const ParamCase &c : cases()) {
        SCOPED_TRACE(c.what);
        ++id;
        // Each case prepares its own insert naming only id and its own column, so the other
        // columns stay Null.
        auto st = conn->prepare(QStringLiteral("INSERT INTO da_params (id, %1) VALUES (?, ?)").arg(c.column));
        ASSERT_EQ(st->parameterCount(), 2);
        // Parameter positions start at 1.
        st->bind(1, Param::ofInt(id));
        st->bind(2, c.value);
        EXPECT_EQ(st->execute(), 1);
        // Binary values are compared as the database's own hex text.
        const QString column = QLatin1String(c.column) == QLatin1String("bin")
                                   ? pick<QString>("encode(bin, 'hex')", "nullif(hex(bin), '')", "hex(bin)") : QString::fromLatin1(c.column);
        EXPECT_EQ(readBack(column, id), pick(c.postgres, c.sqlite, c.mariadb));
    }
    // One row per case means none was lost.
    EXPECT_EQ(rows(*conn, "SELECT COUNT(*) FROM da_params").value(0).value(0), QString::number(id));   // nothing dropped

    // A megabyte of text in one value, and a value used in a WHERE clause.
    const QString big = bigText();
    // The WHERE parameter matches only row 8, which holds kHostile.
    auto st = conn->prepare("UPDATE da_params SET t = ? WHERE t = ?");
    st->bind({Param::ofText(big), Param::ofText(kHostile)});
    EXPECT_EQ(st->execute(), 1);
    const int hostileId = 8;
    // Quotes are doubled for the literal. Backslashes are doubled only for MariaDB, where a
    // backslash escapes in string literals by default.
    EXPECT_EQ(rows(*conn, "SELECT id FROM da_params WHERE t = '" + QString(big).replace("'", "''").replace("\\", pick<QString>("\\", "\\", "\\\\")) + "'"),
              (QList<QStringList>{{QString::number(hostileId)}}));
    // MariaDB's length counts bytes, so char_length is used there. Every character in bigText fits
    // one UTF-16 unit, so the count equals big.size().
    EXPECT_EQ(rows(*conn, pick<QString>("SELECT length(t) FROM da_params WHERE id = 8", "SELECT length(t) FROM da_params WHERE id = 8",
                                        "SELECT char_length(t) FROM da_params WHERE id = 8")).value(0).value(0),
              QString::number(big.size()));
    // The same prepared statement runs again with new values; a statement matching no row says 0.
    st->bind({Param::ofText(QStringLiteral("x")), Param::ofText(QStringLiteral("no such text"))});
    // Rebinding needs no new prepare. No row holds "no such text", so the count is 0.
    EXPECT_EQ(st->execute(), 0);
}

TEST_P(Params, BatchOfManyRowsInATransactionCommitsOrRollsBackWhole)
{
    makeTable();
    const int n = 10000;
    auto fillBatch = [&](int offset) {
        auto st = conn->prepare("INSERT INTO da_params (id, t, n, d, ts, b, f) VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (int i = 1; i <= n; ++i) {
            st->bind(1, Param::ofInt(offset + i));
            // Nulls, long and short text, Unicode and quotes in one parameter of one batch.
            st->bind(2, i % 10 == 0 ? Param::null() : Param::ofText(QStringLiteral("row %1 '%2' ✓ ").arg(i).arg(QString(i % 300, 'x'))));
            // Every seventh row binds a Null decimal. Other rows bind i followed by two digits of
            // i % 100; for example, row 5 binds "5.05".
            st->bind(3, i % 7 == 0 ? Param::null(Type::Decimal) : Param::ofDecimal(QStringLiteral("%1.%2").arg(i).arg(i % 100, 2, 10, QLatin1Char('0'))));
            st->bind(4, Param::ofDate(QDate(2024, 1, 1).addDays(i)));
            // Timestamps step by 61 seconds from the start of 2020.
            st->bind(5, Param::ofDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)).addSecs(i * 61)));
            st->bind(6, Param::ofBool(i % 2 == 0));
            st->bind(7, Param::ofDouble(i / 8.0));
            st->addBatch();
        }
        // pendingRows counts rows added since the last run, and executeBatch brings it back to 0.
        EXPECT_EQ(st->pendingRows(), n);
        EXPECT_EQ(st->executeBatch(), n);
        EXPECT_EQ(st->pendingRows(), 0);
    };
    conn->beginTransaction();
    fillBatch(0);
    conn->commit();
    EXPECT_FALSE(conn->inTransaction());
    const auto sums = rows(*conn, pick<QString>(
        "SELECT COUNT(*), COUNT(t), SUM(n), SUM(length(t)), MAX(d), SUM(CASE WHEN b THEN 1 ELSE 0 END), SUM(f) FROM da_params",
        "SELECT COUNT(*), COUNT(t), SUM(n), SUM(length(t)), MAX(d), SUM(CASE WHEN b THEN 1 ELSE 0 END), SUM(f) FROM da_params",
        "SELECT COUNT(*), COUNT(t), SUM(n), SUM(char_length(t)), MAX(d), SUM(CASE WHEN b THEN 1 ELSE 0 END), SUM(f) FROM da_params"));
    ASSERT_EQ(sums.size(), 1);
    EXPECT_EQ(sums[0][0], "10000");
    EXPECT_EQ(sums[0][1], "9000");
    long long cents = 0, chars = 0;
    double f = 0;
    for (int i = 1; i <= n; ++i) {
        // Expected totals are rebuilt the same way the rows were bound. Cents add i*100 + i%100
        // for each row not divisible by 7.
        if (i % 7) cents += i * 100LL + i % 100;
        if (i % 10) chars += QStringLiteral("row %1 '%2' ✓ ").arg(i).arg(QString(i % 300, 'x')).size();
        f += i / 8.0;
    }
    EXPECT_DOUBLE_EQ(sums[0][2].toDouble(), cents / 100.0);
    EXPECT_EQ(sums[0][3].toLongLong(), chars);
    EXPECT_EQ(sums[0][4], QDate(2024, 1, 1).addDays(n).toString(Qt::ISODate));
    // Even rows bound true, so 5000 rows count as true.
    EXPECT_EQ(sums[0][5], "5000");
    EXPECT_DOUBLE_EQ(sums[0][6].toDouble(), f);
    // Row 9999 adds 609939 seconds: 7 days plus 1 h 25 min 39 s, giving 2020-01-08 01:25:39.
    EXPECT_EQ(readBack("ts", 9999), pick<QString>("2020-01-08 01:25:39", "2020-01-08 01:25:39", "2020-01-08 01:25:39.000000"));

    // A duplicate key in the middle of a second batch: the error says so and a rollback leaves
    // the table as the first batch left it.
    conn->beginTransaction();
    auto st = conn->prepare("INSERT INTO da_params (id, t) VALUES (?, ?)");
    // id 5 already exists from the first batch, so the third row of this batch clashes.
    for (int id : {20001, 20002, 5, 20003}) {
        st->bind({Param::ofInt(id), Param::ofText(QStringLiteral("second"))});
        st->addBatch();
    }
    // The message is the database's own (not a stand-in), for a batch and for a single run.
    const QString duplicate = pick<QString>("duplicate key value", "UNIQUE constraint failed", "Duplicate entry");
    QString why;
    EXPECT_EQ(errorNumberOf([&] { st->executeBatch(); }, &why), kStatementError);
    EXPECT_TRUE(why.contains(duplicate, Qt::CaseInsensitive)) << why.toStdString();
    // The rollback discards whatever rows of the failed batch reached the table.
    conn->rollback();
    conn->beginTransaction();
    // id 7 also exists. This checks the single execute path with the same prepared statement.
    st->bind({Param::ofInt(7), Param::ofText(QStringLiteral("second"))});
    why.clear();
    EXPECT_EQ(errorNumberOf([&] { st->execute(); }, &why), kStatementError);
    EXPECT_TRUE(why.contains(duplicate, Qt::CaseInsensitive)) << why.toStdString();
    conn->rollback();
    // Nothing from either failed attempt is left, and the count is still the first batch's 10000.
    EXPECT_EQ(rows(*conn, "SELECT COUNT(*) FROM da_params WHERE t = 'second' OR id > 20000").value(0).value(0), "0");
    EXPECT_EQ(rows(*conn, "SELECT COUNT(*) FROM da_params").value(0).value(0), "10000");
}

TEST_P(Params, OneStatementRunAgainTakesEachRunsOwnValues)
{
    // A statement keeps its parameter buffers between runs: every run must still send its own
    // values, whatever the last run left there (longer text, another type, Null, more rows).
    makeTable();
    // The 100,000-unit text makes the second run much longer than the first run's "a".
    const QString big = bigText().left(100'000);
    auto st = conn->prepare("INSERT INTO da_params (id, t, i, d) VALUES (?, ?, ?, ?)");
    const QDate day(2024, 1, 1);
    struct Run {
        QList<QList<Param>> rows;   // one row: execute(); more: a batch
        QList<QStringList> expected;
    };
    const QList<Run> runs = {
        {{{Param::ofInt(1), Param::ofText("a"), Param::ofInt(5), Param::ofDate(day)}}, {{"1", "a", "5", "2024-01-01"}}},
        {{{Param::ofInt(2), Param::ofText(big), Param::null(Type::Integer), Param::ofTextAs(Type::Date, "2024-02-29")}},
         {{"2", big, "<null>", "2024-02-29"}}},
        {{{Param::ofInt(3), Param::null(), Param::ofText("7"), Param::null(Type::Date)}}, {{"3", "<null>", "7", "<null>"}}},
        {{{Param::ofInt(4), Param::ofText(kUnicode), Param::ofInt(-9), Param::ofDate(QDate(1999, 12, 31))}},
         {{"4", kUnicode, "-9", "1999-12-31"}}},
        {{{Param::ofInt(5), Param::ofText("b"), Param::ofInt(1), Param::ofDate(day)},
          {Param::ofInt(6), Param::null(), Param::null(Type::Integer), Param::null(Type::Date)},
          {Param::ofInt(7), Param::ofText(kHostile), Param::ofInt(3), Param::ofDate(day.addDays(2))}},
         {{"5", "b", "1", "2024-01-01"}, {"6", "<null>", "<null>", "<null>"}, {"7", kHostile, "3", "2024-01-03"}}},
        {{{Param::ofInt(8), Param::ofText("c"), Param::ofInt(8), Param::ofDate(day)}}, {{"8", "c", "8", "2024-01-01"}}},
    };
    // first holds the id of the run's first row, and the readback covers first through last.
    int first = 1;
    for (const Run &run : runs) {
        SCOPED_TRACE(first);
        // A single row goes through execute. Several rows go through a batch.
        if (run.rows.size() == 1) {
            st->bind(run.rows[0]);
            EXPECT_EQ(st->execute(), 1);
        } else {
            for (const QList<Param> &row : run.rows) {
                st->bind(row);
                st->addBatch();
            }
            EXPECT_EQ(st->executeBatch(), run.rows.size());
        }
        const int last = first + int(run.rows.size()) - 1;
        EXPECT_EQ(rows(*conn, QStringLiteral("SELECT id, t, i, d FROM da_params WHERE id BETWEEN %1 AND %2 ORDER BY id").arg(first).arg(last)),
                  run.expected);
        first = last + 1;
    }
}

TEST_P(Params, MisuseIsReportedNotCrashed)
{
    makeTable();
    auto st = conn->prepare("INSERT INTO da_params (id, t) VALUES (?, ?)");
    // With two parameters, position 3 is out of range and position 0 is below the first.
    EXPECT_EQ(errorNumberOf([&] { st->bind(3, Param::ofInt(1)); }), kStatementError);
    EXPECT_EQ(errorNumberOf([&] { st->bind(0, Param::ofInt(1)); }), kStatementError);
    // A list shorter than the parameter count is refused as well.
    EXPECT_EQ(errorNumberOf([&] { st->bind({Param::ofInt(1)}); }), kStatementError);
    // The refused binds added no row, so the batch sends nothing and reports 0.
    EXPECT_EQ(st->executeBatch(), 0);   // nothing kept: nothing sent
    // Integer text into an integer column through the text form, mixed with numbers in one batch.
    st->bind({Param::ofInt(1), Param::ofText("a")});
    st->addBatch();
    // Types swap between rows of one batch: the text "2" goes into the integer id and the integer
    // 42 into t, which reads back as "42".
    st->bind({Param::ofText("2"), Param::ofInt(42)});
    st->addBatch();
    EXPECT_EQ(st->executeBatch(), 2);
    EXPECT_EQ(rows(*conn, "SELECT id, t FROM da_params ORDER BY id"),
              (QList<QStringList>{{"1", "a"}, {"2", "42"}}));
    // The connection closes first: the statement refuses further work.
    conn->close();
    // A statement whose connection closed raises number 3704 instead of running.
    EXPECT_EQ(errorNumberOf([&] { st->execute(); }), 3704);
    st.reset();
    // A statement the database cannot prepare.
    conn->open();
    // The failure may come at prepare, bind or execute. Any non-zero number passes.
    EXPECT_NE(errorNumberOf([&] {
                  auto bad = conn->prepare("INSERT INTO no_such_table_here (x) VALUES (?)");
                  bad->bind(1, Param::ofInt(1));
                  bad->execute();
              }),
              0);
}

DV_BACKENDS(Params);
