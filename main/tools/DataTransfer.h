// Copying tables between two open data sources: the source is read in ranges of 100 ID values
// (the ID is a table's first column) on a thread of its own, while the calling thread writes
// whole ranges, about 1,000 rows at a time, to the destination inside one transaction, through
// inserts prepared once per table with bound values (one statement carries up to a range of rows;
// a PostgreSQL table takes the whole batch as one insert of one array per column, typed as the
// column it goes to). The destination table is created from the source's columns when it is
// missing (or matched by column names when it exists). A batch the database refuses is rolled
// back and its first refused row named, with the database's own message. No widgets, no event loop: the caller reports
// progress and asks for cancellation through the callback, which runs on the calling thread.
#pragma once

#include "main/sources/Schema.h"
#include "platform/dataaccess/Db.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace dv::tools {

// The highest ID value the walk reads (ranges 1-100 … 9999901-10000000).
inline constexpr long long kTransferIdLimit = 10000000;
inline constexpr long long kTransferRange = 100;

struct TransferSide {
    db::Connection *connection = nullptr;   // open
    DbKind kind = DbKind::Other;
    QString name;                           // registered name (tells the same source apart)
};

struct TransferTable {
    QString source;        // as listed (quoted for the source's kind where needed)
    QString destination;   // empty: the source's name
};

struct TransferProgress {
    int tableIndex = 0;          // 0-based in the request
    int tableCount = 0;
    QString table;
    long long rowsWritten = 0;   // committed rows of this table
    long long lastId = 0;        // highest ID value of the ranges done
    long long maxId = 0;         // where the walk of this table ends
};

// Called after each commit. Returns false to cancel: what was committed stays, nothing more is read.
using TransferCallback = std::function<bool(const TransferProgress &)>;

enum class TransferStatus { Done, Incomplete, Cancelled, Failed, NotStarted };

struct TableTransferResult {
    QString table;                // source, as requested
    QString destination;          // the destination table's name
    TransferStatus status = TransferStatus::NotStarted;
    long long sourceRows = 0;     // rows the source table held when the transfer began
    long long rowsRead = 0;       // rows read from the source
    long long rowsWritten = 0;    // rows committed at the destination
    bool created = false;         // the destination table was created by this transfer
    QString error;                // why it failed, or what was left out (Incomplete)
};

struct TransferRequest {
    TransferSide source;
    TransferSide destination;
    QList<TransferTable> tables;
    bool dropTableFirst = false;
};

// Runs the transfer table by table, in request order. A failing table does not stop the rest;
// a cancel marks the table under way Cancelled and the following ones NotStarted.
QList<TableTransferResult> RunTransfer(const TransferRequest &request, const TransferCallback &progress = {});

// The text of a summary line: "Orders: 20000 of 20000 rows copied" and what went wrong.
QString DescribeResult(const TableTransferResult &result);

// --- Pieces, exposed for tests and the benchmark ----------------------------------------------

// What the source's catalog says beyond the column description: the driver's type name and,
// for decimals, precision and scale (0 / -1 when unknown).
struct DeclaredType {
    QString typeName;
    int precision = 0;
    int scale = -1;
};
// The destination's column type for a source column (ADO type, category, maximum length, and the
// declared type: SQLite reports NUMERIC(12,2) as a double, its declaration says otherwise).
QString MapColumnType(const ColumnInfo &column, DbKind sourceKind, DbKind destKind,
                      const DeclaredType &declared = {});
// A source value as the parameter it is written with, typed by the source column's ADO type
// (`declaredDecimal`: the column is declared as a decimal although the driver reports another
// type, as SQLite does). A value that does not read as its type goes as text.
db::Param TransferParam(const db::Value &value, int adoType, bool declaredDecimal = false);
// The read of one range, as the walk sends it.
QString RangeSelectSql(const QString &quotedTable, const QString &quotedId, long long k);

} // namespace dv::tools
