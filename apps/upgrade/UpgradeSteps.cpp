/*
 * Carries out the upgrade helper's steps: it accepts only the single argument "upgrade", replaces
 * the main program with a verified download, and then launches it. replaceMainProgram reads the
 * download into memory once, checks those bytes against the signature file beside it and the
 * public key, and writes the same bytes over the main program through a temporary file and a
 * rename. A download that fails the check is deleted together with its signature file, and both
 * are also deleted after a successful replacement. Callers get a result code plus the text to
 * show.
 */
#include "apps/upgrade/UpgradeSteps.h"

#include "main/update/UpdateSignature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace dv::upgrade {

bool argumentAccepted(const QStringList &arguments)
{
    // Exactly one argument equal to "upgrade" is accepted; no arguments or any extra argument is
    // refused.
    return arguments.size() == 1 && arguments.first() == QLatin1String("upgrade");
}

QString refusalText()
{
    return QStringLiteral("This exe file can only be called by the main application.");
}

QString failureText(const QString &makerSite)
{
    return QStringLiteral("An error has occurred in upgrade process. Try running the program again. ")
        + QStringLiteral("If it does not automatically upgrade itself, please go to ") + makerSite + QStringLiteral(" ")
        + QStringLiteral("and download the latest copy, and then re-install. Thank you.");
}

namespace {

// The manifest and signature beside the download; nothing when missing or not in that form.
std::optional<SignatureFile> readSignatureFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Only the first 4096 bytes are read, and parseSignatureFile must accept them as the
    // manifest-and-signature form.
    return parseSignatureFile(file.read(4096));
}

// Writes bytes to a new file beside `target` and renames it over `target`.
bool replaceAtomically(const QString &target, const QByteArray &bytes, QString *error)
{
    // The temporary file sits in the target's own directory, so the rename stays on one file
    // system. Example: /opt/app/prog gives /opt/app/.prog.XXXXXX, with the Xs filled in.
    QTemporaryFile temp(QFileInfo(target).absolutePath() + QStringLiteral("/.") + QFileInfo(target).fileName()
                        + QStringLiteral(".XXXXXX"));
    if (!temp.open()) {
        *error = temp.errorString();
        return false;
    }
    // A new program gets rwxr-xr-x, while an existing target keeps its own bits with owner read,
    // write and execute added.
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    if (QFileInfo::exists(target))
        permissions = QFile::permissions(target) | QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ExeOwner;
    // fsync runs before the rename so the new contents are on disk before the name points at them.
    // On any failure here, QTemporaryFile removes the partial file.
    if (temp.write(bytes) != bytes.size() || !temp.flush() || ::fsync(temp.handle()) != 0
        || !temp.setPermissions(permissions)) {
        *error = temp.errorString();
        return false;
    }
    // rename replaces an existing target in one step, so the program path names either the old
    // file or the new one.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    temp.setAutoRemove(false);   // it is the program now
    return true;
}

} // namespace

ReplaceOutcome replaceMainProgram(const QString &directory, const QString &publicKeyHex, const QString &makerSite,
                                  const QString &runningVersion)
{
    const QDir dir(directory);
    const QString download = dir.filePath(downloadName());
    const QString signatureFile = signatureFileFor(download);
    QFile file(download);
    // A missing download yields NoDownload with the general failure text; an unreadable one yields
    // CopyFailed with the reason and the path.
    if (!file.exists())
        return {ReplaceResult::NoDownload, failureText(makerSite)};
    if (!file.open(QIODevice::ReadOnly))
        return {ReplaceResult::CopyFailed, file.errorString() + QStringLiteral(": ") + download};
    // The bytes checked are the bytes written: nothing can swap the file in between.
    const QByteArray bytes = file.readAll();
    file.close();
    const std::optional<SignatureFile> manifestFile = readSignatureFile(signatureFile);
    // A signature file that is missing, unreadable or not parsable counts as Missing and is
    // refused like any other failed check.
    const SignatureCheck check = manifestFile ? checkUpdate(bytes, manifestFile->manifest, manifestFile->signature, publicKeyHex,
                                                       runningVersion)
                                         : SignatureCheck::Missing;
    if (check != SignatureCheck::Valid) {
        // The rejected files are deleted, so the next run finds no download and returns
        // NoDownload.
        QFile::remove(download);
        QFile::remove(signatureFile);
        return {ReplaceResult::SignatureRefused, signatureFailureText(check)};
    }
    QString error;
    // When the copy fails, the download and its signature file stay in place.
    if (!replaceAtomically(dir.filePath(mainProgramName()), bytes, &error))
        return {ReplaceResult::CopyFailed, error};
    QFile::remove(download);
    QFile::remove(signatureFile);
    return {ReplaceResult::Replaced, QString()};
}

bool startMainProgram(const QString &directory)
{
    const QString program = QDir(directory).filePath(mainProgramName());
    // The program starts detached with no arguments, in the given directory; the result only says
    // whether it could be launched.
    return QProcess::startDetached(program, {}, directory);
}

} // namespace dv::upgrade
