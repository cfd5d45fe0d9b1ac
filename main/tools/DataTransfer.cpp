#include "main/tools/DataTransfer.h"

#include "main/startup/sources/AdoTypes.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace dv::tools {

namespace {

bool isKind(const QString &kind, const char *k) { return kind.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; }

QString unbracketed(const QString &listed)
{
    if (listed.size() >= 2 && listed.startsWith(QLatin1Char('[')) && listed.endsWith(QLatin1Char(']')))
        return listed.mid(1, listed.size() - 2);
    return listed;
}

bool isBinary(int t) { return t == 128 || t == 204 || t == 205; }
bool isBoolean(int t) { return t == 11; }
bool isInteger(int t) { return t == 2 || t == 3 || t == 16 || t == 17 || t == 18; }
bool isBigInteger(int t) { return t == 19 || t == 20 || t == 21; }
bool isDecimal(int t) { return t == 6 || t == 14 || t == 131 || t == 139; }

QString numericType(const QString &kind, const char *pg, const char *sqlite, const char *mysql, const char *mssql,
                    const char *oracle, const char *access)
{
    if (isKind(kind, "PostgreSQL")) return QString::fromLatin1(pg);
    if (isKind(kind, "SQLite")) return QString::fromLatin1(sqlite);
    if (isKind(kind, "MySQL")) return QString::fromLatin1(mysql);
    if (isKind(kind, "SQL Server")) return QString::fromLatin1(mssql);
    if (isKind(kind, "Oracle")) return QString::fromLatin1(oracle);
    if (isKind(kind, "Access")) return QString::fromLatin1(access);
    return QString::fromLatin1(pg);
}

QString textType(const ColumnInfo &c, const QString &sourceKind, const QString &kind)
{
    bool ok = false;
    const int n = c.maxLength.toInt(&ok);
    // SQLite does not hold values to their declared size: keep them whole.
    const bool bounded = ok && n > 0 && n <= 4000 && !isKind(sourceKind, "SQLite");
    if (!bounded) return numericType(kind, "text", "TEXT", "LONGTEXT", "NVARCHAR(MAX)", "NCLOB", "MEMO");
    if (isKind(kind, "SQL Server")) return QStringLiteral("NVARCHAR(%1)").arg(n);
    if (isKind(kind, "Oracle")) return QStringLiteral("NVARCHAR2(%1)").arg(std::min(n, 2000));
    if (isKind(kind, "Access")) return n <= 255 ? QStringLiteral("TEXT(%1)").arg(n) : QStringLiteral("MEMO");
    if (isKind(kind, "SQLite")) return QStringLiteral("VARCHAR(%1)").arg(n);
    return QStringLiteral("varchar(%1)").arg(n);
}

const QRegularExpression &numberPattern()
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return re;
}

// numeric(p,s) of the kind when the declaration names a decimal type; "" otherwise.
QString decimalType(const DeclaredType &declared, const QString &kind)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(numeric|decimal|number)\\s*(\\(\\s*(\\d+)\\s*(,\\s*(\\d+)\\s*)?\\))?"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(declared.typeName);
    if (!m.hasMatch()) return {};
    int p = declared.precision, s = declared.scale;
    if (!m.captured(3).isEmpty()) {
        p = m.captured(3).toInt();
        s = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    }
    const bool known = p > 0 && p <= 38 && s >= 0 && s <= p;
    const QString ps = known ? QStringLiteral("(%1,%2)").arg(p).arg(s) : QString();
    if (isKind(kind, "PostgreSQL")) return QStringLiteral("numeric") + ps;
    if (isKind(kind, "SQLite")) return QStringLiteral("NUMERIC") + ps;
    if (isKind(kind, "Oracle")) return QStringLiteral("NUMBER") + ps;
    if (isKind(kind, "Access")) return QStringLiteral("CURRENCY");
    return QStringLiteral("DECIMAL") + (known ? ps : QStringLiteral("(38,10)"));
}

bool isDeclaredDecimal(const DeclaredType &declared) { return !decimalType(declared, QStringLiteral("PostgreSQL")).isEmpty(); }

