// Upgrade: the argument rule, the replace step on real files, the window's refusals, and the
// real program end to end in a temporary directory with stand-in main programs that leave a
// marker when started; finally the whole road from the update check through Upgrade.
#include "../service/LocalHttpServer.h"
#include "../service/PrintQt.h"
#include "../service/SigningSupport.h"
#include "main/service/UpdateCheck.h"
#include "main/service/UpdateReply.h"
#include "main/service/UpdateSignature.h"
#include "upgrade/UpgradeSteps.h"
#include "upgrade/frmUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace dv;
using namespace dv::upgrade;

namespace {

// A main program stand-in: writes its name into started.marker beside itself.
QByteArray standIn(const QByteArray &name)
{
    return "#!/bin/sh\necho " + name + " > \"${0%/*}/started.marker\"\n#" + QByteArray(1200, 'p') + "\n";
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unreadable or absent file gives "<missing>" rather than an empty array, so an EXPECT_EQ
    // against real contents fails and prints something readable.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    // Adds only the owner's execute bit to the permissions the file already has; the fixture sets
    // it on the main program so the replace tests can check that the bit survives.
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner);
}

bool waitForFile(const QString &path, int ms)
{
    // Polls in 50 ms steps with QTest::qWait, which keeps the event loop running; with ms = 5000
    // that is at most 100 waits, and the final check on the next line catches a file that appeared
    // during the last wait.
    for (int waited = 0; waited < ms && !QFileInfo::exists(path); waited += 50)
        QTest::qWait(50);
    return QFileInfo::exists(path);
}

} // namespace

// argumentAccepted takes just the single argument "upgrade" in lower case; other capitalisation,
// an extra argument, a leading space, an empty string and no arguments are all refused.
TEST(UpgradeArguments, OnlyTheExactWordUpgrade)
{
    struct Case { QStringList args; bool accepted; };
    const Case cases[] = {
        {{"upgrade"}, true}, {{}, false}, {{"Upgrade"}, false}, {{"UPGRADE"}, false},
        {{"upgrade", "x"}, false}, {{" upgrade"}, false}, {{""}, false},
    };
    // Joining the arguments with '|' names the failing row, so that {"upgrade", "x"} prints as
    // "upgrade|x".
    for (const Case &c : cases)
        EXPECT_EQ(argumentAccepted(c.args), c.accepted) << c.args.join('|').toStdString();
}

// Each test gets a new temporary directory holding the old program as an executable under the main
// program's name, plus a fresh signing key whose public half the tests pass as the trusted key.
class UpgradeDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        oldProgram = standIn("old");
        newProgram = standIn("new");
        writeAll(path("Dorvane"), oldProgram, true);
    }
    QString path(const QString &name) const { return tmp.filePath(name); }
    // Writes the download and its signature under the temporary names that replaceMainProgram
    // looks for; the signature is stored as Latin-1 text with a newline, so an empty signature
    // still leaves a one-line file.
    void placeDownload(const QString &signature)
    {
        writeAll(path("TempDorvane"), newProgram);
        writeAll(path("TempDorvane.sig"), signature.toLatin1() + "\n");
    }
    QTemporaryDir tmp;
    TestSigningKey key;
    QByteArray oldProgram, newProgram;
};

TEST_F(UpgradeDir, ReplacesAtomicallyKeepingItExecutable)
{
    placeDownload(key.sign(newProgram));
    // The directory, the trusted key in hex and an address go in; the address only appears inside
    // failure messages.
    const ReplaceOutcome outcome = replaceMainProgram(tmp.path(), key.publicHex(), "http://maker.test");
    EXPECT_EQ(outcome.result, ReplaceResult::Replaced);
    EXPECT_EQ(readAll(path("Dorvane")), newProgram);
    EXPECT_TRUE(QFileInfo(path("Dorvane")).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(path("TempDorvane")));
    EXPECT_FALSE(QFileInfo::exists(path("TempDorvane.sig")));
    // QDir::Hidden is included so that a leftover hidden file from the rename would also show;
    // just the one replaced file may remain.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Dorvane"});
}

