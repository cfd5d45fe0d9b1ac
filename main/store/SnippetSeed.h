// The snippet libraries that ship with the program, kept as plain text files (one per table)
// in the assets' "snippets" folder and copied into a new store.
//
// File format: lines before the first entry are comments. An entry starts with a line
// "@@ <name>"; every line up to the next such line (or the end) is its text, without the
// blank lines around it. Line breaks are stored as LF.
#pragma once

#include <QList>
#include <QString>
#include <sqlite3.h>

namespace dv::store {

struct SnippetEntry {
    QString name;
    QString text;
};

QList<SnippetEntry> ParseSnippetFile(const QString &content);

// The tables that may be filled and their files: SQLSyntax.txt, VBLibraryRoutine.txt,
// MyVBRoutine.txt, WinAPIDeclare.txt. A missing file leaves its table empty.
// Inserts with bound values; returns the rows added. Throws db::Error.
int SeedSnippetLibraries(sqlite3 *db, const QString &folder);

} // namespace dv::store
