/*
 * Applies the statement rules that need no database. Regions marks every character of a statement
 * as code, quoted text, comment or a comment's closing line break, following the QuoteForms of a
 * database kind, which QuoteFormsOf copies from that kind's rules. NormaliseForDisplay and
 * StatementToSend rely on that map so they never alter literals or quoted names, and
 * IsDataStatement uses it to skip leading comments. IsActionStatement, ConfirmationsFor and
 * OutcomeOfAction instead test keywords in the upper-cased text. ResultHeading, ResultColumnWidth
 * and ResultGrid shape a row result for the grid, and FormatElapsed captions a duration.
 */
#include "main/workbench/ExecuteRules.h"

#include <algorithm>
#include <vector>

namespace dv::wb {

QuoteForms QuoteFormsOf(DbKind kind)
{
    const KindRules &r = RulesOf(kind);
    QuoteForms f;
    f.brackets = r.readsBrackets;
    f.backticks = r.readsBackticks;
    f.backslashEscapes = r.backslashEscapes;
    // One flag covers both E'...' strings and dollar quotes.
    f.postgres = r.dollarQuotes;
    f.hashComments = r.hashComments;
    f.dashNeedsBlank = r.dashCommentNeedsBlank;
    f.nestedComments = r.nestedComments;
    f.executableComments = r.executableComments;
    return f;
}

namespace {

// What each character of a statement belongs to.
enum class Region : char {
    Code,
    Quoted,        // a literal or a quoted name, quotes included
    Comment,       // "--" or "#" to the end of the line, /* ... */, the marks around /*! ... */
    // Kept apart from Comment because this break is what ends the comment, and StatementToSend
    // must keep it.
    CommentEnd,    // the line break (CR, LF) that ends a "--" or "#" comment
};

bool IsLineBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }
// '$' counts as a word character so a$b is one name and its '$' opens no dollar quote.
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Length of a PostgreSQL dollar-quote tag ("$$" or "$name$") at `i`, or 0.
qsizetype DollarTagLength(const QString &t, qsizetype i)
{
    if (i > 0 && IsWordChar(t.at(i - 1))) return 0;   // part of a name such as a$b
    // The tag name is optional and starts with a letter or '_'. "$$" gives 2, "$body$" gives 6,
    // and "$1" gives 0 because a digit cannot start a tag. No closing '$' also gives 0.
    qsizetype j = i + 1;
    if (j < t.size() && (t.at(j).isLetter() || t.at(j) == QLatin1Char('_')))
        while (j < t.size() && (t.at(j).isLetterOrNumber() || t.at(j) == QLatin1Char('_'))) ++j;
    return j < t.size() && t.at(j) == QLatin1Char('$') ? j - i + 1 : 0;
}

// End (one past) of the quoted form opened by the quote at `i`.
qsizetype QuotedEnd(const QString &t, qsizetype i, const QuoteForms &forms)
{
    const QChar open = t.at(i);
    const QChar close = open == QLatin1Char('[') ? QChar(QLatin1Char(']')) : open;
    // E must not end a word. In TABLE'x', the E follows L, so the quote is an ordinary one, while
    // in E'a\'b' the backslash applies.
    const bool escapePrefix = forms.postgres && open == QLatin1Char('\'') && i > 0 &&
                              (t.at(i - 1) == QLatin1Char('E') || t.at(i - 1) == QLatin1Char('e')) &&
                              (i < 2 || !IsWordChar(t.at(i - 2)));
    // A backticked name never takes backslash escapes, even where the kind's literals do.
    const bool backslash = escapePrefix || (forms.backslashEscapes && open != QLatin1Char('`'));
    qsizetype j = i + 1;
    while (j < t.size()) {
        const QChar c = t.at(j);
        // A backslash consumes the next character, so \' does not close the literal; a backslash
        // at the very end is ordinary text.
        if (backslash && c == QLatin1Char('\\') && j + 1 < t.size()) {
            j += 2;
        } else if (c == close) {
            if (j + 1 < t.size() && t.at(j + 1) == close) {
                j += 2;   // a doubled quote stands for itself
                continue;
            }
            return j + 1;
        } else {
            ++j;
        }
    }
    return j;   // not closed: the rest is inside it
}

// True when a comment to the end of the line starts at `i`.
bool LineCommentAt(const QString &t, qsizetype i, const QuoteForms &forms)
{
    const QChar c = t.at(i);
    // '#' starts a comment only for kinds that read it; otherwise it is code.
    if (c == QLatin1Char('#')) return forms.hashComments;
    if (c != QLatin1Char('-') || i + 1 >= t.size() || t.at(i + 1) != QLatin1Char('-')) return false;
    if (!forms.dashNeedsBlank || i + 2 >= t.size()) return true;
    const char16_t after = t.at(i + 2).unicode();
    // Anything up to U+0020 counts as blank. With this rule, 1--2 stays code while "-- x" and a
    // "--" at the very end are comments.
    return after <= u' ';
}

// Length of the opening mark of an executable comment at `i` ("/*!", "/*!50100", "/*M!100400"), or 0.
qsizetype ExecutableOpenerLength(const QString &t, qsizetype i)
{
    qsizetype j = i + 2;
    if (j < t.size() && t.at(j) == QLatin1Char('M')) ++j;
    if (j >= t.size() || t.at(j) != QLatin1Char('!')) return 0;
    ++j;
    while (j < t.size() && t.at(j).unicode() >= u'0' && t.at(j).unicode() <= u'9') ++j;
    return j - i;
}

// End (one past) of the block comment opened at `i`; nested ones count their own "*/".
qsizetype BlockCommentEnd(const QString &t, qsizetype i, bool nested)
{
    int depth = 1;
    qsizetype j = i + 2;
    while (j + 1 < t.size()) {
        if (t.at(j) == QLatin1Char('*') && t.at(j + 1) == QLatin1Char('/')) {
            j += 2;
            if (--depth == 0) return j;
        } else if (nested && t.at(j) == QLatin1Char('/') && t.at(j + 1) == QLatin1Char('*')) {
            j += 2;
            ++depth;
        } else {
            ++j;
        }
    }
    return t.size();   // not closed: the rest is comment
}

std::vector<Region> Regions(const QString &t, const QuoteForms &forms)
{
    std::vector<Region> r(size_t(t.size()), Region::Code);
    auto mark = [&r](qsizetype from, qsizetype to, Region what) {
        std::fill(r.begin() + from, r.begin() + to, what);
    };
    qsizetype i = 0;
    int openExecutable = 0;   // /*! ... */ comments whose code is being read
    while (i < t.size()) {
        const QChar c = t.at(i);
        const QChar next = i + 1 < t.size() ? t.at(i + 1) : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || (forms.brackets && c == QLatin1Char('[')) ||
            (forms.backticks && c == QLatin1Char('`'))) {
            const qsizetype end = QuotedEnd(t, i, forms);
            mark(i, end, Region::Quoted);
            i = end;
        } else if (forms.postgres && c == QLatin1Char('$') && DollarTagLength(t, i) > 0) {
            const qsizetype tag = DollarTagLength(t, i);
            // The closing tag must be the same text as the opening one, found after it. An
            // unclosed dollar quote makes the rest of the text quoted.
            const qsizetype close = t.indexOf(QStringView(t).mid(i, tag), i + tag);
            const qsizetype end = close < 0 ? t.size() : close + tag;
            mark(i, end, Region::Quoted);
            i = end;
        } else if (LineCommentAt(t, i, forms)) {
            qsizetype end = i;
            while (end < t.size() && !IsLineBreak(t.at(end))) ++end;
            mark(i, end, Region::Comment);
            i = end;
            // A CR, an LF or CR LF after the comment is marked CommentEnd, at most one of each and
            // CR first.
            if (i < t.size() && t.at(i) == QLatin1Char('\r')) r[size_t(i++)] = Region::CommentEnd;
            if (i < t.size() && t.at(i) == QLatin1Char('\n')) r[size_t(i++)] = Region::CommentEnd;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype code = forms.executableComments ? ExecutableOpenerLength(t, i) : 0;
            if (code > 0) {
                // The marks are comment, what stands between them is code the server runs.
                mark(i, i + code, Region::Comment);
                i += code;
                ++openExecutable;
                continue;
            }
            const qsizetype end = BlockCommentEnd(t, i, forms.nestedComments);
            mark(i, end, Region::Comment);
            i = end;
        } else if (openExecutable > 0 && c == QLatin1Char('*') && next == QLatin1Char('/')) {
            mark(i, i + 2, Region::Comment);
            i += 2;
            --openExecutable;
        } else {
            ++i;
        }
    }
    return r;
}

} // namespace

