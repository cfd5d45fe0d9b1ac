// The update check: reply reading and the version decision as tables, then the whole check
// against a local update service serving encoded replies and signed and unsigned downloads.
#include "PrintQt.h"
#include "main/service/AppVersion.h"
#include "main/service/UpdateCheck.h"
#include "main/service/UpdateReply.h"
#include "main/service/UpdateSignature.h"
#include "LocalHttpServer.h"
#include "SigningSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace dv;

// ---- reply reading and decision -----------------------------------------------------------

TEST(UpdateReply, DecodesThreeDigitGroupsAfterCleaning)
{
    const QString clear = QStringLiteral("|10=4.2.001|11=|14=http://h/Dorvane|");
    const QString encoded = encodeReply(clear);
    // The reply carries each character as its three-digit code, so the first nine digits stand for
    // the first three characters of the clear text.
    EXPECT_EQ(encoded.left(9), QStringLiteral("124049048"));   // "|", "1", "0"
    // Blanks, CR LF pairs and html tags in any case are dropped before decoding.
    const QString wrapped = QStringLiteral("<HTML>") + encoded.left(6) + QStringLiteral(" \r\n")
        + encoded.mid(6) + QStringLiteral("</html>\r\n");
    // The cut at six digits falls between two groups, and the blank and CR LF put there must be
    // dropped before the digits are grouped, or every later group would shift.
    EXPECT_EQ(readReply(wrapped), clear);

    struct Case { const char *raw; };
    // Each of these gives no reply at all: letters left over after cleaning, a digit count not
    // divisible by three such as the four digits of 1240, or nothing left once the tags are
    // removed.
    const Case silent[] = {{""}, {"Error 500"}, {"124erRoR049"}, {"<html>Internal server error</html>"},
                           {"1240"}, {"12a049"}, {"abc"}, {"<html></html>"}};
    for (const Case &c : silent)
        EXPECT_FALSE(readReply(QString::fromLatin1(c.raw)).has_value()) << c.raw;
}

