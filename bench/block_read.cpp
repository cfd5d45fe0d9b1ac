// dv_block_read CONNECTION SQL [char|wchar] — the floor the fetch benchmark compares against: a
// bare ODBC program (no Qt, no data-access layer) that runs SQL and reads every row by binding
// each column to an array of 1,000 rows (SQLBindCol, SQL_ATTR_ROW_ARRAY_SIZE 1,000), as text
// (SQL_C_WCHAR by default, SQL_C_CHAR with "char"), touching each value once. CONNECTION is a
// plain ODBC string ("DSN=…;UID=…;PWD=…;", with UseDeclareFetch=1;Fetch=1000 for psqlODBC's
// cursor mode). Prints "rows=N chars=N seconds=S peak_rss_kib=K", like dv_fetch_bench.
#include <sql.h>
#include <sqlext.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr SQLULEN kRows = 1000;
constexpr SQLLEN kLongChars = 1024;

void fail(SQLSMALLINT type, SQLHANDLE h, const char *what)
{
    SQLCHAR state[6] = {}, msg[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    SQLGetDiagRec(type, h, 1, state, &native, msg, sizeof msg, &len);
    std::fprintf(stderr, "%s: %s %s\n", what, state, msg);
    std::exit(1);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CONNECTION SQL [char|wchar]\n", argv[0]);
        return 2;
    }
    const bool wide = argc < 4 || std::strcmp(argv[3], "char") != 0;
    const auto start = std::chrono::steady_clock::now();
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    SQLHSTMT st = nullptr;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    SQLCHAR out[1024];
    SQLSMALLINT outLen = 0;
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR *>(argv[1]), SQL_NTS, out, sizeof out,
                                        &outLen, SQL_DRIVER_NOPROMPT)))
        fail(SQL_HANDLE_DBC, dbc, "connect");
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    if (!SQL_SUCCEEDED(SQLExecDirect(st, reinterpret_cast<SQLCHAR *>(argv[2]), SQL_NTS))) fail(SQL_HANDLE_STMT, st, "execute");
    SQLSMALLINT cols = 0;
    SQLNumResultCols(st, &cols);
    const SQLSMALLINT ctype = wide ? SQL_C_WCHAR : SQL_C_CHAR;
    const SQLLEN unit = wide ? 2 : 1;
    const size_t n = size_t(cols);
    std::vector<std::vector<char>> data(n);
    std::vector<std::vector<SQLLEN>> lengths(n, std::vector<SQLLEN>(kRows));
    std::vector<SQLLEN> element(n);
    SQLULEN fetched = 0;
    SQLSetStmtAttr(st, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_BIND_BY_COLUMN)), 0);
    SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kRows), 0);
    SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    for (SQLSMALLINT c = 0; c < cols; ++c) {
        SQLCHAR name[256];
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(st, SQLUSMALLINT(c + 1), name, sizeof name, &nameLen, &type, &size, &digits, &nullable);
        // Room for the declared size (a long column: 1,024 characters; the rows here are shorter).
        const SQLLEN chars = size == 0 || SQLLEN(size) > kLongChars ? kLongChars : SQLLEN(size) + 3;
        element[size_t(c)] = (chars + 1) * unit * (wide ? 1 : 4);
        data[size_t(c)].resize(size_t(element[size_t(c)]) * kRows);
        if (!SQL_SUCCEEDED(SQLBindCol(st, SQLUSMALLINT(c + 1), ctype, data[size_t(c)].data(), element[size_t(c)],
                                      lengths[size_t(c)].data())))
            fail(SQL_HANDLE_STMT, st, "bind");
    }
    long long rows = 0, chars = 0, truncated = 0;
    for (;;) {
        const SQLRETURN r = SQLFetch(st);
        if (r == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(r)) fail(SQL_HANDLE_STMT, st, "fetch");
        for (SQLULEN i = 0; i < fetched; ++i)
            for (SQLSMALLINT c = 0; c < cols; ++c) {
                const SQLLEN len = lengths[size_t(c)][i];
                if (len == SQL_NULL_DATA) continue;
                if (len >= element[size_t(c)]) ++truncated;
                chars += len / unit;
            }
        rows += SQLLEN(fetched);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    if (truncated) std::fprintf(stderr, "%lld values were longer than their room\n", truncated);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("rows=%lld chars=%lld seconds=%.3f peak_rss_kib=%ld\n", rows, chars, seconds, ru.ru_maxrss);
    return 0;
}
