// The Generate ASP Application dialog on a real SQLite file and the program's own store: a run
// from the dialog, its directory checks and counters, Save Locations, Cancel and the refused
// Close during a run, and the preview.
#include "main/store/SetupSettings.h"
#include "main/web/AspLocations.h"
#include "main/web/GenASPAppRules.h"
#include "main/web/ui/frmGenASPApp.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace dv;
using namespace dv::web;
using namespace dv::web::ui;

// Lets gtest print QString values in failure messages as quoted UTF-8 text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Each test gets a fresh temporary home holding a new SQLite file with Region and Customer, plus
// an empty out directory for generated applications. The hooks replace message boxes, modal
// dialogs, the browser and the directory picker. Messages and opened addresses are recorded so
// tests can assert on them instead of showing any UI.
class AspDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && out.isValid());
        // Points the program's store at the temporary home. Counters and saved locations then come
        // from this directory, which is why ReadAspLocations().root is still empty in
        // SaveLocationsNeedsAProjectName.
        qputenv("DORVANE_HOME", home.path().toUtf8());
        const QString file = home.filePath("shop.sqlite");
        // Creates the empty database file that the connection then opens.
        QFile(file).open(QIODevice::WriteOnly);
        conn.setConnectionString(db::fileConnectionString(file));
        conn.open();
        conn.execute(R"(CREATE TABLE "Region" ("RegionID" INTEGER PRIMARY KEY, "RegionName" VARCHAR(30)))");
        conn.execute(R"(CREATE TABLE "Customer" ("CustomerID" INTEGER PRIMARY KEY, "CustomerName" VARCHAR(50), "RegionID" INTEGER))");
        // source reads the two tables through conn, so conn has to outlive it. TearDown resets
        // source before closing conn for that reason.
        source = std::make_unique<codegen::UserSource>(conn, DbKind::Sqlite, "Shop", QStringList{"Region", "Customer"});
        inputs.tables = {"Region", "Customer"};
        inputs.dataSourceText = "Shop";
        inputs.databaseFile = file;
        inputs.connection.kind = dv::DbKind::Sqlite;
        inputs.connection.isFile = true;
        hooks.base.message = [this](QWidget *, const QString &text) { messages << text; };
        hooks.base.standardError = [this](QWidget *, const db::Error &e) { messages << e.description(); };
        // Every modal dialog answers Rejected, as if it had been dismissed.
        hooks.base.runModal = [](QDialog &) { return int(QDialog::Rejected); };
        hooks.openBrowser = [this](const QString &address) {
            opened << address;
            return true;
        };
        // The picker returns whatever chosen holds at the moment of the call, with "/" as the
        // drive. Tests therefore set chosen before each browse call.
        hooks.chooseDirectory = [this](QWidget *, const QString &, const QString &) -> std::optional<GenASPAppHooks::Choice> {
            return GenASPAppHooks::Choice{chosen, "/"};
        };
    }
    void TearDown() override
    {
        source.reset();
        conn.close();
        qunsetenv("DORVANE_HOME");
    }
    // Loads the store again on every call, so a count written by the dialog during a run is seen.
    long long counter(SetupCounter which) { return SetupSettings::load().counter(which); }

    QTemporaryDir home, out;
    db::Connection conn;
    std::unique_ptr<codegen::UserSource> source;
    GenASPAppInputs inputs;
    GenASPAppHooks hooks;
    QStringList messages, opened;
    QString chosen;
};

} // namespace

