// Files named on the command line ("Dorvane report.sql", "Dorvane sales.db"), as the desktop's
// "Open with" passes them: an SQL script's text goes into the SQL box, a database file is
// registered as Add Database registers one and selected in the list. A file that cannot be
// opened is reported in a message and the program starts all the same.
#pragma once

#include <QString>
#include <QStringList>

namespace dv {

class frmMain;

enum class StartupFileKind { SqlScript, Database, Unusable };

struct StartupFile {
    QString path;                 // absolute
    StartupFileKind kind = StartupFileKind::Unusable;
    QString text;                 // an SQL script's text
    QString problem;              // why an unusable file cannot be opened
};

// Scripts larger than this are refused rather than loaded into the SQL box.
inline constexpr qint64 kMaxStartupScriptBytes = 16 * 1024 * 1024;

// What the argument names, read (a script) or checked (a database file). Relative paths are
// taken from workingDir.
StartupFile ReadStartupFile(const QString &argument, const QString &workingDir);

// Registers a database file in the Databases table under its base name (a second file of the
// same name gets " (2)", " (3)", …); a file registered before keeps its row. Returns the
// registered name. Throws db::Error from the store.
QString RegisterDatabaseFile(const QString &path);

// Opens every argument into the window; problems are shown as messages.
void OpenStartupFiles(frmMain &window, const QStringList &arguments, const QString &workingDir);

} // namespace dv