TEST(UpdateReply, ReadsFieldsByNumberUpToTheNextBar)
{
    const QString clear = QStringLiteral("|1=a|10=4.3.000|11=|100=x|14=first|16=unclosed");
    struct Case { int field; const char *value; };
    // Field 1 must come out as "a" although 10, 11, 14, 16 and 100 also begin with 1, so the whole
    // number up to "=" is matched. Field 16 has no closing bar and reads as empty, as do the
    // absent fields 15 and 2.
    const Case cases[] = {{10, "4.3.000"}, {11, ""}, {1, "a"}, {100, "x"}, {14, "first"},
                          {15, ""}, {16, ""}, {2, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(replyField(clear, c.field), QString::fromLatin1(c.value)) << c.field;
}

TEST(UpdateReply, DecidesByTextComparison)
{
    using D = UpdateDecision;
    struct Case { const char *running, *newest, *lowest; bool menu; D expected; };
    // The cases give the rule: newest not above running gives AlreadyLatest from the menu and
    // Nothing at start-up. Otherwise, a lowest above running gives FullInstallation, and an empty
    // or lower lowest gives OfferUpgrade. As text, "4.10.000" sorts below "4.9.000" because '1' <
    // '9'.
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
    EXPECT_EQ(GetAppVersion(4, 2, 0), QStringLiteral("4.2.000"));
    // Only the last part is padded to three digits, so 4, 10, 12 becomes "4.10.012".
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
    EXPECT_EQ(downloadTarget("/opt/dv", "http://h:8080/a/b/Dorvane"), QStringLiteral("/opt/dv/TempDorvane"));
    // A backslash separates parts like a slash does. The last part gets "Temp" before it and is
    // placed in the program directory.
    EXPECT_EQ(downloadTarget("/opt/dv", "http://h\\x\\Dorvane"), QStringLiteral("/opt/dv/TempDorvane"));
}

TEST(UpdateSignature, AcceptsOnlyTheKeysSignature)
{
    TestSigningKey key, other;
    const QByteArray data("new program");
    struct Case { QString sig, pub; SignatureCheck expected; };
    // Surrounding blanks and upper-case hex still count as the key's signature. A cut signature is
    // Invalid, not Missing. A key of 60 characters, or of 64 letters that are not hex, is BadKey.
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

// ---- the check against a local service ------------------------------------------------------

class UpdateService : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        settings.serviceBaseAddress = server.base();
        settings.publicKey = key.publicHex();
        settings.programDirectory = dir.path();
        settings.runningVersion = QStringLiteral("4.2.000");
        // Each hook records what the user would see or do, so a test can compare the whole
        // sequence of messages, questions and downloading-frame states afterwards.
        hooks.message = [this](const QString &t) { messages << t; };
        // The reply to every question is whatever `answer` holds when it is asked; a test sets it
        // to false to decline.
        hooks.ask = [this](const QString &t) { questions << t; return answer; };
        hooks.showDownloading = [this](bool v) { frame << v; };
        // Records the program with its arguments joined by blanks, and the key passed in its
        // environment. Returning true lets the check go on as if the program had started.
        hooks.startProgram = [this](const QString &p, const QStringList &a, const QProcessEnvironment &e) {
            started << p + " " + a.join(' ');
            startedKey = e.value(kUpgradeKeyVariable);
            return true;
        };
        hooks.endProgram = [this] { ++ended; };
        // 10 + 3000 + 1 = 3011 bytes, well above the 1000-byte body that one test serves as an
        // error page.
        binary = QByteArray("#!/bin/sh\n") + QByteArray(3000, '#') + "\n";
    }

    void serveReply(const QString &clear, int status = 200)
    {
        // The same route is replaced each time this is called, so a test looping over cases serves
        // only the latest reply.
        server.route("/reportin.asp", {status, encodeReply(clear).toLatin1()});
    }
    QString addressFields(const QString &a, const QString &b, const QString &c, const QString &sig)
    {
        // Fields 14 to 16 are the three download addresses, tried in order, and 17 is the
        // signature of the download.
        return "|14=" + a + "|15=" + b + "|16=" + c + "|17=" + sig + "|";
    }
    UpdateOutcome run(bool fromMenu)
    {
        // A new check is built on every call, so only the server's request log and the files in
        // the temporary directory carry over between runs in one test.
        UpdateCheck check(settings, hooks);
        QSignalSpy spy(&check, &UpdateCheck::finished);
        EXPECT_TRUE(check.GetServerData(fromMenu));
        EXPECT_TRUE(spy.wait(15000));
        // If `finished` never arrived within 15 seconds, the run counts as Silent; the failed wait
        // above has already marked the test failed.
        return spy.isEmpty() ? UpdateOutcome::Silent : spy.first().first().value<UpdateOutcome>();
    }
    QStringList downloads() const
    {
        QStringList out;
        // The server logs every target requested during the test, so the reply requests are
        // filtered out and only download requests are left.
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
    serveReply("|10=4.2.000|");
    EXPECT_EQ(run(false), UpdateOutcome::NoNewerVersion);
    ASSERT_EQ(server.targets().size(), 1);
    // The running version travels as the V query parameter of the only request made.
    EXPECT_EQ(server.targets().first(), QStringLiteral("/reportin.asp?V=4.2.000"));
}

TEST_F(UpdateService, EqualLowerAndTextuallyLowerVersionsOfferNothing)
{
    struct Case { const char *running, *newest; };
    const Case cases[] = {{"4.2.000", "4.2.000"}, {"4.2.000", "4.1.999"}, {"4.9.000", "4.10.000"}};
    for (const Case &c : cases) {
        settings.runningVersion = c.running;
        // An address is served so that the absence of any download shows the decision was made,
        // not that there was nothing to fetch.
        serveReply(QStringLiteral("|10=%1|14=%2/Dorvane|").arg(c.newest, server.base()));
        messages.clear();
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
    serveReply(QStringLiteral("|10=5.0.000|11=4.5.000|") + addressFields(server.base() + "/Dorvane", "", "", ""));
    // 4.2.000 is below the lowest upgradable 4.5.000, so the notice is shown even at start-up,
    // before any question or download.
    EXPECT_EQ(run(false), UpdateOutcome::FullInstallation);
    EXPECT_EQ(messages, QStringList{fullInstallationNotice("5.0.000", "Dorvane")});
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(downloads().isEmpty());
}

TEST_F(UpdateService, AnsweringNoDownloadsNothing)
{
    answer = false;
    serveReply(QStringLiteral("|10=4.3.000|") + addressFields(server.base() + "/Dorvane", "", "", key.sign(binary)));
    EXPECT_EQ(run(true), UpdateOutcome::Declined);
    EXPECT_EQ(questions, QStringList{"Upgrade to Version 4.3.000 of Dorvane? "});
    EXPECT_TRUE(downloads().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(temp()));
    EXPECT_EQ(ended, 0);
}

TEST_F(UpdateService, ShortFirstAddressThenSignedSecondIsHandedToUpgrade)
{
    // A body of exactly 1000 bytes is rejected and the next address is tried. The third address is
    // never requested because the second succeeded.
    server.route("/short/Dorvane", {200, QByteArray(1000, 'x')});   // exactly 1000: an error page
    server.route("/good/Dorvane", {200, binary});
    server.route("/third/Dorvane", {200, binary});
    serveReply(QStringLiteral("|10=4.3.000|11=4.0.000|")
               + addressFields(server.base() + "/short/Dorvane", server.base() + "/good/Dorvane",
                               server.base() + "/third/Dorvane", key.sign(binary)));
    EXPECT_EQ(run(false), UpdateOutcome::HandedOff);
    EXPECT_EQ(downloads(), (QStringList{"/short/Dorvane", "/good/Dorvane"}));
    QFile file(temp());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), binary);
    // The kept download is made executable, and its signature is written to a file beside it.
    EXPECT_TRUE(QFileInfo(temp()).isExecutable());
    QFile sig(signatureFileFor(temp()));
    ASSERT_TRUE(sig.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(sig.readAll()).trimmed(), key.sign(binary));
    // The hand-off starts Upgrade from the program directory with the argument "upgrade". The
    // public key goes along in the environment, and the program is then ended exactly once.
    EXPECT_EQ(started, QStringList{dir.filePath("Upgrade") + " upgrade"});
    EXPECT_EQ(startedKey, key.publicHex());
    EXPECT_EQ(ended, 1);
    // The downloading frame is shown first and hidden last.
    EXPECT_EQ(frame.first(), true);
    EXPECT_EQ(frame.last(), false);
}

TEST_F(UpdateService, EmptyAddressesAreSkippedAndNoGoodDownloadEndsQuietly)
{
    // This body is far longer than 1000 bytes, yet the 404 status still rejects it.
    server.route("/missing/Dorvane", {404, QByteArray(5000, 'e')});   // a long error page
    // The empty first address is skipped without any request, so only the second appears among the
    // downloads.
    serveReply(QStringLiteral("|10=4.3.000|") + addressFields("", server.base() + "/missing/Dorvane", "", key.sign(binary)));
    EXPECT_EQ(run(true), UpdateOutcome::NoDownload);
    EXPECT_EQ(downloads(), QStringList{"/missing/Dorvane"});
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(temp()));
    EXPECT_EQ(ended, 0);
    // Even from the menu, a failed download ends with no message, but the downloading frame is
    // still hidden.
    EXPECT_EQ(frame.last(), false);
}

