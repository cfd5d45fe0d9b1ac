#include "main/tools/DataTransfer.h"

#include "main/startup/sources/AdoTypes.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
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

// Several rows in one INSERT … VALUES (…), (…): fewer round trips where the kind accepts it.
bool multiRowInsert(const QString &kind)
{
    return isKind(kind, "PostgreSQL") || isKind(kind, "SQLite") || isKind(kind, "MySQL") || isKind(kind, "SQL Server");
}

QString beginSql(const QString &kind)
{
    if (isKind(kind, "PostgreSQL") || isKind(kind, "SQLite")) return QStringLiteral("BEGIN");
    if (isKind(kind, "MySQL")) return QStringLiteral("START TRANSACTION");
    if (isKind(kind, "SQL Server")) return QStringLiteral("BEGIN TRANSACTION");
    return {};   // no explicit transaction statement: each insert commits on its own
}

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

const QRegularExpression &hexPattern()
{
    static const QRegularExpression re(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    return re;
}

QString quotedText(const QString &text, const QString &kind)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (isKind(kind, "MySQL")) {
        t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        return QLatin1Char('\'') + t + QLatin1Char('\'');
    }
    if (isKind(kind, "PostgreSQL")) {
        // The escape form means the same whatever standard_conforming_strings says.
        if (!t.contains(QLatin1Char('\\'))) return QLatin1Char('\'') + t + QLatin1Char('\'');
        t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        return QStringLiteral("E'") + t + QLatin1Char('\'');
    }
    if (isKind(kind, "SQL Server")) return QStringLiteral("N'") + t + QLatin1Char('\'');
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString binaryLiteral(const QString &hex, const QString &kind)
{
    if (isKind(kind, "PostgreSQL")) return QStringLiteral("'\\x%1'::bytea").arg(hex);
    if (isKind(kind, "SQL Server")) return QStringLiteral("0x") + (hex.isEmpty() ? QStringLiteral("0") : hex);
    if (isKind(kind, "Oracle")) return QStringLiteral("HEXTORAW('%1')").arg(hex);
    return QStringLiteral("X'%1'").arg(hex);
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
    QList<int> adoType;           // the source column's type (decides the literal)
    QString insertHead;           // "INSERT INTO t (a, b) VALUES "
};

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
    long long copyRange(long long k, const ColumnPlan &plan);
    long long nextRangeBefore(long long k, long long lastK);
    void writeRows(const QList<QList<db::Value>> &rows, const ColumnPlan &plan);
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
};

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
        names << QuoteIdentifier(d, m_req.destination.kind);
    }
    if (!idMatched)
        throw db::Error(db::kStatementError, QStringLiteral("The destination table %1 has no column %2.")
                                                 .arg(m_dstTable, rs.fieldName(0)));
    plan.insertHead = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                          .arg(QuoteIdentifier(m_dstTable, m_req.destination.kind), names.join(QStringLiteral(", ")));
    return plan;
}

void TableCopy::writeRows(const QList<QList<db::Value>> &rows, const ColumnPlan &plan)
{
    const QString &kind = m_req.destination.kind;
    const qsizetype perStatement = multiRowInsert(kind) ? 100 : 1;
    const QString begin = beginSql(kind);
    if (!begin.isEmpty()) m_dst.execute(begin);
    try {
        for (qsizetype at = 0; at < rows.size(); at += perStatement) {
            QString sql = plan.insertHead;
            for (qsizetype r = at; r < std::min(rows.size(), at + perStatement); ++r) {
                if (r > at) sql += QStringLiteral(", ");
                sql += QLatin1Char('(');
                for (qsizetype i = 0; i < plan.sourceField.size(); ++i) {
                    if (i) sql += QStringLiteral(", ");
                    sql += SqlLiteral(rows[r][plan.sourceField[i]], plan.adoType[i], kind);
                }
                sql += QLatin1Char(')');
            }
            m_dst.execute(sql);
        }
        if (!begin.isEmpty()) m_dst.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        if (!begin.isEmpty()) {
            try {
                m_dst.execute(QStringLiteral("ROLLBACK"));
            } catch (const db::Error &) {
                // The connection may be gone with the server; the range was not committed either way.
            }
        }
        throw;
    }
}

long long TableCopy::copyRange(long long k, const ColumnPlan &plan)
{
    QList<QList<db::Value>> rows;
    {
        auto rs = m_src.openRecordset(RangeSelectSql(m_srcQuoted, m_idQuoted, k));
        for (; !rs->eof(); rs->moveNext()) {
            QList<db::Value> row;
            row.reserve(rs->fieldCount());
            for (int i = 0; i < rs->fieldCount(); ++i) row << rs->value(i);
            rows << row;
        }
    }
    m_res.rowsRead += rows.size();
    if (!rows.isEmpty()) writeRows(rows, plan);
    m_res.rowsWritten += rows.size();
    return rows.size();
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
        const long long n = copyRange(k, *plan);
        if (n == 0) k = nextRangeBefore(k, lastK);
        if ((n > 0 || k == lastK) && !report(std::min(k * kTransferRange, m_maxId))) return false;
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

QString SqlLiteral(const db::Value &v, int adoType, const QString &kind)
{
    if (v.isNull) return QStringLiteral("NULL");
    if (isBoolean(adoType)) {
        const bool on = v.text == QLatin1String("True");
        if (!on && v.text != QLatin1String("False")) return quotedText(v.text, kind);
        if (isKind(kind, "PostgreSQL")) return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        if (isKind(kind, "Access")) return on ? QStringLiteral("True") : QStringLiteral("False");
        return on ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (isBinary(adoType) && hexPattern().match(v.text).hasMatch()) return binaryLiteral(v.text, kind);
    const AdoType info = AdoTypeInfo(adoType);
    if (info.category == QLatin1String("Number") && numberPattern().match(v.text).hasMatch()) return v.text;
    return quotedText(v.text, kind);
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
