// The menu items that lead to the feature windows and functions, driven from the main window
// offscreen: web pages through a stand-in browser, the recommendation mail through a stand-in
// composer, the update check, the tool and library windows, and the form-field reverts on the
// sample database.
#include "StandInDesktop.h"
#include "main/service/UpdateCheck.h"
#include "main/service/WebLinks.h"
#include "main/store/InternalDb.h"
#include "main/store/RunState.h"
#include "main/store/SetupSettings.h"
#include "main/sources/ui/Sources.h"
#include "apps/dorvane/FeatureMenus.h"
#include "apps/dorvane/frmMain.h"
#include "TestSupport.h"
#include "ListDriving.h"
#include "main/web/GenASPAppRules.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>

using namespace dv;

namespace {

// Closes every modal window that comes up while it lives and notes their object names, so a
// menu item that opens one returns instead of waiting for a user.
class ModalCloser {
public:
    // A pending menu item blocks inside the modal window's own loop, so the timer polls every 50
    // ms for the active modal window. When a directory is given, a picture of each newly seen
    // window is saved there, named after its object name.
    explicit ModalCloser(QString shotDir = {}) : m_shotDir(std::move(shotDir))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return;
            // A picture is saved only the first time a name is seen, though seen records every
            // occurrence.
            if (!m_shotDir.isEmpty() && !seen.contains(w->objectName()))
                w->grab().save(m_shotDir + "/" + w->objectName() + ".png");
            seen << w->objectName();
            // Dialogs are rejected, so nothing they offer is carried out; other windows are
            // closed.
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            else
                w->close();
        });
        m_timer.start(50);
    }
    QStringList seen;

private:
    QString m_shotDir;
    QTimer m_timer;
};

class FeatureMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared run state is reset before the trap is switched on, so nothing carries over
        // from an earlier test.
        runState() = RunState();
        runState().gErrorTrapOn = true;
        window.Form_Load();
    }
    void TearDown() override { window.close(); }
    // Writes one Setup column and closes the store, so the menu item triggered afterwards reads
    // the new value.
    void storeSetup(const QString &column, const QVariant &value)
    {
        auto db = OpenInternalDb();
        SetupSettings::update(*db, {{column, value}});
        CloseInternalDb(db);
    }

    // Members are built in this order, so the data directory is in place before the desktop and
    // the window are built, and the window is destroyed before the old directory is restored.
    TestHome home;
    dvtest::StandInDesktop desktop;
    Recorder rec;
    frmMain window;
};

} // namespace

