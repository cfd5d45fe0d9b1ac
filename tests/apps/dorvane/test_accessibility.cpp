// The main program as a keyboard and screen-reader user meets it: every window reachable from
// the menus walked through its accessibility tree (every focusable control named for a person,
// names unique within the window), the Alt letters of the main window, Enter and Space on each
// list, and File > Print without a printer.
#include "AccessibilityWalk.h"
#include "ListDriving.h"
#include "StandInDesktop.h"
#include "TestSupport.h"
#include "apps/dorvane/frmMain.h"
#include "main/sources/ui/LoginDialog.h"
#include "main/store/RunState.h"
#include "main/workbench/GridPrinter.h"
#include "platform/print/QtPrintSurface.h"
#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dv;

namespace {

QString joined(const QStringList &l) { return l.join(QLatin1Char('\n')); }

// While it lives, walks every modal window that comes up (once per kind), opens the windows its
// Add button leads to, and closes it again, so each menu item returns.
class ModalWalker {
public:
    ModalWalker()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(30);
    }
    QStringList seen, problems;

private:
    void tick()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                       : w->objectName();
        if (!seen.contains(name)) {
            seen << name;
            // Qt's own file dialog is the toolkit's, not ours.
            if (!qobject_cast<QFileDialog *>(w)) problems << dvtest::AccessibilityProblems(w);
            if (auto *add = w->findChild<QPushButton *>(QStringLiteral("cmdAdd")); add && add->isEnabled()) {
                QTimer::singleShot(0, add, [add] { add->click(); });
                return;
            }
        }
        if (auto *d = qobject_cast<QDialog *>(w)) d->reject();
        else w->close();
    }
    QTimer m_timer;
};

class Accessibility : public ::testing::Test {
protected:
    void SetUp() override
    {
        runState() = RunState();
        runState().gErrorTrapOn = true;
        window.Form_Load();
        QApplication::setActiveWindow(&window);
    }
    void TearDown() override { window.close(); }

    // Tables of the sample database, then the fields of Customers, from the keyboard.
    void openSample()
    {
        window.lstDataSources->setFocus();
        window.lstDataSources->setCurrentItem(findItem(window.lstDataSources, QStringLiteral("Sample")));
        QTest::keyClick(window.lstDataSources, Qt::Key_Return);
        ASSERT_NE(findItem(window.lstTables, QStringLiteral("Customers")), nullptr) << joined(rec.errors).toStdString();
        window.lstTables->setCurrentItem(findItem(window.lstTables, QStringLiteral("Customers")));
        QTest::keyClick(window.lstTables, Qt::Key_Return);
        ASSERT_GT(window.lstFields->count(), 0) << joined(rec.errors).toStdString();
    }

    TestHome home;
    dvtest::StandInDesktop desktop;
    Recorder rec;
    frmMain window;
};

void collectActions(QMenu *menu, QList<QAction *> &out)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        if (a->menu()) collectActions(a->menu(), out);
        else out << a;
    }
}

} // namespace

