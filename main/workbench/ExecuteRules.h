// The rules of Execute SQL that need no database: the two normalising passes, recognising
// statements that change data or structure, the confirmations and outcomes of those, the
// headings and column widths of a result, and the elapsed-time caption.
#pragma once

#include "main/sources/DatabaseKind.h"
#include "main/workbench/GridContent.h"

#include <QStringList>
#include <functional>

namespace dv::wb {

inline constexpr int kMaxResultRows = 1000;
inline constexpr int kWidthMeasureRows = 61;   // grid rows 0..60 decide the widths
inline const QString kZeroRecords = QStringLiteral("0 Records");
inline const QString kUnableToUpdate = QStringLiteral("Unable to update database");
inline const QString kStatementRan = QStringLiteral("The statement ran successfully");

// The quoted forms a database kind reads in a statement besides '...' (with '' inside) and
// "...". Whatever stands inside a quoted form is data or a name and is sent exactly as typed.
struct QuoteForms {
    bool brackets = false;          // [name], "]]" inside (Access, SQL Server, SQLite)
    bool backticks = false;         // `name`, "``" inside (MySQL, SQLite)
    bool backslashEscapes = false;  // '\'' inside '...' and "..." (MySQL)
    bool postgres = false;          // E'...' with backslash escapes, $$...$$ and $tag$...$tag$
    // The comments it reads besides "--" to the end of the line and /* ... */.
    bool hashComments = false;      // "#" to the end of the line (MySQL)
    bool dashNeedsBlank = false;    // "--" is a comment only before a blank or control character (MySQL)
    bool nestedComments = false;    // /* /* */ */ is one comment (PostgreSQL, SQL Server)
    bool executableComments = false; // /*! ... */ holds code (MySQL)
};
QuoteForms QuoteFormsOf(DbKind kind);

// Pass 1 (what the box shows afterwards): a blank before every line break that has none,
// except a line break at the very start. CR LF, lone LF and lone CR are all line breaks.
// Line breaks inside quoted forms are left alone.
QString NormaliseForDisplay(const QString &text, const QuoteForms &forms = {});
// Pass 2 (what is sent): CR and LF dropped, tabs turned into blanks, a blank after every comma.
// Quoted forms are copied untouched, and a line break is dropped only where it cannot end a
// comment: it is kept at the end of any line that holds "--" or "#" outside a literal, whatever
// the kind makes of them (the rest of the statement would otherwise become part of a comment).
QString StatementToSend(const QString &displayText, const QuoteForms &forms = {});

// True when the upper-cased statement contains one of the action keywords anywhere.
bool IsActionStatement(const QString &statement);
// The Yes/No questions to ask, in order ("Confirm DELETE?", "Confirm DROP TABLE?", "Confirm UPDATE?").
QStringList ConfirmationsFor(const QString &statement);

// True when the statement's first word makes it change rows (INSERT, UPDATE, DELETE, MERGE,
// REPLACE, WITH, or SELECT as in SELECT ... INTO); false for CREATE, SET, GRANT and the like.
bool IsDataStatement(const QString &statement, const QuoteForms &forms = {});

// What follows a finished action statement.
struct ActionOutcome {
    QString message;             // "3 Rows Affected", kUnableToUpdate, kStatementRan or "" (nothing to say)
    bool refreshTables = false;  // run Get Tables
    bool refreshFields = false;  // run Get Fields
    bool closeConnection = false;
    bool operator==(const ActionOutcome &) const = default;
};
// rowsAffected: -1 when the driver did not report a count. A data statement (INSERT, UPDATE,
// DELETE, SELECT ... INTO, ...) that changed no row is "Unable to update database"; any other
// statement that ran without error (CREATE, SET, GRANT, ...) says that it ran.
ActionOutcome OutcomeOfAction(const QString &statement, long long rowsAffected, const QuoteForms &forms = {});

// The heading of result field `fieldName` of `statement`.
QString ResultHeading(const QString &fieldName, const QString &statement);

// Column width in twips for the widest text of a column (twips). The width never leaves less
// than the text (up to the 4000-twip cap) plus the cell's own margin `cellMarginTwips`.
int ResultColumnWidth(double widestTextTwips, double cellMarginTwips = 0);

// Width of a text in twips in the grid's font.
using MeasureText = std::function<double(const QString &)>;

// The grid for a row result: headings, rows and widths (measured on rows 0..60, each column
// leaving `cellMarginTwips` beside its widest text); an empty result gives the one-cell
// "0 Records" grid.
GridContent ResultGrid(const QStringList &headings, const QList<QStringList> &rows, const MeasureText &measure,
                       double cellMarginTwips = 0);

// "HH:MM:SS" of a duration.
QString FormatElapsed(qint64 milliseconds);

} // namespace dv::wb
