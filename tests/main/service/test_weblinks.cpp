// Web reference and the small information windows: addresses as a table, every page opened
// through a stand-in browser and the recommendation mail through a stand-in composer (both
// found on a PATH of their own), Quick Tips and About texts.
#include "StandInDesktop.h"
#include "PrintQt.h"
#include "main/update/AppVersion.h"
#include "main/service/ui/ServiceUi.h"
#include "main/service/WebLinks.h"
#include "main/service/ui/frmAbout.h"
#include "main/service/ui/frmQuickTips.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace dv;

namespace {
WebLinkSettings testSites()
{
    WebLinkSettings s;
    s.makerSite = "http://maker.test/";
    s.searchSite = "http://search.test";
    s.developerLibrarySite = "http://library.test";
    s.knowledgeBaseSite = "http://kb.test";
    return s;
}
} // namespace

TEST(WebLinks, FixedPathsOnTheConfiguredHosts)
{
    const WebLinkSettings s = testSites();
    // Each row pairs a page with the exact address webAddress must build from testSites;
    // ProductPage carries no "?sc=app" suffix, unlike the other maker pages.
    struct Case { WebPage page; const char *address; };
    const Case cases[] = {
        {WebPage::HomePage, "http://maker.test/software/dorvane?sc=app"},
        {WebPage::SupportPage, "http://maker.test/software/dorvane/support?sc=app"},
        {WebPage::ContactUs, "http://maker.test/mail.html?sc=app"},
        {WebPage::ProductPage, "http://maker.test/software/dorvane"},
        {WebPage::SearchStart, "http://search.test/"},
        {WebPage::DeveloperLibrary, "http://library.test/en-us/default.aspx"},
        {WebPage::KnowledgeBase, "http://kb.test/default.aspx?scid=FH;EN-US;KBHOWTO&sd=GN&ln=EN-US"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(webAddress(s, c.page), QString::fromLatin1(c.address));
    // The defaults are real hosts.
    EXPECT_EQ(webAddress(WebLinkSettings{}, WebPage::SearchStart), QStringLiteral("https://www.google.com/"));
}

TEST(WebLinks, SearchTermsComeFromTheSelectionAndAreEncoded)
{
    const WebLinkSettings s = testSites();
    // An empty selection gives only the search start page, with no query part.
    EXPECT_EQ(searchAddress(s, ""), QStringLiteral("http://search.test/"));
    // Characters that would break the query are percent-encoded: a space becomes %20, "&" becomes
    // %26 so it cannot start a new parameter, and "#" becomes %23 so it cannot start a fragment.
    EXPECT_EQ(searchAddress(s, "SELECT a & b#c"),
              QStringLiteral("http://search.test/search?hl=en&ie=UTF-8&oe=UTF-8&q=SELECT%20a%20%26%20b%23c"
                             "&btnG=Google+Search"));
    // "é" is sent as its two UTF-8 bytes %C3%A9, and a literal "+" becomes %2B so it is not read
    // as a space.
    EXPECT_EQ(searchAddress(s, QString::fromUtf8("caf\xc3\xa9+")),
              QStringLiteral("http://search.test/search?hl=en&ie=UTF-8&oe=UTF-8&q=caf%C3%A9%2B&btnG=Google+Search"));

    const QString sql = "SELECT * FROM Orders";
    struct Case { int start, length; const char *term; };
    // Traced on "SELECT * FROM Orders": start 7 with length 6 gives "* FROM"; a length of 0 or -1
    // gives ""; start 99 lies past the end and gives ""; start 14 with length 100 is cut at the
    // end of the text and gives "Orders".
    const Case cases[] = {{7, 6, "* FROM"}, {0, 0, ""}, {5, -1, ""}, {99, 3, ""}, {14, 100, "Orders"}};
    for (const Case &c : cases)
        EXPECT_EQ(selectedSearchTerm(sql, c.start, c.length), QString::fromLatin1(c.term));
    EXPECT_EQ(selectedSearchTerm("", 0, 4), QString());
}

TEST(WebLinks, RecommendationMail)
{
    const shell::MailMessage mail = tellAFriendMail(testSites());
    EXPECT_EQ(mail.subject, QStringLiteral("Dorvane"));
    // The link is makerSite plus the product path with a trailing slash, followed by six line
    // feeds.
    EXPECT_EQ(mail.body, QStringLiteral("Check this out...\n\nhttp://maker.test/software/dorvane/\n\n\n\n\n\n"));
    EXPECT_TRUE(mail.to.isEmpty()) << "the user picks the recipients";
}

// The members tmp, root, saved and argsOf used by these tests come from StandInDesktop.
class BrowserStandIn : public ::testing::Test, public dvtest::StandInDesktop {
protected:
    void SetUp() override
    {
        // The temporary root must exist before DORVANE_HOME is pointed at its home folder.
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(QDir().mkpath(root + "/home"));
        // The previous DORVANE_HOME goes into saved before it is overwritten.
        saved.append({"DORVANE_HOME", qgetenv("DORVANE_HOME")});
        qputenv("DORVANE_HOME", QFile::encodeName(root + "/home"));
        // Shell messages are kept as "title: text" so a test can assert that none appeared;
        // TearDown resets the handler so this lambda, which captures the fixture, is not called
        // after the fixture is gone.
        shell::setMessageHandler([this](const QString &text, const QString &title) { shellMessages << title + ": " + text; });
    }
    void TearDown() override { shell::setMessageHandler({}); }

    QStringList shellMessages;
};

TEST_F(BrowserStandIn, EveryPageOpensInTheBrowser)
{
    const WebLinkSettings s = testSites();
    // For every page, openWebPage must report success and the browser must receive exactly one
    // argument: the address webAddress builds for that page.
    for (WebPage page : {WebPage::HomePage, WebPage::SupportPage, WebPage::ContactUs, WebPage::DeveloperLibrary,
                         WebPage::KnowledgeBase}) {
        EXPECT_TRUE(openWebPage(s, page));
        EXPECT_EQ(argsOf("browser"), QStringList{webAddress(s, page)});
    }
    EXPECT_TRUE(searchWeb(s, "a b&c"));
    EXPECT_EQ(argsOf("browser"), QStringList{searchAddress(s, "a b&c")});
    // An empty search still opens the browser, on the bare start page.
    EXPECT_TRUE(searchWeb(s, ""));
    EXPECT_EQ(argsOf("browser"), QStringList{"http://search.test/"});
    // No page may report a problem through the shell, and no test.htm may appear in the home
    // folder.
    EXPECT_TRUE(shellMessages.isEmpty());
    EXPECT_FALSE(QFile::exists(root + "/home/test.htm"));
}

TEST_F(BrowserStandIn, TellAFriendOpensTheComposerOrSaysItCannot)
{
    QStringList told;
    auto tell = [&](const QString &t) { told << t; };
    // While the composer is present, TellAFriend succeeds and never calls tell.
    EXPECT_TRUE(TellAFriend(testSites(), tell));
    const shell::MailMessage mail = tellAFriendMail(testSites());
    // The composer gets plain line feeds only (it turns each into CR LF itself).
    EXPECT_FALSE(mail.body.contains(QLatin1Char('\r')));
    // The composer gets --subject and --body only; there is no recipient argument, because mail.to
    // is empty.
    EXPECT_EQ(argsOf("xdg-email"),
              (QStringList{"--subject", "Dorvane", "--body", "Check this out...\n\nhttp://maker.test/software/dorvane/\n\n\n\n\n\n"}));
    EXPECT_TRUE(told.isEmpty());
    // Whatever line ends a message holds, CR never reaches the composer.
    const struct { const char *body, *sent; } bodies[] = {{"a\r\nb\r\n", "a\nb\n"}, {"a\rb", "a\nb"}, {"a\n\r\nb", "a\n\nb"}};
    for (const auto &c : bodies) {
        shell::MailMessage m;
        m.body = QString::fromLatin1(c.body);
        EXPECT_TRUE(shell::composeMail(m));
        // A message that has only a body produces only --body, with no --subject argument.
        EXPECT_EQ(argsOf("xdg-email"), (QStringList{"--body", QString::fromLatin1(c.sent)})) << c.body;
    }

    // Without the composer program in root/bin, TellAFriend fails and calls tell exactly once,
    // with mailLogonFailedText.
    QFile::remove(root + "/bin/xdg-email");
    EXPECT_FALSE(TellAFriend(testSites(), tell));
    // Said in plain words: no mail program, and what to do; no Windows mail interface named.
    ASSERT_EQ(told, QStringList{mailLogonFailedText()});
    EXPECT_TRUE(told[0].startsWith("No mail program is set up")) << told[0].toStdString();
    EXPECT_FALSE(told[0].contains("MAPI"));
}

TEST_F(BrowserStandIn, AboutWindowShowsVersionAndOpensTheProductPage)
{
    // GetAppVersion(4, 2, 0) is shown as "Version 4.2.000": the third part is padded to three
    // digits.
    frmAbout about(testSites(), GetAppVersion(4, 2, 0));
    EXPECT_EQ(about.objectName(), QStringLiteral("frmAbout"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Dorvane"));
    EXPECT_EQ(about.lblTitle->text(), QStringLiteral("Dorvane"));
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version 4.2.000"));
    EXPECT_EQ(about.txtWebPage->text(), QStringLiteral("http://maker.test/software/dorvane"));
    EXPECT_TRUE(about.txtWebPage->isReadOnly());
    EXPECT_TRUE(about.cmdOK->isDefault());
    // The button opens the product address, the one without "?sc=app".
    QTest::mouseClick(about.cmdGoToWebPage, Qt::LeftButton);
    EXPECT_EQ(argsOf("browser"), QStringList{"http://maker.test/software/dorvane"});
    about.show();
    // Escape must hide the window.
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
    // Saving the grabbed image checks that the window can be rendered off screen.
    EXPECT_EQ(about.grab().save(root + "/about.png"), true);
}

TEST(QuickTips, WindowText)
{
    frmQuickTips tips;
    EXPECT_EQ(tips.objectName(), QStringLiteral("frmQuickTips"));
    EXPECT_EQ(tips.windowTitle(), QStringLiteral("Quick Tips"));
    EXPECT_EQ(tips.lblHeading->text(), QStringLiteral("Quick Tips "));
    EXPECT_EQ(tips.lblThankYou->objectName(), QStringLiteral("lblThankYou"));
    // The label holds quickTipsText with each CR LF turned into LF; the text itself keeps CR LF
    // pairs, as the next check shows.
    EXPECT_EQ(tips.lblThankYou->text(), quickTipsText().replace("\r\n", "\n"));
    EXPECT_TRUE(quickTipsText().startsWith("1. When using the main screen to manually click on SQL commands, tables, "
                                           "and fieldnames to create SQL, you can USE THE RIGHT MOUSE BUTTON to "
                                           "quickly UNDO the last click. \r\n\r\n2. When generating"));
    EXPECT_TRUE(quickTipsText().endsWith("clicking on the Support menu, and then \"Database Rules To Follow For "
                                         "Proper Code Generation\"."));
    EXPECT_EQ(tips.cmdClose->text(), QStringLiteral("&Close"));
    tips.show();
    // Clicking Close hides the window.
    QTest::mouseClick(tips.cmdClose, Qt::LeftButton);
    EXPECT_FALSE(tips.isVisible());
}

TEST(DownloadFrame, NamedAndHiddenUntilADownloadRuns)
{
    // A new frame stays hidden until a download shows it.
    DownloadingFrame frame;
    EXPECT_EQ(frame.objectName(), QStringLiteral("fraDownloadingNewVersion"));
    EXPECT_EQ(frame.lblMessage->objectName(), QStringLiteral("lblMessage"));
    EXPECT_EQ(frame.lblMessage->text(), QStringLiteral("Downloading new version..."));
    EXPECT_TRUE(frame.isHidden());
}
