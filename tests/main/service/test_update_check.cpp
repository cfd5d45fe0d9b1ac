// The update check: reply reading and the version decision as tables, then the whole check
// against a local update service serving encoded replies and signed and unsigned downloads.
#include "PrintQt.h"
#include "main/update/AppVersion.h"
#include "main/service/UpdateCheck.h"
#include "main/service/UpdateReply.h"
#include "main/update/UpdateSignature.h"
#include "LocalHttpServer.h"
#include "SigningSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <optional>

using namespace dv;

// ---- reply reading and decision -----------------------------------------------------------

TEST(UpdateReply, DecodesThreeDigitGroupsAfterCleaning)
{
    // Fields are numbered and fenced by bars; field 11 is present but empty.
    const QString clear = QStringLiteral("|10=4.2.001|11=|14=http://h/Dorvane|");
    const QString encoded = encodeReply(clear);
    // Each character becomes its three-digit decimal code, so "|10" starts with 124 049 048.
    EXPECT_EQ(encoded.left(9), QStringLiteral("124049048"));   // "|", "1", "0"
    // Blanks, CR LF pairs and html tags in any case are dropped before decoding.
    const QString wrapped = QStringLiteral("<HTML>") + encoded.left(6) + QStringLiteral(" \r\n")
        + encoded.mid(6) + QStringLiteral("</html>\r\n");
    EXPECT_EQ(readReply(wrapped), clear);

    struct Case { const char *raw; };
    // None of these yield a reply: letters among the digits, a digit count that is not a multiple
    // of three (4 in "1240"), or nothing left once the tags are dropped.
    const Case silent[] = {{""}, {"Error 500"}, {"124erRoR049"}, {"<html>Internal server error</html>"},
                           {"1240"}, {"12a049"}, {"abc"}, {"<html></html>"}};
    for (const Case &c : silent)
        EXPECT_FALSE(readReply(QString::fromLatin1(c.raw)).has_value()) << c.raw;
}

