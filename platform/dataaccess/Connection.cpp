// Connection over unixODBC: open with the mapped connection string and the error numbers the
// callers know, execute, streaming record sets, cancel from another thread.
#include "platform/dataaccess/ConnectionImpl.h"
#include "platform/dataaccess/OdbcRecordset.h"

#include <QFileInfo>
#include <QtMath>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

namespace dv::db {

using namespace detail;

namespace {

// Frees a statement handle unless released.
struct StatementGuard {
    Connection::Impl *d;
    SQLHSTMT stmt;
    ~StatementGuard()
    {
        if (!stmt) return;
        d->end(stmt);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        if (d->wasCancelled()) d->settleAfterCancel();
    }
    SQLHSTMT release()
    {
        SQLHSTMT s = stmt;
        stmt = nullptr;
        return s;
    }
};

} // namespace

// ---- Impl -------------------------------------------------------------------------------------

Connection::Impl::~Impl() { freeHandles(); }

void Connection::Impl::freeHandles() noexcept
{
    for (OdbcRecordset *rs : std::vector<OdbcRecordset *>(recordsets)) rs->detach();
    recordsets.clear();
    detachStatements();
    transaction = false;
    searchEscapeRead = false;   // the next open may reach another driver
    {
        std::lock_guard<std::mutex> lock(cancelMutex);
        serverCancel.reset();   // a cancel under way keeps its own share; it finds the session gone
    }
    if (interruptHandle) {
        SQLFreeHandle(SQL_HANDLE_STMT, interruptHandle);
        interruptHandle = nullptr;
    }
    if (dbc) {
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        dbc = nullptr;
    }
    if (env) {
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        env = nullptr;
    }
}

void Connection::Impl::settleAfterCancel() noexcept
{
    if (family != DriverFamily::PostgreSQL || !dbc || transaction || !recordsets.empty()) return;
    awaitServerCancel();   // a late cancel would stop the ROLLBACK instead
    SQLHSTMT stmt = nullptr;
    if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) return;
    // Outside a transaction the server only warns; the driver follows the server's state.
    text.execDirect(stmt, QStringLiteral("ROLLBACK"));
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
}

namespace {
// Login, read and command time-out of the session that sends a cancel: a server that accepts the
// connection but never answers holds the cancel no longer than this.
constexpr int kCancelSessionSeconds = 5;
} // namespace

void Connection::Impl::sendServerCancel()
{
    const std::shared_ptr<ServerCancel> sc = serverCancel;
    if (!sc) return;
    {
        std::lock_guard<std::mutex> lock(sc->mutex);
        if (sc->inFlight) return;
        sc->inFlight = true;
    }
    const auto done = [sc] {
        {
            std::lock_guard<std::mutex> lock(sc->mutex);
            sc->inFlight = false;
        }
        sc->idle.notify_all();
    };
    try {
        std::thread([sc, done] {
            try {
                Connection sender;
                sender.d->connectionString = sc->connectionString;
                sender.d->knownFamily = sc->family;
                sender.d->extraOptions = sc->options;
                sender.d->isCancelSession = true;
                sender.d->connectionTimeout = kCancelSessionSeconds;
                sender.d->commandTimeout = kCancelSessionSeconds;
                sender.open();
                sender.execute(sc->statement);
            } catch (...) {
                // The statement then runs to its end; the flag still ends it there.
            }
            done();
        }).detach();
    } catch (const std::system_error &) {
        done();   // no thread to be had: the flag alone ends the statement
    }
}

void Connection::Impl::awaitServerCancel() noexcept
{
    std::shared_ptr<ServerCancel> sc;
    {
        std::lock_guard<std::mutex> lock(cancelMutex);
        sc = serverCancel;
    }
    if (!sc) return;
    std::unique_lock<std::mutex> lock(sc->mutex);
    sc->idle.wait(lock, [&] { return !sc->inFlight; });
}

void Connection::Impl::requireOpen() const
{
    if (!dbc) throw Error(3704, QStringLiteral("Operation is not allowed when the object is closed."));
}

SQLHSTMT Connection::Impl::newStatement()
{
    requireOpen();
    SQLHSTMT stmt = nullptr;
    if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt)))
        raise(text, SQL_HANDLE_DBC, dbc, statementErrorNumber, QStringLiteral("Could not allocate a statement."));
    if (commandTimeout > 0)
        SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(commandTimeout)), 0);
    return stmt;
}