TEST_F(Accessibility, EveryWindowFromTheMenusIsNamedForPeople)
{
    openSample();
    QStringList problems = dvtest::AccessibilityProblems(&window);

    // Items that leave the program (companions, the browser, mail) or end it are not windows of it.
    const QStringList leaving{"mnuExit", "mnuJotwell", "mnuCalculator", "mnuOrvella", "mnuTellAFriend",
                              "mnuHomePage", "mnuSupportPage", "mnuContactUs", "mnuSearchGoogle", "mnuSearchMSDN",
                              "mnuSearchKnowledgeBase", "mnuCheckForUpdates"};
    QList<QAction *> actions;
    for (QAction *top : window.menuBar()->actions())
        if (top->isVisible() && top->menu()) collectActions(top->menu(), actions);
    ModalWalker walker;
    QStringList nonModal;
    for (QAction *a : actions) {
        if (leaving.contains(a->objectName()) || !a->isEnabled()) continue;
        const QWidgetList before = QApplication::topLevelWidgets();
        a->trigger();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (before.contains(w) || !w->isVisible() || w == &window) continue;
            nonModal << w->objectName();
            problems << dvtest::AccessibilityProblems(w);
            w->close();
        }
    }
    // Windows reached from buttons rather than the menu.
    window.txtSQL->setPlainText(QStringLiteral("SELECT * FROM Customers"));
    window.cmdView->click();
    {
        LoginDialog login(QStringLiteral("Sample"), &window);
        login.show();
        problems << dvtest::AccessibilityProblems(&login);
    }
    problems << walker.problems;
    EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();

    const QStringList windows = walker.seen + nonModal;
    for (const char *expected : {"frmDatabases", "frmEditDatabases", "frmDatasourceNames", "frmEditDatasourceName",
                                 "frmTableFilters", "frmEditSetup", "frmDTS", "frmTextParserTool", "frmFileReNamer",
                                 "frmPasswordVault", "frmQuickTips", "frmAbout", "frmView", "frmGenVBApp"})
        EXPECT_TRUE(windows.contains(QLatin1String(expected))) << expected << " not reached; reached: "
                                                               << windows.join(u',').toStdString();
}

TEST_F(Accessibility, TheMainWindowsAltLettersDoWhatTheySay)
{
    EXPECT_TRUE(dvtest::SharedAltLetters(&window).isEmpty()) << joined(dvtest::SharedAltLetters(&window)).toStdString();
    QStringList menuProblems;
    for (QAction *top : window.menuBar()->actions()) {
        if (!top->isVisible()) continue;
        if (dvtest::AltLetter(top->text()).isNull()) menuProblems << top->text() + QStringLiteral(" has no letter");
        if (top->menu()) menuProblems << dvtest::MenuLetterProblems(top->menu());
    }
    EXPECT_TRUE(menuProblems.isEmpty()) << joined(menuProblems).toStdString();

    // The menus keep their letters; the buttons that took them moved to letters of their own.
    const struct { QWidget *control; const char *letter; } buttons[] = {
        {window.cmdGetTables, "g"}, {window.cmdGetFields, "i"}, {window.cmdExecuteSQL, "q"}, {window.cmdStop, "o"}};
    for (const auto &b : buttons)
        EXPECT_EQ(dvtest::AltLetter(static_cast<QPushButton *>(b.control)->text()), QLatin1Char(b.letter[0]))
            << b.control->objectName().toStdString();
    for (const auto &[menu, letter] : {std::pair{window.menus().mnuFile, 'f'}, std::pair{window.menus().mnuEdit, 'e'},
                                       std::pair{window.menus().mnuSQL, 's'}, std::pair{window.menus().mnuTools, 't'}})
        EXPECT_EQ(dvtest::AltLetter(menu->menuAction()->text()), QLatin1Char(letter)) << menu->objectName().toStdString();

    // Items with a key show it beside their caption.
    for (QAction *a : {window.menus().mnuPrint, window.menus().mnuSaveQueries, window.menus().mnuLoadQueries,
                       window.menus().mnuExit})
        EXPECT_FALSE(a->shortcut().isEmpty()) << a->objectName().toStdString();

    // The keys Qt registers for the buttons are those letters with Alt.
    EXPECT_EQ(QKeySequence::mnemonic(window.cmdExecuteSQL->text()), QKeySequence(Qt::ALT | Qt::Key_Q));
    EXPECT_EQ(QKeySequence::mnemonic(window.cmdStop->text()), QKeySequence(Qt::ALT | Qt::Key_O));
    EXPECT_EQ(QKeySequence::mnemonic(window.menus().mnuSQL->menuAction()->text()), QKeySequence(Qt::ALT | Qt::Key_S));
}