TEST(UpdateReply, ReadsFieldsByNumberUpToTheNextBar)
{
    // Field 10 must not be confused with field 1 or 100; a field that is absent, like 15 or 2, or
    // not closed by a bar, like 16, reads as empty.
    const QString clear = QStringLiteral("|1=a|10=4.3.000|11=|100=x|14=first|16=unclosed");
    struct Case { int field; const char *value; };
    const Case cases[] = {{10, "4.3.000"}, {11, ""}, {1, "a"}, {100, "x"}, {14, "first"},
                          {15, ""}, {16, ""}, {2, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(replyField(clear, c.field), QString::fromLatin1(c.value)) << c.field;
}

// Versions are compared as texts: "4.10.000" sorts below "4.9.000" because '1' comes before '9',
// so the first reads as older and the second as newer.
TEST(UpdateReply, DecidesByTextComparison)
{
    using D = UpdateDecision;
    struct Case { const char *running, *newest, *lowest; bool menu; D expected; };
    // An equal version from the menu says so, while at start-up it does nothing; a lowest
    // upgradable version above the running one asks for a full installation, and an empty newest
    // version is never offered.
    const Case cases[] = {
        {"4.2.000", "4.2.000", "", true, D::AlreadyLatest},
        {"4.2.000", "4.2.000", "", false, D::Nothing},
        {"4.2.000", "4.1.000", "", true, D::AlreadyLatest},       // the service is behind
        {"4.2.000", "4.2.001", "", false, D::OfferUpgrade},      // no lowest: always in place
        {"4.2.000", "4.3.000", "4.1.000", true, D::OfferUpgrade},
        {"4.2.000", "4.3.000", "4.3.000", true, D::FullInstallation},
        {"4.9.000", "4.10.000", "", true, D::AlreadyLatest},     // texts, not numbers
        {"4.10.000", "4.9.000", "", false, D::OfferUpgrade},
        {"4.2.000", "", "9.9.999", true, D::AlreadyLatest},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decideUpdate(c.running, c.newest, c.lowest, c.menu), c.expected) << c.running << " " << c.newest;
}

TEST(UpdateReply, MessagesAndTargets)
{
    // The third part is padded to three digits (0 to 000, 12 to 012); the middle part is not (10
    // stays 10).
    EXPECT_EQ(GetAppVersion(4, 2, 0), QStringLiteral("4.2.000"));
    EXPECT_EQ(GetAppVersion(4, 10, 12), QStringLiteral("4.10.012"));
    EXPECT_EQ(upgradeQuestion("4.3.000", "Dorvane"), QStringLiteral("Upgrade to Version 4.3.000 of Dorvane? "));
    EXPECT_EQ(alreadyLatestMessage("4.2.000", "Dorvane"),
              QStringLiteral("You are already using the latest version of Dorvane. version 4.2.000"));
    const QString notice = fullInstallationNotice("5.0.000", "Dorvane");
    EXPECT_TRUE(notice.startsWith("A new version of Dorvane is now available. This update to version 5.0.000 requires "
                                  "a full installation. Please download the latest version from our website and "
                                  "install it as if it were a new installation. \r\n\r\nIf you have any saved "
                                  "queries in Dorvane's internal database, you may want to rename"));
    EXPECT_TRUE(notice.endsWith("Just copy the \"Queries\" and \"FormField\" tables from the old database and paste "
                                "them into the new database."));
    // The download is kept under one fixed name inside the program directory.
    EXPECT_EQ(downloadTarget("/opt/dv"), QStringLiteral("/opt/dv/TempDorvane"));
}

TEST(UpdateSignature, AcceptsOnlyTheKeysSignature)
{
    TestSigningKey key, other;
    const QByteArray data("new program");
    struct Case { QString sig, pub; SignatureCheck expected; };
    // Hex case and surrounding blanks do not matter; a signature of other data, by another key or
    // cut to 100 hex digits is Invalid; an empty signature is Missing, an empty key NoKey, and a
    // short or non-hex key BadKey.
    const Case cases[] = {
        {key.sign(data), key.publicHex(), SignatureCheck::Valid},
        {" " + key.sign(data).toUpper() + "\n", key.publicHex(), SignatureCheck::Valid},
        {other.sign(data), key.publicHex(), SignatureCheck::Invalid},
        {key.sign("other program"), key.publicHex(), SignatureCheck::Invalid},
        {key.sign(data).left(100), key.publicHex(), SignatureCheck::Invalid},
        {"", key.publicHex(), SignatureCheck::Missing},
        {key.sign(data), "", SignatureCheck::NoKey},
        {key.sign(data), key.publicHex().left(60), SignatureCheck::BadKey},
        {key.sign(data), QString(64, 'z'), SignatureCheck::BadKey},
    };
    for (const Case &c : cases)
        EXPECT_EQ(verifyUpdateSignature(data, c.sig, c.pub), c.expected) << c.sig.toStdString();
}

TEST(UpdateSignature, TheSignatureFileCarriesTheManifestToUpgrade)
{
    TestSigningKey key;
    const QByteArray program("program bytes");
    const UpdateManifest manifest{QStringLiteral("4.3.000"), sha256Hex(program)};
    // The signed bytes are a header line, then a version line and a sha256 line, each ending in a
    // newline.
    EXPECT_EQ(manifestBytes(manifest), "Dorvane update\nversion=4.3.000\nsha256=" + manifest.sha256.toLatin1() + "\n");
    EXPECT_EQ(sha256Hex(""), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    const QString signature = key.signUpdate("4.3.000", program);
    // Writing the manifest and signature into a signature file and parsing it back gives what
    // checkUpdate needs; 4.3.000 over a running 4.2.000 passes.
    const std::optional<SignatureFile> read = parseSignatureFile(signatureFileText(manifest, signature));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(checkUpdate(program, read->manifest, read->signature, key.publicHex(), "4.2.000"), SignatureCheck::Valid);

    // Files that are not a signature file of ours.
    const QByteArray broken[] = {"", "signature=00\n", "Dorvane update\nversion=1\n",
                                 "Dorvane update\nsha256=aa\nversion=1\nsignature=bb\n",
                                 "Dorvane update\nversion=1\nsha256=aa\nsignature=bb\n" + QByteArray(2000, 'x')};
    for (const QByteArray &text : broken)
        EXPECT_FALSE(parseSignatureFile(text).has_value()) << text.left(40).constData();
}

// ---- the check against a local service ------------------------------------------------------

class UpdateService : public ::testing::Test {
protected:
    // Points the check at the local server, gives it the test key and a temporary program
    // directory, and records every hook: messages, questions (answered with answer), the
    // downloading frame, started programs with the key from their environment, and how often the
    // program was ended.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        settings.serviceBaseAddress = server.base();
        settings.publicKey = key.publicHex();
        settings.programDirectory = dir.path();
        settings.runningVersion = QStringLiteral("4.2.000");
        hooks.message = [this](const QString &t) { messages << t; };
        hooks.ask = [this](const QString &t) { questions << t; return answer; };
        hooks.showDownloading = [this](bool v) { frame << v; };
        // Nothing is started; the call is recorded and reported as a success.
        hooks.startProgram = [this](const QString &p, const QStringList &a, const QProcessEnvironment &e) {
            started << p + " " + a.join(' ');
            startedKey = e.value(kUpgradeKeyVariable);
            return true;
        };
        hooks.endProgram = [this] { ++ended; };
        // A 3011-byte body, larger than the 1000-byte error page that the download test expects to
        // be refused.
        binary = QByteArray("#!/bin/sh\n") + QByteArray(3000, '#') + "\n";
    }

    void serveReply(const QString &clear, int status = 200)
    {
        // Routed by path alone, so it answers whatever query the check sends, such as V=4.2.000.
        server.route("/reportin.asp", {status, encodeReply(clear).toLatin1()});
    }
    // The address fields with the signed manifest of `bytes` as `version` (a stranger's or no
    // signature where asked).
    QString addressFields(const QString &a, const QString &b, const QString &c, const QString &sig,
                          const QByteArray &bytes = {})
    {
        // Fields 14 to 16 are the three download addresses, 17 the signature, and 18 the digest of
        // bytes, or of binary when bytes is null.
        return "|14=" + a + "|15=" + b + "|16=" + c + "|17=" + sig + "|18=" + sha256Hex(bytes.isNull() ? binary : bytes)
            + "|";
    }
    // A valid signature by the fixture key over the manifest of binary under version.
    QString signedFor(const QString &version) const { return key.signUpdate(version, binary); }
    UpdateOutcome run(bool fromMenu)
    {
        // A new check per call, so no state carries over between runs within a test.
        UpdateCheck check(settings, hooks);
        QSignalSpy spy(&check, &UpdateCheck::finished);
        EXPECT_TRUE(check.GetServerData(fromMenu));
        EXPECT_TRUE(spy.wait(15000));
        // With no finished signal within 15 s the result counts as Silent; otherwise it is the
        // signal's first argument.
        return spy.isEmpty() ? UpdateOutcome::Silent : spy.first().first().value<UpdateOutcome>();
    }
    QStringList downloads() const
    {
        // Every request except the reply query counts as a download.
        QStringList out;
        for (const QString &t : server.targets())
            if (!t.startsWith("/reportin.asp"))
                out << t;
        return out;
    }
    QString temp() const { return dir.filePath("TempDorvane"); }

    LocalHttpServer server;
    QTemporaryDir dir;
    TestSigningKey key;
    UpdateSettings settings;
    UpdateHooks hooks;
    QByteArray binary;
    bool answer = true;
    QStringList messages, questions, started;
    QList<bool> frame;
    QString startedKey;
    int ended = 0;
};

TEST_F(UpdateService, AsksTheServiceWithTheRunningVersion)
{
    // The reply names the running version as newest, so nothing is offered.
    serveReply("|10=4.2.000|");
    EXPECT_EQ(run(false), UpdateOutcome::NoNewerVersion);
    ASSERT_EQ(server.targets().size(), 1);
    // One request: the running version goes in the V parameter.
    EXPECT_EQ(server.targets().first(), QStringLiteral("/reportin.asp?V=4.2.000"));
}

TEST_F(UpdateService, EqualLowerAndTextuallyLowerVersionsOfferNothing)
{
    struct Case { const char *running, *newest; };
    // The last case is lower only as text: 4.10.000 sorts below 4.9.000.
    const Case cases[] = {{"4.2.000", "4.2.000"}, {"4.2.000", "4.1.999"}, {"4.9.000", "4.10.000"}};
    for (const Case &c : cases) {
        settings.runningVersion = c.running;
        serveReply(QStringLiteral("|10=%1|14=%2/Dorvane|").arg(c.newest, server.base()));
        messages.clear();
        // From the menu the user is told they are up to date; at start-up the same answer is
        // silent.
        EXPECT_EQ(run(true), UpdateOutcome::NoNewerVersion) << c.newest;
        EXPECT_EQ(messages, QStringList{alreadyLatestMessage(c.running, "Dorvane")});
        messages.clear();
        EXPECT_EQ(run(false), UpdateOutcome::NoNewerVersion);
        EXPECT_TRUE(messages.isEmpty()) << "silent at start-up";
    }
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(downloads().isEmpty());
}

TEST_F(UpdateService, OlderThanTheLowestUpgradableGetsTheFullInstallationNotice)
{
    // The lowest upgradable version, 4.5.000, is above the running 4.2.000, so only the notice is
    // shown, without a question or a download, even at start-up.
    serveReply(QStringLiteral("|10=5.0.000|11=4.5.000|") + addressFields(server.base() + "/Dorvane", "", "", ""));
    EXPECT_EQ(run(false), UpdateOutcome::FullInstallation);
    EXPECT_EQ(messages, QStringList{fullInstallationNotice("5.0.000", "Dorvane")});
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(downloads().isEmpty());
}

TEST_F(UpdateService, AnsweringNoDownloadsNothing)
{
    // The user says no to the upgrade question.
    answer = false;
    serveReply(QStringLiteral("|10=4.3.000|") + addressFields(server.base() + "/Dorvane", "", "", signedFor("4.3.000")));
    EXPECT_EQ(run(true), UpdateOutcome::Declined);
    EXPECT_EQ(questions, QStringList{"Upgrade to Version 4.3.000 of Dorvane? "});
    EXPECT_TRUE(downloads().isEmpty());
    // Declining leaves no file behind and does not end the program.
    EXPECT_FALSE(QFileInfo::exists(temp()));
    EXPECT_EQ(ended, 0);
}

TEST_F(UpdateService, ShortFirstAddressThenSignedSecondIsHandedToUpgrade)
{
    // A body of exactly 1000 bytes is refused as an error page and the next address is tried.
    server.route("/short/Dorvane", {200, QByteArray(1000, 'x')});   // exactly 1000: an error page
    // An address ending in the old platform's name is stored under the one name Upgrade takes.
    server.route("/good/Dorvane.exe", {200, binary});
    server.route("/third/Dorvane", {200, binary});
    serveReply(QStringLiteral("|10=4.3.000|11=4.0.000|")
               + addressFields(server.base() + "/short/Dorvane", server.base() + "/good/Dorvane.exe",
                               server.base() + "/third/Dorvane", signedFor("4.3.000")));
    // The third address is never asked, because the second gave a good download.
    EXPECT_EQ(run(false), UpdateOutcome::HandedOff);
    EXPECT_EQ(downloads(), (QStringList{"/short/Dorvane", "/good/Dorvane.exe"}));
    // The .exe name of the address is not kept; the file is stored under the name Upgrade looks
    // for.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("TempDorvane.exe")));
    QFile file(temp());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), binary);
    EXPECT_TRUE(QFileInfo(temp()).isExecutable());
    // The signature file beside the download carries the version, the digest and the signature
    // from the reply, for Upgrade to check again.
    QFile sig(signatureFileFor(temp()));
    ASSERT_TRUE(sig.open(QIODevice::ReadOnly));
    const std::optional<SignatureFile> written = parseSignatureFile(sig.readAll());
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->manifest.version, QStringLiteral("4.3.000"));
    EXPECT_EQ(written->manifest.sha256, sha256Hex(binary));
    EXPECT_EQ(written->signature, signedFor("4.3.000"));
    // Upgrade is started from the program directory with "upgrade", the public key goes through
    // the environment, and the running program is ended once.
    EXPECT_EQ(started, QStringList{dir.filePath("Upgrade") + " upgrade"});
    EXPECT_EQ(startedKey, key.publicHex());
    EXPECT_EQ(ended, 1);
    // The downloading frame is shown first and hidden last.
    EXPECT_EQ(frame.first(), true);
    EXPECT_EQ(frame.last(), false);
}

