// File renamer rules on real temporary directories.
#include "FileBytes.h"
#include "main/store/InternalDb.h"
#include "main/tools/FileRenamer.h"
#include "main/tools/RenamerDirectoryMemory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace dv::tools;

namespace {

// Comma-joins the names into a std::string, so gtest prints a readable list when a comparison
// fails.
std::string joined(const QStringList &names)
{
    return names.join(QLatin1Char(',')).toStdString();
}

} // namespace

TEST(FileRenamer, RenamesTheSelectedFilesAndRefusesWhatWouldDoHarm)
{
    // selected is the subset passed to RenameFiles. The search is matched ignoring case, and
    // refused is the expected number of refusals.
    struct Case {
        const char *what;
        QStringList files, selected;
        const char *search, *replacement;
        QStringList after;          // files afterwards, sorted ignoring case
        int refused;
    };
    // For example, in "two files to one name" both ab.txt and aB.txt map to ac.txt; the first
    // rename takes the name and the second is refused. In "a slash is refused", a.txt and b.txt
    // would become a/../x and b/../x, so both are refused, giving 2.
    const Case cases[] = {
        {"search ignores case", {"img_0001.jpg"}, {"img_0001.jpg"}, "IMG_", "Holiday_", {"Holiday_0001.jpg"}, 0},
        {"only selected files", {"img_1.jpg", "img_2.jpg"}, {"img_2.jpg"}, "img", "pic", {"img_1.jpg", "pic_2.jpg"}, 0},
        {"names without the text stay", {"a.txt", "b.txt"}, {"a.txt", "b.txt"}, "a.", "c.", {"b.txt", "c.txt"}, 0},
        {"every occurrence", {"a_a.txt"}, {"a_a.txt"}, "A", "b", {"b_b.txt"}, 0},
        {"replacement holding the text", {"cat.md"}, {"cat.md"}, "CAT", "catcat", {"catcat.md"}, 0},
        {"an existing file is never replaced", {"a.txt", "b.txt"}, {"a.txt"}, "a", "b", {"a.txt", "b.txt"}, 1},
        {"two files to one name: the second is refused", {"ab.txt", "aB.txt"}, {"ab.txt", "aB.txt"}, "b", "c",
         {"aB.txt", "ac.txt"}, 1},
        {"a slash is refused, the rest go on", {"a.txt", "b.txt"}, {"a.txt", "b.txt"}, ".txt", "/../x", {"a.txt", "b.txt"}, 2},
        {"a backslash is refused", {"a-1.txt", "b.txt"}, {"a-1.txt", "b.txt"}, "-", "\\", {"a-1.txt", "b.txt"}, 1},
        {"an empty name is refused", {"abc", "abcd"}, {"abc", "abcd"}, "abc", "", {"abc", "d"}, 1},
        {"dot-dot is refused", {"x..", "y.x"}, {"x.."}, "x", "", {"x..", "y.x"}, 1},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // Each file holds its own name as content, so the checks below can tell which original
        // ended up under which name.
        for (const QString &f : c.files)
            dvtest::writeAll(dir.filePath(f), f.toUtf8());
        const RenameReport report = RenameFiles(dir.path(), c.selected, QString::fromUtf8(c.search),
                                                QString::fromUtf8(c.replacement));
        EXPECT_EQ(joined(ListFiles(dir.path())), joined(c.after)) << c.what;
        EXPECT_EQ(report.refused.size(), c.refused) << c.what << "\n" << report.refusalText().toStdString();
        // Renamed plus refused must equal the number of selected names that contain the search
        // text. A selected name without the text, such as b.txt when searching "a.", is neither
        // renamed nor refused.
        EXPECT_EQ(report.renamed.size() + report.refused.size(),
                  std::count_if(c.selected.begin(), c.selected.end(), [&](const QString &n) {
                      return n.contains(QString::fromUtf8(c.search), Qt::CaseInsensitive);
                  })) << c.what;
        // Every file still holds its own content: nothing was overwritten.
        for (const auto &[oldName, newName] : report.renamed)
            EXPECT_EQ(dvtest::readAll(dir.filePath(newName)), oldName.toUtf8()) << c.what;
        for (const QString &f : c.after) {
            const bool renamedHere = std::any_of(report.renamed.begin(), report.renamed.end(),
                                                 [&](const auto &r) { return r.second == f; });
            // A file that no rename produced must still hold its own name, so an untouched or
            // refused file kept its content.
            if (!renamedHere) {
                EXPECT_EQ(dvtest::readAll(dir.filePath(f)), f.toUtf8()) << c.what << " " << f.toStdString();
            }
        }
    }
}

