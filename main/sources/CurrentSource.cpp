/*
 * Turns registry entries into CurrentSource values and builds the registry from the driver
 * manager's DSNs plus the Databases rows of the internal store. A store failure is kept in
 * RegistryLoad.storeError instead of being thrown, so the DSNs are still returned.
 */
#include "main/sources/CurrentSource.h"

#include "main/sources/RegisteredDatabases.h"

namespace dv {

CurrentSource SourceOf(const DataSourceEntry &entry, int timeoutSeconds)
{
    // A DSN is opened by its registered name and a file by its file spec; tableCaseIgnored keeps
    // its default, false.
    return {entry.name, entry.isDsn ? entry.name : entry.fileSpec, entry.kind, entry.isDsn, timeoutSeconds};
}

std::optional<CurrentSource> FindDataSource(const QList<DataSourceEntry> &registry, const QString &name,
                                            int timeoutSeconds)
{
    for (const DataSourceEntry &e : registry)
        if (e.name == name) return SourceOf(e, timeoutSeconds);
    return std::nullopt;
}

RegistryLoad LoadDataSourceRegistry(bool readStore, InternalDb *openStore)
{
    QList<QPair<QString, QString>> dsns;
    for (const db::DataSourceInfo &d : db::enumerateDataSources()) dsns.append({d.name, d.driverDescription});
    RegistryLoad out;
    QList<RegisteredDatabase> files;
    if (readStore) {
        try {
            // With an open store, its rows are read through it; otherwise ReadDatabaseRows opens
            // the store itself.
            for (const DatabaseRow &r : openStore ? ReadDatabaseRows(*openStore) : ReadDatabaseRows())
                files.append({r.name, r.fileSpec});
        } catch (const db::Error &e) {
            out.storeError = e;
        }
    }
    out.entries = BuildDataSourceRegistry(dsns, files);
    return out;
}

} // namespace dv
