#include "main/tools/TextParser.h"

#include "main/startup/core/Module1.h"

#include <limits>

namespace dv::tools {

namespace {

// Calls visit(line) for every line of text (each ending in CR LF); the text after the last line
// break is not a line. visit gets the 1-based position where the next line starts.
template <class Visit>
void forEachLine(const QString &text, Visit &&visit)
{
    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        // A single-character search is vectorised; a two-character one is not (3x slower).
        qsizetype end = all.indexOf(u'\r', start);
        while (end >= 0 && (end + 1 >= all.size() || all[end + 1] != u'\n'))
            end = all.indexOf(u'\r', end + 1);
        if (end < 0)
            break;
        if (!visit(all.sliced(start, end - start), end + 2 + 1))
            break;
        start = end + 2;
    }
}

qsizetype findIgnoringCase(QStringView line, const QString &marker, qsizetype from = 0)
{
    return line.indexOf(marker, from, Qt::CaseInsensitive);
}

// VB's Trim: blanks only; tabs stay.
QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.sliced(b, e - b);
}

qsizetype leadingBlanks(QStringView s)
{
    qsizetype n = 0;
    while (n < s.size() && s[n] == u' ')
        ++n;
    return n;
}

// The produced line for one input line, or nullopt to drop it.
std::optional<QStringView> stripLine(LineOperation op, QStringView line, const QString &m)
{
    const qsizetype p = findIgnoringCase(line, m);   // 0-based; the rules count from 1
    if (p < 0)
        return line;
    switch (op) {
    case LineOperation::StripAllLeftOf:
        return line.sliced(p);
    case LineOperation::StripAllRightOf:
        return line.first(p + m.size());
    case LineOperation::StripFromHereToLeft: {
        const qsizetype rest = line.size() - (p + 1) - m.size() + 1;
        if (rest > 3 && rest < line.size())
            return line.last(rest);
        return line;
    }
    case LineOperation::StripFromHereToRight:
        return line.first(p);
    default:
        return line;
    }
}

std::optional<QStringView> extractLine(QStringView line, const QString &from, const QString &to)
{
    const qsizetype s = findIgnoringCase(line, from);
    if (s < 0)
        return std::nullopt;
    const qsizetype e = to.isEmpty() ? -1 : findIgnoringCase(line, to, s);
    if (e < 0)
        return line.sliced(s);
    return line.sliced(s, e - s + to.size());
}

} // namespace

QString ExpandComboToken(const QString &comboText)
{
    if (comboText == u"vbCrLf")
        return kCrLf.toString();
    if (comboText == u"vbTab")
        return QStringLiteral("\t");
    return comboText;
}

QString lineCounterOverflowMessage()
{
    return QStringLiteral("Overflow: the line numbers are too large. With this \"From\" and \"Increment\" a "
                          "line would be numbered beyond %1 to %2; nothing was changed.")
        .arg(std::numeric_limits<long long>::min())
        .arg(std::numeric_limits<long long>::max());
}

bool HasRequiredInput(LineOperation op, const LineOperationInput &input)
{
    switch (op) {
    case LineOperation::Double:
    case LineOperation::Trim:
    case LineOperation::LineCounter:
        return true;
    default:
        return !input.text.isEmpty();
    }
}

LineOperationResult ApplyLineOperation(LineOperation op, const QString &text, const LineOperationInput &input)
{
    LineOperationResult out;
    qsizetype reserve = text.size() + text.size() / 8 + 16;
    if (op == LineOperation::Double)
        reserve = text.size() * 2 + 16;
    out.text.reserve(reserve);
    long long number = input.counterFrom;
    bool numbered = false;   // whether `number` has been given to a line yet
    forEachLine(text, [&](QStringView line, qsizetype next) {
        out.position = next;
        switch (op) {
        case LineOperation::AddToLeft:
            out.text += input.text;
            out.text += line;
            break;
        case LineOperation::AddToRight:
            out.text += line;
            out.text += input.text;
            break;
        case LineOperation::Double:
            out.text += line;
            out.text += line;
            break;
        case LineOperation::Trim:
            out.text += trimBlanks(line);
            break;
        case LineOperation::LineCounter:
            // The next number is made only when a line needs it, and checked: From and
            // Increment are the user's, and may take it past the largest whole number.
            if (numbered && __builtin_add_overflow(number, input.counterIncrement, &number)) {
                out.error = lineCounterOverflowMessage();
                return false;
            }
            numbered = true;
            out.text += QString::number(number);
            out.text += u": ";
            out.text += line;
            out.position = number;
            break;
        case LineOperation::Extract: {
            const auto kept = extractLine(line, input.text, input.extractTo);
            if (!kept)
                return true;
            out.text += *kept;
            break;
        }
        default:
            out.text += *stripLine(op, line, input.text);
            break;
        }
        out.text += kCrLf;
        return true;
    });
    return out;
}

