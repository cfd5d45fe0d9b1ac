#include "platform/dataaccess/OdbcCall.h"

#include <cstring>

namespace dv::db::detail {

namespace {

QString fromW(const SQLWCHAR *s, qsizetype chars)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(s), chars);
}

QString fromW(const SQLWCHAR *s)
{
    qsizetype n = 0;
    while (s[n]) ++n;
    return fromW(s, n);
}

const SQLWCHAR *wptr(const QString &s) { return reinterpret_cast<const SQLWCHAR *>(s.utf16()); }

// Null restriction for an empty text: "all" for the catalog functions.
SQLWCHAR *wArg(const QString &s) { return s.isNull() ? nullptr : const_cast<SQLWCHAR *>(wptr(s)); }
SQLCHAR *aArg(const QByteArray &s) { return s.isNull() ? nullptr : reinterpret_cast<SQLCHAR *>(const_cast<char *>(s.constData())); }

bool containsAny(const QString &text, std::initializer_list<const char *> needles)
{
    for (const char *n : needles)
        if (text.contains(QLatin1String(n), Qt::CaseInsensitive)) return true;
    return false;
}

} // namespace

QList<DiagRecord> Text::diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) const
{
    QList<DiagRecord> out;
    if (!handle) return out;
    for (SQLSMALLINT rec = 1; rec < 20; ++rec) {
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        DiagRecord d;
        if (wide) {
            SQLWCHAR state[6] = {}, msg[2048] = {};
            const SQLRETURN r = SQLGetDiagRecW(handleType, handle, rec, state, &native, msg, 2048, &len);
            if (!ok(r)) break;
            d.state = fromW(state, 5);
            d.message = fromW(msg, qMin<qsizetype>(len, 2047));
        } else {
            SQLCHAR state[6] = {}, msg[4096] = {};
            const SQLRETURN r = SQLGetDiagRec(handleType, handle, rec, state, &native, msg, 4096, &len);
            if (!ok(r)) break;
            d.state = QString::fromLatin1(reinterpret_cast<char *>(state), 5);
            d.message = QString::fromUtf8(reinterpret_cast<char *>(msg), qMin<qsizetype>(len, 4095));
        }
        d.native = native;
        while (d.message.endsWith(QLatin1Char('\n'))) d.message.chop(1);
        out.append(d);
    }
    return out;
}

SQLRETURN Text::execDirect(SQLHSTMT stmt, const QString &sql) const
{
    if (wide) return SQLExecDirectW(stmt, const_cast<SQLWCHAR *>(wptr(sql)), SQLINTEGER(sql.size()));
    QByteArray u = sql.toUtf8();
    return SQLExecDirect(stmt, reinterpret_cast<SQLCHAR *>(u.data()), SQLINTEGER(u.size()));
}

SQLRETURN Text::prepare(SQLHSTMT stmt, const QString &sql) const
{
    if (wide) return SQLPrepareW(stmt, const_cast<SQLWCHAR *>(wptr(sql)), SQLINTEGER(sql.size()));
    QByteArray u = sql.toUtf8();
    return SQLPrepare(stmt, reinterpret_cast<SQLCHAR *>(u.data()), SQLINTEGER(u.size()));
}

SQLRETURN Text::driverConnect(SQLHDBC dbc, const QString &connection) const
{
    SQLSMALLINT outLen = 0;
    if (wide) {
        SQLWCHAR out[2048];
        return SQLDriverConnectW(dbc, nullptr, const_cast<SQLWCHAR *>(wptr(connection)), SQLSMALLINT(connection.size()),
                                 out, 2048, &outLen, SQL_DRIVER_NOPROMPT);
    }
    QByteArray u = connection.toUtf8();
    SQLCHAR out[4096];
    return SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR *>(u.data()), SQLSMALLINT(u.size()), out, 4096,
                            &outLen, SQL_DRIVER_NOPROMPT);
}

QString Text::infoString(SQLHDBC dbc, SQLUSMALLINT info) const
{
    SQLSMALLINT len = 0;
    if (wide) {
        SQLWCHAR buf[512] = {};
        if (!ok(SQLGetInfoW(dbc, info, buf, sizeof buf, &len))) return QString();
        return fromW(buf, qMin<qsizetype>(len / qsizetype(sizeof(SQLWCHAR)), 511));
    }
    char buf[1024] = {};
    if (!ok(SQLGetInfo(dbc, info, buf, sizeof buf, &len))) return QString();
    return QString::fromUtf8(buf, qMin<qsizetype>(len, 1023));
}

SQLRETURN Text::describeColumn(SQLHSTMT stmt, SQLUSMALLINT col, QString *name, SQLSMALLINT *sqlType, SQLULEN *size,
                               SQLSMALLINT *digits, SQLSMALLINT *nullable) const
{
    SQLSMALLINT len = 0;
    SQLRETURN r;
    if (wide) {
        SQLWCHAR buf[512] = {};
        r = SQLDescribeColW(stmt, col, buf, 512, &len, sqlType, size, digits, nullable);
        if (ok(r)) *name = fromW(buf, qMin<qsizetype>(len, 511));
    } else {
        SQLCHAR buf[1024] = {};
        r = SQLDescribeCol(stmt, col, buf, 1024, &len, sqlType, size, digits, nullable);
        if (ok(r)) *name = QString::fromUtf8(reinterpret_cast<char *>(buf), qMin<qsizetype>(len, 1023));
    }
    return r;
}

