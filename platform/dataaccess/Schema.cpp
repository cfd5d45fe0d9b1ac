// Schema rows (tables, columns), the ODBC -> ADO type mapping and the DSN enumeration.
#include "platform/dataaccess/ConnectionImpl.h"

#include <QHash>

#include <algorithm>

namespace dv::db {

using namespace detail;

int adoTypeFromSqlType(int sqlType, bool isUnsigned)
{
    switch (sqlType) {
    case SQL_INTEGER: return isUnsigned ? 19 : 3;         // adUnsignedInt / adInteger
    case SQL_SMALLINT: return isUnsigned ? 18 : 2;        // adUnsignedSmallInt / adSmallInt
    case SQL_TINYINT: return isUnsigned ? 17 : 16;        // adUnsignedTinyInt / adTinyInt
    case SQL_BIGINT: return isUnsigned ? 21 : 20;         // adUnsignedBigInt / adBigInt
    case SQL_REAL: return 4;                              // adSingle
    case SQL_FLOAT:
    case SQL_DOUBLE: return 5;                            // adDouble
    case SQL_NUMERIC:
    case SQL_DECIMAL: return 131;                         // adNumeric (as MSDASQL maps both)
    case SQL_CHAR: return 129;                            // adChar
    case SQL_VARCHAR: return 200;                         // adVarChar
    case SQL_LONGVARCHAR: return 201;                     // adLongVarChar
    case SQL_WCHAR: return 130;                           // adWChar
    case SQL_WVARCHAR: return 202;                        // adVarWChar
    case SQL_WLONGVARCHAR: return 203;                    // adLongVarWChar
    case SQL_BIT: return 11;                              // adBoolean
    case SQL_TYPE_DATE:
    case SQL_DATETIME: return 133;                        // adDBDate (9 is also ODBC 2's SQL_DATE)
    case SQL_TYPE_TIME:
    case SQL_TIME: return 134;                            // adDBTime
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return 135;                       // adDBTimeStamp
    case SQL_BINARY: return 128;                          // adBinary
    case SQL_VARBINARY: return 204;                       // adVarBinary
    case SQL_LONGVARBINARY: return 205;                   // adLongVarBinary
    case SQL_GUID: return 72;                             // adGUID
    default: return 200;                                  // text as the driver prints it
    }
}

namespace {

bool isCharacterType(int sqlType)
{
    switch (sqlType) {
    case SQL_CHAR: case SQL_VARCHAR: case SQL_LONGVARCHAR:
    case SQL_WCHAR: case SQL_WVARCHAR: case SQL_WLONGVARCHAR:
        return true;
    default:
        return false;
    }
}

// Runs a catalog call on a fresh statement and reads every row as text (Null kept).
class CatalogRows {
public:
    CatalogRows(Connection::Impl *d) : m_d(d), m_stmt(d->newStatement()) { d->begin(m_stmt); }
    ~CatalogRows()
    {
        m_d->end(m_stmt);
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
    }
    SQLHSTMT stmt() const { return m_stmt; }

