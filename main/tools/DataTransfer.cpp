#include "main/tools/DataTransfer.h"

#include "main/sources/AdoTypes.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace dv::tools {

namespace {

bool isBinary(int t) { return t == 128 || t == 204 || t == 205; }
bool isBoolean(int t) { return t == 11; }
bool isInteger(int t) { return t == 2 || t == 3 || t == 16 || t == 17 || t == 18; }
bool isBigInteger(int t) { return t == 19 || t == 20 || t == 21; }
bool isDecimal(int t) { return t == 6 || t == 14 || t == 131 || t == 139; }

QString textType(const ColumnInfo &c, DbKind sourceKind, DbKind kind)
{
    const TransferTypes &types = RulesOf(kind).transfer;
    bool ok = false;
    int n = c.maxLength.toInt(&ok);
    // A source that does not hold values to their declared size (SQLite): keep them whole.
    const bool bounded = ok && n > 0 && n <= 4000 && RulesOf(sourceKind).holdsDeclaredLength;
    if (!bounded || (types.boundedTextLimit > 0 && n > types.boundedTextLimit))
        return QString::fromLatin1(types.longText);
    if (types.boundedTextClamp > 0) n = std::min(n, types.boundedTextClamp);
    return QString::fromLatin1(types.boundedText).arg(n);
}

// [+-]digits[.digits][e[+-]digits], or the same starting at the point (a final line break is
// allowed, as a regular expression's $ allows it). Called for every value of a number column.
bool isNumberText(const QString &t)
{
    auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const QChar *c = t.constData();
    const QChar *end = c + t.size();
    if (c != end && (*c == QLatin1Char('+') || *c == QLatin1Char('-'))) ++c;
    qsizetype digits = 0;
    for (; c != end && digit(*c); ++c) ++digits;
    if (c != end && *c == QLatin1Char('.'))
        for (++c; c != end && digit(*c); ++c) ++digits;
    if (digits == 0) return false;
    if (c != end && (*c == QLatin1Char('e') || *c == QLatin1Char('E'))) {
        ++c;
        if (c != end && (*c == QLatin1Char('+') || *c == QLatin1Char('-'))) ++c;
        qsizetype exponent = 0;
        for (; c != end && digit(*c); ++c) ++exponent;
        if (exponent == 0) return false;
    }
    return c == end || (c + 1 == end && *c == QLatin1Char('\n'));
}

// The parameter type a source column's values are written as (see TransferParam).
db::Param::Type valueType(int adoType, bool declaredDecimal)
{
    using T = db::Param::Type;
    if (declaredDecimal || isDecimal(adoType)) return T::Decimal;
    if (isBoolean(adoType)) return T::Boolean;
    if (isInteger(adoType) || isBigInteger(adoType)) return T::Integer;
    if (AdoTypeInfo(adoType).category == QLatin1String("Number")) return T::Double;
    if (adoType == 133) return T::Date;
    if (adoType == 134) return T::Time;
    if (adoType == 135 || adoType == 7) return T::DateTime;
    if (isBinary(adoType)) return T::Binary;
    return T::Text;
}

// A source value as a parameter of its column's type (`type` from valueType): typed when it reads
// as that type, else as text.
db::Param paramOf(const db::Value &v, db::Param::Type type)
{
    using T = db::Param::Type;
    switch (type) {
    case T::Decimal:
        if (v.isNull) return db::Param::null(T::Decimal);
        if (isNumberText(v.text)) return db::Param::ofDecimal(v.text);
        break;
    case T::Boolean:
        if (v.isNull) return db::Param::null(T::Boolean);
        if (v.text == QLatin1String("True") || v.text == QLatin1String("False")) return db::Param::ofBool(v.text == QLatin1String("True"));
        break;
    case T::Integer: {
        if (v.isNull) return db::Param::null(T::Integer);
        bool ok = false;
        const qint64 i = v.text.toLongLong(&ok);
        if (ok) return db::Param::ofInt(i);
        if (isNumberText(v.text)) return db::Param::ofDecimal(v.text);   // beyond 64 bits: the digits, exactly
        break;
    }
    case T::Double: {
        if (v.isNull) return db::Param::null(T::Double);
        bool ok = false;
        const double d = v.text.toDouble(&ok);
        if (ok && isNumberText(v.text)) return db::Param::ofDouble(d);
        break;
    }
    case T::Date:
    case T::Time:
    case T::DateTime:
        // Dates travel in their literal form, declared as dates, so no precision is lost.
        if (v.isNull) return db::Param::null(type);
        return db::Param::ofTextAs(type, v.text);
    case T::Binary:
        if (v.isNull) return db::Param::null(T::Binary);
        // The layer reads binary values as hex digits.
        if (v.text.size() % 2 == 0) {
            const QByteArray hex = v.text.toLatin1();
            const QByteArray bytes = QByteArray::fromHex(hex);
            if (bytes.toHex().compare(hex, Qt::CaseInsensitive) == 0) return db::Param::ofBinary(bytes);
        }
        break;
    default: break;
    }
    // Text, and any value that does not read as its column's type: the database decides.
    return v.isNull ? db::Param::null() : db::Param::ofText(v.text);
}

// numeric(p,s) of the kind when the declaration names a decimal type; "" otherwise.
QString decimalType(const DeclaredType &declared, DbKind kind)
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
    const TransferTypes &types = RulesOf(kind).transfer;
    const QString name = QString::fromLatin1(types.declaredDecimal);
    if (!types.declaredDecimalTakesScale) return name;
    return name + (known ? QStringLiteral("(%1,%2)").arg(p).arg(s) : QString::fromLatin1(types.unknownScale));
}

