// The user's own ODBC data sources, as the data-source dialog edits them: which fields a driver
// asks for and under which keywords its odbc.ini section keeps them, the checks on what the user
// typed (nothing may break the file or slip another key or section into it), writing and reading
// through unixODBC's installer, and a connection test that says in plain words what failed.
// Passwords never go into odbc.ini: saved logins stay in the encrypted store (Connections.h).
#pragma once

#include "platform/dataaccess/Db.h"
#include "platform/dataaccess/OdbcInstaller.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace dv {

// The fields of a data source's form; a driver's form names the keyword of each field it uses.
struct DsnForm {
    const char *serverKey = nullptr;     // host name or address
    const char *portKey = nullptr;
    const char *databaseKey = nullptr;   // database on the server
    const char *fileKey = nullptr;       // database file (SQLite, Access)
    const char *userKey = nullptr;       // login name kept with the source
    const char *defaultPort = "";
    bool usesServer() const { return serverKey != nullptr; }
    bool usesFile() const { return fileKey != nullptr; }
};

// The form for an installed driver, from the driver family its name and library show.
DsnForm DsnFormOfDriver(const QString &driverName, const QString &driverLibrary);
DsnForm DsnFormOfDriver(const QString &driverName);   // the library read from odbcinst.ini

struct DsnDefinition {
    QString name;
    QString driver;
    QString description;
    QString server, port, database, file, user;
};

// The first refusal for a definition, or "" when it may be written. installedDrivers: the
// drivers of odbcinst.ini; takenNames: every data source name already listed (user and system);
// originalName: the name being edited ("" when adding).
QString ValidateDsn(const DsnDefinition &d, const QStringList &installedDrivers, const QStringList &takenNames,
                    const QString &originalName = QString());

// The odbc.ini entries of a definition (Description and the form's fields; no password).
db::IniEntries DsnEntries(const DsnDefinition &d);

// Read back from the user's odbc.ini; nullopt when the user has no section of that name.
std::optional<DsnDefinition> ReadUserDsn(const QString &name);
// Writes the definition into the user's odbc.ini; an edited source that was renamed loses its
// old section. Validate first. Throws db::Error.
void SaveUserDsn(const DsnDefinition &d, const QString &originalName = QString());
void RemoveUserDsn(const QString &name);
QStringList UserDsnNames();

// The connection string a test of the typed definition opens (driver, fields, login).
QString TestConnectionString(const DsnDefinition &d, const QString &password);
// Opens and closes a connection to the typed definition. "" when it worked, else what failed in
// plain words, followed by the driver's own message (passwords masked).
QString TestDsnConnection(const DsnDefinition &d, const QString &password, int timeoutSeconds = 10);
// The plain words for a connection error of the definition.
QString PlainConnectionFailure(const db::Error &e, const DsnDefinition &d);

inline constexpr char kTestSucceededMessage[] = "Connection succeeded.";

} // namespace dv
