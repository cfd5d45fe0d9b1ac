// Internal to dv_dataaccess: the state behind Connection, shared with its record sets.
#pragma once

#include "platform/dataaccess/ConnectionStrings.h"
#include "platform/dataaccess/OdbcCall.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace dv::db {

class OdbcRecordset;

struct Connection::Impl {
    QString connectionString;
    DriverFamily knownFamily = DriverFamily::Unknown;   // as the caller handed it down
    int connectionTimeout = 15;
    int commandTimeout = 0;

    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    detail::Text text;
    DriverFamily family = DriverFamily::Unknown;
    QString driverName, dbmsName;
    // The driver's escape for catalog search patterns, read on first use.
    QString searchEscape;
    bool searchEscapeRead = false;

    // Cancel: the statement that runs or streams now, whether a driver call is under way on it,
    // and the flag the working thread checks after each call and between fetches.
    std::mutex cancelMutex;
    SQLHSTMT current = nullptr;
    // sqliteodbc's SQLCancel interrupts the connection and then closes the statement it is given,
    // which races with a fetch on another thread: it is given this idle handle instead.
    SQLHSTMT interruptHandle = nullptr;
    bool inCall = false;
    bool inExecute = false;   // the call under way is the statement's execution (not a fetch)
    std::atomic<bool> cancelled{false};
    // A cancel sent from a second session (CancelRoute::SecondSession): what it needs and whether
    // one is under way. Shared with the thread that sends it, which may outlive the connection.
    struct ServerCancel {
        QString connectionString;
        DriverFamily family = DriverFamily::Unknown;
        QString statement;       // the cancel statement for this session's id
        QString options;         // the second session's read time-outs
        std::mutex mutex;
        std::condition_variable idle;
        bool inFlight = false;
    };
    // Set by open() (under cancelMutex) when the server told this session's id; else null.
    std::shared_ptr<ServerCancel> serverCancel;
    // Driver options added to the connection string (the second session's time-outs).
    QString extraOptions;
    bool isCancelSession = false;   // this connection sends a cancel: it needs no session id

    std::vector<OdbcRecordset *> recordsets;   // open record sets, closed with the connection
    std::vector<Statement::Impl *> statements; // prepared statements, released with the connection
    bool transaction = false;                  // autocommit is off until commit or rollback

    ~Impl();
    void freeHandles() noexcept;
    void detachStatements() noexcept;   // Statement.cpp
    // After a cancelled statement is freed: psqlODBC reads through a cursor inside an implicit
    // transaction, which the server's cancel leaves aborted when the driver misses the error;
    // every later statement would then fail until it is rolled back.
    void settleAfterCancel() noexcept;
    // Starts a thread that sends the cancel statement from a second session of the same login,
    // without touching any handle of this connection, unless one is already under way. Called with
    // cancelMutex held; never waits. Errors are ignored (the flag still ends the statement).
    void sendServerCancel();
    // Waits until no cancel sent for this session is under way (bounded by the second session's
    // time-outs), so that a late one cannot stop the next statement.
    void awaitServerCancel() noexcept;
    void requireOpen() const;

    // A new statement handle with the command time-out; throws Error.
    SQLHSTMT newStatement();
    // Registers `stmt` as the one cancel() acts on and clears the flag.
    void begin(SQLHSTMT stmt);
    // Forgets `stmt` (when it is still the registered one).
    void end(SQLHSTMT stmt);
    // Brackets one driver call on the registered statement.
    void enterCall(bool executing = false);
    void leaveCall();
    bool wasCancelled() const { return cancelled.load(std::memory_order_acquire); }
    [[noreturn]] void raiseCancelled() const;
    // Throws the statement's error: kCancelled when the flag is set, else by its diagnostics.
    [[noreturn]] void raiseStatement(SQLHSTMT stmt, const QString &fallback) const;
};

// Brackets one driver call so that cancel() may interrupt it.
class CallScope {
public:
    explicit CallScope(Connection::Impl *d, bool executing = false) : m_d(d) { m_d->enterCall(executing); }
    ~CallScope() { m_d->leaveCall(); }
    CallScope(const CallScope &) = delete;
    CallScope &operator=(const CallScope &) = delete;

private:
    Connection::Impl *m_d;
};

} // namespace dv::db
