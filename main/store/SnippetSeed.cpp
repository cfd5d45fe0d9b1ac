/*
 * Turns the shipped snippet text files into table rows. ParseSnippetFile splits one file's text
 * into named entries. SeedSnippetLibraries reads one file per table in kTables from a folder,
 * parses it, and inserts each entry through a single prepared Statement that is reused for every
 * row. A missing folder only prints a notice and adds nothing, and a file that cannot be opened
 * leaves its table untouched.
 */
#include "main/store/SnippetSeed.h"

#include "main/store/SqliteSupport.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace dv::store {

namespace {

struct SnippetTable {
    const char *table, *nameColumn, *textColumn;
};

// Each row ties a file (table name plus ".txt") to the table and the two columns that receive an
// entry's name and text; these names come only from this array and are spliced into the SQL rather
// than bound.
constexpr SnippetTable kTables[] = {
    {"SQLSyntax", "SQLSyntaxName", "SQLSyntaxText"},
    {"VBLibraryRoutine", "VBLibraryRoutineName", "VBLibraryRoutineText"},
    {"MyVBRoutine", "MyVBRoutineName", "MyVBRoutineVBCode"},
    {"WinAPIDeclare", "WinAPIDeclareName", "WinAPIDeclareVBCode"},
};

const QString kEntryMark = QStringLiteral("@@ ");

// Drops blank or whitespace-only lines from both ends only; e.g. {"", "a", "", "b", " "} gives
// "a\n\nb".
QString withoutSurroundingBlankLines(const QStringList &lines)
{
    qsizetype first = 0, last = lines.size();
    while (first < last && lines.at(first).trimmed().isEmpty())
        ++first;
    while (last > first && lines.at(last - 1).trimmed().isEmpty())
        --last;
    return lines.mid(first, last - first).join(QLatin1Char('\n'));
}

} // namespace

QList<SnippetEntry> ParseSnippetFile(const QString &content)
{
    QString text = content;
    // Normalising CRLF first keeps the LF split from leaving a stray '\r' at the end of each line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QList<SnippetEntry> entries;
    QStringList body;
    bool inEntry = false;
    // Stores the collected body in the most recent entry; lines before the first "@@ " line are
    // never collected because inEntry is still false.
    auto finish = [&] {
        if (inEntry)
            entries.last().text = withoutSurroundingBlankLines(body);
        body.clear();
    };
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(kEntryMark)) {
            finish();
            entries.append({line.mid(kEntryMark.size()).trimmed(), QString()});
            inEntry = true;
        } else if (inEntry) {
            body << line;
        }
    }
    finish();
    return entries;
}

int SeedSnippetLibraries(sqlite3 *db, const QString &folder)
{
    if (!QDir(folder).exists()) {
        std::fprintf(stderr, "Dorvane: the snippet folder %s is missing; the snippet libraries start empty\n",
                     qPrintable(folder));
        return 0;
    }
    int added = 0;
    for (const SnippetTable &t : kTables) {
        QFile file(QDir(folder).filePath(QLatin1String(t.table) + QStringLiteral(".txt")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<SnippetEntry> entries = ParseSnippetFile(QString::fromUtf8(file.readAll()));
        Statement insert(db, QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                 .arg(QLatin1String(t.table), QLatin1String(t.nameColumn), QLatin1String(t.textColumn)));
        for (const SnippetEntry &e : entries) {
            // Rewinds the statement after the previous row's step so it can be bound and run
            // again; an empty name or text is stored as Null.
            sqlite3_reset(insert.handle());
            insert.bind({e.name.isEmpty() ? QVariant() : QVariant(e.name),
                         e.text.isEmpty() ? QVariant() : QVariant(e.text)});
            insert.step();
            ++added;
        }
    }
    return added;
}

} // namespace dv::store