TEST_F(FeatureMenusTest, WiredItemsAreOffered)
{
    const MainMenus &m = window.menus();
    for (QAction *a : {m.mnuCheckForUpdates, m.mnuQuickTips, m.mnuDatabaseDesignRequirements, m.mnuHomePage,
                       m.mnuSupportPage, m.mnuContactUs, m.mnuTellAFriend, m.mnuAboutDorvane, m.mnuPasswordVault,
                       m.mnuSearchGoogle, m.mnuSearchMSDN, m.mnuSearchKnowledgeBase, m.mnuSQLSyntax,
                       m.mnuTextParserTool, m.mnuFileReNamer, m.mnuMyVBCodeLibrary, m.mnuVBCodeLibrary,
                       m.mnuWin32API, m.mnuRevertTable, m.mnuRevertDatabase, m.mnuWhatAreFormFields}) {
        // Each item is wired to its feature (not in notYetAvailable) and can be chosen.
        EXPECT_FALSE(m.notYetAvailable.contains(a)) << a->objectName().toStdString();
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    }
    // The start-up check of the first run names no service: nothing is said.
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FeatureMenusTest, ReferenceAndSupportItemsOpenTheirPagesInTheBrowser)
{
    const MainMenus &m = window.menus();
    const WebLinkSettings sites;   // the run uses the default hosts
    const std::pair<QAction *, WebPage> cases[] = {
        {m.mnuSearchMSDN, WebPage::DeveloperLibrary}, {m.mnuSearchKnowledgeBase, WebPage::KnowledgeBase},
        {m.mnuHomePage, WebPage::HomePage},           {m.mnuSupportPage, WebPage::SupportPage},
        {m.mnuContactUs, WebPage::ContactUs}};
    for (const auto &[action, page] : cases) {
        action->trigger();
        // Each item passes one argument to the browser: the page address built from the same
        // default settings.
        EXPECT_EQ(desktop.argsOf("browser"), QStringList{webAddress(sites, page)}) << action->objectName().toStdString();
    }

    // Search Google takes the selected text of the SQL box; without a selection, the start page.
    window.txtSQL->setPlainText("SELECT * FROM [Order Details] WHERE a & b");
    QTextCursor c = window.txtSQL->textCursor();
    // "SELECT * " is 9 characters long, so the selection runs from the F at position 9 to 29, the
    // 20 characters "FROM [Order Details]".
    c.setPosition(9);
    c.setPosition(29, QTextCursor::KeepAnchor);
    window.txtSQL->setTextCursor(c);
    m.mnuSearchGoogle->trigger();
    EXPECT_EQ(desktop.argsOf("browser"), QStringList{searchAddress(sites, "FROM [Order Details]")});
    c.clearSelection();
    window.txtSQL->setTextCursor(c);
    m.mnuSearchGoogle->trigger();
    EXPECT_EQ(desktop.argsOf("browser"), QStringList{webAddress(sites, WebPage::SearchStart)});
    // No page file is written into the data directory.
    EXPECT_FALSE(QFile::exists(home.file("test.htm")));
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FeatureMenusTest, TellAFriendReachesTheMailComposerOrSaysItCannot)
{
    window.menus().mnuTellAFriend->trigger();
    const QStringList args = desktop.argsOf("xdg-email");
    // Four arguments: subject, its text, body and the body text, with no recipient.
    ASSERT_EQ(args.size(), 4) << args.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(args.mid(0, 3), (QStringList{"--subject", "Dorvane", "--body"}));
    EXPECT_TRUE(args[3].startsWith("Check this out...\n\n")) << args[3].toStdString();
    EXPECT_FALSE(args[3].contains('\r')) << "the composer adds its own CR to every line feed";
    EXPECT_TRUE(rec.messages.isEmpty());

    // Removing the composer from the desktop's bin directory makes the next trigger report the
    // sign-on failure text.
    QFile::remove(desktop.root + "/bin/xdg-email");
    window.menus().mnuTellAFriend->trigger();
    EXPECT_EQ(rec.messages, QStringList{mailLogonFailedText()});
}

TEST_F(FeatureMenusTest, UpdateCheckFromTheMenuUsesTheStoredServiceOrSaysThereIsNone)
{
    // The fresh store names no update service, so the item says so and creates no check.
    window.menus().mnuCheckForUpdates->trigger();
    EXPECT_EQ(rec.messages, QStringList{noUpdateServiceText()});
    EXPECT_EQ(window.features()->updateCheck(), nullptr);

    // A stored service is asked; one that cannot be reached ends without a word.
    rec.messages.clear();
    // The spaces around the address are trimmed, as the request address starts with it, and
    // reportin.asp?V= is appended.
    storeSetup("BlankString2", "  http://127.0.0.1:9/updates/  ");
    window.menus().mnuCheckForUpdates->trigger();
    UpdateCheck *check = window.features()->updateCheck();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->requestAddress().startsWith("http://127.0.0.1:9/updates/reportin.asp?V="))
        << check->requestAddress().toStdString();
    QSignalSpy finished(check, &UpdateCheck::finished);
    // The outcome arrives through the finished signal; the wait gives up after 15 seconds.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(15000));
    EXPECT_EQ(finished.first().first().value<UpdateOutcome>(), UpdateOutcome::Silent);
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(QLatin1Char('\n')).toStdString();
    // A silent outcome leaves the download frame hidden.
    EXPECT_FALSE(window.fraDownloadingNewVersion->isVisible());
}

