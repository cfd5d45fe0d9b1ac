#include "main/workbench/SqlRunner.h"

#include <QElapsedTimer>
#include <algorithm>
#include <QThread>
#include <QTimer>

namespace dv::wb {

namespace {

[[noreturn]] void ThrowCancelled()
{
    throw db::Error(db::kCancelled, QStringLiteral("Operation cancelled."), QStringLiteral("HY008"));
}

// One row as text; a value that cannot be read leaves its cell empty.
QStringList ReadRow(const db::Recordset &rs)
{
    QStringList row;
    row.reserve(rs.fieldCount());
    for (int i = 0; i < rs.fieldCount(); ++i) {
        try {
            row << rs.value(i).str();
        } catch (const db::Error &e) {
            if (e.number() == db::kCancelled) throw;
            row << QString();
        }
    }
    return row;
}

void ReadRows(db::Connection &connection, const QString &statement, const std::atomic<bool> &stop, int maxRows,
              ExecutionResult &r)
{
    std::unique_ptr<db::Recordset> rs = connection.openRecordset(statement);
    r.fieldNames = rs->fieldNames();
    for (const QString &name : r.fieldNames) r.headings << ResultHeading(name, statement);
    while (!rs->eof() && r.rows.size() < maxRows) {
        if (stop.load()) ThrowCancelled();
        r.rows << ReadRow(*rs);
        rs->moveNext();
    }
    r.moreRows = !rs->eof();
    // A count is believed only where it says more than was read: some drivers count one block.
    if (r.moreRows && rs->reportedRowCount() > r.rows.size()) r.totalRows = rs->reportedRowCount();
    rs->close();   // the rest of the result is never fetched
}

} // namespace

ExecutionResult RunStatement(db::Connection &connection, const QString &statement, bool isAction,
                             const std::atomic<bool> &stop, int maxRows)
{
    ExecutionResult r;
    r.isAction = isAction;
    QElapsedTimer timer;
    timer.start();
    try {
        if (stop.load()) ThrowCancelled();
        if (isAction)
            r.rowsAffected = connection.execute(statement);
        else
            ReadRows(connection, statement, stop, maxRows, r);
    } catch (const db::Error &e) {
        r.errorNumber = e.number();
        r.errorText = e.description();
        r.rows.clear();
        r.moreRows = false;
        r.totalRows = -1;
    }
    r.elapsedMs = timer.elapsed();
    return r;
}

struct SqlRunner::Worker {
    quint64 generation = 0;
    std::shared_ptr<db::Connection> connection;
    std::atomic<bool> stop{false};
    QThread *thread = nullptr;
    QTimer *cancelTimer = nullptr;
    ExecutionResult result;   // written by the worker thread, read after it ended
};

SqlRunner::SqlRunner(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<dv::wb::ExecutionResult>();
}

SqlRunner::~SqlRunner()
{
    m_current = nullptr;
    for (Worker *w : std::as_const(m_workers)) {
        w->stop = true;
        while (!w->thread->wait(50))
            if (w->connection) w->connection->cancel();
        delete w->thread;
        delete w;
    }
    m_workers.clear();
}

quint64 SqlRunner::start(std::shared_ptr<db::Connection> connection, const QString &statement, bool isAction)
{
    if (m_current) stop();
    auto *w = new Worker;
    w->generation = ++m_generation;
    const bool busy = connection && std::any_of(m_workers.cbegin(), m_workers.cend(),
                                                [&](const Worker *o) { return o->connection == connection; });
    w->connection = std::move(connection);
    w->thread = QThread::create([w, statement, isAction, busy] {
        if (!w->connection) {
            w->result.errorNumber = 3704;
            w->result.errorText = QStringLiteral("Operation is not allowed when the object is closed.");
        } else if (busy) {
            w->result.errorNumber = 3709;
            w->result.errorText = QStringLiteral("The connection is still running an earlier statement.");
        } else {
            w->result = RunStatement(*w->connection, statement, isAction, w->stop);
            // The connection is released on the window's thread, which must not wait for a
            // cancel still on its way to the server.
            w->connection->awaitCancel();
        }
        w->result.isAction = isAction;
        w->result.generation = w->generation;
    });
    connect(w->thread, &QThread::finished, this, [this, w] { workerEnded(w); }, Qt::QueuedConnection);
    m_workers << w;
    m_current = w;
    w->thread->start();
    return w->generation;
}

void SqlRunner::stop()
{
    Worker *w = m_current;
    if (!w) return;
    m_current = nullptr;
    stopWorker(w);
    emit stopped(w->generation);
}

void SqlRunner::stopWorker(Worker *w)
{
    w->stop = true;
    if (!w->connection) return;
    w->connection->cancel();
    // A cancel that lands before the driver has the statement does nothing: repeat it until
    // the worker has ended.
    w->cancelTimer = new QTimer(this);
    w->cancelTimer->setInterval(50);
    connect(w->cancelTimer, &QTimer::timeout, this, [w] { w->connection->cancel(); });
    w->cancelTimer->start();
}

void SqlRunner::workerEnded(Worker *w)
{
    w->thread->wait();
    m_workers.removeOne(w);
    const bool deliver = w == m_current;
    if (deliver) m_current = nullptr;
    ExecutionResult result = std::move(w->result);
    delete w->cancelTimer;
    delete w->thread;
    delete w;   // releases the worker's share of the connection
    if (deliver) emit finished(result);
    if (m_workers.isEmpty()) emit workersIdle();
}

bool SqlRunner::waitForWorkers(int milliseconds)
{
    QElapsedTimer t;
    t.start();
    for (Worker *w : std::as_const(m_workers))
        while (!w->thread->wait(20)) {
            if (w->stop && w->connection) w->connection->cancel();
            if (t.elapsed() > milliseconds) return false;
        }
    return true;
}

} // namespace dv::wb