TEST_F(AspDialog, GeneratesOpensTheMainPageAndKeepsTheLocations)
{
    frmGenASPApp dialog(*source, inputs, hooks);
    // browseRoot has to drop this separator, as the next check and the stored root both show.
    chosen = out.path() + "/";   // a root chosen with its trailing separator
    ASSERT_TRUE(dialog.browseRoot());
    EXPECT_EQ(dialog.findChild<QLineEdit *>("txtLocalHostDir")->text(), out.path());
    chosen = out.filePath("Apps/Shop");
    // Created first so that the chosen project directory exists on disk.
    QDir().mkpath(chosen);
    ASSERT_TRUE(dialog.browseProjectDirectory());
    EXPECT_EQ(dialog.findChild<QLineEdit *>("txtASPProjectName")->text(), "Shop") << "the entry's text by default";
    EXPECT_EQ(dialog.findChild<QLineEdit *>("txtFileSpecInASPCode")->text(), "APPL_PHYSICAL_PATH & \"" + dialog.databaseInAsp() + "\"");

    // Both counters are read before the run, and a successful run must add exactly one to each.
    const long long attempted = counter(SetupCounter::ASPAppsAttempted);
    const long long generated = counter(SetupCounter::ASPAppsGenerated);
    ASSERT_TRUE(dialog.generate()) << messages.join('\n').toStdString();
    // The address is the project directory's path below the root (Apps/Shop) followed by main.html
    // on localhost.
    EXPECT_EQ(opened, QStringList({"http://localhost/Apps/Shop/main.html"}));
    EXPECT_EQ(counter(SetupCounter::ASPAppsAttempted), attempted + 1);
    EXPECT_EQ(counter(SetupCounter::ASPAppsGenerated), generated + 1);
    for (const AspStep step : {AspStep::VerifyDatabase, AspStep::AnalyzeData, AspStep::GenerateSourceCode, AspStep::RunApplication})
        EXPECT_EQ(int(dialog.state().picture(step)), int(AspPicture::Pass));
    // The summary names the written main page in native separators, followed by a line end.
    EXPECT_TRUE(dialog.state().summaryText().contains(QDir::toNativeSeparators(out.filePath("Apps/Shop/main.html")) + "\n"));
    // A Save page for Customer shows that the table pages were written, not only the main page.
    EXPECT_TRUE(QFile::exists(out.filePath("Apps/Shop/CustomerSave.asp")));

    const AspLocations stored = ReadAspLocations();
    EXPECT_EQ(stored.root, out.path()) << "stored without the trailing separator";
    EXPECT_EQ(stored.directory, out.filePath("Apps/Shop"));
    EXPECT_EQ(stored.name, "Shop");
    // "/" is the drive the picker hook returned, stored alongside the locations.
    EXPECT_EQ(stored.drive, "/");

    // Running the application again opens the same main page address through the openBrowser hook.
    ASSERT_TRUE(dialog.runApplication());
    EXPECT_EQ(opened.last(), "http://localhost/Apps/Shop/main.html");
}

TEST_F(AspDialog, DirectoryChecksStopBeforeAnythingIsCountedOrWritten)
{
    // The cases are a blank project directory and a project directory that is not below the root
    // (www versus other). Each one must be refused with its own message.
    const struct {
        QString root, dir, message;
    } cases[] = {
        {out.path(), " ", kSelectAspDirectoryFirst},
        {out.filePath("www"), out.filePath("other"), kNotASubdirectory},
    };
    for (const auto &c : cases) {
        // A fresh dialog for each case, so no directory from the previous case carries over.
        frmGenASPApp dialog(*source, inputs, hooks);
        dialog.setRootDirectory(c.root);
        dialog.setProjectDirectory(c.dir);
        const long long attempted = counter(SetupCounter::ASPAppsAttempted);
        // Cleared so that each case expects exactly one message.
        messages.clear();
        EXPECT_FALSE(dialog.generate());
        EXPECT_EQ(messages, QStringList({c.message}));
        EXPECT_EQ(counter(SetupCounter::ASPAppsAttempted), attempted);
        // out stays empty, so the check runs before anything is written, including the www
        // directory itself.
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}

// The data directory (store, keys, vault) never receives pages from the dialog: neither a run
// nor the preview writes there.
TEST_F(AspDialog, TheDataDirectoryIsRefusedForARunAndThePreview)
{
    frmGenASPApp dialog(*source, inputs, hooks);
    // The root is home's parent, so home is a real subdirectory and passes the subdirectory check.
    // Only the data-directory rule can refuse it.
    dialog.setRootDirectory(QFileInfo(home.path()).absolutePath());
    dialog.setProjectDirectory(home.path());
    EXPECT_FALSE(dialog.generate());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains("is Dorvane's data directory")) << messages.first().toStdString();
    // The preview needs the Form Design tab and a selected table. Row 1 is Customer, as the
    // preview address in PreviewWritesTempEditAndOpensItsAddress shows.
    dialog.findChild<QTabWidget *>("SSTab1")->setCurrentIndex(frmGenASPApp::FormDesign);
    dialog.findChild<QListWidget *>("lstFormDesign")->setCurrentRow(1);
    messages.clear();
    EXPECT_FALSE(dialog.previewPage());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains("is Dorvane's data directory")) << messages.first().toStdString();
    EXPECT_TRUE(opened.isEmpty());
    // None of the pages a run or a preview would write ended up in the data directory.
    for (const char *page : {"main.html", "Region.asp", "TempEdit.asp"})
        EXPECT_FALSE(QFile::exists(home.filePath(page))) << page;
}

