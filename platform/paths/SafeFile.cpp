#include "platform/paths/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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

} // namespace

QString unsafeTargetReason(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();   // nothing there (or not reachable: the open reports that)
    return reasonFor(path, st);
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
    const QString reason = unsafeTargetReason(path);
    if (!reason.isEmpty())
        return fail(reason, 0);
    const QFileInfo info(path);
    const QByteArray dirName = QFile::encodeName(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());
    const int dir = ::open(dirName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return fail(systemText(errno), errno);

    QByteArray tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tempName = "." + name + "." + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        fd = ::openat(dir, tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int saved = errno;
        ::close(dir);
        return fail(systemText(saved), saved);
    }
    // An existing file keeps its permissions (checked again: the name may have changed since).
    struct stat old {};
    if (::fstatat(dir, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    int saved = 0;
    if (!writeAll(fd, bytes) || ::fdatasync(fd) != 0)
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
    // O_NOFOLLOW: a link planted after the check fails here instead of being followed;
    // O_NONBLOCK: a planted FIFO cannot hang the open.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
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