void Connection::Impl::begin(SQLHSTMT stmt)
{
    awaitServerCancel();   // one sent for the last statement must not stop this one
    std::lock_guard<std::mutex> lock(cancelMutex);
    current = stmt;
    inCall = false;
    inExecute = false;
    cancelled.store(false, std::memory_order_release);
}

void Connection::Impl::end(SQLHSTMT stmt)
{
    std::lock_guard<std::mutex> lock(cancelMutex);
    if (current == stmt) {
        current = nullptr;
        inCall = false;
        inExecute = false;
    }
}

void Connection::Impl::enterCall(bool executing)
{
    std::lock_guard<std::mutex> lock(cancelMutex);
    inCall = true;
    inExecute = executing;
}

void Connection::Impl::leaveCall()
{
    std::lock_guard<std::mutex> lock(cancelMutex);
    inCall = false;
    inExecute = false;
}

void Connection::Impl::raiseCancelled() const
{
    throw Error(kCancelled, QStringLiteral("Operation cancelled."), QStringLiteral("HY008"));
}

void Connection::Impl::raiseStatement(SQLHSTMT stmt, const QString &fallback) const
{
    if (wasCancelled()) raiseCancelled();
    raise(text, SQL_HANDLE_STMT, stmt, statementErrorNumber, fallback);
}

// ---- Connection -------------------------------------------------------------------------------

namespace {

// The error of a failed connect. Its text goes to message boxes, the trace and the diagnosis
// mail, so no password may be in it: drivers and the fallback may both quote the string.
[[noreturn]] void throwConnectError(const OdbcTarget &target, const QString &connectionString,
                                   const QList<DiagRecord> &diags)
{
    // SQLite opens existing files only and then says just "connect failed": name the file.
    if (target.family == DriverFamily::SQLite && !target.databaseFile.isEmpty()
        && !QFileInfo::exists(target.databaseFile)) {
        QString text = QStringLiteral("Could not find database file: ") + target.databaseFile;
        if (!target.dsn.isEmpty()) text += QStringLiteral(" (data source %1)").arg(target.dsn);
        throw Error(kProviderFailure, text, QStringLiteral("08001"));
    }
    QString state;
    if (!diags.isEmpty()) state = diags.first().state;
    const QString fallback = QStringLiteral("[unixODBC] Could not connect: %1").arg(connectionString);
    throw Error(connectErrorNumber(diags), maskPasswords(describe(diags, fallback)), state);
}

} // namespace

Connection::Connection() : d(std::make_unique<Impl>()) {}

Connection::~Connection() { close(); }

void Connection::setConnectionString(const QString &s) { d->connectionString = s; }
void Connection::setDriverFamily(DriverFamily family) { d->knownFamily = family; }
QString Connection::connectionString() const { return d->connectionString; }
void Connection::setConnectionTimeout(int seconds) { d->connectionTimeout = std::max(0, seconds); }
void Connection::setCommandTimeout(int seconds) { d->commandTimeout = std::max(0, seconds); }
bool Connection::isOpen() const { return d->dbc != nullptr; }
QString Connection::driverName() const { return d->driverName; }
QString Connection::dbmsName() const { return d->dbmsName; }

