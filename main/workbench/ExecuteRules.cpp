#include "main/workbench/ExecuteRules.h"

#include <algorithm>

namespace dv::wb {

QString NormaliseForDisplay(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 20);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool lineBreak = c == QLatin1Char('\n') || c == QLatin1Char('\r');
        if (lineBreak && !out.isEmpty() && !out.endsWith(QLatin1Char(' ')) && !out.endsWith(QLatin1Char('\r')))
            out += QLatin1Char(' ');
        out += c;
    }
    return out;
}

QString StatementToSend(const QString &displayText)
{
    QString out;
    out.reserve(displayText.size() + displayText.size() / 10);
    for (const QChar c : displayText) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) continue;
        // A tab separates words like a blank does (dropping it would join them).
        out += c == QLatin1Char('\t') ? QChar(QLatin1Char(' ')) : c;
        if (c == QLatin1Char(',')) out += QLatin1Char(' ');
    }
    return out;
}

bool IsActionStatement(const QString &statement)
{
    const QString up = statement.toUpper();
    for (const char *keyword : {"CREATE ", "DROP TABLE ", "UPDATE ", "SELECT * INTO ", "INSERT INTO ", "DELETE ",
                                "ALTER TABLE "})
        if (up.contains(QLatin1String(keyword))) return true;
    return up.contains(QLatin1String("SELECT ")) && up.contains(QLatin1String("INTO "));
}

QStringList ConfirmationsFor(const QString &statement)
{
    const QString up = statement.toUpper();
    QStringList questions;
    if (up.contains(QLatin1String("DELETE "))) questions << QStringLiteral("Confirm DELETE?");
    if (up.contains(QLatin1String("DROP TABLE "))) questions << QStringLiteral("Confirm DROP TABLE?");
    if (up.contains(QLatin1String("UPDATE "))) questions << QStringLiteral("Confirm UPDATE?");
    return questions;
}

ActionOutcome OutcomeOfAction(const QString &statement, long long rowsAffected)
{
    ActionOutcome o;
    const QString up = statement.toUpper();
    if (rowsAffected >= 1) {
        o.message = QString::number(rowsAffected) + QStringLiteral(" Rows Affected");
        o.refreshTables = up.trimmed().startsWith(QLatin1String("SELECT * INTO"));
        return o;
    }
    o.closeConnection = true;
    if (up.contains(QLatin1String("DROP TABLE ")))
        o.refreshTables = true;
    else if (up.contains(QLatin1String("ALTER TABLE ")))
        o.refreshFields = true;
    else
        o.message = kUnableToUpdate;
    return o;
}

QString ResultHeading(const QString &fieldName, const QString &statement)
{
    if (fieldName.isEmpty()) {
        // The COUNT expression of the statement, up to its own closing bracket.
        const qsizetype start = statement.indexOf(QLatin1String("COUNT("), 0, Qt::CaseInsensitive);
        if (start < 0) return QString();
        int depth = 0;
        for (qsizetype i = start + 5; i < statement.size(); ++i) {
            if (statement.at(i) == QLatin1Char('(')) ++depth;
            if (statement.at(i) == QLatin1Char(')') && --depth == 0) return statement.mid(start, i - start + 1);
        }
        return statement.mid(start);
    }
    if (fieldName.startsWith(QLatin1String("Expr100"))) return QStringLiteral("Count");
    return fieldName;
}

int ResultColumnWidth(double widestTextTwips)
{
    double w = std::clamp(widestTextTwips, 200.0, 4000.0);
    if (w < 800)
        w *= 1.7;
    else if (w < 1500)
        w *= 1.4;
    return qRound(w);
}

GridContent ResultGrid(const QStringList &headings, const QList<QStringList> &rows, const MeasureText &measure)
{
    GridContent grid;
    if (rows.isEmpty()) {
        grid.headings = QStringList{QString()};
        grid.rows = {QStringList{kZeroRecords}};
        grid.widths = {1000};
        return grid;
    }
    grid.headings = headings;
    grid.rows = rows.mid(0, kMaxResultRows);
    for (int c = 0; c < grid.columnCount(); ++c) {
        double widest = 0;
        for (int r = 0; r < std::min(grid.gridRowCount(), kWidthMeasureRows); ++r)
            widest = std::max(widest, measure(grid.cell(r, c)));
        grid.widths << ResultColumnWidth(widest);
    }
    return grid;
}

QString FormatElapsed(qint64 milliseconds)
{
    const qint64 seconds = std::max<qint64>(0, milliseconds) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace dv::wb
