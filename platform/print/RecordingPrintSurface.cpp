/*
 * Implements the in-memory test surface. Each back-end primitive appends a PrintOp to m_ops
 * instead of printing, stamped with the page number and orientation the base class holds at that
 * moment. Text is measured with fixed arithmetic unless a width function is installed, so layout
 * tests give the same numbers on every machine. The page metrics are stored for portrait and
 * swapped for landscape, and the query helpers filter the recorded list.
 */
#include "platform/print/RecordingPrintSurface.h"

#include <QStringList>
#include <utility>

namespace dv::print {

RecordingPrintSurface::RecordingPrintSurface(const PageMetrics &portrait) : m_portrait(portrait) {}

PageMetrics RecordingPrintSurface::letterPortrait()
{
    PageMetrics m;
    // US Letter is 12240 by 15840 twips; the 360-twip offsets on each side leave 11520 by 15120
    // twips printable.
    m.physicalWidth = 8.5 * kTwipsPerInch;
    m.physicalHeight = 11 * kTwipsPerInch;
    m.offsetX = m.offsetY = 0.25 * kTwipsPerInch;
    m.printableWidth = m.physicalWidth - 2 * m.offsetX;
    m.printableHeight = m.physicalHeight - 2 * m.offsetY;
    return m;
}

QList<PrintOp> RecordingPrintSurface::textOperations() const
{
    QList<PrintOp> result;
    for (const PrintOp &op : m_ops)
        if (op.kind == PrintOp::Kind::Text)
            result.append(op);
    return result;
}

QStringList RecordingPrintSurface::printedTexts() const
{
    QStringList result;
    for (const PrintOp &op : m_ops)
        if (op.kind == PrintOp::Kind::Text)
            result.append(op.text);
    return result;
}

int RecordingPrintSurface::count(PrintOp::Kind kind) const
{
    int n = 0;
    for (const PrintOp &op : m_ops)
        n += op.kind == kind ? 1 : 0;
    return n;
}

double RecordingPrintSurface::measureWidth(const QString &text, const PrintFont &font) const
{
    if (m_width)
        return m_width(text, font);
    // Half an em per character: "abc" at 10 points is 3 * 10 * 20 / 2 = 300 twips.
    return text.size() * font.size * kTwipsPerPoint / 2;
}

double RecordingPrintSurface::measureLineHeight(const PrintFont &font) const
{
    // At 10 points a line is 10 * 20 * 1.2 = 240 twips high.
    return font.size * kTwipsPerPoint * 1.2;
}

bool RecordingPrintSurface::beginJob()
{
    if (!m_failReason.isEmpty()) {
        // The failure applies to one job only: the reason is taken out and cleared, so the next
        // job starts normally.
        setError(std::exchange(m_failReason, QString()));
        return false;
    }
    PrintOp op;
    op.kind = PrintOp::Kind::JobStart;
    // The base class sets its page to 1 before it calls beginJob, so this value agrees with
    // pageNumber().
    op.page = 1;
    op.orientation = orientation();
    m_ops.append(op);
    return true;
}

void RecordingPrintSurface::drawText(double x, double y, const QString &text, const PrintFont &font)
{
    PrintOp op;
    op.kind = PrintOp::Kind::Text;
    op.x = x;
    op.y = y;
    op.text = text;
    op.font = font;
    op.page = pageNumber();
    op.orientation = orientation();
    m_ops.append(op);
}

bool RecordingPrintSurface::ejectPage()
{
    PrintOp op;
    op.kind = PrintOp::Kind::NewPage;
    // ejectPage runs before the base class increments its page, so adding 1 records the page that
    // is starting.
    op.page = pageNumber() + 1;
    op.orientation = orientation();
    m_ops.append(op);
    return true;
}

bool RecordingPrintSurface::finishJob()
{
    PrintOp op;
    op.kind = PrintOp::Kind::EndDoc;
    // The last page of the job is recorded; the orientation field keeps its default here.
    op.page = pageNumber();
    m_ops.append(op);
    return true;
}

void RecordingPrintSurface::applyOrientation(dv::print::Orientation orientation)
{
    PrintOp op;
    op.kind = PrintOp::Kind::Orientation;
    op.orientation = orientation;
    // A change made before any job is recorded as page 0.
    op.page = pageNumber();
    m_ops.append(op);
}

PageMetrics RecordingPrintSurface::metrics() const
{
    // Landscape swaps width with height and the two offsets with each other. For example, the
    // Letter default becomes 15840 by 12240 twips.
    if (orientation() == dv::print::Orientation::Portrait)
        return m_portrait;
    PageMetrics m;
    m.physicalWidth = m_portrait.physicalHeight;
    m.physicalHeight = m_portrait.physicalWidth;
    m.offsetX = m_portrait.offsetY;
    m.offsetY = m_portrait.offsetX;
    m.printableWidth = m_portrait.printableHeight;
    m.printableHeight = m_portrait.printableWidth;
    return m;
}

} // namespace dv::print