// The declared types of a table's columns, by lower-case column name.
QHash<QString, DeclaredType> declaredTypes(db::Connection &c, const QString &table)
{
    QHash<QString, DeclaredType> out;
    auto rs = c.schemaColumns(table);
    for (; !rs->eof(); rs->moveNext()) {
        DeclaredType d;
        d.typeName = rs->value(QStringLiteral("TYPE_NAME")).str();
        bool ok = false;
        const int p = rs->value(QStringLiteral("NUMERIC_PRECISION")).str().toInt(&ok);
        if (ok) d.precision = p;
        const int s = rs->value(QStringLiteral("NUMERIC_SCALE")).str().toInt(&ok);
        if (ok) d.scale = s;
        out.insert(rs->value(QStringLiteral("COLUMN_NAME")).str().toLower(), d);
    }
    return out;
}

// Where a table stands: the name it really has in the catalog (or nullopt when it is missing).
std::optional<QString> catalogName(db::Connection &c, const QString &kind, const QString &table)
{
    const QString bare = unbracketed(table);
    const QStringList names = ReadTableNames(c, kind);
    for (const QString &n : names)
        if (n == bare) return n;
    for (const QString &n : names)
        if (n.compare(bare, Qt::CaseInsensitive) == 0) return n;
    return std::nullopt;
}

struct ColumnPlan {
    QList<int> sourceField;       // source record-set field of each destination column
    QList<int> adoType;           // the source column's type (decides the bound type)
    QList<bool> declaredDecimal;  // declared as a decimal although the driver reports another type
    QString insertHead;           // "INSERT INTO t (a, b) VALUES "
    QString rowMarks;             // "(?, ?)"
    int rowsPerStatement = 1;     // rows one insert carries: a statement per 100 rows, not per row
    // The inserts, prepared once per table for each row count they are used with.
    QHash<int, std::shared_ptr<db::Statement>> inserts;
};

// Rows per insert: a range at once while the statement keeps under 999 markers (the smallest
// limit among the drivers).
int rowsPerInsert(qsizetype columns) { return int(std::clamp<qsizetype>(999 / std::max<qsizetype>(1, columns), 1, kTransferRange)); }

class TableCopy {
public:
    TableCopy(const TransferRequest &r, int index, const TransferCallback &cb, TableTransferResult &res)
        : m_req(r), m_index(index), m_cb(cb), m_res(res),
          m_src(*r.source.connection), m_dst(*r.destination.connection) {}
    bool run();   // false: cancelled

private:
    void prepareSource();
    void prepareDestination();
    void createDestination(const QString &name);
    ColumnPlan planFor(const db::Recordset &rs) const;
    long long readRange(long long k);
    void flush(ColumnPlan &plan);
    long long nextRangeBefore(long long k, long long lastK);
    void writeRows(const QList<QList<db::Value>> &rows, ColumnPlan &plan);
    db::Statement &insertFor(ColumnPlan &plan, int rows);
    bool report(long long lastId);

    const TransferRequest &m_req;
    int m_index;
    const TransferCallback &m_cb;
    TableTransferResult &m_res;
    db::Connection &m_src;
    db::Connection &m_dst;
    QString m_srcTable, m_dstTable, m_srcQuoted, m_idQuoted;
    ColumnDescription m_srcColumns;
    QHash<QString, DeclaredType> m_declared;
    QStringList m_dstColumns;   // as spelled at the destination
    long long m_maxId = 0, m_total = 0;
    // Whole ranges read and not yet written: a transaction carries several ranges, since every
    // transaction costs round trips to the server.
    QList<QList<db::Value>> m_pending;
    qsizetype m_pendingChars = 0;
};

// A transaction is committed once it holds this many rows or characters (and at the end).
constexpr qsizetype kCommitRows = 1000;
constexpr qsizetype kCommitChars = 4 << 20;

