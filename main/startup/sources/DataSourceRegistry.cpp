#include "main/startup/sources/DataSourceRegistry.h"

#include <QFileInfo>

namespace dv {

QString DatabaseKindFromDriver(const QString &driver)
{
    struct Rule { const char *text; const char *kind; };
    // Order matters: the first matching text decides.
    static const Rule rules[] = {
        {"Access", "Access"},   {"SQL Server", "SQL Server"}, {"MySQL", "MySQL"},
        {"MariaDB", "MySQL"},   {"Oracle", "Oracle"},         {"PostgreSQL", "PostgreSQL"},
        {"psqlodbc", "PostgreSQL"}, {"SQLite", "SQLite"},
    };
    for (const Rule &r : rules)
        if (driver.contains(QLatin1String(r.text), Qt::CaseInsensitive))
            return QString::fromLatin1(r.kind);
    return QString();
}

QString RegisteredFileKind(const QString &fileSpec)
{
    const QString ext = QFileInfo(fileSpec).suffix().toLower();
    if (ext == u"db" || ext == u"sqlite" || ext == u"sqlite3") return QStringLiteral("SQLite");
    return QStringLiteral("Access");
}

bool IsSkippedDataSourceName(const QString &name)
{
    static const char *const skipped[] = {"FoxPro", "Excel Files", "dBase Files",
                                           "Visual FoxPro", "MS Access Database", "LocalServer"};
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
        out.append({name, driver, DatabaseKindFromDriver(driver), true, QString()});
    }
    for (const RegisteredDatabase &r : registered) {
        if (r.name == kInternalDatabaseName) continue;
        const QString kind = RegisteredFileKind(r.fileSpec);
        out.append({r.name, kind, kind, false, r.fileSpec});
    }
    return out;
}

bool KindUsesTableCatalog(const QString &kind)
{
    return kind == u"Access" || kind == u"Oracle" || kind == u"MySQL" || kind == u"PostgreSQL"
        || kind == u"SQLite";
}

} // namespace dv
