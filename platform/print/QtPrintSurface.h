// Print surface on a QPrinter (a real printer set up by QPrintDialog, or a PDF file).
#pragma once

#include "platform/print/PrintSurface.h"

#include <QPainter>

class QPrinter;

namespace dv::print {

class QtPrintSurface : public PrintSurface {
public:
    // Takes the copy count from the printer and sets the printer's own count to 1, because
    // callers print each copy themselves (a printer driver would otherwise multiply again).
    // The printer must outlive the surface. A running job is finished by the destructor.
    explicit QtPrintSurface(QPrinter *printer);
    ~QtPrintSurface() override;

    // True when the system knows at least one printer.
    static bool printerConfigured();
    // <Documents>/<baseName>.pdf in the user's Documents folder, or, when that file (or a link of
    // that name) is there already, the first free "<baseName> (2).pdf", "(3)", ...: an earlier
    // print is never replaced.
    static QString defaultPdfPath(const QString &baseName);
    // Directs the printer to a PDF file: pdfPath, or defaultPdfPath(baseName) when empty
    // (its folder is created when missing).
    static void usePdf(QPrinter &printer, const QString &pdfPath, const QString &baseName);
    // usePdf() when no printer is configured; otherwise leaves the printer as it is.
    static void preparePrinter(QPrinter &printer, const QString &pdfPath, const QString &baseName);

protected:
    double measureWidth(const QString &text, const PrintFont &font) const override;
    double measureLineHeight(const PrintFont &font) const override;
    bool beginJob() override;
    void drawText(double x, double y, const QString &text, const PrintFont &font) override;
    bool ejectPage() override;
    bool finishJob() override;
    void applyOrientation(Orientation orientation) override;
    PageMetrics metrics() const override;

private:
    QFont qtFont(const PrintFont &font) const;
    double twipsPerPixel() const;
    QString destination() const;

    QPrinter *m_printer;
    QPainter m_painter;
};

} // namespace dv::print
