/*
 * Builds version text major.minor.revision, the revision zero-padded to at least three digits: 4,
 * 2, 7 gives "4.2.007".
 */
#include "main/update/AppVersion.h"

namespace dv {

QString GetAppVersion(int major, int minor, int revision)
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision, 3, 10, QLatin1Char('0'));
}

QString GetAppVersion()
{
    return GetAppVersion(DORVANE_VERSION_MAJOR, DORVANE_VERSION_MINOR, DORVANE_VERSION_PATCH);
}

} // namespace dv