TEST_F(AspDialog, SaveLocationsNeedsAProjectName)
{
    frmGenASPApp dialog(*source, inputs, hooks);
    // A name of blanks only counts as missing.
    dialog.findChild<QLineEdit *>("txtASPProjectName")->setText("   ");
    dialog.setRootDirectory(out.path());
    EXPECT_FALSE(dialog.saveLocations());
    EXPECT_EQ(messages, QStringList({kProjectNameRequired}));
    // A refused save writes no locations at all.
    EXPECT_EQ(ReadAspLocations().root, "");
    // The surrounding spaces are trimmed, while the apostrophe inside the name is kept.
    dialog.findChild<QLineEdit *>("txtASPProjectName")->setText(" Shop's App ");
    EXPECT_TRUE(dialog.saveLocations());
    EXPECT_EQ(ReadAspLocations().name, "Shop's App");
    EXPECT_EQ(ReadAspLocations().root, out.path());
}

TEST_F(AspDialog, CancelBeforeMainPageWritesNothingAndCloseIsRefusedWhileBusy)
{
    frmGenASPApp dialog(*source, inputs, hooks);
    dialog.setRootDirectory(out.path());
    dialog.setProjectDirectory(out.filePath("Shop"));
    dialog.show();
    bool closedWhileBusy = true;
    // A zero-delay timer fires only once the event loop runs, which happens inside generate()
    // while the run is busy. At that point close() must return false, and cancel() stops the run
    // before main.html is written.
    QTimer::singleShot(0, &dialog, [&] {
        closedWhileBusy = dialog.close();
        dialog.cancel();
    });
    EXPECT_FALSE(dialog.generate());
    EXPECT_FALSE(closedWhileBusy);
    // The refused close reports kAspStillGenerating through the message hook.
    EXPECT_TRUE(messages.contains(kAspStillGenerating)) << messages.join('\n').toStdString();
    EXPECT_TRUE(dialog.state().summaryText().contains(kAspProcessCancelled));
    EXPECT_FALSE(QFile::exists(out.filePath("Shop/main.html")));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(dialog.state().busy());
    // Once the run has ended the busy state is cleared, so the same close call is now accepted.
    EXPECT_TRUE(dialog.close()) << "idle again";
}

TEST_F(AspDialog, PreviewWritesTempEditAndOpensItsAddress)
{
    frmGenASPApp dialog(*source, inputs, hooks);
    dialog.setRootDirectory(out.path());
    dialog.setProjectDirectory(out.filePath("Apps/Shop"));
    dialog.findChild<QTabWidget *>("SSTab1")->setCurrentIndex(frmGenASPApp::FormDesign);
    dialog.findChild<QListWidget *>("lstFormDesign")->setCurrentRow(1);
    ASSERT_TRUE(dialog.previewPage()) << messages.join('\n').toStdString();
    // The preview opens TempEdit.asp in edit mode (mlng=e) with Customer's key column set to 1.
    EXPECT_EQ(opened, QStringList({"http://localhost/Apps/Shop/TempEdit.asp?mlng=e&mlngCustomerID=1"}));
    EXPECT_TRUE(QFile::exists(out.filePath("Apps/Shop/TempEdit.asp")));
}

TEST_F(AspDialog, ControlsShowingTextHaveAccessibleNames)
{
    frmGenASPApp dialog(*source, inputs, hooks);
    for (QWidget *w : dialog.findChildren<QWidget *>()) {
        // Only line edits and list widgets are required to have accessible names; every other
        // widget is skipped.
        if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QListWidget *>(w)) continue;
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }
}