bool isDeclaredDecimal(const DeclaredType &declared) { return !decimalType(declared, DbKind::PostgreSql).isEmpty(); }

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
std::optional<QString> catalogName(db::Connection &c, DbKind kind, const QString &table)
{
    const QString bare = UnquoteName(table, kind);
    const QStringList names = ReadTableNames(c, kind);
    for (const QString &n : names)
        if (n == bare) return n;
    // Another letter case stands for a table only where no other table has it too (a server that
    // tells case apart may hold sec_orders and SEC_ORDERS side by side).
    std::optional<QString> found;
    for (const QString &n : names) {
        if (n.compare(bare, Qt::CaseInsensitive) != 0) continue;
        if (found) return std::nullopt;
        found = n;
    }
    return found;
}

// The source field a destination column takes: the one of the same name, else the only one
// differing from it in letter case alone; -1 when there is none (or no single one).
int sourceFieldOf(const db::Recordset &rs, const QString &column)
{
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.fieldName(i) == column) return i;
    int found = -1;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        if (rs.fieldName(i).compare(column, Qt::CaseInsensitive) != 0) continue;
        if (found >= 0) return -1;
        found = i;
    }
    return found;
}

struct ColumnPlan {
    QList<int> sourceField;       // source record-set field of each destination column
    QList<db::Param::Type> natural;   // the parameter type of a value that reads as its column's type
    QString table;                // the destination, quoted
    QString columns;              // "a, b", quoted
    QString insertHead;           // "INSERT INTO t (a, b) VALUES "
    QString rowMarks;             // "(?, ?)"
    int rowsPerStatement = 1;     // rows one insert carries: a statement per 100 rows, not per row
    bool arrays = false;          // PostgreSQL, table created here: a whole batch in one insert of arrays
    QStringList arrayTypes;       // of each column, then
    // The inserts, prepared once per table for each row count (or array types) they are used with.
    QHash<int, std::shared_ptr<db::Statement>> inserts;
    std::shared_ptr<db::Statement> arrayInsert;
};

// Rows per insert: a range at once while the statement keeps under 999 markers (the smallest
// limit among the drivers). Not more on PostgreSQL either: psqlODBC 13 drops the connection on
// statements of several thousand markers (7,000 of them in 1,000 rows did, here).
int rowsPerInsert(qsizetype columns) { return int(std::clamp<qsizetype>(999 / std::max<qsizetype>(1, columns), 1, kTransferRange)); }

