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
#include <functional>
#include <gtest/gtest.h>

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
