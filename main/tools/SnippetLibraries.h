// The four snippet libraries as one family: what differs per member, the list query and the
// grid rules that need no widget.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace dv::tools {

enum class SnippetKind { SQLSyntax, VBLibraryRoutine, MyVBRoutine, WinAPIDeclare };

// How the grid width is set after the fixed column widths are applied.
enum class GridWidthPolicy {
    Fixed6000,     // grid width set to 6000
    Designed,      // grid keeps its designed width (6000)
    Column1Width,  // grid width set to column 1's width
    RuleWidths,    // no fixed widths at all: every column keeps the rule's width
};

struct SnippetLibrary {
    SnippetKind kind = SnippetKind::SQLSyntax;
    QString table, keyColumn, nameColumn, textColumn;
    QString listForm, listCaption, editForm, editCaption;
    QString menuPath;              // "Library" > "VB Code Library"
    bool limitTo500 = false;               // list query shows at most 500 entries
    bool orderedByName = false;            // list ordered by the name column
    int widthCap = 8000;                  // cap of the column-width rule, twips
    // Widths set after the fill (twips); nullopt keeps the rule's width.
    std::optional<int> fixedWidth0, fixedWidth1, fixedWidth2;
    GridWidthPolicy gridWidth = GridWidthPolicy::Designed;
    bool copyButton = false, googleButton = false, typeAhead = false;
    QString nameLabel, textLabel, nameBox, textBox;
    bool trimTextOnOk = true;             // the VB Code Library stores its text as typed
    bool editable = true;                 // the VB Code Library's boxes are read-only
    QString printTitle;
    int listWindowWidth = 13005;           // twips
};

const SnippetLibrary &Library(SnippetKind kind);
const QList<SnippetKind> &AllLibraries();

// The list query in the store's dialect: key, name, text of every entry, in the member's
// order, at most 500 rows where the member limits them.
QString ListQuery(const SnippetLibrary &lib);
// The same columns for one entry: "… WHERE <key> = ?".
QString EntryQuery(const SnippetLibrary &lib);
QString InsertStatement(const SnippetLibrary &lib);   // binds name, text
QString UpdateStatement(const SnippetLibrary &lib);   // binds name, text, key
QString DeleteStatement(const SnippetLibrary &lib);   // binds key
QString NewestKeyQuery(const SnippetLibrary &lib);    // SELECT MAX(key) FROM table

// FillGrid's width rule for one column from the widest measured cell text (twips): capped at
// `cap`; below 6000 widened by 500 x (1 - w / 6000), rounded half to even; at least 600.
long ColumnWidth(double widestText, int cap);
// Only the first 61 rows (header included) are measured.
inline constexpr int kMeasuredRows = 61;

// What OK stores for the name and the text: Null (an invalid QVariant) for a blank entry,
// else the trimmed name, and the text trimmed unless the member keeps it as typed.
QVariant StoredName(const QString &name);
QVariant StoredText(const SnippetLibrary &lib, const QString &text);

// Type-ahead: the first data row (1-based grid row) whose name starts with `key`, ignoring
// case; nullopt for keys other than letters and digits or when no name matches.
// names[0] is the name in grid row 1.
std::optional<int> TypeAheadRow(const QStringList &names, QChar key);

// The Google button's address: the start page for an empty term, else the search page.
QString GoogleSearchUrl(const QString &term);

// The top row after AddGridRow: rows - visible + 3 when positive (visible = grid height /
// row height, rounded), else 1 when the grid has a data row; nullopt leaves it.
std::optional<int> TopRowAfterAdd(int rows, double gridHeight, double rowHeight);

} // namespace dv::tools