// A transaction is committed once it holds this many rows or characters (and at the end).
constexpr qsizetype kCommitRows = 1000;
constexpr qsizetype kCommitChars = 4 << 20;
// Batches read ahead of the one being written.
constexpr qsizetype kBatchesAhead = 2;

// Whole ranges read from the source, as the values the destination is written with: one
// transaction's worth.
struct Batch {
    qsizetype rows = 0;
    // Row after row, in the destination columns' order (kept beside the arrays, to find the row a
    // failing batch stopped at).
    QList<db::Param> values;
    // One array literal per column, when the plan writes arrays and every value of the batch reads
    // as its column's type.
    QStringList arrays;
    long long lastId = 0;           // highest ID value of the ranges in it
    bool last = false;              // the walk ends with it
    std::exception_ptr error;       // the source failed here (no rows)
};

// Between the thread reading the source and the one writing the destination: holds a few
// batches, so that reading waits for a slow destination instead of filling memory.
class BatchQueue {
public:
    // False when the writer has stopped: the batch is dropped and the reader should end.
    bool push(Batch b)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stopped || qsizetype(m_batches.size()) < kBatchesAhead; });
        if (m_stopped) return false;
        m_batches.push_back(std::move(b));
        m_changed.notify_all();
        return true;
    }
    Batch pop()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_batches.empty(); });
        Batch b = std::move(m_batches.front());
        m_batches.pop_front();
        m_changed.notify_all();
        return b;
    }
    // Written batches go back to the reader, which allocated their values: freeing them there
    // keeps each thread's allocations on its own heap, and their buffers are used again.
    void recycle(Batch b)
    {
        std::lock_guard lock(m_mutex);
        m_spent.push_back(std::move(b));
    }
    std::optional<Batch> spent()
    {
        std::lock_guard lock(m_mutex);
        if (m_spent.empty()) return std::nullopt;
        Batch b = std::move(m_spent.front());
        m_spent.pop_front();
        return b;
    }
    void stop()
    {
        std::deque<Batch> dropped;
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_batches.swap(dropped);
        m_changed.notify_all();
    }
    bool stopped() const
    {
        std::lock_guard lock(m_mutex);
        return m_stopped;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_batches;
    std::deque<Batch> m_spent;
    bool m_stopped = false;
};

// The array type for a column of a table that already exists, from the type name its catalog
// gives: the column's own base type, so each element is read by that type's input and then fitted
// to the column (length, scale) as a bound value would be. Only built-in types whose input takes
// the text the value would be sent as; "" for any other pair (those batches go as rows).
QString existingArrayType(db::Param::Type natural, const QString &catalogType)
{
    using T = db::Param::Type;
    static const QHash<QString, QString> base = {
        {QStringLiteral("int2"), QStringLiteral("int2")},       {QStringLiteral("smallint"), QStringLiteral("int2")},
        {QStringLiteral("int4"), QStringLiteral("int4")},       {QStringLiteral("integer"), QStringLiteral("int4")},
        {QStringLiteral("int8"), QStringLiteral("int8")},       {QStringLiteral("bigint"), QStringLiteral("int8")},
        {QStringLiteral("numeric"), QStringLiteral("numeric")}, {QStringLiteral("decimal"), QStringLiteral("numeric")},
        {QStringLiteral("float4"), QStringLiteral("float4")},   {QStringLiteral("real"), QStringLiteral("float4")},
        {QStringLiteral("float8"), QStringLiteral("float8")},   {QStringLiteral("double precision"), QStringLiteral("float8")},
        {QStringLiteral("bool"), QStringLiteral("bool")},       {QStringLiteral("boolean"), QStringLiteral("bool")},
        {QStringLiteral("text"), QStringLiteral("text")},       {QStringLiteral("varchar"), QStringLiteral("varchar")},
        {QStringLiteral("character varying"), QStringLiteral("varchar")},
        {QStringLiteral("bpchar"), QStringLiteral("bpchar")},   {QStringLiteral("character"), QStringLiteral("bpchar")},
        {QStringLiteral("date"), QStringLiteral("date")},       {QStringLiteral("time"), QStringLiteral("time")},
        {QStringLiteral("timestamp"), QStringLiteral("timestamp")},
        {QStringLiteral("timestamptz"), QStringLiteral("timestamptz")},
        {QStringLiteral("bytea"), QStringLiteral("bytea")},
    };
    const QString t = base.value(catalogType.section(QLatin1Char('('), 0, 0).trimmed().toLower());
    if (t.isEmpty()) return {};
    auto in = [&](std::initializer_list<const char *> names) {
        for (const char *n : names)
            if (t == QLatin1String(n)) return true;
        return false;
    };
    bool fits = false;
    switch (natural) {
    // Text goes through the column type's input, as an untyped bound value does.
    case T::Text: fits = t != QLatin1String("bytea"); break;
    case T::Integer: fits = in({"int2", "int4", "int8", "numeric", "float4", "float8"}); break;
    case T::Double:
    case T::Decimal: fits = in({"numeric", "float4", "float8"}); break;
    case T::Boolean: fits = t == QLatin1String("bool"); break;
    case T::Date: fits = t == QLatin1String("date"); break;
    case T::Time: fits = t == QLatin1String("time"); break;
    case T::DateTime: fits = in({"timestamp", "timestamptz"}); break;
    case T::Binary: fits = t == QLatin1String("bytea"); break;
    default: break;
    }
    return fits ? t + QStringLiteral("[]") : QString();
}

