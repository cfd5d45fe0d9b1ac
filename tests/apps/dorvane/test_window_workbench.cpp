// The SQL workbench through the real main window: composing by clicks, Execute SQL against the
// sample SQLite database and the fixture's PostgreSQL DSN, Stop, the history and saved sets.
#include "main/store/RunState.h"
#include "main/sources/ui/Sources.h"
#include "platform/widgets/SpinButton.h"
#include "main/workbench/ui/WorkbenchController.h"
#include "main/workbench/ui/WorkbenchDialogs.h"
#include "apps/dorvane/frmMain.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/platform/dataaccess/DbTestSupport.h"
#include "ListDriving.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dv;

namespace {

// Scrolls the item into view first so that its visual rectangle lies inside the viewport before
// clicking at its centre. A failed ASSERT here returns only from this helper, not from the calling
// test.
void click(QListWidget *list, const QString &text, Qt::MouseButton button = Qt::LeftButton)
{
    QListWidgetItem *item = findItem(list, text);
    ASSERT_NE(item, nullptr) << text.toStdString();
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), button, {}, list->visualItemRect(item).center());
}

// Resolves the item by its text, then hands it to the item-taking doubleClick. The qualified call
// lets overload resolution reach that overload; unqualified lookup would stop at this namespace's
// own QString overload.
void doubleClick(QListWidget *list, const QString &text)
{
    QListWidgetItem *item = findItem(list, text);
    ASSERT_NE(item, nullptr) << text.toStdString();
    ::doubleClick(list, item);
}

// A loaded window with `source` opened (its tables listed).
struct Bench {
    // Members are built in declaration order, so home and rec exist before w is constructed, and
    // they outlive it on destruction.
    TestHome home;
    Recorder rec;
    frmMain w;
    explicit Bench(const QString &source = QStringLiteral("Sample"))
    {
        // Resets the global run state so that counters checked later, such as
        // queriesExecutedThisRun (expected to be 1 after one query), do not carry over from an
        // earlier test.
        runState() = RunState();
        w.Form_Load();
        // An empty source skips opening anything. Tests that need the window without a chosen
        // database rely on this.
        if (!source.isEmpty())
            doubleClick(w.lstDataSources, source);
    }
    // Execute SQL on `sql` and wait until the buttons come back.
    bool run(const QString &sql)
    {
        // Replaces the whole box text instead of composing it, so a previous query never leaks
        // into this one.
        w.txtSQL->setPlainText(sql);
        QTest::mouseClick(w.cmdExecuteSQL, Qt::LeftButton);
        // qWaitFor keeps the event loop running, so results from the worker can arrive. It returns
        // false only on the 15 s timeout; a failed statement still returns true, and its text
        // lands in rec.errors.
        return QTest::qWaitFor([&] { return !w.workbench()->isExecuting(); }, 15000);
    }
    // Joins all recorded errors into one string for gtest failure messages.
    std::string errors() const { return rec.errors.join(QLatin1Char('\n')).toStdString(); }
};

} // namespace

