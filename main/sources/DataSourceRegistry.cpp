/*
 * Builds the data-source list in two passes. The first adds the driver manager's DSNs, except
 * blank names and names that contain a skipped word. The second adds the registered database
 * files, except the internal store's own row. Each entry carries the kind that its driver text or
 * its file extension points to.
 */
#include "main/sources/DataSourceRegistry.h"


namespace dv {

bool IsSkippedDataSourceName(const QString &name)
{
    static const char *const skipped[] = {"FoxPro", "Excel Files", "dBase Files",
                                           "Visual FoxPro", "MS Access Database", "LocalServer"};
    // A blank or all-space name is always skipped. The words are matched as case-insensitive
    // substrings, so "Old Excel Files Copy" is skipped too.
    if (name.trimmed().isEmpty()) return true;
    for (const char *s : skipped)
        if (name.contains(QLatin1String(s), Qt::CaseInsensitive)) return true;
    return false;
}

QList<DataSourceEntry> BuildDataSourceRegistry(const QList<QPair<QString, QString>> &dsns,
                                               const QList<RegisteredDatabase> &registered)
{
    QList<DataSourceEntry> out;
    for (const auto &[name, driver] : dsns) {
        if (IsSkippedDataSourceName(name)) continue;
        // A DSN entry keeps the driver description as given and leaves the file spec empty.
        out.append({name, driver, KindFromDriver(driver), true, QString()});
    }
    for (const RegisteredDatabase &r : registered) {
        if (r.name == kInternalDatabaseName) continue;
        // A file of a type no kind reads is still listed; opening it says which type it is.
        const DbKind kind = KindFromFile(r.fileSpec).value_or(DbKind::Other);
        // For a file, the kind's display name fills the driver description; for DbKind::Other that
        // name is empty.
        out.append({r.name, KindName(kind), kind, false, r.fileSpec});
    }
    return out;
}

} // namespace dv
