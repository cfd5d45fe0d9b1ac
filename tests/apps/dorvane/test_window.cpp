/*
 * Drives the main window frmMain through its start, buttons, menus, keys and Setup dialog, and
 * checks its widgets, the global runState and the Setup row of the internal store. Each test gets
 * a new WindowTest fixture whose TestHome and Recorder are built afresh and whose SetUp resets
 * runState, so nothing carries over between tests. Every test builds frmMain and calls Form_Load
 * before looking at anything, because the checks rely on what the load has set up. Boxes the
 * window raises are collected in rec.errors and rec.messages. setupColumn reads the store back
 * through a fresh connection after the window has written to it or closed.
 */
#include "main/store/InternalDb.h"
#include "main/store/RunState.h"
#include "main/sources/ui/SourcesUi.h"
#include "apps/dorvane/frmEditSetup.h"
#include "platform/widgets/SpinButton.h"
#include "apps/dorvane/frmMain.h"
#include "platform/widgets/FlexGrid.h"
#include "TestSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTest>
#include <gtest/gtest.h>

using namespace dv;

namespace {

QString setupColumn(const QString &column)
{
    auto db = OpenInternalDb();
    return db->scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Setup WHERE SetupID = 1")).str();
}

// Finds the action by object name anywhere under w; a missing one is recorded as a failure but
// null is still returned, so callers that use the result at once count on it existing.
QAction *action(const QWidget &w, const char *name)
{
    auto *a = w.findChild<QAction *>(QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
}

class WindowTest : public ::testing::Test {
protected:
    // Resets the shared run state, since counters such as queriesExecutedThisRun and switches such
    // as gErrorTrapOn would otherwise carry over from the previous test.
    void SetUp() override { runState() = RunState(); }
    TestHome home;
    Recorder rec;
};

} // namespace

TEST_F(WindowTest, StartsWithItsNamedControlsAndCaptions)
{
    frmMain w;
    w.Form_Load();
    // Form_Load shows the window itself; no show() is called.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.objectName(), QStringLiteral("frmMain"));
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Dorvane")));
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(QLatin1Char('\n')).toStdString();

    // The '&' before a letter is the Alt-key letter that Qt underlines, so it is part of the
    // compared text.
    const std::pair<const char *, const char *> buttons[] = {
        {"cmdGetTables", "&Get Tables"}, {"cmdGetFields", "Get F&ields"}, {"cmdListRecords", "List"},
        {"cmdListDesc", "List Desc"}, {"cmdCount", "Count"}, {"cmdGetCount", "Count By"},
        {"cmdGetCountDesc", "Count By Desc"}, {"cmdExecuteSQL", "Execute S&QL"}, {"cmdStop", "St&op"},
        {"cmdNew", "&New"}, {"cmdCopyNew", "&Copy New"}, {"cmdClear", "C&lear"},
        {"cmdCopySQLToVBCode", "Copy SQL To VB"}, {"cmdCopy", "Copy"}, {"cmdView", "View"}};
    for (const auto &[name, caption] : buttons) {
        auto *b = w.findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), QString::fromLatin1(caption)) << name;
        EXPECT_TRUE(b->isVisible()) << name;
    }
    const std::pair<const char *, const char *> labels[] = {{"lblTime", "Time:"}, {"lblTimeDiff", "MM:SS"},
                                                            {"lblQuery", "Query #"}, {"lblQueryNumber", "1"},
                                                            {"lblFontSize", "FontSize"}, {"lblTimeOut", "TimeOut"},
                                                            {"lblSecs", "secs"},
                                                            {"lblMessage", "Downloading new version..."}};
    for (const auto &[name, caption] : labels) {
        auto *l = w.findChild<QLabel *>(QLatin1String(name));
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(l->text(), QString::fromLatin1(caption)) << name;
    }
    // Controls without a caption are heard by a phrase; their object name, for tools, is their
    // accessible description.
    const std::pair<const char *, const char *> spoken[] = {
        {"lstDataSources", "Data sources"}, {"lstTables", "Tables"}, {"lstFields", "Fields"},
        {"lstCommands", "Commands"}, {"lstConnectors", "Connectors"}, {"lstOperators", "Operators"},
        {"txtSQL", "SQL text"}, {"txtQueryTimeOut", "Query time-out in seconds"}, {"MSFlexGrid1", "Results"},
        {"Slider1", "Font size of the SQL text"}, {"SpinButton1", "Query number"}};
    for (const auto &[name, phrase] : spoken) {
        // Looked up as plain QWidget, since the list mixes list boxes, line and text edits, the
        // grid, a slider and a spin button.
        auto *c = w.findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->accessibleName(), QString::fromLatin1(phrase)) << name;
        EXPECT_EQ(c->accessibleDescription(), QString::fromLatin1(name));
    }
    EXPECT_EQ(w.txtQueryTimeOut->text(), QStringLiteral("60"));
    EXPECT_TRUE(w.txtQueryTimeOut->alignment() & Qt::AlignRight);
    EXPECT_TRUE(w.txtSQL->toPlainText().isEmpty());
    EXPECT_FALSE(w.fraDownloadingNewVersion->isVisible());

    // Item indexes count from zero: item(1) is the second command, and item(15) is the last of the
    // 16 operators.
    EXPECT_EQ(w.lstCommands->count(), 17);
    EXPECT_EQ(w.lstCommands->item(1)->text(), QStringLiteral("SELECT Top 100 * FROM"));
    EXPECT_EQ(w.lstConnectors->count(), 18);
    EXPECT_EQ(w.lstConnectors->item(13)->text(), QStringLiteral("LIKE '%%'"));
    EXPECT_EQ(w.lstOperators->count(), 16);
    EXPECT_EQ(w.lstOperators->item(15)->text(), QStringLiteral("= -1"));

    EXPECT_EQ(w.MSFlexGrid1->cols(), 9);
    EXPECT_EQ(w.MSFlexGrid1->rows(), 101);
    EXPECT_EQ(w.MSFlexGrid1->fixedCols(), 0);
    // Nine equal columns share the grid's width in twips less 360; for example, a width of 13860
    // twips gives (13860 - 360) / 9 = 1500 for the last column, index 8.
    const int expectedWidth = (w.MSFlexGrid1->toTwips(w.MSFlexGrid1->width()) - 360) / 9;
    EXPECT_EQ(w.MSFlexGrid1->colWidth(8), expectedWidth);
    // The query number starts at 1, as lblQueryNumber shows.
    EXPECT_EQ(runState().queryNumber, 1);
    EXPECT_EQ(w.generatorOptions().defaultTextBoxWidth, 4000);
    EXPECT_TRUE(runState().gErrorTrapOn);
}

