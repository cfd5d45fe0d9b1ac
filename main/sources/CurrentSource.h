// The data source an operation works on, as a value: Get Tables produces it from the registry
// and hands it to the features, which open it with OpenDataSource (Connections.h). Building the
// registry needs no window, so a program without widgets can open a source by its name.
#pragma once

#include "main/sources/DataSourceRegistry.h"
#include "platform/dataaccess/Db.h"

#include <QList>
#include <QString>
#include <optional>

namespace dv {

class InternalDb;

struct CurrentSource {
    QString name;          // as registered: the key of its filters, credentials and Databases row
    QString dsnOrFile;     // the ODBC data source name, or the registered database file
    DbKind kind = DbKind::Other;
    bool isDsn = true;
    int timeoutSeconds = 60;
    // Asked of the server when its tables are read (ServerIgnoresTableCase): whether a table name
    // may be re-cased by the Case preference.
    bool tableCaseIgnored = false;

    bool operator==(const CurrentSource &) const = default;
};

// The source a registry entry stands for, with the time-out of the operation.
CurrentSource SourceOf(const DataSourceEntry &entry, int timeoutSeconds = 60);

// The first registry entry of that name (DSNs come first), as a source; nullopt when none.
std::optional<CurrentSource> FindDataSource(const QList<DataSourceEntry> &registry, const QString &name,
                                            int timeoutSeconds = 60);

struct RegistryLoad {
    QList<DataSourceEntry> entries;
    // Set when the Databases rows could not be read: the entries then hold the DSNs alone.
    std::optional<db::Error> storeError;
};

// The registry as the list shows it: the driver manager's DSNs (without the skip list), then
// the database files registered in the internal store (without the store's own row). With
// readStore false the store is not opened and the DSNs are listed alone. With an open store,
// its rows are read through it.
RegistryLoad LoadDataSourceRegistry(bool readStore = true, InternalDb *openStore = nullptr);

} // namespace dv