TEST_F(Accessibility, EnterAndSpaceOnEachListDoWhatTheMouseDoes)
{
    window.lstDataSources->setCurrentItem(findItem(window.lstDataSources, QStringLiteral("Sample")));
    QTest::keyClick(window.lstDataSources, Qt::Key_Enter);   // the keypad's Enter too
    ASSERT_NE(findItem(window.lstTables, QStringLiteral("Customers")), nullptr);
    window.lstTables->setCurrentItem(findItem(window.lstTables, QStringLiteral("Customers")));
    QTest::keyClick(window.lstTables, Qt::Key_Return);
    ASSERT_EQ(window.lstFields->item(0)->text(), QStringLiteral("CustomerID"));

    // Each word list, a field and a table compose the statement as a click would.
    const struct { QListWidget *list; int row; Qt::Key key; } cases[] = {
        {window.lstCommands, 0, Qt::Key_Return},   {window.lstTables, -1, Qt::Key_Space},
        {window.lstConnectors, 0, Qt::Key_Space},  {window.lstFields, 0, Qt::Key_Return},
        {window.lstOperators, 0, Qt::Key_Return}};
    window.txtSQL->clear();
    QString expectedEnd;
    for (const auto &c : cases) {
        QListWidgetItem *item = c.row >= 0 ? c.list->item(c.row) : findItem(c.list, QStringLiteral("Customers"));
        ASSERT_NE(item, nullptr) << c.list->objectName().toStdString();
        c.list->setCurrentItem(item);
        c.list->setFocus();
        const QString before = window.txtSQL->toPlainText();
        QTest::keyClick(c.list, c.key);
        const QString after = window.txtSQL->toPlainText();
        EXPECT_NE(after, before) << c.list->objectName().toStdString();
        EXPECT_TRUE(after.contains(item->text().trimmed())) << c.list->objectName().toStdString() << ": "
                                                             << after.toStdString();
        // The keyboard stays on the list, ready for the next word.
        EXPECT_EQ(QApplication::focusWidget(), c.list) << c.list->objectName().toStdString();
    }
    EXPECT_TRUE(rec.errors.isEmpty()) << joined(rec.errors).toStdString();
}

TEST_F(Accessibility, PrintWithoutAPrinterAsksWhereAndAnEmptyGridHasNothingToPrint)
{
    if (print::QtPrintSurface::printerConfigured()) GTEST_SKIP() << "a printer is set up on this machine";
    qputenv("HOME", home.path().toLocal8Bit());   // ~/Documents of a user of our own
    window.EnableButtons();   // Print is offered once tables were fetched
    window.MSFlexGrid1->clear();
    window.menus().mnuPrint->trigger();
    EXPECT_EQ(rec.messages, QStringList{QString::fromLatin1(wb::kNothingToPrintMessage)});

    openSample();
    rec.messages.clear();
    const QString documents = QDir(home.path()).filePath(QStringLiteral("Documents"));
    const QString chosen = home.file(QStringLiteral("chosen.pdf"));
    QString offered;
    auto answer = [&](bool save) {
        QTimer::singleShot(100, [&, save] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), QStringLiteral("dlgSavePdf"));
            offered = dialog->selectedFiles().value(0);
            if (!save) {
                dialog->reject();
                return;
            }
            // The user types the place into the file name box and accepts.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(chosen);
            QMetaObject::invokeMethod(dialog, "accept");
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
        });
    };
    answer(false);
    window.menus().mnuPrint->trigger();
    EXPECT_EQ(offered, documents + QStringLiteral("/Dorvane Query.pdf"));
    EXPECT_FALSE(QFile::exists(offered)) << "cancelled: nothing written";
    EXPECT_FALSE(QFile::exists(chosen));

    answer(true);
    window.menus().mnuPrint->trigger();
    QFile pdf(chosen);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << "the PDF went where the user said; said: "
                                               << joined(rec.messages + rec.errors).toStdString();
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_FALSE(QFile::exists(documents + QStringLiteral("/Dorvane Query.pdf")));
    EXPECT_TRUE(rec.errors.isEmpty()) << joined(rec.errors).toStdString();
}