LineOperationResult InsertAfterEach(const QString &text, const QString &after, const QString &inserted)
{
    LineOperationResult out;
    if (after.isEmpty()) {
        out.text = text;
        return out;
    }
    out.text.reserve(text.size() + 16);
    qsizetype copied = 0;
    qsizetype hit = text.indexOf(after, 0, Qt::CaseInsensitive);
    while (hit >= 0) {
        const qsizetype end = hit + after.size();
        out.text += QStringView(text).sliced(copied, end - copied);
        out.text += inserted;
        out.position = out.text.size() + 1;
        copied = end;
        hit = text.indexOf(after, end, Qt::CaseInsensitive);
    }
    out.text += QStringView(text).sliced(copied);
    return out;
}

FlipResult FlipSidesOfEqualSign(const QString &text)
{
    static const QString emptyConcatenation = QStringLiteral(" \"\" & ");
    FlipResult out;
    out.text.reserve(text.size() + text.size() / 8 + 16);
    long long lineNumber = 0;
    forEachLine(text, [&](QStringView line, qsizetype) {
        ++lineNumber;
        const qsizetype indent = leadingBlanks(line);
        const QStringView trimmed = trimBlanks(line);
        if (trimmed.isEmpty()) {
            // A blank line between blocks of assignments stays; the rest of the text is kept.
            out.text += line;
            out.text += kCrLf;
            return true;
        }
        const qsizetype eq = trimmed.indexOf(u'=');
        if (eq < 1) {
            out.error = QStringLiteral("Line %1 cannot be turned around: %2 (\"%3\"). The text was left unchanged.")
                            .arg(lineNumber)
                            .arg(eq < 0 ? QStringLiteral("it has no \"=\"") : QStringLiteral("nothing stands left of \"=\""))
                            .arg(trimmed.left(80).toString());
            return false;
        }
        // The left side ends before the blank that precedes "="; the right side keeps its blank.
        const QStringView left = trimmed.first(eq - 1);
        QStringView right = trimmed.sliced(eq + 1);
        if (right.startsWith(emptyConcatenation))
            right = right.sliced(emptyConcatenation.size());
        out.text += QString(indent, u' ');
        out.text += right;
        out.text += u" = ";
        out.text += left;
        out.text += kCrLf;
        return true;
    });
    return out;
}

TextParser::TextParser()
{
    SetIndexAndArray();
    SaveCurrent();
}

void TextParser::SaveCurrent()
{
    if (!m_work.endsWith(kCrLf))
        m_work += kCrLf;
    m_entries[m_index - 1] = m_work;
    if (m_count > 1)
        m_undoEnabled = true;
}

void TextParser::SetIndexAndArray()
{
    if (m_index < m_count) {
        ++m_index;
        return;
    }
    ++m_index;
    ++m_count;
    m_entries.append(QString());
}

QString TextParser::indexLabel() const
{
    return QString::number(m_index) + QStringLiteral(" / ") + QString::number(m_count);
}

void TextParser::record(QString result)
{
    m_work = std::move(result);
    SetIndexAndArray();
    SaveCurrent();
}

bool TextParser::runLineOperation(LineOperation op, const LineOperationInput &input, QString *error)
{
    if (!HasRequiredInput(op, input))
        return false;
    SaveCurrent();
    LineOperationResult result = ApplyLineOperation(op, m_work, input);
    if (!result.error.isEmpty()) {
        if (error)
            *error = result.error;
        return false;
    }
    m_position = result.position;
    record(std::move(result.text));
    return true;
}

bool TextParser::insert(const QString &insertComboText, const QString &after)
{
    if (insertComboText.isEmpty() || after.isEmpty())
        return false;
    SaveCurrent();
    LineOperationResult result = InsertAfterEach(m_work, after, ExpandComboToken(insertComboText));
    m_position = result.position;
    record(std::move(result.text));
    return true;
}

bool TextParser::searchAndReplace(const QString &searchComboText, const QString &replacement)
{
    if (searchComboText.isEmpty())
        return false;
    SaveCurrent();
    record(StringReplace(m_work, ExpandComboToken(searchComboText), replacement));
    return true;
}

bool TextParser::flipSidesOfEqualSign(QString *error)
{
    if (m_work.isEmpty())
        return false;
    SaveCurrent();
    FlipResult result = FlipSidesOfEqualSign(m_work);
    if (!result.ok()) {
        if (error)
            *error = result.error;
        return false;
    }
    record(std::move(result.text));
    return true;
}

void TextParser::undo()
{
    if (m_index <= 1) {
        m_undoEnabled = false;
        return;
    }
    SaveCurrent();
    --m_index;
    m_work = m_entries.at(m_index - 1);
    SaveCurrent();
    if (m_index <= 1)
        m_undoEnabled = false;
    m_redoEnabled = true;
}

void TextParser::redo()
{
    if (m_index >= m_count) {
        m_redoEnabled = false;
        return;
    }
    SaveCurrent();
    ++m_index;
    m_work = m_entries.at(m_index - 1);
    SaveCurrent();
    if (m_index >= m_count)
        m_redoEnabled = false;
    m_undoEnabled = true;
}

void TextParser::clear()
{
    SaveCurrent();
    m_work.clear();
    SetIndexAndArray();
    SaveCurrent();
}

void TextParser::paste(const QString &text)
{
    m_work = text;
    SaveCurrent();
}

} // namespace dv::tools
