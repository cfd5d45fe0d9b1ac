// Runs one statement at a time off the window's thread. The window opens the connection (a login
// may be needed there), then hands it to start(); the statement runs on a worker thread of its
// own, reads at most kMaxResultRows rows and never fetches the rest. stop() cancels the statement
// on the server through the driver and drops its result; every run carries a generation number,
// so a result that arrives after stop() or after a newer start() is never delivered.
#pragma once

#include "main/workbench/ExecuteRules.h"
#include "platform/dataaccess/Db.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <memory>

class QThread;
class QTimer;

namespace dv::wb {

struct ExecutionResult {
    quint64 generation = 0;
    bool isAction = false;
    long long rowsAffected = -1;   // action statements; -1 when the driver gives no count
    QStringList fieldNames;        // as the driver names them
    QStringList headings;          // ResultHeading of each field
    QList<QStringList> rows;       // at most kMaxResultRows; a Null reads as ""
    bool moreRows = false;         // the result had rows beyond those read (not fetched)
    long long totalRows = -1;      // rows of the whole result when the driver reported it, else -1
    qint64 elapsedMs = 0;
    long errorNumber = 0;          // 0 when the statement ran
    QString errorText;             // the driver's / server's description
    bool ok() const { return errorNumber == 0; }
};

// Runs the statement on the connection in the calling thread, honouring `stop` between
// fetches. Used by the worker; exposed for tools that already run off the window's thread.
ExecutionResult RunStatement(db::Connection &connection, const QString &statement, bool isAction,
                             const std::atomic<bool> &stop, int maxRows = kMaxResultRows);

class SqlRunner : public QObject {
    Q_OBJECT
public:
    explicit SqlRunner(QObject *parent = nullptr);
    ~SqlRunner() override;   // stops a running statement and waits for its worker

    // Starts the statement on an open connection that no other run is using, and returns the
    // run's generation. A run still going is stopped first. The worker releases its share of
    // the connection when it ends.
    quint64 start(std::shared_ptr<db::Connection> connection, const QString &statement, bool isAction);
    // Cancels the current run: the driver's cancel (repeated until the worker ends) and the
    // flag checked between fetches. Emits stopped() at once; finished() will not follow.
    void stop();

    bool isRunning() const { return m_current != nullptr; }   // a run whose result is awaited
    quint64 generation() const { return m_generation; }
    int workerCount() const { return int(m_workers.size()); }   // including stopped ones still ending
    // Waits (blocking) until every worker has ended; for shutdown and tests.
    bool waitForWorkers(int milliseconds);

signals:
    void finished(const dv::wb::ExecutionResult &result);
    void stopped(quint64 generation);
    void workersIdle();   // the last worker thread has ended

private:
    struct Worker;
    void workerEnded(Worker *worker);
    void stopWorker(Worker *worker);

    QList<Worker *> m_workers;
    Worker *m_current = nullptr;
    quint64 m_generation = 0;
};

} // namespace dv::wb

Q_DECLARE_METATYPE(dv::wb::ExecutionResult)
