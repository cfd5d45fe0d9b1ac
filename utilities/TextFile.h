// Reading and writing Jotwell's text files.
//
// Files are read as UTF-8; a file whose bytes are not valid UTF-8 is read as Latin-1, which
// keeps every byte, and is written back the same way. The editor works with "\n" line
// breaks; the file's own line end (CR LF, LF or CR) is remembered and used again on save.
// A save writes the text followed by one line end and replaces the file only once the new
// content is completely on disk.
#pragma once

#include <QByteArray>
#include <QString>

namespace dv::jotwell {

enum class TextEncoding { Utf8, Latin1 };
enum class LineEnding { CrLf, Lf, Cr };

struct TextFormat {
    TextEncoding encoding = TextEncoding::Utf8;
    bool byteOrderMark = false;
    LineEnding lineEnding = LineEnding::CrLf;
    bool operator==(const TextFormat &) const = default;
};

struct DecodedText {
    QString text;        // "\n" line breaks
    TextFormat format;
};

DecodedText decodeText(const QByteArray &bytes);

// The text followed by one line end, in the format. A text with characters Latin-1 cannot
// hold is written as UTF-8 instead (format is updated), so nothing typed is lost.
QByteArray encodeText(const QString &text, TextFormat &format);

struct LoadResult {
    enum class Status { Loaded, NotFound, Failed };
    Status status = Status::Failed;
    DecodedText content;
    QString error;       // Failed: a message for the user
};
LoadResult loadTextFile(const QString &path);

struct SaveResult {
    bool ok = false;
    TextFormat format;   // as written
    QString error;       // !ok: a message for the user
};
SaveResult saveTextFile(const QString &path, const QString &text, const TextFormat &format);

} // namespace dv::jotwell
