/*
 * Turns the files named on the command line into work for the main window. ReadStartupFile
 * resolves each argument against the working folder and sorts it into a script, a database file or
 * an unusable file with its message. OpenStartupFiles walks the arguments in order: it puts the
 * first script's text into txtSQL, registers each database file through RegisterDatabaseFile and
 * selects it in lstDataSources after the list is refilled, and shows every problem through MsgBox.
 */
#include "apps/dorvane/StartupFiles.h"

#include "apps/dorvane/frmMain.h"
#include "main/service/ErrorTrap.h"
#include "main/service/Messages.h"
#include "main/sources/DatabaseKind.h"
#include "main/sources/RegisteredDatabases.h"
#include "main/sources/ui/Sources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStringDecoder>

namespace dv {

namespace {

// Tries UTF-8 first and falls back to Latin-1, so any byte sequence yields text; a leading
// byte-order mark is then dropped so it is not the script's first character.
QString decoded(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Not UTF-8: each byte kept as the character of the same number.
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xfeff))) text.remove(0, 1);
    return text;
}

} // namespace

StartupFile ReadStartupFile(const QString &argument, const QString &workingDir)
{
    StartupFile f;
    // A relative argument such as "report.sql" is joined to workingDir; an absolute one is taken
    // as it stands.
    const QFileInfo info(QDir(workingDir), argument);
    f.path = info.absoluteFilePath();
    const QString shown = QDir::toNativeSeparators(f.path);
    if (!info.exists()) {
        f.problem = QStringLiteral("Cannot open %1: the file does not exist.").arg(shown);
        return f;
    }
    if (info.isDir()) {
        f.problem = QStringLiteral("Cannot open %1: it is a folder, not a file.").arg(shown);
        return f;
    }
    // The suffix test ignores case, so "REPORT.SQL" is a script; any other file must be recognised
    // by KindFromFile as a database.
    const bool script = info.suffix().compare(QLatin1String("sql"), Qt::CaseInsensitive) == 0;
    if (!script && !KindFromFile(f.path)) {
        f.problem = QStringLiteral("Cannot open %1: Dorvane opens SQL scripts (.sql) and database files (%2).")
                        .arg(shown, DatabaseFilePatterns().join(QLatin1String(", ")));
        return f;
    }
    // Both kinds are opened once, so an unreadable database file is refused here, before it is
    // registered.
    QFile file(f.path);
    if (!file.open(QIODevice::ReadOnly)) {
        f.problem = QStringLiteral("Cannot open %1: %2").arg(shown, file.errorString());
        return f;
    }
    if (!script) {
        // A non-empty refusal text rejects the database file and becomes the message shown.
        if (const QString refusal = DatabaseFilePickerRefusal(f.path); !refusal.isEmpty()) {
            f.problem = refusal;
            return f;
        }
        f.kind = StartupFileKind::Database;
        return f;
    }
    // The size is checked before reading; with the 16 MB limit the message shows 16, from
    // 16*1024*1024 / (1024*1024).
    if (file.size() > kMaxStartupScriptBytes) {
        f.problem = QStringLiteral("Cannot open %1: the script is larger than %2 MB.")
                        .arg(shown).arg(kMaxStartupScriptBytes / (1024 * 1024));
        return f;
    }
    // The read is capped at one byte past the limit.
    const QByteArray bytes = file.read(kMaxStartupScriptBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        f.problem = QStringLiteral("Cannot open %1: %2").arg(shown, file.errorString());
        return f;
    }
    f.kind = StartupFileKind::SqlScript;
    f.text = decoded(bytes);
    return f;
}

QString RegisterDatabaseFile(const QString &path)
{
    // A file already registered, compared through QFileInfo, keeps its existing name; the internal
    // database's row is never matched.
    const QList<DatabaseRow> rows = ReadDatabaseRows();
    for (const DatabaseRow &row : rows)
        if (row.name != kInternalDatabaseName && QFileInfo(row.fileSpec) == QFileInfo(path)) return row.name;
    QStringList names;
    for (const DatabaseRow &row : rows) names << row.name;
    // The internal name is reserved although its row is skipped above, so a new file can never
    // take it.
    names << kInternalDatabaseName;
    // For "sales.db" the base is "sales"; an empty trimmed base falls back to the whole file name.
    // If "sales" is taken the loop tries "sales (2)", then "sales (3)", until a name is free.
    const QString base = QFileInfo(path).completeBaseName().trimmed().isEmpty()
                             ? QFileInfo(path).fileName()
                             : QFileInfo(path).completeBaseName().trimmed();
    QString name = base;
    for (int n = 2; names.contains(name); ++n) name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    return AddDatabaseRow(name, path).name;
}

void OpenStartupFiles(frmMain &window, const QStringList &arguments, const QString &workingDir)
{
    // Only the first script reaches the SQL box; each later one is reported and skipped.
    bool scriptShown = false;
    for (const QString &argument : arguments) {
        const StartupFile file = ReadStartupFile(argument, workingDir);
        switch (file.kind) {
        case StartupFileKind::Unusable:
            MsgBox(file.problem);
            break;
        case StartupFileKind::SqlScript:
            if (scriptShown) {
                MsgBox(QStringLiteral("Only one script goes into the SQL box; %1 was not opened.")
                           .arg(QDir::toNativeSeparators(file.path)));
                break;
            }
            scriptShown = true;
            window.txtSQL->setPlainText(file.text);
            break;
        case StartupFileKind::Database: {
            QString name;
            // RunTrapped reports the thrown error and returns false, so nothing is selected for a
            // file that failed to register.
            if (!RunTrapped([&] { name = RegisterDatabaseFile(file.path); })) break;
            // The list is refilled first so the new row exists before the search.
            window.sources()->fillOrRefreshDatasourceListbox();
            const QList<DataSourceEntry> &registry = window.sources()->registry();
            for (int row = 0; row < window.lstDataSources->count(); ++row) {
                // Each item stores a 1-based index into the registry; out-of-range indexes are
                // skipped, and DSN entries cannot match so only the file database of that name is
                // selected.
                const int index = window.lstDataSources->item(row)->data(Qt::UserRole).toInt();
                if (index >= 1 && index <= registry.size() && !registry[index - 1].isDsn &&
                    registry[index - 1].name == name) {
                    window.lstDataSources->setCurrentRow(row);
                    window.lstDataSources->scrollToItem(window.lstDataSources->item(row));
                }
            }
            break;
        }
        }
    }
}

} // namespace dv
