// Files written into folders the programs did not create: the file renamer's list, Orvella's
// recording, the print PDF and the safe writer itself. Another user plants the name first in a
// shared (world-writable, sticky) folder: a link to one of the user's files, a dangling link, a
// hard link to one of the user's files, or a file of their own that anyone may write. Every
// writer must refuse, and the planted name and the file it leads to must stay as they were.
#include "MessageRecorder.h"
#include "ChildRun.h"
#include "main/store/Module1.h"
#include "main/tools/FileRenamer.h"
#include "platform/audio/WaveFile.h"
#include "platform/paths/SafeFile.h"
#include "platform/print/QtPrintSurface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dv;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A writer that puts one file into a folder; true when it wrote.
struct Writer {
    const char *name;       // the file name it writes
    std::function<bool(const QString &path)> write;
};

const QList<Writer> &writers()
{
    static const QList<Writer> all = {
        {"filelist.txt",
         [](const QString &path) {
             Recorder boxes;   // the refusal goes to the standard error box
             const bool written = SendDataToFile(tools::FileListText({"a.txt", "b.txt"}), path);
             return written && boxes.errors.isEmpty();
         }},
        {"Orvella.wav",
         [](const QString &path) {
             audio::CWaveFile file;
             const bool opened = file.openForWriting(path, audio::CWaveFormat());
             if (!opened && file.openError() != audio::CWaveFile::OpenError::Refused)
                 ADD_FAILURE() << "refused for another reason: " << file.openErrorText().toStdString();
             return opened;
         }},
        {"print.pdf",
         [](const QString &path) {
             QPrinter printer;
             print::QtPrintSurface::usePdf(printer, path, QString());
             print::QtPrintSurface surface(&printer);
             surface.printLine(QStringLiteral("page"));
             const bool printed = surface.endDoc();
             if (!printed && !surface.errorString().contains(path))
                 ADD_FAILURE() << "no reason given: " << surface.errorString().toStdString();
             return printed;
         }},
        {"safe.txt", [](const QString &path) { return writeFileSafely(path, "written", nullptr); }},
        {"page.asp", [](const QString &path) { return overwriteFileSafely(path, "written", nullptr); }},
    };
    return all;
}

// How another user prepares the name in the shared folder (`victim` is the user's own file).
struct Plant {
    const char *kind;
    std::function<void(const QString &name, const QString &victim)> make;
};

const QList<Plant> &plants()
{
    static const QList<Plant> all = {
        {"link", [](const QString &name, const QString &victim) { ASSERT_EQ(::symlink(QFile::encodeName(victim), QFile::encodeName(name)), 0); }},
        {"dangling", [](const QString &name, const QString &victim) {
             ASSERT_EQ(::symlink(QFile::encodeName(victim + ".created"), QFile::encodeName(name)), 0);
         }},
        {"hardlink", [](const QString &name, const QString &victim) { ASSERT_EQ(::link(QFile::encodeName(victim), QFile::encodeName(name)), 0); }},
        {"foreign", [](const QString &name, const QString &) {
             writeAll(name, "the other user's file");
             ASSERT_EQ(::chmod(QFile::encodeName(name), 0666), 0);   // anyone could write it
         }},
    };
    return all;
}

QString sharedFolder(const QString &root, const char *kind) { return root + QStringLiteral("/shared-") + kind; }
QString victimOf(const QString &root, const char *kind, const char *writer)
{
    return root + QStringLiteral("/home/") + kind + QLatin1Char('-') + writer;
}

} // namespace

