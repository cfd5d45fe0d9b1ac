/*
 * SourcesController runs the data-source panel. It fills the source list from the enumerated DSNs
 * and the registered database files, opens connections for the selected or a named source, and
 * fills the table list, the field list and the grid. While the controller exists it serves as the
 * connection provider, so other code opens databases through openDb. State is shared through
 * m_registry, which is rebuilt on each fill, and through runState's current source index, name and
 * kind; each list item carries its 1-based registry index under Qt::UserRole. getTables commits
 * the current source, and getFields then uses its kind to choose how columns are read.
 */
#include "main/startup/sources/Sources.h"

#include "main/startup/core/Module1.h"
#include "main/startup/core/RunState.h"
#include "main/startup/sources/Connections.h"
#include "main/startup/sources/DatabasesDialog.h"
#include "main/startup/sources/DsnPasswordsDialog.h"
#include "main/startup/sources/LoginDialog.h"
#include "main/startup/sources/RegisteredDatabases.h"
#include "main/startup/sources/SourcesUi.h"
#include "main/startup/sources/TableFiltersDialog.h"
#include "main/startup/sources/TableRules.h"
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
    // Pushes the wait cursor onto Qt's override-cursor stack; each push must be matched by exactly
    // one restore.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    void restore()
    {
        // restore can be called early, before a message box is shown, and again by the destructor;
        // the flag keeps the override stack from being popped twice.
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
    // Both entries capture this and route through open, so the wait cursor, hooks and trace marks
    // apply to every provider call.
    SetConnectionProvider({[this] { return openDb(); }, [this](const QString &name) { return openDb(name); }});
}

// Clears the provider so that no caller can reach the captured this after the controller is gone.
SourcesController::~SourcesController() { SetConnectionProvider({}); }

void SourcesController::reportError(const db::Error &e, bool offerReport)
{
    ShowDbError(e);
    // The diagnosis offer happens only when it is requested and the window supplied a
    // sendDiagnosis callback; store-read errors pass false.
    if (offerReport && w.sendDiagnosis) w.sendDiagnosis();
}

bool SourcesController::upperCase() const
{
    // A checkbox callback from the window wins over the stored preference. Callers test upperCase
    // before lowerCase, so Upper takes precedence if both report true.
    return w.upperCaseChecked ? w.upperCaseChecked() : runState().casePreference == CasePreference::Upper;
}

bool SourcesController::lowerCase() const
{
    return w.lowerCaseChecked ? w.lowerCaseChecked() : runState().casePreference == CasePreference::Lower;
}

void SourcesController::fillOrRefreshDatasourceListbox(bool reportStoreErrors)
{
    // The current source is copied by value before the registry is rebuilt, because its old index
    // may point at a different entry afterwards.
    const int currentIndex = runState().currentDataSourceIndex;
    std::optional<DataSourceEntry> current;
    // The index is 1-based and 0 means none. For example, index 3 with a five-entry registry
    // copies m_registry[2].
    if (currentIndex >= 1 && currentIndex <= m_registry.size()) current = m_registry[currentIndex - 1];

    QList<QPair<QString, QString>> dsns;
    for (const db::DataSourceInfo &d : db::enumerateDataSources()) dsns.append({d.name, d.driverDescription});
    QList<RegisteredDatabase> files;
    // With reportStoreErrors false the registered files are not read at all. A read error is shown
    // without the diagnosis offer, and the list is still built.
    if (reportStoreErrors) {
        try {
            for (const DatabaseRow &r : ReadDatabaseRows()) files.append({r.name, r.fileSpec});
        } catch (const db::Error &e) {
            reportError(e, false);
        }
    }
    m_registry = BuildDataSourceRegistry(dsns, files);
    w.lstDataSources->clear();
    for (int i = 0; i < m_registry.size(); ++i) {
        auto *item = new QListWidgetItem(m_registry[i].name, w.lstDataSources);
        // Each item stores its 1-based registry index, so later lookups do not depend on the
        // displayed text.
        item->setData(Qt::UserRole, i + 1);
    }
    if (current) keepCurrentDataSource(current);
}

