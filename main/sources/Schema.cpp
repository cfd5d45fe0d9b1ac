#include "main/sources/Schema.h"

#include "main/store/InternalDb.h"
#include "main/store/Module1.h"
#include "main/sources/AdoTypes.h"
#include "main/sources/DataSourceRegistry.h"

#include <QHash>

#include <algorithm>

namespace dv {

QStringList ReadTableNames(db::Connection &connection, DbKind kind)
{
    std::unique_ptr<db::Recordset> rs = RulesOf(kind).tablesFromCatalog
        ? connection.schemaTables()
        : connection.openRecordset(kInformationSchemaTablesSql);
    QStringList names;
    const int col = rs->fieldIndex(QStringLiteral("TABLE_NAME"));
    for (; !rs->eof(); rs->moveNext())
        names.append(rs->value(col).str());
    rs->close();
    return names;
}

static QStringList readPatterns(InternalDb &store, const QString &sql, const QString &column,
                                const QString &name)
{
    QStringList out;
    auto rs = store.query(sql, {name});
    for (; !rs->eof(); rs->moveNext()) out.append(rs->value(column).str());
    rs->close();
    return out;
}

TableFilterLists LoadTableFilters(InternalDb &store, const QString &dataSourceName)
{
    TableFilterLists lists;
    lists.exclude = readPatterns(store, QStringLiteral("SELECT * FROM TableFilters WHERE DatabaseName = ?"),
                                 QStringLiteral("TableFilter"), dataSourceName);
    lists.include = readPatterns(store, QStringLiteral("SELECT * FROM IncludeOnlyTableFilters WHERE DatabaseName = ?"),
                                 QStringLiteral("IncludeOnlyTableFilter"), dataSourceName);
    return lists;
}

TableFilterLists LoadTableFilters(const QString &dataSourceName)
{
    auto store = OpenInternalDb();
    const TableFilterLists lists = LoadTableFilters(*store, dataSourceName);
    CloseInternalDb(store);
    return lists;
}

void AddTableFilter(const QString &dataSourceName, const QString &pattern, bool include)
{
    auto store = OpenInternalDb();
    store->execute(include ? QStringLiteral("INSERT INTO IncludeOnlyTableFilters (DatabaseName, IncludeOnlyTableFilter) VALUES (?, ?)")
                           : QStringLiteral("INSERT INTO TableFilters (DatabaseName, TableFilter) VALUES (?, ?)"),
                   {dataSourceName, pattern});
    CloseInternalDb(store);
}

void DeleteTableFilter(const QString &dataSourceName, const QString &pattern, bool include)
{
    auto store = OpenInternalDb();
    store->execute(include ? QStringLiteral("DELETE FROM IncludeOnlyTableFilters WHERE DatabaseName = ? AND IncludeOnlyTableFilter = ?")
                           : QStringLiteral("DELETE FROM TableFilters WHERE DatabaseName = ? AND TableFilter = ?"),
                   {dataSourceName, pattern});
    CloseInternalDb(store);
}

namespace {
struct SchemaRow {
    int ordinal = 0;
    ColumnInfo info;
};

// Runs one step; an error in it is passed over so the next step still runs.
template <typename F> void step(F &&f)
{
    try { f(); } catch (const db::Error &) {}
}
} // namespace

// The table's name as the catalog spells it, for a name the Case menu has re-cased; "" when the
// catalog has no table of that name in any case.
static QString catalogSpelling(db::Connection &connection, const QString &name)
{
    QString found;
    step([&] {
        auto rs = connection.schemaTables();
        const int col = rs->fieldIndex(QStringLiteral("TABLE_NAME"));
        for (; !rs->eof() && found.isEmpty(); rs->moveNext())
            if (rs->value(col).str().compare(name, Qt::CaseInsensitive) == 0) found = rs->value(col).str();
        rs->close();
    });
    return found;
}

// The column description of the rows of `name` in a column record set, in table order.
static ColumnDescription describeColumns(db::Recordset &rs, DbKind kind, const QString &name)
{
    ColumnDescription out;
    QList<SchemaRow> rows;
    step([&] {
        for (; !rs.eof(); rs.moveNext()) {
            // The schema restriction already names the table; the test keeps other tables'
            // rows out when a driver treats the name as a pattern.
            if (rs.value(QStringLiteral("TABLE_NAME")).str().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            SchemaRow row;
            step([&] { row.ordinal = rs.value(QStringLiteral("ORDINAL_POSITION")).str().toInt(); });
            step([&] { row.info.name = rs.value(QStringLiteral("COLUMN_NAME")).str(); });
            step([&] { row.info.dataType = rs.value(QStringLiteral("DATA_TYPE")).str().toInt(); });
            step([&] { row.info.maxLength = rs.value(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).str(); });
            step([&] { row.info.isNullable = rs.value(QStringLiteral("IS_NULLABLE")).str(); });
            row.info.label = row.info.name;
            const AdoType t = AdoTypeInfo(row.info.dataType);
            row.info.typeName = t.name;
            row.info.category = t.category;
            rows.append(row);
        }
    });
    // Table order by ORDINAL_POSITION; gaps (dropped columns) do not lose any column.
    if (!RulesOf(kind).columnsInCatalogOrder)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const SchemaRow &a, const SchemaRow &b) { return a.ordinal < b.ordinal; });
    for (const SchemaRow &r : rows) out.columns.append(r.info);
    out.count = int(out.columns.size());
    return out;
}