TEST(PlantedNames, EveryWriterRefusesWhatAnotherUserPlanted)
{
    const QByteArray given = qgetenv("DORVANE_PLANTED");
    if (!dvtest::inChildRun()) {
        if (::geteuid() != 0)
            GTEST_SKIP() << "planting names as another user needs root (CI runs as root)";
        // As root, the other user: a shared sticky folder per kind of planted name, and the
        // user's (nobody's) own files the names lead to.
        QTemporaryDir root(QDir::tempPath() + QStringLiteral("/planted-XXXXXX"));
        ASSERT_TRUE(root.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(root.path()), 0755), 0);
        const QString home = root.path() + QStringLiteral("/home");
        ASSERT_TRUE(QDir().mkdir(home));
        ASSERT_EQ(::chown(QFile::encodeName(home), dvtest::kNobody, dvtest::kNobody), 0);
        for (const Plant &p : plants()) {
            const QString shared = sharedFolder(root.path(), p.kind);
            ASSERT_TRUE(QDir().mkdir(shared));
            ASSERT_EQ(::chmod(QFile::encodeName(shared), 01777), 0);
            for (const Writer &w : writers()) {
                const QString victim = victimOf(root.path(), p.kind, w.name);
                writeAll(victim, "the user's own file");
                ASSERT_EQ(::chown(QFile::encodeName(victim), dvtest::kNobody, dvtest::kNobody), 0);
                p.make(shared + QLatin1Char('/') + QLatin1String(w.name), victim);
            }
        }
        const QString fresh = root.path() + QStringLiteral("/shared-fresh");
        ASSERT_TRUE(QDir().mkdir(fresh));
        ASSERT_EQ(::chmod(QFile::encodeName(fresh), 01777), 0);

        QProcessEnvironment env;
        env.insert(QStringLiteral("DORVANE_PLANTED"), root.path());
        QString output;
        const int code = dvtest::rerunCurrentTest({QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                                                   QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                                                   QStringLiteral("--")},
                                                  env, &output);
        dvtest::takeChildOutcome(code, output, "the run as nobody");
        // Seen again from outside: nothing reached the user's files.
        for (const Plant &p : plants())
            for (const Writer &w : writers()) {
                const QString victim = victimOf(root.path(), p.kind, w.name);
                EXPECT_EQ(readAll(victim), QByteArray("the user's own file")) << p.kind << " " << w.name;
                EXPECT_FALSE(QFileInfo::exists(victim + ".created")) << p.kind << " " << w.name;
            }
        return;
    }

    // As the user (nobody): every writer refuses every planted name.
    const QString root = QString::fromLocal8Bit(given);
    ASSERT_FALSE(root.isEmpty());
    for (const Plant &p : plants()) {
        for (const Writer &w : writers()) {
            SCOPED_TRACE(std::string(p.kind) + " " + w.name);
            const QString target = sharedFolder(root, p.kind) + QLatin1Char('/') + QLatin1String(w.name);
            const QString victim = victimOf(root, p.kind, w.name);
            struct stat before {};
            ASSERT_EQ(::lstat(QFile::encodeName(target), &before), 0);
            EXPECT_FALSE(unsafeTargetReason(target).isEmpty());
            EXPECT_FALSE(w.write(target));
            EXPECT_EQ(readAll(victim), QByteArray("the user's own file"));
            EXPECT_FALSE(QFileInfo::exists(victim + ".created"));
            struct stat after {};
            ASSERT_EQ(::lstat(QFile::encodeName(target), &after), 0) << "the planted name is left where it was";
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_size, before.st_size);
            // Nothing of ours is left behind in the shared folder either.
            EXPECT_EQ(QDir(sharedFolder(root, p.kind)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                 | QDir::NoDotAndDotDot)
                          .size(),
                      qsizetype(writers().size()));
        }
    }
    // The same writers still write new files in the shared folder, and replace their own.
    const QString fresh = root + QStringLiteral("/shared-fresh");
    for (const Writer &w : writers()) {
        SCOPED_TRACE(w.name);
        const QString target = fresh + QLatin1Char('/') + QLatin1String(w.name);
        EXPECT_TRUE(w.write(target));
        EXPECT_EQ(QFileInfo(target).ownerId(), ::geteuid());
        EXPECT_TRUE(w.write(target)) << "its own file is replaced";
    }
}

