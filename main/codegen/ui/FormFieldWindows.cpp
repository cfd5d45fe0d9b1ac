#include "main/codegen/ui/FormFieldWindows.h"

#include "platform/widgets/AccessibleNames.h"
#include "main/store/ErrorReport.h"
#include "main/store/Module1.h"
#include "platform/print/QtPrintSurface.h"
#include "platform/widgets/PlainMessageBox.h"
#include "platform/widgets/Twips.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QWidget>

namespace dv::codegen::ui {

namespace {

const QString kTitle = QStringLiteral("Dorvane");

// The printer lives exactly as long as the surface that draws on it.
struct PrinterHolder {
    QPrinter printer{QPrinter::HighResolution};
};
class OwnedPrinterSurface : private PrinterHolder, public print::QtPrintSurface {
public:
    OwnedPrinterSurface() : QtPrintSurface(&printer) {}
    QPrinter &qprinter() { return printer; }
};

std::unique_ptr<print::PrintSurface> systemPrintSurface(QWidget *parent, const QString &jobName)
{
    auto surface = std::make_unique<OwnedPrinterSurface>();
    QPrinter &printer = surface->qprinter();
    if (print::QtPrintSurface::printerConfigured()) {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted) return nullptr;
        // The surface prints each copy itself.
        surface->setCopies(printer.copyCount());
        printer.setCopyCount(1);
    } else {
        print::QtPrintSurface::usePdf(printer, QString(), jobName);
        widgets::plainInformation(parent, kTitle,
                                 QStringLiteral("No printer is set up; the output goes to ") + printer.outputFileName());
    }
    printer.setDocName(jobName);
    return surface;
}

} // namespace

Hooks WithDefaults(Hooks hooks)
{
    if (!hooks.message)
        hooks.message = [](QWidget *parent, const QString &text) { widgets::plainInformation(parent, kTitle, text); };
    if (!hooks.standardError)
        hooks.standardError = [](QWidget *parent, const db::Error &e) {
            widgets::plainWarning(parent, kTitle, StandardErrorText(e.number(), e.description()));
        };
    if (!hooks.runModal) hooks.runModal = [](QDialog &dialog) { return dialog.exec(); };
    if (!hooks.printSurface) hooks.printSurface = systemPrintSurface;
    return hooks;
}

TextWidth FontTextWidth(const QFont &font)
{
    const QFontMetrics metrics(font);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? int(screen->logicalDotsPerInch()) : widgets::kDefaultDpi;
    return [metrics, dpi](const QString &text) {
        return widgets::pixelsToTwips(metrics.horizontalAdvance(text), dpi);
    };
}

void NameControl(QWidget *w, const QString &name, const QString &phrase)
{
    if (phrase.isEmpty()) {
        w->setObjectName(name);
        return;
    }
    dv::widgets::NameForPeople(w, name, phrase);
}

} // namespace dv::codegen::ui
