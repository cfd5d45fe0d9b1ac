// Where a generated ASP application lives: the root web directory without a trailing
// separator, the project directory below it and its web subdirectory ({SUB}), the addresses
// under http://localhost/, and the database path the connection code uses ({DB}).
#pragma once

#include <QString>
#include <optional>

namespace dv::web {

inline const QString kNotASubdirectory =
    QStringLiteral("The ASP Project Directory must be a subdirectory of the localhost root web directory");

// A root web directory loses one trailing "\" or "/" (never the only character of "/").
QString TrimRootDirectory(const QString &root);

// {SUB}: the project directory below the root, "\" turned into "/"; "" for the root itself.
// No value when the project directory is not the root or a directory below it (compared
// ignoring letter case, after "." and ".." are resolved).
std::optional<QString> WebSubdirectory(const QString &root, const QString &projectDirectory);

// http://localhost/{SUB}/page (the subdirectory's parts percent-encoded); page may carry a query.
QString LocalhostAddress(const QString &subdirectory, const QString &page);

// The database file as the connection code finds it from the application's physical path.
struct DatabasePathInAsp {
    QString fromRoot;   // "Database File Spec from root web": root + U + R
    QString inAspCode;  // "Database File Spec in ASP Code": APPL_PHYSICAL_PATH & "U + R"
    QString db;         // {DB}: U + R
};
// From the database file's full path and the root web directory: climbs from the file's
// directory until it is the root or a directory above it, then {DB} is "\.." once for every level
// the root lies below that directory, followed by the rest of the file's path. '/' paths climb
// with "/..". No value while the root is empty.
std::optional<DatabasePathInAsp> DatabasePathInAspCode(const QString &databaseFile, const QString &root);

} // namespace dv::web
