/*
 * Describes four snippet tables (SQL syntax, two VB routine libraries and Win32 API declarations)
 * as SnippetLibrary records. From a record it builds the SQL each one is listed, read, added,
 * changed and deleted with, since all four share a key, name and text column layout. Library hands
 * out one record per kind from a static array built on first use. The remaining functions are
 * window rules shared by all four: column width, how a name and text are stored, the type-ahead
 * row, a search address and the grid's top row after an add.
 */
#include "main/tools/SnippetLibraries.h"

#include "platform/widgets/Twips.h"

#include <QUrl>

namespace dv::tools {

namespace {

SnippetLibrary sqlSyntax()
{
    SnippetLibrary l;
    l.kind = SnippetKind::SQLSyntax;
    l.table = QStringLiteral("SQLSyntax");
    l.keyColumn = QStringLiteral("SQLSyntaxID");
    l.nameColumn = QStringLiteral("SQLSyntaxName");
    l.textColumn = QStringLiteral("SQLSyntaxText");
    l.listForm = QStringLiteral("frmSQLSyntax");
    l.listCaption = QStringLiteral("SQLSyntax");
    l.editForm = QStringLiteral("frmEditSQLSyntax");
    l.editCaption = QStringLiteral("SQL Syntax");
    l.menuPath = QStringLiteral("Reference > SQL Syntax");
    // limitTo500 adds LIMIT 500 to the list query; orderedByName false lists in key order.
    l.limitTo500 = true;
    l.orderedByName = false;
    l.widthCap = 8000;
    l.fixedWidth0 = 0;
    l.fixedWidth1 = 6000;
    l.fixedWidth2 = 0;
    l.gridWidth = GridWidthPolicy::Fixed6000;
    l.copyButton = l.googleButton = l.typeAhead = false;
    l.nameLabel = QStringLiteral("SQL Keyword");
    l.textLabel = QStringLiteral("SQL Syntax");
    l.nameBox = QStringLiteral("txtSQLSyntaxName");
    l.textBox = QStringLiteral("txtSQLSyntaxText");
    l.trimTextOnOk = true;
    l.editable = true;
    l.printTitle = QStringLiteral("SQLSyntax");
    l.listWindowWidth = 13005;
    return l;
}

SnippetLibrary vbLibraryRoutine()
{
    SnippetLibrary l;
    l.kind = SnippetKind::VBLibraryRoutine;
    l.table = QStringLiteral("VBLibraryRoutine");
    l.keyColumn = QStringLiteral("VBLibraryRoutineID");
    l.nameColumn = QStringLiteral("VBLibraryRoutineName");
    l.textColumn = QStringLiteral("VBLibraryRoutineText");
    l.listForm = QStringLiteral("frmVBLibraryRoutine");
    l.listCaption = QStringLiteral("VBLibrary Routine");
    l.editForm = QStringLiteral("frmEditVBLibraryRoutine");
    l.editCaption = QStringLiteral("VB Library Routine");
    l.menuPath = QStringLiteral("Library > VB Code Library");
    l.limitTo500 = true;
    l.orderedByName = true;
    l.widthCap = 8000;
    l.fixedWidth1 = 7000;
    l.fixedWidth2 = 0;
    l.gridWidth = GridWidthPolicy::Designed;
    l.copyButton = true;
    l.googleButton = l.typeAhead = false;
    l.nameLabel = QStringLiteral("VB Library Routine Name");
    l.textLabel = QStringLiteral("VB Code");
    l.nameBox = QStringLiteral("txtVBLibraryRoutineName");
    l.textBox = QStringLiteral("txtVBLibraryRoutineText");
    l.trimTextOnOk = false;
    l.editable = false;
    l.printTitle = QStringLiteral("VBLibraryRoutine");
    l.listWindowWidth = 13005;
    return l;
}

SnippetLibrary myVBRoutine()
{
    SnippetLibrary l;
    l.kind = SnippetKind::MyVBRoutine;
    l.table = QStringLiteral("MyVBRoutine");
    l.keyColumn = QStringLiteral("MyVBRoutineID");
    l.nameColumn = QStringLiteral("MyVBRoutineName");
    l.textColumn = QStringLiteral("MyVBRoutineVBCode");
    l.listForm = QStringLiteral("frmMyVBRoutine");
    l.listCaption = QStringLiteral("My VBRoutine");
    l.editForm = QStringLiteral("frmEditMyVBRoutine");
    l.editCaption = QStringLiteral("My VB Routine");
    l.menuPath = QStringLiteral("Library > My VB Code Library");
    l.limitTo500 = true;
    l.orderedByName = false;
    l.widthCap = 8000;
    l.fixedWidth0 = 0;
    l.fixedWidth1 = 6000;
    l.gridWidth = GridWidthPolicy::Column1Width;
    l.copyButton = true;
    l.googleButton = l.typeAhead = false;
    l.nameLabel = QStringLiteral("VB Routine Name");
    l.textLabel = QStringLiteral("VB Code");
    l.nameBox = QStringLiteral("txtMyVBRoutineName");
    l.textBox = QStringLiteral("txtMyVBRoutineVBCode");
    l.trimTextOnOk = true;
    l.editable = true;
    l.printTitle = QStringLiteral("MyVBRoutine");
    l.listWindowWidth = 13005;
    return l;
}

SnippetLibrary winAPIDeclare()
{
    SnippetLibrary l;
    l.kind = SnippetKind::WinAPIDeclare;
    l.table = QStringLiteral("WinAPIDeclare");
    l.keyColumn = QStringLiteral("WinAPIDeclareID");
    l.nameColumn = QStringLiteral("WinAPIDeclareName");
    l.textColumn = QStringLiteral("WinAPIDeclareVBCode");
    l.listForm = QStringLiteral("frmWinAPIDeclare");
    l.listCaption = QStringLiteral("Win32 API Declare");
    l.editForm = QStringLiteral("frmEditWinAPIDeclare");
    l.editCaption = QStringLiteral("Win APIDeclare");
    l.menuPath = QStringLiteral("Library > Win32 API");
    // This is the only library listed whole and the only one with search and type-ahead buttons;
    // its widthCap of 11000 feeds ColumnWidth.
    l.limitTo500 = false;
    l.orderedByName = true;
    l.widthCap = 11000;
    l.gridWidth = GridWidthPolicy::RuleWidths;
    l.copyButton = false;
    l.googleButton = l.typeAhead = true;
    l.nameLabel = QStringLiteral("Win APIDeclare Name");
    l.textLabel = QStringLiteral("Win APIDeclare VBCode");
    l.nameBox = QStringLiteral("txtWinAPIDeclareName");
    l.textBox = QStringLiteral("txtWinAPIDeclareVBCode");
    l.trimTextOnOk = true;
    l.editable = true;
    l.printTitle = QStringLiteral("WinAPIDeclare");
    l.listWindowWidth = 12900;
    return l;
}

QString selectAndFrom(const SnippetLibrary &lib)
{
    // Leaves a trailing space so ORDER BY or WHERE can be appended directly; table and column
    // names go in as text, not as parameters.
    return QStringLiteral("SELECT a.%1, a.%2, a.%3 FROM %4 a ")
        .arg(lib.keyColumn, lib.nameColumn, lib.textColumn, lib.table);
}

} // namespace

const SnippetLibrary &Library(SnippetKind kind)
{
    // The kind's integer value indexes this array, so its order must match SnippetKind's
    // numbering; it is built once, on the first call.
    static const SnippetLibrary libs[] = {sqlSyntax(), vbLibraryRoutine(), myVBRoutine(), winAPIDeclare()};
    return libs[static_cast<int>(kind)];
}

const QList<SnippetKind> &AllLibraries()
{
    static const QList<SnippetKind> all = {SnippetKind::SQLSyntax, SnippetKind::VBLibraryRoutine,
                                           SnippetKind::MyVBRoutine, SnippetKind::WinAPIDeclare};
    return all;
}

QString ListQuery(const SnippetLibrary &lib)
{
    QString sql = selectAndFrom(lib);
    // Unordered members list in table order, which is key order in this store. Names sort
    // ignoring case, as the type-ahead finds them ("sleep" beside "SendMessage").
    sql += lib.orderedByName ? QStringLiteral("ORDER BY a.%1 COLLATE NOCASE").arg(lib.nameColumn)
                             : QStringLiteral("ORDER BY a.%1").arg(lib.keyColumn);
    if (lib.limitTo500)
        sql += QStringLiteral(" LIMIT 500");
    return sql;
}

QString EntryQuery(const SnippetLibrary &lib)
{
    return selectAndFrom(lib) + QStringLiteral("WHERE a.%1 = ?").arg(lib.keyColumn);
}

QString InsertStatement(const SnippetLibrary &lib)
{
    // The key column is not written.
    return QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(lib.table, lib.nameColumn, lib.textColumn);
}

QString UpdateStatement(const SnippetLibrary &lib)
{
    // Parameters in order: name, text, then the key of the row to change.
    return QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
        .arg(lib.table, lib.nameColumn, lib.textColumn, lib.keyColumn);
}

QString DeleteStatement(const SnippetLibrary &lib)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(lib.table, lib.keyColumn);
}

