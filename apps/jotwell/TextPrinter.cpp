#include "apps/jotwell/TextPrinter.h"

#include "platform/print/PrintSurface.h"

namespace dv::jotwell {

QString expandTabs(const QString &line, int tabSize)
{
    if (!line.contains(QLatin1Char('\t')))
        return line;
    QString out;
    out.reserve(line.size() + tabSize);
    for (QChar c : line) {
        if (c == QLatin1Char('\t'))
            out += QString(tabSize - out.size() % tabSize, QLatin1Char(' '));
        else
            out += c;
    }
    return out;
}

namespace {

// Length of the longest beginning of text that fits width (widths grow with length). Only
// a window a little longer than what fits is measured, so a very long line costs little.
qsizetype fittingLength(const QString &text, double width,
                        const std::function<double(const QString &)> &measure)
{
    qsizetype hi = qMin<qsizetype>(64, text.size());
    while (hi < text.size() && measure(text.left(hi)) <= width)
        hi = qMin(hi * 2, text.size());
    if (measure(text.left(hi)) <= width)
        return hi;
    qsizetype lo = 0;
    --hi;   // text.left(hi + 1) does not fit
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (measure(text.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ');
}

} // namespace

QStringList wrapLine(const QString &line, double width,
                     const std::function<double(const QString &)> &measure)
{
    QStringList pieces;
    QString rest = line;
    for (;;) {
        const qsizetype fit = fittingLength(rest, width, measure);
        if (fit == rest.size())
            break;
        qsizetype cut = qMax<qsizetype>(fit, 1);   // nothing fits: one character alone
        // Break at the last blank within reach that follows some text (an indent is no break).
        qsizetype firstText = 0;
        while (firstText < rest.size() && isBlank(rest.at(firstText)))
            ++firstText;
        for (qsizetype i = fit; i > firstText; --i) {
            if (isBlank(rest.at(i))) {
                while (i - 1 > firstText && isBlank(rest.at(i - 1)))
                    --i;   // the whole run of blanks is the break
                cut = i;
                break;
            }
        }
        pieces.append(rest.left(cut));
        while (cut < rest.size() && isBlank(rest.at(cut)))
            ++cut;
        rest = rest.mid(cut);
    }
    if (!rest.isEmpty() || pieces.isEmpty())
        pieces.append(rest);
    return pieces;
}

bool printText(dv::print::PrintSurface &surface, const QString &text, int copies)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto measure = [&surface](const QString &s) { return surface.textWidth(s); };
    for (int copy = 0; copy < copies && !surface.hasError(); ++copy) {
        for (const QString &line : lines) {
            for (const QString &piece : wrapLine(expandTabs(line), surface.pageWidth(), measure))
                surface.printLine(piece);
            if (surface.hasError())
                break;
        }
    }
    return surface.endDoc();
}

} // namespace dv::jotwell
