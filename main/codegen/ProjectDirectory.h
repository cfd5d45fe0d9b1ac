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

// Why `directory` cannot be a project directory, or empty when it can. A directory reached
// through a link counts as the one it leads to.
QString ProjectDirectoryRefusal(const QString &directory, const ProtectedDirectories &protectedDirs);

// Which files of a directory belong to a generator: by ending (".frm", case ignored) or by
// whole name ("POINT06.ICO", case ignored).
struct OwnFiles {
    QStringList endings;
    QStringList names;
    bool owns(const QString &fileName) const;
};

// Removes the files of `directory` that `own` claims, and nothing else: no other file, no
// folder, nothing below the directory. A link is removed as a link; what it points to stays.
// Returns the paths removed, in name order. Files that cannot be removed are left (the write
// that follows reports what matters).
QStringList RemoveOwnFiles(const QString &directory, const OwnFiles &own);

} // namespace dv::codegen
