/*
 * Keeps the store's FormField rows in step with a user table's columns and reads them back. Every
 * refresh, revert and create-if-none path runs refreshWith, which first moves rows filed under the
 * table's earlier name, then maps existing rows by trimmed field name and plans, per column, an
 * insert with defaults, a position update or nothing; writePlan applies that plan in one
 * transaction. Readers map each column to the lowest-FFID row of its trimmed name and then swap
 * lookup fields into labels. A public function opens and closes its own store connection unless
 * one is passed in; the multi-table forms share one connection across all their tables.
 */
#include "main/codegen/FormFields.h"

#include "main/store/InternalDb.h"
#include "main/store/Module1.h"

#include <QHash>

#include <algorithm>

namespace dv::codegen {

namespace {

// The lookup a listed table offers for the ID column: its first column must be that column and
// it must have a display column.
std::optional<Lookup> lookupIn(UserSource &source, const QString &listed, const QString &idField)
{
    // The table counts only when its first column's name equals the ID column's name exactly, case
    // included.
    const ColumnDescription &c = source.columns(listed);
    if (c.columns.isEmpty() || c.columns.first().name != idField) return std::nullopt;
    const QString field = ChooseLookupField(c);
    if (field.isEmpty()) return std::nullopt;
    return Lookup{listed, field};
}

QVariant yesNo(const QString &value)
{
    // Any text other than kTrue, including an empty one, is stored as 0.
    return value == kTrue ? -1 : 0;
}

// The columns of a FormField result, found by name once per result rather than once per value.
// A column the result lacks reads as a lookup by name would: it throws when read.
class FieldColumns {
public:
    // Count is not a column: it sizes both arrays, and the order here must match kNames.
    enum Column { Id, Field, Database, Table, LookupTable, LookupField, Locked, Visible, ObjectType, Position, Count };