QString NormaliseForDisplay(const QString &text, const QuoteForms &forms)
{
    const std::vector<Region> regions = Regions(text, forms);
    QString out;
    out.reserve(text.size() + text.size() / 20);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool lineBreak = IsLineBreak(c) && regions[size_t(i)] != Region::Quoted;
        // A blank goes before the CR of CR LF, not between CR and LF, and a line break at the
        // start gets none. Example: "a\r\nb" becomes "a \r\nb", and "a\n\nb" becomes "a \n \nb".
        if (lineBreak && !out.isEmpty() && !out.endsWith(QLatin1Char(' ')) && !out.endsWith(QLatin1Char('\r')))
            out += QLatin1Char(' ');
        out += c;
    }
    return out;
}

QString StatementToSend(const QString &displayText, const QuoteForms &forms)
{
    const std::vector<Region> regions = Regions(displayText, forms);
    // Lines whose break must stay: they hold a line comment as this kind reads them, or a "--" or
    // "#" outside literals that some reading could take for one (inside a block comment, say).
    std::vector<bool> keepBreak(size_t(displayText.size()), false);
    // Set by a "#" or "--" anywhere outside quoted forms on the current line, even inside a block
    // comment. It is reset at each line break, except at the CR of CR LF.
    bool lineHasMark = false;
    for (qsizetype i = 0; i < displayText.size(); ++i) {
        const QChar c = displayText.at(i);
        const Region region = regions[size_t(i)];
        if (region == Region::Quoted) continue;
        if (IsLineBreak(c)) {
            // Example: in "SELECT 1 -- x\r\nFROM t" both the CR and the LF are kept, so FROM stays
            // out of the comment.
            keepBreak[size_t(i)] = lineHasMark || region == Region::CommentEnd;
            // CR LF is one line break: the LF keeps what the CR kept.
            if (!(c == QLatin1Char('\r') && i + 1 < displayText.size() && displayText.at(i + 1) == QLatin1Char('\n')))
                lineHasMark = false;
            continue;
        }
        if (c == QLatin1Char('#') || (c == QLatin1Char('-') && i + 1 < displayText.size() &&
                                       displayText.at(i + 1) == QLatin1Char('-') &&
                                       regions[size_t(i + 1)] != Region::Quoted))
            lineHasMark = true;
    }
    QString out;
    out.reserve(displayText.size() + displayText.size() / 10);
    for (qsizetype i = 0; i < displayText.size(); ++i) {
        const QChar c = displayText.at(i);
        const Region region = regions[size_t(i)];
        // Quoted characters and kept breaks are copied exactly.
        if (region == Region::Quoted || keepBreak[size_t(i)]) {
            out += c;
            continue;
        }
        // Dropping a break joins its neighbours; the display pass puts a blank before each break,
        // which keeps the words apart.
        if (IsLineBreak(c)) continue;
        // A tab separates words like a blank does (dropping it would join them).
        out += c == QLatin1Char('\t') ? QChar(QLatin1Char(' ')) : c;
        // Only commas in Code get a blank, so "a,b" becomes "a, b" while 'a,b' and comments are
        // copied unchanged.
        if (c == QLatin1Char(',') && region == Region::Code) out += QLatin1Char(' ');
    }
    return out;
}