TEST_F(UpdateService, EmptyAddressesAreSkippedAndNoGoodDownloadEndsQuietly)
{
    server.route("/missing/Dorvane", {404, QByteArray(5000, 'e')});   // a long error page
    // The empty first and third addresses are never asked; the one request is answered 404 with a
    // 5000-byte page.
    serveReply(QStringLiteral("|10=4.3.000|") + addressFields("", server.base() + "/missing/Dorvane", "", signedFor("4.3.000")));
    // From the menu too, no good download ends without any message, file or handoff.
    EXPECT_EQ(run(true), UpdateOutcome::NoDownload);
    EXPECT_EQ(downloads(), QStringList{"/missing/Dorvane"});
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(temp()));
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(frame.last(), false);
}

TEST_F(UpdateService, UnsignedOrBadlySignedDownloadsAreRefusedAndRemoved)
{
    TestSigningKey stranger;
    server.route("/Dorvane", {200, binary});
    const QByteArray oldBuild = QByteArray("#!/bin/sh\n# 4.1.000\n") + QByteArray(3000, 'o');
    struct Case { const char *name; QString signature; QString publicKey; QByteArray digestOf; SignatureCheck why; };
    const Case cases[] = {
        {"a stranger's signature", stranger.signUpdate("4.3.000", binary), key.publicHex(), binary,
         SignatureCheck::Invalid},
        {"the bytes alone signed", key.sign(binary), key.publicHex(), binary, SignatureCheck::Invalid},
        // An old signed build replayed with a reply that calls it 4.3.000: its manifest says 4.1.000.
        {"an old build's manifest", key.signUpdate("4.1.000", binary), key.publicHex(), binary,
         SignatureCheck::Invalid},
        {"a signed manifest of other bytes", key.signUpdate("4.3.000", oldBuild), key.publicHex(), oldBuild,
         SignatureCheck::DigestMismatch},
        {"no signature", "", key.publicHex(), binary, SignatureCheck::Missing},
        {"no key", signedFor("4.3.000"), "", binary, SignatureCheck::NoKey},
    };
    // Each case has its own signature, key and digest in the reply, while the served body is
    // always binary.
    for (const Case &c : cases) {
        // A stale download from an earlier attempt must not survive either.
        QFile stale(temp());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
        stale.close();
        settings.publicKey = c.publicKey;
        messages.clear();
        // digestOf fills field 18: with oldBuild the signature matches that digest, but the
        // downloaded binary does not, which gives DigestMismatch.
        serveReply(QStringLiteral("|10=4.3.000|") + addressFields(server.base() + "/Dorvane", "", "", c.signature, c.digestOf));
        EXPECT_EQ(run(false), UpdateOutcome::SignatureRefused) << c.name;
        // Exactly one message, the text for the reason of the refusal.
        EXPECT_EQ(messages, QStringList{signatureFailureText(c.why)}) << c.name;
        EXPECT_FALSE(QFileInfo::exists(temp())) << c.name;
        EXPECT_TRUE(started.isEmpty()) << c.name;
        EXPECT_EQ(ended, 0) << c.name;
    }
}

