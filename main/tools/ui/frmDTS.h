// The data transfer window: a source and a destination side, each with the registered data
// sources and that source's tables; Transfer Data copies the checked source tables to the
// destination on a worker thread while a progress dialog offers Cancel.
#pragma once

#include "main/sources/Connections.h"
#include "main/sources/CurrentSource.h"
#include "main/sources/DataSourceRegistry.h"
#include "main/tools/DataTransfer.h"
#include "main/tools/ToolContext.h"

#include <QDialog>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressDialog;
class QPushButton;
class QThread;

namespace dv::tools {

// What the window works with: the tool context lowered to what the table lists need, and the
// hooks of every open.
struct DtsSetup {
    QList<DataSourceEntry> registry;   // as the main window lists it
    QStringList sourceTables;          // the main window's table list, shown on the source side
    bool displaySystemTables = false;
    bool upperCase = false, lowerCase = false;
    int timeoutSeconds = 60;
    OpenDbHooks hooks;                 // messages, errors and the login dialog
};

// The setup of a window opened on `tool`: its registry and table-list settings, the standard
// message and error boxes, and its login.
DtsSetup DtsSetupFor(const ToolContext &tool, const QStringList &mainWindowTables);

class frmDTS : public QDialog {
    Q_OBJECT
public:
    frmDTS(DtsSetup setup, QWidget *parent = nullptr);
    ~frmDTS() override;

    // Shows the window modally on the context, with the standard messages.
    static void showModal(QWidget *parent, const ToolContext &tool, const QStringList &mainWindowTables = {});

    QListWidget *lstSourceDatabaseSources = nullptr, *lstSourceTables = nullptr;
    QListWidget *lstDestDatabaseSources = nullptr, *lstDestTables = nullptr;
    QPushButton *cmdTransferData = nullptr;
    QCheckBox *chkDropTable = nullptr;

    // The checked tables of the source list, in list order.
    QStringList checkedSourceTables() const;
    bool transferRunning() const { return m_worker != nullptr; }
    // The results of the last transfer.
    const QList<TableTransferResult> &lastResults() const { return m_results; }

protected:
    void done(int result) override;

private:
    void Form_Load();
    void dataSourceClicked(QListWidget *sources, QListWidget *tables, bool checkable);
    std::optional<CurrentSource> selectedSource(QListWidget *sources) const;
    void cmdTransferData_Click();
    void startTransfer(TransferRequest request);
    void showProgress(const TransferProgress &p);
    void setControlsEnabled(bool enabled);
    void transferFinished();

    DtsSetup m_setup;
    std::unique_ptr<db::Connection> m_source, m_dest;
    QThread *m_worker = nullptr;
    QProgressDialog *m_progress = nullptr;
    std::atomic<bool> m_cancel{false};
    std::optional<int> m_closeResult;   // the window was closed while copying
    QList<TableTransferResult> m_results;
};

} // namespace dv::tools
