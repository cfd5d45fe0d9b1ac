// Prepared statements with bound parameters, and transactions, over unixODBC. A batch goes to
// the driver as one parameter array per chunk, so a thousand inserts cost a few round trips;
// each parameter is bound with the C type of its values (text in the driver's own width).
#include "platform/dataaccess/ConnectionImpl.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace dv::db {

using namespace detail;

namespace {

// A chunk's parameter buffers are kept under this size; a row alone may exceed it.
constexpr qsizetype kChunkBytes = 8 << 20;
// Binary values longer than this many bytes are declared SQL_LONGVARBINARY instead of
// SQL_VARBINARY (see plan).
constexpr SQLULEN kLongText = 4000;     // longer text is declared as a long type
constexpr SQLULEN kLongBinary = 8000;

// How one parameter is bound over the rows of a chunk.
struct Binding {
    // The C type of the buffer; plan picks it from the first non-null value, or text when the rows
    // disagree or are all null.
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    // Characters for text, total digits for decimals, bytes for binary, or the display width of
    // dates, times and doubles.
    SQLULEN columnSize = 1;
    SQLSMALLINT digits = 0;
    SQLLEN element = 1;              // bytes per row in the buffer
    // Tells fill to render each value through textForm rather than use its own text.
    bool mixed = false;              // the rows' values differ in type: all go as text
    std::vector<char> buffer;
    std::vector<SQLLEN> indicators;

