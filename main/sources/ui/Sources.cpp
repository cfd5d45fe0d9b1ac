/*
 * Ties the main window's data source list, table list, field list and grid to the connection
 * layer. The registry is loaded into m_registry, and each list item carries its 1-based registry
 * index. getTables makes the selected entry current in m_currentIndex and m_current, opens it, and
 * lists its filtered tables. getFields then fills the grid and field list, either from column
 * metadata or, for kinds with dictionary SQL, from a statement run on a worker whose callback
 * finishes the listing. m_trace records steps for the diagnosis report, and the dialogs refill the
 * source list when they close.
 */
#include "main/sources/ui/Sources.h"

#include "main/store/Module1.h"
#include "main/store/RunState.h"
#include "main/sources/Connections.h"
#include "main/sources/ui/DatabasesDialog.h"
#include "main/sources/ui/DsnPasswordsDialog.h"
#include "main/sources/ui/LoginDialog.h"
#include "main/sources/ui/OdbcDataSourcesDialog.h"
#include "main/sources/RegisteredDatabases.h"
#include "main/sources/ui/SourcesUi.h"
#include "main/sources/ui/TableFiltersDialog.h"
#include "main/sources/TableRules.h"
#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <algorithm>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace dv {

namespace {
// The hourglass for one operation; restored at its end, also after errors.
class WaitCursor {
public:
    // Qt override cursors stack, so every set must be matched by exactly one restore.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    void restore()
    {
        // m_active keeps an early restore() and the destructor from both popping, which would
        // remove an override cursor set by someone else.
        if (m_active) QApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active = true;
};
} // namespace

SourcesController::SourcesController(MainWidgets widgets, QObject *parent)
    : QObject(parent), w(std::move(widgets))
{
}

SourcesController::~SourcesController() = default;

void SourcesController::reportError(const db::Error &e, bool offerReport)
{
    // The error is always shown; a diagnosis is offered only when asked for and the window
    // supplies the hook, with the trace and the current kind's name (empty if none).
    ShowDbError(e);
    if (offerReport && w.sendDiagnosis) w.sendDiagnosis(m_trace, m_current ? KindName(m_current->kind) : QString());
}

bool SourcesController::upperCase() const
{
    // The window's check box, when there is one, wins over the stored preference.
    return w.upperCaseChecked ? w.upperCaseChecked() : runState().casePreference == CasePreference::Upper;
}

bool SourcesController::lowerCase() const
{
    return w.lowerCaseChecked ? w.lowerCaseChecked() : runState().casePreference == CasePreference::Lower;
}

void SourcesController::fillOrRefreshDatasourceListbox(bool reportStoreErrors)
{
    showDatasourceRegistry(LoadDataSourceRegistry(reportStoreErrors));
}

void SourcesController::showDatasourceRegistry(const RegistryLoad &loaded)
{
    // The current entry is copied by value before m_registry is replaced; m_currentIndex is
    // 1-based and 0 means no current source.
    std::optional<DataSourceEntry> current;
    if (m_currentIndex >= 1 && m_currentIndex <= m_registry.size()) current = m_registry[m_currentIndex - 1];

    if (loaded.storeError) reportError(*loaded.storeError, false);
    m_registry = loaded.entries;
    w.lstDataSources->clear();
    for (int i = 0; i < m_registry.size(); ++i) {
        auto *item = new QListWidgetItem(m_registry[i].name, w.lstDataSources);
        // i + 1 is stored so that an item without data, whose toInt() is 0, never names an entry.
        item->setData(Qt::UserRole, i + 1);
    }
    if (current) keepCurrentDataSource(current);
}

// Registry indexes hold for one fill only: a source registered or removed before the current
// one would otherwise send its later queries to a neighbour.
void SourcesController::keepCurrentDataSource(const std::optional<DataSourceEntry> &current)
{
    for (int i = 0; i < m_registry.size(); ++i) {
        // Both name and isDsn must match, since a DSN and a registered file can share a name.
        if (m_registry[i].name == current->name && m_registry[i].isDsn == current->isDsn) {
            m_currentIndex = i + 1;
            // The entry may have changed (a registered file moved); the time-out stays.
            const int timeout = m_current ? m_current->timeoutSeconds : 60;
            m_current = SourceOf(m_registry[i], timeout);
            w.lstDataSources->setCurrentRow(i);
            return;
        }
    }
    // The current source has left the registry: its tables and fields are cleared with it.
    m_currentIndex = 0;
    m_current.reset();
    w.lstTables->clear();
    w.lstFields->clear();
}

QString SourcesController::sourceName(const QListWidgetItem *item) const
{
    const int index = item->data(Qt::UserRole).toInt();
    // An index outside the registry falls back to the item's shown text.
    return index >= 1 && index <= m_registry.size() ? m_registry[index - 1].name : item->text();
}

void SourcesController::resetSelectedDSNToTheOneThatIsCurrentlyOpen()
{
    const int current = m_currentIndex;
    // Example: m_currentIndex 3 selects row 2 again; 0, or a value past the list's end, changes
    // nothing.
    if (current < 1 || current > w.lstDataSources->count()) return;
    if (w.lstDataSources->currentRow() + 1 != current) w.lstDataSources->setCurrentRow(current - 1);
}

std::optional<int> SourcesController::timeoutSeconds()
{
    const QString text = w.txtQueryTimeOut ? w.txtQueryTimeOut->text() : runState().queryTimeOutText;
    try {
        // A time-out that does not parse throws db::Error; it is reported without a diagnosis
        // offer, and nullopt makes each caller give up.
        return ParseTimeout(text);
    } catch (const db::Error &e) {
        reportError(e, false);
        return std::nullopt;
    }
}

std::unique_ptr<db::Connection> SourcesController::open(const CurrentSource &source)
{
    // The hourglass lasts for the open, including any login prompt, and is restored on return.
    WaitCursor cursor;
    OpenDbHooks hooks;
    hooks.message = [this](const QString &text) { ShowMessage(w.window, text); };
    hooks.standardError = [this](const db::Error &e, bool offer) { reportError(e, offer); };
    hooks.login = LoginDialogHook(w.window);
    m_trace.add(QStringLiteral("OpenDb-1"));
    auto conn = OpenDataSource(source, hooks);
    // The trace records the outcome, so a later diagnosis shows whether the open failed.
    m_trace.add(conn ? QStringLiteral("OpenDb-SUCCEEDED") : QStringLiteral("OpenDb-FAILED"));
    return conn;
}

std::optional<CurrentSource> SourcesController::sourceForOperation()
{
    // A copy: the time-out is set on it without touching m_current until it is known to be valid.
    std::optional<CurrentSource> source = m_current;
    if (!source) {
        // No tables fetched yet: the selected item stands for the current source.
        QListWidgetItem *item = w.lstDataSources->currentItem();
        if (!item) {
            ShowMessage(w.window, QStringLiteral("Select Data Source Name (Database) first"));
            return std::nullopt;
        }
        const int index = item->data(Qt::UserRole).toInt();
        if (index < 1 || index > m_registry.size()) return std::nullopt;
        source.emplace(SourceOf(m_registry[index - 1]));
    }
    const std::optional<int> timeout = timeoutSeconds();
    if (!timeout) return std::nullopt;
    source->timeoutSeconds = *timeout;
    // The time-out is written back too, so keepCurrentDataSource carries it over after a refill.
    if (m_current) m_current->timeoutSeconds = *timeout;
    return source;
}

std::unique_ptr<db::Connection> SourcesController::openDb()
{
    const std::optional<CurrentSource> source = sourceForOperation();
    return source ? open(*source) : nullptr;
}

std::unique_ptr<db::Connection> SourcesController::openDb(const QString &name)
{
    // The time-out is checked first, so a bad value stops before any lookup or open.
    const std::optional<int> timeout = timeoutSeconds();
    if (!timeout) return nullptr;
    // A name the registry does not hold is tried as a DSN.
    const CurrentSource source =
        FindDataSource(m_registry, name, *timeout).value_or(CurrentSource{name, name, DbKind::Other, true, *timeout});
    return open(source);
}

void SourcesController::closeDb(std::unique_ptr<db::Connection> &connection)
{
    CloseDb(connection);
}

bool SourcesController::getColumns(const QString &table, ColumnDescription &out)
{
    // out is reset first, so on failure the caller sees count 0 and no columns from an earlier
    // call.
    out = ColumnDescription();
    m_trace.add(QStringLiteral("GetColumns-1"));
    std::unique_ptr<db::Connection> conn = openDb();
    if (!conn) return false;
    // Without a current source, the columns are read as DbKind::Other.
    out = ReadColumns(*conn, m_current ? m_current->kind : DbKind::Other, table, &m_trace);
    CloseDb(conn);
    m_trace.add(QStringLiteral("GetColumns-8"));
    m_trace.add(QStringLiteral("GetColumns-SUCCEEDED"));
    return true;
}

void SourcesController::getTables()
{
    QListWidgetItem *item = w.lstDataSources->currentItem();
    if (!item) {
        ShowMessage(w.window, QStringLiteral("Select Data Source Name (Database) first"));
        return;
    }
    // Set after the selection check, so the message box above appears with the normal pointer.
    WaitCursor cursor;
    const RunState &rs = runState();
    m_trace.start(QStringLiteral("cmdGetTables_Click-1"));
    const int index = item->data(Qt::UserRole).toInt();
    // An out-of-range index returns silently, leaving the current source unchanged.
    if (index < 1 || index > m_registry.size()) return;
    m_currentIndex = index;
    // The new source inherits the previous time-out, or 60 seconds for the first one.
    m_current = SourceOf(m_registry[index - 1], m_current ? m_current->timeoutSeconds : 60);
    const CurrentSource source = *m_current;
    if (w.dataSourceChanged) w.dataSourceChanged(source.name);
    w.lstTables->clear();
    w.lstFields->clear();

    std::unique_ptr<db::Connection> conn;
    try {
        m_trace.add(QStringLiteral("cmdGetTables_Click-2"));
        // The saved include and exclude filters are read before the connection is opened.
        const TableFilterLists filters = LoadTableFilters(source.name);
        conn = openDb();
        if (!conn) return;
        m_trace.add(QStringLiteral("cmdGetTables_Click-3"));
        const QStringList names = ReadTableNames(*conn, source.kind);
        // With no table names, the table list stays empty and the buttons are not re-enabled here.
        if (names.isEmpty()) return;
        m_trace.add(QStringLiteral("cmdGetTables_Click-4"));
        // Kept on m_current so later table work knows whether the server folds table-name case.
        m_current->tableCaseIgnored = ServerIgnoresTableCase(*conn, source.kind);
        const QStringList shown = VisibleTables(names, TableFilter(filters.include, filters.exclude),
                                                rs.DisplaySystemTables, source.kind, upperCase(), lowerCase(),
                                                m_current->tableCaseIgnored);
        w.lstTables->addItems(shown);
        if (w.enableButtons) w.enableButtons();
        closeDb(conn);
    } catch (const db::Error &e) {
        m_trace.add(QStringLiteral("cmdGetTables_Click-15"));
        closeDb(conn);
        // Untrapped, the error travels to the caller; the pointer comes back on the way out.
        if (!rs.gErrorTrapOn) throw;
        if (w.enableButtons) w.enableButtons();
        // The pointer is restored before the error dialog, so it is not shown over an hourglass.
        cursor.restore();
        reportError(e, true);
    }
}

void SourcesController::fillFieldsFromColumns(const QString &table, FieldsHistoryEntry &entry)
{
    FlexGrid *g = w.grid;
    // The headings are written before the read, so the grid has them even when the read fails.
    g->setCols(4);
    const int widths[] = {3000, 1500, 1500, 1500};
    const char *headings[] = {"Field Name", "Type", "Length", "Null Status"};
    for (int c = 0; c < 4; ++c) {
        g->setColWidth(c, widths[c]);
        g->setTextMatrix(0, c, QString::fromLatin1(headings[c]));
    }
    ColumnDescription columns;
    if (!getColumns(table, columns)) return;
    if (columns.count == 0) {   // a name the driver cannot look up, or a failed read
        ShowMessage(w.window, QStringLiteral("No fields could be read for the table %1.").arg(table));
        return;
    }
    g->setRedraw(false);
    // Row 0 holds the headings; for example, 3 columns give 4 rows.
    g->setRows(1 + columns.count);
    const DbKind kind = m_current ? m_current->kind : DbKind::Other;
    for (int i = 0; i < columns.count; ++i) {
        const ColumnInfo &c = columns.columns[i];
        // Listed in the form SQL of the kind takes, as the composer inserts it.
        const QString listed = QuoteName(c.name, kind);
        w.lstFields->addItem(listed);
        entry.fields.append(listed);
        g->setTextMatrix(i + 1, 0, c.name);
        g->setTextMatrix(i + 1, 1, c.typeName);
        // A length is shown only for the Text category; other types leave the cell blank.
        g->setTextMatrix(i + 1, 2, c.category == u"Text" ? c.maxLength : QString());
        g->setTextMatrix(i + 1, 3, c.isNullable);
    }
    // Long type names ("adDBTimeStamp", "adUnsignedTinyInt") must not be cut off.
    for (int col = 0; col < 4; ++col) {
        int widest = 0;
        // The heading row is included, so a column is never narrower than its heading.
        for (int r = 0; r < g->rows(); ++r) widest = std::max(widest, g->textWidth(g->textMatrix(r, col)));
        g->setColWidth(col, ColumnWidthToFit(widths[col], widest));
    }
    g->setRedraw(true);
}

void SourcesController::fillFieldsFromDictionary(const QString &table, DbKind kind)
{
    // A quoted name is the dictionary's own spelling; a plain one is folded as the kind folds it.
    const QString bare = IsQuotedName(table, kind) ? UnquoteName(table, kind) : RemoveBrackets(table).toUpper();
    // The dictionary prefix must end inside an open string literal, which the appended quote
    // closes.
    const QString sql = QString::fromLatin1(RulesOf(kind).columnDictionarySql) + Pad(bare) + u'\'';
    // Without the window's hooks nothing runs; the history entry getFields appended stays empty.
    if (!w.executeSql || !w.txtSQL) return;
    w.txtSQL->setPlainText(sql);
    // The statement runs on a worker: the list is filled once the grid holds the rows.
    const qsizetype entryIndex = FieldsHistory().size() - 1;
    w.executeSql(sql, [this, table, kind, entryIndex](bool gridFilled) {
        if (gridFilled) {
            QList<FieldsHistoryEntry> &history = FieldsHistory();
            FieldsHistoryEntry *entry = entryIndex < history.size() && history[entryIndex].table == table
                                            ? &history[entryIndex] : nullptr;
            for (int r = 1; r < w.grid->rows(); ++r) {
                QString name = w.grid->textMatrix(r, 0);
                // Reading stops at the first blank row or at the grid's "0 Records" marker.
                if (name.isEmpty() || name == QLatin1String("0 Records")) break;
                name = ListedTableName(name, kind, upperCase(), lowerCase());
                w.lstFields->addItem(name);
                if (entry) entry->fields.append(name);
            }
        }
        // Runs whether or not the grid was filled, so the table list's click handling is reset
        // either way.
        fieldsListed();
    });
}

void SourcesController::fieldsListed()
{
    // The first field is selected only when at least one was listed.
    if (w.lstFields->count() > 0) w.lstFields->setCurrentRow(0);
    if (w.ignoreNextTableClick) w.ignoreNextTableClick();
}

void SourcesController::getFields()
{
    QListWidgetItem *item = w.lstTables->currentItem();
    // The current item must also be selected; a current but unselected item counts as none.
    if (!item || !item->isSelected()) {
        ShowMessage(w.window, QStringLiteral("Select a Table first"));
        return;
    }
    const QString table = item->text();
    WaitCursor cursor;
    // The fields belong to the source that is open, so the source list is put back on that row.
    resetSelectedDSNToTheOneThatIsCurrentlyOpen();
    m_trace.start(QStringLiteral("cmdGetFields_Click-1"));
    w.lstFields->clear();
    FlexGrid *g = w.grid;
    // The grid is cut to the heading row, with its headings cleared, before either filling path
    // runs.
    g->setFixedCols(0);
    g->setRows(1);
    g->setFixedRows(1);
    for (int c = 0; c < g->cols(); ++c) g->setTextMatrix(0, c, QString());
    // The history entry is appended first; the dictionary path fills it later through its index.
    FieldsHistory().append({table, {}});
    m_trace.add(QStringLiteral("cmdGetFields_Click-3"));
    // Kinds with dictionary SQL fill asynchronously and return here; their callback calls
    // fieldsListed.
    if (m_current && RulesOf(m_current->kind).columnDictionarySql) {
        fillFieldsFromDictionary(table, m_current->kind);
        return;
    }
    // last() is the entry appended above, because this path runs synchronously.
    fillFieldsFromColumns(table, FieldsHistory().last());
    fieldsListed();
}

void SourcesController::showDatabasesDialog()
{
    DatabasesDialog dialog(w.window);
    ExecDialog(dialog);
    // A register the dialog could not read has been reported there already.
    fillOrRefreshDatasourceListbox(!dialog.storeFailed());
}

void SourcesController::showDsnPasswordsDialog()
{
    QStringList names;
    // Each row's registry name is used rather than its shown text, where the index resolves.
    for (int i = 0; i < w.lstDataSources->count(); ++i) names << sourceName(w.lstDataSources->item(i));
    DatasourceNamesDialog dialog(names, w.window);
    ExecDialog(dialog);
}

void SourcesController::showOdbcDataSourcesDialog()
{
    // The dialog receives every registered name for its duplicate check, and a refill callback
    // that it runs after each change.
    OdbcDataSourcesDialog dialog(
        [this] {
            QStringList names;
            for (const DataSourceEntry &e : m_registry) names << e.name;
            return names;
        },
        [this] { fillOrRefreshDatasourceListbox(); }, w.window);
    ExecDialog(dialog);
}

void SourcesController::showTableFiltersDialog()
{
    QListWidgetItem *item = w.lstDataSources->currentItem();
    if (!item) {
        ShowMessage(w.window, QStringLiteral("Select a Data Source Name First"));
        return;
    }
    // The dialog receives getTables, so it can re-read the table list of the current selection.
    TableFiltersDialog dialog(sourceName(item), [this] { getTables(); }, w.window);
    ExecDialog(dialog);
}

} // namespace dv
