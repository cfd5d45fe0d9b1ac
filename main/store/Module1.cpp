/*
 * Holds the main program's shared text helpers and two file routines. StringReplace does the
 * case-insensitive replacing, and Pad is built on it. CaseAndUnderscore trims and cases a name
 * before putting underscores in it, and the bracket routines strip quote characters from names.
 * The path helpers split a file spec at its last separator. OpenFile and SendDataToFile do not
 * throw: on failure they show the standard error message and return an empty string or false. The
 * error number comes from errorNumberFor, which checks the path on disk after the failure, or is
 * fixed to the path/file access error.
 */
#include "main/store/Module1.h"

#include "main/store/Cp1252.h"
#include "main/store/ErrorReport.h"
#include "platform/paths/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cerrno>

namespace dv {

namespace {
// Error numbers the file routines report, as the callers know them.
constexpr long kFileNotFound = 53;
constexpr long kPermissionDenied = 70;
constexpr long kPathFileAccessError = 75;
constexpr long kPathNotFound = 76;

// The test is on the raw UTF-16 code unit, so nothing outside 65..96 ever counts, accented
// capitals included.
bool isLabelBreakChar(QChar c) { return c.unicode() >= 65 && c.unicode() <= 96; }

// Only the space character is stripped, not tabs or other white space, unlike QString::trimmed.
QString trimBlanks(const QString &s)
{
    qsizetype start = 0, end = s.size();
    while (start < end && s.at(start) == QLatin1Char(' ')) ++start;
    while (end > start && s.at(end - 1) == QLatin1Char(' ')) --end;
    return s.mid(start, end - start);
}

// Trimming comes first so that CaseAndUnderscore never turns edge blanks into underscores: "
// Order Date " with Upper gives "ORDER_DATE".
QString applyCase(const QString &name, CasePreference preference)
{
    return ApplyCase(trimBlanks(name), preference);
}

qsizetype lastSeparator(const QString &fileSpec)
{
    // The scan runs from the end so that the last separator wins: for "C:\data\a.txt" it stops at
    // the backslash before "a.txt".
    for (qsizetype i = fileSpec.size() - 1; i >= 0; --i) {
        const QChar c = fileSpec.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':'))
            return i;
    }
    return -1;
}

// Checks run in a fixed order: a missing folder comes first, then a missing file (read only), then
// permissions, else the general access error. Writing "x.txt" into a folder that does not exist
// gives kPathNotFound.
long errorNumberFor(const QString &fileSpec, bool forWrite)
{
    const QFileInfo info(fileSpec);
    const QFileInfo dir(info.absolutePath());
    if (!dir.isDir()) return kPathNotFound;
    if (!forWrite && !info.exists()) return kFileNotFound;
    if (forWrite ? (!dir.isWritable() || (info.exists() && !info.isWritable())) : !info.isReadable())
        return kPermissionDenied;
    return kPathFileAccessError;
}
} // namespace

QString StringReplace(const QString &text, const QString &oldText, const QString &newText)
{
    if (oldText.isEmpty())
        return text;
    // Built in one pass: replacing in place would move the tail for every hit.
    qsizetype hit = text.indexOf(oldText, 0, Qt::CaseInsensitive);
    if (hit < 0)
        return text;
    QString work;
    // Extra room, a quarter of the text, is reserved only when the replacement is longer; QString
    // grows the buffer itself if more hits need it.
    work.reserve(text.size() + (newText.size() > oldText.size() ? text.size() / 4 : 0));
    qsizetype copied = 0;
    while (hit >= 0) {
        // Pad("it's") traced: the hit is at 2, so "it" is copied and "''" added, copying resumes
        // at 3, no further hit is found, and "s" is appended, giving "it''s".
        work += QStringView(text).sliced(copied, hit - copied);
        work += newText;
        copied = hit + oldText.size();
        hit = text.indexOf(oldText, copied, Qt::CaseInsensitive);
    }
    work += QStringView(text).sliced(copied);
    return work;
}

QString StringReplace(const db::Value &text, const QString &oldText, const QString &newText)
{
    // A Null field yields an empty QString without searching.
    return text.isNull ? QString() : StringReplace(text.text, oldText, newText);
}

QString Pad(const QString &text)
{
    return StringReplace(text, QStringLiteral("'"), QStringLiteral("''"));
}

