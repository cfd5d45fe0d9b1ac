/*
 * Runs the data transfer window. Each side lists the registered data sources, and a click on one
 * opens a connection of its own to list that source's tables. Transfer Data opens both connections
 * and passes a TransferRequest to RunTransfer on a worker thread. Progress comes back as queued
 * calls on the window's thread, and an atomic flag carries Cancel to the worker. While m_worker is
 * set the controls stay disabled. transferFinished then closes both connections and reports each
 * table's result. If the window was asked to close during the copy, it closes at that point.
 */
#include "main/tools/ui/frmDTS.h"

#include "platform/widgets/AccessibleNames.h"
#include "platform/widgets/KeyActivation.h"
#include "main/service/Messages.h"
#include "main/store/ErrorReport.h"
#include "main/sources/Schema.h"
#include "main/sources/ui/SourcesUi.h"
#include "main/sources/TableRules.h"
#include "main/tools/ui/ToolWidgets.h"
#include "platform/widgets/CenterForm.h"
#include "platform/widgets/ListTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <QThread>

namespace dv::tools {

namespace {

// Single selection, because each side works from one data source at a time through currentItem.
QListWidget *sourceList(QWidget *parent, const char *name, const QString &description)
{
    auto *l = new QListWidget(parent);
    dv::widgets::NameForPeople(l, QString::fromLatin1(name), description);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

// Get Tables for one side: the source's filters, its table names and the listed form of each.
QStringList listTables(const CurrentSource &source, const DtsSetup &setup)
{
    // Declared outside the try so that the catch can close a connection that was opened before the
    // error.
    std::unique_ptr<db::Connection> conn;
    try {
        const TableFilterLists filters = LoadTableFilters(source.name);
        conn = OpenDataSource(source, setup.hooks);
        // A failed open yields an empty list, which leaves that side's table list empty.
        if (!conn) return {};   // the reason has been reported
        const QStringList names = ReadTableNames(*conn, source.kind);
        // The connection is closed before filtering, because VisibleTables works only on the names
        // already read.
        CloseDb(conn);
        // Applies the source's include and exclude filters, hides system tables unless
        // displaySystemTables is set, and applies the upper or lower letter case chosen in the
        // setup.
        return VisibleTables(names, TableFilter(filters.include, filters.exclude), setup.displaySystemTables,
                             source.kind, setup.upperCase, setup.lowerCase);
    } catch (const db::Error &e) {
        CloseDb(conn);
        // When no standardError hook is set, the error is not shown and the list simply comes back
        // empty.
        if (setup.hooks.standardError) setup.hooks.standardError(e, false);
        return {};
    }
}

} // namespace

frmDTS::frmDTS(DtsSetup setup, QWidget *parent) : QDialog(parent), m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("frmDTS"));
    setWindowTitle(QStringLiteral("Data Transfer Service"));
    lstSourceDatabaseSources = sourceList(this, "lstSourceDatabaseSources", QStringLiteral("Source data sources"));
    lstSourceTables = sourceList(this, "lstSourceTables", QStringLiteral("Source tables to transfer"));
    lstDestDatabaseSources = sourceList(this, "lstDestDatabaseSources", QStringLiteral("Destination data sources"));
    lstDestTables = sourceList(this, "lstDestTables", QStringLiteral("Destination tables"));
    cmdTransferData = button(this, "cmdTransferData", QStringLiteral("Transfer Data"));
    chkDropTable = new QCheckBox(QStringLiteral("Drop Table First"), this);
    chkDropTable->setObjectName(QStringLiteral("chkDropTable"));
    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(32, 32));
    picture->setAlignment(Qt::AlignCenter);

    auto *grid = new QGridLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(cmdTransferData);
    top->addWidget(picture);
    top->addWidget(chkDropTable);
    top->addStretch();
    grid->addLayout(top, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Source"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Destination"), this), 1, 2);
    grid->addWidget(lstSourceDatabaseSources, 2, 0);
    grid->addWidget(lstSourceTables, 2, 1);
    grid->addWidget(lstDestDatabaseSources, 2, 2);
    grid->addWidget(lstDestTables, 2, 3);
    resize(900, 480);

    connect(lstSourceDatabaseSources, &QListWidget::itemClicked, this,
            [this] { dataSourceClicked(lstSourceDatabaseSources, lstSourceTables, true); });
    connect(lstDestDatabaseSources, &QListWidget::itemClicked, this,
            [this] { dataSourceClicked(lstDestDatabaseSources, lstDestTables, false); });
    connect(cmdTransferData, &QPushButton::clicked, this, [this] { cmdTransferData_Click(); });
    // From the keyboard, Enter or Space on a data source lists its tables as a click does.
    widgets::ActOnKeys(lstSourceDatabaseSources, widgets::ActivationKeys::EnterAndSpace,
                       [this] { dataSourceClicked(lstSourceDatabaseSources, lstSourceTables, true); });
    widgets::ActOnKeys(lstDestDatabaseSources, widgets::ActivationKeys::EnterAndSpace,
                       [this] { dataSourceClicked(lstDestDatabaseSources, lstDestTables, false); });
    // Tab goes as the eye reads: the button row above the lists first, then the lists left to right.
    setTabOrder(cmdTransferData, chkDropTable);
    setTabOrder(chkDropTable, lstSourceDatabaseSources);
    setTabOrder(lstSourceDatabaseSources, lstSourceTables);
    setTabOrder(lstSourceTables, lstDestDatabaseSources);
    setTabOrder(lstDestDatabaseSources, lstDestTables);
    // Runs last, once every list it fills has been created.
    Form_Load();
}