    explicit FieldColumns(const db::Recordset &rs) : m_rs(rs)
    {
        // Indices are resolved once here; a negative index marks a column the result lacks. The
        // object keeps a reference to the recordset, so it must not outlive it.
        for (int c = 0; c < Count; ++c) m_index[c] = rs.fieldIndex(name(Column(c)));
    }
    QString text(Column c) const
    {
        return (m_index[c] >= 0 ? m_rs.value(m_index[c]) : m_rs.value(name(c))).str();
    }

private:
    static QString name(Column c)
    {
        static constexpr const char *kNames[Count] = {"FFID", "FFField", "FFDatabase", "FFTable", "FFLookupTable",
                                                      "FFLookupField", "FFLocked", "FFVisible", "FFObjectType",
                                                      "FFOrdinalPosition"};
        return QString::fromLatin1(kNames[c]);
    }
    const db::Recordset &m_rs;
    int m_index[Count];
};

FormFieldValues valuesOf(const FieldColumns &c)
{
    FormFieldValues v;
    v.lookupTable = c.text(FieldColumns::LookupTable);
    v.lookupField = c.text(FieldColumns::LookupField);
    v.locked = c.text(FieldColumns::Locked);
    v.visible = c.text(FieldColumns::Visible);
    v.objectType = c.text(FieldColumns::ObjectType);
    return v;
}

// Where a stored row is and what position it has.
struct StoredRow {
    // A zero id means no stored row: a missing key in the hash yields this default.
    qint64 id = 0;
    QString position;   // FFOrdinalPosition as read; "" when Null
};

// Field name -> its first row (lowest FFID) among the table's rows.
QHash<QString, FormFieldValues> rowsByField(InternalDb &store, const QString &database,
                                            const QString &table, QHash<QString, StoredRow> *ids = nullptr)
{
    // Ordering by FFID together with the contains check below keeps the lowest-FFID row when a
    // field has duplicates.
    QHash<QString, FormFieldValues> out;
    auto rs = store.query(QStringLiteral("SELECT * FROM FormField WHERE FFDatabase = ? AND FFTable = ? "
                                         "ORDER BY FFID"),
                          {database.trimmed(), table.trimmed()});
    const FieldColumns c(*rs);
    // Names are stored trimmed, so they are matched trimmed.
    for (; !rs->eof(); rs->moveNext()) {
        const QString field = c.text(FieldColumns::Field).trimmed();
        if (out.contains(field)) continue;
        out.insert(field, valuesOf(c));
        if (ids)
            ids->insert(field, {c.text(FieldColumns::Id).toLongLong(), c.text(FieldColumns::Position)});
    }
    return out;
}

struct PlannedRow {
    int position = 0;       // 1-based
    qint64 existingId = 0;  // 0: insert
    bool placed = false;    // an existing row that already has this position: nothing to write
    QString field;
    FormFieldValues values;
};

void writePlan(InternalDb &store, const QString &database, const QString &table,
               const QList<PlannedRow> &plan)
{
    // When every column is already in place, no transaction is opened at all.
    if (std::all_of(plan.begin(), plan.end(), [](const PlannedRow &r) { return r.placed; })) return;
    // Inserts and updates run inside one transaction, so a failure partway through leaves none of
    // the plan written.
    store.execute(QStringLiteral("BEGIN"));
    try {
        for (const PlannedRow &r : plan) {
            if (r.placed) continue;
            if (r.existingId) {
                store.execute(QStringLiteral("UPDATE FormField SET FFOrdinalPosition = ? WHERE FFID = ?"),
                              {r.position, r.existingId});
                continue;
            }
            store.execute(QStringLiteral("INSERT INTO FormField (FFField, FFDatabase, FFTable, FFLookupField, "
                                         "FFLookupTable, FFObjectType, FFLocked, FFVisible, FFOrdinalPosition) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {textOrNull(r.field), textOrNull(database), textOrNull(table),
                           textOrNull(r.values.lookupField), textOrNull(r.values.lookupTable),
                           textOrNull(r.values.objectType), yesNo(r.values.locked),
                           yesNo(r.values.visible), r.position});
        }
        store.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        // A failing ROLLBACK is ignored so that the rethrow carries the first error.
        try { store.execute(QStringLiteral("ROLLBACK")); } catch (const db::Error &) {}
        throw;
    }
}

} // namespace

std::optional<Lookup> GetTableContainingIDFieldAsFirstField(UserSource &source, const QString &idField)
{
    // The candidate table name is the ID name without its last two characters: "CustomerID" gives
    // "Customer".
    const QString stem = idField.left(idField.size() - 2);
    // The search may look at every listed table: their columns come in one catalog read.
    source.readColumns(source.tables());
    // Table names compare ignoring case and quotes: the list may be re-cased by the Case menu.
    for (const QString &listed : source.tables()) {
        if (UnquoteName(listed, source.kind()).compare(stem, Qt::CaseInsensitive) != 0) continue;
        if (auto found = lookupIn(source, listed, idField)) return found;
    }
    // Second pass in list order over every table, including any already tried in the first pass;
    // the first table whose first column is the ID column and which has a display column wins.
    for (const QString &listed : source.tables())
        if (auto found = lookupIn(source, listed, idField)) return found;
    return std::nullopt;
}

namespace {

// Rows filed under the table's earlier listed form (before names were quoted for their kind,
// e.g. "[Order Details]" on SQLite, Customer on PostgreSQL) move to its listed form once, when
// it has none of its own, so a user's settings are kept.
void adoptEarlierRows(InternalDb &store, UserSource &source, const QString &table)
{
    const QString listed = table.trimmed();
    const QString earlier = EarlierListedName(listed, source.kind());
    // Nothing to move when the earlier form equals the listed one or no database is selected.
    if (earlier == listed || source.database().isEmpty()) return;
    const QString database = source.database().trimmed();
    const db::Value own = store.scalar(
        QStringLiteral("SELECT FFID FROM FormField WHERE FFDatabase = ? AND FFTable = ? LIMIT 1"), {database, listed});
    // Once the listed form has any row, rows under the earlier form are left where they are.
    if (!own.isNull) return;
    store.execute(QStringLiteral("UPDATE FormField SET FFTable = ? WHERE FFDatabase = ? AND FFTable = ?"),
                  {listed, database, earlier});
}

RefreshResult refreshWith(InternalDb &store, UserSource &source, const QString &table, const Progress &progress)
{
    // Adoption must come before the rows are read, so that moved rows count as existing and are
    // renumbered instead of being created a second time.
    adoptEarlierRows(store, source, table);
    RefreshResult result;
    const ColumnDescription columns = source.columns(table);
    QHash<QString, StoredRow> ids;
    // Only the id and position map is used here; the returned values are not needed.
    rowsByField(store, source.database(), table, &ids);

    QList<PlannedRow> plan;
    for (int i = 0; i < columns.count; ++i) {
        PlannedRow row;
        row.position = i + 1;
        row.field = columns.columns.at(i).name;
        // A column with no stored row gets id 0 and takes the insert path.
        const StoredRow stored = ids.value(row.field.trimmed());
        row.existingId = stored.id;
        if (row.existingId) {
            // Rewriting an unchanged position would only cost a statement (and the store's
            // Yes/No trigger) per column on every run.
            row.placed = stored.position == QString::number(row.position);
            // Counts every existing row, including ones that needed no write.
            ++result.renumbered;
        } else {
            std::optional<Lookup> lookup;
            // The first column is never searched for a lookup, and neither is any column that is
            // not a foreign-key candidate.
            if (i > 0 && IsForeignKeyCandidate(columns.columns.at(i)))
                lookup = GetTableContainingIDFieldAsFirstField(source, row.field);
            row.values = DefaultFormField(columns, i, lookup);
            ids.insert(row.field.trimmed(), {-1, QString()});   // a column listed twice still gets one row
            ++result.created;
        }
        plan.append(row);
        // On a stop, the rows planned so far are still written below.
        if (progress && !progress(i + 1, columns.count)) {
            result.stopped = true;
            break;
        }
    }
    writePlan(store, source.database(), table, plan);
    return result;
}

void deleteRows(InternalDb &store, const QString &database, const QString *table)
{
    // With no table, every row of the database is deleted.
    if (table)
        store.execute(QStringLiteral("DELETE FROM FormField WHERE FFDatabase = ? AND FFTable = ?"),
                      {database.trimmed(), table->trimmed()});
    else
        store.execute(QStringLiteral("DELETE FROM FormField WHERE FFDatabase = ?"), {database.trimmed()});
}

// Refreshes each table (after deleting its rows when asked) on one store connection: every
// close of the store's last connection checkpoints its log, which dominates many small opens.
RefreshResult refreshTables(UserSource &source, const QStringList &tables, bool deleteFirst, const Progress &progress)
{
    RefreshResult total;
    // All the tables' columns are read in one go before the loop.
    source.readColumns(tables);
    auto store = OpenInternalDb();
    for (int i = 0; i < tables.size(); ++i) {
        if (deleteFirst) deleteRows(*store, source.database(), &tables.at(i));
        // No progress callback is passed to each table; progress here counts tables.
        const RefreshResult r = refreshWith(*store, source, tables.at(i), {});
        total.created += r.created;
        total.renumbered += r.renumbered;
        // Gets one entry for each table actually refreshed, so after a stop it is shorter than the
        // list.
        total.createdByTable << r.created;
        if (progress && !progress(i + 1, int(tables.size()))) {
            total.stopped = true;
            break;
        }
    }
    CloseInternalDb(store);
    return total;
}

} // namespace

RefreshResult RefreshFormFields(UserSource &source, const QString &table, const Progress &progress)
{
    // Without a data source, the result is the default: zero counts, not stopped.
    if (source.database().isEmpty()) return {};
    auto store = OpenInternalDb();
    const RefreshResult result = refreshWith(*store, source, table, progress);
    CloseInternalDb(store);
    return result;
}

RefreshResult RefreshFormFields(UserSource &source, const QStringList &tables, const Progress &progress)
{
    if (source.database().isEmpty()) return {};
    return refreshTables(source, tables, false, progress);
}

namespace {

// Creates the table's rows when it has none; true when it did.
bool createIfNone(InternalDb &store, UserSource &source, const QString &table)
{
    // Adoption first, so rows filed under the earlier name count as existing and nothing is
    // created for this table.
    adoptEarlierRows(store, source, table);
    const db::Value any =
        store.scalar(QStringLiteral("SELECT FFID FROM FormField WHERE FFDatabase = ? AND FFTable = ? LIMIT 1"),
                     {source.database().trimmed(), table.trimmed()});
    if (!any.isNull) return false;
    // A table whose columns yield no rows returns false as well.
    return refreshWith(store, source, table, {}).created > 0;
}

} // namespace

bool CreateFormFieldsIfNoneExist(UserSource &source, const QString &table)
{
    if (source.database().isEmpty()) return false;
    auto store = OpenInternalDb();
    const bool created = createIfNone(*store, source, table);
    CloseInternalDb(store);
    return created;
}

void CreateFormFieldsIfNoneExist(InternalDb &store, UserSource &source, const QStringList &tables,
                                 const TableFieldsDone &done)
{
    if (source.database().isEmpty()) return;
    for (int i = 0; i < tables.size(); ++i) {
        const bool created = createIfNone(store, source, tables.at(i));
        // The callback receives the 0-based index; returning false ends the run without going on
        // to the next table.
        if (done && !done(i, created)) return;
    }
}

void RevertToDefaultFormFieldSettings(UserSource &source, const QStringList &tables, const Progress &progress)
{
    if (source.database().isEmpty()) return;
    source.forgetColumns();   // a revert follows a change of the database
    // deleteFirst is true: each table's rows are removed just before it is refreshed, so all of
    // its rows come back with the defaults.
    refreshTables(source, tables, true, progress);
}

void RevertToDefaultFormFieldSettingsForEntireDatabase(UserSource &source, const Progress &progress)
{
    if (source.database().isEmpty()) return;
    source.forgetColumns();
    auto store = OpenInternalDb();
    // Removes rows of every table of the database, including tables no longer listed; only listed
    // tables are refreshed afterwards.
    deleteRows(*store, source.database(), nullptr);
    CloseInternalDb(store);
    refreshTables(source, source.tables(), false, progress);
}

namespace {

QList<FormFieldValues> fieldsOf(InternalDb &store, const QString &table, const QString &database,
                                const ColumnDescription &columns)
{
    const QHash<QString, FormFieldValues> rows = rowsByField(store, database, table);
    QList<FormFieldValues> out;
    out.reserve(columns.columns.size());
    // Rows of dropped columns are never looked at; a column with no row gets default-constructed
    // values.
    for (const ColumnInfo &c : columns.columns) out.append(rows.value(c.name.trimmed()));
    return out;
}

TableDescription describe(UserSource &source, const QString &table,
                          const std::function<QList<FormFieldValues>(const ColumnDescription &)> &fields)
{
    TableDescription d;
    d.table = table;
    d.columns = source.columns(table);
    d.fields = fields(d.columns);
    // Runs after the fields are read because it overwrites labels in d.columns with the stored
    // lookup fields.
    ApplyLookupLabels(d.columns, d.fields);
    return d;
}

} // namespace

QList<FormFieldValues> GetFFData(const QString &table, const QString &database, const ColumnDescription &columns)
{
    auto store = OpenInternalDb();
    QList<FormFieldValues> out = fieldsOf(*store, table, database, columns);
    CloseInternalDb(store);
    return out;
}

TableDescription LoadTableDescription(UserSource &source, const QString &table)
{
    return describe(source, table, [&](const ColumnDescription &columns) {
        auto store = OpenInternalDb();
        // Adoption before reading, so rows filed under the earlier name are found under the listed
        // one.
        adoptEarlierRows(*store, source, table);
        QList<FormFieldValues> out = fieldsOf(*store, table, source.database(), columns);
        CloseInternalDb(store);
        return out;
    });
}

QList<TableDescription> LoadTableDescriptions(InternalDb &store, UserSource &source, const QStringList &tables)
{
    QList<TableDescription> out;
    out.reserve(tables.size());
    // Columns for all tables are read in one go before the loop.
    source.readColumns(tables);
    for (const QString &table : tables)
        out.append(describe(source, table, [&](const ColumnDescription &columns) {
            adoptEarlierRows(store, source, table);
            return fieldsOf(store, table, source.database(), columns);
        }));
    return out;
}

QList<TableDescription> LoadTableDescriptions(UserSource &source, const QStringList &tables)
{
    // An empty list returns without opening the store.
    if (tables.isEmpty()) return {};
    auto store = OpenInternalDb();
    QList<TableDescription> out = LoadTableDescriptions(*store, source, tables);
    CloseInternalDb(store);
    return out;
}

static FormFieldRow rowOf(const FieldColumns &c)
{
    FormFieldRow r;
    r.id = c.text(FieldColumns::Id).toLongLong();
    r.field = c.text(FieldColumns::Field);
    r.database = c.text(FieldColumns::Database);
    r.table = c.text(FieldColumns::Table);
    r.values = valuesOf(c);
    return r;
}

QList<FormFieldRow> ListFormFields(const QString &database, const QString &table)
{
    auto store = OpenInternalDb();
    // Rows with equal positions, or none, come out in FFID order.
    auto rs = store->query(QStringLiteral("SELECT FFID, FFField, FFDatabase, FFTable, FFLookupField, "
                                          "FFLookupTable, FFObjectType, FFLocked, FFVisible FROM FormField "
                                          "WHERE FFTable = ? AND FFDatabase = ? ORDER BY FFOrdinalPosition, FFID"),
                           {table.trimmed(), database.trimmed()});
    QList<FormFieldRow> out;
    // FFOrdinalPosition is not selected, and nothing read from this result asks for it; an absent
    // column throws when it is read.
    const FieldColumns c(*rs);
    for (; !rs->eof(); rs->moveNext()) out.append(rowOf(c));
    CloseInternalDb(store);
    return out;
}

std::optional<FormFieldRow> ReadFormField(qint64 id)
{
    auto store = OpenInternalDb();
    auto rs = store->query(QStringLiteral("SELECT * FROM FormField WHERE FFID = ?"), {id});
    std::optional<FormFieldRow> out;
    // An unknown id yields no value.
    if (!rs->eof()) out = rowOf(FieldColumns(*rs));
    CloseInternalDb(store);
    return out;
}

void UpdateFormField(const FormFieldRow &row)
{
    auto store = OpenInternalDb();
    // FFOrdinalPosition is not written, so an edit keeps the row's place.
    store->execute(QStringLiteral("UPDATE FormField SET FFField = ?, FFDatabase = ?, FFTable = ?, "
                                  "FFLookupField = ?, FFLookupTable = ?, FFObjectType = ?, FFLocked = ?, "
                                  "FFVisible = ? WHERE FFID = ?"),
                   {textOrNull(row.field), textOrNull(row.database), textOrNull(row.table),
                    textOrNull(row.values.lookupField), textOrNull(row.values.lookupTable),
                    textOrNull(row.values.objectType), yesNo(row.values.locked), yesNo(row.values.visible),
                    row.id});
    CloseInternalDb(store);
}

void DeleteFormField(qint64 id)
{
    auto store = OpenInternalDb();
    // An id with no row deletes nothing.
    store->execute(QStringLiteral("DELETE FROM FormField WHERE FFID = ?"), {id});
    CloseInternalDb(store);
}

} // namespace dv::codegen