void TableCopy::prepareSource()
{
    const auto name = catalogName(m_src, m_req.source.kind, m_req.tables[m_index].source);
    if (!name) throw db::Error(db::kStatementError, QStringLiteral("The source has no table %1.").arg(m_res.table));
    m_srcTable = *name;
    m_srcColumns = ReadColumns(m_src, m_req.source.kind, m_srcTable);
    if (m_srcColumns.count == 0)
        throw db::Error(db::kStatementError, QStringLiteral("The columns of %1 could not be read.").arg(m_srcTable));
    m_declared = declaredTypes(m_src, m_srcTable);
    m_srcQuoted = QuoteIdentifier(m_srcTable, m_req.source.kind);
    m_idQuoted = QuoteIdentifier(m_srcColumns.columns[0].name, m_req.source.kind);
    auto rs = m_src.openRecordset(QStringLiteral("SELECT MAX(%1), COUNT(*) FROM %2").arg(m_idQuoted, m_srcQuoted));
    const db::Value maxId = rs->eof() ? db::Value::null() : rs->value(0);
    m_total = rs->eof() ? 0 : rs->value(1).str().toLongLong();
    m_res.sourceRows = m_total;
    rs->close();
    if (maxId.isNull) return;
    bool ok = false;
    const double m = maxId.text.toDouble(&ok);
    if (!ok)
        throw db::Error(db::kStatementError, QStringLiteral("The ID column %1 of %2 does not hold numbers.")
                                                 .arg(m_srcColumns.columns[0].name, m_srcTable));
    m_maxId = std::min<long long>(kTransferIdLimit, static_cast<long long>(std::ceil(m)));
}

void TableCopy::createDestination(const QString &name)
{
    const QString &kind = m_req.destination.kind;
    QStringList defs;
    for (int i = 0; i < m_srcColumns.count; ++i) {
        const ColumnInfo &c = m_srcColumns.columns[i];
        QString d = QuoteIdentifier(c.name, kind) + QLatin1Char(' ') + MapColumnType(c, m_req.source.kind, kind, m_declared.value(c.name.toLower()));
        if (i == 0) d += QStringLiteral(" NOT NULL PRIMARY KEY");
        else if (c.isNullable.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) d += QStringLiteral(" NOT NULL");
        defs << d;
    }
    m_dst.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteIdentifier(name, kind), defs.join(QStringLiteral(", "))));
    m_res.created = true;
    m_dstTable = name;
    m_res.destination = name;
    for (const ColumnInfo &c : m_srcColumns.columns) m_dstColumns << c.name;
}

void TableCopy::prepareDestination()
{
    const QString &kind = m_req.destination.kind;
    const QString wanted = unbracketed(m_res.destination);
    std::optional<QString> existing = catalogName(m_dst, kind, wanted);
    if (existing && m_req.source.name == m_req.destination.name && existing->compare(m_srcTable, Qt::CaseInsensitive) == 0)
        throw db::Error(db::kStatementError, QStringLiteral("%1 is the source table itself; pick another destination.").arg(m_srcTable));
    if (existing && m_req.dropTableFirst) {
        m_dst.execute(QStringLiteral("DROP TABLE %1").arg(QuoteIdentifier(*existing, kind)));
        existing.reset();
    }
    if (!existing) {
        createDestination(wanted);
        return;
    }
    m_dstTable = *existing;
    m_res.destination = m_dstTable;
    const ColumnDescription cols = ReadColumns(m_dst, kind, m_dstTable);
    for (const ColumnInfo &c : cols.columns) m_dstColumns << c.name;
}

ColumnPlan TableCopy::planFor(const db::Recordset &rs) const
{
    ColumnPlan plan;
    QStringList names;
    bool idMatched = false;
    for (const QString &d : m_dstColumns) {
        const int f = rs.fieldIndex(d);
        if (f < 0) continue;
        if (f == 0) idMatched = true;
        plan.sourceField << f;
        plan.adoType << rs.fieldAdoType(f);
        plan.declaredDecimal << isDeclaredDecimal(m_declared.value(rs.fieldName(f).toLower()));
        names << QuoteIdentifier(d, m_req.destination.kind);
    }
    if (!idMatched)
        throw db::Error(db::kStatementError, QStringLiteral("The destination table %1 has no column %2.")
                                                 .arg(m_dstTable, rs.fieldName(0)));
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    plan.insertHead = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                          .arg(QuoteIdentifier(m_dstTable, m_req.destination.kind), names.join(QStringLiteral(", ")));
    plan.rowMarks = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    plan.rowsPerStatement = rowsPerInsert(names.size());
    return plan;
}

