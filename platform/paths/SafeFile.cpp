#include "platform/paths/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dv {

namespace {

QString systemText(int number) { return QString::fromLocal8Bit(std::strerror(number)); }

// The refusal for a name whose status is `st`, or "".
QString reasonFor(const QString &path, const struct stat &st)
{
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("%1 is a symbolic link; nothing is written through it.").arg(path);
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("%1 is not a regular file; it was not written.").arg(path);
    if (st.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user; it was not written.").arg(path);
    if (st.st_nlink > 1)
        return QStringLiteral("%1 has other names (hard links); it was not written.").arg(path);
    return QString();
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Whether a symbolic link `name` in the directory `dir` may be followed: only when nobody but
// root or this user could have put it there. In a directory others may write to, a link is
// followed only when it is the user's own (or root's) and the sticky bit keeps others from
// replacing it.
bool linkIsTrusted(int dir, const char *name)
{
    struct stat parent {}, link {};
    if (::fstat(dir, &parent) != 0 || ::fstatat(dir, name, &link, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    const uid_t me = ::geteuid();
    const bool parentOurs = parent.st_uid == 0 || parent.st_uid == me;
    const bool othersWrite = (parent.st_mode & S_IWOTH) || ((parent.st_mode & S_IWGRP) && parent.st_gid != ::getegid());
    if (parentOurs && !othersWrite)
        return true;
    const bool linkOurs = link.st_uid == 0 || link.st_uid == me;
    return linkOurs && (parent.st_mode & S_ISVTX);
}

// Opens the directory `path` (absolute, cleaned) one level at a time from "/", never following
// a link another user could have planted in a directory on the way (a shared folder holding
// "sub -> someone's folder"). Returns the descriptor (O_PATH: search permission is enough;
// close-on-exec) or -1 with `error` and errno set; *planted tells a refused link from a failure
// of the system.
int openDirectoryChain(const QByteArray &path, const QString &forPath, QString *error, bool *planted)
{
    *planted = false;
    QList<QByteArray> pending = path.split('/');
    std::reverse(pending.begin(), pending.end());   // taken from the back
    int dir = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        *error = systemText(errno);
        return -1;
    }
    QByteArray walked;   // for the message
    int links = 0;
    while (!pending.isEmpty()) {
        const QByteArray part = pending.takeLast();
        if (part.isEmpty() || part == ".")
            continue;
        const int next = ::openat(dir, part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next >= 0) {
            ::close(dir);
            dir = next;
            walked += '/' + part;
            continue;
        }
        const int saved = errno;
        struct stat st {};
        const bool isLink = (saved == ELOOP || saved == ENOTDIR)
            && ::fstatat(dir, part.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
        if (!isLink) {
            ::close(dir);
            *error = systemText(saved) + QStringLiteral(": ") + QFile::decodeName(walked + '/' + part);
            errno = saved;
            return -1;
        }
        char target[4096];
        const ssize_t n = ::readlinkat(dir, part.constData(), target, sizeof target);
        if (!linkIsTrusted(dir, part.constData()) || n <= 0 || size_t(n) >= sizeof target || ++links > 40) {
            ::close(dir);
            *planted = true;
            *error = QStringLiteral("%1 was not written: %2 is a symbolic link in a folder other users can write to; "
                                    "nothing is written through it.")
                         .arg(forPath, QFile::decodeName(walked + '/' + part));
            errno = ELOOP;
            return -1;
        }
        // The link's own path is walked the same way, level by level.
        const QByteArray to(target, n);
        QList<QByteArray> parts = to.split('/');
        for (auto it = parts.rbegin(); it != parts.rend(); ++it)
            pending.append(*it);
        if (to.startsWith('/')) {
            const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
            ::close(dir);
            if (root < 0) {
                *error = systemText(errno);
                return -1;
            }
            dir = root;
            walked.clear();
        }
    }
    return dir;
}

// The directory part and the name of `path`, made absolute and clean.
void splitPath(const QString &path, QByteArray *directory, QByteArray *name)
{
    const QFileInfo info(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    *directory = QFile::encodeName(info.absolutePath());
    *name = QFile::encodeName(info.fileName());
}

// The temporary name beside `name`: hidden, random, and never longer than a name may be (a
// long name is shortened, at a character's start, before the random part).
QByteArray temporaryName(const QByteArray &name)
{
    QByteArray stem = name;
    constexpr qsizetype kLongest = 200;
    if (stem.size() > kLongest) {
        qsizetype cut = kLongest;
        while (cut > 0 && (uchar(stem.at(cut)) & 0xC0) == 0x80)
            --cut;
        stem.truncate(cut);
    }
    return "." + stem + "." + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
}

} // namespace

QString unsafeTargetReason(const QString &path)
{
    QByteArray dirName, name;
    splitPath(path, &dirName, &name);
    QString chainError;
    bool planted = false;
    const int dir = openDirectoryChain(dirName, path, &chainError, &planted);
    if (dir < 0)
        return planted ? chainError : QString();   // not reachable: the open reports that
    struct stat st {};
    const bool exists = ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    ::close(dir);
    return exists ? reasonFor(path, st) : QString();
}

bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error, mode_t mode, int *errorNumber)
{
    if (errorNumber)
        *errorNumber = 0;
    const auto fail = [&](const QString &text, int number) {
        if (error)
            *error = text;
        if (errorNumber)
            *errorNumber = number;
        return false;
    };
    QByteArray dirName, name;
    splitPath(path, &dirName, &name);
    if (name.isEmpty())
        return fail(QStringLiteral("%1 is not a file name.").arg(path), 0);
    QString chainError;
    bool planted = false;
    const int dir = openDirectoryChain(dirName, path, &chainError, &planted);
    if (dir < 0)
        return fail(chainError, planted ? 0 : errno);

    // The one look at what stands at the name: it must be safe to replace, and an existing
    // file's permission bits (never setuid, setgid or sticky) come from this look only. What
    // stands there later (a file swapped in meanwhile) gives nothing to the new file.
    struct stat old {};
    bool existed = false;
    if (::fstatat(dir, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (const QString reason = reasonFor(path, old); !reason.isEmpty()) {
            ::close(dir);
            return fail(reason, 0);
        }
        existed = true;
    } else if (errno != ENOENT) {
        const int saved = errno;
        ::close(dir);
        return fail(systemText(saved), saved);
    }

    QByteArray tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tempName = temporaryName(name);
        fd = ::openat(dir, tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int saved = errno;
        ::close(dir);
        return fail(systemText(saved), saved);
    }
    int saved = 0;
    if (existed && ::fchmod(fd, old.st_mode & 0777) != 0)
        saved = errno;
    if (saved == 0 && (!writeAll(fd, bytes) || ::fdatasync(fd) != 0))
        saved = errno;
    if (::close(fd) != 0 && saved == 0)
        saved = errno;
    if (saved == 0 && ::renameat(dir, tempName.constData(), dir, name.constData()) != 0)
        saved = errno;
    if (saved != 0) {
        ::unlinkat(dir, tempName.constData(), 0);
        ::close(dir);
        return fail(systemText(saved), saved);
    }
    ::close(dir);
    return true;
}

int openForWritingSafely(const QString &path, QString *error, mode_t mode, bool *refused)
{
    if (refused)
        *refused = false;
    const QString reason = unsafeTargetReason(path);
    if (!reason.isEmpty()) {
        if (refused)
            *refused = true;
        if (error)
            *error = reason;
        return -1;
    }
    QByteArray dirName, name;
    splitPath(path, &dirName, &name);
    bool planted = false;
    QString chainError;
    const int dir = openDirectoryChain(dirName, path, &chainError, &planted);
    if (dir < 0) {
        if (refused)
            *refused = planted;
        if (error)
            *error = chainError;
        return -1;
    }
    // O_NOFOLLOW: a link planted after the check fails here instead of being followed;
    // O_NONBLOCK: a planted FIFO cannot hang the open.
    const int fd = ::openat(dir, name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    const int openErrno = errno;
    ::close(dir);
    errno = openErrno;
    if (fd < 0) {
        const int saved = errno;
        if (refused)
            *refused = saved == ELOOP;
        if (error)
            *error = saved == ELOOP ? QStringLiteral("%1 is a symbolic link; nothing is written through it.").arg(path)
                                    : systemText(saved);
        return -1;
    }
    struct stat st {};
    const QString why = ::fstat(fd, &st) != 0 ? systemText(errno) : reasonFor(path, st);
    if (!why.isEmpty()) {
        ::close(fd);
        if (refused)
            *refused = true;
        if (error)
            *error = why;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool overwriteFileSafely(const QString &path, const QByteArray &bytes, QString *error, mode_t mode, bool setMode)
{
    const int fd = openForWritingSafely(path, error, mode);
    if (fd < 0)
        return false;
    const bool ok = (!setMode || ::fchmod(fd, mode) == 0) && writeAll(fd, bytes) && ::ftruncate(fd, bytes.size()) == 0;
    const int saved = errno;
    if (::close(fd) != 0 && ok) {
        if (error)
            *error = systemText(errno);
        return false;
    }
    if (!ok && error)
        *error = systemText(saved);
    return ok;
}

} // namespace dv
