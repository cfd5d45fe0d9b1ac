/*
 * Implements the part of printing that does not depend on the device: measuring, splitting lines,
 * the current position and a print job that starts lazily, all built on the primitives a subclass
 * supplies. Every print call goes through output(), which splits the text at CR LF, LF or CR, and
 * then through outputLine(). outputLine() calls ensureJob() first, so the first output starts the
 * job; it breaks the page when a non-empty line would pass printableHeight, then draws and
 * advances the position. endDoc() calls finishJob() only when beginJob() succeeded, and the first
 * error recorded is kept until the next job starts.
 */
#include "platform/print/PrintSurface.h"

#include <QStringList>

namespace dv::print {

double PrintSurface::textWidth(const QString &text) const
{
    return text.isEmpty() ? 0.0 : measureWidth(text, m_font);
}

double PrintSurface::textHeight() const
{
    return measureLineHeight(m_font);
}

namespace {
// CR LF is replaced first so it counts as one break, not two. For example "a\r\nb\rc" gives "a",
// "b", "c". A text without breaks gives one piece, and a trailing break adds a final empty piece.
QStringList splitLines(const QString &text)
{
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normalized.split(QLatin1Char('\n'));
}
} // namespace

double PrintSurface::textHeight(const QString &text) const
{
    // The count comes from splitLines, so an empty text is still one line high and "x\n" is two
    // lines high.
    return splitLines(text).size() * measureLineHeight(m_font);
}

void PrintSurface::setError(const QString &message)
{
    if (m_error.isEmpty())   // the first cause is the useful one
        m_error = message;
}

// A job that failed to start stays "running" (and silent) until endDoc(), so one failure
// gives one error instead of a retry on every line.
bool PrintSurface::ensureJob()
{
    if (!m_jobActive) {
        m_jobActive = true;
        m_error.clear();
        m_page = 1;
        // m_begun records separately whether the back end really started, so endDoc() calls
        // finishJob() only for a job that exists.
        m_begun = beginJob();
        if (!m_begun)
            setError(QStringLiteral("The print job could not be started."));
    }
    // This is also false when an earlier step of a running job, such as a page eject, recorded an
    // error. That keeps every further output silent until endDoc().
    return !hasError();
}

void PrintSurface::output(const QString &text, bool lineEnd)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        outputLine(text, lineEnd);
        return;
    }
    const QStringList lines = splitLines(text);
    // Every piece but the last ends its line, and the last one follows the caller's lineEnd, so
    // printText("a\nb") leaves the position just after "b".
    for (qsizetype i = 0; i < lines.size(); ++i)
        outputLine(lines[i], lineEnd || i + 1 < lines.size());
}

void PrintSurface::outputLine(const QString &text, bool lineEnd)
{
    if (!ensureJob())
        return;
    const double lineHeight = measureLineHeight(m_font);
    if (!text.isEmpty()) {
        // The m_y > 0 test means a line taller than the whole printable area is drawn at the top
        // of the page instead of ejecting a new page for each such line.
        if (m_y > 0 && m_y + lineHeight > metrics().printableHeight) {
            // newPage() resets x to 0, so x is saved here and restored; a text continued with
            // printText keeps its column on the new page.
            const double x = m_x;
            newPage();
            m_x = x;
        }
        drawText(m_x, m_y, text, m_font);
    }
    if (lineEnd) {
        m_x = 0;
        m_y += lineHeight;
    } else {
        m_x += textWidth(text);
    }
}

void PrintSurface::printLine(const QString &text)
{
    output(text, true);
}

void PrintSurface::printText(const QString &text)
{
    output(text, false);
}

void PrintSurface::printAt(double x, double y, const QString &text)
{
    m_x = x;
    m_y = y;
    output(text, false);
}

void PrintSurface::newPage()
{
    if (!ensureJob())
        return;
    if (!ejectPage())
        setError(QStringLiteral("The next page could not be started."));
    // The page counter and position advance even when the eject failed; the recorded error then
    // silences later output.
    ++m_page;
    m_x = 0;
    m_y = 0;
}

bool PrintSurface::endDoc()
{
    // With no job running there is nothing to finish, but an error left from an earlier job is
    // still reported.
    if (!m_jobActive)
        return !hasError();
    if (m_begun && !finishJob())
        setError(QStringLiteral("The print job could not be finished."));
    m_jobActive = false;
    m_begun = false;
    m_page = 0;
    m_x = 0;
    m_y = 0;
    return !hasError();
}

void PrintSurface::setOrientation(Orientation orientation)
{
    m_orientation = orientation;
    applyOrientation(orientation);
}

} // namespace dv::print