db::Statement &TableCopy::insertFor(ColumnPlan &plan, int rows)
{
    std::shared_ptr<db::Statement> &st = plan.inserts[rows];
    if (!st) {
        QString sql = plan.insertHead;
        sql.reserve(sql.size() + rows * (plan.rowMarks.size() + 2));
        for (int r = 0; r < rows; ++r) {
            if (r) sql += QStringLiteral(", ");
            sql += plan.rowMarks;
        }
        st = m_dst.prepare(sql);
    }
    return *st;
}

void TableCopy::writeRows(const QList<QList<db::Value>> &rows, ColumnPlan &plan)
{
    const qsizetype columns = plan.sourceField.size();
    QList<db::Param> values;
    // Fills `values` with `n` rows from `at`.
    auto gather = [&](qsizetype at, int n) {
        values.resize(n * columns);
        for (int r = 0; r < n; ++r)
            for (qsizetype i = 0; i < columns; ++i)
                values[r * columns + i] = TransferParam(rows[at + r][plan.sourceField[i]], plan.adoType[i], plan.declaredDecimal[i]);
    };
    m_dst.beginTransaction();
    try {
        // Each full statement runs on its own: psqlODBC would turn a parameter array into one
        // statement text per set with the values inlined, which its server parses again each
        // time; a prepared statement is parsed once.
        const int per = plan.rowsPerStatement;
        const qsizetype full = rows.size() / per;
        if (full > 0) {
            db::Statement &insert = insertFor(plan, per);
            for (qsizetype c = 0; c < full; ++c) {
                gather(c * per, per);
                insert.bind(values);
                insert.execute();
            }
        }
        if (const int rest = int(rows.size() - full * per); rest > 0) {
            gather(full * per, rest);
            db::Statement &insert = insertFor(plan, rest);
            insert.bind(values);
            insert.execute();
        }
        m_dst.commit();
    } catch (...) {
        m_dst.rollback();   // also when the server is gone: nothing of it was committed either way
        throw;
    }
}

// Reads one range into the rows waiting to be written; returns how many it held.
long long TableCopy::readRange(long long k)
{
    auto rs = m_src.openRecordset(RangeSelectSql(m_srcQuoted, m_idQuoted, k));
    long long n = 0;
    for (; !rs->eof(); rs->moveNext(), ++n) {
        QList<db::Value> row;
        row.reserve(rs->fieldCount());
        for (int i = 0; i < rs->fieldCount(); ++i) {
            row << rs->value(i);
            m_pendingChars += row.last().text.size();
        }
        m_pending << row;
    }
    m_res.rowsRead += n;
    return n;
}

// Writes the waiting rows in one transaction.
void TableCopy::flush(ColumnPlan &plan)
{
    if (m_pending.isEmpty()) return;
    writeRows(m_pending, plan);
    m_res.rowsWritten += m_pending.size();
    m_pending.clear();
    m_pendingChars = 0;
}

// After an empty range, the walk goes on at the range of the next ID instead of reading every
// empty range between (sparse IDs would otherwise cost one statement per 100 missing values).
long long TableCopy::nextRangeBefore(long long k, long long lastK)
{
    auto rs = m_src.openRecordset(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %1 > %3")
                                      .arg(m_idQuoted, m_srcQuoted).arg(k * kTransferRange));
    const db::Value next = rs->eof() ? db::Value::null() : rs->value(0);
    rs->close();
    bool ok = false;
    const double id = next.text.toDouble(&ok);
    if (next.isNull || !ok) return lastK;
    const long long rangeOfNext = static_cast<long long>(std::ceil(id / double(kTransferRange)));
    return std::clamp(rangeOfNext - 1, k, lastK);
}

bool TableCopy::report(long long lastId)
{
    if (!m_cb) return true;
    TransferProgress p;
    p.tableIndex = m_index;
    p.tableCount = int(m_req.tables.size());
    p.table = m_res.table;
    p.rowsWritten = m_res.rowsWritten;
    p.lastId = lastId;
    p.maxId = m_maxId;
    return m_cb(p);
}