    QList<QList<Value>> readAll(SQLRETURN callResult, const QString &what)
    {
        if (m_d->wasCancelled()) m_d->raiseCancelled();
        if (!ok(callResult)) m_d->raiseStatement(m_stmt, what);
        SQLSMALLINT cols = 0;
        SQLNumResultCols(m_stmt, &cols);
        QList<QList<Value>> rows;
        detail::CellReader reader;
        for (;;) {
            SQLRETURN r;
            QList<Value> row(cols);
            {
                CallScope call(m_d);
                r = SQLFetch(m_stmt);
                for (SQLSMALLINT c = 0; ok(r) && c < cols; ++c) {
                    const SQLRETURN g = reader.read(m_stmt, SQLUSMALLINT(c + 1), m_d->text, &row[c], 256);
                    if (!ok(g) && g != SQL_NO_DATA) r = g;
                }
            }
            if (m_d->wasCancelled()) m_d->raiseCancelled();
            if (r == SQL_NO_DATA) break;
            if (!ok(r)) m_d->raiseStatement(m_stmt, what);
            rows.append(row);
        }
        return rows;
    }

private:
    Connection::Impl *m_d;
    SQLHSTMT m_stmt;
};

Value cell(const QList<Value> &row, int oneBased)
{
    return oneBased - 1 < row.size() ? row.at(oneBased - 1) : Value::null();
}

QString numberText(const Value &v) { return v.isNull ? QString() : v.text.trimmed(); }

// The catalog the schema rows are limited to. MariaDB's driver lists every database the login
// may see (performance_schema's tables among them) when no catalog is given, and a table of
// the same name in another database would add its columns: limit it to the current one, whose
// tables a plain "SELECT * FROM name" reaches.
QString schemaCatalog(Connection::Impl *d)
{
    if (d->family != DriverFamily::MariaDB) return QString();
    const QString current = d->text.infoString(d->dbc, SQL_DATABASE_NAME);
    return current.isEmpty() ? QString() : current;
}

} // namespace

std::unique_ptr<Recordset> Connection::schemaTables()
{
    d->requireOpen();
    QList<QList<Value>> rows;
    {
        CatalogRows q(d.get());
        // psqlODBC's system tables are pg_catalog's, skipped anyway; the others list theirs
        // as ADO does (mdbtools ignores the filter and lists MSys* as SYSTEM TABLE).
        const QString types = d->family == DriverFamily::PostgreSQL ? QStringLiteral("TABLE,VIEW")
                                                                : QStringLiteral("TABLE,VIEW,SYSTEM TABLE");
        const QString catalog = schemaCatalog(d.get());
        SQLRETURN r;
        {
            CallScope call(d.get());
            r = d->text.tables(q.stmt(), types, catalog);
        }
        rows = q.readAll(r, QStringLiteral("Could not read the table list."));
    }
    QList<QList<Value>> out;
    for (const QList<Value> &row : rows) {
        const QString schema = cell(row, 2).str();
        if (d->family == DriverFamily::PostgreSQL
            && (schema == QLatin1String("pg_catalog") || schema == QLatin1String("information_schema")
                || schema.startsWith(QLatin1String("pg_toast")) || schema.startsWith(QLatin1String("pg_temp"))))
            continue;
        out.append({cell(row, 1), cell(row, 2), cell(row, 3), cell(row, 4), cell(row, 5)});
    }
    return std::make_unique<MemoryRecordset>(
        QStringList{QStringLiteral("TABLE_CATALOG"), QStringLiteral("TABLE_SCHEMA"), QStringLiteral("TABLE_NAME"),
                    QStringLiteral("TABLE_TYPE"), QStringLiteral("DESCRIPTION")},
        QList<int>{202, 202, 202, 202, 202}, out);
}

namespace {

// The driver's column catalog for a table-name pattern, every row read as text.
QList<QList<Value>> catalogColumnRows(Connection::Impl *d, const QString &pattern, const QString &catalog,
                                      const QString &what)
{
    CatalogRows q(d);
    SQLRETURN r;
    {
        CallScope call(d);
        r = d->text.columns(q.stmt(), pattern, catalog);
    }
    return q.readAll(r, what);
}

// The catalog's rows of exactly the table `name`, those of the first schema that holds it (a
// name may exist in several; the catalog lists them by catalog, schema and table).
QList<QList<Value>> rowsOfTable(const QList<QList<Value>> &all, const QString &name)
{
    QList<QList<Value>> rows;
    QString schema;
    bool haveSchema = false;
    for (const QList<Value> &row : all) {
        if (cell(row, 3).str() != name) continue;
        if (!haveSchema) {
            schema = cell(row, 2).str();
            haveSchema = true;
        } else if (cell(row, 2).str() != schema) {
            continue;
        }
        rows.append(row);
    }
    return rows;
}

// PostgreSQL folds unquoted names to lower case and matches exactly: the name as given, then in
// lower and in upper case.
QStringList nameAttempts(const QString &table)
{
    QStringList attempts{table};
    if (table.toLower() != table) attempts << table.toLower();
    if (table.toUpper() != table) attempts << table.toUpper();
    return attempts;
}

// True when the driver would read the name as a search pattern with an escape in it (MariaDB
// takes "a\\'b" for "a'b"; psqlODBC finds neither form): such a table is looked up among all
// tables' rows instead. "_" and "%" need nothing: they only widen the match, and only rows of
// exactly the name are kept.
bool holdsPatternEscape(Connection::Impl *d, const QString &name)
{
    // mdbtools compares the whole name, ignoring case: it has no pattern.
    if (d->family == DriverFamily::MdbTools) return false;
    if (!d->searchEscapeRead) {
        d->searchEscape = d->text.infoString(d->dbc, SQL_SEARCH_PATTERN_ESCAPE);
        d->searchEscapeRead = true;
    }
    return !d->searchEscape.isEmpty() && name.contains(d->searchEscape);
}

const QStringList &columnFieldNames()
{
    static const QStringList names{
        QStringLiteral("TABLE_NAME"), QStringLiteral("COLUMN_NAME"), QStringLiteral("ORDINAL_POSITION"),
        QStringLiteral("DATA_TYPE"), QStringLiteral("CHARACTER_MAXIMUM_LENGTH"),
        QStringLiteral("IS_NULLABLE"), QStringLiteral("TABLE_CATALOG"), QStringLiteral("TABLE_SCHEMA"),
        QStringLiteral("NUMERIC_PRECISION"), QStringLiteral("NUMERIC_SCALE"), QStringLiteral("TYPE_NAME"),
        QStringLiteral("ODBC_DATA_TYPE")};
    return names;
}

// One table's catalog rows as the column record set.
std::unique_ptr<Recordset> columnRecordset(QList<QList<Value>> rows)
{
    // Table order by the driver's ORDINAL_POSITION, renumbered 1..n: PostgreSQL keeps the
    // numbers of dropped columns, and callers place columns by this number.
    std::stable_sort(rows.begin(), rows.end(), [](const QList<Value> &a, const QList<Value> &b) {
        return numberText(cell(a, 17)).toLongLong() < numberText(cell(b, 17)).toLongLong();
    });
    QList<QList<Value>> out;
    int position = 0;
    for (const QList<Value> &row : rows) {
        ++position;
        bool okNumber = false;
        int sqlType = numberText(cell(row, 5)).toInt(&okNumber);
        if (!okNumber) sqlType = SQL_VARCHAR;
        const QString typeName = cell(row, 6).str().toLower();
        const bool isBool = sqlType == SQL_BIT || typeName == QLatin1String("bool") || typeName == QLatin1String("boolean");
        // Jet's (mdbtools') BYTE is unsigned, as the record set's SQL_DESC_UNSIGNED says.
        const bool isUnsigned = typeName.contains(QLatin1String("unsigned")) || typeName == QLatin1String("byte");
        const int ado = isBool ? 11 : adoTypeFromSqlType(sqlType, isUnsigned);

        const QString ordinal = QString::number(position);
        Value length = Value::null();
        if (!isBool && isCharacterType(sqlType) && !numberText(cell(row, 7)).isEmpty())
            length = Value::of(numberText(cell(row, 7)));

        // IS_NULLABLE: the driver's YES/NO, else NULLABLE (0 no nulls, 1 nullable, 2 unknown).
        QString nullable;
        const QString isNullable = cell(row, 18).str().trimmed().toUpper();
        if (isNullable == QLatin1String("YES")) nullable = QStringLiteral("True");
        else if (isNullable == QLatin1String("NO")) nullable = QStringLiteral("False");
        else nullable = numberText(cell(row, 11)) == QLatin1String("0") ? QStringLiteral("False") : QStringLiteral("True");

        Value precision = Value::null(), scale = Value::null();
        if (!isCharacterType(sqlType) && !isBool) {
            if (!numberText(cell(row, 7)).isEmpty()) precision = Value::of(numberText(cell(row, 7)));
            if (!numberText(cell(row, 9)).isEmpty()) scale = Value::of(numberText(cell(row, 9)));
        }
        out.append({cell(row, 3), cell(row, 4), Value::of(ordinal), Value::of(QString::number(ado)), length,
                    Value::of(nullable), cell(row, 1), cell(row, 2), precision, scale, cell(row, 6),
                    Value::of(QString::number(sqlType))});
    }
    return std::make_unique<MemoryRecordset>(columnFieldNames(),
                                             QList<int>{202, 202, 19, 18, 19, 11, 202, 202, 18, 2, 202, 2}, out);
}

} // namespace

std::unique_ptr<Recordset> Connection::schemaColumns(const QString &table)
{
    d->requireOpen();
    const QString catalog = schemaCatalog(d.get());
    const QString what = QStringLiteral("Could not read the columns of %1.").arg(table);
    QList<QList<Value>> rows, all;
    bool haveAll = false;
    for (const QString &name : nameAttempts(table)) {
        if (holdsPatternEscape(d.get(), name)) {
            if (!haveAll) all = catalogColumnRows(d.get(), QStringLiteral("%"), catalog, what);
            haveAll = true;
            rows = rowsOfTable(all, name);
        } else {
            rows = rowsOfTable(catalogColumnRows(d.get(), name, catalog, what), name);
        }
        if (!rows.isEmpty()) break;
    }
    return columnRecordset(std::move(rows));
}

std::vector<std::unique_ptr<Recordset>> Connection::schemaColumnsOfTables(const QStringList &tables)
{
    d->requireOpen();
    std::vector<std::unique_ptr<Recordset>> out;
    out.reserve(tables.size());
    if (tables.isEmpty()) return out;
    // One catalog read for every table (an empty pattern is not "all" to every driver; "%" is),
    // then each table's rows picked as schemaColumns picks them.
    const QList<QList<Value>> all = catalogColumnRows(d.get(), QStringLiteral("%"), schemaCatalog(d.get()),
                                                      QStringLiteral("Could not read the columns of the tables."));
    QHash<QString, QList<QList<Value>>> byName;
    for (const QList<Value> &row : all) byName[cell(row, 3).str()].append(row);
    for (const QString &table : tables) {
        QList<QList<Value>> rows;
        for (const QString &name : nameAttempts(table)) {
            const auto it = byName.constFind(name);
            if (it == byName.constEnd()) continue;
            rows = rowsOfTable(*it, name);
            if (!rows.isEmpty()) break;
        }
        out.push_back(columnRecordset(std::move(rows)));
    }
    return out;
}

QList<DataSourceInfo> enumerateDataSources()
{
    QList<DataSourceInfo> out;
    SQLHENV env = nullptr;
    if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return out;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    QStringList seen;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLCHAR name[1024] = {}, desc[1024] = {};
        SQLSMALLINT nameLen = 0, descLen = 0;
        const SQLRETURN r = SQLDataSources(env, direction, name, sizeof name, &nameLen, desc, sizeof desc, &descLen);
        if (!ok(r)) break;
        direction = SQL_FETCH_NEXT;
        DataSourceInfo info{QString::fromUtf8(reinterpret_cast<char *>(name)),
                            QString::fromUtf8(reinterpret_cast<char *>(desc))};
        // With ODBCINI and the system odbc.ini being one file, each DSN would come twice.
        if (seen.contains(info.name)) continue;
        seen << info.name;
        out.append(info);
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return out;
}

} // namespace dv::db
