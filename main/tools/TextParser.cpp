#include "main/tools/TextParser.h"

#include "main/store/Module1.h"

#include <charconv>
#include <cstring>
#include <limits>

#ifdef __linux__
#include <sys/mman.h>
#endif
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The produced text, written through a pointer into room reserved ahead: appending piece by piece
// to a QString costs a capacity check and a terminator for every piece, twice a line or more.
class LineWriter {
public:
    explicit LineWriter(qsizetype room)
    {
        m_text.resize(std::max<qsizetype>(room, 16));
        m_at = m_text.data();
        m_end = m_at + m_text.size();
        preferLargePages();
    }
    void append(QStringView s)
    {
        ensure(s.size());
        std::memcpy(m_at, s.data(), size_t(s.size()) * sizeof(QChar));
        m_at += s.size();
    }
    void appendLatin1(const char *s, qsizetype n)
    {
        ensure(n);
        for (qsizetype i = 0; i < n; ++i) m_at[i] = QLatin1Char(s[i]);
        m_at += n;
    }
    void lineBreak()
    {
        ensure(2);
        m_at[0] = u'\r';
        m_at[1] = u'\n';
        m_at += 2;
    }
    QString take()
    {
        m_text.resize(m_at - m_text.constData());
        return std::move(m_text);
    }

private:
    void ensure(qsizetype n)
    {
        if (m_end - m_at >= n) return;
        const qsizetype used = m_at - m_text.constData();
        m_text.resize(std::max(m_text.size() + m_text.size() / 2, used + n));
        m_at = m_text.data() + used;
        m_end = m_text.data() + m_text.size();
        preferLargePages();
    }

    // A text of many megabytes is written once from end to end: in 2 MiB pages the first touch
    // of its memory costs a five-hundredth of the page faults (they were half the time).
    void preferLargePages()
    {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        constexpr quintptr kLarge = quintptr(2) << 20;
        const quintptr from = (quintptr(m_at) + kLarge - 1) & ~(kLarge - 1);
        const quintptr to = quintptr(m_end) & ~(kLarge - 1);
        if (to > from) madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#endif
    }

    QString m_text;
    QChar *m_at = nullptr;
    QChar *m_end = nullptr;
};

// How many LF characters the text holds (at least its number of lines), eight at a time where the
// processor allows: the room an operation that adds to every line needs is known before it starts.
qsizetype countLineFeeds(QStringView text)
{
    const char16_t *c = text.utf16();
    const char16_t *end = c + text.size();
    qsizetype n = 0;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (; end - c >= 8; c += 8) {
        const __m128i eq = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(c)), lf);
        n += __builtin_popcount(unsigned(_mm_movemask_epi8(eq))) / 2;
    }
#endif
    for (; c != end; ++c)
        n += *c == u'\n';
    return n;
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
    // Room for the whole result up front: growing a text of many megabytes copies all of it.
    qsizetype room = text.size() + 16;
    switch (op) {
    case LineOperation::Double:
        room += text.size();
        break;
    case LineOperation::AddToLeft:
    case LineOperation::AddToRight:
        room += countLineFeeds(text) * input.text.size();
        break;
    case LineOperation::LineCounter: {
        const qsizetype lines = countLineFeeds(text);
        // Digits of the widest number given (either end of the count), its sign and ": ".
        const auto digits = [](long long v) { return QString::number(v).size(); };
        long long step = 0, last = 0;
        qsizetype widest = 20;   // any number of 64 bits, sign included
        if (!__builtin_mul_overflow(static_cast<long long>(std::max<qsizetype>(lines - 1, 0)), input.counterIncrement, &step)
            && !__builtin_add_overflow(input.counterFrom, step, &last))
            widest = std::max(digits(input.counterFrom), digits(last));
        room += lines * (widest + 2);
        break;
    }
    default:
        break;   // the other operations never lengthen a line
    }
    LineWriter w(room);
    long long number = input.counterFrom;
    bool numbered = false;   // whether `number` has been given to a line yet
    forEachLine(text, [&](QStringView line, qsizetype next) {
        out.position = next;
        switch (op) {
        case LineOperation::AddToLeft:
            w.append(input.text);
            w.append(line);
            break;
        case LineOperation::AddToRight:
            w.append(line);
            w.append(input.text);
            break;
        case LineOperation::Double:
            w.append(line);
            w.append(line);
            break;
        case LineOperation::Trim:
            w.append(trimBlanks(line));
            break;
        case LineOperation::LineCounter: {
            // The next number is made only when a line needs it, and checked: From and
            // Increment are the user's, and may take it past the largest whole number.
            if (numbered && __builtin_add_overflow(number, input.counterIncrement, &number)) {
                out.error = lineCounterOverflowMessage();
                return false;
            }
            numbered = true;
            char digits[24];
            const auto r = std::to_chars(digits, digits + sizeof digits, number);
            w.appendLatin1(digits, r.ptr - digits);
            w.appendLatin1(": ", 2);
            w.append(line);
            out.position = number;
            break;
        }
        case LineOperation::Extract: {
            const auto kept = extractLine(line, input.text, input.extractTo);
            if (!kept)
                return true;
            w.append(*kept);
            break;
        }
        default:
            w.append(*stripLine(op, line, input.text));
            break;
        }
        w.lineBreak();
        return true;
    });
    out.text = w.take();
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