QString NewestKeyQuery(const SnippetLibrary &lib)
{
    return QStringLiteral("SELECT MAX(%1) FROM %2").arg(lib.keyColumn, lib.table);
}

long ColumnWidth(double widestText, int cap)
{
    // Caps the width, then pads narrow columns: under 6000 the pad is 500 scaled down toward zero
    // at 6000, and nothing ends below 600. For example, 3000 against a cap of 8000 gives 3000 +
    // 500 × 0.5 = 3250. A width of 100 gives about 591.7, rounded to 592 and then raised to 600. A
    // width of 9000 is capped at 8000 and returned unpadded.
    double w = widestText;
    if (w > cap)
        w = cap;
    if (w < 6000)
        w = static_cast<double>(widgets::roundHalfEven(w + 500.0 * (1.0 - w / 6000.0)));
    if (w < 600)
        w = 600;
    return static_cast<long>(w);
}

QVariant StoredName(const QString &name)
{
    // Blank or whitespace-only names are stored as null; others are stored trimmed.
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}

QVariant StoredText(const SnippetLibrary &lib, const QString &text)
{
    const QString trimmed = text.trimmed();
    // Whitespace-only text is null; otherwise a library with trimTextOnOk false keeps the text
    // with its surrounding whitespace, as the VB library does.
    if (trimmed.isEmpty())
        return QVariant();
    return lib.trimTextOnOk ? QVariant(trimmed) : QVariant(text);
}

