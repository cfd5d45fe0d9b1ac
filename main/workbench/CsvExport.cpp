/*
 * Turns text into quoted CSV fields and records, and streams a statement's result set into a file.
 * ExportCsv checks the target name and opens a PendingFile, a hidden file made beside the target.
 * It then fills a byte buffer record by record and writes the buffer out each time it reaches
 * kFlushBytes. On success it writes the remainder and commits, which fixes permissions, syncs,
 * closes, rechecks the name and renames over the target. PendingFile's destructor removes its file
 * whenever commit did not succeed, so a cancel, a database error or a failed write leaves nothing
 * at the target. TabSeparatedWithHeadings uses the same field quoting with TAB for clipboard text.
 */
#include "main/workbench/CsvExport.h"

#include "main/workbench/ExecuteRules.h"
#include "platform/paths/SafeFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dv::wb {

namespace {

// Any of these characters would split the field or end the record on reading. A comma in a
// semicolon-separated export, for example, needs no quotes.
bool NeedsQuotes(const QString &text, QChar separator)
{
    for (const QChar c : text)
        if (c == separator || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    return false;
}

// A file written beside the target under a fresh name, renamed over the target when complete.
class PendingFile {
public:
    // mkostemp replaces the six X's of m_temp in place and creates the file exclusively, so m_temp
    // ends up holding the real name that commit and the destructor use. Keeping it in the target's
    // directory keeps the later rename on one file system.
    explicit PendingFile(const QString &path) : m_path(path)
    {
        const QFileInfo target(path);
        m_temp = (target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"))
                     .toLocal8Bit();
        m_fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
        // Tracked apart from m_fd because commit gives up the descriptor before renaming, and a
        // failed rename must still lead to the file's removal.
        m_created = m_fd >= 0;
        if (!m_created) m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    // Closes a descriptor still open after an abandoned export. It removes the file unless commit
    // renamed it onto the target.
    ~PendingFile()
    {
        if (m_fd >= 0) ::close(m_fd);
        if (m_created && !m_committed) ::unlink(m_temp.constData());
    }
    bool isOpen() const { return m_fd >= 0; }
    const QString &error() const { return m_error; }

    // Loops over partial writes and retries on EINTR. Any other failure returns false and leaves
    // the buffer as it was; on success the buffer is emptied for the next batch of rows.
    bool write(QByteArray &buffer)
    {
        qsizetype done = 0;
        while (done < buffer.size()) {
            const ssize_t n = ::write(m_fd, buffer.constData() + done, size_t(buffer.size() - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                m_error = QString::fromLocal8Bit(std::strerror(errno));
                return false;
            }
            done += n;
        }
        buffer.clear();
        return true;
    }

    // The mode is set and the data synced before the rename, so the target name never shows a file
    // with mkostemp's private mode or with data not yet on disk. lstat does not follow a link: an
    // existing regular file at 0640 keeps 0640, while a new name or a link gets 0644.
    bool commit()
    {
        // An existing file keeps its permission bits; a new one is readable by others as files are.
        struct stat st {};
        const QByteArray target = m_path.toLocal8Bit();
        const mode_t mode = ::lstat(target.constData(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 0777) : 0644;
        if (::fchmod(m_fd, mode) != 0 || ::fsync(m_fd) != 0 || ::close(m_fd) != 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            // The descriptor is dropped even when close failed, so the destructor never closes it
            // twice; m_committed stays false and the file is still removed.
            m_fd = -1;
            return false;
        }
        m_fd = -1;
        // Checked again at the end: a name planted while the rows were written is refused too.
        const QString unsafe = unsafeTargetReason(m_path);
        if (!unsafe.isEmpty()) {
            m_error = unsafe;
            return false;
        }
        // rename replaces the target in one step, so a reader sees either the old file or the
        // whole new one.
        if (::rename(m_temp.constData(), target.constData()) != 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        m_committed = true;
        return true;
    }

private:
    QString m_path;
    QByteArray m_temp;
    int m_fd = -1;
    bool m_created = false;
    bool m_committed = false;
    QString m_error;
};

// Bounds the buffered bytes between writes, so memory does not grow with the row count; the
// reserve of 64 KiB more leaves room for the row that crosses the limit.
constexpr qsizetype kFlushBytes = 256 * 1024;

} // namespace

void AppendCsvField(QByteArray &out, const QString &text, QChar separator, bool isNull)
{
    // Null adds nothing and reads back as an empty field, while empty text becomes "" so the two
    // stay distinct. Example: a"b with ',' becomes "a""b".
    if (isNull) return;
    if (text.isEmpty()) {
        out.append("\"\"", 2);
        return;
    }
    if (!NeedsQuotes(text, separator)) {
        out.append(text.toUtf8());
        return;
    }
    out.append('"');
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    out.append(doubled.toUtf8());
    out.append('"');
}

QByteArray CsvRecord(const QStringList &cells, QChar separator)
{
    QByteArray out;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // The separator may take more than one byte in UTF-8, so it is encoded rather than
        // appended as one char.
        if (i) out.append(QString(separator).toUtf8());
        AppendCsvField(out, cells.at(i), separator);
    }
    out.append("\r\n", 2);
    return out;
}

QString TabSeparatedWithHeadings(const QStringList &headings, const QList<QStringList> &rows)
{
    const QChar tab(u'\t');
    // Headings go through CsvRecord, so an empty heading is written as "".
    QByteArray out = CsvRecord(headings, tab);
    for (const QStringList &row : rows) {
        QByteArray line;
        for (qsizetype i = 0; i < headings.size(); ++i) {
            if (i) line.append('\t');
            // value() reads a missing cell as empty, and cells beyond the headings' count are
            // dropped, so each line has exactly one field per heading.
            const QString cell = row.value(i);
            // An empty grid cell is copied as nothing, not as "".
            if (!cell.isEmpty()) AppendCsvField(line, cell, tab);
        }
        out.append(line).append("\r\n", 2);
    }
    return QString::fromUtf8(out);
}

CsvExportResult ExportCsv(db::Connection &connection, const QString &statement, const QString &path,
                          QChar separator, const std::atomic<bool> &stop, std::atomic<qint64> *rowsWritten)
{
    CsvExportResult r;
    // Checked before anything is created, so a refused name leaves no hidden file either.
    const QString unsafe = unsafeTargetReason(path);
    if (!unsafe.isEmpty()) {
        r.errorText = unsafe;
        return r;
    }
    PendingFile file(path);
    if (!file.isOpen()) {
        r.errorText = file.error();
        return r;
    }
    const QByteArray sep = QString(separator).toUtf8();
    // A db::Error thrown while opening, reading or closing lands in the catch below, and the
    // PendingFile destructor then removes the partial file.
    try {
        std::unique_ptr<db::Recordset> rs = connection.openRecordset(statement);
        QStringList headings;
        for (const QString &name : rs->fieldNames()) headings << ResultHeading(name, statement);
        QByteArray buffer = CsvRecord(headings, separator);
        buffer.reserve(kFlushBytes + 64 * 1024);
        const int fields = rs->fieldCount();
        while (!rs->eof()) {
            // Checked before each row. Breaking still closes the recordset, and returning without
            // commit removes the partial file.
            if (stop.load(std::memory_order_relaxed)) {
                r.cancelled = true;
                break;
            }
            for (int i = 0; i < fields; ++i) {
                if (i) buffer.append(sep);
                const db::Value v = rs->value(i);
                AppendCsvField(buffer, v.text, separator, v.isNull);
            }
            buffer.append("\r\n", 2);
            ++r.rows;
            // Counts rows placed in the buffer, which may not yet be on disk.
            if (rowsWritten) rowsWritten->store(r.rows, std::memory_order_relaxed);
            if (buffer.size() >= kFlushBytes && !file.write(buffer)) {
                r.errorText = file.error();
                return r;
            }
            rs->moveNext();
        }
        rs->close();
        if (r.cancelled) return r;
        // Writes at least the heading record, even for an empty result. A failure here leaves
        // errorNumber at 0 with errorText set, which marks it as a file error.
        if (!file.write(buffer) || !file.commit()) r.errorText = file.error();
    } catch (const db::Error &e) {
        // Cancelling the connection can surface as a driver error, so a cancel number, or the stop
        // flag already set, counts as a cancellation rather than an error.
        if (e.number() == db::kCancelled || stop.load())
            r.cancelled = true;
        else {
            r.errorNumber = e.number();
            r.errorText = e.description();
        }
    }
    return r;
}

} // namespace dv::wb