TEST(WorkbenchWindow, ComposedByClicksRunsAndFillsTheGridWithHeadings)
{
    Bench b;
    ASSERT_TRUE(b.rec.errors.isEmpty()) << b.errors();
    click(b.w.lstCommands, QStringLiteral("SELECT * FROM"));
    click(b.w.lstTables, QStringLiteral("Customers"));
    // simplified() collapses any spacing or line breaks the insertions add between the clicked
    // parts.
    EXPECT_EQ(b.w.txtSQL->toPlainText().simplified(), QStringLiteral("SELECT * FROM Customers"));

    QTest::mouseClick(b.w.cmdExecuteSQL, Qt::LeftButton);
    // Same wait as Bench::run, written out because the statement was composed by clicks rather
    // than set as text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !b.w.workbench()->isExecuting(); }, 15000));
    ASSERT_TRUE(b.rec.errors.isEmpty()) << b.errors();
    // Row 0 of the grid holds the column headings and data starts at row 1.
    EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(0, 0), QStringLiteral("CustomerID"));
    EXPECT_FALSE(b.w.MSFlexGrid1->textMatrix(1, 0).isEmpty());
    EXPECT_GE(b.w.MSFlexGrid1->colWidth(0), 340);
    // The elapsed-time label must read as two-digit hours, minutes and seconds.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(b.w.lblTimeDiff->text()).hasMatch())
        << b.w.lblTimeDiff->text().toStdString();
    EXPECT_TRUE(b.w.cmdExecuteSQL->isEnabled());
    EXPECT_FALSE(b.w.cmdStop->isEnabled());
    // Exactly one query counted, which holds only because the Bench constructor reset runState().
    EXPECT_EQ(runState().queriesExecutedThisRun, 1);
    // Optional screenshot, taken only when the environment variable names an output file.
    if (qEnvironmentVariableIsSet("DORVANE_WORKBENCH_SHOT"))
        b.w.grab().save(qEnvironmentVariable("DORVANE_WORKBENCH_SHOT"));

    // A right click on a list takes the last insertion back.
    click(b.w.lstCommands, QStringLiteral("WHERE"));
    EXPECT_TRUE(b.w.txtSQL->toPlainText().contains(QStringLiteral("WHERE")));
    // The right click undoes the WHERE inserted from lstCommands even though it lands on a
    // different list, lstOperators.
    click(b.w.lstOperators, QStringLiteral("="), Qt::RightButton);
    EXPECT_FALSE(b.w.txtSQL->toPlainText().contains(QStringLiteral("WHERE")));
}

TEST(WorkbenchWindow, ResultsAreCappedAtAThousandRowsAndAnEmptyResultSaysSo)
{
    Bench b;
    // The recursive CTE yields 5000 rows, numbered 1 to 5000.
    ASSERT_TRUE(b.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                                     "SELECT i FROM n")));
    ASSERT_TRUE(b.rec.errors.isEmpty()) << b.errors();
    // 1001 = one heading row plus the 1000-row cap. Because i starts at 1, the last shown row, row
    // 1000, holds the value 1000.
    EXPECT_EQ(b.w.MSFlexGrid1->rows(), 1001);
    EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(1000, 0), QStringLiteral("1000"));

    ASSERT_TRUE(b.run(QStringLiteral("SELECT * FROM Customers WHERE 1 = 0")));
    // A query with no rows still fills the first data cell, with a record count instead of leaving
    // the grid blank.
    EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(1, 0), QStringLiteral("0 Records"));
}

TEST(WorkbenchWindow, ActionStatementsReportTheirOutcome)
{
    Bench b;
    // A null question means the statement must run without any confirmation being asked.
    const struct {
        const char *sql;
        const char *message;
        const char *question;
    } cases[] = {
        {"CREATE TABLE wire_t (a int)", "The statement ran successfully", nullptr},
        {"INSERT INTO wire_t VALUES (1)", "1 Rows Affected", nullptr},
        {"UPDATE wire_t SET a = 2", "1 Rows Affected", "Confirm UPDATE?"},
        {"DELETE FROM wire_t WHERE 1=0", "Unable to update database", "Confirm DELETE?"},
    };
    for (const auto &c : cases) {
        // Cleared per case so that each expectation sees only the prompts of its own statement.
        b.rec.messages.clear();
        b.rec.questions.clear();
        ASSERT_TRUE(b.run(QString::fromLatin1(c.sql))) << c.sql;
        EXPECT_TRUE(b.rec.errors.isEmpty()) << c.sql << b.errors();
        EXPECT_EQ(b.rec.messages, QStringList{QString::fromLatin1(c.message)}) << c.sql;
        EXPECT_EQ(b.rec.questions, c.question ? QStringList{QString::fromLatin1(c.question)} : QStringList()) << c.sql;
    }
    // "No" to the question runs nothing.
    b.rec.answer = false;
    b.rec.messages.clear();
    ASSERT_TRUE(b.run(QStringLiteral("DELETE FROM wire_t")));
    // No outcome message appears because the declined DELETE never ran.
    EXPECT_TRUE(b.rec.messages.isEmpty());
    b.rec.answer = true;
    ASSERT_TRUE(b.run(QStringLiteral("SELECT a FROM wire_t")));
    // The row still holds 2 from the earlier UPDATE, which shows the declined DELETE removed
    // nothing.
    EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(1, 0), QStringLiteral("2"));
}