void Connection::open()
{
    close();
    OdbcTarget target = mapConnectionString(d->connectionString, d->knownFamily);
    if (!d->extraOptions.isEmpty()) {
        if (!target.odbc.isEmpty() && !target.odbc.endsWith(QLatin1Char(';'))) target.odbc += QLatin1Char(';');
        target.odbc += d->extraOptions;
    }
    d->text.wide = target.wide;
    d->family = target.family;

    if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &d->env)))
        throw Error(kProviderFailure, QStringLiteral("Could not allocate an ODBC environment."));
    SQLSetEnvAttr(d->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!ok(SQLAllocHandle(SQL_HANDLE_DBC, d->env, &d->dbc))) {
        d->freeHandles();
        throw Error(kProviderFailure, QStringLiteral("Could not allocate an ODBC connection."));
    }
    if (d->connectionTimeout > 0) {
        const auto t = reinterpret_cast<SQLPOINTER>(SQLULEN(d->connectionTimeout));
        SQLSetConnectAttr(d->dbc, SQL_ATTR_LOGIN_TIMEOUT, t, 0);
        SQLSetConnectAttr(d->dbc, SQL_ATTR_CONNECTION_TIMEOUT, t, 0);
    }
    const SQLRETURN r = d->text.driverConnect(d->dbc, target.odbc);
    if (!ok(r)) {
        const QList<DiagRecord> diags = d->text.diagnostics(SQL_HANDLE_DBC, d->dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, d->dbc);   // not connected: no SQLDisconnect
        d->dbc = nullptr;
        d->freeHandles();
        throwConnectError(target, d->connectionString, diags);
    }
    d->driverName = d->text.infoString(d->dbc, SQL_DRIVER_NAME);
    if (d->driverName.isEmpty()) d->driverName = QFileInfo(target.driverLibrary).fileName();   // mdbtools
    d->dbmsName = d->text.infoString(d->dbc, SQL_DBMS_NAME);
    if (d->family == DriverFamily::Unknown) d->family = familyOfDriver(d->driverName);
    if (d->family == DriverFamily::SQLite && !ok(SQLAllocHandle(SQL_HANDLE_STMT, d->dbc, &d->interruptHandle)))
        d->interruptHandle = nullptr;
    const CancelWay way = cancelWayOf(d->family);
    if (way.route == CancelRoute::SecondSession && !d->isCancelSession) {
        // On a handle of its own, which cancel() never sees.
        SQLHSTMT stmt = nullptr;
        long long id = 0;
        if (ok(SQLAllocHandle(SQL_HANDLE_STMT, d->dbc, &stmt))) {
            SQLBIGINT value = 0;
            SQLLEN indicator = 0;
            if (ok(d->text.execDirect(stmt, QString::fromLatin1(way.sessionIdQuery))) && ok(SQLFetch(stmt)) &&
                ok(SQLGetData(stmt, 1, SQL_C_SBIGINT, &value, 0, &indicator)) && indicator != SQL_NULL_DATA)
                id = value;
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        }
        if (id > 0) {
            auto sc = std::make_shared<Impl::ServerCancel>();
            sc->connectionString = d->connectionString;
            sc->family = d->family;
            sc->statement = QString::fromLatin1(way.cancelStatement).arg(id);
            sc->options = QString::fromLatin1(way.sessionOptions ? way.sessionOptions : "");
            std::lock_guard<std::mutex> lock(d->cancelMutex);
            d->serverCancel = std::move(sc);
        }
    }
}

void Connection::close() noexcept
{
    d->freeHandles();
    d->driverName.clear();
    d->dbmsName.clear();
}

long long Connection::execute(const QString &sql)
{
    StatementGuard g{d.get(), d->newStatement()};
    d->begin(g.stmt);
    SQLRETURN r;
    {
        CallScope call(d.get(), true);
        r = d->text.execDirect(g.stmt, sql);
    }
    if (d->wasCancelled()) d->raiseCancelled();
    if (r == SQL_NO_DATA) return 0;   // a searched UPDATE/DELETE that touched no row
    if (!ok(r) && r != SQL_NEED_DATA) d->raiseStatement(g.stmt, QStringLiteral("The statement failed."));
    SQLSMALLINT cols = 0;
    SQLNumResultCols(g.stmt, &cols);
    if (cols > 0) {
        // A streaming driver runs a row-returning statement only as its rows are fetched, so
        // a failure on any row would go unnoticed: read them all to the end.
        for (;;) {
            {
                CallScope call(d.get());
                r = SQLFetch(g.stmt);
            }
            if (d->wasCancelled()) d->raiseCancelled();
            if (r == SQL_NO_DATA) return -1;
            if (!ok(r)) d->raiseStatement(g.stmt, QStringLiteral("The statement failed."));
        }
    }
    SQLLEN count = -1;
    if (!ok(SQLRowCount(g.stmt, &count))) count = -1;
    return count;
}

std::unique_ptr<Recordset> Connection::openRecordset(const QString &sql)
{
    StatementGuard g{d.get(), d->newStatement()};
    d->begin(g.stmt);
    SQLRETURN r;
    {
        CallScope call(d.get(), true);
        r = d->text.execDirect(g.stmt, sql);
    }
    if (d->wasCancelled()) d->raiseCancelled();
    if (!ok(r) && r != SQL_NO_DATA) d->raiseStatement(g.stmt, QStringLiteral("The statement failed."));
    return std::make_unique<OdbcRecordset>(d.get(), g.release());
}

