// Page output in twips (1/1440 inch), in the way printing code of this toolkit thinks about
// a printer: a current font, a current position, lines of text, page breaks and one print
// job that is started by the first output and finished by endDoc().
//
// Coordinates start at the top-left corner of the printable area. printLine() behaves like
// a line printer: text at the current position, then the position moves to the left edge of
// the next line. A line of text that would not fit below the current position first starts
// a new page (empty lines never do), so callers can notice an automatic page break by the
// position moving up.
#pragma once

#include <QString>

namespace dv::print {

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kTwipsPerPoint = 20.0;

struct PrintFont {
    QString name = QStringLiteral("Arial");
    double size = 10.0;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const PrintFont &) const = default;
};

enum class Orientation { Portrait, Landscape };

// Sheet and printable area in twips for the current orientation.
struct PageMetrics {
    double physicalWidth = 0;    // whole sheet
    double physicalHeight = 0;
    double offsetX = 0;          // unprintable strip on the left
    double offsetY = 0;          // unprintable strip at the top
    double printableWidth = 0;
    double printableHeight = 0;
    bool operator==(const PageMetrics &) const = default;
};

class PrintSurface {
public:
    virtual ~PrintSurface() = default;
    PrintSurface(const PrintSurface &) = delete;
    PrintSurface &operator=(const PrintSurface &) = delete;

    // --- font used for measuring and for the next output
    const PrintFont &font() const { return m_font; }
    void setFont(const PrintFont &font) { m_font = font; }
    void setFontName(const QString &name) { m_font.name = name; }
    void setFontSize(double points) { m_font.size = points; }
    void setFontBold(bool on) { m_font.bold = on; }
    void setFontItalic(bool on) { m_font.italic = on; }
    void setFontUnderline(bool on) { m_font.underline = on; }

    // --- measuring with the current font, in twips
    double textWidth(const QString &text) const;
    double textHeight() const;   // advance of one line
    double textHeight(const QString &text) const;   // all its lines (CR LF, LF or CR apart)

    // --- position, in twips from the top-left of the printable area
    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentX(double x) { m_x = x; }
    void setCurrentY(double y) { m_y = y; }

    // --- output; each of these starts the print job when none is running. Line breaks
    // (CR LF, LF or CR) inside a text print its pieces on successive lines.
    void printLine(const QString &text = QString());   // then to the start of the next line
    void printText(const QString &text);               // position stays on the line, after the text
    void printAt(double x, double y, const QString &text);
    void newPage();                                     // position back to 0,0
    // Finishes the job (nothing to do when none is running). False when the job failed at
    // any point; errorString() says why.
    bool endDoc();
    bool jobActive() const { return m_jobActive; }
    int pageNumber() const { return m_page; }           // 1-based within the job; 0 before it

    // --- page
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation);       // during a job: from the next page on
    PageMetrics pageMetrics() const { return metrics(); }
    double pageWidth() const { return metrics().printableWidth; }
    double pageHeight() const { return metrics().printableHeight; }

    // Number of copies the user asked for. A surface never multiplies output by itself:
    // the caller prints its document this many times within the one job.
    int copies() const { return m_copies; }
    void setCopies(int copies) { m_copies = copies < 1 ? 1 : copies; }

    bool hasError() const { return !m_error.isEmpty(); }
    const QString &errorString() const { return m_error; }

protected:
    PrintSurface() = default;

    // Back-end primitives, all in twips.
    virtual double measureWidth(const QString &text, const PrintFont &font) const = 0;
    virtual double measureLineHeight(const PrintFont &font) const = 0;
    virtual bool beginJob() = 0;                  // false after setError()
    virtual void drawText(double x, double y, const QString &text, const PrintFont &font) = 0;
    virtual bool ejectPage() = 0;                 // start the next sheet of the running job
    virtual bool finishJob() = 0;
    virtual void applyOrientation(Orientation orientation) = 0;
    virtual PageMetrics metrics() const = 0;

    void setError(const QString &message);

private:
    bool ensureJob();
    void output(const QString &text, bool lineEnd);
    void outputLine(const QString &line, bool lineEnd);

    PrintFont m_font;
    double m_x = 0;
    double m_y = 0;
    bool m_jobActive = false;
    bool m_begun = false;        // the back end's job really started
    int m_page = 0;
    int m_copies = 1;
    Orientation m_orientation = Orientation::Portrait;
    QString m_error;
};

} // namespace dv::print
