// The program's title and its running version in the form the update service compares.
#pragma once

#include <QString>

namespace dv {

inline QString programTitle() { return QStringLiteral("Dorvane"); }

// major + "." + minor + "." + revision with three digits: 4, 2, 0 -> "4.2.000".
QString GetAppVersion(int major, int minor, int revision);

// The version this build was made as.
QString GetAppVersion();

} // namespace dv
