// Reading and writing Jotwell's files: encodings, line ends, and saves that fail.
#include "FileBytes.h"
#include "apps/jotwell/TextFile.h"
#include "tests/platform/print/PrintTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace dv::jotwell;

namespace {

QByteArray bytes(const char *s, qsizetype n = -1)
{
    // Without n, the text is taken up to its first NUL. With n, embedded NULs are kept, so
    // bytes("a\0b", 3) has three bytes.
    return n < 0 ? QByteArray(s) : QByteArray(s, n);
}

// Lowers the file-size limit of this process, which stops writes even for root.
class FileSizeLimit {
public:
    // Saves the current limits and the SIGXFSZ handler, then lowers only the soft limit. The hard
    // limit stays, which is what lets the destructor raise it back.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the
        // process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);   // fail the write instead of dying
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is restored before the handler, so no write can exceed the lowered limit while
        // the default handler is back in place.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // The limits as they were before the constructor, restored by the destructor.
    rlimit m_old{};
    // The SIGXFSZ handler that was in place before, reinstalled by the destructor.
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

TEST(TextFile, DecodesEncodingAndLineEnd)
{
    const struct {
        QByteArray in;
        QString text;
        TextEncoding encoding;
        bool bom;
        LineEnding ending;
    } cases[] = {
        {bytes(""), QString(), TextEncoding::Utf8, false, LineEnding::CrLf},
        {bytes("one line"), QStringLiteral("one line"), TextEncoding::Utf8, false, LineEnding::CrLf},
        {bytes("a\r\nb\r\n"), QStringLiteral("a\nb\n"), TextEncoding::Utf8, false, LineEnding::CrLf},
        {bytes("a\nb\n"), QStringLiteral("a\nb\n"), TextEncoding::Utf8, false, LineEnding::Lf},
        {bytes("a\rb\r"), QStringLiteral("a\nb\n"), TextEncoding::Utf8, false, LineEnding::Cr},
        {bytes("a\r\nb\nc\n"), QStringLiteral("a\nb\nc\n"), TextEncoding::Utf8, false, LineEnding::Lf},
        {bytes("\xEF\xBB\xBFh\xC3\xA9\xC2\xA0!"), QStringLiteral(u"h\u00E9\u00A0!"), TextEncoding::Utf8, true, LineEnding::CrLf},
        {bytes("a\0b", 3), QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b"), TextEncoding::Utf8, false, LineEnding::CrLf},
        {bytes("caf\xE9\r\n"), QStringLiteral(u"caf\u00E9\n"), TextEncoding::Latin1, false, LineEnding::CrLf},
        {bytes("bad \xC3\x28"), QStringLiteral(u"bad \u00C3("), TextEncoding::Latin1, false, LineEnding::CrLf},
        {bytes("\xED\xA0\x80"), QStringLiteral(u"\u00ED\u00A0\u0080"), TextEncoding::Latin1, false, LineEnding::CrLf},   // encoded surrogate
        {bytes("\xC0\xAF"), QStringLiteral(u"\u00C0\u00AF"), TextEncoding::Latin1, false, LineEnding::CrLf},              // overlong "/"
        {bytes("\xEF\xBB\xBF\xFF"), QStringLiteral(u"\u00EF\u00BB\u00BF\u00FF"), TextEncoding::Latin1, false, LineEnding::CrLf},
    };
    // The case index goes into the trace so that a failure names the row.
    int i = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(i++);
        const DecodedText d = decodeText(c.in);
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(d.format.encoding, c.encoding);
        EXPECT_EQ(d.format.byteOrderMark, c.bom);
        EXPECT_EQ(d.format.lineEnding, c.ending);
    }
}

TEST(TextFile, WritesBackTheSameBytesPlusOneLineEnd)
{
    QByteArray everyByte;
    // Unlike the window test, this includes byte 0.
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            everyByte.append(char(b));
    // A binary file: every byte value, lone CRs and LFs among CR LF lines.
    QByteArray binary;
    // 1024 bytes from a fixed arithmetic pattern, so the input is the same on every run.
    for (int b = 0; b < 1024; ++b)
        binary.append(char((b * 37 + b / 7) & 0xFF));
    binary += "\r\nline\r\nlone\rcr\r\n\r\r\n\n\rend";
    const struct {
        QByteArray file;
        QByteArray lineEnd;
    } cases[] = {
        {bytes("first\r\nsecond"), bytes("\r\n")},
        {bytes("first\nsecond\n"), bytes("\n")},
        {bytes("first\rsecond"), bytes("\r")},
        {bytes("\xEF\xBB\xBF\xE2\x82\xAC 5\r\n"), bytes("\r\n")},
        {everyByte + "\r\n" + everyByte, bytes("\r\n")},
        {everyByte + "\n" + everyByte, bytes("\n")},
        {bytes("a\r\nb\rc\r\nd\r\n"), bytes("\r\n")},         // a lone CR among CR LF lines
        {bytes("a\nb\r\nc\rd\n\n"), bytes("\n")},               // all three kinds
        {bytes("\r\r\n\n\r"), bytes("\r")},
        {binary, bytes("\r")},   // lone CRs are its most frequent line end
    };
    int i = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(i++);
        DecodedText d = decodeText(c.file);
        // The per-line list from decoding is passed back, so each existing break keeps its own
        // bytes. Only the appended end uses the format's line end.
        EXPECT_EQ(encodeText(d.text, d.format, d.lineEnds).toHex(' '), (c.file + c.lineEnd).toHex(' '));
    }
}

TEST(TextFile, MixedLineEndsAreListedPerLine)
{
    using E = LineEnding;
    const DecodedText d = decodeText(bytes("a\r\nb\rc\r\nd\ne"));
    EXPECT_EQ(d.text, QStringLiteral("a\nb\nc\nd\ne"));
    EXPECT_EQ(d.format.lineEnding, E::CrLf);
    // One entry per line break, in order. The last line "e" has no break, so there are four
    // entries.
    EXPECT_EQ(d.lineEnds, (LineEnds{E::CrLf, E::Cr, E::CrLf, E::Lf}));
    // One kind throughout needs no list.
    EXPECT_TRUE(decodeText(bytes("a\r\nb\r\n")).lineEnds.isEmpty());
    EXPECT_TRUE(decodeText(bytes("a\nb\n")).lineEnds.isEmpty());
    // Breaks beyond the list (lines the user added) take the format's line end.
    TextFormat format;
    // The default format uses CR LF. Breaks 1 and 2 take Cr and Lf from the list. Break 3 and the
    // final line end take CR LF, which gives "1\r2\n3\r\n4\r\n".
    EXPECT_EQ(encodeText(QStringLiteral("1\n2\n3\n4"), format, {E::Cr, E::Lf}), bytes("1\r2\n3\r\n4\r\n"));
}

TEST(TextFile, SeparatorsTheEditorTurnsIntoBreaksAreNamed)
{
    // NUL, control characters and U+FFFC produce no message.
    EXPECT_TRUE(unkeptContent(QString(QStringLiteral("binary")) + QChar(0) + QChar(1) + QChar(0xFFFC)).isEmpty());
    for (char16_t c : {u'\u2029', u'\uFDD0', u'\uFDD1'}) {
        // Each separator appears twice, so the message starts with the count 2.
        const QString said = unkeptContent(QStringLiteral("a") + QChar(c) + QStringLiteral("b") + QChar(c));
        EXPECT_TRUE(said.startsWith(QStringLiteral("2 paragraph or frame separator"))) << said.toStdString();
    }
}

TEST(TextFile, TextLatin1CannotHoldIsWrittenAsUtf8)
{
    DecodedText d = decodeText(bytes("caf\xE9"));
    ASSERT_EQ(d.format.encoding, TextEncoding::Latin1);
    // The added euro sign cannot be written in Latin-1.
    const QByteArray out = encodeText(d.text + QStringLiteral(u" \u20AC3"), d.format);
    EXPECT_EQ(out, bytes("caf\xC3\xA9 \xE2\x82\xAC" "3\r\n"));
    // encodeText changes the passed format in place to UTF-8, so later saves stay UTF-8.
    EXPECT_EQ(d.format.encoding, TextEncoding::Utf8);
}

TEST(TextFile, LoadReportsMissingAndUnreadable)
{
    constexpr qint64 kLimit = 1 << 20;
    QTemporaryDir dir;
    EXPECT_EQ(loadTextFile(dir.filePath(QStringLiteral("absent.txt")), kLimit).status, LoadResult::Status::NotFound);
    // An empty path is reported as not found, not as an error.
    EXPECT_EQ(loadTextFile(QString(), kLimit).status, LoadResult::Status::NotFound);
    const LoadResult folder = loadTextFile(dir.path(), kLimit);
    // A folder fails, and the failure comes with a message.
    EXPECT_EQ(folder.status, LoadResult::Status::Failed);
    EXPECT_FALSE(folder.error.isEmpty());

    const QString path = dir.filePath(QStringLiteral("a.txt"));
    dvtest::writeAll(path, bytes("x\ny"));
    const LoadResult ok = loadTextFile(path, kLimit);
    ASSERT_EQ(ok.status, LoadResult::Status::Loaded);
    EXPECT_EQ(ok.content.text, QStringLiteral("x\ny"));
    // Through a link the file itself is opened.
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    // The link only points at a.txt, so the matching text shows the target was read.
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_EQ(loadTextFile(link, kLimit).content.text, QStringLiteral("x\ny"));
}

TEST(TextFile, OnlyRegularFilesThatFitAreOpened)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // Creates a named pipe with no writer, so opening it for reading would block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << std::strerror(errno);
    const QString big = dir.filePath(QStringLiteral("big.txt"));
    // 3000 bytes against a limit of 2999 is one byte too many.
    dvtest::writeAll(big, QByteArray(3000, 'x'));
    const struct {
        const char *name;
        QString path;
        qint64 limit;
        const char *says;
    } cases[] = {
        {"named pipe", fifo, 1 << 20, "is not a regular file"},
        {"endless device", QStringLiteral("/dev/zero"), 1 << 20, "is not a regular file"},
        {"empty device", QStringLiteral("/dev/null"), 1 << 20, "is not a regular file"},
        {"too large", big, 2999, "is too large to edit"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A pipe without a writer would block the open for good: give up after a while
        // and release it by opening the other end.
        auto load = std::async(std::launch::async, [&] { return loadTextFile(c.path, c.limit); });
        if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Opening the pipe's write end lets the blocked read-open return, so get() below can
            // finish.
            QFile writer(fifo);
            writer.open(QIODevice::WriteOnly);
            writer.close();
            ADD_FAILURE() << "the open blocked";
        }
        const LoadResult r = load.get();
        EXPECT_EQ(r.status, LoadResult::Status::Failed);
        EXPECT_TRUE(r.error.contains(QLatin1String(c.says))) << r.error.toStdString();
        // The error names the file as well as the reason.
        EXPECT_TRUE(r.error.contains(QFileInfo(c.path).fileName())) << r.error.toStdString();
    }
    // At the limit it still opens.
    EXPECT_EQ(loadTextFile(big, 3000).status, LoadResult::Status::Loaded);
}

