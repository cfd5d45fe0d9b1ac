// Internal to dv_dataaccess: the forward-only streaming record set over one ODBC statement.
#pragma once

#include "platform/dataaccess/ConnectionImpl.h"

#include <vector>

namespace dv::db {

struct ColumnInfo {
    QString name;
    SQLSMALLINT sqlType = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    bool isUnsigned = false;
    bool isBoolean = false;   // SQL_BIT, or psqlODBC's bool reported as text
    int adoType = 200;
    SQLLEN firstRoom = 1024;   // bytes for the first SQLGetData piece; grows with long values
    // Block reads: the column's buffer, `element` bytes a row, and the length of each row's value.
    SQLLEN element = 0;
    std::vector<char> data;
    std::vector<SQLLEN> lengths;
};

class OdbcRecordset : public Recordset {
public:
    // Takes over `stmt`, which has just been executed and is registered with `d`.
    OdbcRecordset(Connection::Impl *d, SQLHSTMT stmt);
    ~OdbcRecordset() override;

    bool eof() const override { return m_eof; }
    void moveNext() override;
    int fieldCount() const override { return int(m_columns.size()); }
    QString fieldName(int index) const override { return m_columns.value(index).name; }
    int fieldAdoType(int index) const override { return m_columns.value(index).adoType; }
    Value value(int index) const override;
    void close() override;
    long long reportedRowCount() const override { return m_reportedRows; }
    using Recordset::value;

    // Called by the connection when it closes first.
    void detach() noexcept;

private:
    void describeColumns();
    bool bindBlock();   // binds the columns to row arrays where the driver reads whole blocks
    void fetch();   // reads the next row into m_row or sets m_eof
    void fetchBlock();   // the same from the bound row arrays, fetching the next block when used up
    SQLRETURN readBlockRow();   // the current block row's values into m_row
    [[noreturn]] void raiseFetch(SQLRETURN r, SQLUSMALLINT failedColumn);
    void release() noexcept;

    Connection::Impl *m_d;
    SQLHSTMT m_stmt;
    QList<ColumnInfo> m_columns;
    QList<Value> m_row;
    bool m_eof = true;
    long long m_reportedRows = -1;
    detail::CellReader m_reader;
    // Block reads: rows in the arrays, rows the last fetch returned, the current one.
    SQLULEN m_blockRows = 0;
    SQLULEN m_fetched = 0;
    SQLULEN m_at = 0;
    std::vector<SQLUSMALLINT> m_rowStatus;
};

} // namespace dv::db