    // Binds the same as `o` did with the buffers `data` and `ind`: same types and sizes.
    bool sameAs(const Binding &o, const char *data, const SQLLEN *ind) const
    {
        return cType == o.cType && sqlType == o.sqlType && columnSize == o.columnSize && digits == o.digits
               && element == o.element && buffer.data() == data && indicators.data() == ind;
    }
};

// A value whose own text is what gets sent: real text, or a literal made by asLiteral.
bool isTextForm(const Param &p)
{
    return p.type == Param::Type::Text || p.asText;
}

// The text a value is sent as when a parameter's rows do not share one C type.
QString textForm(const Param &p)
{
    // A Date, Time or DateTime that already carries literal text falls through to p.text below.
    switch (p.type) {
    case Param::Type::Boolean: return p.boolean ? QStringLiteral("1") : QStringLiteral("0");
    case Param::Type::Integer: return QString::number(p.integer);
    // Seventeen significant digits are enough for the text to read back as the same double.
    case Param::Type::Double: return QString::number(p.real, 'g', 17);
    case Param::Type::Date: if (!p.asText) return p.date.toString(Qt::ISODate); break;
    case Param::Type::Time: if (!p.asText) return p.time.toString(QStringLiteral("HH:mm:ss.zzz")); break;
    case Param::Type::DateTime:
        if (!p.asText) return p.date.toString(Qt::ISODate) + QLatin1Char(' ') + p.time.toString(QStringLiteral("HH:mm:ss.zzz"));
        break;
    // Binary becomes hex digits, e.g. bytes 0x0A 0xFF → "0aff".
    case Param::Type::Binary: return QString::fromLatin1(p.bytes.toHex());
    default: break;
    }
    return p.text;
}

bool isAscii(const QString &t)
{
    for (QChar c : t)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// Bytes of the text in UTF-8 (without converting the common all-ASCII text).
SQLULEN utf8Size(const QString &t) { return isAscii(t) ? SQLULEN(t.size()) : SQLULEN(t.toUtf8().size()); }

// Text and any other type land in the default: SQL_WVARCHAR when the driver takes wide text.
SQLSMALLINT sqlTypeOf(Param::Type t, bool wide)
{
    switch (t) {
    case Param::Type::Boolean: return SQL_BIT;
    case Param::Type::Integer: return SQL_BIGINT;
    case Param::Type::Double: return SQL_DOUBLE;
    case Param::Type::Decimal: return SQL_DECIMAL;
    case Param::Type::Date: return SQL_TYPE_DATE;
    case Param::Type::Time: return SQL_TYPE_TIME;
    case Param::Type::DateTime: return SQL_TYPE_TIMESTAMP;
    case Param::Type::Binary: return SQL_VARBINARY;
    default: return wide ? SQL_WVARCHAR : SQL_VARCHAR;
    }
}

// Digits before and after the point of a decimal text ("-12.50" → 4, 2).
void decimalShape(const QString &t, SQLULEN *precision, SQLSMALLINT *scale)
{
    SQLULEN digits = 0;
    SQLSMALLINT after = 0;
    bool point = false;
    for (QChar c : t) {
        // The exponent is ignored, so "1.5e3" counts as 2 digits with 1 after the point.
        if (c == QLatin1Char('e') || c == QLatin1Char('E')) break;
        if (c == QLatin1Char('.')) point = true;
        else if (c.isDigit()) {
            ++digits;
            if (point) ++after;
        }
    }
    *precision = std::max<SQLULEN>(*precision, std::max<SQLULEN>(digits, 1));
    *scale = std::max(*scale, after);
}

// The binding of parameter `col` for `rows`: the C type its values share (text when they differ).
Binding plan(const QList<QList<Param>> &rows, qsizetype from, qsizetype to, int col, bool wide)
{
    Binding b;
    const Param *first = nullptr;
    bool mixed = false;
    // Finds the first non-null row; nulls never make a parameter mixed.
    for (qsizetype r = from; r < to; ++r) {
        const Param &p = rows[r][col];
        if (p.isNull()) continue;
        if (!first) first = &p;
        else if (p.type != first->type || p.asText != first->asText) mixed = true;
    }
    b.mixed = mixed;
    // With every row null, the parameter is declared with the type the first row says it should
    // have.
    const Param::Type declared = first ? first->type : rows[from][col].declaredAs;
    b.sqlType = mixed ? sqlTypeOf(Param::Type::Text, wide) : sqlTypeOf(declared, wide);
    const bool text = mixed || !first || isTextForm(*first);
    if (text) {
        // Text in the driver's width; decimals and the literal forms are plain ASCII.
        const bool narrow = !mixed && first && first->asText;
        // Literal forms stay narrow even on a wide driver; otherwise the width follows the driver.
        b.cType = narrow || !wide ? SQL_C_CHAR : SQL_C_WCHAR;
        const SQLLEN unit = b.cType == SQL_C_WCHAR ? 2 : 1;
        SQLULEN chars = 1;
        for (qsizetype r = from; r < to; ++r) {
            const Param &p = rows[r][col];
            if (p.isNull()) continue;
            const QString t = mixed ? textForm(p) : p.text;
            // Wide text counts UTF-16 units, narrow text UTF-8 bytes: "é" is 1 wide but 2 narrow.
            const SQLULEN n = unit == 2 ? SQLULEN(t.size()) : utf8Size(t);
            chars = std::max(chars, n);
            if (!mixed && first->type == Param::Type::Decimal) decimalShape(t, &b.columnSize, &b.digits);
        }
        // Decimals keep the precision and scale worked out by decimalShape, not the text length.
        if (b.sqlType == SQL_DECIMAL) {
            b.columnSize = std::max<SQLULEN>(b.columnSize, 1);
        } else {
            b.columnSize = chars;
            // The fraction digits follow the text length past "YYYY-MM-DD HH:MM:SS." (20 chars): a
            // 23-char value gives 3, capped at 6.
            if (b.sqlType == SQL_TYPE_TIMESTAMP || b.sqlType == SQL_TYPE_TIME) b.digits = SQLSMALLINT(std::min<SQLULEN>(6, chars > 19 ? chars - 20 : 0));
            if (b.sqlType == SQL_VARCHAR && chars > kLongText) b.sqlType = SQL_LONGVARCHAR;
            if (b.sqlType == SQL_WVARCHAR && chars > kLongText) b.sqlType = SQL_WLONGVARCHAR;
        }
        // One extra unit for the terminator: 5 wide characters take (5 + 1) * 2 = 12 bytes per
        // row.
        b.element = SQLLEN(chars + 1) * unit;
        return b;
    }
    switch (first->type) {
    case Param::Type::Boolean: b.cType = SQL_C_BIT; b.element = 1; break;
    case Param::Type::Integer: b.cType = SQL_C_SBIGINT; b.element = sizeof(SQLBIGINT); break;
    case Param::Type::Double: b.cType = SQL_C_DOUBLE; b.element = sizeof(SQLDOUBLE); b.columnSize = 15; break;
    case Param::Type::Date: b.cType = SQL_C_TYPE_DATE; b.element = sizeof(SQL_DATE_STRUCT); b.columnSize = 10; break;
    case Param::Type::Time: b.cType = SQL_C_TYPE_TIME; b.element = sizeof(SQL_TIME_STRUCT); b.columnSize = 8; break;
    case Param::Type::DateTime: {
        b.cType = SQL_C_TYPE_TIMESTAMP;
        b.element = sizeof(SQL_TIMESTAMP_STRUCT);
        bool fraction = false;
        for (qsizetype r = from; r < to; ++r)
            if (!rows[r][col].isNull() && rows[r][col].time.msec() != 0) fraction = true;
        // 23 is the length of "YYYY-MM-DD HH:MM:SS.fff" and 19 the same without the fraction; one
        // row with milliseconds widens the whole chunk.
        b.columnSize = fraction ? 23 : 19;
        b.digits = fraction ? 3 : 0;
        break;
    }
    case Param::Type::Binary: {
        b.cType = SQL_C_BINARY;
        SQLULEN n = 1;
        for (qsizetype r = from; r < to; ++r)
            if (!rows[r][col].isNull()) n = std::max<SQLULEN>(n, SQLULEN(rows[r][col].bytes.size()));
        b.columnSize = n;
        // Binary has no terminator, so each slot is exactly as wide as the longest value.
        b.element = SQLLEN(n);
        if (n > kLongBinary) b.sqlType = SQL_LONGVARBINARY;
        break;
    }
    default: break;
    }
    return b;
}

// Writes row `r`'s value into slot `slot` of the binding's buffer.
void fill(Binding &b, qsizetype slot, const Param &p)
{
    const bool mixed = b.mixed;
    // Slots count from the chunk's first row, so `slot` is the row index minus `from`.
    char *at = b.buffer.data() + slot * b.element;
    if (p.isNull()) {
        // A null writes only the indicator; the slot's bytes are left as they were.
        b.indicators[slot] = SQL_NULL_DATA;
        return;
    }
    switch (b.cType) {
    case SQL_C_WCHAR: {
        const QString t = mixed ? textForm(p) : p.text;
        // This fits because plan sized the element from the same text's length plus one unit for
        // the terminator.
        std::memcpy(at, t.utf16(), size_t(t.size()) * 2);
        std::memset(at + t.size() * 2, 0, 2);
        b.indicators[slot] = SQLLEN(t.size()) * 2;
        return;
    }
    case SQL_C_CHAR: {
        const QString &t = mixed ? textForm(p) : p.text;
        if (isAscii(t)) {
            // All-ASCII text is narrowed character by character, skipping the UTF-8 conversion.
            for (qsizetype i = 0; i < t.size(); ++i) at[i] = char(t[i].unicode());
            at[t.size()] = 0;
            b.indicators[slot] = SQLLEN(t.size());
            return;
        }
        const QByteArray u = t.toUtf8();
        std::memcpy(at, u.constData(), size_t(u.size()));
        at[u.size()] = 0;
        b.indicators[slot] = SQLLEN(u.size());
        return;
    }
    case SQL_C_BIT: *reinterpret_cast<unsigned char *>(at) = p.boolean ? 1 : 0; break;
    case SQL_C_SBIGINT: { const SQLBIGINT v = p.integer; std::memcpy(at, &v, sizeof v); break; }
    case SQL_C_DOUBLE: { const SQLDOUBLE v = p.real; std::memcpy(at, &v, sizeof v); break; }
    case SQL_C_TYPE_DATE: {
        SQL_DATE_STRUCT v{SQLSMALLINT(p.date.year()), SQLUSMALLINT(p.date.month()), SQLUSMALLINT(p.date.day())};
        std::memcpy(at, &v, sizeof v);
        break;
    }
    case SQL_C_TYPE_TIME: {
        SQL_TIME_STRUCT v{SQLUSMALLINT(p.time.hour()), SQLUSMALLINT(p.time.minute()), SQLUSMALLINT(p.time.second())};
        std::memcpy(at, &v, sizeof v);
        break;
    }
    case SQL_C_TYPE_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT v{SQLSMALLINT(p.date.year()), SQLUSMALLINT(p.date.month()), SQLUSMALLINT(p.date.day()),
                               SQLUSMALLINT(p.time.hour()), SQLUSMALLINT(p.time.minute()), SQLUSMALLINT(p.time.second()),
                               SQLUINTEGER(p.time.msec()) * 1000000u};
        std::memcpy(at, &v, sizeof v);
        break;
    }
    case SQL_C_BINARY:
        std::memcpy(at, p.bytes.constData(), size_t(p.bytes.size()));
        b.indicators[slot] = SQLLEN(p.bytes.size());
        return;
    default: break;
    }
    // Fixed-size values need no length; any indicator other than SQL_NULL_DATA marks them as not
    // null.
    b.indicators[slot] = 0;
}

// SQLite keeps dates as text: sqliteodbc writes a bound timestamp with ".000" appended, so the
// layer sends it the literal form instead, which it stores as given.
Param asLiteral(const Param &p)
{
    if (p.asText) return p;
    const QString time = p.time.toString(p.time.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
    switch (p.type) {
    case Param::Type::Date: return Param::ofTextAs(p.type, p.date.toString(Qt::ISODate));
    case Param::Type::Time: return Param::ofTextAs(p.type, time);
    case Param::Type::DateTime: return Param::ofTextAs(p.type, p.date.toString(Qt::ISODate) + QLatin1Char(' ') + time);
    default: return p;
    }
}

} // namespace

// Every statement is listed in its connection's `statements`, so closing the connection can
// release the handle before the connection goes.
struct Statement::Impl {
    Connection::Impl *conn = nullptr;
    SQLHSTMT stmt = nullptr;
    int parameterCount = 0;
    // Once false, each row of a batch runs in its own SQLExecute.
    bool arrays = true;          // the driver takes parameter arrays (found out on the first batch)
    // The values of the next execute or addBatch, one per parameter in order, converted by bind
    // for SQLite.
    QList<Param> bound;
    // Rows queued by addBatch, each a copy of `bound` at that moment.
    QList<QList<Param>> pending;
    // The parameters as the driver holds them, buffers included: kept between executions, so a
    // statement run again and again allocates nothing and binds again only what changed.
    std::vector<Binding> bindings;
    std::vector<bool> driverBound;   // bindings[c] is what the driver holds for parameter c
    // One entry per row of the last execution; the driver writes each row's outcome here.
    std::vector<SQLUSMALLINT> status;