// Registry indexes hold for one fill only: a source registered or removed before the current
// one would otherwise send its later queries to a neighbour.
void SourcesController::keepCurrentDataSource(const std::optional<DataSourceEntry> &current)
{
    RunState &rs = runState();
    for (int i = 0; i < m_registry.size(); ++i) {
        // Matching needs both the name and isDsn, so a DSN and a registered file with the same
        // name are kept apart.
        if (m_registry[i].name == current->name && m_registry[i].isDsn == current->isDsn) {
            rs.currentDataSourceIndex = i + 1;
            w.lstDataSources->setCurrentRow(i);
            return;
        }
    }
    // The source is no longer listed. The current selection is dropped and the table and field
    // lists are emptied, since they belonged to that source.
    rs.currentDataSourceIndex = 0;
    rs.currentDataSourceName.clear();
    rs.currentDatabaseKind.clear();
    w.lstTables->clear();
    w.lstFields->clear();
}

QString SourcesController::sourceName(const QListWidgetItem *item) const
{
    const int index = item->data(Qt::UserRole).toInt();
    // Falls back to the item text when the stored index is out of range. For example, an item
    // without UserRole data gives toInt 0.
    return index >= 1 && index <= m_registry.size() ? m_registry[index - 1].name : item->text();
}

void SourcesController::resetSelectedDSNToTheOneThatIsCurrentlyOpen()
{
    const int current = runState().currentDataSourceIndex;
    if (current < 1 || current > w.lstDataSources->count()) return;
    // Selects the row of the open source (the index minus one) when another row is selected.
    // Nothing happens when no source is open or the index is past the list.
    if (w.lstDataSources->currentRow() + 1 != current) w.lstDataSources->setCurrentRow(current - 1);
}

std::unique_ptr<db::Connection> SourcesController::open(const QString &name, bool isDsn)
{
    WaitCursor cursor;
    OpenDbHooks hooks;
    // The hooks let OpenDataSource reach the user: messages, errors, restoring the pointer, and a
    // login prompt in which cancelling yields nullopt.
    hooks.message = [this](const QString &text) { ShowMessage(w.window, text); };
    hooks.standardError = [this](const db::Error &e, bool offer) { reportError(e, offer); };
    // Captures the local cursor by reference, so the hook is valid only during this call.
    hooks.restorePointer = [&cursor] { cursor.restore(); };
    hooks.login = [this](const QString &dsn) -> std::optional<Credentials> {
        LoginDialog dialog(dsn, w.window);
        ExecDialog(dialog);
        if (dialog.cancelled()) return std::nullopt;
        return Credentials{dialog.user(), dialog.password()};
    };
    runState().traceAdd(QStringLiteral("OpenDb-1"));
    // The query timeout comes from the window's text box when there is one, otherwise from the
    // stored text in runState.
    const QString timeout = w.txtQueryTimeOut ? w.txtQueryTimeOut->text() : runState().queryTimeOutText;
    auto conn = OpenDataSource(name, isDsn, timeout, hooks);
    runState().traceAdd(conn ? QStringLiteral("OpenDb-SUCCEEDED") : QStringLiteral("OpenDb-FAILED"));
    return conn;
}

std::unique_ptr<db::Connection> SourcesController::openDb()
{
    int index = runState().currentDataSourceIndex;
    QString name = runState().currentDataSourceName;
    // Before getTables has fixed a source, the selected list item stands in. A missing selection
    // gets a message; an item whose index is not in the registry returns nullptr without one.
    if (index < 1 || index > m_registry.size()) {
        // No tables fetched yet: the selected item stands for the current source.
        QListWidgetItem *item = w.lstDataSources->currentItem();
        if (!item) {
            ShowMessage(w.window, QStringLiteral("Select Data Source Name (Database) first"));
            return nullptr;
        }
        index = item->data(Qt::UserRole).toInt();
        name = sourceName(item);
        if (index < 1 || index > m_registry.size()) return nullptr;
    }
    // The registry entry decides whether the name is opened as a DSN or as a registered file.
    return open(name, m_registry[index - 1].isDsn);
}

std::unique_ptr<db::Connection> SourcesController::openDb(const QString &name)
{
    // The first entry with this name decides the kind. A name that is not in the registry is
    // opened as a DSN.
    for (const DataSourceEntry &e : m_registry)
        if (e.name == name) return open(name, e.isDsn);
    return open(name, true);
}

void SourcesController::closeDb(std::unique_ptr<db::Connection> &connection)
{
    CloseDb(connection);
}

