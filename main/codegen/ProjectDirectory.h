// The directory a generator writes a project into. Generators clear and rewrite only the files
// they write themselves, and never take a directory that holds the program, its data or the
// user's whole home as a working directory: clearing those would destroy databases, keys and
// vaults that no generator made.
#pragma once

#include <QString>
#include <QStringList>

namespace dv::codegen {

// The directories no project may be written into. Passed in as values: the callers know where
// the program runs and keeps its data.
struct ProtectedDirectories {
    QString dataDirectory;      // Dorvane.mdb, key files, the password vault
    QString programDirectory;   // the installed programs
    QString homeDirectory;      // the user's home itself (folders below it are fine)
};

// What a generator puts into the directory: a VB project (whose directory it clears of its
// earlier files), or web pages (written over, never cleared).
enum class GeneratedFiles { VbProject, WebPages };

// Why `directory` cannot be a project directory, or empty when it can. A directory reached
// through a link counts as the one it leads to. Web pages refuse the data and program
// directories only (the home directory's own name is no refusal for them).
QString ProjectDirectoryRefusal(const QString &directory, const ProtectedDirectories &protectedDirs,
                                GeneratedFiles kind = GeneratedFiles::VbProject);

// Which files of a directory belong to a generator: by ending (".frm", case ignored) or by
// whole name ("POINT06.ICO", case ignored).
struct OwnFiles {
    QStringList endings;
    QStringList names;
    bool owns(const QString &fileName) const;
};

// The list of the files a generation wrote, kept in the project directory beside them: a later
// generation removes the names on it and nothing else of the user's.
inline const QString kGeneratedFileList = QStringLiteral(".dorvane-generated");

// The names on the list in `directory`: plain file names, one a line. Empty when there is no
// list, or when it is not a regular file of this user's own (another user's list names nothing).
QStringList ReadGeneratedFileList(const QString &directory);
// Writes the list (replacing it whole); "" or why it could not be written.
QString WriteGeneratedFileList(const QString &directory, const QStringList &names);

struct OldFiles {
    QStringList removed;   // full paths, in name order
    QStringList kept;      // files `own` claims by their names that stayed, with the reason
};

// Removes from `directory` the files named on `listed` (an earlier generation's list) or on
// `writing` (what this generation writes now), and nothing else: no other file, no folder,
// nothing below the directory, no FIFO, device or socket even when named so. A link is
// removed as a link; what it points to stays. The files that look like a generator's (`own`)
// but stay are reported as kept. Files that cannot be removed are left (the write that follows
// reports what matters).
OldFiles RemoveGeneratedFiles(const QString &directory, const OwnFiles &own, const QStringList &listed,
                              const QStringList &writing);

} // namespace dv::codegen
