/*
 * Unit tests for the store helpers: text replacement and quoting, label spacing, bracket removal,
 * splitting a file path, the Windows-1252 encoder, and reading and writing whole files. The file
 * tests run in a fresh QTemporaryDir through the FileRoutines fixture. Failure cases install
 * RecordingErrors so the standard-error numbers can be checked in the order they are raised. Each
 * write test also checks what is left on disk: the old content, the permissions, and whether any
 * stray temporary file remains.
 */
#include "FileBytes.h"
#include "main/store/Cp1252.h"
#include "main/store/ErrorReport.h"
#include "main/store/Module1.h"

#include <gtest/gtest.h>

#include "ChildRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace dv;

namespace {

// One row per call: the input text, the search text, the replacement text, and the expected
// result.
struct Case3 { const char *a, *b, *c, *expected; };

// Records what the standard error hook receives while a test runs.
class RecordingErrors : public UserMessages {
public:
    // Installs itself as the active handler and keeps the one it replaced, so instances must be
    // destroyed in reverse order of creation.
    RecordingErrors() : m_previous(setUserMessages(this)) {}
    ~RecordingErrors() override { setUserMessages(m_previous); }
    void standardError(long n, const QString &d) override
    {
        numbers << n;
        texts << d;
    }
    void message(const QString &) override {}
    bool askYesNo(const QString &) override { return false; }
    QList<long> numbers;
    QStringList texts;

private:
    UserMessages *m_previous;
};

} // namespace

TEST(StringReplace, CaseInsensitiveLeftToRightResumingAfterInsert)
{
    const Case3 cases[] = {
        {"Hello World", "world", "There", "Hello There"},
        {"aaa", "a", "aa", "aaaaaa"},               // would loop forever without resuming after the insert
        {"abcABCabc", "B", "", "acACac"},
        {"Mississippi", "SS", "ss-", "Miss-iss-ippi"},
        {"O'Neil's", "'", "''", "O''Neil''s"},
        {"SELECT x", "select", "SELECT", "SELECT x"},
        {"no hit", "zz", "y", "no hit"},
        {"", "a", "b", ""},
        {"keep", "", "x", "keep"},                  // an empty search text changes nothing
    };
    for (const auto &c : cases)
        EXPECT_EQ(StringReplace(QString::fromUtf8(c.a), QString::fromUtf8(c.b), QString::fromUtf8(c.c)),
                  QString::fromUtf8(c.expected)) << c.a << " / " << c.b;
}

// A null field value gives a null QString instead of failing, and a non-null value is matched
// case-insensitively ("A" finds every 'a').
TEST(StringReplace, NullFieldGivesEmptyText)
{
    EXPECT_EQ(StringReplace(db::Value::null(), "a", "b"), QString());
    EXPECT_EQ(StringReplace(db::Value::of("banana"), "A", "o"), QString("bonono"));
}

TEST(Pad, DoublesEverySingleQuoteWithoutLengthLimit)
{
    EXPECT_EQ(Pad("O'Neil"), QString("O''Neil"));
    EXPECT_EQ(Pad("''"), QString("''''"));
    EXPECT_EQ(Pad("plain"), QString("plain"));

    // 100000 quotes must come back as exactly 200000 characters, which shows that no length cap
    // truncates the doubled text.
    const QString big = QString(100000, QChar('\''));
    const QString padded = Pad(big);
    EXPECT_EQ(padded.size(), 200000);
    EXPECT_EQ(padded.count(QChar('\'')), 200000);

    const QString longText = QString(99999, QChar('x')) + "'";
    EXPECT_EQ(Pad(longText), QString(99999, QChar('x')) + "''");
}

