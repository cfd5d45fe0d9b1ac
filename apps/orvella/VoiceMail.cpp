/*
 * Holds the voice-mail rules that need no window: settings lookups, the encoder command and how a
 * finished encoder run becomes a message for the user, the mail that is sent, and the desktop
 * launcher for the program. All settings go through one helper that tries an environment variable,
 * then the stored setting, then a built-in default. encoderFailure expects the caller to have run
 * the encoder and filled in EncoderRun, and an empty result means the converted file may be
 * mailed. The launcher text stacks two layers of escaping: command-line quoting for Exec and
 * desktop-entry escaping for every value.
 */
#include "apps/orvella/VoiceMail.h"

#include "platform/paths/SafeFile.h"
#include "platform/shell/DesktopEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace dv::voicemail {

namespace {
// An empty stored value counts as absent, so clearing a setting brings back the default, and a
// non-empty environment variable always wins over both.
QString setting(const char *env, const QString &key, const QString &fallback)
{
    const QString fromEnv = qEnvironmentVariable(env);
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString stored =
        QSettings(QStringLiteral("Dorvane"), QStringLiteral("Orvella")).value(key).toString();
    return stored.isEmpty() ? fallback : stored;
}

// Desktop entry Exec values: quote when needed, escaping ", `, $ and \, and "%" doubled.
QString quoteExec(const QString &arg)
{
    // "%" starts a field code anywhere in an Exec value: a literal one is written "%%".
    static const QString special = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#()`");
    // Example: /usr/bin/orvella holds none of these characters, so it is returned unquoted with
    // only each % doubled, while "/opt/my app" holds a space and takes the quoted path below.
    if (!std::any_of(arg.begin(), arg.end(), [](QChar c) { return special.contains(c); }))
        return QString(arg).replace(u'%', QStringLiteral("%%"));
    QString out = QStringLiteral("\"");
    for (QChar c : arg) {
        // Inside the quotes these four characters get a backslash and % is doubled, so a b$c
        // becomes "a b\$c" before the desktop-level escaping.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out += u'\\';
        else if (c == u'%')
            out += u'%';
        out += c;
    }
    out += u'"';
    // Inside a desktop entry string every backslash is escaped once more, and line breaks and
    // tabs are written as escapes.
    return shell::escapeDesktopValue(out);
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

QStringList encoderArguments(const QString &commandLine)
{
    // Splits on spaces, with double quotes grouping words, and expands nothing, so a $VAR or * in
    // the setting reaches the encoder literally.
    return QProcess::splitCommand(commandLine);
}

QString encoderFailure(const QString &program, const EncoderRun &run, const QString &outputPath)
{
    const QString notMailed = QStringLiteral(" The message was not mailed.");
    if (!run.started)
        return QStringLiteral("The encoder \"%1\" could not be started: %2.")
                   .arg(program, run.startError) + notMailed;
    // Its last words are what tells a user why (ffmpeg ends with the reason).
    const QList<QByteArray> lines = run.errorOutput.trimmed().split('\n');
    // trimmed() first drops trailing line breaks, so last() is the final line of text; empty
    // stderr still splits into one empty line, which leaves said empty.
    const QString said = lines.isEmpty() || lines.last().trimmed().isEmpty()
                             ? QString()
                             : QStringLiteral(":\n") + QString::fromLocal8Bit(lines.last().trimmed());
    // A crash is checked before the exit code, which means nothing for a crashed process, and even
    // a clean exit fails when no output was written.
    if (run.crashed)
        return QStringLiteral("The encoder \"%1\" stopped abnormally%2.").arg(program, said) + notMailed;
    if (run.exitCode != 0)
        return QStringLiteral("The encoder \"%1\" failed with exit code %2%3.")
                   .arg(program).arg(run.exitCode).arg(said) + notMailed;
    if (!run.outputWritten)
        return QStringLiteral("The encoder \"%1\" ended without writing %2.")
                   .arg(program, QDir::toNativeSeparators(outputPath)) + notMailed;
    return QString();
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
    // Per the XDG base-directory rule, an unset or empty XDG_DATA_HOME means ~/.local/share under
    // the home directory.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/applications/Orvella.desktop");
}

QString launcherText(const QString &program, const QString &workingDirectory)
{
    // Escaped, so a directory name holding a line break cannot add a key of its own.
    const QString path = shell::escapeDesktopValue(workingDirectory);
    // Exec gets quoteExec's command-line quoting, while Path gets only desktop-value escaping
    // because it is a plain string and not a command.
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
    // The result of mkpath is ignored, so success is decided by writeFileSafely alone.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    // The error text is collected here, but only the boolean reaches the caller.
    return writeFileSafely(path, launcherText(program, workingDirectory).toUtf8(), &error);
}

} // namespace dv::voicemail
