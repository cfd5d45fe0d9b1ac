#include "utilities/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

// Every CR LF and lone CR becomes "\n", as the editor shows them anyway. One pass: a
// QString::replace() of unequal lengths is far too slow on a file of many megabytes.
QString normalizeLineBreaks(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString out(text.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    const QChar *p = text.constData();
    const QChar *end = p + text.size();
    qsizetype n = 0;
    for (; p < end; ++p) {
        if (*p == QLatin1Char('\r')) {
            dst[n++] = QLatin1Char('\n');
            if (p + 1 < end && p[1] == QLatin1Char('\n'))
                ++p;
        } else {
            dst[n++] = *p;
        }
    }
    out.truncate(n);
    return out;
}

// The text with every "\n" written as lineEnd, then one more lineEnd.
QString withLineEnds(const QString &text, const QString &lineEnd)
{
    if (lineEnd == QLatin1String("\n"))
        return text + lineEnd;
    const qsizetype breaks = text.count(QLatin1Char('\n')) + 1;
    QString out;
    out.reserve(text.size() + breaks * lineEnd.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(QLatin1Char('\n'), from);
        out.append(QStringView(text).mid(from, (at < 0 ? text.size() : at) - from));
        out.append(lineEnd);
        if (at < 0)
            break;
        from = at + 1;
    }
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
    result.text = normalizeLineBreaks(text);
    return result;
}

QByteArray encodeText(const QString &text, TextFormat &format)
{
    const QString withEnds = withLineEnds(text, lineEndText(format.lineEnding));
    if (format.encoding == TextEncoding::Latin1 && fitsLatin1(withEnds))
        return withEnds.toLatin1();
    if (format.encoding == TextEncoding::Latin1) {
        format.encoding = TextEncoding::Utf8;
        format.byteOrderMark = false;
    }
    const QByteArray utf8 = withEnds.toUtf8();
    return format.byteOrderMark ? kUtf8Bom + utf8 : utf8;
}

LoadResult loadTextFile(const QString &path)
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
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
    result.content = decodeText(bytes);
    result.status = LoadResult::Status::Loaded;
    return result;
}

SaveResult saveTextFile(const QString &path, const QString &text, const TextFormat &format)
{
    SaveResult result;
    result.format = format;
    const QByteArray bytes = encodeText(text, result.format);
    // QSaveFile writes beside the target and renames over it only after a complete write,
    // so a full disk or a lost connection leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("The file %1 could not be saved: %2")
                           .arg(nativePath(path), file.errorString());
        return result;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        result.error = QStringLiteral("The file %1 could not be saved: %2. The file on disk was "
                                      "not changed.").arg(nativePath(path), file.errorString());
        file.cancelWriting();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace dv::jotwell