// Literals typed over several lines of the box reach the table as typed (the box's line breaks
// are LF), and the grid shows them back.
TEST(WorkbenchWindow, LiteralsTypedInTheBoxAreStoredAsTyped)
{
    Bench b;
    ASSERT_TRUE(b.run(QStringLiteral("CREATE TABLE wire_lit (a int, b varchar(40))")));
    ASSERT_TRUE(b.run(QStringLiteral("INSERT INTO wire_lit VALUES (1,'x,y'),\n(2,'l1,\n\tl2')")));
    ASSERT_TRUE(b.rec.errors.isEmpty()) << b.errors();
    // After the run the box shows a space added before the line break that follows "(1,'x,y'),".
    // The break and tab inside the quoted literal are left untouched.
    EXPECT_EQ(b.w.txtSQL->toPlainText(), QStringLiteral("INSERT INTO wire_lit VALUES (1,'x,y'), \n(2,'l1,\n\tl2')"));
    ASSERT_TRUE(b.run(QStringLiteral("SELECT a, b FROM wire_lit WHERE b IN ('x,y', 'l1,\n\tl2') ORDER BY a")));
    EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(1, 1), QStringLiteral("x,y"));
    // The grid returns the multi-line literal with its LF and tab intact.
    EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(2, 1), QStringLiteral("l1,\n\tl2"));
}

// Every column shows its widest text whole: the text the style draws in a cell is at least as
// wide as the text, for short and long columns alike.
TEST(WorkbenchWindow, ColumnsShowTheirWidestTextWhole)
{
    Bench b;
    ASSERT_TRUE(b.run(QStringLiteral("SELECT 'Sales Representative' AS Title, 'Frankfurt am Main' AS City, "
                                     "'2020-04-02 11:32:00' AS Stamp, 'Sales Support Agent, Calgary' AS Longer, "
                                     "'ab' AS Short")));
    ASSERT_TRUE(b.rec.errors.isEmpty()) << b.errors();
    // Shown so that the view has real fonts, style metrics and column widths to measure.
    b.w.show();
    // FlexGrid wraps a QTableView. Its model row 0 matches textMatrix row 1, because the headings
    // sit in the view's header instead.
    auto *view = b.w.MSFlexGrid1->findChild<QTableView *>();
    ASSERT_NE(view, nullptr);
    for (int c = 0; c < 5; ++c) {
        const QModelIndex index = view->model()->index(0, c);
        const QString text = index.data().toString();
        SCOPED_TRACE(text.toStdString());
        ASSERT_EQ(text, b.w.MSFlexGrid1->textMatrix(1, c));
        // Builds the same option a delegate would use, so the style reports the rectangle it
        // really draws the text in, after its own margins.
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.font = view->font();
        option.rect = view->visualRect(index);
        option.features = QStyleOptionViewItem::HasDisplay;
        option.text = text;
        const QRect textRect = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
        // The grid line is drawn inside the section at its right edge.
        EXPECT_LE(view->fontMetrics().horizontalAdvance(text), textRect.width() - (view->showGrid() ? 1 : 0))
            << "column " << c << " is " << view->columnWidth(c) << " px";
        const QString heading = view->model()->headerData(c, Qt::Horizontal).toString();
        // The heading needs its text width plus the header margin on both sides to show whole.
        const int headerMargin = view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view->horizontalHeader());
        EXPECT_LE(view->horizontalHeader()->fontMetrics().horizontalAdvance(heading) + 2 * headerMargin,
                  view->horizontalHeader()->sectionSize(c));
    }
}

