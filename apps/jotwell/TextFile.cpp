#include "apps/jotwell/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dv::jotwell {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);

// The most frequent line end of the bytes; CR LF when there is none.
LineEnding detectLineEnding(const QByteArray &bytes)
{
    qsizetype crlf = 0, lf = 0, cr = 0;
    const qsizetype n = bytes.size();
    const char *p = bytes.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '\r') {
            if (i + 1 < n && p[i + 1] == '\n') {
                ++crlf;
                ++i;
            } else {
                ++cr;
            }
        } else if (p[i] == '\n') {
            ++lf;
        }
    }
    if (lf > crlf && lf >= cr)
        return LineEnding::Lf;
    if (cr > crlf && cr > lf)
        return LineEnding::Cr;
    return LineEnding::CrLf;
}

// Every CR LF and lone CR becomes "\n", as the editor shows them anyway, and `ends` gets
// each break's own line end. One pass: a QString::replace() of unequal lengths is far too
// slow on a file of many megabytes.
QString normalizeLineBreaks(const QString &text, LineEnds &ends)
{
    ends.clear();
    if (!text.contains(QLatin1Char('\r')))
        return text;   // all LF
    QString out(text.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    const QChar *p = text.constData();
    const QChar *end = p + text.size();
    qsizetype n = 0;
    for (; p < end; ++p) {
        if (*p == QLatin1Char('\r')) {
            dst[n++] = QLatin1Char('\n');
            const bool crlf = p + 1 < end && p[1] == QLatin1Char('\n');
            ends.append(crlf ? LineEnding::CrLf : LineEnding::Cr);
            p += crlf ? 1 : 0;
        } else {
            if (*p == QLatin1Char('\n'))
                ends.append(LineEnding::Lf);
            dst[n++] = *p;
        }
    }
    out.truncate(n);
    return out;
}

QString lineEndText(LineEnding ending);

// The text with the i-th "\n" written as ends[i] (beyond them: fallback), then one more
// fallback line end.
QString withLineEnds(const QString &text, LineEnding fallback, const LineEnds &ends)
{
    const QString lineEnd = lineEndText(fallback);
    if (ends.isEmpty() && fallback == LineEnding::Lf)
        return text + lineEnd;
    const QString texts[] = {lineEndText(LineEnding::CrLf), lineEndText(LineEnding::Lf),
                             lineEndText(LineEnding::Cr)};
    const qsizetype breaks = text.count(QLatin1Char('\n')) + 1;
    QString out;
    out.reserve(text.size() + breaks * 2);
    qsizetype from = 0;
    for (qsizetype i = 0;; ++i) {
        const qsizetype at = text.indexOf(QLatin1Char('\n'), from);
        out.append(QStringView(text).mid(from, (at < 0 ? text.size() : at) - from));
        if (at < 0)
            break;
        out.append(i < ends.size() ? texts[int(ends[i])] : lineEnd);
        from = at + 1;
    }
    out.append(lineEnd);
    return out;
}

QString lineEndText(LineEnding ending)
{
    switch (ending) {
    case LineEnding::Lf: return QStringLiteral("\n");
    case LineEnding::Cr: return QStringLiteral("\r");
    case LineEnding::CrLf: break;
    }
    return QStringLiteral("\r\n");
}

bool fitsLatin1(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// 0 when every byte was written, else the system's error number.
int writeFully(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(std::min<qint64>(left, qint64(1) << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        p += n;
        left -= n;
    }
    return 0;
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

DecodedText decodeText(const QByteArray &bytes)
{
    DecodedText result;
    result.format.lineEnding = detectLineEnding(bytes);
    const bool bom = bytes.startsWith(kUtf8Bom);
    const QByteArray body = bom ? bytes.mid(kUtf8Bom.size()) : bytes;
    // Valid UTF-8 is exactly what survives a decode and re-encode unchanged; anything else
    // (broken sequences, overlong forms, encoded surrogates) is taken byte for byte.
    QString text = QString::fromUtf8(body);
    if (text.toUtf8() == body) {
        result.format.encoding = TextEncoding::Utf8;
        result.format.byteOrderMark = bom;
    } else {
        text = QString::fromLatin1(bytes);
        result.format.encoding = TextEncoding::Latin1;
        result.format.byteOrderMark = false;
    }
    result.text = normalizeLineBreaks(text, result.lineEnds);
    const LineEnding usual = result.format.lineEnding;
    if (std::all_of(result.lineEnds.cbegin(), result.lineEnds.cend(),
                    [usual](LineEnding e) { return e == usual; }))
        result.lineEnds.clear();
    return result;
}

QByteArray encodeText(const QString &text, TextFormat &format, const LineEnds &lineEnds)
{
    const QString withEnds = withLineEnds(text, format.lineEnding, lineEnds);
    if (format.encoding == TextEncoding::Latin1 && fitsLatin1(withEnds))
        return withEnds.toLatin1();
    if (format.encoding == TextEncoding::Latin1) {
        format.encoding = TextEncoding::Utf8;
        format.byteOrderMark = false;
    }
    const QByteArray utf8 = withEnds.toUtf8();
    return format.byteOrderMark ? kUtf8Bom + utf8 : utf8;
}

QString unkeptContent(const QString &text)
{
    // The editor keeps NUL and every other character; these three it turns into breaks.
    const qsizetype separators = std::count_if(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() == 0x2029 || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1;
    });
    if (separators == 0)
        return QString();
    return QStringLiteral("%1 paragraph or frame separator character(s) (U+2029, U+FDD0, U+FDD1) "
                          "that the editor shows as line breaks").arg(separators);
}

qint64 editableFileLimit(qint64 availableMemory)
{
    // Measured: a file takes about twelve times its size once decoded and laid out in the
    // editor, and a save needs a few copies more.
    constexpr qint64 kBytesPerFileByte = 16;
    return std::max<qint64>(availableMemory, 0) / kBytesPerFileByte;
}

qint64 availableMemory()
{
    qint64 available = 0;
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!meminfo.atEnd()) {
            const QByteArray line = meminfo.readLine();
            if (line.startsWith("MemAvailable:")) {
                available = line.mid(13).trimmed().split(' ').value(0).toLongLong() * 1024;
                break;
            }
        }
    }
    if (available <= 0)
        available = qint64(4) << 30;   // unknown: assume a small desktop
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        available = std::min<qint64>(available, qint64(limit.rlim_cur));
    return available;
}

namespace {
QString tooLarge(const QString &path, qint64 bytes, qint64 maxBytes)
{
    const auto mb = [](qint64 b) {
        return QString::number(double(b) / (1024.0 * 1024.0), 'f', b < 10 * 1024 * 1024 ? 1 : 0);
    };
    return QStringLiteral("The file %1 is too large to edit: %2 MB, with memory for at most %3 MB.")
        .arg(nativePath(path), mb(bytes), mb(maxBytes));
}
} // namespace

LoadResult loadTextFile(const QString &path, qint64 maxBytes)
{
    LoadResult result;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        result.status = LoadResult::Status::NotFound;
        return result;
    }
    if (info.isDir()) {
        result.error = QStringLiteral("%1 is a folder, not a file.").arg(nativePath(path));
        return result;
    }
    // Without blocking: opening a named pipe would otherwise wait for a writer for good.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.error = QStringLiteral("The file %1 could not be opened: %2")
                           .arg(nativePath(path), QString::fromLocal8Bit(std::strerror(errno)));
        return result;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.error = QStringLiteral("%1 is not a regular file (a device, pipe or socket) and "
                                      "cannot be edited.").arg(nativePath(path));
        return result;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        result.error = tooLarge(path, st.st_size, maxBytes);
        return result;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        result.error = QStringLiteral("The file %1 could not be opened: %2")
                           .arg(nativePath(path), file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("The file %1 could not be read: %2")
                           .arg(nativePath(path), file.errorString());
        return result;
    }
    if (bytes.size() > maxBytes) {   // grew while it was read
        result.error = tooLarge(path, bytes.size(), maxBytes);
        return result;
    }
    result.content = decodeText(bytes);
    result.status = LoadResult::Status::Loaded;
    return result;
}

SaveResult saveTextFile(const QString &path, const QString &text, const TextFormat &format,
                        const LineEnds &lineEnds)
{
    SaveResult result;
    result.format = format;
    const QByteArray bytes = encodeText(text, result.format, lineEnds);
    // QSaveFile writes beside the target and renames over it only after a complete write,
    // so a full disk or a lost connection leaves the old file as it was. The bytes go out
    // here, unbuffered, so that the system's own reason for a failure reaches the user.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.error = QStringLiteral("The file %1 could not be saved: %2")
                           .arg(nativePath(path), file.errorString());
        return result;
    }
    int error = writeFully(file.handle(), bytes);
    // Some file systems report a full disk only when the data reaches it.
    if (error == 0 && ::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    const QString notChanged = QStringLiteral(". The file on disk was not changed.");
    if (error != 0) {
        file.cancelWriting();
        result.error = QStringLiteral("The file %1 could not be saved: %2")
                           .arg(nativePath(path), QString::fromLocal8Bit(std::strerror(error)))
                       + notChanged;
        return result;
    }
    if (!file.commit()) {
        result.error = QStringLiteral("The file %1 could not be saved: %2")
                           .arg(nativePath(path), file.errorString()) + notChanged;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace dv::jotwell