TEST(FileRenamer, ARefusalNamesTheFileTheTargetAndTheReason)
{
    QTemporaryDir dir;
    dvtest::writeAll(dir.filePath("a.txt"), "a");
    dvtest::writeAll(dir.filePath("b.txt"), "b");
    // a.txt would become b.txt, which already exists, so the refusal text must quote both names
    // and give the reason.
    const RenameReport report = RenameFiles(dir.path(), {"a.txt"}, "a", "b");
    ASSERT_EQ(report.refused.size(), 1);
    const QString text = report.refusalText();
    EXPECT_TRUE(text.contains("\"a.txt\"") && text.contains("\"b.txt\"") && text.contains("already exists"))
        << text.toStdString();
}

TEST(FileRenamer, AVanishedFileIsReportedAndTheOthersAreRenamed)
{
    QTemporaryDir dir;
    dvtest::writeAll(dir.filePath("old1.txt"), "1");
    // old0.txt never exists. It is reported as the only refusal, while old1.txt is still renamed
    // to new1.txt.
    const RenameReport report = RenameFiles(dir.path(), {"old0.txt", "old1.txt"}, "old", "new");
    ASSERT_EQ(report.refused.size(), 1);
    EXPECT_EQ(report.refused.first().oldName, "old0.txt");
    EXPECT_EQ(joined(ListFiles(dir.path())), "new1.txt");
}

TEST(FileRenamer, ListsPlainFilesSortedIgnoringCase)
{
    QTemporaryDir dir;
    for (const char *f : {"b.txt", "A.txt", "c.TXT", ".hidden"})
        dvtest::writeAll(dir.filePath(f), "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // The hidden file and the subdirectory are left out, and A, b and c are ordered ignoring case.
    EXPECT_EQ(joined(ListFiles(dir.path())), "A.txt,b.txt,c.TXT");
}

TEST(FileRenamer, FileListHoldsEveryNameAndOneLineBreakWhenEmpty)
{
    EXPECT_EQ(FileListText({}), QString());
    // Each name is followed by CRLF, including the last one. An empty list gives an empty string.
    EXPECT_EQ(FileListText({"a.txt", "b c.txt"}), QStringLiteral("a.txt\r\nb c.txt\r\n"));
    // The list file sits in the given directory under the name filelist.txt.
    EXPECT_EQ(FileListPath("/data/pics"), QStringLiteral("/data/pics/filelist.txt"));
}

TEST(FileRenamer, StartsInTheRememberedDirectoryWhileItExists)
{
    QTemporaryDir dir;
    EXPECT_EQ(StartingDirectory(dir.path(), "/fallback"), QDir(dir.path()).absolutePath());
    // Surrounding spaces are trimmed, and an existing directory comes back as an absolute path. A
    // missing or empty path gives the fallback.
    EXPECT_EQ(StartingDirectory("  " + dir.path() + "  ", "/fallback"), QDir(dir.path()).absolutePath());
    EXPECT_EQ(StartingDirectory(dir.path() + "/gone", "/fallback"), "/fallback");
    EXPECT_EQ(StartingDirectory("", "/fallback"), "/fallback");
}

TEST(FileRenamer, TheStoreRemembersTheDirectory)
{
    QTemporaryDir home, picked;
    qputenv("DORVANE_HOME", home.path().toUtf8());
    SetupDirectoryMemory memory;
    EXPECT_EQ(memory.recall(), QString());
    const QString quoted = picked.path() + "/it's here";
    // Stored trimmed, and the apostrophe in the path is kept as written. The value is read back
    // both through recall() and straight from Setup row 1, column BlankMemo1.
    memory.remember("  " + quoted + " ");
    EXPECT_EQ(memory.recall(), quoted);
    auto db = dv::OpenInternalDb();
    EXPECT_EQ(db->scalar("SELECT BlankMemo1 FROM Setup WHERE SetupID = 1").text, quoted);
    // The database handle is released before DORVANE_HOME is cleared.
    db.reset();
    qunsetenv("DORVANE_HOME");
}