TEST_F(UpdateService, UnsignedOrBadlySignedDownloadsAreRefusedAndRemoved)
{
    TestSigningKey stranger;
    server.route("/Dorvane", {200, binary});
    struct Case { QString signature; QString publicKey; SignatureCheck why; };
    const Case cases[] = {
        {stranger.sign(binary), key.publicHex(), SignatureCheck::Invalid},
        {key.sign(binary + "tampered"), key.publicHex(), SignatureCheck::Invalid},
        {"", key.publicHex(), SignatureCheck::Missing},
        {key.sign(binary), "", SignatureCheck::NoKey},
    };
    for (const Case &c : cases) {
        // A stale download from an earlier attempt must not survive either.
        QFile stale(temp());
        // A stale file is written at the target path before every case. This proves a refusal
        // removes whatever is there, not only what this run wrote.
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
        stale.close();
        // The key is set in every case, because the NoKey case leaves it empty and a later case
        // would otherwise inherit that.
        settings.publicKey = c.publicKey;
        messages.clear();
        serveReply(QStringLiteral("|10=4.3.000|") + addressFields(server.base() + "/Dorvane", "", "", c.signature));
        EXPECT_EQ(run(false), UpdateOutcome::SignatureRefused);
        // Each refusal shows exactly one message, the text for that particular reason.
        EXPECT_EQ(messages, QStringList{signatureFailureText(c.why)});
        EXPECT_FALSE(QFileInfo::exists(temp()));
        EXPECT_TRUE(started.isEmpty());
        EXPECT_EQ(ended, 0);
    }
}

