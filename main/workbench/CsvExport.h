// Writing a statement's whole result to a CSV file (RFC 4180: fields holding the separator, a
// quote or a line break are quoted with the quote doubled, records end in CR LF), UTF-8, a heading
// record first. A Null is an empty field and an empty text is "" so the two stay apart on reading.
// The rows stream from the statement's own cursor straight to the file: memory stays flat however
// long the result. The file appears whole or not at all: the rows go to a new file beside it
// that replaces the name only when the last row is written.
#pragma once

#include "platform/dataaccess/Db.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>

namespace dv::wb {

struct CsvSeparator {
    char16_t character;
    const char *caption;
};
// The separators offered, the first the default.
inline constexpr CsvSeparator kCsvSeparators[] = {
    {u',', "Comma (,)"}, {u';', "Semicolon (;)"}, {u'\t', "Tab"}, {u'|', "Vertical bar (|)"}};

// One field appended to `out` in UTF-8, quoted where the reader needs it.
void AppendCsvField(QByteArray &out, const QString &text, QChar separator, bool isNull = false);
// A whole record, fields joined by the separator, ending in CR LF.
QByteArray CsvRecord(const QStringList &cells, QChar separator);

// The grid's rows under their headings, TAB between cells and CR LF after each row, for the
// clipboard: a cell holding a TAB, a line break or a quote is quoted the same way, which is what
// spreadsheets read back.
QString TabSeparatedWithHeadings(const QStringList &headings, const QList<QStringList> &rows);

struct CsvExportResult {
    qint64 rows = 0;        // data rows written
    bool cancelled = false;
    long errorNumber = 0;   // 0 when no error; the data layer's numbers, or 0 with errorText for a file error
    QString errorText;
    bool ok() const { return !cancelled && errorNumber == 0 && errorText.isEmpty(); }
};

// Runs `statement` on the connection and writes every row to `path`. `stop` is checked between
// rows (the caller also cancels the connection to end a long wait on the server); `rowsWritten`,
// when given, is kept up to date for a progress display. Nothing is left at `path` unless the
// export succeeds; an existing file there is replaced only then, and a name that is a link or
// another user's file is refused.
CsvExportResult ExportCsv(db::Connection &connection, const QString &statement, const QString &path,
                          QChar separator, const std::atomic<bool> &stop,
                          std::atomic<qint64> *rowsWritten = nullptr);

} // namespace dv::wb