TEST_F(WindowTest, MenusCarryTheirCaptionsAndHiddenItemsStayHidden)
{
    frmMain w;
    w.Form_Load();
    QStringList shownMenus;
    // Hidden top-level menus are left out, so the list checks both which menus show and their
    // order.
    for (QAction *a : w.menuBar()->actions())
        if (a->isVisible())
            shownMenus << a->text();
    EXPECT_EQ(shownMenus, (QStringList{"&File", "&Edit", "&Preferences", "&Database", "&SQL", "&VB", "&ASP", "&HTML",
                                       "&Tools", "Li&brary", "&Reference", "S&upport", "E&xtras"}));

    // visible says whether the item must show; captions keep their exact spelling and trailing
    // spaces, such as "Copy Grid ".
    const struct { const char *name, *caption; bool visible; } items[] = {
        {"mnuAddAccessDatabase", "Add Access Database", true},
        {"mnuDSNPasswords", "&DSN Passwords", true},
        {"mnuTableFilters", "&Table Filters", true},
        {"mnuSaveQueries", "&Save Queries", true},
        {"mnuLoadQueries", "&Load Queries", true},
        {"mnuPrint", "&Print", true},
        {"mnuOrientationAutomatic", "Automatic", true},
        {"mnuPrintMultipleLinesPerGridRow", "Print Multiple Lines Of Wrapped Text Per Grid Row", true},
        {"mnuPrintSpaceBetweenRows", "Print A Space Between Each Row", true},
        {"mnuExit", "E&xit", true},
        {"mnuUndo", "Undo (Right-Click Listboxes)", true},
        {"mnuCopyGrid", "Copy Grid ", true},
        {"mnuCopyGridToText", "Copy Grid To Text", true},
        {"mnuSetup", "Setup", true},
        {"mnuFontSize9", "9 point", true},
        {"mnuLowerCase", "&Lower Case", true},
        {"mnuRevertDatabase", "Revert To Default Form Field Settings For Entrire Database", true},
        {"mnuCountBySQL", "Count By   (SELECT COUNT(*) FROM [Table] GROUP BY [Table] ORDER BY [Field])", true},
        {"mnuAddColumn", "Add Column  (ALTER TABLE [Table] ADD COLUMN ______ )", true},
        {"mnuExtractSQL",
         "Extract SQL: CreateTable [Table] {field1 type, field2 type, ....}  (not supported by Access)", true},
        {"mnuVBSelectByDescription", "Select By Description, Add If Needed", true},
        {"mnuViewEditFormDesign", "View/Edit Form Design", false},
        {"mnuGenerateVBForms", "Generate VB Forms", false},
        {"mnuGenerateVBApplication", "Generate VB Application", true},
        {"mnuRunApplication", "Run Application", false},
        {"mnuGenerateASPApp", "Generate ASP App", true},
        {"mnuASPEditForm", "ASP Edit Form", false},
        {"mnuRunASPApp", "Run ASP App", false},
        {"mnuASPViewRecords", "ASP View Records in Table", false},
        {"mnuHTMLForm", "HTML Form", true},
        {"mnuFileReNamer", "File ReNamer", true},
        {"mnuConvertVBSourceCode", "Convert VB Source Code To VB Source Code Generator ", false},
        {"mnuFillTableWithTestData", "Fill Table With Test Data", false},
        {"mnuWin32API", "Win32 API", true},
        {"mnuSearchKnowledgeBase", "Search Knowledge Base", true},
        {"mnuDatabaseDesignRequirements", "Database Design Requirements For Proper VB and ASP Code Generation", true},
        {"mnuDiagnoseErrors", "Diagnose Errors", true},
        {"mnuAboutDorvane", "About Dorvane", true},
        {"mnuOrvella", "Orvella", true},
    };
    for (const auto &item : items) {
        QAction *a = action(w, item.name);
        ASSERT_NE(a, nullptr);
        // The caption's words as given; the Alt letter ("&") may sit anywhere in them.
        EXPECT_EQ(QString(a->text()).remove(u'&'), QString::fromLatin1(item.caption).remove(u'&')) << item.name;
        // Every item must carry an Alt letter, even where the listed caption has none, such as
        // "Add Access Database", so the shown caption must differ from that one by an added '&'.
        EXPECT_TRUE(a->text().contains(u'&')) << item.name;
        EXPECT_EQ(a->isVisible(), item.visible) << item.name;
    }
    // These checks dereference action() directly and rely on each item existing.
    EXPECT_TRUE(action(w, "mnuFontCourier")->isChecked());
    EXPECT_TRUE(action(w, "mnuFontSize12")->isChecked());
    EXPECT_TRUE(action(w, "mnuOrientationAutomatic")->isChecked());
    EXPECT_TRUE(action(w, "mnuPrintOneLinePerGridRow")->isChecked());
    EXPECT_FALSE(action(w, "mnuDiagnoseErrors")->isChecked());
    EXPECT_TRUE(action(w, "mnuTrapErrors")->isChecked());
}

