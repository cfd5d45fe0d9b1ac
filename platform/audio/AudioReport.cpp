/*
 * Routes user-visible audio messages to an installable handler, falling back to the Qt log, and
 * reads the PCM and mixer device names, where environment variables override stored settings.
 */
#include "platform/audio/AudioReport.h"

#include <QDebug>
#include <QMutex>
#include <QSettings>

namespace dv::audio {

namespace {
QMutex g_mutex;
Reporter g_reporter;

QString setting(const char *env, const QString &key)
{
    const QString fromEnv = qEnvironmentVariable(env);
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString stored = QSettings(QStringLiteral("Dorvane"), QStringLiteral("Orvella"))
                               .value(key).toString();
    // An empty environment variable counts as unset. A missing or empty stored value gives
    // "default".
    return stored.isEmpty() ? QStringLiteral("default") : stored;
}
} // namespace

void setReporter(Reporter reporter)
{
    QMutexLocker lock(&g_mutex);
    g_reporter = std::move(reporter);
}

void report(const QString &text, ReportKind kind)
{
    // The handler is copied under the lock and called outside it, so a handler may itself call
    // setReporter and slow handlers block no other thread.
    Reporter r;
    {
        QMutexLocker lock(&g_mutex);
        r = g_reporter;
    }
    if (r)
        r(text, kind);
    else
        qWarning().noquote() << text;
}

QString pcmDeviceName() { return setting("ORVELLA_PCM_DEVICE", QStringLiteral("Audio/PcmDevice")); }
QString mixerDeviceName() { return setting("ORVELLA_MIXER_DEVICE", QStringLiteral("Audio/MixerDevice")); }

} // namespace dv::audio
