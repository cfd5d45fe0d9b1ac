/*
 * Runs one export. The constructor builds a busy-style progress dialog and a 100 ms timer. start()
 * runs wb::ExportCsv on a QThread, and the thread's finished signal is queued back to ended(),
 * which joins the thread, drops the connection and emits finished with the result. The worker and
 * the window thread share m_stop, m_rows and m_result, and m_result is read only after the thread
 * has been waited on. cancel() and the destructor set m_stop and ask the connection to cancel.
 */
#include "main/workbench/ui/CsvExportRun.h"

#include <QLocale>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

namespace dv {

CsvExportRun::CsvExportRun(QWidget *window, std::shared_ptr<db::Connection> connection, QString statement,
                           QString path, QChar separator)
    : m_connection(std::move(connection)), m_statement(std::move(statement)), m_path(std::move(path)),
      m_separator(separator)
{
    // Registering the type lets the result travel through queued signal connections.
    qRegisterMetaType<dv::wb::CsvExportResult>();
    m_progress = new QProgressDialog(QStringLiteral("Exporting rows to %1").arg(m_path), QStringLiteral("Cancel"),
                                     0, 0, window);
    m_progress->setObjectName(QStringLiteral("dlgExportCsv"));
    m_progress->setWindowTitle(QStringLiteral("Export To CSV"));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(0);
    // With range 0..0 the dialog shows a busy indicator; it is never closed or reset on its own,
    // only hidden by ended().
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    connect(m_progress, &QProgressDialog::canceled, this, &CsvExportRun::cancel);
    m_tick = new QTimer(this);
    m_tick->setInterval(100);
    connect(m_tick, &QTimer::timeout, this, [this] {
        // Once a stop has been asked for, each tick repeats the cancel instead of updating the
        // label.
        if (m_stop.load()) {
            // A cancel that lands before the driver has the statement does nothing: repeat it.
            if (m_connection) m_connection->cancel();
            return;
        }
        if (m_progress)
            m_progress->setLabelText(
                QStringLiteral("Exporting rows to %1\n%2 rows written").arg(m_path, QLocale().toString(m_rows.load())));
    });
}

CsvExportRun::~CsvExportRun()
{
    if (m_thread) {
        m_stop = true;
        // The wait polls in 50 ms steps and resends the cancel each time, so the thread is deleted
        // only after its worker has returned.
        while (!m_thread->wait(50))
            if (m_connection) m_connection->cancel();
        delete m_thread;
    }
    delete m_progress;
}

void CsvExportRun::start()
{
    m_thread = QThread::create([this] {
        // Without a connection, a fixed error result is produced and the database is not touched.
        m_result = m_connection ? wb::ExportCsv(*m_connection, m_statement, m_path, m_separator, m_stop, &m_rows)
                                : wb::CsvExportResult{0, false, 3704, QStringLiteral("No connection.")};
    });
    connect(m_thread, &QThread::finished, this, &CsvExportRun::ended, Qt::QueuedConnection);
    m_progress->show();
    m_tick->start();
    m_thread->start();
}

void CsvExportRun::cancel()
{
    // exchange makes a second cancel a no-op; a cancel before start() or after ended() does
    // nothing.
    if (!m_thread || m_stop.exchange(true)) return;
    if (m_connection) m_connection->cancel();
}

// Running until the result has been handed on: the worker may be done while its end waits in
// the event queue.
bool CsvExportRun::isRunning() const { return m_thread != nullptr; }

void CsvExportRun::ended()
{
    // The guard makes a second delivery of the thread's end harmless.
    if (!m_thread) return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_tick->stop();
    m_connection.reset();   // closed on the window's thread, once the worker is done with it
    if (m_progress) m_progress->hide();
    wb::CsvExportResult result = m_result;
    emit finished(result);
}

} // namespace dv