QString Text::columnAttributeText(SQLHSTMT stmt, SQLUSMALLINT col, SQLUSMALLINT field) const
{
    SQLSMALLINT len = 0;
    if (wide) {
        SQLWCHAR buf[256] = {};
        if (!ok(SQLColAttributeW(stmt, col, field, buf, sizeof buf, &len, nullptr))) return QString();
        return fromW(buf);
    }
    char buf[512] = {};
    if (!ok(SQLColAttribute(stmt, col, field, buf, sizeof buf, &len, nullptr))) return QString();
    return QString::fromUtf8(buf);
}

SQLRETURN Text::tables(SQLHSTMT stmt, const QString &types, const QString &catalog) const
{
    if (wide)
        return SQLTablesW(stmt, wArg(catalog), SQL_NTS, nullptr, 0, nullptr, 0, wArg(types), SQL_NTS);
    const QByteArray t = types.toUtf8(), c = catalog.isNull() ? QByteArray() : catalog.toUtf8();
    return SQLTables(stmt, aArg(c), SQL_NTS, nullptr, 0, nullptr, 0, aArg(t), SQL_NTS);
}

SQLRETURN Text::columns(SQLHSTMT stmt, const QString &table, const QString &catalog) const
{
    if (wide)
        return SQLColumnsW(stmt, wArg(catalog), SQL_NTS, nullptr, 0, wArg(table), SQL_NTS, nullptr, 0);
    const QByteArray t = table.toUtf8(), c = catalog.isNull() ? QByteArray() : catalog.toUtf8();
    return SQLColumns(stmt, aArg(c), SQL_NTS, nullptr, 0, aArg(t), SQL_NTS, nullptr, 0);
}

SQLRETURN CellReader::read(SQLHSTMT stmt, SQLUSMALLINT col, const Text &text, Value *value, SQLLEN firstRoom,
                           SQLLEN *bytes)
{
    const SQLSMALLINT ctype = text.charCType();
    const SQLLEN unit = text.wide ? SQLLEN(sizeof(SQLWCHAR)) : 1;
    SQLLEN room = qMax<SQLLEN>(firstRoom / unit, 8) * unit;   // whole units, terminator included
    bool several = false;
    for (;;) {
        if (buffer.size() < room) buffer.resize(room);
        SQLLEN ind = 0;
        const SQLRETURN r = SQLGetData(stmt, col, ctype, buffer.data(), room, &ind);
        if (r == SQL_NO_DATA) break;   // every piece has been read
        if (!ok(r)) return r;
        if (ind == SQL_NULL_DATA) {
            *value = Value::null();
            if (bytes) *bytes = 0;
            return r;
        }
        const bool truncated = ind == SQL_NO_TOTAL || ind >= room;
        const SQLLEN got = truncated ? room - unit : ind;
        if (!truncated && !several) {
            value->isNull = false;
            value->text = text.wide ? fromW(reinterpret_cast<const SQLWCHAR *>(buffer.constData()), got / unit)
                                    : QString::fromUtf8(buffer.constData(), got);
            if (bytes) *bytes = got;
            return r;
        }
        if (!several) pieces.clear();
        several = true;
        pieces.append(buffer.constData(), got);
        if (!truncated) break;
        // The rest: all of it when the driver says how much, else in doubling pieces.
        room = ind != SQL_NO_TOTAL ? (ind - got) + unit : qMin<SQLLEN>(room * 2, 1 << 24);
        room = qMax<SQLLEN>(room, 4096);
    }
    value->isNull = false;
    value->text = text.wide ? fromW(reinterpret_cast<const SQLWCHAR *>(pieces.constData()), pieces.size() / unit)
                            : QString::fromUtf8(pieces);
    if (bytes) *bytes = pieces.size();
    return SQL_SUCCESS;
}

QString describe(const QList<DiagRecord> &diags, const QString &fallback)
{
    for (const DiagRecord &d : diags)
        if (!d.state.startsWith(QLatin1String("01")) && !d.message.isEmpty()) return d.message;
    for (const DiagRecord &d : diags)
        if (!d.message.isEmpty()) return d.message;
    return fallback;
}

namespace {

bool refusedLogin(const DiagRecord &d)
{
    if (d.state.startsWith(QLatin1String("28"))) return true;
    return containsAny(d.message, {"password authentication failed", "authentication failed", "no password supplied",
                                   "password is required", "access denied for user", "login failed",
                                   "invalid authorization", "role \"", "not permitted to log in"});
}

} // namespace

long connectErrorNumber(const QList<DiagRecord> &diags)
{
    // Everything but a refused login means the source could not be reached, a login time-out
    // included (ADO's MSDASQL reports E_FAIL for it too, and OpenDb must not ask for a login).
    for (const DiagRecord &d : diags)
        if (refusedLogin(d)) return kLoginRefused;
    return kProviderFailure;
}

long statementErrorNumber(const QList<DiagRecord> &diags)
{
    for (const DiagRecord &d : diags) {
        if (d.state == QLatin1String("HYT00") || d.state == QLatin1String("HYT01")) return kTimeout;
        if (containsAny(d.message, {"statement timeout", "canceling statement due to statement timeout"}))
            return kTimeout;
        if (d.state == QLatin1String("HY008")) return kCancelled;
        if (d.state.startsWith(QLatin1String("08"))) return kProviderFailure;
    }
    return kStatementError;
}

void raise(const Text &text, SQLSMALLINT handleType, SQLHANDLE handle, long (*numberOf)(const QList<DiagRecord> &),
           const QString &fallback)
{
    const QList<DiagRecord> diags = text.diagnostics(handleType, handle);
    QString state;
    for (const DiagRecord &d : diags)
        if (!d.state.startsWith(QLatin1String("01"))) {
            state = d.state;
            break;
        }
    throw Error(numberOf(diags), describe(diags, fallback), state);
}

} // namespace dv::db::detail