    ~Impl() { release(); }
    // Safe to call twice: clearing `conn` makes the second call return at once.
    void release() noexcept
    {
        if (!conn) return;
        if (stmt) {
            conn->end(stmt);
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
            stmt = nullptr;
        }
        auto &v = conn->statements;
        // Unregisters from the connection so detachStatements never reaches a freed Impl.
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        conn = nullptr;
    }
    void requireOpen() const
    {
        // Also the case after the connection has released this statement through detachStatements.
        if (!conn || !stmt) throw Error(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    }
    long long run(qsizetype from, qsizetype to, const QList<QList<Param>> &rows);
    long long runChunked(const QList<QList<Param>> &rows);
    long long finish();
};

void Connection::Impl::detachStatements() noexcept
{
    // Iterates a copy because each release erases itself from `statements`.
    for (Statement::Impl *s : std::vector<Statement::Impl *>(statements)) s->release();
    statements.clear();
}

// Rows [from, to) in one SQLExecute; returns the records affected the driver reports.
long long Statement::Impl::run(qsizetype from, qsizetype to, const QList<QList<Param>> &rows)
{
    const qsizetype n = to - from;
    // Parameters bound for the first time start with driverBound false, so they are always bound.
    bindings.resize(size_t(parameterCount));
    driverBound.resize(size_t(parameterCount), false);
    for (int c = 0; c < parameterCount; ++c) {
        Binding &kept = bindings[size_t(c)];
        // The old buffer addresses are taken before the swap, so sameAs can tell whether resizing
        // moved them.
        const char *keptData = kept.buffer.data();
        const SQLLEN *keptInd = kept.indicators.data();
        Binding b = plan(rows, from, to, c, conn->text.wide);
        // The last execution's buffers, grown when they are too small.
        b.buffer.swap(kept.buffer);
        b.indicators.swap(kept.indicators);
        b.buffer.resize(size_t(b.element * n));
        b.indicators.assign(size_t(n), 0);
        for (qsizetype r = from; r < to; ++r) fill(b, r - from, rows[r][c]);
        if (!driverBound[size_t(c)] || !b.sameAs(kept, keptData, keptInd)) {
            // Marked unbound first, so a failed bind is retried next time even when nothing else
            // changed.
            driverBound[size_t(c)] = false;
            if (!ok(SQLBindParameter(stmt, SQLUSMALLINT(c + 1), SQL_PARAM_INPUT, b.cType, b.sqlType, b.columnSize, b.digits,
                                     b.buffer.data(), b.element, b.indicators.data()))) {
                // The buffers are kept even on failure, so the next run can still reuse them.
                kept = std::move(b);
                conn->raiseStatement(stmt, QStringLiteral("Could not bind parameter %1.").arg(c + 1));
            }
            driverBound[size_t(c)] = true;
        }
        kept = std::move(b);
    }
    status.assign(size_t(n), SQL_PARAM_UNUSED);
    SQLULEN processed = 0;
    // A single row is bound as an array of one even on a driver refusing larger arrays, so its
    // status is still reported.
    if (arrays || n == 1) {
        SQLSetStmtAttr(stmt, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(n)), 0);
        SQLSetStmtAttr(stmt, SQL_ATTR_PARAM_STATUS_PTR, status.data(), 0);
        SQLSetStmtAttr(stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed, 0);
    }
    conn->begin(stmt);
    struct Ended {
        Connection::Impl *c;
        SQLHSTMT s;
        ~Ended() { c->end(s); }
    } ended{conn, stmt};
    SQLRETURN r;
    {
        CallScope call(conn, true);
        r = SQLExecute(stmt);
    }
    // The diagnostics first: any further call on the handle clears them.
    bool failed = !ok(r) && r != SQL_NO_DATA && r != SQL_NEED_DATA;
    // An array execute can succeed as a whole while single rows fail; any such row fails the call.
    for (SQLUSMALLINT s : status)
        if (s == SQL_PARAM_ERROR) failed = true;
    const QList<DiagRecord> diags = failed ? conn->text.diagnostics(SQL_HANDLE_STMT, stmt) : QList<DiagRecord>();
    // `processed` is a local and `status` may be reallocated, so the driver must not keep pointers
    // to them.
    SQLSetStmtAttr(stmt, SQL_ATTR_PARAM_STATUS_PTR, nullptr, 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, nullptr, 0);
    // Checked before the failure test, so a cancelled call raises the cancellation rather than the
    // driver's error.
    if (conn->wasCancelled()) {
        SQLFreeStmt(stmt, SQL_CLOSE);
        conn->raiseCancelled();
    }
    if (failed) {
        SQLFreeStmt(stmt, SQL_CLOSE);
        QString state;
        for (const DiagRecord &x : diags)
            if (!x.state.startsWith(QLatin1String("01"))) {
                state = x.state;
                break;
            }
        throw Error(statementErrorNumber(diags), describe(diags, QStringLiteral("The statement failed.")), state);
    }
    // finish reads results and sums counts only when the driver has something to give.
    return r == SQL_NO_DATA ? 0 : finish();
}

// After a successful execute: the records affected over every result (a driver may give one
// count per row of the array), any rows read to the end so that a failure on them is seen.
long long Statement::Impl::finish()
{
    // Stays -1 when no result reports a count.
    long long total = -1;
    for (;;) {
        SQLSMALLINT cols = 0;
        SQLNumResultCols(stmt, &cols);
        if (cols > 0) {
            SQLRETURN f;
            do {
                CallScope call(conn);
                f = SQLFetch(stmt);
            } while (ok(f));
            // Fetching stops at the first non-success; only SQL_NO_DATA is the normal end of the
            // rows.
            if (f != SQL_NO_DATA) {
                const QList<DiagRecord> diags = conn->text.diagnostics(SQL_HANDLE_STMT, stmt);
                SQLFreeStmt(stmt, SQL_CLOSE);
                throw Error(statementErrorNumber(diags), describe(diags, QStringLiteral("The statement failed.")));
            }
        } else {
            SQLLEN count = -1;
            // Counts add up across results: three array rows counting 1 each give 3.
            if (ok(SQLRowCount(stmt, &count)) && count >= 0) total = std::max<long long>(total, 0) + count;
        }
        SQLRETURN m;
        {
            CallScope call(conn);
            m = SQLMoreResults(stmt);
        }
        if (m == SQL_NO_DATA) break;
        if (!ok(m)) {
            const QList<DiagRecord> diags = conn->text.diagnostics(SQL_HANDLE_STMT, stmt);
            SQLFreeStmt(stmt, SQL_CLOSE);
            throw Error(statementErrorNumber(diags), describe(diags, QStringLiteral("The statement failed.")));
        }
    }
    // Closes the cursor so the statement can be executed again.
    SQLFreeStmt(stmt, SQL_CLOSE);
    return total;
}

// The rows in chunks whose buffers stay under kChunkBytes (one row a call without arrays).
long long Statement::Impl::runChunked(const QList<QList<Param>> &rows)
{
    // A single row needs no probe, as it is bound as an array of one anyway.
    if (arrays && rows.size() > 1) {
        // Find out once whether the driver keeps a parameter-set size above 1.
        SQLSetStmtAttr(stmt, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(2)), 0);
        SQLULEN got = 0;
        SQLGetStmtAttr(stmt, SQL_ATTR_PARAMSET_SIZE, &got, 0, nullptr);
        // The driver may accept the call but keep size 1; only reading it back shows this.
        arrays = got == 2;
    }
    qsizetype from = 0;
    while (from < rows.size()) {
        qsizetype to = from + 1;
        if (arrays) {
            // Starts at 8 bytes per column, enough for the widest fixed-size values such as a
            // 64-bit integer.
            std::vector<qsizetype> widest(size_t(parameterCount), 8);
            auto rowBytes = [&](qsizetype r) {
                qsizetype sum = 0;
                for (int c = 0; c < parameterCount; ++c) {
                    const Param &p = rows[r][c];
                    // Text is estimated at 3 bytes per character plus a terminator, which also
                    // covers 2-byte wide characters.
                    const qsizetype w = p.type == Param::Type::Binary ? p.bytes.size() : (p.text.size() + 1) * 3;
                    widest[size_t(c)] = std::max(widest[size_t(c)], w);
                    sum += widest[size_t(c)];
                }
                return sum;
            };
            qsizetype perRow = rowBytes(from);
            while (to < rows.size() && (perRow = std::max(perRow, rowBytes(to))) * (to - from + 1) <= kChunkBytes) ++to;
        }
        // `to` starts one past `from`, so a row bigger than the limit still runs on its own.
        run(from, to, rows);
        from = to;
    }
    // The number of rows executed, not the affected counts the driver reports.
    return rows.size();
}

