// The line break of the workbench's texts (SQL box, canned statements, grid text, VB code).
#pragma once

#include <QString>

namespace dv::wb {

inline const QString kCrLf = QStringLiteral("\r\n");

// Turns every lone LF or lone CR into CR LF (text from a Qt text box or a Linux clipboard).
QString ToCrLf(const QString &text);
// Turns every CR LF and lone CR into LF (for a Qt text box).
QString ToLf(const QString &text);

} // namespace dv::wb
