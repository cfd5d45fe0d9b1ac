// Thin data-access layer: connections, forward record sets, execute with records
// affected, schema rows and cancel. User data goes through unixODBC; the internal
// store implements the same Recordset interface over SQLite.
#pragma once

#include "platform/dataaccess/DriverFamily.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QList>
#include <QTime>
#include <atomic>
#include <memory>
#include <vector>
#include <mutex>
#include <stdexcept>

namespace dv::db {

// Error numbers as the callers know them (they are shown in "Error No: " messages).
inline constexpr long kProviderFailure = -2147467259;   // source unreachable: no DSN, no driver, server down
inline constexpr long kLoginRefused = -2147217843;      // the database refused the credentials
inline constexpr long kStatementError = -2147217900;    // the statement was rejected
inline constexpr long kTimeout = -2147217871;           // time-out expired
inline constexpr long kCancelled = -2147217842;         // operation cancelled
inline constexpr long kNoCurrentRecord = 3021;          // read past EOF / field not found

class Error : public std::runtime_error {
public:
    Error(long number, const QString &description, const QString &sqlState = QString())
        : std::runtime_error(description.toStdString()), m_number(number),
          m_description(description), m_sqlState(sqlState) {}
    long number() const { return m_number; }
    const QString &description() const { return m_description; }
    const QString &sqlState() const { return m_sqlState; }

private:
    long m_number;
    QString m_description;
    QString m_sqlState;
};

// A field value as text; Null is distinct from the empty text.
struct Value {
    bool isNull = true;
    QString text;
    static Value null() { return {}; }
    static Value of(const QString &t) { return {false, t}; }
    // Null reads as "" (as VB's & "" idiom does).
    QString str() const { return isNull ? QString() : text; }
    bool operator==(const Value &o) const { return isNull == o.isNull && text == o.text; }
};

// Forward-only record set. Booleans read "True"/"False"; numbers as the driver prints them.
class Recordset {
public:
    virtual ~Recordset() = default;
    virtual bool eof() const = 0;
    virtual void moveNext() = 0;                        // throws Error
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int index) const = 0;     // 0-based
    virtual int fieldAdoType(int index) const = 0;      // ADO DataTypeEnum number
    virtual Value value(int index) const = 0;           // throws Error at EOF
    virtual void close() = 0;                           // harmless when already closed
    // The number of rows in the whole result when the driver says so as the statement opens
    // (no second query, nothing more fetched); -1 when it does not.
    virtual long long reportedRowCount() const { return -1; }

