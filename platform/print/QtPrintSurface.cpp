/*
 * Maps the abstract print surface onto a QPrinter and draws through a QPainter. Twips are
 * converted to device pixels through the printer's resolution, and page metrics are read from the
 * page layout in points times 20. Text is placed at its baseline by adding the font ascent to the
 * top y. The painter begins on the first output (beginJob) and ends in finishJob; for PDF output
 * the file name is first opened through openForWritingSafely. Static helpers choose a PDF
 * destination when the system knows no printer.
 */
#include "platform/print/QtPrintSurface.h"

#include "platform/paths/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace dv::print {

QtPrintSurface::QtPrintSurface(QPrinter *printer) : m_printer(printer)
{
    // The count must be read before the printer's own count is reset to 1, or the surface would
    // always see 1.
    setCopies(printer->copyCount());
    printer->setCopyCount(1);
    // Going through setOrientation keeps the base class's orientation in step with the printer;
    // applyOrientation then writes the same value back to the printer.
    setOrientation(printer->pageLayout().orientation() == QPageLayout::Landscape
                       ? Orientation::Landscape : Orientation::Portrait);
}

QtPrintSurface::~QtPrintSurface()
{
    // endDoc() does nothing when no job is running, so destroying a surface that never printed
    // leaves the printer untouched.
    endDoc();
}

bool QtPrintSurface::printerConfigured()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

QString QtPrintSurface::defaultPdfPath(const QString &baseName)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString first = documents + QLatin1Char('/') + baseName + QStringLiteral(".pdf");
    // A dangling symbolic link reports exists() as false, so isSymLink() is checked as well; such
    // a name is skipped rather than reused.
    auto taken = [](const QString &path) {
        const QFileInfo info(path);
        return info.exists() || info.isSymLink();
    };
    if (!taken(first)) return first;
    // Counts up from 2 with no upper bound. For example, when "Report.pdf" and "Report (2).pdf"
    // are both taken, the result is "Report (3).pdf".
    for (int n = 2;; ++n) {
        const QString numbered = documents + QLatin1Char('/') + baseName + QStringLiteral(" (%1).pdf").arg(n);
        if (!taken(numbered)) return numbered;
    }
}

void QtPrintSurface::usePdf(QPrinter &printer, const QString &pdfPath, const QString &baseName)
{
    QString path = pdfPath;
    if (path.isEmpty()) {
        path = defaultPdfPath(baseName);
        // Only the folder of the default path is created; the folder of a path the caller gave is
        // not created here.
        QDir().mkpath(QFileInfo(path).absolutePath());
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

void QtPrintSurface::preparePrinter(QPrinter &printer, const QString &pdfPath, const QString &baseName)
{
    if (!printerConfigured())
        usePdf(printer, pdfPath, baseName);
}

QFont QtPrintSurface::qtFont(const PrintFont &font) const
{
    QFont f(font.name);
    // A zero or negative size falls back to 1 point, because QFont ignores point sizes that are
    // not positive.
    f.setPointSizeF(font.size > 0 ? font.size : 1.0);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

double QtPrintSurface::twipsPerPixel() const
{
    const int dpi = m_printer->resolution();
    // At 600 dpi one pixel is 1440 / 600 = 2.4 twips. A printer that reports no resolution falls
    // back to 72 dpi, which is 20 twips per pixel.
    return kTwipsPerInch / (dpi > 0 ? dpi : 72);
}

QString QtPrintSurface::destination() const
{
    // A native printer can also be given an output file name; in that case messages name the file
    // rather than the printer.
    if (m_printer->outputFormat() == QPrinter::PdfFormat || !m_printer->outputFileName().isEmpty())
        return QDir::toNativeSeparators(m_printer->outputFileName());
    return m_printer->printerName();
}

double QtPrintSurface::measureWidth(const QString &text, const PrintFont &font) const
{
    // Measuring against the printer device gives pixel widths at the printer's resolution, so they
    // match what the painter draws; the result is then converted to twips.
    return QFontMetricsF(qtFont(font), m_printer).horizontalAdvance(text) * twipsPerPixel();
}

double QtPrintSurface::measureLineHeight(const PrintFont &font) const
{
    return QFontMetricsF(qtFont(font), m_printer).lineSpacing() * twipsPerPixel();
}

bool QtPrintSurface::beginJob()
{
    // PDF output needs a file name. Refusing here gives a clear message instead of a painter that
    // fails to begin.
    if (m_printer->outputFormat() == QPrinter::PdfFormat && m_printer->outputFileName().isEmpty()) {
        setError(QStringLiteral("No file name was given for the PDF output."));
        return false;
    }
    if (m_printer->outputFormat() == QPrinter::PdfFormat) {
        // The PDF goes into a folder the program did not make: a name planted there (a link to
        // another file, another user's file) is refused, and a new file is created here without
        // following a link before the printer opens it.
        QString error;
        // The descriptor is used only to create or check the file and is closed at once;
        // QPainter::begin then opens the name itself.
        const int fd = openForWritingSafely(m_printer->outputFileName(), &error);
        if (fd < 0) {
            setError(QStringLiteral("Printing to %1 could not be started: %2").arg(destination(), error));
            return false;
        }
        ::close(fd);
    }
    if (!m_painter.begin(m_printer)) {
        setError(QStringLiteral("Printing to %1 could not be started.").arg(destination()));
        return false;
    }
    return true;
}

void QtPrintSurface::drawText(double x, double y, const QString &text, const PrintFont &font)
{
    const QFont f = qtFont(font);
    m_painter.setFont(f);
    const double perPixel = twipsPerPixel();
    const double ascent = QFontMetricsF(f, m_printer).ascent();
    // Positions are turned from twips into device pixels by dividing by twipsPerPixel. The
    // surface's y is the top of the line while QPainter draws at the baseline, so the ascent,
    // already in pixels, is added.
    m_painter.drawText(QPointF(x / perPixel, y / perPixel + ascent), text);
}

bool QtPrintSurface::ejectPage()
{
    return m_printer->newPage();
}

bool QtPrintSurface::finishJob()
{
    // Returns false without a message of its own; the base class then records its general
    // finishing error unless an earlier error is already kept.
    if (!m_painter.isActive())
        return false;
    if (!m_painter.end()) {
        setError(QStringLiteral("Printing to %1 could not be finished.").arg(destination()));
        return false;
    }
    return true;
}

void QtPrintSurface::applyOrientation(Orientation orientation)
{
    m_printer->setPageOrientation(orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait);
}

PageMetrics QtPrintSurface::metrics() const
{
    const QPageLayout layout = m_printer->pageLayout();
    // fullRectPoints is the whole sheet and paintRectPoints the printable area, both in points for
    // the current orientation; the offsets are the margins between them. For example, a 612 pt
    // wide sheet is 12240 twips.
    const QRectF full = layout.fullRectPoints();
    const QRectF paint = layout.paintRectPoints();
    PageMetrics m;
    m.physicalWidth = full.width() * kTwipsPerPoint;
    m.physicalHeight = full.height() * kTwipsPerPoint;
    m.offsetX = (paint.left() - full.left()) * kTwipsPerPoint;
    m.offsetY = (paint.top() - full.top()) * kTwipsPerPoint;
    m.printableWidth = paint.width() * kTwipsPerPoint;
    m.printableHeight = paint.height() * kTwipsPerPoint;
    return m;
}

} // namespace dv::print
