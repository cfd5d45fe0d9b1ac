// Windows-1252 text encoding, done by hand because Qt without ICU has no such codec.
#pragma once

#include <QByteArray>
#include <QString>

namespace dv {

// Characters without a Windows-1252 byte become '?', one per character (not per UTF-16 unit).
QByteArray toWindows1252(const QString &text);
// The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// control characters of the same code, as Windows does.
QString fromWindows1252(const QByteArray &bytes);

} // namespace dv