void SourcesController::getTables()
{
    QListWidgetItem *item = w.lstDataSources->currentItem();
    if (!item) {
        ShowMessage(w.window, QStringLiteral("Select Data Source Name (Database) first"));
        return;
    }
    WaitCursor cursor;
    RunState &rs = runState();
    rs.traceStart(QStringLiteral("cmdGetTables_Click-1"));
    const int index = item->data(Qt::UserRole).toInt();
    // Commits the selected item as the current source (name, index and kind) before opening, so
    // openDb and a later getFields use this source.
    rs.currentDataSourceName = sourceName(item);
    rs.currentDataSourceIndex = index;
    rs.currentDatabaseKind = (index >= 1 && index <= m_registry.size()) ? m_registry[index - 1].kind : QString();
    if (w.dataSourceChanged) w.dataSourceChanged(rs.currentDataSourceName);
    w.lstTables->clear();
    w.lstFields->clear();

    std::unique_ptr<db::Connection> conn;
    try {
        rs.traceAdd(QStringLiteral("cmdGetTables_Click-2"));
        const TableFilterLists filters = LoadTableFilters(rs.currentDataSourceName);
        conn = openDb();
        // A null connection ends the command, leaving the table and field lists cleared.
        if (!conn) return;
        rs.traceAdd(QStringLiteral("cmdGetTables_Click-3"));
        const QStringList names = ReadTableNames(*conn, rs.currentDatabaseKind);
        // With no table names the command ends here, before the buttons are enabled.
        if (names.isEmpty()) return;
        rs.traceAdd(QStringLiteral("cmdGetTables_Click-4"));
        // Names are filtered by this source's include and exclude lists and by the system-table
        // setting, and the letter case is applied.
        const QStringList shown = VisibleTables(names, TableFilter(filters.include, filters.exclude),
                                                rs.DisplaySystemTables, upperCase(), lowerCase());
        w.lstTables->addItems(shown);
        if (w.enableButtons) w.enableButtons();
        closeDb(conn);
    } catch (const db::Error &e) {
        rs.traceAdd(QStringLiteral("cmdGetTables_Click-15"));
        if (w.enableButtons) w.enableButtons();
        closeDb(conn);
        // The cursor is restored before the error box so the box shows the normal pointer; the
        // buttons are still enabled and the connection closed.
        cursor.restore();
        reportError(e, true);
    }
}

void SourcesController::fillFieldsFromColumns(const QString &table, FieldsHistoryEntry &entry)
{
    FlexGrid *g = w.grid;
    // The four headings and default widths are set before the read, so they remain even when
    // GetColumns fails.
    g->setCols(4);
    const int widths[] = {3000, 1500, 1500, 1500};
    const char *headings[] = {"Field Name", "Type", "Length", "Null Status"};
    for (int c = 0; c < 4; ++c) {
        g->setColWidth(c, widths[c]);
        g->setTextMatrix(0, c, QString::fromLatin1(headings[c]));
    }
    ColumnDescription columns;
    if (!GetColumns(table, columns)) return;
    if (columns.count == 0) {   // a name the driver cannot look up, or a failed read
        ShowMessage(w.window, QStringLiteral("No fields could be read for the table %1.").arg(table));
        return;
    }
    // Redraw is off while the rows are filled and the widths measured, so the grid repaints once
    // at the end.
    g->setRedraw(false);
    g->setRows(1 + columns.count);
    for (int i = 0; i < columns.count; ++i) {
        const ColumnInfo &c = columns.columns[i];
        w.lstFields->addItem(c.name);
        entry.fields.append(c.name);
        g->setTextMatrix(i + 1, 0, c.name);
        g->setTextMatrix(i + 1, 1, c.typeName);
        // A length is shown only for Text-category columns; other columns get an empty cell.
        g->setTextMatrix(i + 1, 2, c.category == u"Text" ? c.maxLength : QString());
        g->setTextMatrix(i + 1, 3, c.isNullable);
    }
    // Long type names ("adDBTimeStamp", "adUnsignedTinyInt") must not be cut off.
    for (int col = 0; col < 4; ++col) {
        int widest = 0;
        // Row 0, the heading, is measured too, so no column becomes narrower than its heading
        // text.
        for (int r = 0; r < g->rows(); ++r) widest = std::max(widest, g->textWidth(g->textMatrix(r, col)));
        g->setColWidth(col, ColumnWidthToFit(widths[col], widest));
    }
    g->setRedraw(true);
}