// The array type a column's values travel in when a batch goes as one insert of arrays, for a
// column created here as `columnType`; "" when the pair is not one of those below. Each array type
// reads an element with the input of the column's own type (or of a wider one of the same family,
// cast to the column's exactly as a bound value of that type would be): the values arrive as they
// would in rows of bound values.
QString arrayType(db::Param::Type natural, const QString &columnType)
{
    using T = db::Param::Type;
    const QString base = columnType.section(QLatin1Char('('), 0, 0);
    auto is = [&](const char *name) { return base == QLatin1String(name); };
    switch (natural) {
    case T::Boolean: return is("boolean") ? QStringLiteral("boolean[]") : QString();
    case T::Integer: return is("integer") || is("bigint") ? QStringLiteral("bigint[]") : QString();
    case T::Double: return is("double precision") || is("real") ? base + QStringLiteral("[]") : QString();
    case T::Decimal: return is("numeric") ? QStringLiteral("numeric[]") : QString();
    case T::Date: return is("date") ? QStringLiteral("date[]") : QString();
    case T::Time: return is("time") ? QStringLiteral("time[]") : QString();
    case T::DateTime: return is("timestamp") ? QStringLiteral("timestamp[]") : QString();
    case T::Binary: return is("bytea") ? QStringLiteral("bytea[]") : QString();
    case T::Text: return is("text") || is("varchar") ? QStringLiteral("text[]") : QString();
    default: return {};
    }
}

// Appends a value to PostgreSQL's array literal: Null bare, anything else quoted, with quotes and
// backslashes escaped.
void appendElement(QString &out, const db::Param &p)
{
    using T = db::Param::Type;
    if (p.isNull()) {
        out += QLatin1String("NULL");
        return;
    }
    out += QLatin1Char('"');
    switch (p.type) {
    case T::Boolean: out += p.boolean ? QLatin1Char('t') : QLatin1Char('f'); break;
    case T::Integer:
    case T::Double: {
        // The shortest text that reads back as the same number.
        char digits[32];
        const auto r = p.type == T::Integer ? std::to_chars(digits, digits + sizeof digits, p.integer)
                                            : std::to_chars(digits, digits + sizeof digits, p.real);
        out += QLatin1String(digits, r.ptr - digits);
        break;
    }
    case T::Binary: out += QLatin1String("\\\\x") + QLatin1String(p.bytes.toHex()); break;
    default: {
        const QChar *c = p.text.constData();
        const QChar *end = c + p.text.size();
        const QChar *from = c;
        for (; c != end; ++c) {
            if (*c != QLatin1Char('"') && *c != QLatin1Char('\\')) continue;
            out.append(from, c - from);
            out += QLatin1Char('\\');
            from = c;
        }
        out.append(from, end - from);
        break;
    }
    }
    out += QLatin1Char('"');
}

