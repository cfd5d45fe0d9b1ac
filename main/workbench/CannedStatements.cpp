/*
 * Builds the text of the SQL menu's canned statements and of the List and Count buttons from the
 * database kind, a listed table, field and columns. ActionOf tells the window what to do once that
 * text is in the box. Row limits come from RowLimitWordsOf, and each of its four parts has a fixed
 * place: before as a statement of its own, head right after SELECT, condition in a WHERE clause,
 * tail at the very end. Kind-specific spellings come from RulesOf, and names are quoted through
 * QuoteName, UnquoteName, CaseAndBrackets and ListedName. No state is shared between the
 * functions, and line breaks are kCrLf throughout.
 */
#include "main/workbench/CannedStatements.h"

#include "main/store/Module1.h"

namespace dv::wb {

namespace {
// The canned statements read at most this many rows.
constexpr int kListRows = 100;
// Both List statements ask for this limit under the CannedList use; SelectAllFieldsSql asks for it
// under CannedColumns instead.
RowLimitWords listLimit(DbKind kind) { return RowLimitWordsOf(kind, RowLimitUse::CannedList, kListRows); }
} // namespace

// List, ListDesc and Count run at once and make the next table click only select. CountBy and
// CountByDesc wait for the user but still set that flag. SelectAllFields runs without setting it,
// and every other kind falls through to do neither.
CannedAction ActionOf(CannedKind kind)
{
    switch (kind) {
    case CannedKind::List:
    case CannedKind::ListDesc:
    case CannedKind::Count:
        return {true, true};
    case CannedKind::CountBy:
    case CannedKind::CountByDesc:
        return {false, true};
    case CannedKind::SelectAllFields:
        return {true, false};
    case CannedKind::CopyTable:
    case CannedKind::DropColumn:
    case CannedKind::ExtractSql:
    case CannedKind::CopyTables:
    case CannedKind::AddColumn:
    case CannedKind::MultiTableJoin:
        break;
    }
    return {false, false};
}

QString ListSql(DbKind kind, const QString &table)
{
    // The List button's statement has always been written in capitals.
    const RowLimitWords limit = listLimit(kind);
    QString out;
    // The before words form a statement of their own, closed with a semicolon and a line break
    // ahead of the SELECT.
    if (!limit.before.isEmpty()) out += limit.before + QStringLiteral(";") + kCrLf;
    out += QStringLiteral("SELECT ");
    // Only the head is upper-cased; condition and tail go in as given. With a head of "top 100"
    // and nothing else, the text is "SELECT TOP 100 * " + CRLF + "FROM t".
    if (!limit.head.isEmpty()) out += limit.head.toUpper() + QStringLiteral(" ");
    out += QStringLiteral("* ") + kCrLf + QStringLiteral("FROM ") + table;
    if (!limit.condition.isEmpty()) out += QStringLiteral(" WHERE ") + limit.condition;
    if (!limit.tail.isEmpty()) out += QStringLiteral(" ") + limit.tail;
    return out;
}

QString ListDescSql(DbKind kind, const QString &table, const QString &firstColumn)
{
    const QString ordering = QStringLiteral("ORDER BY ") + QuoteName(firstColumn, kind) + QStringLiteral(" DESC");
    // A limit at the end of the statement has to follow the ordering.
    const RowLimitWords limit = listLimit(kind);
    // A tail limit must come after ORDER BY, so that statement is built here without ListSql.
    // Otherwise ListSql's text, WHERE condition included, is reused and the ordering goes on a
    // line of its own below it.
    if (!limit.tail.isEmpty())
        return QStringLiteral("SELECT * ") + kCrLf + QStringLiteral("FROM ") + table + kCrLf + ordering +
               QStringLiteral(" ") + limit.tail + kCrLf;
    return ListSql(kind, table) + kCrLf + ordering + kCrLf;
}

QString CountSql(const QString &table)
{
    // No row limit applies to counting.
    return QStringLiteral("SELECT Count(*) ") + kCrLf + QStringLiteral("FROM ") + table;
}

QString CountBySql(const QString &table, const QString &field)
{
    // The field is selected, grouped and ordered on, so each value appears once with its row
    // count, in ascending order of the value.
    return QStringLiteral("SELECT ") + field + QStringLiteral(", Count(*) ") + kCrLf + QStringLiteral("FROM ") + table +
           QStringLiteral(" ") + kCrLf + QStringLiteral("GROUP BY ") + field + QStringLiteral(" ") + kCrLf +
           QStringLiteral("ORDER BY ") + field + QStringLiteral(" ") + kCrLf;
}

QString CountByDescSql(DbKind kind, const QString &table, const QString &field)
{
    // Kinds whose rules set ordersByCountAlias name the count Count and order by that name; the
    // others repeat Count(*) in the ORDER BY.
    const bool alias = RulesOf(kind).ordersByCountAlias;
    return QStringLiteral("SELECT ") + field +
           (alias ? QStringLiteral(", Count(*) as Count ") : QStringLiteral(", Count(*) ")) + kCrLf +
           QStringLiteral("FROM ") + table + QStringLiteral(" ") + kCrLf + QStringLiteral("GROUP BY ") + field +
           QStringLiteral(" ") + kCrLf +
           (alias ? QStringLiteral("ORDER BY Count DESC ") : QStringLiteral("ORDER BY Count(*) DESC ")) + kCrLf;
}

namespace {

// The statement head in front of the first line of column names.
QString SelectHead(const RowLimitWords &limit, const QString &line, bool closedLine)
{
    const QString end = closedLine ? kCrLf : QString();
    // Unlike ListSql, the before words end with a blank and a line break rather than a semicolon,
    // and the head keeps its case.
    const QString before = limit.before.isEmpty() ? QString() : limit.before + QStringLiteral(" ") + kCrLf;
    if (!limit.head.isEmpty()) return before + QStringLiteral("SELECT ") + limit.head + QStringLiteral(" ") + line + end;
    // An open line (closedLine false) gets a trailing blank only when there is no head.
    return before + QStringLiteral("SELECT ") + line + QStringLiteral(" ") + end;
}

} // namespace

QString SelectAllFieldsSql(DbKind kind, const QString &table, const QStringList &columns,
                           CasePreference casePreference)
{
    const RowLimitWords dialect = RowLimitWordsOf(kind, RowLimitUse::CannedColumns, kListRows);
    QString statement;
    QString line;
    bool closedAny = false;
    // Column texts gather in line until it passes 60 characters. That line is then flushed, with a
    // trailing comma when more columns follow, and only the first flushed line gets the SELECT
    // head. Example: three 25-character names give lengths 25, then 52, then 79, so the line
    // flushes after the third name. A line therefore holds at least one column and may run past
    // 60.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (!line.isEmpty()) line += QStringLiteral(", ");
        line += CaseAndBrackets(columns.at(i), casePreference, kind);
        if (line.size() <= 60) continue;
        if (i + 1 < columns.size()) line += QStringLiteral(", ");
        statement += closedAny ? line : SelectHead(dialect, line, true);
        closedAny = true;
        line.clear();
    }
    // A leftover short line is added open, or becomes the first line itself when nothing was
    // flushed.
    if (!line.isEmpty()) statement += closedAny ? line : SelectHead(dialect, line, false);
    // The result is ordered on the first column, cased and bracketed the same way as the select
    // list.
    const QString first = columns.isEmpty() ? QString() : CaseAndBrackets(columns.first(), casePreference, kind);
    return statement + kCrLf + QStringLiteral("FROM ") + ListedName(table, kind, casePreference) + kCrLf +
           QStringLiteral("ORDER BY ") + first;
}