bool IsActionStatement(const QString &statement)
{
    // These are plain substring tests with no lexer, so a keyword inside a literal or a comment
    // counts too. Each keyword must be followed by a blank to match.
    const QString up = statement.toUpper();
    for (const char *keyword : {"CREATE ", "DROP TABLE ", "UPDATE ", "SELECT * INTO ", "INSERT INTO ", "DELETE ",
                                "ALTER TABLE "})
        if (up.contains(QLatin1String(keyword))) return true;
    // SELECT and INTO may appear anywhere and in either order.
    return up.contains(QLatin1String("SELECT ")) && up.contains(QLatin1String("INTO "));
}

QStringList ConfirmationsFor(const QString &statement)
{
    const QString up = statement.toUpper();
    QStringList questions;
    // Each question is asked at most once, in the fixed order DELETE, DROP TABLE, UPDATE, whatever
    // the order in the statement; an empty list means no question.
    if (up.contains(QLatin1String("DELETE "))) questions << QStringLiteral("Confirm DELETE?");
    if (up.contains(QLatin1String("DROP TABLE "))) questions << QStringLiteral("Confirm DROP TABLE?");
    if (up.contains(QLatin1String("UPDATE "))) questions << QStringLiteral("Confirm UPDATE?");
    return questions;
}

bool IsDataStatement(const QString &statement, const QuoteForms &forms)
{
    // The first word, after blanks, comments and opening brackets.
    const std::vector<Region> regions = Regions(statement, forms);
    qsizetype i = 0;
    while (i < statement.size() && (regions[size_t(i)] != Region::Code || statement.at(i).isSpace() ||
                                    statement.at(i) == QLatin1Char('(')))
        ++i;
    qsizetype end = i;
    while (end < statement.size() && IsWordChar(statement.at(end))) ++end;
    const QString word = statement.mid(i, end - i).toUpper();
    if (word == QLatin1String("SELECT")) return true;   // SELECT ... INTO
    for (const char *data : {"INSERT", "UPDATE", "DELETE", "MERGE", "REPLACE", "UPSERT", "WITH"})
        if (word == QLatin1String(data)) return true;
    return false;
}

