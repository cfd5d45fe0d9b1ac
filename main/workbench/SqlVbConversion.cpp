/*
 * Converts between SQL text and the VB statements that build it in strSQL. ConvertSQLToVB drops
 * CR, splits on LF and writes one assignment per line: the first line assigns and every later line
 * appends, each wrapped by VbLiteral. ConvertVBCodeToSQL goes the other way. It normalises the
 * text to CR LF and passes each line through VbLineToSql, which trims blanks, strips the two
 * assignment prefixes and the literal delimiters, then removes TABs. The remaining routines are
 * small text helpers that share only VbLiteral and kCrLf with these.
 */
#include "main/workbench/SqlVbConversion.h"

#include "main/store/Module1.h"
#include "main/workbench/LineBreaks.h"

#include <algorithm>

namespace dv::wb {

// The parameter is taken by value so the quotes can be doubled in place; for example a"b becomes
// a""b.
QString InVbString(QString text)
{
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return text;
}

// For example a"b gives "a""b", with an opening and a closing quote around the doubled one.
QString VbLiteral(const QString &text) { return QLatin1Char('"') + InVbString(text) + QLatin1Char('"'); }

namespace {

// VB's Trim: blanks only.
QString TrimBlanks(const QString &text)
{
    // Only U+0020 is trimmed here; TABs survive and VbLineToSql removes them later, including TABs
    // inside literals.
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' ')) ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.mid(start, end - start);
}

// Drops the delimiters of VB string literals; "" inside a literal is one quote.
QString DropStringDelimiters(const QString &line)
{
    QString out;
    out.reserve(line.size());
    // inLiteral flips at each lone quote, and a doubled quote is taken as one character only
    // inside a literal. For example "a""b" & x gives a"b & x: the first quote opens, the doubled
    // one yields a single quote, and the quote after b closes.
    bool inLiteral = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c != QLatin1Char('"')) {
            out += c;
        } else if (inLiteral && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
            out += c;
            ++i;
        } else {
            inLiteral = !inLiteral;
        }
    }
    return out;
}

QString VbLineToSql(const QString &line)
{
    QString s = TrimBlanks(line);
    // The opening quote is kept so that DropStringDelimiters still sees a balanced literal; strSQL
    // = "SELECT *" becomes "SELECT *" and then SELECT *.
    s = StringReplace(s, QStringLiteral("strSQL = \""), QStringLiteral("\""));
    // The appending prefix goes entirely and leaves its literal with both delimiters for the next
    // step.
    s = StringReplace(s, QStringLiteral("strSQL = strSQL & "), QString());
    s = DropStringDelimiters(s);
    s.remove(QLatin1Char('\t'));
    return s;
}

} // namespace

QString ConvertSQLToVB(const QString &sql)
{
    QString out;
    QString line;
    bool first = true;
    // close() appends one VB line for the collected text and empties it; first selects the plain
    // assignment only for the first line written.
    auto close = [&] {
        out += QLatin1Char('\t') + (first ? QStringLiteral("strSQL = ") : QStringLiteral("strSQL = strSQL & ")) +
               VbLiteral(line) + kCrLf;
        first = false;
        line.clear();
    };
    for (const QChar c : sql) {
        // CR is skipped, so CR LF and LF input give the same statements.
        if (c == QLatin1Char('\r')) continue;
        if (c == QLatin1Char('\n'))
            close();
        else
            line += c;
    }
    // A final line without LF is still written; a trailing LF adds no empty statement, but an
    // empty line between two others gives strSQL = strSQL & "".
    if (!line.isEmpty()) close();
    return out;
}

QString ConvertVBCodeToSQL(const QString &vbCode)
{
    // Whitespace-only input gives an empty result rather than a lone line break.
    if (vbCode.trimmed().isEmpty()) return QString();
    QString text = ToCrLf(vbCode);
    // With a guaranteed final CR LF, the last piece of the split is the empty text after it.
    if (!text.endsWith(kCrLf)) text += kCrLf;
    // The test ignores case, so such text only has its line ends normalised.
    if (!text.contains(QLatin1String("strSQL"), Qt::CaseInsensitive)) return text;
    QStringList lines = text.split(kCrLf);
    const QString tail = lines.takeLast();   // after the last CR LF: empty here
    QString out;
    // Each converted line gets a blank before CR LF, so the lines stay apart when the SQL is later
    // read as one statement.
    for (const QString &line : std::as_const(lines)) out += VbLineToSql(line) + QStringLiteral(" ") + kCrLf;
    if (!tail.isEmpty()) out += VbLineToSql(tail);
    return out;
}

QString StringTogether(const QString &text)
{
    QString input = ToCrLf(text);
    // The same final CR LF makes the split end in an empty piece, which removeLast drops; a\r\nb
    // gives exactly two statements.
    if (!input.endsWith(kCrLf)) input += kCrLf;
    QStringList lines = input.split(kCrLf);
    lines.removeLast();
    QString out;
    for (const QString &line : std::as_const(lines))
        out += QStringLiteral("strString = strString & ") + VbLiteral(line) + QStringLiteral(" & vbCrLf") + kCrLf;
    return out;
}

QString GridToAlignedText(const QList<QStringList> &cells)
{
    // Rows may differ in length; widths grows as longer rows appear and keeps each column's widest
    // text.
    QList<qsizetype> widths;
    for (const QStringList &row : cells)
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (widths.size() <= c) widths << 0;
            widths[c] = std::max(widths[c], row.at(c).size());
        }
    QString out;
    for (const QStringList &row : cells) {
        for (qsizetype c = 0; c < widths.size(); ++c) {
            // value() gives an empty cell for a short row, so every row is padded over all
            // columns; a width of 3 and the cell "ab" give "ab" plus 3 blanks.
            const QString cell = row.value(c);
            out += cell + QString(widths[c] - cell.size() + 2, QLatin1Char(' '));
        }
        out += kCrLf;
    }
    return out;
}

SliderFont FontForSliderPosition(int position)
{
    static const SliderFont fonts[] = {{QStringLiteral("Arial"), 8},   {QStringLiteral("Arial"), 9},
                                       {QStringLiteral("Arial"), 10},  {QStringLiteral("Arial"), 11},
                                       {QStringLiteral("Arial"), 12},  {QStringLiteral("Courier"), 10},
                                       {QStringLiteral("Courier"), 12}};
    // Positions below 1 give Arial 8 and positions above 7 give Courier 12; position 6 picks index
    // 5, Courier 10.
    return fonts[std::clamp(position, 1, 7) - 1];
}

} // namespace dv::wb
