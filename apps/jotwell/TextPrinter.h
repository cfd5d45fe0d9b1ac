// Printing Jotwell's text onto a print surface: line by line, long lines wrapped to the
// printable width, the surface breaking pages; every copy follows the previous one in the
// same job without a forced page break.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace dv::print { class PrintSurface; }

namespace dv::jotwell {

// Tabs become blanks up to the next multiple of tabSize columns.
QString expandTabs(const QString &line, int tabSize = 8);

// Splits one line into pieces no wider than width: a piece ends before the last blank that
// still fits (the blanks at the break are dropped); a word wider than the line is cut at
// the character that would pass the width. Every piece holds at least one character.
QStringList wrapLine(const QString &line, double width,
                     const std::function<double(const QString &)> &measure);

// Prints the text copies times and finishes the job. False when printing failed
// (surface.errorString() says why).
bool printText(dv::print::PrintSurface &surface, const QString &text, int copies);

} // namespace dv::jotwell
