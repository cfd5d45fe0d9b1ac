// The main window's side of data sources and schema discovery: the data-source list, Get
// Tables, Get Fields, opening connections, and the dialogs reached from the File menu.
#pragma once

#include "main/store/ProcessTrace.h"
#include "main/sources/AdoTypes.h"
#include "main/sources/Connections.h"
#include "main/sources/CurrentSource.h"
#include "main/sources/DataSourceRegistry.h"
#include "main/sources/Schema.h"
#include "platform/dataaccess/Db.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QWidget;

namespace dv::widgets { class FlexGrid; }

namespace dv {

using FlexGrid = widgets::FlexGrid;

// The main window's controls and services the controller works with.
struct MainWidgets {
    QListWidget *lstDataSources = nullptr;
    QListWidget *lstTables = nullptr;
    QListWidget *lstFields = nullptr;
    FlexGrid *grid = nullptr;                  // MSFlexGrid1
    QLineEdit *txtQueryTimeOut = nullptr;
    QPlainTextEdit *txtSQL = nullptr;
    QWidget *window = nullptr;                 // parent of messages and dialogs
    std::function<void()> enableButtons, disableButtons;
    std::function<bool()> upperCaseChecked, lowerCaseChecked;
    // Execute SQL on `sql`, which has been put into txtSQL; `done` runs once the run is over,
    // with true when the grid holds its rows (false: refused, failed or stopped). It may run
    // later, after the statement finished on its worker. Used by Get Fields for Oracle.
    using ExecuteDone = std::function<void(bool gridFilled)>;
    std::function<void(const QString &sql, ExecuteDone done)> executeSql;
    // The error-report offer after a standard error message: the failed operation's trace and
    // the kind of its data source.
    std::function<bool(ProcessTrace &trace, const QString &databaseKind)> sendDiagnosis;
    // Told the new current data source name (the VB generator's default project name).
    std::function<void(const QString &name)> dataSourceChanged;
    // After Get Fields: the next click on lstTables only selects.
    std::function<void()> ignoreNextTableClick;
};

class SourcesController : public QObject {
    Q_OBJECT
public:
    explicit SourcesController(MainWidgets widgets, QObject *parent = nullptr);
    ~SourcesController() override;

    // DSNs (without the skip list), then the registered files; each item keeps its registry
    // index (1-based) in Qt::UserRole. The current data source keeps its place: its index is
    // moved to where it now stands and it is selected again; when it is gone, its table and
    // field lists are emptied. reportStoreErrors false lists the DSNs alone, silently, when the
    // caller has already reported that the store cannot be opened.
    void fillOrRefreshDatasourceListbox(bool reportStoreErrors = true);
    // The same with a registry already loaded; a store error it carries is reported here.
    void showDatasourceRegistry(const RegistryLoad &loaded);
    const QList<DataSourceEntry> &registry() const { return m_registry; }

    // Makes the selected source current, lists its tables.
    void getTables();
    void getFields();

    // The source of the last Get Tables (nullopt before the first one, or after it was removed
    // from the register), with the time-out its last open used. Features take it from here.
    const std::optional<CurrentSource> &currentSource() const { return m_current; }
    // Its 1-based place in the registry; 0 = none.
    int currentIndex() const { return m_currentIndex; }
    // The current source with the time-out box as it reads now; nullopt after the reason was
    // reported (no source selected, a time-out that is not a whole number).
    std::optional<CurrentSource> sourceForOperation();
    // For a caller that resolved the source another way; the list selection stays as it is.
    void setCurrentSource(const CurrentSource &source) { m_current = source; }
    // Step log of the last operation started here (Get Tables, Get Fields, an open).
    ProcessTrace &trace() { return m_trace; }

    // A fresh connection to the current data source; null after the failure was reported.
    std::unique_ptr<db::Connection> openDb();
    // The same for a data source named by the caller (the data-transfer tool).
    std::unique_ptr<db::Connection> openDb(const QString &name);
    static void closeDb(std::unique_ptr<db::Connection> &connection);
    // The columns of a table of the current source (GetColumns with this window's hooks).
    // False when the source could not be opened (reported).
    bool getColumns(const QString &table, ColumnDescription &out);

    void resetSelectedDSNToTheOneThatIsCurrentlyOpen();

    // Installed by the query-execution feature, which is built after this controller.
    void setExecuteSql(std::function<void(const QString &sql, MainWidgets::ExecuteDone done)> execute)
    {
        w.executeSql = std::move(execute);
    }

    void showDatabasesDialog();
    void showDsnPasswordsDialog();
    // The user's ODBC data sources; the list is refilled after each change.
    void showOdbcDataSourcesDialog();
    void showTableFiltersDialog();

private:
    std::unique_ptr<db::Connection> open(const CurrentSource &source);
    // The time-out box as seconds; nullopt after reporting a value that is not a whole number.
    std::optional<int> timeoutSeconds();
    void reportError(const db::Error &e, bool offerReport);
    void fillFieldsFromColumns(const QString &table, FieldsHistoryEntry &entry);
    void fillFieldsFromDictionary(const QString &table, DbKind kind);
    void fieldsListed();
    void keepCurrentDataSource(const std::optional<DataSourceEntry> &current);
    // The name of the listed source as registered. The Case menu changes only how the list
    // shows it; the store and the driver manager know the source by this name.
    QString sourceName(const QListWidgetItem *item) const;
    bool upperCase() const;
    bool lowerCase() const;

    MainWidgets w;
    QList<DataSourceEntry> m_registry;
    std::optional<CurrentSource> m_current;
    int m_currentIndex = 0;
    ProcessTrace m_trace;
};

} // namespace dv
