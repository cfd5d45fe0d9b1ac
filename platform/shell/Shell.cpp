/*
 * Wraps the desktop's command-line helpers behind plain functions. For associations, a MIME type
 * is found from an extension or a file through QMimeDatabase, xdg-mime names the desktop entry
 * that handles it, and the entry's Exec line is expanded with the caller's argument and resolved
 * to a program path, giving an AssociatedCommand. Documents go to xdg-open and mail goes to
 * xdg-email, and every program is started with an argument list. Messages go through one
 * process-wide handler that setMessageHandler replaces, and reach stderr when that handler is
 * empty.
 */
#include "platform/shell/Shell.h"
#include "platform/paths/DataPaths.h"

#include "platform/shell/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>

namespace dv::shell {

namespace {

// Upper bound for a query helper to finish and for xdg-email to start; a slower one counts as a
// failure.
constexpr int kQueryTimeoutMs = 10000;
// A mail composer that is still running after this long is left to the user.
constexpr int kMailTimeoutMs = 5000;

// A function-local static exists before its first use, whatever the order of static
// initialisation, and starts out empty.
MessageHandler &messageHandler()
{
    static MessageHandler handler;
    return handler;
}

void showMessage(const QString &text, const QString &title)
{
    // An empty std::function tests false, so a handler reset to an empty one also falls back to
    // stderr.
    if (messageHandler()) {
        messageHandler()(text, title);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
}

// Runs a short query program and returns its standard output; null when it is missing,
// fails to start, does not finish in time or exits with an error.
QString runQuery(const QString &program, const QStringList &args)
{
    // Only a program found on PATH is run; a missing one gives a null string without any process
    // being started.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return QString();
    QProcess process;
    process.start(path, args, QIODevice::ReadOnly);
    // On timeout the child is killed and given a second to end, so the QProcess is not destroyed
    // while its child still runs.
    if (!process.waitForFinished(kQueryTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString desktopFileFor(const QString &desktopId)
{
    QString found = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    // Ids with dashes may name a file in a sub-folder ("kde-foo.desktop" -> "kde/foo.desktop").
    QString id = desktopId;
    // Each pass turns one more dash into a slash, from left to right, and keeps the earlier ones:
    // "a-b-c.desktop" tries "a/b-c.desktop", then "a/b/c.desktop". The loop stops at the first hit
    // or when no dash is left, and the result is "" when nothing is found.
    for (qsizetype dash = id.indexOf(QLatin1Char('-')); found.isEmpty() && dash >= 0;
         dash = id.indexOf(QLatin1Char('-'), dash + 1)) {
        id[dash] = QLatin1Char('/');
        found = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    }
    return found;
}

AssociatedCommand commandForMimeType(const QString &mimeType, const QString &argument)
{
    // The generic type for unrecognised content is treated as having no association.
    if (mimeType.isEmpty() || mimeType == QLatin1String("application/octet-stream"))
        return {};
    // Only the first line, and in it the first id before a semicolon, is kept:
    // "a.desktop;b.desktop\n" gives "a.desktop".
    const QString desktopId =
        runQuery(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType})
            .section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(';'), 0, 0).trimmed();
    // An id containing ".." is refused before it is used as a relative path under the applications
    // locations.
    if (desktopId.isEmpty() || desktopId.contains(QLatin1String("..")))
        return {};
    QFile file(desktopFileFor(desktopId));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    // An entry without Exec, or with an unclosed quote, expands to an empty list and gives no
    // command.
    const QStringList command =
        expandDesktopExec(desktopEntryExec(QString::fromUtf8(file.readAll())), argument);
    if (command.isEmpty())
        return {};
    // An absolute program must be executable as it stands, and a bare name is looked up on PATH.
    // Either way the result is an absolute path or empty.
    const QString program = QFileInfo(command.first()).isAbsolute()
        ? (QFileInfo(command.first()).isExecutable() ? command.first() : QString())
        : QStandardPaths::findExecutable(command.first());
    if (program.isEmpty())
        return {};
    // The rest of the expanded list are the arguments, with `argument` already in the place the
    // entry gave it.
    return AssociatedCommand{program, command.mid(1)};
}

QString mimeTypeForExtension(const QString &extension)
{
    QString ext = extension.trimmed();
    if (ext.isEmpty())
        return QString();
    // "htm" and ".htm" both become ".htm". Matching the made-up name "file.htm" by extension alone
    // needs no real file.
    if (!ext.startsWith(QLatin1Char('.')))
        ext.prepend(QLatin1Char('.'));
    // An extension the database does not know gives its default type, application/octet-stream,
    // which commandForMimeType refuses.
    return QMimeDatabase().mimeTypeForFile(QStringLiteral("file") + ext, QMimeDatabase::MatchExtension).name();
}

} // namespace

AssociatedCommand associatedCommandForExtension(const QString &extension, const QString &argument)
{
    return commandForMimeType(mimeTypeForExtension(extension), argument);
}

AssociatedCommand associatedCommandForFile(const QString &path, const QString &argument)
{
    // The default match uses both the name and, for an existing file, its content.
    return commandForMimeType(QMimeDatabase().mimeTypeForFile(path).name(), argument);
}

QString associatedProgram(const QString &extension)
{
    // Only the program is kept, and the expanded arguments are discarded.
    return associatedCommandForExtension(extension, QString()).program;
}

bool openDocument(const QString &fileOrUrl)
{
    if (fileOrUrl.isEmpty())
        return false;
    // URLs pass unchanged, and only a target that does not exist and begins with "-" is refused.
    // True means only that xdg-open started.
    QString target = fileOrUrl;
    // A relative file name could read as an option; an absolute path cannot.
    if (QFileInfo::exists(target))
        target = QFileInfo(target).absoluteFilePath();
    else if (target.startsWith(QLatin1Char('-')))
        return false;
    return startDetached(QStringLiteral("xdg-open"), {target});
}

bool startDetached(const QString &program, const QStringList &args, const QString &workingDirectory)
{
    if (program.isEmpty())
        return false;
    // A bare name is resolved through PATH first; a path that PATH lookup does not return is still
    // used when it names an executable file.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty() && !QFileInfo(program).isExecutable())
        return false;
    return QProcess::startDetached(path.isEmpty() ? program : path, args, workingDirectory);
}

bool composeMail(const MailMessage &message)
{
    QStringList args;
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty()) {
        // xdg-email adds a CR to every line feed: a CR of ours would arrive doubled.
        QString body = message.body;
        // CR LF is replaced first and then a lone CR, so "a\r\nb\rc" becomes "a\nb\nc" and no CR
        // is left.
        body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        args << QStringLiteral("--body") << body;
    }
    for (const QString &attachment : message.attachments)
        args << QStringLiteral("--attach") << attachment;
    // Recipients go last, as plain arguments. A single blank or dash-led address fails the whole
    // call before anything is started.
    for (const QString &address : message.to) {
        // A recipient is never allowed to become an option of the composer.
        if (address.trimmed().isEmpty() || address.trimmed().startsWith(QLatin1Char('-')))
            return false;
        args << address.trimmed();
    }
    const QString path = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (path.isEmpty())
        return false;
    // Allocated on the heap because it may outlive this call while the composer stays open.
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(path, args);
    if (!process->waitForStarted(kQueryTimeoutMs)) {
        delete process;
        return false;
    }
    if (!process->waitForFinished(kMailTimeoutMs)) {
        // Still running: the composer is open. Let it live; clean up when it ends.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    // A composer that ended within the wait counts as success only after a normal exit with code
    // 0.
    const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return ok;
}

void setMessageHandler(MessageHandler handler)
{
    messageHandler() = std::move(handler);
}

bool LaunchBrowser(const QString &url)
{
    if (url.isEmpty())
        return false;
    // The file is written with owner-only permissions. If it cannot be written, the lookup still
    // runs and matches on the name alone.
    const QString testFile = QDir(dv::dataDirectory()).filePath(QStringLiteral("test.htm"));
    {
        QFile file(testFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            file.write("<HTML> <\\HTML>\r\n");
    }
    // The URL takes the place of the entry's file or URL field code.
    const AssociatedCommand browser = associatedCommandForFile(testFile, url);
    // It is removed before the result is checked, so no return path leaves it behind.
    QFile::remove(testFile);
    if (!browser.isValid()) {
        showMessage(QStringLiteral("Could not find associated Browser"), QStringLiteral("Browser Not Found"));
        return false;
    }
    // An address must not read as an option of the browser.
    if (url.startsWith(QLatin1Char('-')) || !startDetached(browser.program, browser.arguments)) {
        showMessage(QStringLiteral("Web Page not Opened"), QStringLiteral("URL Failed"));
        return false;
    }
    return true;
}

} // namespace dv::shell