std::optional<int> TypeAheadRow(const QStringList &names, QChar key)
{
    // Only ASCII letters and digits jump; any other key, accented letters included, returns
    // nullopt.
    const bool letterOrDigit = (key >= u'A' && key <= u'Z') || (key >= u'a' && key <= u'z') || (key >= u'0' && key <= u'9');
    if (!letterOrDigit)
        return std::nullopt;
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).startsWith(key, Qt::CaseInsensitive))
            return i + 1;
    return std::nullopt;
}

QString GoogleSearchUrl(const QString &term)
{
    static const QString host = QStringLiteral("https://www.google.com");
    const QString trimmed = term.trimmed();
    // A blank term opens the site's front page instead of an empty search.
    if (trimmed.isEmpty())
        return host + QLatin1Char('/');
    // Encoded, so a name holding "&", "#" or "+" still searches for itself.
    return host + QStringLiteral("/search?hl=en&ie=UTF-8&oe=UTF-8&q=")
         + QString::fromLatin1(QUrl::toPercentEncoding(trimmed)) + QStringLiteral("&btnG=Google+Search");
}

std::optional<int> TopRowAfterAdd(int rows, double gridHeight, double rowHeight)
{
    // A zero or negative row height would make the division meaningless, so no row is chosen.
    if (rowHeight <= 0)
        return std::nullopt;
    // The top row is the row count minus the rows that fit, plus 3. For 50 rows, grid 3000 and row
    // height 250 this gives 50 - 12 + 3 = 41. With 5 rows it is -4, so the top row becomes 1; with
    // a single row nothing is chosen.
    const double top = rows - gridHeight / rowHeight + 3;
    if (top > 0)
        return static_cast<int>(widgets::roundHalfEven(top));
    if (rows >= 2)
        return 1;
    return std::nullopt;
}

} // namespace dv::tools
