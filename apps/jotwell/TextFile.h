// Reading and writing Jotwell's text files.
//
// Files are read as UTF-8; a file whose bytes are not valid UTF-8 is read as Latin-1, which
// keeps every byte, and is written back the same way. The editor works with "\n" line
// breaks; the line end of every line (CR LF, LF or a lone CR) is remembered and written
// again on save, new lines taking the file's most frequent one. A save writes the text
// followed by one line end and replaces the file only once the new content is completely
// on disk. Only regular files are opened, and only those that fit in memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace dv::jotwell {

enum class TextEncoding { Utf8, Latin1 };
enum class LineEnding { CrLf, Lf, Cr };

struct TextFormat {
    TextEncoding encoding = TextEncoding::Utf8;
    bool byteOrderMark = false;
    LineEnding lineEnding = LineEnding::CrLf;
    bool operator==(const TextFormat &) const = default;
};

// Line end of each line break of a text, in order; empty when every one is the format's.
using LineEnds = QVector<LineEnding>;

struct DecodedText {
    QString text;        // "\n" line breaks
    TextFormat format;   // lineEnding: the most frequent one
    LineEnds lineEnds;   // a file that mixes them: one per "\n" of text
};

DecodedText decodeText(const QByteArray &bytes);

// The text followed by one line end, in the format; the i-th "\n" is written as
// lineEnds[i] where given, else as the format's line end. A text with characters Latin-1
// cannot hold is written as UTF-8 instead (format is updated), so nothing typed is lost.
QByteArray encodeText(const QString &text, TextFormat &format, const LineEnds &lineEnds = {});

// What of a decoded text the editor cannot hold as it is (paragraph and frame separators
// become line breaks there), for the user; empty when everything is kept. NUL and other
// control characters are kept.
QString unkeptContent(const QString &text);

// The largest file the editor takes: a fraction of the memory available, since a text
// takes many times its file size once it is laid out in the editor.
qint64 editableFileLimit(qint64 availableMemory);
// Memory this process may still use: MemAvailable, lowered by an address-space limit.
qint64 availableMemory();

struct LoadResult {
    enum class Status { Loaded, NotFound, Failed };
    Status status = Status::Failed;
    DecodedText content;
    QString error;       // Failed: a message for the user
};
// maxBytes: larger files are refused (Failed, with a message that says so).
LoadResult loadTextFile(const QString &path, qint64 maxBytes);

struct SaveResult {
    bool ok = false;
    TextFormat format;   // as written
    QString error;       // !ok: a message for the user
};
SaveResult saveTextFile(const QString &path, const QString &text, const TextFormat &format,
                        const LineEnds &lineEnds = {});

} // namespace dv::jotwell