// Where the walk over the source's ranges stands.
struct Walk {
    long long k = 1;            // the next range: IDs 100k-99 to 100k
    long long lastK = 0;
    qsizetype arrayRoom = 0;    // characters the last batch's arrays took, per column
    bool done() const { return k > lastK; }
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
    void readAll(const ColumnPlan &plan, Walk walk, BatchQueue &queue);
    void readBatch(const ColumnPlan &plan, Walk &walk, Batch &batch, const BatchQueue *queue = nullptr);
    long long readRange(long long k, const ColumnPlan &plan, Batch &batch, qsizetype &chars);
    long long nextRangeBefore(long long k, long long lastK);
    void writeBatch(const Batch &batch, ColumnPlan &plan);
    [[noreturn]] void raiseAtFailingRow(const Batch &batch, ColumnPlan &plan, const db::Error &failure);
    void writeArrays(const QStringList &arrays, ColumnPlan &plan);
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
    QHash<QString, QString> m_createdTypes;   // by lower-case name, when this transfer created the table
    QHash<QString, QString> m_existingTypes;  // the catalog's type names, by lower-case name, when it existed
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
    m_srcQuoted = QuotedName(m_srcTable, m_req.source.kind);
    m_idQuoted = QuotedName(m_srcColumns.columns[0].name, m_req.source.kind);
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
    const DbKind kind = m_req.destination.kind;
    QStringList defs;
    for (int i = 0; i < m_srcColumns.count; ++i) {
        const ColumnInfo &c = m_srcColumns.columns[i];
        const QString type = MapColumnType(c, m_req.source.kind, kind, m_declared.value(c.name.toLower()));
        m_createdTypes.insert(c.name.toLower(), type);
        QString d = QuotedName(c.name, kind) + QLatin1Char(' ') + type;
        if (i == 0) d += QStringLiteral(" NOT NULL PRIMARY KEY");
        else if (c.isNullable.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) d += QStringLiteral(" NOT NULL");
        defs << d;
    }
    m_dst.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(QuotedName(name, kind), defs.join(QStringLiteral(", "))));
    m_res.created = true;
    m_dstTable = name;
    m_res.destination = name;
    for (const ColumnInfo &c : m_srcColumns.columns) m_dstColumns << c.name;
}