mode_t currentUmask()
{
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

TEST(SafeWriter, RefusesLinksAndKeepsWhatItReplaces)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString victim = dir.filePath("victim");
    writeAll(victim, "victim");
    const QString path = dir.filePath("out.txt");

    // Links made by anyone, the user included, are never written through.
    struct Case { const char *what; std::function<void()> plant; };
    const Case refused[] = {
        {"link", [&] { ASSERT_TRUE(QFile::link(victim, path)); }},
        {"dangling link", [&] { ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), path)); }},
        {"hard link", [&] { ASSERT_EQ(::link(QFile::encodeName(victim), QFile::encodeName(path)), 0); }},
        {"folder", [&] { ASSERT_TRUE(QDir(dir.path()).mkdir("out.txt")); }},
    };
    for (const Case &c : refused) {
        c.plant();
        QString error;
        EXPECT_FALSE(writeFileSafely(path, "new", &error)) << c.what;
        EXPECT_TRUE(error.contains(path)) << c.what << ": " << error.toStdString();
        EXPECT_LT(openForWritingSafely(path, &error), 0) << c.what;
        EXPECT_FALSE(overwriteFileSafely(path, "new", &error)) << c.what;
        EXPECT_TRUE(error.contains(path)) << c.what << ": " << error.toStdString();
        EXPECT_EQ(readAll(victim), QByteArray("victim")) << c.what;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere"))) << c.what;
        QFile::remove(path);
        QDir(dir.path()).rmdir("out.txt");
    }

    // A file of the user's own is replaced whole and keeps its permissions; a new one is made.
    writeAll(path, "old");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    QString error;
    ASSERT_TRUE(writeFileSafely(path, "replaced", &error)) << error.toStdString();
    EXPECT_EQ(readAll(path), QByteArray("replaced"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";
    const int fd = openForWritingSafely(dir.filePath("stream.wav"), &error);
    ASSERT_GE(fd, 0) << error.toStdString();
    ::close(fd);
    // Written over in place: longer, then shorter content leaves exactly the new bytes; the
    // file keeps its bits unless told to set them (owner-only files).
    const QString page = dir.filePath("page.asp");
    ASSERT_TRUE(overwriteFileSafely(page, QByteArray(5000, 'x'), &error, 0644)) << error.toStdString();
    ASSERT_TRUE(overwriteFileSafely(page, "short", &error, 0666)) << error.toStdString();
    EXPECT_EQ(readAll(page), QByteArray("short"));
    ASSERT_EQ(::stat(QFile::encodeName(page), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u & ~currentUmask());
    ASSERT_TRUE(overwriteFileSafely(page, "secret", &error, 0600, true)) << error.toStdString();
    ASSERT_EQ(::stat(QFile::encodeName(page), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(overwriteFileSafely(dir.filePath("no/such/folder.txt"), "x", &error));
    EXPECT_FALSE(error.isEmpty());

    // A write that fails leaves the old file as it was and no temporary file.
    EXPECT_FALSE(writeFileSafely(dir.filePath("no/such/folder.txt"), "x", &error));
    EXPECT_EQ(readAll(path), QByteArray("replaced"));
}

TEST(SafeWriter, NamesUpToTheLongestAndNoSpecialBitsKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The longest name a file may have (255 bytes, some of them two-byte characters): the
    // temporary name beside it must fit too.
    const QString longest = QString(240, u'n') + QString::fromUtf8("äöüßé") + QStringLiteral(".txt") + u'x';
    ASSERT_EQ(QFile::encodeName(longest).size(), 255);
    QString error;
    ASSERT_TRUE(writeFileSafely(dir.filePath(longest), "long", &error)) << error.toStdString();
    ASSERT_TRUE(writeFileSafely(dir.filePath(longest), "longer", &error)) << error.toStdString();
    EXPECT_EQ(readAll(dir.filePath(longest)), QByteArray("longer"));
    EXPECT_FALSE(writeFileSafely(dir.filePath(longest + u'x'), "too long", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{longest});

    // A file of the user's own with setuid, setgid and sticky bits keeps only its permissions.
    const QString path = dir.filePath("tool.sh");
    writeAll(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path), 07750), 0);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path), &st), 0);
    ASSERT_NE(st.st_mode & 07000, 0u) << "the file system keeps no special bits";
    ASSERT_TRUE(writeFileSafely(path, "new", &error, 0755)) << error.toStdString();
    ASSERT_EQ(::stat(QFile::encodeName(path), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
}

// Another user swaps a file of theirs with every bit set (06777) in at the name while the user
// replaces their own file in a folder anyone may write: the new file never takes its bits.
TEST(SafeWriter, TakesNoModeFromAFileSwappedInMeanwhile)
{
    const QByteArray given = qgetenv("DORVANE_SWAPPED");
    if (!dvtest::inChildRun()) {
        if (::geteuid() != 0)
            GTEST_SKIP() << "swapping in another user's file needs root (CI runs as root)";
        QTemporaryDir root(QDir::tempPath() + QStringLiteral("/swapped-XXXXXX"));
        ASSERT_TRUE(root.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(root.path()), 0755), 0);
        const QString shared = root.path() + QStringLiteral("/shared");
        ASSERT_TRUE(QDir().mkdir(shared));
        ASSERT_EQ(::chmod(QFile::encodeName(shared), 0777), 0);   // not sticky: anyone may rename over
        const QByteArray target = QFile::encodeName(shared + QStringLiteral("/notes.txt"));
        const QByteArray spare = QFile::encodeName(shared + QStringLiteral("/.spare"));

        // The other user (root here): keeps renaming a fresh 06777 file of theirs over the name.
        std::atomic<bool> stop{false};
        std::atomic<int> swaps{0};
        std::thread attacker([&] {
            while (!stop) {
                const int fd = ::open(spare.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
                if (fd < 0)
                    continue;
                const bool made = ::fchown(fd, 65533, 65533) == 0 && ::fchmod(fd, 06777) == 0;
                ::close(fd);
                if (!made)
                    continue;
                std::this_thread::sleep_for(std::chrono::microseconds(std::rand() % 400));
                if (::rename(spare.constData(), target.constData()) == 0)
                    ++swaps;
            }
        });
        QProcessEnvironment env;
        env.insert(QStringLiteral("DORVANE_SWAPPED"), shared);
        QString output;
        const int code = dvtest::rerunCurrentTest({QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                                                   QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                                                   QStringLiteral("--")},
                                                  env, &output);
        stop = true;
        attacker.join();
        EXPECT_GT(swaps.load(), 0);
        dvtest::takeChildOutcome(code, output, "the run as nobody");
        return;
    }

    // As the user (nobody): 256 writes; each either is refused or leaves a file of the user's
    // own with the bits it had (0640) or those of a new file (0644), never the other file's.
    const QString shared = QString::fromLocal8Bit(given);
    ASSERT_FALSE(shared.isEmpty());
    ::umask(022);
    const QString path = shared + QStringLiteral("/notes.txt");
    int written = 0;
    for (int i = 0; i < 256; ++i) {
        QString error;
        const bool ok = writeFileSafely(path, "the user's notes", &error, 0666);
        struct stat st {};
        if (::lstat(QFile::encodeName(path), &st) != 0)
            continue;
        if (st.st_uid != ::geteuid()) {
            QFile::remove(path);   // the other user's file: the folder lets anyone remove it
            continue;
        }
        if (!ok)
            continue;
        ++written;
        const mode_t bits = st.st_mode & 07777;
        EXPECT_TRUE(bits == 0640 || bits == 0644) << "write " << i << " came out " << std::oct << bits;
        ::chmod(QFile::encodeName(path), 0640);   // the user's own file as the next write finds it
    }
    EXPECT_GT(written, 0);
    std::cout << written << " of 256 writes went through\n";
}

// A link planted by another user in place of a folder on the way to the file: the shared
// folder holds "sub -> the user's own folder", and the user writes shared/sub/<name>.
TEST(PlantedNames, ALinkInPlaceOfAFolderOnTheWayIsNeverFollowed)
{
    const QByteArray given = qgetenv("DORVANE_PLANTED_PARENT");
    if (!dvtest::inChildRun()) {
        if (::geteuid() != 0)
            GTEST_SKIP() << "planting links as another user needs root (CI runs as root)";
        QTemporaryDir root(QDir::tempPath() + QStringLiteral("/planted-parent-XXXXXX"));
        ASSERT_TRUE(root.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(root.path()), 0755), 0);
        const QString victim = root.path() + QStringLiteral("/home");
        ASSERT_TRUE(QDir().mkdir(victim));
        ASSERT_EQ(::chown(QFile::encodeName(victim), dvtest::kNobody, dvtest::kNobody), 0);
        for (const Writer &w : writers()) {
            const QString file = victim + QLatin1Char('/') + QLatin1String(w.name);
            writeAll(file, "the user's own file");
            ASSERT_EQ(::chown(QFile::encodeName(file), dvtest::kNobody, dvtest::kNobody), 0);
        }
        // Sticky and not: the link is another user's either way.
        for (const char *folder : {"shared-sticky", "shared-open"}) {
            const QString shared = root.path() + QLatin1Char('/') + QLatin1String(folder);
            ASSERT_TRUE(QDir().mkdir(shared));
            ASSERT_EQ(::chmod(QFile::encodeName(shared), QByteArray(folder).endsWith("sticky") ? 01777 : 0777), 0);
            ASSERT_EQ(::symlink(QFile::encodeName(victim), QFile::encodeName(shared + QStringLiteral("/sub"))), 0);
            // Two levels down through the link as well.
            ASSERT_EQ(::symlink(QFile::encodeName(root.path()), QFile::encodeName(shared + QStringLiteral("/up"))), 0);
            for (const char *link : {"/sub", "/up"})   // the links are another user's
                ASSERT_EQ(::lchown(QFile::encodeName(shared + QLatin1String(link)), 65533, 65533), 0);
        }
        QProcessEnvironment env;
        env.insert(QStringLiteral("DORVANE_PLANTED_PARENT"), root.path());
        QString output;
        const int code = dvtest::rerunCurrentTest({QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                                                   QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                                                   QStringLiteral("--")},
                                                  env, &output);
        dvtest::takeChildOutcome(code, output, "the run as nobody");
        for (const Writer &w : writers())
            EXPECT_EQ(readAll(victim + QLatin1Char('/') + QLatin1String(w.name)), QByteArray("the user's own file"))
                << w.name;
        // Nothing of ours left in the user's folder (beside the files, the child's own folder and link).
        EXPECT_EQ(QDir(victim).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
                  qsizetype(writers().size()) + 2);
        return;
    }

    // As the user (nobody).
    const QString root = QString::fromLocal8Bit(given);
    ASSERT_FALSE(root.isEmpty());
    for (const char *folder : {"shared-sticky", "shared-open"}) {
        for (const char *via : {"/sub/", "/up/home/"}) {
            for (const Writer &w : writers()) {
                const QString target = root + QLatin1Char('/') + QLatin1String(folder) + QLatin1String(via)
                    + QLatin1String(w.name);
                SCOPED_TRACE(target.toStdString());
                EXPECT_FALSE(unsafeTargetReason(target).isEmpty());
                EXPECT_FALSE(w.write(target));
            }
        }
    }
    // The user's own folder reached without the planted link is written as ever, and a link the
    // user made in a folder of their own is followed.
    const QString own = root + QStringLiteral("/home/mine");
    ASSERT_TRUE(QDir().mkdir(own));
    ASSERT_TRUE(QFile::link(own, root + QStringLiteral("/home/shortcut")));
    QString error;
    EXPECT_TRUE(writeFileSafely(own + QStringLiteral("/direct.txt"), "x", &error)) << error.toStdString();
    EXPECT_TRUE(writeFileSafely(root + QStringLiteral("/home/shortcut/linked.txt"), "x", &error)) << error.toStdString();
    EXPECT_EQ(readAll(own + QStringLiteral("/linked.txt")), QByteArray("x"));
}