    // Case-insensitive lookup; -1 when there is no such field.
    int fieldIndex(const QString &name) const {
        for (int i = 0; i < fieldCount(); ++i)
            if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    // Throws Error(kNoCurrentRecord) when there is no such field.
    Value value(const QString &name) const {
        const int i = fieldIndex(name);
        if (i < 0) throw Error(kNoCurrentRecord, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
        return value(i);
    }
    QStringList fieldNames() const {
        QStringList n;
        for (int i = 0; i < fieldCount(); ++i) n << fieldName(i);
        return n;
    }
};

// A record set held in memory (schema rows, small results, tests).
class MemoryRecordset : public Recordset {
public:
    MemoryRecordset(QStringList names, QList<int> adoTypes, QList<QList<Value>> rows)
        : m_names(std::move(names)), m_types(std::move(adoTypes)), m_rows(std::move(rows)) {}
    bool eof() const override { return m_pos >= m_rows.size(); }
    void moveNext() override { if (m_pos < m_rows.size()) ++m_pos; }
    int fieldCount() const override { return int(m_names.size()); }
    QString fieldName(int i) const override { return m_names.value(i); }
    int fieldAdoType(int i) const override { return m_types.value(i, 200); }
    Value value(int i) const override {
        if (eof()) throw Error(kNoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
        return m_rows.at(m_pos).value(i);
    }
    void close() override { m_pos = m_rows.size(); }
    using Recordset::value;

private:
    QStringList m_names;
    QList<int> m_types;
    QList<QList<Value>> m_rows;
    qsizetype m_pos = 0;
};

// A typed value for a bound parameter: the driver receives it in the matching C type, so no
// value is ever spliced into statement text. Decimals travel as their exact digits.
struct Param {
    enum class Type { Null, Boolean, Integer, Double, Decimal, Text, Date, Time, DateTime, Binary };

    Type type = Type::Null;
    Type declaredAs = Type::Text;   // the SQL type a Null, or text given for another type, is declared with
    bool asText = false;            // Date/Time/DateTime (or Decimal) given as text in ODBC's literal form
    bool boolean = false;
    qint64 integer = 0;
    double real = 0;
    QString text;                   // Text, Decimal, and the text forms
    QDate date;
    QTime time;
    QByteArray bytes;

    static Param null(Type declaredAs = Type::Text) { Param p; p.declaredAs = declaredAs; return p; }
    static Param ofBool(bool b) { Param p; p.type = p.declaredAs = Type::Boolean; p.boolean = b; return p; }
    static Param ofInt(qint64 i) { Param p; p.type = p.declaredAs = Type::Integer; p.integer = i; return p; }
    static Param ofDouble(double d) { Param p; p.type = p.declaredAs = Type::Double; p.real = d; return p; }
    // Digits with an optional sign, point and exponent ("-12.50"); the driver converts them exactly.
    static Param ofDecimal(const QString &digits) { Param p; p.type = p.declaredAs = Type::Decimal; p.asText = true; p.text = digits; return p; }
    static Param ofText(const QString &t) { Param p; p.type = p.declaredAs = Type::Text; p.text = t; return p; }
    static Param ofDate(QDate d) { Param p; p.type = p.declaredAs = Type::Date; p.date = d; return p; }
    static Param ofTime(QTime t) { Param p; p.type = p.declaredAs = Type::Time; p.time = t; return p; }
    static Param ofDateTime(const QDateTime &dt) { Param p; p.type = p.declaredAs = Type::DateTime; p.date = dt.date(); p.time = dt.time(); return p; }
    static Param ofBinary(const QByteArray &b) { Param p; p.type = p.declaredAs = Type::Binary; p.bytes = b; return p; }
    // Text in ODBC's literal form for a date ("2024-01-31"), time ("10:11:12") or timestamp
    // ("2024-01-31 10:11:12.123456"), declared as that type: the driver converts it, keeping
    // whatever precision the text has.
    static Param ofTextAs(Type sqlType, const QString &t) { Param p; p.type = p.declaredAs = sqlType; p.asText = true; p.text = t; return p; }

    bool isNull() const { return type == Type::Null; }
};

// A statement prepared once on a connection and run with bound values, row by row or as a batch
// sent in one call (an ODBC parameter array). Parameters are the statement's "?" markers,
// numbered from 1. It must be destroyed before its connection; when the connection closes
// first, every further call throws.
class Statement {
public:
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    int parameterCount() const;
    void bind(int index, const Param &value);   // throws Error for an index out of range
    void bind(const QList<Param> &values);      // all of them, in order
    // Runs with the bound values; returns records affected (-1 when the driver does not know).
    // Bindings stay for the next run.
    long long execute();
    // Keeps the bound values as one row of the next batch.
    void addBatch();
    qsizetype pendingRows() const;
    // Sends the kept rows (as few calls as the driver allows) and forgets them; returns how many
    // rows were sent. A row the database refuses throws, and the rows of the batch before it may
    // have been applied: run batches inside a transaction.
    long long executeBatch();

    struct Impl;
    explicit Statement(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> d;
};

struct DataSourceInfo {
    QString name;
    QString driverDescription;
};

// User and system DSNs of the ODBC driver manager, in its order.
QList<DataSourceInfo> enumerateDataSources();

// "Provider=MSDASQL; DSN=" + name + "; UID=" + user + ";PWD=" + password + ";"
// with name, user and password brace-quoted when they hold ';', '{' or '}'. An empty user or
// password is left out of the string handed to the driver, so the DSN's own settings apply.
QString dsnConnectionString(const QString &dsn, const QString &user, const QString &password);
// The text with the value of every "PWD=" and "…Password=" in it replaced by "********": for
// any error text, trace or log line that may hold a connection string.
QString maskPasswords(const QString &text);
// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + fileSpec
QString fileConnectionString(const QString &fileSpec);
// The string handed to unixODBC for any of the accepted forms: the DSN or the driver for the
// file type (by library path), the streaming options of the driver (SQLite StepAPI=1; psqlODBC
// UseDeclareFetch=1, Fetch=1000, BoolsAsChar=0), SQLite's NoCreat=1 (existing files only).
// Throws Error(kProviderFailure) for an unknown provider or file type, a driver that is not
// installed, or a data source name no driver can read.
QString odbcConnectionString(const QString &connectionString);

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Accepts the DSN form and the file (Jet) form above, and plain ODBC strings.
    void setConnectionString(const QString &s);
    QString connectionString() const;
    void setConnectionTimeout(int seconds);   // default 15
    // The driver's family when the caller knows it (its source's kind does); Unknown, the
    // default, has it told from the driver's library or registered name.
    void setDriverFamily(DriverFamily family);
    void setCommandTimeout(int seconds);      // 0 = none

    void open();                   // throws Error (kProviderFailure / kLoginRefused / other)
    void close() noexcept;         // harmless when not open
    bool isOpen() const;

    // Runs a statement; returns records affected (-1 when the driver does not know).
    long long execute(const QString &sql);
    // Opens a streaming forward record set; it must be closed/destroyed before the connection.
    std::unique_ptr<Recordset> openRecordset(const QString &sql);
    // Prepares a statement with "?" markers for bound values (see Statement).
    std::unique_ptr<Statement> prepare(const QString &sql);

    // Transactions through the driver (autocommit off until commit or rollback). Statements run
    // in between belong to the transaction; closing the connection without commit discards it.
    void beginTransaction();
    void commit();
    void rollback() noexcept;   // harmless without a transaction or a connection
    bool inTransaction() const;

    // Schema rows. Tables: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE in the driver's order
    // (then DESCRIPTION). Types "TABLE", "VIEW" and "SYSTEM TABLE" (mdbtools' MSys*); PostgreSQL's
    // pg_catalog and information_schema are left out; on MariaDB only the current database's.
    std::unique_ptr<Recordset> schemaTables();
    // Columns of one table: TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, DATA_TYPE (ADO number),
    // CHARACTER_MAXIMUM_LENGTH (Null for non-character types), IS_NULLABLE ("True"/"False"),
    // then TABLE_CATALOG, TABLE_SCHEMA, NUMERIC_PRECISION, NUMERIC_SCALE, TYPE_NAME (the driver's)
    // and ODBC_DATA_TYPE. In table order; no rows for an unknown table. The name is matched
    // exactly (no pattern), else in lower case, else in upper case (PostgreSQL folds names).
    std::unique_ptr<Recordset> schemaColumns(const QString &table);
    // The same for several tables from one read of the column catalog: one record set per name,
    // in order, each holding what schemaColumns would give for it.
    std::vector<std::unique_ptr<Recordset>> schemaColumnsOfTables(const QStringList &tables);

    // Driver facts after open.
    QString driverName() const;
    QString dbmsName() const;

    // Thread-safe and never waits: cancels the statement running on this connection, if any
    // (the family's way while a driver call is under way, see cancelWayOf, and a flag checked
    // between fetches); the cancelled call or the next moveNext() throws Error(kCancelled). Does
    // nothing when no statement is running. Where the server is asked from a second session, that
    // is sent from a thread of its own, one at a time; the next statement on this connection
    // waits for it to end.
    void cancel();
    // Waits until a cancel sent from a second session for this connection has ended (at most the
    // second session's time-outs, a few seconds). For a thread that is done with the connection
    // and hands it to another that must not wait.
    void awaitCancel() noexcept;

    struct Impl;
private:
    std::unique_ptr<Impl> d;
};

// ADO DataTypeEnum number for an ODBC SQL type.
int adoTypeFromSqlType(int sqlType, bool isUnsigned = false);

} // namespace dv::db