// A blank goes before a character in the code range 65–96 only when the character before it is
// outside that range, so a run such as "VBL" or "ID" stays joined and the first character never
// gets one.
TEST(PutSpacesInLabels, BlankBeforeRunOfCodes65To96)
{
    const struct { const char *in, *out; } cases[] = {
        {"CustomerID", "Customer ID"},
        {"ID", "ID"},
        {"CustomerName", "Customer Name"},
        {"DatabaseFileSpec", "Database File Spec"},
        {"VBLibraryRoutineName", "VBLibrary Routine Name"},
        {"customer", "customer"},
        {"Order_Details", "Order _Details"},        // '_' is in the range, so 'D' follows it directly
        {"x[y]", "x [y ]"},
        {"abc DEF", "abc  DEF"},                   // a blank is outside the range
        {"A", "A"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PutSpacesInLabels(c.in), QString(c.out)) << c.in;
}

TEST(NameForms, RemoveBracketsAndSpaces)
{
    EXPECT_EQ(RemoveBrackets("[Order Details]"), QString("Order Details"));
    // Brackets are removed wherever they appear, not just at the two ends.
    EXPECT_EQ(RemoveBrackets("[a]]b["), QString("ab"));
    EXPECT_EQ(RemoveBracketsAndSpaces("[Order Details]"), QString("OrderDetails"));
    EXPECT_EQ(RemoveBracketsAndSpaces(" [My  Table] "), QString("MyTable"));
    EXPECT_EQ(RemoveBracketsAndSpaces("Plain"), QString("Plain"));
}

// ':' also counts as a separator ("C:file" gives "C" and "file"), and a spec with no separator
// gives empty text for both parts.
TEST(FileSpec, PathAndFileNameSplitAtLastSeparator)
{
    const struct { const char *spec, *path, *name; } cases[] = {
        {"C:\\dir\\file.txt", "C:\\dir", "file.txt"},
        {"/home/u/a.txt", "/home/u", "a.txt"},
        {"a\\b/c", "a\\b", "c"},
        {"C:file", "C", "file"},
        {"/x", "", "x"},
        {"dir/", "dir", ""},
        {"file.txt", "", ""},                      // no separator: "" for both
        {"", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GetPath(c.spec), QString(c.path)) << c.spec;
        EXPECT_EQ(GetFileName(c.spec), QString(c.name)) << c.spec;
    }
}

// Each test gets its own temporary directory, which is deleted when the test ends.
class FileRoutines : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const char *name) const { return dir.filePath(name); }
};

TEST_F(FileRoutines, SendDataToFileAppendsCrLfAndReplacesTheFile)
{
    const QString path = file("out.txt");
    dvtest::writeAll(path, QByteArray(500, 'z'));
    // Non-default permission bits, so the test can tell whether the replaced file keeps them.
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, mode));
    ASSERT_TRUE(SendDataToFile("line 1\r\nline 2", path));
    EXPECT_EQ(dvtest::readAll(path), QByteArray("line 1\r\nline 2\r\n"));
    // The User flags mirror the Owner flags for the running user, so they are masked out before
    // the result is compared with the bits that were set.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser), mode);

    ASSERT_TRUE(SendDataToFile(QString::fromUtf8("é€"), path));
    // Without an encoding argument, the text is written as UTF-8: é is two bytes and € is three.
    EXPECT_EQ(dvtest::readAll(path), QByteArray("\xC3\xA9\xE2\x82\xAC\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"});   // no temp left
}

TEST_F(FileRoutines, SendDataToFileWritesWindows1252)
{
    const QString path = file("gen.asp");
    ASSERT_TRUE(SendDataToFile(QString::fromUtf8("€ é Œ ™ ÿ 中 😀"), path, TextEncoding::Windows1252));
    // Characters with no Windows-1252 byte become '?', and the emoji, which is a surrogate pair in
    // the QString, becomes a single '?'.
    EXPECT_EQ(dvtest::readAll(path), QByteArray("\x80 \xE9 \x8C \x99 \xFF ? ?\r\n"));

    // Reading it back: not UTF-8, so the Windows-1252 reading applies.
    bool ok = false;
    EXPECT_EQ(OpenFile(path, &ok), QString::fromUtf8("€ é Œ ™ ÿ ? ?\r\n"));
    EXPECT_TRUE(ok);
}

TEST(Cp1252, EveryByteRoundTripsThroughUnicode)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    // All 256 byte values must survive the round trip, including bytes like 0x81 that map to the
    // C1 code point of the same value.
    EXPECT_EQ(toWindows1252(fromWindows1252(all)), all);
    EXPECT_EQ(fromWindows1252("\x80\x9F\x81"), QString::fromUtf8("€Ÿ") + QChar(0x81));
    EXPECT_EQ(toWindows1252(QString(QChar(0x0100))), QByteArray("?"));
}