void SourcesController::fillFieldsFromGrid(const QString &table, FieldsHistoryEntry &entry)
{
    // Brackets are removed from the table name and the name is upper-cased and passed through Pad
    // before it is quoted into the catalogue query.
    const QString sql = QStringLiteral("SELECT column_name, data_type, data_length, nullable \r\n"
                                       "FROM all_tab_columns \r\n"
                                       "WHERE table_name = '")
                        + Pad(RemoveBrackets(table).toUpper()) + u'\'';
    if (w.txtSQL) w.txtSQL->setPlainText(sql);
    // The window's SQL runner fills the grid. Without it, the grid keeps the single heading row
    // getFields left, and the loop adds nothing.
    if (w.executeSql) w.executeSql(sql);
    // Reads names from column 0 starting below the heading and stops at the first empty name.
    // Upper case takes precedence over lower case.
    for (int r = 1; r < w.grid->rows(); ++r) {
        QString name = w.grid->textMatrix(r, 0);
        if (name.isEmpty()) break;
        if (upperCase()) name = name.toUpper();
        else if (lowerCase()) name = name.toLower();
        w.lstFields->addItem(name);
        entry.fields.append(name);
    }
}

void SourcesController::getFields()
{
    QListWidgetItem *item = w.lstTables->currentItem();
    // currentItem can be an item that is not selected, so the selection is checked as well.
    if (!item || !item->isSelected()) {
        ShowMessage(w.window, QStringLiteral("Select a Table first"));
        return;
    }
    const QString table = item->text();
    WaitCursor cursor;
    // Re-selects the open source so that the fields are read from the source the tables came from.
    resetSelectedDSNToTheOneThatIsCurrentlyOpen();
    runState().traceStart(QStringLiteral("cmdGetFields_Click-1"));
    w.lstFields->clear();
    FlexGrid *g = w.grid;
    g->setFixedCols(0);
    g->setRows(1);
    g->setFixedRows(1);
    // Resets the grid to one blank fixed heading row, so a fill that stops early leaves no rows
    // from the previous table.
    for (int c = 0; c < g->cols(); ++c) g->setTextMatrix(0, c, QString());
    FieldsHistory().append({table, {}});
    // The entry is appended before the fill and filled through this reference. It keeps an empty
    // field list when the fill reads nothing.
    FieldsHistoryEntry &entry = FieldsHistory().last();
    runState().traceAdd(QStringLiteral("cmdGetFields_Click-3"));
    // The kind stored by getTables selects the catalogue-query path; every other kind reads column
    // descriptions.
    if (runState().currentDatabaseKind == u"Oracle") fillFieldsFromGrid(table, entry);
    else fillFieldsFromColumns(table, entry);
    if (w.lstFields->count() > 0) w.lstFields->setCurrentRow(0);
    if (w.ignoreNextTableClick) w.ignoreNextTableClick();
}

void SourcesController::showDatabasesDialog()
{
    // The list is rebuilt after the dialog closes, so registrations made in the dialog appear.
    DatabasesDialog dialog(w.window);
    ExecDialog(dialog);
    // A register the dialog could not read has been reported there already.
    fillOrRefreshDatasourceListbox(!dialog.storeFailed());
}

void SourcesController::showDsnPasswordsDialog()
{
    QStringList names;
    // Names are resolved through each item's registry index, with the item text used only as the
    // fallback.
    for (int i = 0; i < w.lstDataSources->count(); ++i) names << sourceName(w.lstDataSources->item(i));
    DatasourceNamesDialog dialog(names, w.window);
    ExecDialog(dialog);
}

void SourcesController::showTableFiltersDialog()
{
    QListWidgetItem *item = w.lstDataSources->currentItem();
    if (!item) {
        ShowMessage(w.window, QStringLiteral("Select a Data Source Name First"));
        return;
    }
    // The dialog gets getTables as a callback so it can re-run the table listing while it is open.
    TableFiltersDialog dialog(sourceName(item), [this] { getTables(); }, w.window);
    ExecDialog(dialog);
}

} // namespace dv