TEST_F(UpdateService, AReplayedOlderSignedBuildIsNeverOffered)
{
    // The reply of an older release, replayed whole: its signed version is not above ours.
    server.route("/Dorvane", {200, binary});
    // 4.1.000 is below the running 4.2.000, so the offer is never made and nothing is downloaded.
    serveReply(QStringLiteral("|10=4.1.000|") + addressFields(server.base() + "/Dorvane", "", "", signedFor("4.1.000")));
    EXPECT_EQ(run(true), UpdateOutcome::NoNewerVersion);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(downloads().isEmpty());
    // The same signed manifest checked directly, as Upgrade does: refused as not newer.
    const UpdateManifest old{QStringLiteral("4.1.000"), sha256Hex(binary)};
    // checkUpdate refuses a signed version that is lower than or equal to the running one, and
    // takes it over 4.0.999.
    EXPECT_EQ(checkUpdate(binary, old, signedFor("4.1.000"), key.publicHex(), "4.2.000"), SignatureCheck::NotNewer);
    EXPECT_EQ(checkUpdate(binary, old, signedFor("4.1.000"), key.publicHex(), "4.1.000"), SignatureCheck::NotNewer);
    EXPECT_EQ(checkUpdate(binary, old, signedFor("4.1.000"), key.publicHex(), "4.0.999"), SignatureCheck::Valid);
}