bool TableCopy::run()
{
    prepareSource();
    prepareDestination();
    if (!report(0)) return false;
    std::optional<ColumnPlan> plan;
    const long long lastK = (m_maxId + kTransferRange - 1) / kTransferRange;
    for (long long k = 1; k <= lastK; ++k) {
        if (!plan) {
            // The plan needs the source's fields: read them from a statement that returns no rows.
            auto rs = m_src.openRecordset(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(m_srcQuoted));
            plan = planFor(*rs);
        }
        const long long n = readRange(k);
        if (n == 0) k = nextRangeBefore(k, lastK);
        const bool due = m_pending.size() >= kCommitRows || m_pendingChars >= kCommitChars || k == lastK;
        if (!due) continue;
        flush(*plan);
        // Progress and the cancel check follow each commit: a cancel keeps what was committed.
        if (!report(std::min(k * kTransferRange, m_maxId))) return false;
    }
    if (m_res.rowsRead < m_total) {
        m_res.status = TransferStatus::Incomplete;
        m_res.error = QStringLiteral("%1 rows have IDs outside 1 to %2 or no whole-number ID and were not copied.")
                          .arg(m_total - m_res.rowsRead)
                          .arg(kTransferIdLimit);
    } else {
        m_res.status = TransferStatus::Done;
    }
    return true;
}

} // namespace

