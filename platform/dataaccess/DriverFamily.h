// The ODBC driver packages whose ways the data layer works around (streaming options, the call
// width, literal binding, catalog quirks, cancel). A caller that knows which one its source's
// driver is hands it down with the connection; else the data layer tells it from the driver's
// library or registered name.
#pragma once

namespace dv::db {

enum class DriverFamily { Unknown, SQLite, PostgreSQL, MdbTools, MariaDB };

} // namespace dv::db