// The workbench's small dialogs open in the middle of the screen, where the main window is.
TEST(WorkbenchWindow, DialogsOpenCentred)
{
    // Constructed with an empty source, so no database is opened; only the window is needed here.
    Bench b{QString()};
    b.w.show();
    // The callbacks given to both dialogs accept every description passed to them.
    frmSaveQueries save(&b.w, [](const QString &) { return true; });
    frmLoadQueries load(&b.w, [](const QString &) { return true; });
    frmAddColumn add(&b.w, QStringLiteral("Customers"));
    for (QDialog *d : std::initializer_list<QDialog *>{&save, &load, &add}) {
        d->show();
        // The screen centre is used because the test expects the dialogs to centre where the main
        // window shows.
        const QRect screen = d->screen()->geometry();
        // A 2 px tolerance allows for rounding of odd frame sizes.
        EXPECT_NEAR(d->frameGeometry().center().x(), screen.center().x(), 2) << d->objectName().toStdString();
        EXPECT_NEAR(d->frameGeometry().center().y(), screen.center().y(), 2) << d->objectName().toStdString();
        // Hidden before the next dialog so that only one is open at a time.
        d->hide();
    }
    // The elapsed time reads as its time to a screen reader.
    b.w.lblTimeDiff->setText(QStringLiteral("00:00:07"));
    // No accessible name is set on the label itself; the name below comes from its text through
    // the accessibility interface.
    EXPECT_EQ(b.w.lblTimeDiff->accessibleName(), QString());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(b.w.lblTimeDiff)->text(QAccessible::Name), QStringLiteral("00:00:07"));
}

TEST(WorkbenchWindow, ARejectedStatementShowsTheServerTextAndRestoresTheButtons)
{
    Bench b;
    ASSERT_TRUE(b.run(QStringLiteral("SELECT * FROM NoSuchTable")));
    // Exactly one error is shown for the rejected statement.
    ASSERT_EQ(b.rec.errors.size(), 1);
    // The message carries an error-number prefix followed by the server's own text, which names
    // the missing table.
    EXPECT_TRUE(b.rec.errors[0].startsWith(QStringLiteral("Error No: "))) << b.errors();
    EXPECT_TRUE(b.rec.errors[0].contains(QStringLiteral("NoSuchTable"))) << b.errors();
    EXPECT_TRUE(b.w.cmdExecuteSQL->isEnabled());
    EXPECT_FALSE(b.w.cmdStop->isEnabled());
}

TEST(WorkbenchWindow, ExecuteWithNoDataSourceChosenSaysSo)
{
    Bench b{QString()};
    // Clears any selection so that ExecuteSQL finds no data source.
    b.w.lstDataSources->setCurrentItem(nullptr);
    b.w.txtSQL->setPlainText(QStringLiteral("SELECT 1"));
    // Called directly rather than through the button, to reach the check for a missing source.
    b.w.ExecuteSQL();
    // Nothing starts executing; the only reaction is the message below.
    EXPECT_FALSE(b.w.workbench()->isExecuting());
    EXPECT_EQ(b.rec.messages, QStringList{QStringLiteral("Select Data Source Name (Database) first")});
    EXPECT_TRUE(b.rec.errors.isEmpty()) << b.errors();
}

TEST(WorkbenchWindow, StopCancelsALongPostgresQueryAtOnce)
{
    // Get Tables opens the query buttons only when the database lists a table.
    auto observer = dvtest::open(dvtest::pgConnection());
    observer->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS wire_stop_t (a int)"));
    // Opens the PostgreSQL source named by the fixture's DSN.
    Bench b(QStringLiteral("dv_pg_saved"));
    ASSERT_TRUE(b.rec.errors.isEmpty()) << b.errors();
    const QString marker = QStringLiteral("SELECT pg_sleep(30) AS wire_stop_marker");
    auto running = [&] {
        // Excludes the observer's own backend, whose counting query also contains the marker text
        // and would otherwise count itself.
        return dvtest::rows(*observer, "SELECT count(*) FROM pg_stat_activity WHERE state = 'active' AND "
                                           "pid <> pg_backend_pid() AND query LIKE '%wire_stop_marker%'").value(0).value(0) != QLatin1String("0");
    };
    b.w.txtSQL->setPlainText(marker);
    QTest::mouseClick(b.w.cmdExecuteSQL, Qt::LeftButton);
    // Waits until the server really runs the statement before pressing Stop.
    ASSERT_TRUE(QTest::qWaitFor(running, 5000)) << "the statement never started: " << b.errors();
    EXPECT_FALSE(b.w.cmdExecuteSQL->isEnabled());
    EXPECT_TRUE(b.w.cmdStop->isEnabled());

    QElapsedTimer t;
    t.start();
    QTest::mouseClick(b.w.cmdStop, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.w.cmdExecuteSQL->isEnabled(); }, 1000));
    // Stop must hand the buttons back within a second, far short of the 30 s sleep.
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_FALSE(b.w.cmdStop->isEnabled());
    EXPECT_TRUE(b.w.MSFlexGrid1->textMatrix(0, 0).isEmpty());
    // The cancel must reach the server, not just stop waiting on the client side.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !running(); }, 2000)) << "the server still runs the statement";
    // Waits for the runner's worker threads to finish.
    EXPECT_TRUE(b.w.workbench()->runner().waitForWorkers(2000));
    // Lets any late queued signal arrive, so the checks below would see an error or a grid fill
    // caused by the cancelled run.
    QTest::qWait(50);
    EXPECT_TRUE(b.rec.errors.isEmpty()) << b.errors();
    EXPECT_TRUE(b.w.MSFlexGrid1->textMatrix(0, 0).isEmpty());
}