frmDTS::~frmDTS()
{
    // Raising m_cancel makes the progress callback return false, which asks RunTransfer to stop.
    // wait() then blocks until the thread, which uses this window's members, has ended, so they
    // are not destroyed under it.
    if (m_worker) {
        m_cancel = true;
        m_worker->wait();
    }
}

void frmDTS::Form_Load()
{
    widgets::CenterForm(this);
    // Both sides get the same entries. Each item stores its registry index plus one; for example,
    // the third entry stores 3. That way 0, which toInt gives for a missing value, never names an
    // entry.
    for (QListWidget *list : {lstSourceDatabaseSources, lstDestDatabaseSources})
        for (int i = 0; i < m_setup.registry.size(); ++i) {
            auto *item = new QListWidgetItem(m_setup.registry[i].name, list);
            item->setData(Qt::UserRole, i + 1);
        }
    lstSourceTables->clear();
    lstDestTables->clear();
    // The source side opens on the main window's tables, unchecked, so each has a check box before
    // any source is clicked.
    for (const QString &t : m_setup.sourceTables) {
        auto *item = new QListWidgetItem(t, lstSourceTables);
        item->setCheckState(Qt::Unchecked);
    }
}

std::optional<CurrentSource> frmDTS::selectedSource(QListWidget *sources) const
{
    const QListWidgetItem *item = sources->currentItem();
    if (!item) return std::nullopt;
    const int index = item->data(Qt::UserRole).toInt();
    // Rejects any stored value outside 1 to the registry size, such as 0 from an item without one.
    if (index < 1 || index > m_setup.registry.size()) return std::nullopt;
    return SourceOf(m_setup.registry[index - 1], m_setup.timeoutSeconds);
}

// Each side lists its own tables with its own connection; the main window's current source and
// table list are not touched.
void frmDTS::dataSourceClicked(QListWidget *sources, QListWidget *tables, bool checkable)
{
    const std::optional<CurrentSource> source = selectedSource(sources);
    if (!source) {
        ShowUserMessage(QStringLiteral("Select Data Source Name (Database) first"));
        return;
    }
    // The wait cursor lasts until the list is filled and is restored on every way out of this
    // scope.
    WaitCursor cursor;
    tables->clear();
    for (const QString &t : listTables(*source, m_setup)) {
        auto *item = new QListWidgetItem(t, tables);
        // Only the source side gets check boxes. On the destination side, the current item only
        // names a target table.
        if (checkable) item->setCheckState(Qt::Unchecked);
    }
}

QStringList frmDTS::checkedSourceTables() const
{
    return widgets::ListTexts(lstSourceTables, widgets::ListItems::Checked);
}