ActionOutcome OutcomeOfAction(const QString &statement, long long rowsAffected, const QuoteForms &forms)
{
    ActionOutcome o;
    const QString up = statement.toUpper();
    // A copy that brought rows along (made either way) is listed at once.
    const bool makesTable = up.trimmed().startsWith(QLatin1String("SELECT * INTO")) ||
                            up.trimmed().startsWith(QLatin1String("CREATE TABLE "));
    // A reported count of 1 or more keeps the connection, and tables are refreshed only for a
    // statement beginning with SELECT * INTO or CREATE TABLE.
    if (rowsAffected >= 1) {
        o.message = QString::number(rowsAffected) + QStringLiteral(" Rows Affected");
        o.refreshTables = makesTable;
        return o;
    }
    // Reached for 0 or -1. Example: DELETE matching no row gives kUnableToUpdate, CREATE INDEX
    // with -1 gives kStatementRan, and DROP TABLE or ALTER TABLE give no message, only a refresh.
    o.closeConnection = true;
    if (up.contains(QLatin1String("DROP TABLE ")))
        o.refreshTables = true;
    else if (up.contains(QLatin1String("ALTER TABLE ")))
        o.refreshFields = true;
    else
        o.message = IsDataStatement(statement, forms) ? kUnableToUpdate : kStatementRan;
    return o;
}

QString ResultHeading(const QString &fieldName, const QString &statement)
{
    if (fieldName.isEmpty()) {
        // The COUNT expression of the statement, up to its own closing bracket.
        const qsizetype start = statement.indexOf(QLatin1String("COUNT("), 0, Qt::CaseInsensitive);
        if (start < 0) return QString();
        int depth = 0;
        // The scan starts at the '(' so nested brackets count. Example: "select count(distinct(x))
        // from t" gives "count(distinct(x))"; an unclosed expression gives the rest of the
        // statement.
        for (qsizetype i = start + 5; i < statement.size(); ++i) {
            if (statement.at(i) == QLatin1Char('(')) ++depth;
            if (statement.at(i) == QLatin1Char(')') && --depth == 0) return statement.mid(start, i - start + 1);
        }
        return statement.mid(start);
    }
    if (fieldName.startsWith(QLatin1String("Expr100"))) return QStringLiteral("Count");
    return fieldName;
}

int ResultColumnWidth(double widestTextTwips, double cellMarginTwips)
{
    // The text is first clamped to 200..4000, then scaled by 1.7 below 800 or by 1.4 below 1500.
    // The result is never less than the text itself, capped at 4000, plus the margin. Example:
    // text 500 with margin 100 gives 850, and text 2000 with margin 200 gives 2200.
    double w = std::clamp(widestTextTwips, 200.0, 4000.0);
    const double whole = std::min(std::max(widestTextTwips, 0.0), 4000.0) + cellMarginTwips;
    if (w < 800)
        w *= 1.7;
    else if (w < 1500)
        w *= 1.4;
    return qRound(std::max(w, whole));
}

GridContent ResultGrid(const QStringList &headings, const QList<QStringList> &rows, const MeasureText &measure,
                       double cellMarginTwips)
{
    GridContent grid;
    // The passed headings are ignored here: the grid is one blank heading over one cell, 1000
    // twips wide.
    if (rows.isEmpty()) {
        grid.headings = QStringList{QString()};
        grid.rows = {QStringList{kZeroRecords}};
        grid.widths = {1000};
        return grid;
    }
    grid.headings = headings;
    // Only the first kMaxResultRows data rows are kept.
    grid.rows = rows.mid(0, kMaxResultRows);
    for (int c = 0; c < grid.columnCount(); ++c) {
        double widest = 0;
        // Measures grid rows 0..60, the heading plus up to 60 data rows; a short row's missing
        // cell is measured as empty text.
        for (int r = 0; r < std::min(grid.gridRowCount(), kWidthMeasureRows); ++r)
            widest = std::max(widest, measure(grid.cell(r, c)));
        grid.widths << ResultColumnWidth(widest, cellMarginTwips);
    }
    return grid;
}

QString FormatElapsed(qint64 milliseconds)
{
    // A negative duration counts as zero, and partial seconds are dropped. Hours do not wrap at
    // 24. Example: 3725999 ms gives "01:02:05".
    const qint64 seconds = std::max<qint64>(0, milliseconds) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace dv::wb