TEST_F(WindowTest, QueryControlsWaitForTablesAndSwitchTogether)
{
    frmMain w;
    w.Form_Load();
    // Every control here is off until tables are fetched, and EnableButtons and DisableButtons
    // switch them on and off together.
    const QList<QWidget *> switched{w.cmdExecuteSQL, w.cmdStop, w.cmdNew, w.cmdCopyNew, w.cmdClear, w.cmdGetFields,
                                    w.cmdGetCount, w.cmdGetCountDesc, w.cmdListRecords, w.cmdCopySQLToVBCode,
                                    w.cmdView, w.cmdCopy, w.cmdCount, w.lstTables, w.lstFields, w.lstCommands,
                                    w.lstConnectors, w.lstOperators, w.SpinButton1};
    const QList<QAction *> switchedMenus{w.menus().mnuTableFilters, w.menus().mnuEdit->menuAction(),
                                         w.menus().mnuSQL->menuAction(), w.menus().mnuHTML->menuAction()};
    for (QWidget *c : switched)
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    for (QAction *a : switchedMenus)
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // The pointers are cast so that the braced list has one element type; these three stay usable
    // so that tables can still be fetched.
    for (QWidget *c : {static_cast<QWidget *>(w.cmdGetTables), static_cast<QWidget *>(w.cmdListDesc),
                       static_cast<QWidget *>(w.lstDataSources)})
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(w.menus().mnuTools->menuAction()->isEnabled());
    EXPECT_TRUE(w.menus().mnuExit->isEnabled());

    // mnuPreferences is checked only after EnableButtons; its state before that is not part of
    // this test.
    w.EnableButtons();
    for (QWidget *c : switched)
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    for (QAction *a : {w.menus().mnuEdit->menuAction(), w.menus().mnuSQL->menuAction(),
                       w.menus().mnuHTML->menuAction(), w.menus().mnuPreferences->menuAction()})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    // A spot check: one button and the VB menu, which was not checked before, go off again.
    w.DisableButtons();
    EXPECT_FALSE(w.cmdExecuteSQL->isEnabled());
    EXPECT_FALSE(w.menus().mnuVB->menuAction()->isEnabled());
}

