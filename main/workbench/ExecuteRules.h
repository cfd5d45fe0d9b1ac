// The rules of Execute SQL that need no database: the two normalising passes, recognising
// statements that change data or structure, the confirmations and outcomes of those, the
// headings and column widths of a result, and the elapsed-time caption.
#pragma once

#include "main/workbench/GridContent.h"

#include <QStringList>
#include <functional>

namespace dv::wb {

inline constexpr int kMaxResultRows = 1000;
inline constexpr int kWidthMeasureRows = 61;   // grid rows 0..60 decide the widths
inline const QString kZeroRecords = QStringLiteral("0 Records");
inline const QString kUnableToUpdate = QStringLiteral("Unable to update database");

// Pass 1 (what the box shows afterwards): a blank before every line break that has none,
// except a line break at the very start. CR LF, lone LF and lone CR are all line breaks.
QString NormaliseForDisplay(const QString &text);
// Pass 2 (what is sent): CR and LF dropped, tabs turned into blanks, a blank after every comma.
QString StatementToSend(const QString &displayText);

// True when the upper-cased statement contains one of the action keywords anywhere.
bool IsActionStatement(const QString &statement);
// The Yes/No questions to ask, in order ("Confirm DELETE?", "Confirm DROP TABLE?", "Confirm UPDATE?").
QStringList ConfirmationsFor(const QString &statement);

// What follows a finished action statement.
struct ActionOutcome {
    QString message;             // "3 Rows Affected", kUnableToUpdate, or "" (nothing to say)
    bool refreshTables = false;  // run Get Tables
    bool refreshFields = false;  // run Get Fields
    bool closeConnection = false;
    bool operator==(const ActionOutcome &) const = default;
};
// rowsAffected: -1 when the driver did not report a count.
ActionOutcome OutcomeOfAction(const QString &statement, long long rowsAffected);

// The heading of result field `fieldName` of `statement`.
QString ResultHeading(const QString &fieldName, const QString &statement);

// Column width in twips for the widest text of a column (twips).
int ResultColumnWidth(double widestTextTwips);

// Width of a text in twips in the grid's font.
using MeasureText = std::function<double(const QString &)>;

// The grid for a row result: headings, rows and widths (measured on rows 0..60); an empty result
// gives the one-cell "0 Records" grid.
GridContent ResultGrid(const QStringList &headings, const QList<QStringList> &rows, const MeasureText &measure);

// "HH:MM:SS" of a duration.
QString FormatElapsed(qint64 milliseconds);

} // namespace dv::wb
