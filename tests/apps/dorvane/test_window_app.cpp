// Through the real main window: a user data source made in the ODBC Data Sources dialog on
// SQLite, PostgreSQL and MariaDB (tested, listed at once, then used to list tables), what the
// dialog refuses, the window remembered across two starts and kept on a screen that exists,
// button captions that fit a window below 1024 x 768, and files named on the command line.
#include "apps/dorvane/StartupFiles.h"
#include "apps/dorvane/WindowRestore.h"
#include "apps/dorvane/frmMain.h"
#include "main/sources/Connections.h"
#include "main/sources/RegisteredDatabases.h"
#include "main/sources/ui/OdbcDataSourcesDialog.h"
#include "main/sources/ui/Sources.h"
#include "main/sources/ui/SourcesUi.h"
#include "main/store/RunState.h"
#include "main/store/WindowMemory.h"
#include "platform/dataaccess/Db.h"
#include "ListDriving.h"
#include "TestSupport.h"
#include "tests/main/sources/DsnTestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using namespace dv;

// Registering the dsntest environment through a static initializer runs before main, so googletest
// sets it up before the first test here and owns the object it is handed.
static auto *const gEnv = ::testing::AddGlobalTestEnvironment(new dsntest::Environment);

// Two screens side by side (the offscreen platform's one 800 x 600 screen is smaller than the
// window), set before the application object exists.
static const bool gTwoScreens = [] {
    // Only the offscreen platform takes a screen configuration file. Elsewhere the lambda returns
    // false, and the test that needs two screens then stops at its ASSERT_TRUE(gTwoScreens).
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen"))) return false;
    // The process id in the name keeps parallel test processes from writing over each other's
    // screen file.
    const QString path = QDir::temp().filePath(QStringLiteral("dv_two_screens_%1.json").arg(QCoreApplication::applicationPid()));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // The left screen is 1280 x 1024 at the origin. The right one is 1024 x 768 and starts at x =
    // 1280, so the two form one strip 2304 pixels wide with no gap between them.
    f.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false, "screens": [
      {"name": "left", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
      {"name": "right", "x": 1280, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    // This runs during static initialization, before main builds the application object, so the
    // platform plugin reads the extended value when it starts.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
    // std::atexit takes only a lambda without captures, so the path goes into a function-local
    // static that the lambda can reach.
    static QString written = path;
    std::atexit([] { QFile::remove(written); });
    return true;
}();

namespace {

// Copies the visible texts of a list in row order, so an expectation can use contains() or print
// the whole list on failure.
QStringList texts(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// Runs the data-source windows' modal dialogs through handlers by object name.
class DialogDriver {
public:
    // Saves the current exec hook before replacing it, so the destructor can put it back. Each
    // DialogDriver only covers the dialogs opened during its own lifetime.
    DialogDriver() : m_old(sourcesUi().exec)
    {
        // Every modal dialog of the data-source windows comes through this hook instead of a real
        // event loop. A dialog opened from inside a handler comes back through here too, so seen
        // records the nesting order.
        sourcesUi().exec = [this](QDialog &dialog) {
            seen << dialog.objectName();
            const auto handler = handlers.find(dialog.objectName());
            // A dialog with no handler is never shown and counts as rejected, so an unexpected
            // dialog cannot block the test.
            if (handler == handlers.end()) return int(QDialog::Rejected);
            handler->second(dialog);
            // The handler must close the dialog with OK, Close, accept or reject. Whatever result
            // the dialog holds afterwards is what the caller of exec sees.
            return dialog.result();
        };
    }
    // Restores the hook saved in the constructor. Drivers made in a loop body therefore start with
    // an empty seen list and leave no handler behind.
    ~DialogDriver() { sourcesUi().exec = m_old; }
    // Keyed by the dialog's object name, such as frmOdbcDataSources or frmEditOdbcDataSource.
    std::map<QString, std::function<void(QDialog &)>> handlers;
    QStringList seen;

private:
    std::function<int(QDialog &)> m_old;
};

// One data source to create. A non-empty file marks a file-based driver, whose dialog shows only
// the database file field. kind labels traces and screenshot names.
struct SourceSpec {
    const char *kind;
    QString name, driver, server, port, database, file, user, password, table;
};

// Opens one connection from an ODBC connection string and runs the statements on it in order. The
// setup and cleanup of the tests go through this helper, outside the window.
void runOn(const QString &connection, const QStringList &statements)
{
    db::Connection c;
    c.setConnectionString(connection);
    c.open();
    for (const QString &s : statements) c.execute(s);
    c.close();
}

// The process id suffix keeps concurrent runs against the same PostgreSQL or MariaDB server from
// using each other's table.
QString tableName() { return QStringLiteral("dv_app_%1").arg(QCoreApplication::applicationPid()); }

// Fills the edit dialog, tests the connection, saves.
QString fillTestAndSave(QDialog &dialog, const SourceSpec &s)
{
    // Any failure to find the edit dialog is returned as text instead of a result, so the caller's
    // comparison with "Connection succeeded." fails and shows why.
    auto *edit = qobject_cast<EditOdbcDataSourceDialog *>(&dialog);
    if (!edit) return QStringLiteral("not the edit dialog");
    edit->txtDSNName->setText(s.name);
    // findText returns -1 for a driver that is not installed, and that index leaves the combo box
    // with nothing selected.
    edit->cboDriver->setCurrentIndex(edit->cboDriver->findText(s.driver));
    const bool fileDriver = !s.file.isEmpty();
    // isVisibleTo is used because the dialog is not shown on screen. It still answers whether the
    // driver choice has switched the form between its file field and its server fields.
    EXPECT_EQ(edit->txtDatabaseFile->isVisibleTo(edit), fileDriver) << s.kind;
    EXPECT_EQ(edit->txtServer->isVisibleTo(edit), !fileDriver) << s.kind;
    if (fileDriver) {
        edit->txtDatabaseFile->setText(s.file);
    } else {
        edit->txtServer->setText(s.server);
        edit->txtPort->setText(s.port);
        edit->txtDatabase->setText(s.database);
        edit->txtUserID->setText(s.user);
        edit->txtPassword->setText(s.password);
        // The password is saved with the source, so the later double-click in the main window can
        // open it without a login dialog.
        edit->chkSavePassword->setChecked(true);
    }
    QSignalSpy done(edit, &EditOdbcDataSourceDialog::testFinished);
    edit->cmdTest->click();
    // The test may finish during click(). A spy that has already caught the signal must not wait
    // for a second emission, which would never come.
    if (done.isEmpty() && !done.wait(30000)) return QStringLiteral("the test never finished");
    const QString result = edit->lblTestResult->text();
    // Set DORVANE_SCREENSHOT_DIR to look at the filled form.
    if (const QString shots = qEnvironmentVariable("DORVANE_SCREENSHOT_DIR"); !shots.isEmpty()) {
        edit->show();
        QTest::qWait(200);
        edit->grab().save(shots + QStringLiteral("/frmEditOdbcDataSource-") + QLatin1String(s.kind) + QStringLiteral(".png"));
    }
    // The result label is read before OK closes and saves the dialog.
    edit->cmdOK->click();
    return result;
}

} // namespace

TEST(OdbcDataSourcesWindow, SourceMadeTestedListedAndUsedOnEachServer)
{
    // Clears the shared run state left by earlier tests, so this window starts as if the program
    // had just started.
    runState() = RunState();
    TestHome home;
    Recorder rec;
    const QString table = tableName();
    const QString pgAdmin = QStringLiteral("Driver=PostgreSQL Unicode;Servername=127.0.0.1;Port=%1;Database=dorvane_test;"
                                           "UID=dorvane;PWD=dorvane_pw")
                                .arg(dsntest::pgPort());
    // The table is dropped first, so one left behind by an interrupted run cannot make CREATE
    // fail.
    runOn(pgAdmin, {QStringLiteral("DROP TABLE IF EXISTS ") + table,
                    QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (id integer)")});
    const QString sqliteFile = home.file(QStringLiteral("app_sqlite.db"));
    // Creates the empty database file before the SQLite driver opens it.
    QFile(sqliteFile).open(QIODevice::WriteOnly);
    runOn(QStringLiteral("Driver=SQLite3;Database=") + sqliteFile,
          {QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (id integer)")});
    QList<SourceSpec> specs{
        {"SQLite", QStringLiteral("app_sqlite"), QStringLiteral("SQLite3"), {}, {}, {}, sqliteFile, {}, {}, table},
        {"PostgreSQL", QStringLiteral("app_pg"), QStringLiteral("PostgreSQL Unicode"), QStringLiteral("127.0.0.1"),
         dsntest::pgPort(), QStringLiteral("dorvane_test"), {}, QStringLiteral("dorvane"), QStringLiteral("dorvane_pw"),
         table},
    };
    const QString mariaAdmin = QStringLiteral("Driver=MariaDB Unicode;Server=127.0.0.1;Port=%1;Database=dorvane_test;"
                                              "UID=dorvane;PWD=dorvane_pw")
                                   .arg(dsntest::mariaPort());
    // Without the MariaDB server the test records a failure but still runs the SQLite and
    // PostgreSQL cases.
    if (dsntest::mariaAvailable()) {
        runOn(mariaAdmin, {QStringLiteral("DROP TABLE IF EXISTS ") + table,
                           QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (id integer)")});
        specs.append({"MariaDB", QStringLiteral("app_maria"), QStringLiteral("MariaDB Unicode"),
                      QStringLiteral("127.0.0.1"), dsntest::mariaPort(), QStringLiteral("dorvane_test"), {},
                      QStringLiteral("dorvane"), QStringLiteral("dorvane_pw"), table});
    } else {
        ADD_FAILURE() << "the MariaDB server of the fixture is not running";
    }

    // One main window serves every source in turn, so each new source is added to a list that
    // already holds the earlier ones.
    frmMain w;
    w.Form_Load();
    for (const SourceSpec &s : specs) {
        SCOPED_TRACE(s.kind);
        // Made inside the loop, so seen holds only this source's dialogs and the hook is restored
        // after each pass.
        DialogDriver driver;
        QString testResult;
        bool listedWhileOpen = false;
        QString dialogTest;
        driver.handlers[QStringLiteral("frmEditOdbcDataSource")] = [&](QDialog &d) { testResult = fillTestAndSave(d, s); };
        // Add opens the edit dialog from inside this handler, through the same hook. That is why
        // seen lists frmOdbcDataSources before frmEditOdbcDataSource.
        driver.handlers[QStringLiteral("frmOdbcDataSources")] = [&](QDialog &d) {
            auto *list = qobject_cast<OdbcDataSourcesDialog *>(&d);
            ASSERT_NE(list, nullptr);
            list->cmdAddDSN->click();
            // In the main window's list at once, while the dialog is still open.
            listedWhileOpen = findItem(w.lstDataSources, s.name) != nullptr;
            // After Add, the new source must be selected in the user list, so the Test button
            // below acts on it.
            ASSERT_TRUE(list->lstUserDSNs->currentItem());
            EXPECT_TRUE(list->lstUserDSNs->currentItem()->text().startsWith(s.name));
            list->cmdTestDSN->click();
            // The list dialog's own Test puts the source name in front of the result, for example
            // "app_pg: Connection succeeded.".
            dialogTest = list->lblTestResult->text();
            if (const QString shots = qEnvironmentVariable("DORVANE_SCREENSHOT_DIR"); !shots.isEmpty()) {
                list->show();
                QTest::qWait(200);
                list->grab().save(shots + QStringLiteral("/frmOdbcDataSources.png"));
            }
            // Close ends the list dialog, so the menu action returns and the checks below run.
            list->cmdClose->click();
        };
        // Triggering the menu runs both dialog handlers before it returns, because exec goes
        // through the driver.
        w.menus().mnuODBCDataSources->trigger();
        EXPECT_EQ(driver.seen, (QStringList{QStringLiteral("frmOdbcDataSources"), QStringLiteral("frmEditOdbcDataSource")}));
        EXPECT_EQ(testResult, QStringLiteral("Connection succeeded."));
        EXPECT_EQ(dialogTest, s.name + QStringLiteral(": Connection succeeded."));
        EXPECT_TRUE(listedWhileOpen);
        // A source made this way must produce no message box at all, not even a warning.
        EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(u'\n').toStdString();

        // Used like any other source: the saved login opens it without asking.
        QListWidgetItem *item = findItem(w.lstDataSources, s.name);
        ASSERT_NE(item, nullptr) << texts(w.lstDataSources).join(u',').toStdString();
        // The double-click opens the source and lists its tables. Any error it raises lands in
        // rec.errors.
        doubleClick(w.lstDataSources, item);
        EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(u'\n').toStdString();
        EXPECT_TRUE(texts(w.lstTables).contains(table)) << texts(w.lstTables).join(u',').toStdString();
        // No frmLogin in seen means the stored user and password were used, not asked for.
        EXPECT_FALSE(driver.seen.contains(QStringLiteral("frmLogin")));
    }
    // In the user's own file, without a password; the system file is untouched.
    const QString userIni = dsntest::readText(dsntest::Environment::userIni());
    for (const SourceSpec &s : specs) EXPECT_TRUE(userIni.contains(u'[' + s.name + u']')) << userIni.toStdString();
    EXPECT_FALSE(userIni.contains(QStringLiteral("dorvane_pw")));
    EXPECT_FALSE(dsntest::readText(dsntest::Environment::systemIni()).contains(QStringLiteral("app_")));
    const auto saved = ReadSavedCredentials(QStringLiteral("app_pg"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->password, QStringLiteral("dorvane_pw"));

    // Removed from the dialog: gone from the file, the saved logins and the main list.
    DialogDriver driver;
    driver.handlers[QStringLiteral("frmOdbcDataSources")] = [&](QDialog &d) {
        auto *list = qobject_cast<OdbcDataSourcesDialog *>(&d);
        // The row is found by its UserRole data, not its text, because the visible text may carry
        // more after the name, as the startsWith check above allows.
        for (int i = 0; i < list->lstUserDSNs->count(); ++i)
            if (list->lstUserDSNs->item(i)->data(Qt::UserRole).toString() == QLatin1String("app_pg"))
                list->lstUserDSNs->setCurrentRow(i);
        list->cmdRemoveDSN->click();
        list->cmdClose->click();
    };
    w.menus().mnuODBCDataSources->trigger();
    // Removal must reach three places: the main list, the user ini file and the saved credentials.
    EXPECT_EQ(findItem(w.lstDataSources, QStringLiteral("app_pg")), nullptr);
    EXPECT_FALSE(dsntest::readText(dsntest::Environment::userIni()).contains(QStringLiteral("[app_pg]")));
    EXPECT_FALSE(ReadSavedCredentials(QStringLiteral("app_pg")));
    w.close();
    // Drops the tables made at the start, so the servers are left as they were found.
    runOn(pgAdmin, {QStringLiteral("DROP TABLE IF EXISTS ") + table});
    if (dsntest::mariaAvailable()) runOn(mariaAdmin, {QStringLiteral("DROP TABLE IF EXISTS ") + table});
}

TEST(OdbcDataSourcesWindow, TestSaysWhatFailedAndInjectionIsRefused)
{
    // Each case starts from a fresh run state and its own test home, so the user ini read below
    // belongs to this test alone.
    runState() = RunState();
    TestHome home;
    Recorder rec;
    frmMain w;
    w.Form_Load();
    // The user ini text is captured before any change, so the end of the test can require it to be
    // byte-for-byte the same.
    const QString before = dsntest::readText(dsntest::Environment::userIni());
    QStringList results;
    DialogDriver driver;
    driver.handlers[QStringLiteral("frmEditOdbcDataSource")] = [&](QDialog &d) {
        auto *edit = qobject_cast<EditOdbcDataSourceDialog *>(&d);
        edit->txtDSNName->setText(QStringLiteral("app_down"));
        edit->cboDriver->setCurrentIndex(edit->cboDriver->findText(QStringLiteral("PostgreSQL Unicode")));
        edit->txtServer->setText(QStringLiteral("127.0.0.1"));
        edit->txtPort->setText(QStringLiteral("54330"));
        edit->txtUserID->setText(QStringLiteral("dorvane"));
        QSignalSpy done(edit, &EditOdbcDataSourceDialog::testFinished);
        edit->cmdTest->click();
        // As in fillTestAndSave, the signal may already have arrived during click(), and waiting
        // again would time out.
        if (done.isEmpty()) {
            ASSERT_TRUE(done.wait(30000));
        }
        results << edit->lblTestResult->text();
        // A name and a value that would start another section of odbc.ini.
        edit->txtDSNName->setText(QStringLiteral("app]\n[evil"));
        edit->cmdOK->click();
        edit->txtDSNName->setText(QStringLiteral("app_evil"));
        // Both a line feed and, two lines down, a bare carriage return in a value must each give
        // the "line breaks" message. Each refused OK leaves the dialog open, so the same dialog
        // can be edited and tried again.
        edit->txtDatabase->setText(QStringLiteral("x\n[evil]\nDriver=/tmp/evil.so"));
        edit->cmdOK->click();
        edit->txtDatabase->setText(QStringLiteral("x\rUsername=root"));
        edit->cmdOK->click();
        // Cancel ends the edit dialog after all three refusals, so nothing is saved.
        edit->cmdCancel->click();
    };
    driver.handlers[QStringLiteral("frmOdbcDataSources")] = [&](QDialog &d) {
        qobject_cast<OdbcDataSourcesDialog *>(&d)->cmdAddDSN->click();
        // The list dialog is rejected, so the menu action returns.
        d.reject();
    };
    w.menus().mnuODBCDataSources->trigger();
    // Exactly one test result is recorded. The three refused OK clicks must show up only as the
    // three messages checked next.
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results[0].startsWith(QStringLiteral("Nothing answers at 127.0.0.1:54330."))) << results[0].toStdString();
    EXPECT_TRUE(results[0].contains(QStringLiteral("The driver said:")));
    ASSERT_EQ(rec.messages.size(), 3) << rec.messages.join(u'\n').toStdString();
    EXPECT_TRUE(rec.messages[0].contains(QStringLiteral("cannot hold")));
    EXPECT_TRUE(rec.messages[1].contains(QStringLiteral("line breaks")));
    EXPECT_TRUE(rec.messages[2].contains(QStringLiteral("line breaks")));
    // No attempt may write anything, so the file is identical to the copy read before the menu was
    // opened.
    EXPECT_EQ(dsntest::readText(dsntest::Environment::userIni()), before);
    EXPECT_EQ(findItem(w.lstDataSources, QStringLiteral("app_evil")), nullptr);
    w.close();
}

TEST(RememberedWindow, PlaceSizeSplittersAndSourceComeBackAtTheNextStart)
{
    runState() = RunState();
    TestHome home;
    Recorder rec;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(gTwoScreens);
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    // On the second screen.
    const QRect second = QGuiApplication::screens()[1]->availableGeometry();
    // The second screen spans x 1280 to 2304 and y 0 to 768. The rectangle spans 1290 to 2290 and
    // 20 to 720, so it fits whole, and a restore must bring it back unchanged.
    const QRect place(second.x() + 10, second.y() + 20, 1000, 700);
    Q_UNUSED(screen);
    QList<int> lists, panes;
    {
        frmMain first;
        first.Form_Load();
        first.setGeometry(place);
        // Lets the window system apply the geometry before the splitters are sized against it.
        QCoreApplication::processEvents();
        first.splLists->setSizes({260, 120, 140});
        first.splSQLGrid->setSizes({90, 200});
        // The splitters may adjust the requested sizes to the space they have, so the sizes read
        // back are what the second window must match, not the requested ones.
        lists = first.splLists->sizes();
        panes = first.splSQLGrid->sizes();
        first.lstDataSources->setCurrentItem(findItem(first.lstDataSources, QStringLiteral("Sample")));
        first.close();
    }
    // The settings file must live under the test's XDG_CONFIG_HOME, which shows the stored window
    // state is kept out of the real user configuration.
    QSettings settings(QStringLiteral("Dorvane"), QStringLiteral("Dorvane"));
    EXPECT_TRUE(settings.fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Dorvane/")))
        << settings.fileName().toStdString();
    frmMain again;
    again.Form_Load();
    QCoreApplication::processEvents();
    // Compares exact rectangles. Any shift or resize made while restoring would fail here.
    EXPECT_EQ(again.geometry(), place);
    EXPECT_EQ(again.splLists->sizes(), lists);
    EXPECT_EQ(again.splSQLGrid->sizes(), panes);
    ASSERT_NE(again.lstDataSources->currentItem(), nullptr);
    EXPECT_EQ(again.lstDataSources->currentItem()->text(), QStringLiteral("Sample"));
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(u'\n').toStdString();
    again.close();
}

TEST(RememberedWindow, AWindowLeftOnAScreenThatIsGoneOpensOnScreen)
{
    runState() = RunState();
    TestHome home;
    Recorder rec;
    // The last screen is the right one, 1024 x 768, which the third saved rectangle starts on and
    // is far larger than.
    const QRect right = QGuiApplication::screens().last()->availableGeometry();
    // Left on a third screen that is gone, far to the left, larger than the screen it overlaps.
    for (const QRect &saved : {QRect(5000, 4000, 1000, 700), QRect(-3000, 10, 1000, 700),
                               QRect(right.x() + 10, right.y() + 10, 3000, 3000)}) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4").arg(saved.x()).arg(saved.y()).arg(saved.width()).arg(saved.height()).toStdString());
        // Each pass stores a remembered window directly, then starts a new window that must read
        // and correct it.
        RememberedWindow r;
        r.geometry = saved;
        // The remembered source does not exist, so no row may come back selected.
        r.lastDataSource = QStringLiteral("No Such Source");
        SaveWindowMemory(r);
        frmMain w;
        w.Form_Load();
        bool onAScreen = false;
        // The window counts as on screen only if a single screen's available area contains the
        // whole rectangle, not just part of it.
        for (QScreen *sc : QGuiApplication::screens()) onAScreen = onAScreen || sc->availableGeometry().contains(w.geometry());
        EXPECT_TRUE(onAScreen) << w.geometry().x() << "," << w.geometry().y() << " "
                                                   << w.geometry().width() << "x" << w.geometry().height();
        EXPECT_EQ(w.lstDataSources->currentItem(), nullptr);
        w.close();
    }
    // The rule itself, on two screens side by side.
    const QList<QRect> two{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    // A rectangle already inside the second screen (x 2000 to 2800 within 1920 to 3200) is kept as
    // it is.
    EXPECT_EQ(PlaceOnScreen(QRect(2000, 50, 800, 600), two), QRect(2000, 50, 800, 600));
    // The bottom-right corner would be at 3800, 1500, past the second screen's right edge of 3200
    // and bottom of 1024. The rectangle is pushed back in: x becomes 3200 - 800 = 2400 and y
    // becomes 1024 - 600 = 424.
    EXPECT_EQ(PlaceOnScreen(QRect(3000, 900, 800, 600), two), QRect(2400, 424, 800, 600));
    // A rectangle touching no screen is centred on the first: x = (1920 - 800) / 2 = 560 and y =
    // (1080 - 600) / 2 = 240.
    EXPECT_EQ(PlaceOnScreen(QRect(9000, 9000, 800, 600), two), QRect(560, 240, 800, 600));
    // A rectangle larger than the second screen, which it mostly overlaps, is cut down to that
    // screen's whole area.
    EXPECT_EQ(PlaceOnScreen(QRect(1900, 0, 2000, 2000), two), QRect(1920, 0, 1280, 1024));
    // A small overhang past the top-left corner moves the rectangle to 0, 0 without changing its
    // size.
    EXPECT_EQ(PlaceOnScreen(QRect(-50, -20, 800, 600), two), QRect(0, 0, 800, 600));
}

TEST(RememberedWindow, NoButtonCaptionIsCutBelow1024By768)
{
    runState() = RunState();
    TestHome home;
    Recorder rec;
    frmMain w;
    w.Form_Load();
    // All three sizes are below 1024 x 768 and get smaller in both directions. The same window is
    // resized each time instead of being rebuilt.
    for (const QSize size : {QSize(1000, 700), QSize(900, 600), QSize(800, 600)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        w.resize(size);
        // Activating the layout and processing events makes the button widths reflect the new size
        // before they are measured.
        w.centralWidget()->layout()->activate();
        QCoreApplication::processEvents();
        // The minimum size hint must allow the width, and the width must be what was asked for.
        // Otherwise the window could be wider than requested and pass the caption check only
        // because of the extra room.
        EXPECT_LE(w.minimumSizeHint().width(), size.width());
        EXPECT_EQ(w.width(), size.width());
        for (QPushButton *b : w.findChildren<QPushButton *>()) {
            // Hidden buttons and buttons without text have no caption that could be cut.
            if (!b->isVisible() || b->text().isEmpty()) continue;
            QStyleOptionButton option;
            option.initFrom(b);
            option.text = b->text();
            // The caption and the padding the style draws around it (without its 80-pixel floor).
            const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
            // Widening the text by 200 pixels lifts the size above the style's minimum button
            // width, so the difference computed below is the style's padding alone. For example, a
            // 60-pixel caption measured as 260 and returned as 280 needs 60 + 20 = 80 pixels.
            const QSize wide(text.width() + 200, text.height());
            const int needed = text.width() + b->style()->sizeFromContents(QStyle::CT_PushButton, &option, wide, b).width() -
                               wide.width();
            EXPECT_GE(b->width(), needed) << b->objectName().toStdString() << " \"" << b->text().toStdString() << "\"";
        }
    }
    const QString shots = qEnvironmentVariable("DORVANE_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        w.resize(1000, 700);
        QCoreApplication::processEvents();
        w.grab().save(shots + QStringLiteral("/frmMain-1000x700.png"));
    }
    w.close();
}

TEST(StartupFiles, ScriptsOpenIntoTheSqlBoxAndDatabaseFilesAreRegisteredAndSelected)
{
    runState() = RunState();
    TestHome home;
    Recorder rec;
    QDir dir(home.path());
    dir.mkdir(QStringLiteral("files"));
    // Relative names given to OpenStartupFiles below are resolved against this folder.
    const QString files = home.file(QStringLiteral("files"));
    {
        QFile script(files + QStringLiteral("/report.sql"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The non-ASCII letter checks that the script is read back as UTF-8, since the expected
        // text is compared exactly.
        script.write(QStringLiteral("SELECT 'Café' AS name\nFROM Customers;\n").toUtf8());
    }
    const QString dbFile = files + QStringLiteral("/ledger.db");
    QFile(dbFile).open(QIODevice::WriteOnly);
    runOn(QStringLiteral("Driver=SQLite3;Database=") + dbFile, {QStringLiteral("CREATE TABLE entries (id integer)")});
    // An empty file with an extension that is neither an SQL script nor a database, used for the
    // refusal message later.
    QFile(files + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly);

    frmMain w;
    w.Form_Load();
    // A script and a database in one call: the script fills the SQL box and the database is
    // registered and selected.
    OpenStartupFiles(w, {QStringLiteral("report.sql"), QStringLiteral("ledger.db")}, files);
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(u'\n').toStdString();
    EXPECT_EQ(w.txtSQL->toPlainText(), QStringLiteral("SELECT 'Café' AS name\nFROM Customers;\n"));
    ASSERT_NE(w.lstDataSources->currentItem(), nullptr);
    // The database is registered under the file's base name, without folder or extension.
    EXPECT_EQ(w.lstDataSources->currentItem()->text(), QStringLiteral("ledger"));
    // Getting the tables proves the registered source really opens the file.
    w.cmdGetTables->click();
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(u'\n').toStdString();
    EXPECT_TRUE(texts(w.lstTables).contains(QStringLiteral("entries")));

    // Opened again: the same registration. Bad arguments: a message each, the window goes on.
    OpenStartupFiles(w,
                     {dbFile, QStringLiteral("missing.sql"), QStringLiteral("notes.txt"), files,
                      home.file(QStringLiteral("Dorvane.mdb"))},
                     files);
    int ledgers = 0;
    // Counts registrations of the same full path. Opening the file a second time must not add a
    // second row.
    for (const DatabaseRow &row : ReadDatabaseRows()) ledgers += row.fileSpec == dbFile;
    EXPECT_EQ(ledgers, 1);
    // One message per bad argument, in argument order: a missing file, an unsupported extension, a
    // folder, and the program's internal database. The already-registered dbFile gives no message.
    ASSERT_EQ(rec.messages.size(), 4) << rec.messages.join(u'\n').toStdString();
    EXPECT_TRUE(rec.messages[0].contains(QStringLiteral("missing.sql: the file does not exist")));
    EXPECT_TRUE(rec.messages[1].contains(QStringLiteral("opens SQL scripts (.sql) and database files")));
    EXPECT_TRUE(rec.messages[2].contains(QStringLiteral("it is a folder")));
    EXPECT_TRUE(rec.messages[3].contains(QStringLiteral("internal database")));
    // The bad arguments leave the selection on ledger, and the other sources such as Sample stay
    // listed.
    EXPECT_EQ(w.lstDataSources->currentItem()->text(), QStringLiteral("ledger"));
    EXPECT_NE(findItem(w.lstDataSources, QStringLiteral("Sample")), nullptr);
    w.close();
}

TEST(StartupFiles, TheProgramStartedOnADatabaseFileRegistersIt)
{
    TestHome home;
    const QString dbFile = home.file(QStringLiteral("orders.sqlite"));
    QFile(dbFile).open(QIODevice::WriteOnly);
    runOn(QStringLiteral("Driver=SQLite3;Database=") + dbFile, {QStringLiteral("CREATE TABLE t (id integer)")});
    QProcess dorvane;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVANE_HOME"), home.path());
    // The expected output shows that with this variable set, the program prints
    // "dorvane-startup-shown" once its window is up and then exits with code 0.
    env.insert(QStringLiteral("DORVANE_STARTUP_PROBE"), QStringLiteral("1"));
    // Replaces the two-screen platform value this test process put into its own environment, so
    // the child starts on the plain offscreen platform.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    dorvane.setProcessEnvironment(env);
    dorvane.setWorkingDirectory(home.path());
    // Qt's own options are not taken for files.
    dorvane.start(QStringLiteral(DORVANE_BIN_DIR "/Dorvane"),
                  {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("orders.sqlite")});
    ASSERT_TRUE(dorvane.waitForStarted(10000));
    // A process still running after a minute is killed so the test ends, then reported as a
    // failure.
    if (!dorvane.waitForFinished(60000)) {
        dorvane.kill();
        dorvane.waitForFinished(5000);
        FAIL() << "Dorvane did not end: a message box is waiting?";
    }
    EXPECT_EQ(dorvane.exitCode(), 0) << dorvane.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromLocal8Bit(dorvane.readAllStandardOutput()), QStringLiteral("dorvane-startup-shown\n"));
    bool registered = false;
    // The child's registration must show up in the same database rows this process reads, under
    // the base name and the full path.
    for (const DatabaseRow &row : ReadDatabaseRows())
        registered = registered || (row.name == QLatin1String("orders") && row.fileSpec == dbFile);
    EXPECT_TRUE(registered);
}