TEST(TextFile, TheSizeLimitFollowsTheMemory)
{
    // Well above the 50 MB a test opens, on any machine with a few gigabytes free.
    EXPECT_GE(editableFileLimit(qint64(2) << 30), qint64(100) << 20);
    // Four times the memory gives exactly four times the limit.
    EXPECT_EQ(editableFileLimit(qint64(8) << 30), 4 * editableFileLimit(qint64(2) << 30));
    // Negative memory gives a limit of 0.
    EXPECT_EQ(editableFileLimit(-1), 0);
    EXPECT_GT(availableMemory(), 0);
}

TEST(TextFile, SaveCreatesAndReplaces)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.txt"));
    SaveResult r = saveTextFile(path, QStringLiteral("a\nb"), TextFormat());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(dvtest::readAll(path), bytes("a\r\nb\r\n"));
    r = saveTextFile(path, QStringLiteral("c"), TextFormat());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(dvtest::readAll(path), bytes("c\r\n"));
    // Only the target remains, with no temporary file left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("new.txt")});
}

TEST(TextFile, FailedSaveLeavesTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    // 1. The write itself fails half-way (file-size limit, effective for root as well).
    const QString path = dir.filePath(QStringLiteral("keep.txt"));
    dvtest::writeAll(path, bytes("old content\r\n"));
    SaveResult r;
    {
        // The scope restores the size limit before the checks and the later cases.
        FileSizeLimit limit(64 * 1024);
        // 1 MiB of text against a 64 KiB limit, so the write fails partway through.
        r = saveTextFile(path, QString(1024 * 1024, QLatin1Char('x')), TextFormat());
    }
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("keep.txt"))) << r.error.toStdString();
    // What the system said, not "Unknown error".
    EXPECT_TRUE(r.error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << r.error.toStdString();
    EXPECT_EQ(dvtest::readAll(path), bytes("old content\r\n"));
    // The only entry is keep.txt, so the partial write left no temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});   // no leftovers

    // 2. The file cannot even be created: its parent is a regular file.
    const QString impossible = path + QStringLiteral("/child.txt");
    r = saveTextFile(impossible, QStringLiteral("text"), TextFormat());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("child.txt")));
    EXPECT_EQ(dvtest::readAll(path), bytes("old content\r\n"));

    // 3. The name belongs to a folder.
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    dvtest::writeAll(folder + QStringLiteral("/inside.txt"), bytes("inside"));
    // A folder as the target fails, and the files inside it are left alone.
    r = saveTextFile(folder, QStringLiteral("text"), TextFormat());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(dvtest::readAll(folder + QStringLiteral("/inside.txt")), bytes("inside"));
}