// Two starts in one test: the first sets the counters and DateInstalled, and the second adds to
// them. After run one, Ran and Closed are 1 and Queries is 3; after run two, they are 2, 2 and 3 +
// 2 = 5.
TEST_F(WindowTest, CountsRunsClosesAndQueriesAcrossTwoStarts)
{
    {
        frmMain w;
        w.Form_Load();
        runState().queriesExecutedThisRun = 3;
        // Closing writes the run's counts; the braces destroy the window before the store is read.
        w.close();
    }
    EXPECT_EQ(setupColumn(QStringLiteral("NumberOfTimesRan")), QStringLiteral("1"));
    EXPECT_EQ(setupColumn(QStringLiteral("NumberOfTimesClosed")), QStringLiteral("1"));
    EXPECT_EQ(setupColumn(QStringLiteral("NumberOfQueriesExecuted")), QStringLiteral("3"));
    const QString installed = setupColumn(QStringLiteral("DateInstalled"));
    EXPECT_FALSE(installed.isEmpty());
    {
        // Exit from the menu does the same closing work.
        auto db = OpenInternalDb();
        // A fixed past date shows that the second start leaves DateInstalled alone rather than
        // stamping it again.
        db->execute(QStringLiteral("UPDATE Setup SET DateInstalled = '2001-01-01 00:00:00' WHERE SetupID = 1"));
    }
    // A fresh RunState stands for a new program run, so queriesExecutedThisRun counts from zero
    // again.
    runState() = RunState();
    {
        frmMain w;
        w.Form_Load();
        runState().queriesExecutedThisRun = 2;
        // Triggering Exit must hide the window; its counters are checked after the block ends.
        w.menus().mnuExit->trigger();
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(setupColumn(QStringLiteral("NumberOfTimesRan")), QStringLiteral("2"));
    EXPECT_EQ(setupColumn(QStringLiteral("NumberOfTimesClosed")), QStringLiteral("2"));
    EXPECT_EQ(setupColumn(QStringLiteral("NumberOfQueriesExecuted")), QStringLiteral("5"));
    EXPECT_EQ(setupColumn(QStringLiteral("DateInstalled")), QStringLiteral("2001-01-01 00:00:00"));
    EXPECT_TRUE(rec.errors.isEmpty());
}

TEST_F(WindowTest, MissingSetupRowGivesTheMessageAndTheWindowStays)
{
    {
        auto db = OpenInternalDb();
        // With the Setup table emptied, Form_Load must give its one message rather than an error.
        db->execute(QStringLiteral("DELETE FROM Setup"));
    }
    frmMain w;
    w.Form_Load();
    EXPECT_EQ(rec.messages, QStringList{QStringLiteral(
                                "Cannot Find Setup Table. Cannot continue.  ...You may need to re-download the product.")});
    EXPECT_TRUE(w.isVisible());
    // The window stays up with the query controls off, while fetching tables is still offered.
    EXPECT_FALSE(w.cmdExecuteSQL->isEnabled());
    EXPECT_TRUE(w.cmdGetTables->isEnabled());
    w.close();
    EXPECT_TRUE(rec.errors.isEmpty());
}

TEST_F(WindowTest, CorruptStoreIsReportedAndLeftAsItWas)
{
    // 8192 random bytes, kept so the file can be compared with them after the window has closed.
    QByteArray junk(8192, '\0');
    for (char &c : junk)
        c = char(QRandomGenerator::global()->bounded(256));
    {
        QFile f(home.file(QStringLiteral("Dorvane.mdb")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    frmMain w;
    w.Form_Load();
    // One box says it; the data-source list and the Setup row do not repeat it.
    ASSERT_EQ(rec.errors.size(), 1) << rec.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rec.errors.first().startsWith(QStringLiteral("Error No: "))) << rec.errors.first().toStdString();
    EXPECT_TRUE(rec.errors.first().contains(home.file(QStringLiteral("Dorvane.mdb"))))
        << rec.errors.first().toStdString();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.cmdGetTables->isEnabled());

    // Opening the register on that store: its one box, none more when the list is refilled.
    const SourcesUi saved = sourcesUi();
    QStringList opened;
    // exec is swapped for one that records the dialog's object name and returns Rejected without
    // showing anything; the saved SourcesUi is restored right after.
    sourcesUi().exec = [&](QDialog &d) {
        opened << d.objectName();
        return int(QDialog::Rejected);
    };
    w.menus().mnuAddAccessDatabase->trigger();
    sourcesUi() = saved;
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmDatabases")});
    // Two in all: the one from start-up plus the one from opening the register.
    EXPECT_EQ(rec.errors.size(), 2) << rec.errors.join(QLatin1Char('\n')).toStdString();

    w.close();
    EXPECT_EQ(rec.errors.size(), 2) << "closing must not report the same store again";
    QFile f(home.file(QStringLiteral("Dorvane.mdb")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The store is left byte for byte as written, so nothing tried to repair or recreate it.
    EXPECT_EQ(f.readAll(), junk);
}

TEST_F(WindowTest, StoreWithADamagedPageIsReportedOnceWithWhatToDo)
{
    // A valid store whose Setup and Databases pages are damaged (the catalog on page 1 is not):
    // opening it works, reading those tables does not.
    const QString path = home.file(QStringLiteral("Dorvane.mdb"));
    qint64 pageSize = 0;
    QList<qint64> pages;
    {
        auto db = OpenInternalDb();
        // The store is SQLite: the page size and each table's root page are read so that those
        // pages can be overwritten in place.
        pageSize = db->scalar(QStringLiteral("PRAGMA page_size")).str().toLongLong();
        for (const char *table : {"Setup", "Databases"})
            pages << db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {table})
                         .str().toLongLong();
    }
    QByteArray bytes;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        for (const qint64 page : pages) {
            // Page 1 holds the file header and the schema catalog; keeping it intact lets the
            // store open while the two tables fail to read.
            ASSERT_GT(page, 1);
            // Pages count from 1, so page n starts at (n - 1) * pageSize; with 4096-byte pages,
            // page 3 starts at byte 8192.
            f.seek((page - 1) * pageSize);
            f.write(QByteArray(int(pageSize), '\x55'));
        }
        f.seek(0);
        // The whole damaged file is read back so that, after close, the test can check nothing
        // wrote to it.
        bytes = f.readAll();
    }
    frmMain w;
    w.Form_Load();
    w.close();
    // Start and close together must raise one error, naming the path as damaged and telling the
    // user to restore a backup.
    ASSERT_EQ(rec.errors.size(), 1) << rec.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rec.errors.first().contains(path + QStringLiteral(" is damaged"))) << rec.errors.first().toStdString();
    EXPECT_TRUE(rec.errors.first().contains(QStringLiteral("restore it from a backup copy")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes) << "the damaged store was changed";
}

TEST_F(WindowTest, VocabularyListsShowTheirCaptionsAndEntriesWhole)
{
    frmMain w;
    w.Form_Load();
    const std::pair<const char *, const char *> lists[] = {
        {"lstCommands", "lblCommands"}, {"lstConnectors", "lblConnectors"}, {"lstOperators", "lblOperators"}};
    for (const auto &[listName, captionName] : lists) {
        auto *lst = w.findChild<QListWidget *>(QLatin1String(listName));
        auto *cap = w.findChild<QLabel *>(QLatin1String(captionName));
        ASSERT_NE(lst, nullptr) << listName;
        ASSERT_NE(cap, nullptr) << captionName;
        // Each caption must be enabled and wide enough for its own text.
        EXPECT_TRUE(cap->isEnabled()) << captionName;
        EXPECT_GE(cap->width(), cap->sizeHint().width()) << captionName;
        // sizeHintForColumn(0) is the width the widest entry needs, so no entry may be cut off.
        EXPECT_GE(lst->viewport()->width(), lst->sizeHintForColumn(0)) << listName;
    }
    // Everything fits the 1024-pixel window.
    EXPECT_LE(w.minimumSizeHint().width(), 1024);
}

TEST_F(WindowTest, StoredListWidthsAreApplied)
{
    {
        auto db = OpenInternalDb();
        // The tables width is NULL and its pane is not checked. The other two must convert at 15
        // twips to a pixel: 3000 / 15 = 200 and 2400 / 15 = 160.
        db->execute(QStringLiteral("UPDATE Setup SET DbListboxWidth = 3000, TableListboxWidth = NULL, "
                                   "FieldListboxWidth = 2400 WHERE SetupID = 1"));
    }
    frmMain w;
    w.Form_Load();
    const QList<int> sizes = w.splLists->sizes();
    ASSERT_EQ(sizes.size(), 3);
    EXPECT_EQ(sizes[0], 200);
    EXPECT_EQ(sizes[2], 160);
}

TEST_F(WindowTest, SplittersKeepSixHundredTwipsForEveryPane)
{
    frmMain w;
    w.Form_Load();
    // The outer panes are asked for zero width, yet the splitter must keep each at least 40
    // pixels, which is 600 twips at 15 twips a pixel.
    w.splLists->setSizes({0, 2000, 0});
    for (int s : w.splLists->sizes())
        EXPECT_GE(s, 40);
    w.splSQLGrid->setSizes({0, 4000});
    for (int s : w.splSQLGrid->sizes())
        EXPECT_GE(s, 40);
    // handle(0) of a QSplitter is never shown, so handle(1) is the first handle between panes.
    EXPECT_EQ(w.splLists->handle(1)->objectName(), QStringLiteral("cmdListBoxSizer(0)"));
    EXPECT_EQ(w.splSQLGrid->handle(1)->objectName(), QStringLiteral("lblGridSizer"));
}

TEST_F(WindowTest, FontMenusFollowTheFontOfTheSqlBox)
{
    frmMain w;
    w.Form_Load();
    const QList<QAction *> &sizes = w.menus().mnuFontSizes;
    // Entry i of mnuFontSizes is the size 8 + i points, so sizes[0] is 8 point.
    auto enabledSizes = [&] {
        QList<int> on;
        for (int i = 0; i < sizes.size(); ++i)
            if (sizes[i]->isEnabled())
                on << 8 + i;
        return on;
    };
    auto checkedSizes = [&] {
        QList<int> on;
        for (int i = 0; i < sizes.size(); ++i)
            if (sizes[i]->isChecked())
                on << 8 + i;
        return on;
    };
    // With Courier, the start-up font, only 10 and 12 point are offered, and the box starts at 12.
    EXPECT_EQ(enabledSizes(), (QList<int>{10, 12}));
    EXPECT_EQ(w.txtSQL->font().pointSize(), 12);

    w.menus().mnuFontArial->trigger();
    EXPECT_EQ(w.txtSQL->font().family(), QStringLiteral("Arial"));
    EXPECT_TRUE(w.menus().mnuFontArial->isChecked());
    EXPECT_FALSE(w.menus().mnuFontCourier->isChecked());
    // Arial offers every size from 8 to 12.
    EXPECT_EQ(enabledSizes(), (QList<int>{8, 9, 10, 11, 12}));

    sizes[0]->trigger();
    EXPECT_EQ(w.txtSQL->font().pointSize(), 8);
    EXPECT_EQ(checkedSizes(), QList<int>{8});

    // Courier keeps size 8 even though it no longer offers it.
    w.menus().mnuFontCourier->trigger();
    EXPECT_EQ(w.txtSQL->font().family(), QStringLiteral("Courier"));
    EXPECT_EQ(w.txtSQL->font().pointSize(), 8);
    EXPECT_FALSE(sizes[0]->isEnabled());
    EXPECT_EQ(checkedSizes(), QList<int>{8});
    EXPECT_TRUE(w.menus().mnuFontCourier->isChecked());
    EXPECT_FALSE(w.menus().mnuFontArial->isChecked());
}

TEST_F(WindowTest, CaseMenuConvertsTheThreeLists)
{
    frmMain w;
    w.Form_Load();
    // Form_Load may already have filled the data-source list, so the added name is read from the
    // last row.
    w.lstDataSources->addItem(QStringLiteral("MixedSource"));
    w.lstTables->addItem(QStringLiteral("Order Details"));
    w.lstFields->addItem(QStringLiteral("OrderID"));

    w.menus().mnuUpperCase->trigger();
    EXPECT_EQ(w.lstDataSources->item(w.lstDataSources->count() - 1)->text(), QStringLiteral("MIXEDSOURCE"));
    EXPECT_EQ(w.lstTables->item(0)->text(), QStringLiteral("ORDER DETAILS"));
    EXPECT_EQ(w.lstFields->item(0)->text(), QStringLiteral("ORDERID"));
    EXPECT_EQ(runState().casePreference, CasePreference::Upper);
    EXPECT_TRUE(w.menus().mnuUpperCase->isChecked());

    w.menus().mnuLowerCase->trigger();
    EXPECT_EQ(w.lstTables->item(0)->text(), QStringLiteral("order details"));
    EXPECT_FALSE(w.menus().mnuUpperCase->isChecked());
    EXPECT_TRUE(w.menus().mnuLowerCase->isChecked());

    // Normal case changes only the preference; names already lowered stay lowered.
    w.menus().mnuNormalCase->trigger();
    EXPECT_EQ(w.lstTables->item(0)->text(), QStringLiteral("order details"));
    EXPECT_EQ(runState().casePreference, CasePreference::Normal);
    EXPECT_TRUE(w.menus().mnuNormalCase->isChecked());
    EXPECT_FALSE(w.menus().mnuLowerCase->isChecked());
}

TEST_F(WindowTest, CtrlERunsExecuteSqlEvenWhileTheButtonIsDisabled)
{
    frmMain w;
    w.Form_Load();
    int runs = 0;
    w.executeSqlHandler = [&] { ++runs; };
    // Activating the window and focusing the SQL box lets the key clicks reach the window's
    // shortcut.
    QApplication::setActiveWindow(&w);
    w.txtSQL->setFocus();
    ASSERT_FALSE(w.cmdExecuteSQL->isEnabled());
    QTest::keyClick(w.txtSQL, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
    // Neither Ctrl+Shift+E nor E alone runs it, so the run count stays at 1.
    QTest::keyClick(w.txtSQL, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(w.txtSQL, Qt::Key_E);
    EXPECT_EQ(runs, 1);
    w.EnableButtons();
    // Once enabled, the button runs the same handler as the shortcut.
    w.cmdExecuteSQL->click();
    EXPECT_EQ(runs, 2);
}

TEST_F(WindowTest, GridRightClickOffersOnlyTheGridItems)
{
    frmMain w;
    w.Form_Load();
    w.EnableButtons();
    auto *view = w.MSFlexGrid1->findChild<QAbstractItemView *>();
    ASSERT_NE(view, nullptr);
    // A right press inside the grid's viewport opens the Edit menu as a pop-up, with the items
    // that are not about the grid hidden.
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    QMenu *edit = w.menus().mnuEdit;
    EXPECT_TRUE(edit->isVisible());
    EXPECT_FALSE(w.menus().mnuCopySQLToVBCode->isVisible());
    EXPECT_FALSE(w.menus().mnuPasteFromVBCode->isVisible());
    EXPECT_FALSE(w.menus().mnuUndo->isVisible());
    EXPECT_TRUE(w.menus().mnuCopyGrid->isVisible());
    EXPECT_TRUE(w.menus().mnuCopyGridToText->isVisible());
    // Hiding the pop-up brings the other Edit items back for the menu bar.
    edit->hide();
    EXPECT_TRUE(w.menus().mnuCopySQLToVBCode->isVisible());
    EXPECT_TRUE(w.menus().mnuPasteFromVBCode->isVisible());
    EXPECT_TRUE(w.menus().mnuUndo->isVisible());
}

TEST_F(WindowTest, SetupDialogWritesAndReloads)
{
    frmMain w;
    w.Form_Load();
    {
        auto db = OpenInternalDb();
        // Known starting values are put in the row so that both the dialog's loading and the OK
        // write can be seen.
        db->execute(QStringLiteral("UPDATE Setup SET CopyrightNotice = 'old notice', DisplaySystemTables = 0 "
                                   "WHERE SetupID = 1"));
    }
    w.menus().mnuSetup->trigger();
    frmEditSetup *dlg = w.setupDialog;
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    // The dialog is not modal, so trigger() returns while it is still open.
    EXPECT_FALSE(dlg->isModal());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Setup"));
    EXPECT_EQ(dlg->txtCopyrightNotice->text(), QStringLiteral("old notice"));

    dlg->chkDisplaySystemTables->setChecked(true);
    // A name with an apostrophe checks that quotes survive the write.
    dlg->txtLicensedToName->setText(QStringLiteral("Peg O'Neil"));
    // A notice of spaces only must be stored as NULL, which the IS NULL expression reads back as
    // "1".
    dlg->txtCopyrightNotice->setText(QStringLiteral("    "));
    dlg->txtHomePage->setText(QStringLiteral("http://example.org"));
    dlg->cmdOK->click();
    // Lets queued work from the OK click run before the row and runState are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(runState().DisplaySystemTables);
    EXPECT_EQ(setupColumn(QStringLiteral("LicensedToName")), QStringLiteral("Peg O'Neil"));
    EXPECT_EQ(setupColumn(QStringLiteral("CopyrightNotice IS NULL")), QStringLiteral("1"));
    // The checkbox is stored as the text True.
    EXPECT_EQ(setupColumn(QStringLiteral("DisplaySystemTables")), QStringLiteral("True"));

    QTest::qWait(0);
    // Destroys any object scheduled with deleteLater before Setup opens again, and w.setupDialog
    // is then read afresh.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w.menus().mnuSetup->trigger();
    dlg = w.setupDialog;
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->txtLicensedToName->text(), QStringLiteral("Peg O'Neil"));
    EXPECT_TRUE(dlg->txtCopyrightNotice->text().isEmpty());
    EXPECT_TRUE(dlg->chkDisplaySystemTables->isChecked());
    // Set DORVANE_SCREENSHOT_DIR to look at the dialog.
    const QString shots = qEnvironmentVariable("DORVANE_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        dlg->grab().save(shots + QStringLiteral("/frmEditSetup.png"));

    // Cancel writes nothing.
    dlg->txtHomePage->setText(QStringLiteral("http://changed.example"));
    // Cancel leaves the HomePage that OK saved above.
    dlg->cmdCancel->click();
    EXPECT_EQ(setupColumn(QStringLiteral("HomePage")), QStringLiteral("http://example.org"));
    EXPECT_TRUE(rec.errors.isEmpty());
}

TEST_F(WindowTest, TrapAndDiagnoseSwitchesFollowTheirMenuItems)
{
    frmMain w;
    w.Form_Load();
    EXPECT_FALSE(runState().diagnoseErrors);
    // Each trigger flips the checked menu item and runState().diagnoseErrors along with it.
    w.menus().mnuDiagnoseErrors->trigger();
    EXPECT_TRUE(runState().diagnoseErrors);
    EXPECT_TRUE(w.menus().mnuDiagnoseErrors->isChecked());
    w.menus().mnuDiagnoseErrors->trigger();
    EXPECT_FALSE(runState().diagnoseErrors);

    EXPECT_FALSE(w.menus().mnuAdmin->menuAction()->isVisible());
    // Trapping starts on; one trigger turns gErrorTrapOn off, and another turns it back on.
    w.menus().mnuTrapErrors->trigger();
    EXPECT_FALSE(runState().gErrorTrapOn);
    w.menus().mnuTrapErrors->trigger();
    EXPECT_TRUE(runState().gErrorTrapOn);
}

// The Setup row gone: OK in the Setup dialog creates it and keeps what was typed; the run's
// generator options follow the saved texts.
TEST_F(WindowTest, SetupDialogOnAMissingRowStoresWhatWasTyped)
{
    {
        auto db = OpenInternalDb();
        db->execute(QStringLiteral("DELETE FROM Setup"));
    }
    frmMain w;
    w.Form_Load();
    ASSERT_EQ(rec.messages.size(), 1);   // the start-up says the row is missing
    w.menus().mnuSetup->trigger();
    frmEditSetup *dlg = w.setupDialog;
    ASSERT_NE(dlg, nullptr);
    dlg->txtHomePage->setText(QStringLiteral("http://example.org"));
    dlg->txtCopyrightNotice->setText(QStringLiteral("(c) Ada"));
    // OK on a missing row must insert one rather than update nothing, and raise no error.
    dlg->cmdOK->click();
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(setupColumn(QStringLiteral("HomePage")), QStringLiteral("http://example.org"));
    EXPECT_EQ(setupColumn(QStringLiteral("CopyrightNotice")), QStringLiteral("(c) Ada"));
    // The window's generator options take the saved home page and notice at once, without a
    // restart.
    EXPECT_EQ(w.generatorOptions().homePage, QStringLiteral("http://example.org"));
    EXPECT_EQ(w.generatorOptions().copyrightNotice, QStringLiteral("(c) Ada"));
    w.menus().mnuUpperCase->trigger();
    // The generator's letter case follows the case menu.
    EXPECT_EQ(w.generatorOptions().letterCase, CasePreference::Upper);
}
