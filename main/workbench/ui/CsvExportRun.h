// One CSV export on a worker thread of its own, with a progress window whose Cancel stops it:
// the statement runs again on a connection of its own and its rows stream to the file (see
// wb::ExportCsv). The window's thread only shows the count of rows written.
#pragma once

#include "main/workbench/CsvExport.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <atomic>
#include <memory>

class QThread;
class QTimer;
class QWidget;

namespace dv {

class CsvExportRun : public QObject {
    Q_OBJECT
public:
    CsvExportRun(QWidget *window, std::shared_ptr<db::Connection> connection, QString statement, QString path,
                 QChar separator);
    ~CsvExportRun() override;   // cancels a run still going and waits for its worker

    void start();
    void cancel();
    bool isRunning() const;
    QProgressDialog *progress() const { return m_progress; }

signals:
    void finished(const dv::wb::CsvExportResult &result);

private:
    void ended();

    std::shared_ptr<db::Connection> m_connection;
    QString m_statement, m_path;
    QChar m_separator;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_rows{0};
    wb::CsvExportResult m_result;
    QThread *m_thread = nullptr;
    QTimer *m_tick = nullptr;
    QPointer<QProgressDialog> m_progress;
};

} // namespace dv

Q_DECLARE_METATYPE(dv::wb::CsvExportResult)