// ASCII and Latin-1 texts take a bulk path; a C1 control or a character beyond Latin-1 anywhere
// (also past the last group of four) must still go through the table.
TEST(Cp1252, BulkPathsGiveTheTableBytes)
{
    // 27 characters is six groups of four plus three, so each appended character lands past the
    // last full group.
    const QString ascii = QStringLiteral("<%   'beginning of code\r\n");   // 27 characters
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {ascii, ascii.toLatin1()},
        {ascii + QChar(0xE9), ascii.toLatin1() + "\xE9"},
        {ascii + QChar(0x20AC), ascii.toLatin1() + "\x80"},
        {QChar(0x0080) + ascii, "?" + ascii.toLatin1()},
        {ascii + QChar(0x0081), ascii.toLatin1() + "\x81"},
        {ascii + QChar(0x0100) + QChar(0xFF), ascii.toLatin1() + "?\xFF"},
        {QString(), QByteArray()},
    };
    for (const auto &c : cases) EXPECT_EQ(toWindows1252(c.text), c.bytes) << c.text.toStdString();
}

TEST_F(FileRoutines, OpenFileReadsUtf8WholeFile)
{
    const QString path = file("in.txt");
    const QByteArray bytes = QString::fromUtf8("first\r\nzweite Zeile ü\r\n\r\nlast").toUtf8();
    dvtest::writeAll(path, bytes);
    bool ok = false;
    EXPECT_EQ(OpenFile(path, &ok), QString::fromUtf8(bytes));
    EXPECT_TRUE(ok);
}

// The three failures below must raise errors 53, 76 and 75 in that order, and only the first is
// checked for the file name in its text.
TEST_F(FileRoutines, FailuresShowTheStandardErrorAndReturnFalse)
{
    RecordingErrors errors;
    bool ok = true;
    EXPECT_EQ(OpenFile(file("missing.txt"), &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(SendDataToFile("x", file("no/such/dir/out.txt")));

    // A directory where the file should be: nothing is replaced.
    QDir(dir.path()).mkdir("taken");
    dvtest::writeAll(file("taken/keep.txt"), "keep");
    // The target path is an existing directory, so the write must fail without touching what is
    // inside it.
    EXPECT_FALSE(SendDataToFile("x", file("taken")));
    EXPECT_EQ(dvtest::readAll(file("taken/keep.txt")), QByteArray("keep"));

    ASSERT_EQ(errors.numbers.size(), 3);
    EXPECT_EQ(errors.numbers.at(0), 53);
    EXPECT_EQ(errors.numbers.at(1), 76);
    EXPECT_EQ(errors.numbers.at(2), 75);
    EXPECT_TRUE(errors.texts.at(0).contains("missing.txt"));
}

TEST_F(FileRoutines, FailedWriteLeavesTheOldFile)
{
    // The write fails half-way (file-size limit); the old content must survive.
    const QString path = file("old.txt");
    dvtest::writeAll(path, "old content");
    RecordingErrors errors;

    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that going over the limit makes the write fail instead of ending the
    // test process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // 64 bytes is far below the 4096 characters written, so the write always stops part-way.
    limited.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = SendDataToFile(QString(4096, QChar('n')), path);
    // The limit and the handler are restored before any assertion, so gtest output and later tests
    // are not affected.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(errors.numbers.size(), 1);
    EXPECT_EQ(dvtest::readAll(path), QByteArray("old content"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.txt"});
}

TEST_F(FileRoutines, ReadOnlyDirectoryRefusesAndKeepsTheOldFile)
{
    DV_RUN_UNPRIVILEGED();   // root ignores directory permissions
    const QString sub = file("ro");
    QDir(dir.path()).mkdir("ro");
    dvtest::writeAll(sub + "/a.txt", "old");
    // With only read and execute on the directory, no new file can be created in it, so a write
    // that goes through a separate file must fail.
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    RecordingErrors errors;
    EXPECT_FALSE(SendDataToFile("new", sub + "/a.txt"));
    // Write permission is restored before the checks so the file can be read back and the
    // temporary directory can delete it.
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(dvtest::readAll(sub + "/a.txt"), QByteArray("old"));
    ASSERT_EQ(errors.numbers.size(), 1);
    EXPECT_EQ(errors.numbers.at(0), 70);
}
