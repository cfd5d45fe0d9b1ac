// Upgrade: the argument rule, the replace step on real files, the window's refusals, and the
// real program end to end in a temporary directory with stand-in main programs that leave a
// marker when started; finally the whole road from the update check through Upgrade.
#include "tests/main/service/LocalHttpServer.h"
#include "tests/main/service/PrintQt.h"
#include "tests/main/service/SigningSupport.h"
#include "main/service/UpdateCheck.h"
#include "main/service/UpdateReply.h"
#include "main/update/UpdateSignature.h"
#include "apps/upgrade/UpgradeSteps.h"
#include "apps/upgrade/frmUpgrade.h"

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
    // "<missing>" never equals real contents, so a missing file fails comparisons with a readable
    // value.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile f(path);
    // ASSERT in a void helper only leaves the helper, not the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner);
}

// Polls every 50 ms until the file exists or about ms milliseconds have passed; the last check
// counts a file that appeared during the final wait.
bool waitForFile(const QString &path, int ms)
{
    for (int waited = 0; waited < ms && !QFileInfo::exists(path); waited += 50)
        QTest::qWait(50);
    return QFileInfo::exists(path);
}

} // namespace

TEST(UpgradeArguments, OnlyTheExactWordUpgrade)
{
    struct Case { QStringList args; bool accepted; };
    // Only a single argument equal to "upgrade" is accepted: case, extra arguments, leading spaces
    // and an empty word each refuse.
    const Case cases[] = {
        {{"upgrade"}, true}, {{}, false}, {{"Upgrade"}, false}, {{"UPGRADE"}, false},
        {{"upgrade", "x"}, false}, {{" upgrade"}, false}, {{""}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(argumentAccepted(c.args), c.accepted) << c.args.join('|').toStdString();
}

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
    // The download and the signature file Dorvane writes beside it: the manifest of
    // `version` and `digestOf` with `signature`.
    void placeDownload(const QString &signature, const QString &version = "4.3.000", QByteArray digestOf = {})
    {
        writeAll(path("TempDorvane"), newProgram);
        // A null digestOf hashes the new program; other bytes make the manifest name a digest that
        // does not match the download.
        const UpdateManifest manifest{version, sha256Hex(digestOf.isNull() ? newProgram : digestOf)};
        writeAll(path("TempDorvane.sig"), signatureFileText(manifest, signature));
    }
    // signUpdate signs the version together with the program bytes, so neither can be swapped
    // without breaking the signature.
    QString signedNew(const QString &version = "4.3.000") const { return key.signUpdate(version, newProgram); }
    ReplaceOutcome replace(const QString &publicKey, const QString &running = kRunning)
    {
        // The maker address is what the failure text points the user to.
        return replaceMainProgram(tmp.path(), publicKey, "http://maker.test", running);
    }
    static inline const QString kRunning = QStringLiteral("4.2.000");
    QTemporaryDir tmp;
    TestSigningKey key;
    QByteArray oldProgram, newProgram;
};

TEST_F(UpgradeDir, ReplacesAtomicallyKeepingItExecutable)
{
    placeDownload(signedNew());
    const ReplaceOutcome outcome = replace(key.publicHex());
    EXPECT_EQ(outcome.result, ReplaceResult::Replaced);
    EXPECT_EQ(readAll(path("Dorvane")), newProgram);
    EXPECT_TRUE(QFileInfo(path("Dorvane")).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(path("TempDorvane")));
    EXPECT_FALSE(QFileInfo::exists(path("TempDorvane.sig")));
    // Listing hidden files as well shows no temporary or backup file is left beside the new
    // program.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Dorvane"});
}

TEST_F(UpgradeDir, AVersionPartGainingADigitIsNewer)
{
    placeDownload(signedNew("4.10.000"), "4.10.000");
    // Versions compare part by part as numbers, so 4.10 is above 4.9 even though it sorts lower as
    // text.
    EXPECT_EQ(replace(key.publicHex(), "4.9.000").result, ReplaceResult::Replaced);
    EXPECT_EQ(readAll(path("Dorvane")), newProgram);
}

TEST_F(UpgradeDir, RefusesBadSignaturesAndKeepsTheOldProgram)
{
    TestSigningKey stranger;
    struct Case {
        const char *name;
        QString signature, publicKey, version, running;
        QByteArray digestOf;
        SignatureCheck why;
    };
    const Case cases[] = {
        {"stranger's signature", stranger.signUpdate("4.3.000", newProgram), key.publicHex(), "4.3.000", kRunning, {},
         SignatureCheck::Invalid},
        {"the bytes alone signed", key.sign(newProgram), key.publicHex(), "4.3.000", kRunning, {},
         SignatureCheck::Invalid},
        {"manifest of other bytes", key.signUpdate("4.3.000", oldProgram), key.publicHex(), "4.3.000", kRunning,
         oldProgram, SignatureCheck::DigestMismatch},
        // An older signed build replayed: genuine signature, but not above the running version.
        {"older signed build", key.signUpdate("4.1.000", newProgram), key.publicHex(), "4.1.000", kRunning, {},
         SignatureCheck::NotNewer},
        {"same version again", key.signUpdate("4.2.000", newProgram), key.publicHex(), "4.2.000", kRunning, {},
         SignatureCheck::NotNewer},
        // Older builds whose parts have fewer digits: above the running version as text only.
        {"4.9 replayed on 4.10", key.signUpdate("4.9.000", newProgram), key.publicHex(), "4.9.000", "4.10.000", {},
         SignatureCheck::NotNewer},
        {"9.9 replayed on 10.0", key.signUpdate("9.9.999", newProgram), key.publicHex(), "9.9.999", "10.0.000", {},
         SignatureCheck::NotNewer},
        {"version relabelled", key.signUpdate("4.1.000", newProgram), key.publicHex(), "4.3.000", kRunning, {},
         SignatureCheck::Invalid},
        {"no signature", "", key.publicHex(), "4.3.000", kRunning, {}, SignatureCheck::Missing},
        {"no key", key.signUpdate("4.3.000", newProgram), "", "4.3.000", kRunning, {}, SignatureCheck::NoKey},
    };
    for (const Case &c : cases) {
        // The download is placed again on each pass, since each refusal deletes it.
        placeDownload(c.signature, c.version, c.digestOf);
        const ReplaceOutcome outcome = replace(c.publicKey, c.running);
        EXPECT_EQ(outcome.result, ReplaceResult::SignatureRefused) << c.name;
        // Each refusal reason has its own message, taken from signatureFailureText.
        EXPECT_EQ(outcome.message, signatureFailureText(c.why)) << c.name;
        EXPECT_EQ(readAll(path("Dorvane")), oldProgram) << c.name;
        EXPECT_FALSE(QFileInfo::exists(path("TempDorvane"))) << c.name;
    }
    // Without the signature file at all, or with the bare signature of earlier versions.
    writeAll(path("TempDorvane"), newProgram);
    // With no signature file beside the download, the upgrade is refused.
    EXPECT_EQ(replace(key.publicHex()).result, ReplaceResult::SignatureRefused);
    writeAll(path("TempDorvane"), newProgram);
    // A signature over the bytes alone, with no manifest, is refused too.
    writeAll(path("TempDorvane.sig"), key.sign(newProgram).toLatin1() + "\n");
    EXPECT_EQ(replace(key.publicHex()).result, ReplaceResult::SignatureRefused);
    EXPECT_EQ(readAll(path("Dorvane")), oldProgram);
}

TEST_F(UpgradeDir, NoDownloadOrAFailedCopyLeavesEverythingAsItWas)
{
    const ReplaceOutcome none = replace(key.publicHex());
    EXPECT_EQ(none.result, ReplaceResult::NoDownload);
    // With no download present nothing is replaced, and the message names the maker address.
    EXPECT_EQ(none.message, failureText("http://maker.test"));
    EXPECT_TRUE(none.message.startsWith("An error has occurred in upgrade process. Try running the program again. "
                                        "If it does not automatically upgrade itself, please go to http://maker.test "
                                        "and download the latest copy, and then re-install. Thank you."));

    // The main program's place is taken by a non-empty folder: the rename fails.
    QFile::remove(path("Dorvane"));
    // A folder with contents at the program's name makes the rename fail.
    ASSERT_TRUE(QDir().mkpath(path("Dorvane/inside")));
    placeDownload(signedNew());
    const ReplaceOutcome failed = replace(key.publicHex());
    EXPECT_EQ(failed.result, ReplaceResult::CopyFailed);
    EXPECT_FALSE(failed.message.isEmpty());
    // After a failed copy the download stays, so a later run can try again.
    EXPECT_EQ(readAll(path("TempDorvane")), newProgram);
    EXPECT_TRUE(QFileInfo(path("Dorvane/inside")).isDir());
    // Two files remain, the download and its signature file; no partly written program is left.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no half-written file left";
}

TEST_F(UpgradeDir, WindowRefusesWrongArgumentsWithoutTouchingFiles)
{
    placeDownload(signedNew());
    for (const QStringList &args : {QStringList{}, QStringList{"Upgrade"}, QStringList{"upgrade", "now"}}) {
        frmUpgrade window({tmp.path(), key.publicHex(), "http://maker.test", kRunning}, args);
        QStringList told;
        window.message = [&](const QString &t) { told << t; };
        QSignalSpy done(&window, &frmUpgrade::finished);
        window.start();
        // The refusal happens inside start, before any file work, so finished has already been
        // emitted without waiting.
        ASSERT_EQ(done.size(), 1);
        EXPECT_FALSE(done.first().first().toBool());
        EXPECT_EQ(told, QStringList{"This exe file can only be called by the main application."});
        // The window is never shown for a wrong call.
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(readAll(path("Dorvane")), oldProgram);
    EXPECT_EQ(readAll(path("TempDorvane")), newProgram);
}

TEST_F(UpgradeDir, WindowWithoutADownloadShowsTheFailureAndStartsNothing)
{
    // The settings are the program directory, the public key, the maker address and the running
    // version.
    frmUpgrade window({tmp.path(), key.publicHex(), "http://maker.test", kRunning}, {"upgrade"});
    EXPECT_EQ(window.objectName(), QStringLiteral("frmUpgrade"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Dorvane"));
    EXPECT_EQ(window.lblMsg->text(), QStringLiteral("Please wait.  ...updating components."));
    QStringList told;
    window.message = [&](const QString &t) { told << t; };
    QSignalSpy done(&window, &frmUpgrade::finished);
    window.start();
    EXPECT_TRUE(window.isVisible());
    // The label is centred across the window's width.
    EXPECT_EQ(window.lblMsg->x(), (window.width() - window.lblMsg->width()) / 2);
    // Here finished comes later, so it is waited for.
    ASSERT_TRUE(done.wait(10000));
    EXPECT_FALSE(done.first().first().toBool());
    EXPECT_EQ(told, QStringList{failureText("http://maker.test")});
    // The pause gives any program started by mistake time to write its marker.
    QTest::qWait(300);
    EXPECT_FALSE(QFileInfo::exists(path("started.marker")));
}

TEST_F(UpgradeDir, TheProgramReplacesAndStartsTheNewMainProgram)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(DORVANE_BIN_DIR "/Upgrade"), path("Upgrade")));
    // The program compares with the version it was built as; any version above it will do.
    placeDownload(signedNew("999.0.000"), "999.0.000");
    QProcess upgrade;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The public key reaches the program through this variable; offscreen lets its window run
    // without a display.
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
    // The new program is started as a separate process, so its marker may appear only after
    // Upgrade has exited.
    ASSERT_TRUE(waitForFile(path("started.marker"), 5000));
    EXPECT_EQ(readAll(path("started.marker")), QByteArray("new\n"));
}

TEST_F(UpgradeDir, CheckForUpdatesDownloadsAndUpgradesThroughTheProgram)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(DORVANE_BIN_DIR "/Upgrade"), path("Upgrade")));
    LocalHttpServer server;
    // Offer, download, manifest and signature, hand-off, replacement: the whole walk. The
    // address ends in the old platform's name; the download is still stored as TempDorvane.
    server.route("/Dorvane.exe", {200, newProgram});
    // The reply's fields carry the offered version, the download address, the signature for that
    // version and the digest of the new program.
    server.route("/reportin.asp", {200, encodeReply("|10=999.0.000|11=4.0.000|14=" + server.base() + "/Dorvane.exe|17="
                                                    + signedNew("999.0.000") + "|18=" + sha256Hex(newProgram) + "|")
                                            .toLatin1()});
    UpdateSettings settings;
    settings.serviceBaseAddress = server.base();
    settings.publicKey = key.publicHex();
    settings.programDirectory = tmp.path();
    settings.runningVersion = "4.2.000";
    UpdateHooks hooks = quietUpdateHooks();
    QStringList asked;
    // The question is recorded and answered yes, so the check goes on to download and hand off.
    hooks.ask = [&](const QString &q) { asked << q; return true; };
    // Programs started by the check also get the offscreen platform, for the same reason as above.
    hooks.startProgram = [](const QString &program, const QStringList &args, QProcessEnvironment env) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return startDetachedWithEnvironment(program, args, env);
    };
    int ended = 0;
    // Counts how often the check asks the main program to end; the hand-off must ask once.
    hooks.endProgram = [&] { ++ended; };
    UpdateCheck check(settings, hooks);
    QSignalSpy done(&check, &UpdateCheck::finished);
    ASSERT_TRUE(check.GetServerData(true));
    ASSERT_TRUE(done.wait(15000));
    // HandedOff means the check passed control to Upgrade instead of replacing files itself.
    EXPECT_EQ(done.first().first().value<UpdateOutcome>(), UpdateOutcome::HandedOff);
    EXPECT_EQ(asked, QStringList{"Upgrade to Version 999.0.000 of Dorvane? "});
    EXPECT_EQ(ended, 1);
    ASSERT_TRUE(waitForFile(path("started.marker"), 20000));
    EXPECT_EQ(readAll(path("started.marker")), QByteArray("new\n"));
    EXPECT_EQ(readAll(path("Dorvane")), newProgram);
    EXPECT_FALSE(QFileInfo::exists(path("TempDorvane")));
    // Though the address ends in .exe, the download is not left under that name either.
    EXPECT_FALSE(QFileInfo::exists(path("TempDorvane.exe")));
}