TEST(UpdateSignature, TheSignedVersionMustBeHigherByNumberPartByPart)
{
    struct Case { const char *candidate, *running; bool higher; };
    // Parts are compared as numbers: 4.10 is above 4.9, leading zeros do not count (4.010.000
    // equals 4.10.000), a missing part is not above zero (4.2 against 4.2.000), an extra part is,
    // 20-digit parts beyond 64 bits still compare, and empty or non-digit texts are never higher.
    const Case cases[] = {
        {"4.10.000", "4.9.000", true},   {"4.9.000", "4.10.000", false}, {"10.0.000", "9.9.999", true},
        {"4.9.000", "10.0.000", false},  {"4.2.001", "4.2.000", true},   {"4.2.000", "4.2.000", false},
        {"4.2", "4.2.000", false},       {"4.2.000.1", "4.2", true},     {"04.10.0", "4.9.999", true},
        {"4.010.000", "4.10.000", false}, {"99999999999999999999.0", "99999999999999999998.9", true},
        {"4.3.000", "", false},          {"", "4.2.000", false},         {"4.3.x", "4.2.000", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(versionIsHigher(c.candidate, c.running), c.higher) << c.candidate << " over " << c.running;

    // A validly signed manifest of an older build whose parts have fewer digits: refused.
    TestSigningKey key;
    const QByteArray program("an older build");
    struct Replay { const char *signedVersion, *running; SignatureCheck expected; };
    // A valid signature over an older version still fails with NotNewer; only a version higher by
    // number passes.
    const Replay replays[] = {
        {"4.9.000", "4.10.000", SignatureCheck::NotNewer}, {"9.9.999", "10.0.000", SignatureCheck::NotNewer},
        {"4.10.000", "4.10.000", SignatureCheck::NotNewer}, {"4.10.000", "4.9.000", SignatureCheck::Valid},
        {"10.0.000", "9.12.000", SignatureCheck::Valid},
    };
    for (const Replay &r : replays) {
        const UpdateManifest manifest{QString::fromLatin1(r.signedVersion), sha256Hex(program)};
        EXPECT_EQ(checkUpdate(program, manifest, key.signUpdate(manifest.version, program), key.publicHex(), r.running),
                  r.expected)
            << r.signedVersion << " running " << r.running;
    }
}

TEST_F(UpdateService, AnOlderSignedBuildWithFewerDigitsIsRefusedAfterTheOffer)
{
    // The offer still compares texts: 4.9.000 reads as above 4.10.000 and is offered. The signed
    // version is checked by number before anything is kept or started.
    settings.runningVersion = QStringLiteral("4.10.000");
    server.route("/Dorvane", {200, binary});
    serveReply(QStringLiteral("|10=4.9.000|") + addressFields(server.base() + "/Dorvane", "", "", signedFor("4.9.000")));
    EXPECT_EQ(run(true), UpdateOutcome::SignatureRefused);
    // The question was asked and the download made, and the number check refused it afterwards.
    EXPECT_EQ(questions, QStringList{"Upgrade to Version 4.9.000 of Dorvane? "});
    EXPECT_EQ(messages, QStringList{signatureFailureText(SignatureCheck::NotNewer)});
    EXPECT_FALSE(QFileInfo::exists(temp()));
    // Neither the download nor its signature file is kept.
    EXPECT_FALSE(QFileInfo::exists(signatureFileFor(temp())));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(ended, 0);
}

TEST_F(UpdateService, ARichTextVersionIsNeitherShownNorOffered)
{
    // Every version here holds markup, an empty part, a leading or trailing dot, a prefix or a
    // comma.
    const char *versions[] = {"<h1><font color=red>4.3.000 security fix</font></h1>", "4.3.000<b>", "4..3",
                              "4.3.", ".4", "v4.3.000", "4,3"};
    for (const char *version : versions) {
        messages.clear();
        serveReply(QStringLiteral("|10=%1|").arg(QString::fromLatin1(version))
                   + addressFields(server.base() + "/Dorvane", "", "", signedFor(QString::fromLatin1(version))));
        // From the menu the user gets the bad-version text; at start-up the outcome is the same.
        EXPECT_EQ(run(true), UpdateOutcome::BadReply) << version;
        EXPECT_EQ(messages, QStringList{badVersionText()}) << version;
        EXPECT_EQ(run(false), UpdateOutcome::BadReply) << version;
    }
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(downloads().isEmpty());

    struct Case { const char *text; bool accepted; };
    // Accepted are dot-separated runs of digits, a single part included; an empty part, a blank
    // and a digit outside ASCII are refused.
    const Case cases[] = {{"4.2.000", true}, {"10", true}, {"4.10.001", true}, {"", false}, {"4..2", false},
                          {"4.2.", false}, {"4 .2", false}, {"\u0664.2", false}};
    for (const Case &c : cases)
        EXPECT_EQ(isVersionText(QString::fromUtf8(c.text)), c.accepted) << c.text;
}

TEST_F(UpdateService, OnlyHttpsOrALoopbackAddressIsAsked)
{
    struct Case { const char *address; bool accepted; };
    // Any https address is accepted, whatever the case of its scheme; plain http only for loopback
    // hosts; a host that merely begins with localhost, other schemes, no scheme and no host are
    // refused.
    const Case cases[] = {
        {"https://updates.example.org", true}, {"HTTPS://updates.example.org/base", true},
        {"http://127.0.0.1:8080", true}, {"http://127.8.9.10", true}, {"http://[::1]:9000", true},
        {"http://localhost:81", true},
        {"http://updates.example.org", false}, {"http://10.0.0.1", false}, {"http://localhost.example.org", false},
        {"ftp://updates.example.org", false}, {"file:///tmp/reply", false}, {"updates.example.org", false},
        {"http://", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isAcceptedServiceAddress(QString::fromLatin1(c.address)), c.accepted) << c.address;

    // Nothing is asked of a plain-http service elsewhere; the user is told why.
    settings.serviceBaseAddress = QStringLiteral("http://updates.example.org");
    // A refused address is reported to the user even at start-up, and no request reaches the
    // server.
    EXPECT_EQ(run(false), UpdateOutcome::Refused);
    EXPECT_EQ(messages, QStringList{refusedServiceAddressText(settings.serviceBaseAddress)});
    EXPECT_TRUE(server.targets().isEmpty());
}

TEST_F(UpdateService, OversizedRepliesAndDownloadsAreStopped)
{
    // 600 × 1000 × 1000 bytes, far above the reply limit.
    constexpr qint64 k600MB = qint64(600) * 1000 * 1000;
    // A reply of 600 MB, with and without announcing its length: stopped at the limit.
    for (const bool announced : {false, true}) {
        messages.clear();
        LocalHttpServer::Response huge;
        huge.streamBytes = k600MB;
        // Both with and without a Content-Length head, the check stops at the limit.
        huge.announceLength = announced;
        server.route("/reportin.asp", huge);
        EXPECT_EQ(run(true), UpdateOutcome::TooLarge) << announced;
        EXPECT_EQ(messages, QStringList{replyTooLargeText(kMaximumReplyBytes)});
        // The server writes only as fast as the client reads, so stopping early leaves most of the
        // 600 MB unsent.
        EXPECT_LT(server.bytesStreamed(), qint64(64) * 1024 * 1024) << "the rest was never fetched";
    }
    EXPECT_TRUE(questions.isEmpty());

    // A download past the limit of the settings: stopped, nothing kept, nothing handed over.
    settings.maximumDownloadBytes = 1024 * 1024;
    LocalHttpServer::Response hugeDownload;
    hugeDownload.streamBytes = k600MB;
    server.route("/Dorvane", hugeDownload);
    serveReply(QStringLiteral("|10=4.3.000|") + addressFields(server.base() + "/Dorvane", "", "", signedFor("4.3.000")));
    messages.clear();
    EXPECT_EQ(run(true), UpdateOutcome::TooLarge);
    EXPECT_EQ(messages, QStringList{downloadTooLargeText(server.base() + "/Dorvane", settings.maximumDownloadBytes)});
    EXPECT_TRUE(messages.first().contains("1 MiB"));
    EXPECT_FALSE(QFileInfo::exists(temp()));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(frame.last(), false);
}

TEST_F(UpdateService, ErrorRepliesAndAnUnreachableServiceAreSilentEvenFromTheMenu)
{
    struct Case { int status; QByteArray body; };
    // A server error, an error text, an HTML page, an empty body, an 8-digit body and plain text:
    // none reads as a reply, so the check stays silent.
    const Case cases[] = {{500, "Error 500"}, {200, "Error 500"}, {200, "<html><body>An error occurred</body></html>"},
                          {200, ""}, {200, "12404904"}, {200, "not digits!"}};
    for (const Case &c : cases) {
        server.route("/reportin.asp", {c.status, c.body});
        EXPECT_EQ(run(true), UpdateOutcome::Silent) << c.body.constData();
    }
    const qsizetype asked = server.targets().size();
    // A base address of one blank counts as no service, so nothing is requested.
    settings.serviceBaseAddress = QStringLiteral(" ");   // no service named: nothing is asked
    EXPECT_EQ(run(true), UpdateOutcome::Silent);
    EXPECT_EQ(server.targets().size(), asked);
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    // The port was free a moment ago and is closed again before the check, so the connection is
    // refused.
    settings.serviceBaseAddress = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    EXPECT_EQ(run(true), UpdateOutcome::Silent);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(UpdateService, TimesOutAndRefusesASecondCheckWhileBusy)
{
    // The fourth member is silent: the request is recorded and never answered.
    server.route("/reportin.asp", {200, {}, false, true});   // never answers
    settings.timeoutSeconds = 1;
    UpdateCheck check(settings, hooks);
    QSignalSpy spy(&check, &UpdateCheck::finished);
    ASSERT_TRUE(check.GetServerData(true));
    EXPECT_TRUE(check.isBusy());
    // A second check is refused while the first is still waiting.
    EXPECT_FALSE(check.GetServerData(true));
    ASSERT_TRUE(spy.wait(10000));
    EXPECT_EQ(spy.size(), 1);
    // The timeout after 1 s ends the check silently, with one finished signal and one request.
    EXPECT_EQ(spy.first().first().value<UpdateOutcome>(), UpdateOutcome::Silent);
    EXPECT_FALSE(check.isBusy());
    EXPECT_EQ(server.targets().size(), 1);
    EXPECT_TRUE(messages.isEmpty());
}