// The four rows are a wrong key, the right key over other bytes, an empty signature and an empty
// public key; each must be refused with a message, keep the old program and delete the download,
// which is why placeDownload runs again on every pass.
TEST_F(UpgradeDir, RefusesBadSignaturesAndKeepsTheOldProgram)
{
    TestSigningKey stranger;
    struct Case { const char *name; QString signature; QString publicKey; };
    const Case cases[] = {
        {"stranger's signature", stranger.sign(newProgram), key.publicHex()},
        {"signature of other bytes", key.sign(oldProgram), key.publicHex()},
        {"no signature", "", key.publicHex()},
        {"no key", key.sign(newProgram), ""},
    };
    for (const Case &c : cases) {
        placeDownload(c.signature);
        const ReplaceOutcome outcome = replaceMainProgram(tmp.path(), c.publicKey, "http://maker.test");
        EXPECT_EQ(outcome.result, ReplaceResult::SignatureRefused) << c.name;
        EXPECT_FALSE(outcome.message.isEmpty()) << c.name;
        EXPECT_EQ(readAll(path("Dorvane")), oldProgram) << c.name;
        EXPECT_FALSE(QFileInfo::exists(path("TempDorvane"))) << c.name;
    }
    // Without the signature file at all.
    writeAll(path("TempDorvane"), newProgram);
    // The address text is arbitrary here because only the result and the old program's bytes are
    // checked.
    EXPECT_EQ(replaceMainProgram(tmp.path(), key.publicHex(), "x").result, ReplaceResult::SignatureRefused);
    EXPECT_EQ(readAll(path("Dorvane")), oldProgram);
}

TEST_F(UpgradeDir, NoDownloadOrAFailedCopyLeavesEverythingAsItWas)
{
    // Nothing has been placed yet, so the step reports NoDownload, and its message is the same
    // failureText the window shows later.
    const ReplaceOutcome none = replaceMainProgram(tmp.path(), key.publicHex(), "http://maker.test");
    EXPECT_EQ(none.result, ReplaceResult::NoDownload);
    EXPECT_EQ(none.message, failureText("http://maker.test"));
    EXPECT_TRUE(none.message.startsWith("An error has occurred in upgrade process. Try running the program again. "
                                        "If it does not automatically upgrade itself, please go to http://maker.test "
                                        "and download the latest copy, and then re-install. Thank you."));

    // The main program's place is taken by a non-empty folder: the rename fails.
    QFile::remove(path("Dorvane"));
    // A directory that has something inside it now sits where the main program was, so renaming
    // the download onto that name fails.
    ASSERT_TRUE(QDir().mkpath(path("Dorvane/inside")));
    placeDownload(key.sign(newProgram));
    const ReplaceOutcome failed = replaceMainProgram(tmp.path(), key.publicHex(), "http://maker.test");
    EXPECT_EQ(failed.result, ReplaceResult::CopyFailed);
    EXPECT_FALSE(failed.message.isEmpty());
    EXPECT_EQ(readAll(path("TempDorvane")), newProgram);
    EXPECT_TRUE(QFileInfo(path("Dorvane/inside")).isDir());
    // The two files left are the download and its signature; a partly written copy of the main
    // program would make a third.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no half-written file left";
}