void Connection::cancel()
{
    std::lock_guard<std::mutex> lock(d->cancelMutex);
    if (!d->current) return;
    d->cancelled.store(true, std::memory_order_release);
    if (!d->inCall) return;   // between fetches: the flag ends the record set at its next move
    const CancelWay way = cancelWayOf(d->family);
    switch (way.route) {
    case CancelRoute::Flag:
        break;
    case CancelRoute::InterruptHandle:
        if (d->interruptHandle) SQLCancel(d->interruptHandle);
        break;
    case CancelRoute::SecondSession:
        // Sent from a thread of its own: connecting may take long (a server that accepts and
        // never answers), and neither the caller nor the statement's thread may wait for it.
        if (d->inExecute || way.duringFetches) d->sendServerCancel();
        break;
    case CancelRoute::DriverCancel:
        SQLCancel(d->current);
        break;
    }
}

void Connection::awaitCancel() noexcept { d->awaitServerCancel(); }

// ---- Record set ---------------------------------------------------------------------------------

OdbcRecordset::OdbcRecordset(Connection::Impl *d, SQLHSTMT stmt) : m_d(d), m_stmt(stmt)
{
    m_d->recordsets.push_back(this);
    try {
        describeColumns();
        if (m_columns.isEmpty()) {
            release();   // the statement returned no rows at all (not a query)
            return;
        }
        m_eof = false;
        // Drivers that hold the whole result (MariaDB) know its size now; streaming ones say -1.
        SQLLEN count = -1;
        if (ok(SQLRowCount(m_stmt, &count)) && count >= 0) m_reportedRows = count;
        bindBlock();
        fetch();
    } catch (...) {
        release();
        throw;
    }
}

OdbcRecordset::~OdbcRecordset() { release(); }

void OdbcRecordset::describeColumns()
{
    SQLSMALLINT n = 0;
    if (!ok(SQLNumResultCols(m_stmt, &n))) m_d->raiseStatement(m_stmt, QStringLiteral("No result."));
    for (SQLUSMALLINT i = 1; i <= n; ++i) {
        ColumnInfo c;
        SQLSMALLINT nullable = 0;
        if (!ok(m_d->text.describeColumn(m_stmt, i, &c.name, &c.sqlType, &c.size, &c.digits, &nullable)))
            m_d->raiseStatement(m_stmt, QStringLiteral("Could not describe the result."));
        SQLLEN isUnsigned = SQL_FALSE;
        SQLColAttribute(m_stmt, i, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned);
        c.isUnsigned = isUnsigned == SQL_TRUE;
        const QString typeName = m_d->text.columnAttributeText(m_stmt, i, SQL_DESC_TYPE_NAME).toLower();
        c.isBoolean = c.sqlType == SQL_BIT || typeName == QLatin1String("bool") || typeName == QLatin1String("boolean");
        c.adoType = c.isBoolean ? 11 : adoTypeFromSqlType(c.sqlType, c.isUnsigned);
        // A first piece that fits the declared size (a few bytes for numbers and dates); SQLite
        // does not hold values to their declared size, so longer ones come in further pieces.
        const SQLLEN bytesPerChar = m_d->text.wide ? 2 : 3;
        if (c.size > 0 && c.size <= 4000)
            c.firstRoom = std::clamp<SQLLEN>(SQLLEN(c.size + 1) * bytesPerChar, 64, 16384);
        m_columns.append(c);
    }
    m_row.resize(m_columns.size());
}

namespace {

// A block's buffers are kept under this size: a few hundred rows of short columns, no more memory
// than reading cell by cell took (psqlODBC keeps its own 1,000 rows behind them either way).
constexpr SQLLEN kBlockBytes = 256 << 10;
constexpr SQLULEN kBlockRowsMax = 1000;
// Characters bound for a long column (or one of unknown size); longer values are read again whole.
constexpr SQLULEN kBoundLongChars = 255;

QString booleanText(const QString &t)
{
    // The drivers' own forms first: no copies for them.
    if (t.size() == 1) {
        if (t[0] == QLatin1Char('1')) return QStringLiteral("True");
        if (t[0] == QLatin1Char('0')) return QStringLiteral("False");
    }
    const QString v = t.trimmed().toLower();
    if (v == QLatin1String("1") || v == QLatin1String("t") || v == QLatin1String("true") || v == QLatin1String("-1")
        || v == QLatin1String("y") || v == QLatin1String("yes"))
        return QStringLiteral("True");
    if (v == QLatin1String("0") || v == QLatin1String("f") || v == QLatin1String("false") || v == QLatin1String("n")
        || v == QLatin1String("no"))
        return QStringLiteral("False");
    return t;
}

} // namespace