TEST(WorkbenchWindow, NewAndTheSpinButtonStepThroughThreeQueriesAndSavedSetsLoadWhole)
{
    Bench b;
    const QStringList sqls{QStringLiteral("SELECT CustomerID FROM Customers"),
                           QStringLiteral("SELECT 'it''s' AS quoted"),
                           QStringLiteral("SELECT 3 AS third")};
    for (int i = 0; i < sqls.size(); ++i) {
        // New before each later query gives every statement its own history slot, numbered 1 to 3.
        if (i > 0) QTest::mouseClick(b.w.cmdNew, Qt::LeftButton);
        ASSERT_TRUE(b.run(sqls[i]));
    }
    ASSERT_TRUE(b.rec.errors.isEmpty()) << b.errors();
    EXPECT_EQ(b.w.lblQueryNumber->text(), QStringLiteral("3"));

    // Two steps down from query 3 reach query 1, and its result grid shows again along with its
    // text.
    emit b.w.SpinButton1->spinDown();
    emit b.w.SpinButton1->spinDown();
    EXPECT_EQ(b.w.lblQueryNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(b.w.txtSQL->toPlainText().trimmed(), sqls[0]);
    EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(0, 0), QStringLiteral("CustomerID"));
    EXPECT_FALSE(b.w.MSFlexGrid1->textMatrix(1, 0).isEmpty());
    emit b.w.SpinButton1->spinUp();
    EXPECT_EQ(b.w.txtSQL->toPlainText().trimmed(), sqls[1]);
    EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(0, 0), QStringLiteral("quoted"));
    // The doubled quote in the literal comes back as a single apostrophe.
    EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(1, 0), QStringLiteral("it's"));
    emit b.w.SpinButton1->spinUp();
    // The second spinUp is already at the top of the history, so the number stays 3.
    emit b.w.SpinButton1->spinUp();   // already the highest: stays
    EXPECT_EQ(b.w.lblQueryNumber->text(), QStringLiteral("3"));

    // Clear empties the text first, the grid on the second click.
    QTest::mouseClick(b.w.cmdClear, Qt::LeftButton);
    EXPECT_TRUE(b.w.txtSQL->toPlainText().isEmpty());
    EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(0, 0), QStringLiteral("third"));
    QTest::mouseClick(b.w.cmdClear, Qt::LeftButton);
    EXPECT_TRUE(b.w.MSFlexGrid1->textMatrix(0, 0).isEmpty());
    // The text becomes "SELECT 3 AS third -- " followed by 2500 x characters. That is
    // sqls[2].size() + 1 + 3 + 2500, the length checked after loading.
    b.w.txtSQL->setPlainText(sqls[2] + QStringLiteral(" ") + QString(2500, QLatin1Char('x')).prepend(QStringLiteral("-- ")));

    const QString description = QStringLiteral("Bob's set");
    // The second save with the same description is refused and reported through a message.
    EXPECT_TRUE(b.w.workbench()->saveQueries(description));
    EXPECT_FALSE(b.w.workbench()->saveQueries(description));
    EXPECT_EQ(b.rec.messages, QStringList{QStringLiteral("Description Already On File")});

    // Adds a fourth, unsaved query, which loading the set must discard.
    QTest::mouseClick(b.w.cmdNew, Qt::LeftButton);
    b.w.txtSQL->setPlainText(QStringLiteral("SELECT 'not saved'"));
    // Load through the dialog: pick the set, press OK.
    bool sawDialog = false;
    // A zero timer fires once trigger() has blocked inside the modal dialog's event loop, so the
    // lambda can drive the dialog.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<frmLoadQueries *>(QApplication::activeModalWidget());
        if (!dialog) return;
        sawDialog = true;
        const auto items = dialog->lstQueryDesc->findItems(description, Qt::MatchExactly);
        if (!items.isEmpty()) dialog->lstQueryDesc->setCurrentItem(items.first());
        dialog->ok();
        // Rejects if OK did not close the dialog, so the test cannot hang on an open modal.
        if (dialog->isVisible()) dialog->reject();
    });
    b.w.menus().mnuLoadQueries->trigger();
    ASSERT_TRUE(sawDialog);
    // Loading replaced the history with the saved three queries; the unsaved fourth is gone.
    EXPECT_EQ(b.w.workbench()->history().highest(), 3);
    EXPECT_EQ(b.w.lblQueryNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(b.w.txtSQL->toPlainText().trimmed(), sqls[0]);
    EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(0, 0), QStringLiteral("CustomerID"));
    emit b.w.SpinButton1->spinUp();
    emit b.w.SpinButton1->spinUp();
    // Two steps up reach query 3, whose text is 2503 characters longer than sqls[2], proving it
    // was not cut short.
    EXPECT_EQ(b.w.txtSQL->toPlainText().size(), sqls[2].size() + 1 + 2503) << "the long query loads whole";

    // Delete the set from the dialog's list.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<frmLoadQueries *>(QApplication::activeModalWidget());
        if (!dialog) return;
        const auto items = dialog->lstQueryDesc->findItems(description, Qt::MatchExactly);
        if (!items.isEmpty()) dialog->lstQueryDesc->setCurrentItem(items.first());
        // The Delete key on the list asks for confirmation, recorded in rec.questions.
        QTest::keyClick(dialog->lstQueryDesc, Qt::Key_Delete);
        dialog->reject();
    });
    b.w.menus().mnuLoadQueries->trigger();
    EXPECT_TRUE(b.rec.questions.contains(QStringLiteral("Delete Queries For: Bob's set?")));
    // Saving under the same description works again, which the duplicate rule shown above allows
    // only if the set was deleted.
    EXPECT_TRUE(b.w.workbench()->saveQueries(description)) << "the description is free again";
}