ColumnDescription ReadColumns(db::Connection &connection, DbKind kind, const QString &table,
                              ProcessTrace *trace)
{
    const auto traceAdd = [trace](const char *tag) {
        if (trace) trace->add(QString::fromLatin1(tag));
    };
    ColumnDescription out;
    traceAdd("GetColumns-2");
    // The name as listed (quoted for its kind), in its earlier listed form ("[x y]"), or as typed;
    // then the catalog's own spelling of any of them (the Case menu may have re-cased the list).
    const QStringList candidates = BareNameCandidates(table, kind);
    QString name = candidates.first();
    std::unique_ptr<db::Recordset> rs;
    const auto tryName = [&](const QString &candidate) {
        std::unique_ptr<db::Recordset> found;
        step([&] { found = connection.schemaColumns(candidate); });
        if (!found) return false;
        if (!rs || (rs->eof() && !found->eof())) {
            if (rs) rs->close();
            rs = std::move(found);
            name = candidate;
        } else {
            found->close();
        }
        return !rs->eof();
    };
    bool hit = false;
    for (const QString &c : candidates)
        if ((hit = tryName(c))) break;
    if (!rs) return out;
    for (qsizetype i = 0; !hit && i < candidates.size(); ++i) {
        const QString spelled = catalogSpelling(connection, candidates.at(i));
        if (!spelled.isEmpty() && !candidates.contains(spelled)) hit = tryName(spelled);
    }
    out = describeColumns(*rs, kind, name);
    traceAdd("GetColumns-3");
    rs->close();
    traceAdd("GetColumns-6");
    traceAdd("GetColumns-7");
    return out;
}

QList<ColumnDescription> ReadColumnsOfTables(db::Connection &connection, DbKind kind, const QStringList &tables)
{
    QList<ColumnDescription> out;
    if (tables.size() == 1) out.append(ReadColumns(connection, kind, tables.first()));
    if (tables.size() <= 1) return out;
    // Every candidate name of every table, looked up in one read of the column catalog.
    QList<QStringList> candidates;
    QStringList names;
    for (const QString &table : tables) {
        candidates.append(BareNameCandidates(table, kind));
        for (const QString &c : candidates.last())
            if (!names.contains(c)) names << c;
    }
    std::vector<std::unique_ptr<db::Recordset>> found;
    step([&] { found = connection.schemaColumnsOfTables(names); });
    // A record set is read once: two listed forms of one table share its description.
    QHash<QString, ColumnDescription> described;
    for (std::size_t i = 0; i < found.size() && i < std::size_t(names.size()); ++i) {
        if (found.at(i)->eof()) continue;
        described.insert(names.at(qsizetype(i)), describeColumns(*found.at(i), kind, names.at(qsizetype(i))));
    }
    for (qsizetype t = 0; t < tables.size(); ++t) {
        ColumnDescription d;
        for (const QString &c : candidates.at(t)) {
            const auto it = described.constFind(c);
            if (it == described.constEnd() || it->columns.isEmpty()) continue;
            d = *it;
            break;
        }
        // Not in the catalog under any candidate name (re-cased by the Case menu, a driver that
        // lists no columns for a pattern, or the read failed): the table is looked up alone.
        if (d.columns.isEmpty()) d = ReadColumns(connection, kind, tables.at(t));
        out.append(d);
    }
    for (auto &rs : found) rs->close();
    return out;
}

void CloseDb(std::unique_ptr<db::Connection> &connection)
{
    if (connection) connection->close();
    connection.reset();
}

bool GetColumns(const CurrentSource &source, const OpenDbHooks &hooks, const QString &table,
                ColumnDescription &out, ProcessTrace *trace)
{
    out = ColumnDescription();
    if (trace) trace->add(QStringLiteral("GetColumns-1"));
    std::unique_ptr<db::Connection> conn = OpenDataSource(source, hooks);
    if (!conn) return false;
    out = ReadColumns(*conn, source.kind, table, trace);
    CloseDb(conn);
    if (trace) {
        trace->add(QStringLiteral("GetColumns-8"));
        trace->add(QStringLiteral("GetColumns-SUCCEEDED"));
    }
    return true;
}

QList<FieldsHistoryEntry> &FieldsHistory()
{
    static QList<FieldsHistoryEntry> history;
    return history;
}

} // namespace dv