// psqlODBC converts a whole block of rows in one fetch into bound arrays, where reading cell by
// cell costs a driver-manager call per value; the values come out the same. The other drivers
// keep cell reads (sqliteodbc pads a bound buffer whole on every row).
bool OdbcRecordset::bindBlock()
{
    if (m_d->family != DriverFamily::PostgreSQL) return false;
    const SQLLEN perChar = m_d->text.wide ? SQLLEN(sizeof(SQLWCHAR)) : 4;
    SQLLEN rowBytes = 0;
    for (ColumnInfo &c : m_columns) {
        SQLULEN chars = c.size;
        if (chars == 0 || chars > 4000) chars = kBoundLongChars;
        // Room for a sign, a point and a leading zero beside the digits a number is declared with.
        chars = std::max<SQLULEN>(chars + 3, 8);
        c.element = SQLLEN(chars + 1) * perChar;
        rowBytes += c.element + SQLLEN(sizeof(SQLLEN));
    }
    m_blockRows = SQLULEN(std::clamp<SQLLEN>(kBlockBytes / std::max<SQLLEN>(rowBytes, 1), 1, SQLLEN(kBlockRowsMax)));
    auto undo = [this] {
        SQLFreeStmt(m_stmt, SQL_UNBIND);
        SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
        SQLSetStmtAttr(m_stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
        for (ColumnInfo &c : m_columns) {
            c.element = 0;
            c.data = {};
            c.lengths = {};
        }
        m_blockRows = 0;
        m_rowStatus = {};
        return false;
    };
    SQLULEN got = 0;
    if (!ok(SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_BIND_BY_COLUMN)), 0))
        || !ok(SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(m_blockRows), 0))
        || !ok(SQLGetStmtAttr(m_stmt, SQL_ATTR_ROW_ARRAY_SIZE, &got, 0, nullptr)) || got != m_blockRows)
        return undo();
    m_rowStatus.assign(m_blockRows, SQL_ROW_NOROW);
    if (!ok(SQLSetStmtAttr(m_stmt, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0))
        || !ok(SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_STATUS_PTR, m_rowStatus.data(), 0)))
        return undo();
    const SQLSMALLINT ctype = m_d->text.charCType();
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        ColumnInfo &c = m_columns[i];
        c.data.resize(size_t(c.element) * m_blockRows);
        c.lengths.assign(m_blockRows, 0);
        if (!ok(SQLBindCol(m_stmt, SQLUSMALLINT(i + 1), ctype, c.data.data(), c.element, c.lengths.data()))) return undo();
    }
    m_fetched = 0;
    m_at = 0;
    return true;
}

// The values of the block's current row. A value longer than its bound room is read again whole
// from the driver, positioned on that row.
SQLRETURN OdbcRecordset::readBlockRow()
{
    const SQLUSMALLINT status = m_rowStatus[m_at];
    if (status == SQL_ROW_ERROR) return SQL_ERROR;
    const bool wide = m_d->text.wide;
    bool positioned = false;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        ColumnInfo &c = m_columns[i];
        const SQLLEN len = c.lengths[m_at];
        Value &v = m_row[i];
        if (len == SQL_NULL_DATA) {
            v = Value::null();
            continue;
        }
        if (len == SQL_NO_TOTAL || len < 0 || len >= c.element) {
            CallScope call(m_d);
            if (!positioned) {
                const SQLRETURN p = SQLSetPos(m_stmt, SQLSETPOSIROW(m_at + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE);
                if (!ok(p)) return p;
                positioned = true;
            }
            const SQLLEN room = len > 0 ? len + SQLLEN(sizeof(SQLWCHAR)) : c.firstRoom;
            const SQLRETURN g = m_reader.read(m_stmt, SQLUSMALLINT(i + 1), m_d->text, &v, room);
            if (!ok(g) && g != SQL_NO_DATA) return g;
            continue;
        }
        const char *at = c.data.data() + size_t(c.element) * m_at;
        v.isNull = false;
        if (wide) {
            // The last row's text is usually held by nobody else by now: its room is used again
            // instead of a new allocation for every value.
            const qsizetype n = len / qsizetype(sizeof(SQLWCHAR));
            if (v.text.isDetached() && v.text.capacity() >= n && n > 0) {
                v.text.resize(n);
                std::memcpy(v.text.data(), at, size_t(len));
            } else {
                v.text = QString::fromUtf16(reinterpret_cast<const char16_t *>(at), n);
            }
        } else {
            v.text = QString::fromUtf8(at, len);
        }
    }
    return SQL_SUCCESS;
}