void TableCopy::prepareDestination()
{
    const DbKind kind = m_req.destination.kind;
    const QString wanted = UnquoteName(m_res.destination, kind);
    std::optional<QString> existing = catalogName(m_dst, kind, wanted);
    if (existing && m_req.source.name == m_req.destination.name && existing->compare(m_srcTable, Qt::CaseInsensitive) == 0)
        throw db::Error(db::kStatementError, QStringLiteral("%1 is the source table itself; pick another destination.").arg(m_srcTable));
    if (existing && m_req.dropTableFirst) {
        m_dst.execute(QStringLiteral("DROP TABLE %1").arg(QuotedName(*existing, kind)));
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
    if (RulesOf(kind).transfer.rowArrays) {   // the arrays take the existing columns' types
        const QHash<QString, DeclaredType> declared = declaredTypes(m_dst, m_dstTable);
        for (auto it = declared.cbegin(); it != declared.cend(); ++it) m_existingTypes.insert(it.key(), it->typeName);
    }
}

ColumnPlan TableCopy::planFor(const db::Recordset &rs) const
{
    ColumnPlan plan;
    QStringList names, createdTypes;
    bool idMatched = false;
    for (const QString &d : m_dstColumns) {
        const int f = sourceFieldOf(rs, d);
        if (f < 0) continue;
        if (f == 0) idMatched = true;
        plan.sourceField << f;
        plan.natural << valueType(rs.fieldAdoType(f), isDeclaredDecimal(m_declared.value(rs.fieldName(f).toLower())));
        names << QuotedName(d, m_req.destination.kind);
        createdTypes << (m_res.created ? m_createdTypes.value(d.toLower()) : m_existingTypes.value(d.toLower()));
    }
    if (!idMatched)
        throw db::Error(db::kStatementError, QStringLiteral("The destination table %1 has no column %2.")
                                                 .arg(m_dstTable, rs.fieldName(0)));
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    plan.table = QuotedName(m_dstTable, m_req.destination.kind);
    plan.columns = names.join(QStringLiteral(", "));
    plan.insertHead = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(plan.table, plan.columns);
    plan.rowMarks = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    plan.rowsPerStatement = rowsPerInsert(names.size());
    // Arrays only where the column types are known. In a table of another's making psqlODBC would
    // leave most bound values untyped, for the server to read with the column's own type: the
    // arrays are of that type, so each element is read the same way.
    plan.arrays = RulesOf(m_req.destination.kind).transfer.rowArrays;
    for (qsizetype i = 0; plan.arrays && i < names.size(); ++i) {
        const QString type = m_res.created ? arrayType(plan.natural[i], createdTypes[i])
                                           : existingArrayType(plan.natural[i], createdTypes[i]);
        plan.arrayTypes << type;
        if (type.isEmpty()) plan.arrays = false;
    }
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

// The whole batch in one statement: each column's values as one array parameter, unnested by the
// server (one execution instead of one per 100 rows, and no per-value parameter).
void TableCopy::writeArrays(const QStringList &arrays, ColumnPlan &plan)
{
    const qsizetype columns = plan.sourceField.size();
    std::shared_ptr<db::Statement> &st = plan.arrayInsert;
    if (!st) {
        QStringList casts;
        for (qsizetype i = 0; i < columns; ++i)
            casts << QStringLiteral("unnest(CAST(? AS %1))").arg(plan.arrayTypes[i]);
        st = m_dst.prepare(QStringLiteral("INSERT INTO %1 (%2) SELECT %3").arg(plan.table, plan.columns, casts.join(QStringLiteral(", "))));
    }
    QList<db::Param> values;
    values.reserve(columns);
    for (const QString &a : arrays) values << db::Param::ofText(a);
    st->bind(values);
    st->execute();
}

void TableCopy::writeBatch(const Batch &batch, ColumnPlan &plan)
{
    const qsizetype columns = plan.sourceField.size();
    m_dst.beginTransaction();
    try {
        if (!batch.arrays.isEmpty()) {
            writeArrays(batch.arrays, plan);
        } else {
            // Each full statement runs on its own: psqlODBC would turn a parameter array into one
            // statement text per set with the values inlined, which its server parses again each
            // time; a prepared statement is parsed once.
            const int per = plan.rowsPerStatement;
            for (qsizetype at = 0; at < batch.rows; at += per) {
                const int n = int(std::min<qsizetype>(per, batch.rows - at));
                db::Statement &insert = insertFor(plan, n);
                insert.bind(batch.values.mid(at * columns, n * columns));
                insert.execute();
            }
        }
        m_dst.commit();
    } catch (const db::Error &e) {
        m_dst.rollback();   // also when the server is gone: nothing of it was committed either way
        // The database refused the batch (a duplicate key, a value its column cannot take): say
        // which row. Not when the connection failed: every row would fail the same way.
        if (e.number() == db::kStatementError && batch.rows > 0) raiseAtFailingRow(batch, plan, e);
        throw;
    } catch (...) {
        m_dst.rollback();
        throw;
    }
}

// How a value is shown in a message: its text, or Null.
QString shownValue(const db::Param &p)
{
    using T = db::Param::Type;
    switch (p.type) {
    case T::Null: return QStringLiteral("Null");
    case T::Boolean: return p.boolean ? QStringLiteral("True") : QStringLiteral("False");
    case T::Integer: return QString::number(p.integer);
    case T::Double: return QString::number(p.real, 'g', 17);
    default: return p.text.left(100);
    }
}

// Runs the failed batch again row by row, in a transaction that is then rolled back, and throws
// the database's own message for the first row it refuses, with that row's ID. When no single row
// fails, the batch's own error stands.
void TableCopy::raiseAtFailingRow(const Batch &batch, ColumnPlan &plan, const db::Error &failure)
{
    const qsizetype columns = plan.sourceField.size();
    if (batch.values.size() != batch.rows * columns) throw failure;
    const qsizetype idColumn = plan.sourceField.indexOf(0);
    std::optional<db::Error> refused;
    qsizetype at = 0;
    try {
        m_dst.beginTransaction();
        db::Statement &one = insertFor(plan, 1);
        for (; at < batch.rows && !refused; ++at) {
            try {
                one.bind(batch.values.mid(at * columns, columns));
                one.execute();
            } catch (const db::Error &e) {
                if (e.number() != db::kStatementError) throw;
                refused = e;
            }
        }
    } catch (const db::Error &) {
        m_dst.rollback();
        throw failure;
    }
    m_dst.rollback();
    if (!refused) throw failure;
    const QString id = idColumn >= 0 ? shownValue(batch.values.at((at - 1) * columns + idColumn)) : QString::number(at);
    throw db::Error(refused->number(),
                    QStringLiteral("The row with ID %1 was refused: %2").arg(id, refused->description()),
                    refused->sqlState());
}

// Reads one range into the batch, converted to the values it is written with; returns how many
// rows it held.
long long TableCopy::readRange(long long k, const ColumnPlan &plan, Batch &batch, qsizetype &chars)
{
    auto rs = m_src.openRecordset(RangeSelectSql(m_srcQuoted, m_idQuoted, k));
    const qsizetype columns = plan.sourceField.size();
    long long n = 0;
    for (; !rs->eof(); rs->moveNext(), ++n) {
        for (qsizetype i = 0; i < columns; ++i) {
            const db::Value v = rs->value(plan.sourceField[i]);
            chars += v.text.size();
            batch.values << paramOf(v, plan.natural[i]);
            if (batch.arrays.isEmpty()) continue;
            const db::Param &p = batch.values.constLast();
            if (!p.isNull() && p.type != plan.natural[i]) {
                batch.arrays.clear();   // the batch goes as rows of values
                continue;
            }
            QString &a = batch.arrays[i];
            a += batch.rows ? QLatin1Char(',') : QLatin1Char('{');
            appendElement(a, p);
        }
        ++batch.rows;
    }
    m_res.rowsRead += n;
    return n;
}

// An empty batch for the plan, in the room of a written one when there is one.
Batch newBatch(const ColumnPlan &plan, qsizetype arrayRoom, std::optional<Batch> spent)
{
    const qsizetype columns = plan.sourceField.size();
    Batch b;
    if (spent) {
        b.values = std::move(spent->values);
        b.values.clear();   // keeps its room
    }
    b.values.reserve(kCommitRows * columns);
    if (plan.arrays) {
        b.arrays.resize(columns);
        for (QString &a : b.arrays) a.reserve(arrayRoom);
    }
    return b;
}

// Reads whole ranges into the (empty) batch until it is due: at about 1,000 rows, or 4M
// characters, or at the walk's end. Gives up between ranges once the queue's writer has stopped.
void TableCopy::readBatch(const ColumnPlan &plan, Walk &walk, Batch &batch, const BatchQueue *queue)
{
    qsizetype chars = 0;
    for (;; ++walk.k) {
        if (queue && queue->stopped()) return;
        const long long n = readRange(walk.k, plan, batch, chars);
        if (n == 0) walk.k = nextRangeBefore(walk.k, walk.lastK);
        if (batch.rows >= kCommitRows || chars >= kCommitChars || walk.k == walk.lastK) break;
    }
    batch.lastId = std::min(walk.k * kTransferRange, m_maxId);
    batch.last = walk.k == walk.lastK;
    ++walk.k;
    if (!batch.arrays.isEmpty() && batch.rows > 0) {
        for (QString &a : batch.arrays) {
            a += QLatin1Char('}');
            walk.arrayRoom = std::max(walk.arrayRoom, a.size());
        }
    } else {
        batch.arrays.clear();
    }
}

// The walk over the source, on its own thread: batches into the queue, the last one marked (or
// the error that ended the walk). Stops early when the writer has stopped.
void TableCopy::readAll(const ColumnPlan &plan, Walk walk, BatchQueue &queue)
{
    try {
        while (!walk.done() && !queue.stopped()) {
            Batch batch = newBatch(plan, walk.arrayRoom, queue.spent());
            readBatch(plan, walk, batch, &queue);
            if (!queue.push(std::move(batch))) return;
        }
    } catch (...) {
        Batch failed;
        failed.error = std::current_exception();
        queue.push(std::move(failed));
    }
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
    const long long lastK = (m_maxId + kTransferRange - 1) / kTransferRange;
    if (lastK > 0) {
        // The plan needs the source's fields: read them from a statement that returns no rows.
        auto rs = m_src.openRecordset(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(m_srcQuoted));
        ColumnPlan plan = planFor(*rs);
        rs.reset();
        Walk walk;
        walk.lastK = lastK;
        // The source is read on a thread of its own while this one writes: two connections are
        // independent, and either side mostly waits for its driver or server. From here on only
        // the reader uses the source connection, until it is joined. One connection for both
        // sides reads and writes in turn on this thread.
        const bool inTurn = &m_src == &m_dst;
        BatchQueue queue;
        std::thread reader;
        if (!inTurn) reader = std::thread([&, walk] { readAll(plan, walk, queue); });
        struct Joined {
            BatchQueue &queue;
            std::thread &thread;
            ~Joined()
            {
                queue.stop();
                if (thread.joinable()) thread.join();
            }
        } joined{queue, reader};
        std::optional<Batch> spent;
        for (;;) {
            Batch batch;
            if (inTurn) {
                batch = newBatch(plan, walk.arrayRoom, std::move(spent));
                readBatch(plan, walk, batch);
            } else {
                batch = queue.pop();
                if (batch.error) std::rethrow_exception(batch.error);
            }
            if (batch.rows > 0) {
                writeBatch(batch, plan);
                m_res.rowsWritten += batch.rows;
            }
            const long long lastId = batch.lastId;
            const bool last = batch.last;
            if (inTurn) spent = std::move(batch);
            else queue.recycle(std::move(batch));
            // Progress and the cancel check follow each commit: a cancel keeps what was committed.
            if (!report(lastId)) return false;
            if (last) break;
        }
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

QString MapColumnType(const ColumnInfo &c, DbKind sourceKind, DbKind kind, const DeclaredType &declared)
{
    const int t = c.dataType;
    const TransferTypes &types = RulesOf(kind).transfer;
    if (const QString d = decimalType(declared, kind); !d.isEmpty() && !isBoolean(t) && !isInteger(t) && !isBigInteger(t))
        return d;
    if (isBoolean(t)) return QString::fromLatin1(types.boolean);
    if (isInteger(t)) return QString::fromLatin1(types.integer);
    if (isBigInteger(t)) return QString::fromLatin1(types.bigInteger);
    if (t == 4) return QString::fromLatin1(types.single);
    if (t == 5) return QString::fromLatin1(types.dbl);
    if (isDecimal(t)) return QString::fromLatin1(types.decimal);
    if (t == 133) return QString::fromLatin1(types.date);
    if (t == 134) return QString::fromLatin1(types.time);
    if (t == 7 || t == 135) return QString::fromLatin1(types.timestamp);
    if (isBinary(t)) return QString::fromLatin1(types.binary);
    if (c.category == QLatin1String("Number")) return QString::fromLatin1(types.otherNumber);
    return textType(c, sourceKind, kind);
}

db::Param TransferParam(const db::Value &v, int adoType, bool declaredDecimal)
{
    return paramOf(v, valueType(adoType, declaredDecimal));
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
        r.destination = t.destination.isEmpty() ? UnquoteName(t.source, request.source.kind) : t.destination;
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
