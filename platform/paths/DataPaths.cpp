#include "platform/paths/DataPaths.h"

#include <QDir>

namespace dv {

QString dataDirectory()
{
    QString dir = qEnvironmentVariable("DORVANE_HOME");
    if (dir.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty() || !QDir::isAbsolutePath(base))
            base = QDir::homePath() + QStringLiteral("/.local/share");
        dir = base + QStringLiteral("/dorvane");
    }
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    QDir().mkpath(dir);
    return dir;
}

} // namespace dv