TEST_F(UpgradeDir, WindowRefusesWrongArgumentsWithoutTouchingFiles)
{
    placeDownload(key.sign(newProgram));
    for (const QStringList &args : {QStringList{}, QStringList{"Upgrade"}, QStringList{"upgrade", "now"}}) {
        // The window takes the directory, the key, the address and the argument list; only start()
        // acts on them.
        frmUpgrade window({tmp.path(), key.publicHex(), "http://maker.test"}, args);
        QStringList told;
        window.message = [&](const QString &t) { told << t; };
        QSignalSpy done(&window, &frmUpgrade::finished);
        window.start();
        // finished is counted right after start() with no waiting, so a refused argument list must
        // end the window synchronously, with false and without showing it.
        ASSERT_EQ(done.size(), 1);
        EXPECT_FALSE(done.first().first().toBool());
        EXPECT_EQ(told, QStringList{"This exe file can only be called by the main application."});
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(readAll(path("Dorvane")), oldProgram);
    EXPECT_EQ(readAll(path("TempDorvane")), newProgram);
}

TEST_F(UpgradeDir, WindowWithoutADownloadShowsTheFailureAndStartsNothing)
{
    frmUpgrade window({tmp.path(), key.publicHex(), "http://maker.test"}, {"upgrade"});
    EXPECT_EQ(window.objectName(), QStringLiteral("frmUpgrade"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Dorvane"));
    EXPECT_EQ(window.lblMsg->text(), QStringLiteral("Please wait.  ...updating components."));
    QStringList told;
    window.message = [&](const QString &t) { told << t; };
    QSignalSpy done(&window, &frmUpgrade::finished);
    window.start();
    EXPECT_TRUE(window.isVisible());
    // The label must be centred horizontally: a 300-pixel window with a 200-pixel label puts it at
    // x = 50.
    EXPECT_EQ(window.lblMsg->x(), (window.width() - window.lblMsg->width()) / 2);
    // With an accepted argument the window shows first and reports later, so this waits up to 10 s
    // for finished(false).
    ASSERT_TRUE(done.wait(10000));
    EXPECT_FALSE(done.first().first().toBool());
    EXPECT_EQ(told, QStringList{failureText("http://maker.test")});
    // Gives any program that was started by mistake 300 ms to write its marker before the absence
    // check.
    QTest::qWait(300);
    EXPECT_FALSE(QFileInfo::exists(path("started.marker")));
}

TEST_F(UpgradeDir, TheProgramReplacesAndStartsTheNewMainProgram)
{
    // The built Upgrade program is copied into the temporary directory so that it works on the
    // files beside it, as it would when installed.
    ASSERT_TRUE(QFile::copy(QStringLiteral(DORVANE_BIN_DIR "/Upgrade"), path("Upgrade")));
    placeDownload(key.sign(newProgram));
    QProcess upgrade;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child process reads the trusted public key from this environment variable, and it is
    // also told explicitly to run its own QApplication offscreen.
    env.insert(kUpgradeKeyVariable, key.publicHex());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    upgrade.setProcessEnvironment(env);
    upgrade.start(path("Upgrade"), {"upgrade"});
    ASSERT_TRUE(upgrade.waitForFinished(20000));
    EXPECT_EQ(upgrade.exitCode(), 0) << upgrade.readAllStandardError().constData();
    EXPECT_EQ(readAll(path("Dorvane")), newProgram);
    EXPECT_TRUE(QFileInfo(path("Dorvane")).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(path("TempDorvane")));
    EXPECT_FALSE(QFileInfo::exists(path("TempDorvane.sig")));
    // The new main program is started after Upgrade has exited, so its marker may come later;
    // "new\n" shows that the replaced file is the one that ran.
    ASSERT_TRUE(waitForFile(path("started.marker"), 5000));
    EXPECT_EQ(readAll(path("started.marker")), QByteArray("new\n"));
}

TEST_F(UpgradeDir, CheckForUpdatesDownloadsAndUpgradesThroughTheProgram)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(DORVANE_BIN_DIR "/Upgrade"), path("Upgrade")));
    LocalHttpServer server;
    // The local server answers two paths: the program bytes and a reply whose encoded fields carry
    // the offered version, the server's own download address and the signature of those bytes.
    server.route("/Dorvane", {200, newProgram});
    server.route("/reportin.asp", {200, encodeReply("|10=4.3.000|11=4.0.000|14=" + server.base() + "/Dorvane|17="
                                                    + key.sign(newProgram) + "|").toLatin1()});
    UpdateSettings settings;
    settings.serviceBaseAddress = server.base();
    settings.publicKey = key.publicHex();
    settings.programDirectory = tmp.path();
    // The running version 4.2.000 is below the offered 4.3.000, which is what leads to the
    // question checked below.
    settings.runningVersion = "4.2.000";
    UpdateHooks hooks = quietUpdateHooks();
    QStringList asked;
    hooks.ask = [&](const QString &q) { asked << q; return true; };
    // Adds the offscreen platform to whatever environment UpdateCheck passes and starts the
    // program detached, so Upgrade outlives this call the way it would outlive the main program.
    hooks.startProgram = [](const QString &program, const QStringList &args, QProcessEnvironment env) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return startDetachedWithEnvironment(program, args, env);
    };
    int ended = 0;
    // Counts the request to end instead of ending the test process; a single call is expected,
    // after the hand-off.
    hooks.endProgram = [&] { ++ended; };
    UpdateCheck check(settings, hooks);
    QSignalSpy done(&check, &UpdateCheck::finished);
    // A true return means the check has begun; the outcome arrives later through finished.
    ASSERT_TRUE(check.GetServerData(true));
    ASSERT_TRUE(done.wait(15000));
    EXPECT_EQ(done.first().first().value<UpdateOutcome>(), UpdateOutcome::HandedOff);
    EXPECT_EQ(asked, QStringList{"Upgrade to Version 4.3.000 of Dorvane? "});
    EXPECT_EQ(ended, 1);
    // Allows up to 20 s for the whole chain: the download, Upgrade replacing the file, and the new
    // program writing its marker.
    ASSERT_TRUE(waitForFile(path("started.marker"), 20000));
    EXPECT_EQ(readAll(path("started.marker")), QByteArray("new\n"));
    EXPECT_EQ(readAll(path("Dorvane")), newProgram);
    EXPECT_FALSE(QFileInfo::exists(path("TempDorvane")));
}