TEST(WorkbenchWindow, CopiesAsVbAndPrintsTheGridToPdf)
{
    Bench b;
    ASSERT_TRUE(b.run(QStringLiteral("SELECT CustomerID, CompanyName\nFROM Customers")));
    // Copies the SQL as VB assignments onto the clipboard.
    QTest::mouseClick(b.w.cmdCopySQLToVBCode, Qt::LeftButton);
    const QString vb = QApplication::clipboard()->text();
    // The line break in the SQL becomes a trailing space inside the first quoted piece, and each
    // VB line ends in CRLF.
    EXPECT_TRUE(vb.startsWith(QStringLiteral("\tstrSQL = \"SELECT CustomerID, CompanyName \"\r\n"))) << vb.toStdString();
    // Copying also opened a second history entry, whose box holds the generated VB code.
    EXPECT_EQ(b.w.lblQueryNumber->text(), QStringLiteral("2"));
    EXPECT_TRUE(b.w.txtSQL->toPlainText().contains(QStringLiteral("strSQL = strSQL & ")));

    // Steps back to query 1 so that the print uses its SQL result grid.
    emit b.w.SpinButton1->spinDown();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = b.home.file(QStringLiteral("query.pdf"));
    printer.setOutputFileName(pdf);
    // An empty returned string is what the test takes as a successful print.
    EXPECT_EQ(b.w.workbench()->printTo(printer), QString());
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    // A grid wider than the sheet: the columns that do not fit are named, none silently lost.
    QStringList select;
    // Thirteen columns, each with a longer run of x characters, so the total grid is wider than
    // one sheet.
    for (int c = 1; c <= 13; ++c)
        select << QStringLiteral("'%1 wide column text of some length' AS Column%2").arg(QString(c, QLatin1Char('x'))).arg(c);
    ASSERT_TRUE(b.run(QStringLiteral("SELECT ") + select.join(QStringLiteral(", "))));
    QPrinter wide(QPrinter::HighResolution);
    wide.setOutputFormat(QPrinter::PdfFormat);
    wide.setOutputFileName(b.home.file(QStringLiteral("wide.pdf")));
    QStringList leftOut;
    // leftOut receives the names of the columns that did not fit on the page.
    EXPECT_EQ(b.w.workbench()->printTo(wide, &leftOut), QString());
    ASSERT_FALSE(leftOut.isEmpty());
    EXPECT_LT(leftOut.size(), 13);
    EXPECT_EQ(leftOut.last(), QStringLiteral("Column13"));
    // The names left out must be a run ending at Column13. For example, with 4 left out, index i
    // must be Column(13 − 4 + 1 + i), giving Column11, Column12 and Column13 for i = 1 to 3.
    for (int i = 1; i < leftOut.size(); ++i)   // from the first left out to the last column
        EXPECT_EQ(leftOut[i], QStringLiteral("Column%1").arg(13 - leftOut.size() + 1 + i));
}

