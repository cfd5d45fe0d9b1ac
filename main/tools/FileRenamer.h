// The file renamer's rules without any window: the files of a directory, search-and-replace
// renames that never overwrite, and the file list handed to the desktop's text editor.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace dv::tools {

// The files of a directory as the file list shows them: plain and linked files, no hidden
// ones, no folders, sorted by name ignoring case.
QStringList ListFiles(const QString &directory);

// The new name of a file whose name contains `search` (ignoring case): every occurrence
// replaced, left to right. nullopt when the name does not contain it (or search is empty).
std::optional<QString> ReplacedName(const QString &name, const QString &search, const QString &replacement);

// Why a new name is no good as a file name in the same directory; "" when it is fine.
QString InvalidNameReason(const QString &newName);

struct RefusedRename {
    QString oldName;
    QString newName;
    QString reason;
};

struct RenameReport {
    QList<QPair<QString, QString>> renamed;   // old name, new name
    QList<RefusedRename> refused;
    // One line per refused rename, for a message.
    QString refusalText() const;
};

// Renames every selected file (in the given order) whose name contains `search`. An existing
// file is never replaced, names with path separators are refused; each refusal is reported
// and the remaining files are still renamed.
RenameReport RenameFiles(const QString &directory, const QStringList &selectedNames, const QString &search,
                         const QString &replacement);

// Renames directory/oldName to directory/newName unless that name exists. "" on success,
// else the reason.
QString RenameWithoutOverwriting(const QString &directory, const QString &oldName, const QString &newName);

// directory + "/filelist.txt"
QString FileListPath(const QString &directory);
// The list text: every name followed by CR LF (the write adds one more line break).
QString FileListText(const QStringList &names);

// Where the renamer keeps the directory it was last closed in.
class DirectoryMemory {
public:
    virtual ~DirectoryMemory() = default;
    // "" when nothing is remembered. May throw db::Error.
    virtual QString recall() = 0;
    // May throw db::Error.
    virtual void remember(const QString &directory) = 0;
};

// The directory to open at: the remembered one when it still exists, else `fallback`.
QString StartingDirectory(const QString &remembered, const QString &fallback);

} // namespace dv::tools