QString QuoteIdentifier(const QString &name, const QString &kind)
{
    const QString bare = unbracketed(name);
    if (isKind(kind, "MySQL")) return QLatin1Char('`') + QString(bare).replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`');
    if (isKind(kind, "SQL Server") || isKind(kind, "Access"))
        return QLatin1Char('[') + QString(bare).replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
    return QLatin1Char('"') + QString(bare).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString MapColumnType(const ColumnInfo &c, const QString &sourceKind, const QString &kind, const DeclaredType &declared)
{
    const int t = c.dataType;
    if (const QString d = decimalType(declared, kind); !d.isEmpty() && !isBoolean(t) && !isInteger(t) && !isBigInteger(t))
        return d;
    if (isBoolean(t)) return numericType(kind, "boolean", "BOOLEAN", "TINYINT(1)", "BIT", "NUMBER(1)", "YESNO");
    if (isInteger(t)) return numericType(kind, "integer", "INTEGER", "INT", "INT", "NUMBER(10)", "LONG");
    if (isBigInteger(t)) return numericType(kind, "bigint", "INTEGER", "BIGINT", "BIGINT", "NUMBER(19)", "DOUBLE");
    if (t == 4) return numericType(kind, "real", "REAL", "FLOAT", "REAL", "BINARY_FLOAT", "SINGLE");
    if (t == 5) return numericType(kind, "double precision", "DOUBLE", "DOUBLE", "FLOAT", "BINARY_DOUBLE", "DOUBLE");
    if (isDecimal(t)) return numericType(kind, "numeric", "NUMERIC", "DECIMAL(38,10)", "DECIMAL(38,10)", "NUMBER", "CURRENCY");
    if (t == 133) return numericType(kind, "date", "DATE", "DATE", "DATE", "DATE", "DATETIME");
    if (t == 134) return numericType(kind, "time", "TIME", "TIME", "TIME", "DATE", "DATETIME");
    if (t == 7 || t == 135) return numericType(kind, "timestamp", "DATETIME", "DATETIME", "DATETIME2", "TIMESTAMP", "DATETIME");
    if (isBinary(t)) return numericType(kind, "bytea", "BLOB", "LONGBLOB", "VARBINARY(MAX)", "BLOB", "LONGBINARY");
    if (c.category == QLatin1String("Number")) return numericType(kind, "numeric", "NUMERIC", "DECIMAL(38,10)", "DECIMAL(38,10)", "NUMBER", "DOUBLE");
    return textType(c, sourceKind, kind);
}

db::Param TransferParam(const db::Value &v, int adoType, bool declaredDecimal)
{
    using T = db::Param::Type;
    const AdoType info = AdoTypeInfo(adoType);
    // Text columns never need the pattern: it is matched only where a number is expected.
    auto isNumber = [&] { return numberPattern().match(v.text).hasMatch(); };
    if (declaredDecimal || isDecimal(adoType)) {
        if (v.isNull) return db::Param::null(T::Decimal);
        if (isNumber()) return db::Param::ofDecimal(v.text);
    } else if (isBoolean(adoType)) {
        if (v.isNull) return db::Param::null(T::Boolean);
        if (v.text == QLatin1String("True") || v.text == QLatin1String("False")) return db::Param::ofBool(v.text == QLatin1String("True"));
    } else if (isInteger(adoType) || isBigInteger(adoType)) {
        if (v.isNull) return db::Param::null(T::Integer);
        bool ok = false;
        const qint64 i = v.text.toLongLong(&ok);
        if (ok) return db::Param::ofInt(i);
        if (isNumber()) return db::Param::ofDecimal(v.text);   // beyond 64 bits: the digits, exactly
    } else if (info.category == QLatin1String("Number")) {
        if (v.isNull) return db::Param::null(T::Double);
        bool ok = false;
        const double d = v.text.toDouble(&ok);
        if (ok && isNumber()) return db::Param::ofDouble(d);
    } else if (adoType == 133 || adoType == 134 || adoType == 135 || adoType == 7) {
        // Dates travel in their literal form, declared as dates, so no precision is lost.
        const T t = adoType == 133 ? T::Date : adoType == 134 ? T::Time : T::DateTime;
        if (v.isNull) return db::Param::null(t);
        return db::Param::ofTextAs(t, v.text);
    } else if (isBinary(adoType)) {
        if (v.isNull) return db::Param::null(T::Binary);
        // The layer reads binary values as hex digits.
        if (v.text.size() % 2 == 0) {
            const QByteArray hex = v.text.toLatin1();
            const QByteArray bytes = QByteArray::fromHex(hex);
            if (bytes.toHex().compare(hex, Qt::CaseInsensitive) == 0) return db::Param::ofBinary(bytes);
        }
    }
    // Text, and any value that does not read as its column's type: the database decides.
    return v.isNull ? db::Param::null() : db::Param::ofText(v.text);
}

QString RangeSelectSql(const QString &quotedTable, const QString &quotedId, long long k)
{
    return QStringLiteral("SELECT * FROM ") + quotedTable + QStringLiteral(" WHERE ") + quotedId + QStringLiteral(" >= ")
           + QString::number(kTransferRange * k - (kTransferRange - 1)) + QStringLiteral(" AND ") + quotedId
           + QStringLiteral(" <= ") + QString::number(kTransferRange * k) + QStringLiteral(" ORDER BY ") + quotedId;
}

QList<TableTransferResult> RunTransfer(const TransferRequest &request, const TransferCallback &progress)
{
    QList<TableTransferResult> results;
    for (const TransferTable &t : request.tables) {
        TableTransferResult r;
        r.table = t.source;
        r.destination = t.destination.isEmpty() ? unbracketed(t.source) : t.destination;
        results << r;
    }
    for (int i = 0; i < results.size(); ++i) {
        TableTransferResult &r = results[i];
        try {
            TableCopy copy(request, i, progress, r);
            if (!copy.run()) {
                r.status = TransferStatus::Cancelled;
                break;
            }
        } catch (const db::Error &e) {
            r.status = TransferStatus::Failed;
            r.error = db::maskPasswords(e.description());
        }
    }
    return results;
}

QString DescribeResult(const TableTransferResult &r)
{
    const QString copied = QStringLiteral("%1: %2 of %3 rows copied to %4")
                               .arg(r.table).arg(r.rowsWritten).arg(r.sourceRows).arg(r.destination);
    switch (r.status) {
    case TransferStatus::Done: return copied;
    case TransferStatus::Incomplete: return copied + QStringLiteral("; incomplete: ") + r.error;
    case TransferStatus::Cancelled: return copied + QStringLiteral("; cancelled before the end");
    case TransferStatus::Failed: return copied + QStringLiteral("; failed: ") + r.error;
    case TransferStatus::NotStarted: return r.table + QStringLiteral(": not copied");
    }
    return copied;
}

} // namespace dv::tools