// On PostgreSQL a quoted name keeps its case and a reserved word needs its quotes: Upper Case
// leaves both as the catalog has them, and List then reads the table it names.
TEST(WorkbenchWindow, UpperCaseOnPostgresKeepsQuotedAndReservedNames)
{
    auto pg = dvtest::open(dvtest::pgConnection());
    // The tables are dropped first so that a rerun after a failed run starts clean.
    pg->execute(QStringLiteral("DROP TABLE IF EXISTS \"WireCase\""));
    pg->execute(QStringLiteral("DROP TABLE IF EXISTS \"offset\""));
    pg->execute(QStringLiteral("CREATE TABLE \"WireCase\" (id INTEGER, mark VARCHAR(10))"));
    pg->execute(QStringLiteral("INSERT INTO \"WireCase\" VALUES (1, 'case')"));
    // Both the table name and its column "from" are reserved words and need quotes.
    pg->execute(QStringLiteral("CREATE TABLE \"offset\" (\"from\" INTEGER, mark VARCHAR(10))"));
    pg->execute(QStringLiteral("INSERT INTO \"offset\" VALUES (7, 'reserved')"));
    // A plain, unquoted table, which PostgreSQL stores in lower case.
    pg->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS wirecase_plain (id INTEGER)"));
    {
        // Scoped so that the window and its connection are gone before the drops at the end.
        Bench b(QStringLiteral("dv_pg_saved"));
        ASSERT_TRUE(b.rec.errors.isEmpty()) << b.errors();
        // Upper Case is applied before the names are looked up in the table list.
        b.w.menus().mnuUpperCase->trigger();
        // The two quoted names are expected in the list still quoted and in their catalog case,
        // each paired with the mark its single row holds.
        for (const auto &[listed, mark] : {std::pair{QStringLiteral("\"WireCase\""), QStringLiteral("case")},
                                           std::pair{QStringLiteral("\"offset\""), QStringLiteral("reserved")}}) {
            SCOPED_TRACE(listed.toStdString());
            QListWidgetItem *item = findItem(b.w.lstTables, listed);
            ASSERT_NE(item, nullptr);
            b.w.lstTables->setCurrentItem(item);
            // List Records reads the selected table; its single row holds the mark in column 1.
            QTest::mouseClick(b.w.cmdListRecords, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !b.w.workbench()->isExecuting(); }, 15000));
            ASSERT_TRUE(b.rec.errors.isEmpty()) << b.errors();
            EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(1, 1), mark);
        }
        // A plain name folds back to the same table whatever its case.
        EXPECT_NE(findItem(b.w.lstTables, QStringLiteral("WIRECASE_PLAIN")), nullptr);
    }
    // Cleanup drops all three tables created above.
    pg->execute(QStringLiteral("DROP TABLE \"WireCase\""));
    pg->execute(QStringLiteral("DROP TABLE \"offset\""));
    pg->execute(QStringLiteral("DROP TABLE wirecase_plain"));
}