QString PutSpacesInLabels(const QString &labelCaption)
{
    QString out;
    out.reserve(labelCaption.size() + labelCaption.size() / 4);
    for (qsizetype i = 0; i < labelCaption.size(); ++i) {
        const QChar c = labelCaption.at(i);
        // For "IDs" no blank is added: 'D' follows 'I', which is also in range, and 's' lies
        // outside the range.
        if (i > 0 && isLabelBreakChar(c) && !isLabelBreakChar(labelCaption.at(i - 1)))
            out.append(QLatin1Char(' '));
        out.append(c);
    }
    return out;
}

QString ApplyCase(QStringView name, CasePreference preference)
{
    switch (preference) {
    case CasePreference::Upper: return name.toString().toUpper();
    case CasePreference::Lower: return name.toString().toLower();
    case CasePreference::None:
    case CasePreference::Normal: break;
    }
    return name.toString();
}

QString CaseAndUnderscore(const QString &name, CasePreference preference)
{
    QString cased = applyCase(name, preference);
    cased.replace(QLatin1Char(' '), QLatin1Char('_'));
    return cased;
}

QString CaseAndUnderscore(const QString &name, const GeneratorOptions &options)
{
    return CaseAndUnderscore(name, options.letterCase);
}

QString RemoveBrackets(const QString &name)
{
    QString out = name;
    out.remove(QLatin1Char('['));
    out.remove(QLatin1Char(']'));
    return out;
}

QString RemoveBracketsAndSpaces(const QString &name)
{
    QString out = RemoveBrackets(name);
    out.remove(QLatin1Char(' '));
    out.remove(QLatin1Char('"'));
    out.remove(QLatin1Char('`'));
    return out;
}

QString GetPath(const QString &fileSpec)
{
    const qsizetype i = lastSeparator(fileSpec);
    // For "C:\data\a.txt" this gives "C:\data", and GetFileName gives "a.txt"; for "a.txt" both
    // give "".
    return i < 0 ? QString() : fileSpec.left(i);
}

QString GetFileName(const QString &fileSpec)
{
    const qsizetype i = lastSeparator(fileSpec);
    return i < 0 ? QString() : fileSpec.mid(i + 1);
}

QString OpenFile(const QString &fileSpec, bool *ok)
{
    if (ok) *ok = false;
    QFile file(fileSpec);
    // A directory is refused up front and always reported as the path/file access error, not
    // through errorNumberFor.
    if (QFileInfo(fileSpec).isDir() || !file.open(QIODevice::ReadOnly)) {
        const long number = QFileInfo(fileSpec).isDir() ? kPathFileAccessError
                                                         : errorNumberFor(fileSpec, false);
        ShowStandardError(number, file.errorString() + QStringLiteral(": ") + fileSpec);
        return QString();
    }
    const QByteArray bytes = file.readAll();
    // A read error after a successful open also shows the message and returns "" with *ok left
    // false.
    if (file.error() != QFileDevice::NoError) {
        ShowStandardError(kPathFileAccessError, file.errorString() + QStringLiteral(": ") + fileSpec);
        return QString();
    }
    // *ok becomes true once the bytes are read, before decoding, so the Windows-1252 fallback
    // still counts as success.
    if (ok) *ok = true;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Files written in the target code page (generated sources) are not UTF-8.
    return fromWindows1252(bytes);
}

bool SendDataToFile(const QString &text, const QString &fileSpec, TextEncoding encoding)
{
    // CR LF is always appended, even when the text already ends in a line break.
    const QString content = text + QStringLiteral("\r\n");
    const QByteArray bytes =
        encoding == TextEncoding::Windows1252 ? toWindows1252(content) : content.toUtf8();

    if (QFileInfo(fileSpec).isDir()) {
        ShowStandardError(kPathFileAccessError,
                          QStringLiteral("Path/File access error: ") + fileSpec);
        return false;
    }
    // Written beside the file and renamed over it, never through a link planted in a shared
    // folder; the old file is untouched when anything fails.
    QString error;
    int systemError = 0;
    if (!writeFileSafely(fileSpec, bytes, &error, 0666, &systemError)) {
        // Only missing-path and permission errno values get a number from the disk checks; any
        // other failure reports the general access error.
        const long number = systemError == ENOENT || systemError == EACCES || systemError == EPERM
                                || systemError == EROFS
                                ? errorNumberFor(fileSpec, true)
                                : kPathFileAccessError;
        // With no system error number, the message is the helper's own error text, without the
        // path.
        ShowStandardError(number, systemError == 0 ? error : error + QStringLiteral(": ") + fileSpec);
        return false;
    }
    return true;
}

} // namespace dv
