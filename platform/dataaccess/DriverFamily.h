// The ODBC driver packages whose ways the data layer works around (streaming options, the call
// width, literal binding, catalog quirks, cancel). A caller that knows which one its source's
// driver is hands it down with the connection; else the data layer tells it from the driver's
// library or registered name.
#pragma once

namespace dv::db {

enum class DriverFamily { Unknown, SQLite, PostgreSQL, MdbTools, MariaDB };

// How a statement running on a connection of the family is stopped from another thread.
enum class CancelRoute {
    Flag,            // results come from memory: the flag checked between fetches suffices
    InterruptHandle, // SQLCancel on a handle of the connection nobody else uses
    SecondSession,   // a statement sent from a second session of the same login, off the caller's thread
    DriverCancel,    // the driver's own SQLCancel on the statement
};

struct CancelWay {
    CancelRoute route = CancelRoute::DriverCancel;
    // SecondSession only:
    bool duringFetches = false;              // the server also works while rows are fetched
    const char *sessionIdQuery = nullptr;    // this session's id, asked when the connection opens
    const char *cancelStatement = nullptr;   // stops what session %1 runs now
    // Driver options bounding the second session (its login time-out alone does not bound
    // every driver's handshake).
    const char *sessionOptions = nullptr;
};

inline CancelWay cancelWayOf(DriverFamily family)
{
    switch (family) {
    case DriverFamily::SQLite:
        // sqlite3_interrupt() on the connection; its SQLCancel also closes the statement it is
        // given, which would race with a fetch on another thread.
        return {CancelRoute::InterruptHandle};
    case DriverFamily::MdbTools:
        return {CancelRoute::Flag};
    case DriverFamily::MariaDB:
        // Never its SQLCancel: outside a driver call it closes the statement's cursor there and
        // then, unsynchronised with the worker's next use of the statement. Results are read
        // whole on execute, so only the execution needs the server's help.
        return {CancelRoute::SecondSession, false, "SELECT CONNECTION_ID()", "KILL QUERY %1",
                "CONN_TIMEOUT=5;READ_TIMEOUT=5;WRITE_TIMEOUT=5"};
    case DriverFamily::PostgreSQL:
        // The driver manager's SQLCancel runs unsynchronised with the worker's SQLExecDirect on
        // the same handles. The rows come through a server cursor, so fetches can be stopped too.
        return {CancelRoute::SecondSession, true, "SELECT pg_backend_pid()", "SELECT pg_cancel_backend(%1)",
                nullptr};
    case DriverFamily::Unknown:
        break;
    }
    return {CancelRoute::DriverCancel};
}

} // namespace dv::db