TEST(UpdateSettingsFromSetup, ServiceAndKeyComeFromTheSpareColumnsTrimmed)
{
    TestHome home;
    auto db = OpenInternalDb();
    struct Case { QVariant address, key; const char *wantAddress, *wantKey; };
    // Null and all-blank values both give empty settings; in the third case the spaces and the
    // trailing tab are trimmed, and a null wantKey stands for the key of 64 'a' characters.
    const Case cases[] = {
        {QVariant(), QVariant(), "", ""},
        {"  ", "", "", ""},
        {" https://updates.test ", QString(64, 'a') + "\t", "https://updates.test", nullptr},
    };
    for (const Case &c : cases) {
        SetupSettings::update(*db, {{"BlankString2", c.address}, {"BlankString3", c.key}});
        // The program directory and the running version are passed through unchanged, and the
        // maker site is always the default.
        const UpdateSettings s = UpdateSettingsFrom(SetupSettings::load(*db), "/opt/dv", "4.2.000");
        EXPECT_EQ(s.serviceBaseAddress, QString::fromLatin1(c.wantAddress));
        EXPECT_EQ(s.publicKey, c.wantKey ? QString::fromLatin1(c.wantKey) : QString(64, 'a'));
        EXPECT_EQ(s.programDirectory, "/opt/dv");
        EXPECT_EQ(s.runningVersion, "4.2.000");
        EXPECT_EQ(s.makerSite, defaultMakerSite());
    }
    CloseInternalDb(db);
}

TEST_F(FeatureMenusTest, ToolAndLibraryWindowsOpenFromTheirItems)
{
    const MainMenus &m = window.menus();
    const std::pair<QAction *, const char *> cases[] = {
        {m.mnuTextParserTool, "frmTextParserTool"},
        {m.mnuFileReNamer, "frmFileReNamer"},
        {m.mnuMyVBCodeLibrary, "frmMyVBRoutine"},
        {m.mnuVBCodeLibrary, "frmVBLibraryRoutine"},
        {m.mnuWin32API, "frmWinAPIDeclare"},
        {m.mnuSQLSyntax, "frmSQLSyntax"},
        {m.mnuQuickTips, "frmQuickTips"},
        {m.mnuAboutDorvane, "frmAbout"},
        {m.mnuDatabaseDesignRequirements, "frmDatabaseRules"},
        {m.mnuWhatAreFormFields, "frmMessage"},
        {m.mnuPasswordVault, "frmPasswordVault"},
    };
    // DORVANE_TEST_SHOTS names a directory for window pictures; when it is unset the string is
    // empty and none are saved.
    const QString shots = qEnvironmentVariable("DORVANE_TEST_SHOTS");
    for (const auto &[action, name] : cases) {
        // A new closer for each item means seen holds only the windows that item opened.
        ModalCloser closer(shots);
        action->trigger();
        EXPECT_TRUE(closer.seen.contains(QLatin1String(name)))
            << action->objectName().toStdString() << " showed: " << closer.seen.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(QLatin1Char('\n')).toStdString();
    // Nothing is left open.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w != &window && w->isVisible() && qobject_cast<QDialog *>(w)) << w->objectName().toStdString();
}

// HTML > HTML Form never writes the form into the data directory (store, keys, vault), even
// when that is the stored ASP project directory; it says why and opens nothing.
TEST_F(FeatureMenusTest, HtmlFormRefusesTheDataDirectory)
{
    QListWidgetItem *sample = findItem(window.lstDataSources, "Sample");
    ASSERT_NE(sample, nullptr);
    // Opening the sample and then Customers by mouse fills the field list the form is built from.
    doubleClick(window.lstDataSources, sample);
    QListWidgetItem *customers = findItem(window.lstTables, "Customers");
    ASSERT_NE(customers, nullptr);
    doubleClick(window.lstTables, customers);
    ASSERT_GT(window.lstFields->count(), 0);
    // Selecting the first field gives the form something to contain.
    window.lstFields->item(0)->setSelected(true);
    // The stored project directory is set to the data directory itself; an empty return means the
    // locations were saved.
    ASSERT_EQ(web::SaveAspLocations({"Shop", home.path(), "/", QFileInfo(home.path()).absolutePath()}), "");
    // Hidden entries are listed too, so that any file written there would show up in the
    // comparison.
    const QStringList before = QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    rec.messages.clear();
    window.menus().mnuHTMLForm->trigger();
    ASSERT_EQ(rec.messages.size(), 1) << rec.messages.join('\n').toStdString();
    EXPECT_TRUE(rec.messages.first().contains("is Dorvane's data directory")) << rec.messages.first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.file("Customers.html")));
    // The data directory holds exactly what it held before.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}