QString NextCopyName(const QString &table, const QStringList &listedTables, DbKind kind)
{
    // Candidates are built from the unquoted name and quoted again, so Orders with Orders2 already
    // listed yields the quoted form of Orders3.
    const QString bare = UnquoteName(table, kind);
    for (int n = 2; n <= 1000; ++n) {
        const QString candidate = QuoteName(bare + QString::number(n), kind);
        if (!listedTables.contains(candidate, Qt::CaseInsensitive)) return candidate;
    }
    // Reached only when all 999 candidates from 2 to 1000 are taken.
    return QString();
}

QString CopyTableSql(const QString &table, const QStringList &listedTables, DbKind kind)
{
    const QString copy = NextCopyName(table, listedTables, kind);
    // Kinds whose rules set copiesByCreateAs get CREATE TABLE … AS SELECT; the others get SELECT *
    // INTO the next free copy name.
    if (RulesOf(kind).copiesByCreateAs)
        return QStringLiteral("CREATE TABLE ") + copy + QStringLiteral(" AS ") + kCrLf + QStringLiteral("SELECT * ") +
               kCrLf + QStringLiteral("FROM ") + table + kCrLf;
    return QStringLiteral("SELECT * INTO ") + copy + QStringLiteral(" ") + kCrLf +
           QStringLiteral("FROM ") + table + kCrLf;
}