void frmDTS::cmdTransferData_Click()
{
    // A second click while a transfer runs does nothing.
    if (m_worker) return;
    const std::optional<CurrentSource> from = selectedSource(lstSourceDatabaseSources);
    const std::optional<CurrentSource> to = selectedSource(lstDestDatabaseSources);
    const QStringList tables = checkedSourceTables();
    // Checks run in this order: source, checked tables, destination. Only the first one missing is
    // reported.
    if (!from) return ShowUserMessage(QStringLiteral("Select the source data source first"));
    if (tables.isEmpty()) return ShowUserMessage(QStringLiteral("Check the source tables to transfer first"));
    if (!to) return ShowUserMessage(QStringLiteral("Select the destination data source first"));
    // Asks only when Drop Table First is checked. Declining returns before any connection is
    // opened.
    if (chkDropTable->isChecked()
        && !AskUser(QStringLiteral("Drop Table First deletes each destination table that already exists, with "
                                   "its rows, before copying. Continue?")))
        return;

    TransferRequest request;
    request.dropTableFirst = chkDropTable->isChecked();
    // One checked table goes into the destination table picked on the right, when there is one.
    const QListWidgetItem *destTable = lstDestTables->currentItem();
    // Example: with only "A" checked and "B" current on the right, this gives TransferTable{"A",
    // "B"}. With two checked tables, or no current destination table, each gets an empty
    // destination name.
    for (const QString &t : tables)
        request.tables << TransferTable{t, tables.size() == 1 && destTable ? destTable->text() : QString()};
    {
        WaitCursor cursor;
        m_source = OpenDataSource(*from, m_setup.hooks);
        // The destination is opened only after the source has opened.
        if (m_source) m_dest = OpenDataSource(*to, m_setup.hooks);
    }
    // If either open failed, both members go to CloseDb, so no connection stays held while no
    // transfer runs.
    if (!m_source || !m_dest) {
        CloseDb(m_source);
        CloseDb(m_dest);
        return;   // the reason has been reported
    }
    // A file source gets " (file)" after its name, for example "Sales" becomes "Sales (file)",
    // while a DSN keeps its name as is. The request holds raw pointers; the window's unique_ptrs
    // keep ownership until transferFinished.
    request.source = {m_source.get(), from->kind, from->name + (from->isDsn ? QString() : QStringLiteral(" (file)"))};
    request.destination = {m_dest.get(), to->kind, to->name + (to->isDsn ? QString() : QStringLiteral(" (file)"))};
    startTransfer(std::move(request));
}

void frmDTS::startTransfer(TransferRequest request)
{
    // Cleared first, so a Cancel from a previous transfer does not stop this one at its first
    // report.
    m_cancel = false;
    m_results.clear();
    // A range of 0 to 0 shows a busy bar until the first report sets a maximum.
    m_progress = new QProgressDialog(QStringLiteral("Preparing the transfer…"), QStringLiteral("Cancel"), 0, 0, this);
    m_progress->setObjectName(QStringLiteral("prgTransfer"));
    m_progress->setWindowTitle(QStringLiteral("Transfer Data"));
    // Not modal: a modal progress dialog pumps events inside setValue(), where the end of the
    // transfer could delete it under its own call. The window's controls are disabled instead.
    m_progress->setWindowModality(Qt::NonModal);
    m_progress->setMinimumDuration(0);
    // Without auto close and auto reset, reaching the maximum does not hide the dialog;
    // transferFinished removes it.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    // Cancel only sets the flag and the label. The worker sees the flag at its next progress
    // callback.
    connect(m_progress, &QProgressDialog::canceled, this, [this] {
        m_cancel = true;
        if (m_progress) m_progress->setLabelText(QStringLiteral("Cancelling after the rows under way…"));
    });
    setControlsEnabled(false);
    // The request is captured by value, so the thread works on its own copy. m_results is written
    // on the worker and read only in transferFinished, after the thread has finished.
    m_worker = QThread::create([this, request] {
        m_results = RunTransfer(request, [this](const TransferProgress &p) {
            // The report is queued to the window's thread, so no widget is touched from the
            // worker. The returned value is true to go on and false once Cancel has been asked.
            QMetaObject::invokeMethod(this, [this, p] { showProgress(p); }, Qt::QueuedConnection);
            return !m_cancel.load();
        });
    });
    // finished is emitted on the worker thread, so with this window as the context,
    // transferFinished runs queued on the window's thread.
    connect(m_worker, &QThread::finished, this, [this] { transferFinished(); });
    m_worker->start();
    m_progress->show();
}