Statement::Statement(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

Statement::~Statement() = default;

int Statement::parameterCount() const { return d->parameterCount; }

void Statement::bind(int index, const Param &value)
{
    if (index < 1 || index > d->parameterCount)
        throw Error(kStatementError, QStringLiteral("Parameter %1 is out of range (the statement has %2).")
                                         .arg(index).arg(d->parameterCount));
    // Indexes are 1-based as in SQL; the SQLite literal form is made here once, not at each
    // execution.
    d->bound[index - 1] = d->conn && d->conn->family == DriverFamily::SQLite ? asLiteral(value) : value;
}

void Statement::bind(const QList<Param> &values)
{
    if (values.size() != d->parameterCount)
        throw Error(kStatementError, QStringLiteral("%1 values given for %2 parameters.").arg(values.size()).arg(d->parameterCount));
    d->bound = values;
    if (d->conn && d->conn->family == DriverFamily::SQLite)
        for (Param &p : d->bound) p = asLiteral(p);
}

long long Statement::execute()
{
    d->requireOpen();
    // A single row executed as a chunk of one through the same binding path as a batch.
    const QList<QList<Param>> one{d->bound};
    return d->run(0, 1, one);
}

// `bound` is not cleared, so values left unchanged carry over into the next row.
void Statement::addBatch() { d->pending.append(d->bound); }

qsizetype Statement::pendingRows() const { return d->pending.size(); }

long long Statement::executeBatch()
{
    d->requireOpen();
    // Taken out before running, so the queue is empty afterwards even when a chunk throws.
    const QList<QList<Param>> rows = std::move(d->pending);
    d->pending.clear();
    if (rows.isEmpty()) return 0;
    if (d->parameterCount == 0) {
        // With no parameters there is nothing to put in an array: one execute per queued row.
        for (qsizetype i = 0; i < rows.size(); ++i) d->run(0, 1, rows);
        return rows.size();
    }
    return d->runChunked(rows);
}

// ---- Connection: prepare and transactions -------------------------------------------------------

std::unique_ptr<Statement> Connection::prepare(const QString &sql)
{
    auto impl = std::make_unique<Statement::Impl>();
    // Registered before preparing: if preparing throws, the Impl's destructor frees the handle and
    // unregisters it.
    impl->stmt = d->newStatement();
    impl->conn = d.get();
    d->statements.push_back(impl.get());
    SQLRETURN r;
    {
        d->begin(impl->stmt);
        CallScope call(d.get(), true);
        r = d->text.prepare(impl->stmt, sql);
    }
    // Ended after the CallScope closes, matching the begin before it.
    d->end(impl->stmt);
    if (!ok(r)) d->raiseStatement(impl->stmt, QStringLiteral("The statement could not be prepared."));
    SQLSMALLINT n = 0;
    if (!ok(SQLNumParams(impl->stmt, &n))) d->raiseStatement(impl->stmt, QStringLiteral("The statement could not be prepared."));
    impl->parameterCount = n;
    // One default Param per parameter, so execute works even before bind is called.
    impl->bound = QList<Param>(n);
    return std::make_unique<Statement>(std::move(impl));
}

void Connection::beginTransaction()
{
    d->requireOpen();
    // Transactions do not nest; a second begin throws instead of opening another.
    if (d->transaction) throw Error(kStatementError, QStringLiteral("A transaction is already open."));
    if (!ok(SQLSetConnectAttr(d->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_AUTOCOMMIT_OFF)), 0)))
        raise(d->text, SQL_HANDLE_DBC, d->dbc, statementErrorNumber, QStringLiteral("Could not begin a transaction."));
    d->transaction = true;
}

void Connection::commit()
{
    d->requireOpen();
    // Commit without an open transaction is a no-op.
    if (!d->transaction) return;
    const SQLRETURN r = SQLEndTran(SQL_HANDLE_DBC, d->dbc, SQL_COMMIT);
    if (!ok(r)) {
        // The diagnostics are read before rollback, whose calls on the handle would clear them.
        const QList<DiagRecord> diags = d->text.diagnostics(SQL_HANDLE_DBC, d->dbc);
        rollback();
        throw Error(statementErrorNumber(diags), describe(diags, QStringLiteral("Could not commit the transaction.")));
    }
    d->transaction = false;
    // Autocommit comes back on only after the transaction has ended.
    SQLSetConnectAttr(d->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_AUTOCOMMIT_ON)), 0);
}

void Connection::rollback() noexcept
{
    // noexcept and quiet on a closed connection, so commit and cleanup paths can call it freely.
    if (!d->dbc || !d->transaction) return;
    SQLEndTran(SQL_HANDLE_DBC, d->dbc, SQL_ROLLBACK);
    d->transaction = false;
    SQLSetConnectAttr(d->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_AUTOCOMMIT_ON)), 0);
}

bool Connection::inTransaction() const { return d->transaction; }

} // namespace dv::db