TEST_F(UpdateService, ErrorRepliesAndAnUnreachableServiceAreSilentEvenFromTheMenu)
{
    struct Case { int status; QByteArray body; };
    // A 200 status does not make an error text acceptable. "12404904" has eight digits, which is
    // not a whole number of three-digit groups.
    const Case cases[] = {{500, "Error 500"}, {200, "Error 500"}, {200, "<html><body>An error occurred</body></html>"},
                          {200, ""}, {200, "12404904"}, {200, "not digits!"}};
    for (const Case &c : cases) {
        server.route("/reportin.asp", {c.status, c.body});
        EXPECT_EQ(run(true), UpdateOutcome::Silent) << c.body.constData();
    }
    const qsizetype asked = server.targets().size();
    settings.serviceBaseAddress = QStringLiteral(" ");   // no service named: nothing is asked
    EXPECT_EQ(run(true), UpdateOutcome::Silent);
    // With a blank service address no request is sent at all, so the server's count is unchanged.
    EXPECT_EQ(server.targets().size(), asked);
    QTcpServer closed;
    // Listening on port 0 picks a free port. Closing it at once leaves an address where the
    // connection is refused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    settings.serviceBaseAddress = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    EXPECT_EQ(run(true), UpdateOutcome::Silent);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(UpdateService, TimesOutAndRefusesASecondCheckWhileBusy)
{
    // This route never answers, so only the one-second timeout can end the check.
    server.route("/reportin.asp", {200, {}, false, true});   // never answers
    settings.timeoutSeconds = 1;
    UpdateCheck check(settings, hooks);
    QSignalSpy spy(&check, &UpdateCheck::finished);
    ASSERT_TRUE(check.GetServerData(true));
    EXPECT_TRUE(check.isBusy());
    // While the first check runs, a second call is refused rather than queued. The single request
    // logged below shows it sent nothing.
    EXPECT_FALSE(check.GetServerData(true));
    ASSERT_TRUE(spy.wait(10000));
    EXPECT_EQ(spy.size(), 1);
    // A timeout ends the check once, silently, and leaves it ready for another call.
    EXPECT_EQ(spy.first().first().value<UpdateOutcome>(), UpdateOutcome::Silent);
    EXPECT_FALSE(check.isBusy());
    EXPECT_EQ(server.targets().size(), 1);
    EXPECT_TRUE(messages.isEmpty());
}
