/*
 * Holds the voice-mail steps that need no window: settings read from the environment or QSettings,
 * the encoder run as a child process, the mail's text and the desktop launcher file. setting()
 * backs both encoderCommand and webAddress. launcherText quotes the program through quoteExec, and
 * writeLauncher writes that text through QSaveFile.
 */
#include "voicemail/VoiceMail.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace dv::voicemail {

namespace {
QString setting(const char *env, const QString &key, const QString &fallback)
{
    const QString fromEnv = qEnvironmentVariable(env);
    // An empty variable counts as unset, and an empty stored value also falls back, so no setting
    // can be made empty.
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString stored =
        QSettings(QStringLiteral("Dorvane"), QStringLiteral("Orvella")).value(key).toString();
    return stored.isEmpty() ? fallback : stored;
}

// Desktop entry Exec values: quote when needed, escaping ", `, $ and \.
QString quoteExec(const QString &arg)
{
    static const QString special = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An argument with none of these characters comes back unchanged.
    if (!std::any_of(arg.begin(), arg.end(), [](QChar c) { return special.contains(c); }))
        return arg;
    QString out = QStringLiteral("\"");
    for (QChar c : arg) {
        // Example: a "b becomes "a \"b" here, and then "a \\"b" once the backslashes are doubled.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out += u'\\';
        out += c;
    }
    out += u'"';
    // Inside a desktop entry string every backslash is escaped once more.
    return out.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
}
} // namespace

QString recordingStatus(int seconds)
{
    return QStringLiteral("Recording... %1 Seconds").arg(seconds);
}

QString encoderCommand()
{
    return setting("ORVELLA_ENCODER", QStringLiteral("Encoder/Command"),
                   QStringLiteral("ffmpeg -y -i Orvella.wav -c:a wmav2 Orvella.wma"));
}

QString webAddress()
{
    return setting("ORVELLA_WEB_ADDRESS", QStringLiteral("WebAddress"),
                   QStringLiteral("https://www.example.org/dorvane/orvella/"));
}

bool runEncoder(const QString &commandLine, const QString &workingDirectory)
{
    // Split into program and arguments; no shell takes part.
    QStringList parts = QProcess::splitCommand(commandLine);
    // An empty or blank command line returns false without starting anything.
    if (parts.isEmpty())
        return false;
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    // The encoder's output goes to this program's own stdout and stderr.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(parts.takeFirst(), parts);
    if (!process.waitForStarted(-1))
        return false;
    // The return value does not say whether the encoder finished or how it exited.
    process.waitForFinished(-1);
    return true;
}

dv::shell::MailMessage voiceMessage(const QString &attachmentPath, const QString &webAddress)
{
    dv::shell::MailMessage m;
    m.subject = QStringLiteral("This audio message brought to you by Orvella");
    m.body = QString(13, u'\n') + QStringLiteral(" This audio message brought to you by Orvella. ")
             + webAddress + QString(3, u'\n');
    m.attachments << attachmentPath;
    return m;
}

QString launcherPath()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // An empty XDG_DATA_HOME counts as unset.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/applications/Orvella.desktop");
}

QString launcherText(const QString &program, const QString &workingDirectory)
{
    QString path = workingDirectory;
    // Only backslashes are doubled for Path; Exec gets the full quoting of quoteExec.
    path.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Orvella\n"
                          "Comment=Orvella\n"
                          "Exec=%1\n"
                          "Path=%2\n"
                          "Terminal=false\n"
                          "Categories=AudioVideo;Audio;Recorder;\n")
        .arg(quoteExec(program), path);
}

bool writeLauncher(const QString &path, const QString &program, const QString &workingDirectory)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(launcherText(program, workingDirectory).toUtf8());
    // commit() replaces the file only after a complete write and returns false if writing failed.
    return file.commit();
}

} // namespace dv::voicemail