QString DropColumnSql(const QString &table, const QString &field)
{
    return QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP COLUMN ") + field + QStringLiteral(" ") + kCrLf;
}

QString ExtractSql(const QString &table, const QStringList &listedTables, const QList<ColumnType> &columns,
                   DbKind kind)
{
    // The new table takes the next free copy name. Each column goes on its own line as its quoted
    // name followed by its type name, between braces.
    QString out = QStringLiteral("CREATE TABLE ") + NextCopyName(table, listedTables, kind) + QStringLiteral(" {") + kCrLf;
    for (const ColumnType &c : columns) out += QuoteName(c.name, kind) + QStringLiteral(" ") + c.typeName + kCrLf;
    return out + QStringLiteral("}") + kCrLf;
}

QString CopyTablesSql(const QList<TableColumns> &tables, CasePreference casePreference, DbKind kind)
{
    QString out;
    for (const TableColumns &t : tables) {
        QStringList names;
        for (const QString &c : t.columns) names << CaseAndBrackets(c, casePreference, kind);
        const QString list = names.join(QStringLiteral(", "));
        // The target is table + "_", built from the unquoted name and quoted again. One column
        // list serves both the INSERT and the SELECT, so values land in matching columns.
        // IDENTITY_INSERT is on only around that single INSERT, and a blank line separates tables.
        // For Orders with A and B: INSERT INTO Orders_ (A, B) SELECT A, B FROM Orders.
        const QString copy = QuoteName(UnquoteName(t.table, kind) + QStringLiteral("_"), kind);
        out += QStringLiteral("SET IDENTITY_INSERT ") + copy + QStringLiteral(" ON; ") + kCrLf +
               QStringLiteral("INSERT INTO ") + copy + QStringLiteral(" (") + list + QStringLiteral(") SELECT ") + list +
               QStringLiteral(" FROM ") + t.table + kCrLf + QStringLiteral("SET IDENTITY_INSERT ") + copy +
               QStringLiteral(" OFF; ") + kCrLf + kCrLf;
    }
    return out;
}

QString AddColumnSql(const QString &table, const AddColumnRequest &request, QString *error)
{
    QStringList names;
    // After ToCrLf the names text is split on kCrLf. Each line is trimmed and blank ones are
    // dropped; if no name is left, the request fails with kColumnNameRequired.
    for (QString line : ToCrLf(request.namesText).split(kCrLf)) {
        line = line.trimmed();
        if (!line.isEmpty()) names << line;
    }
    if (names.isEmpty()) {
        if (error) *error = kColumnNameRequired;
        return QString();
    }
    QString type;
    switch (request.type) {
    case AddColumnRequest::Type::Integer: type = QStringLiteral("Integer "); break;
    case AddColumnRequest::Type::Number: type = QStringLiteral("Number "); break;
    case AddColumnRequest::Type::DateTime: type = QStringLiteral("DateTime "); break;
    case AddColumnRequest::Type::Text: {
        // The size box decides the width of the character column.
        bool ok = false;
        // The size text is trimmed and must read as a whole number from 1 to 8000: " 40 " gives
        // Char(40), while "0", "8001" or "abc" fail with kColumnSizeInvalid.
        const int size = request.columnSize.trimmed().toInt(&ok);
        if (!ok || size < 1 || size > 8000) {
            if (error) *error = kColumnSizeInvalid;
            return QString();
        }
        type = QStringLiteral("Char(") + QString::number(size) + QStringLiteral(") ");
        break;
    }
    }
    const QString nullText = request.notNull ? QStringLiteral("Not Null") : QStringLiteral("Null");
    QString out = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + kCrLf;
    // Each name takes its own line with the shared type and Null or Not Null, and all but the last
    // end with a comma. Names A and B as nullable Integer give ADD COLUMN, then "A Integer Null, "
    // and "B Integer Null".
    for (qsizetype i = 0; i < names.size(); ++i)
        out += names.at(i) + QStringLiteral(" ") + type + nullText + (i + 1 < names.size() ? QStringLiteral(", ") : QString()) + kCrLf;
    // Success clears any earlier error text.
    if (error) error->clear();
    return out;
}

} // namespace dv::wb
