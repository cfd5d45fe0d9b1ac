// A print surface that keeps every operation in memory instead of printing, for tests of
// printing code. Text is measured with a fixed, machine-independent metric: each character
// is half an em wide (size x 10 twips) and a line is 1.2 em high (size x 24 twips); a test
// may install its own width function.
#pragma once

#include "platform/print/PrintSurface.h"

#include <QList>
#include <functional>

namespace dv::print {

struct PrintOp {
    enum class Kind { JobStart, Text, NewPage, EndDoc, Orientation };
    Kind kind = Kind::Text;
    double x = 0;          // Text: where it was drawn
    double y = 0;
    QString text;
    PrintFont font;
    int page = 0;          // Text / NewPage: page within the job (NewPage: the new one)
    dv::print::Orientation orientation = dv::print::Orientation::Portrait;
};

class RecordingPrintSurface : public PrintSurface {
public:
    using WidthFunction = std::function<double(const QString &, const PrintFont &)>;

    // portrait: the sheet in portrait orientation; default US Letter with 1/4 inch offsets.
    explicit RecordingPrintSurface(const PageMetrics &portrait = letterPortrait());
    static PageMetrics letterPortrait();

    void setWidthFunction(WidthFunction width) { m_width = std::move(width); }
    // Makes the next job fail to start, as an unwritable output would.
    void failNextJob(const QString &reason) { m_failReason = reason; }

    const QList<PrintOp> &operations() const { return m_ops; }
    QList<PrintOp> textOperations() const;
    QStringList printedTexts() const;        // the texts in output order
    int count(PrintOp::Kind kind) const;
    void clear() { m_ops.clear(); }

protected:
    double measureWidth(const QString &text, const PrintFont &font) const override;
    double measureLineHeight(const PrintFont &font) const override;
    bool beginJob() override;
    void drawText(double x, double y, const QString &text, const PrintFont &font) override;
    bool ejectPage() override;
    bool finishJob() override;
    void applyOrientation(dv::print::Orientation orientation) override;
    PageMetrics metrics() const override;

private:
    PageMetrics m_portrait;
    WidthFunction m_width;
    QString m_failReason;
    QList<PrintOp> m_ops;
};

} // namespace dv::print