void frmDTS::setControlsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{lstSourceDatabaseSources, lstSourceTables, lstDestDatabaseSources,
                                                       lstDestTables, cmdTransferData, chkDropTable})
        w->setEnabled(enabled);
}

void frmDTS::showProgress(const TransferProgress &p)
{
    // Reports still queued after Cancel, or after the dialog has gone, are dropped, so the
    // cancelling label stays.
    if (!m_progress || m_cancel) return;
    // Ids are divided by kTransferRange to fit an int. The maximum is at least 1, so a maxId below
    // kTransferRange, whose quotient is 0, does not turn the bar back into a busy indicator.
    m_progress->setMaximum(int(std::max<long long>(1, p.maxId / kTransferRange)));
    m_progress->setValue(int(p.lastId / kTransferRange));
    // tableIndex counts from zero and is shown from 1.
    m_progress->setLabelText(QStringLiteral("Copying %1 (table %2 of %3): %4 rows so far")
                                 .arg(p.table).arg(p.tableIndex + 1).arg(p.tableCount).arg(p.rowsWritten));
}

void frmDTS::transferFinished()
{
    // Makes sure the thread's run has returned before the thread object is scheduled for deletion.
    m_worker->wait();
    m_worker->deleteLater();
    m_worker = nullptr;
    // deleteLater, because queued showProgress calls may still be pending. Those calls check
    // m_progress, which is cleared just below.
    m_progress->deleteLater();
    m_progress = nullptr;
    CloseDb(m_source);
    CloseDb(m_dest);
    setControlsEnabled(true);
    // Starts false when there are no results, so an empty result list reports "Transfer not
    // complete".
    bool allDone = !m_results.isEmpty();
    QStringList lines;
    for (const TableTransferResult &r : m_results) {
        allDone = allDone && r.status == TransferStatus::Done;
        lines << DescribeResult(r);
    }
    ShowUserMessage((allDone ? QStringLiteral("Transfer complete.\n\n") : QStringLiteral("Transfer not complete.\n\n"))
                    + lines.join(QLatin1Char('\n')));
    // A close asked for during the copy happens now, with the saved result, and skips the refresh
    // below.
    if (m_closeResult) return QDialog::done(*m_closeResult);
    // Relists the destination's tables so that tables the transfer created appear.
    if (lstDestDatabaseSources->currentItem()) dataSourceClicked(lstDestDatabaseSources, lstDestTables, false);
}

void frmDTS::done(int result)
{
    // While copying, closing only asks the worker to stop and saves the result; transferFinished
    // closes the window.
    if (m_worker) {
        m_cancel = true;   // the window closes once the rows under way are committed
        m_closeResult = result;
        return;
    }
    QDialog::done(result);
}

// letterCase becomes two flags: Upper sets only upperCase, Lower sets only lowerCase, and None
// sets neither.
DtsSetup DtsSetupFor(const ToolContext &tool, const QStringList &mainWindowTables)
{
    DtsSetup setup;
    setup.registry = tool.registry;
    setup.sourceTables = mainWindowTables;
    setup.displaySystemTables = tool.displaySystemTables;
    setup.upperCase = tool.letterCase == CasePreference::Upper;
    setup.lowerCase = tool.letterCase == CasePreference::Lower;
    setup.timeoutSeconds = tool.timeoutSeconds;
    setup.hooks.message = [](const QString &text) { ShowUserMessage(text); };
    // The second argument of the hook is ignored here; every error goes to ShowDbError.
    setup.hooks.standardError = [](const db::Error &e, bool) { ShowDbError(e); };
    setup.hooks.login = tool.login;
    return setup;
}

void frmDTS::showModal(QWidget *parent, const ToolContext &tool, const QStringList &mainWindowTables)
{
    // The form lives on the stack for the modal run. Its done() override defers a close until the
    // worker ends, and its destructor waits for the worker.
    frmDTS form(DtsSetupFor(tool, mainWindowTables), parent);
    ExecDialog(form);
}

} // namespace dv::tools