void OdbcRecordset::fetchBlock()
{
    SQLRETURN r = SQL_SUCCESS;
    if (m_at + 1 < m_fetched) {
        ++m_at;
    } else {
        m_fetched = 0;
        m_at = 0;
        {
            CallScope call(m_d);
            r = SQLFetch(m_stmt);
        }
        if (r == SQL_NO_DATA || (ok(r) && m_fetched == 0)) r = SQL_NO_DATA;
    }
    if (ok(r)) r = readBlockRow();
    if (m_d->wasCancelled()) {
        Connection::Impl *d = m_d;
        release();
        d->raiseCancelled();
    }
    if (r == SQL_NO_DATA) {
        release();
        return;
    }
    if (!ok(r)) raiseFetch(r, 0);
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].isBoolean && !m_row[i].isNull) m_row[i].text = booleanText(m_row[i].text);
}

void OdbcRecordset::raiseFetch(SQLRETURN, SQLUSMALLINT failedColumn)
{
    Connection::Impl *d = m_d;
    const QList<DiagRecord> diags = d->text.diagnostics(SQL_HANDLE_STMT, m_stmt);
    release();
    QString state;
    for (const DiagRecord &x : diags)
        if (!x.state.startsWith(QLatin1String("01"))) {
            state = x.state;
            break;
        }
    throw Error(statementErrorNumber(diags),
                describe(diags, failedColumn ? QStringLiteral("Could not read column %1.").arg(failedColumn)
                                             : QStringLiteral("Could not fetch the next row.")),
                state);
}

void OdbcRecordset::fetch()
{
    if (!m_d || !m_stmt) {
        m_eof = true;
        return;
    }
    if (m_d->wasCancelled()) {
        Connection::Impl *d = m_d;
        release();
        d->raiseCancelled();
    }
    if (m_blockRows) {
        fetchBlock();
        return;
    }
    SQLRETURN r;
    SQLUSMALLINT failedColumn = 0;
    {
        CallScope call(m_d);
        r = SQLFetch(m_stmt);
        if (ok(r)) {
            for (qsizetype i = 0; i < m_columns.size(); ++i) {
                ColumnInfo &c = m_columns[i];
                SQLLEN bytes = 0;
                const SQLRETURN g = m_reader.read(m_stmt, SQLUSMALLINT(i + 1), m_d->text, &m_row[i], c.firstRoom, &bytes);
                if (bytes >= c.firstRoom && c.firstRoom < 65536)   // it took several pieces: start bigger
                    c.firstRoom = std::min<SQLLEN>(65536, qNextPowerOfTwo(quint64(bytes + 2)));
                if (!ok(g) && g != SQL_NO_DATA) {
                    r = g;
                    failedColumn = SQLUSMALLINT(i + 1);
                    break;
                }
            }
        }
    }
    if (m_d->wasCancelled()) {
        Connection::Impl *d = m_d;
        release();
        d->raiseCancelled();
    }
    if (r == SQL_NO_DATA) {
        release();
        return;
    }
    if (!ok(r)) raiseFetch(r, failedColumn);
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].isBoolean && !m_row[i].isNull) m_row[i].text = booleanText(m_row[i].text);
}

void OdbcRecordset::moveNext()
{
    if (m_eof) return;
    fetch();
}

Value OdbcRecordset::value(int index) const
{
    if (m_eof)
        throw Error(kNoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    if (index < 0 || index >= m_row.size())
        throw Error(kNoCurrentRecord,
                    QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return m_row.at(index);
}

void OdbcRecordset::close() { release(); }

void OdbcRecordset::release() noexcept
{
    m_eof = true;
    if (!m_d) return;
    if (m_stmt) {
        m_d->end(m_stmt);
        SQLFreeStmt(m_stmt, SQL_CLOSE);
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
        m_stmt = nullptr;
    }
    auto &v = m_d->recordsets;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (m_d->wasCancelled()) m_d->settleAfterCancel();
    m_d = nullptr;   // the connection may go before this object
}

void OdbcRecordset::detach() noexcept { release(); }

} // namespace dv::db
