/*
 * Search-and-replace renames inside one directory that never replace an existing file, collected
 * into a RenameReport, plus the file list text and the starting directory. Each move first tries
 * renameat2 with RENAME_NOREPLACE when the headers define it. It then tries a hard link plus
 * unlink, and only where hard links are unavailable does it fall back to an existence check
 * followed by a plain rename.
 */
#include "main/tools/FileRenamer.h"

#include "main/store/Module1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace dv::tools {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// link() + unlink(): refuses an existing target atomically where renameat2 is not supported.
int linkThenUnlink(const QByteArray &from, const QByteArray &to)
{
    // link fails with EEXIST when the target exists, so no file is replaced on this path.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    if (::unlink(from.constData()) != 0) {
        // The source name could not be removed, so the new link is taken away again and the file
        // keeps only its old name; the unlink's error is returned.
        const int error = errno;
        ::unlink(to.constData());
        return error;
    }
    return 0;
}

} // namespace

QStringList ListFiles(const QString &directory)
{
    QDir dir(directory);
    return dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

std::optional<QString> ReplacedName(const QString &name, const QString &search, const QString &replacement)
{
    // An empty search would be found in every name, so it is refused before the case-insensitive
    // check.
    if (search.isEmpty() || !name.contains(search, Qt::CaseInsensitive))
        return std::nullopt;
    return StringReplace(name, search, replacement);
}

QString InvalidNameReason(const QString &newName)
{
    if (newName.isEmpty())
        return QStringLiteral("the new name would be empty");
    if (newName.contains(QLatin1Char('/')) || newName.contains(QLatin1Char('\\')))
        return QStringLiteral("the new name contains a path separator");
    if (newName == u"." || newName == u"..")
        return QStringLiteral("\"%1\" is not a file name").arg(newName);
    if (newName.contains(QChar(u'\0')))
        return QStringLiteral("the new name contains a null character");
    // The limit is 255 bytes of the encoded name, not 255 characters: a character may take several
    // bytes.
    if (QFile::encodeName(newName).size() > 255)
        return QStringLiteral("the new name is too long");
    return QString();
}

QString RenameWithoutOverwriting(const QString &directory, const QString &oldName, const QString &newName)
{
    const QByteArray from = QFile::encodeName(QDir(directory).filePath(oldName));
    const QByteArray to = QFile::encodeName(QDir(directory).filePath(newName));
    int error = 0;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return QString();
    error = errno;
    // These three errors mean the call or its flag is not supported here, so the link fallback is
    // tried; any other error is final.
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP)
        return error == EEXIST ? QStringLiteral("a file of that name already exists") : systemReason(error);
#endif
    error = linkThenUnlink(from, to);
    if (error == 0)
        return QString();
    if (error == EEXIST)
        return QStringLiteral("a file of that name already exists");
    // EPERM, ENOTSUP and EXDEV are taken to mean hard links are unavailable; any other link error
    // is final.
    if (error != EPERM && error != ENOTSUP && error != EXDEV)
        return systemReason(error);
    // File systems without hard links: the name is checked just before the rename.
    if (QFileInfo::exists(QFile::decodeName(to)))
        return QStringLiteral("a file of that name already exists");
    // rename replaces an existing target, so the existence check just above is all that guards
    // this path.
    if (::rename(from.constData(), to.constData()) != 0)
        return systemReason(errno);
    return QString();
}

RenameReport RenameFiles(const QString &directory, const QStringList &selectedNames, const QString &search,
                         const QString &replacement)
{
    RenameReport report;
    for (const QString &oldName : selectedNames) {
        const std::optional<QString> newName = ReplacedName(oldName, search, replacement);
        // Names without the search text, and names the replacement leaves unchanged, are skipped
        // and appear in neither list.
        if (!newName || *newName == oldName)
            continue;
        QString reason = InvalidNameReason(*newName);
        if (reason.isEmpty())
            reason = RenameWithoutOverwriting(directory, oldName, *newName);
        if (reason.isEmpty())
            report.renamed.append({oldName, *newName});
        else
            report.refused.append({oldName, *newName, reason});
    }
    return report;
}

QString RenameReport::refusalText() const
{
    QStringList lines;
    for (const RefusedRename &r : refused)
        lines << QStringLiteral("\"%1\" was not renamed to \"%2\": %3.").arg(r.oldName, r.newName, r.reason);
    return lines.join(QLatin1Char('\n'));
}

QString FileListPath(const QString &directory)
{
    return QDir(directory).filePath(QStringLiteral("filelist.txt"));
}

QString FileListText(const QStringList &names)
{
    QString text;
    for (const QString &name : names) {
        text += name;
        // Every name, the last one too, ends in CR LF; an empty list gives empty text.
        text += QStringLiteral("\r\n");
    }
    return text;
}

QString StartingDirectory(const QString &remembered, const QString &fallback)
{
    const QString trimmed = remembered.trimmed();
    // A remembered path that is blank, gone or not a directory falls back; a relative one is made
    // absolute.
    if (!trimmed.isEmpty() && QFileInfo(trimmed).isDir())
        return QDir(trimmed).absolutePath();
    return fallback;
}

} // namespace dv::tools
