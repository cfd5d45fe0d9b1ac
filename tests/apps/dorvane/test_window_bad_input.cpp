// Bad input through the real main window: a server that dies in the middle of a statement, a
// huge paste into the SQL box, bytes that are not UTF-8 in a result.
#include "main/store/RunState.h"
#include "main/workbench/ui/WorkbenchController.h"
#include "main/workbench/ui/WorkbenchDialogs.h"
#include "apps/dorvane/frmMain.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/platform/dataaccess/DbTestSupport.h"
#include "ListDriving.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dv;

namespace {

// Members are built in declaration order, so the test home and the recorder exist before the main
// window is constructed.
struct Window {
    TestHome home;
    Recorder rec;
    frmMain w;
    explicit Window(const QString &source = QStringLiteral("Sample"))
    {
        // The run state is reset after frmMain is constructed but before Form_Load, so loading
        // starts from a clean state.
        runState() = RunState();
        w.Form_Load();
        w.show();
        // When the named source is missing, nothing is opened. The test then fails on its own
        // checks of errors or results.
        if (QListWidgetItem *item = findItem(w.lstDataSources, source)) ::doubleClick(w.lstDataSources, item);
    }
    // Puts the statement in the SQL box and starts it. Returns false if the workbench is still
    // executing after 15 seconds.
    bool run(const QString &sql)
    {
        w.txtSQL->setPlainText(sql);
        w.ExecuteSQL();
        return QTest::qWaitFor([&] { return !w.workbench()->isExecuting(); }, 15000);
    }
    std::string errors() const { return rec.errors.join(QLatin1Char('\n')).toStdString(); }
};

} // namespace

TEST(BadInput, AServerThatDiesMidQueryGivesTheStandardMessageAndTheButtonsBack)
{
    // A separate connection watches and later ends the window's query from outside. It also
    // creates the table the test expects on the server.
    auto observer = dvtest::open(dvtest::pgConnection());
    observer->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS wire_kill_t (a int)"));
    Window b(QStringLiteral("dv_pg_saved"));
    ASSERT_TRUE(b.rec.errors.isEmpty()) << b.errors();
    // The marker finds the window's query. Excluding the observer's own backend and any query
    // mentioning pg_stat_activity keeps the observer's lookups, which contain the marker too, from
    // matching themselves.
    const QString find = QStringLiteral("FROM pg_stat_activity WHERE pid <> pg_backend_pid() AND "
                                        "query LIKE '%wire_kill_marker%' AND query NOT LIKE '%pg_stat_activity%'");
    // The 30-second sleep keeps the query running long enough to be seen and terminated
    // mid-statement.
    b.w.txtSQL->setPlainText(QStringLiteral("SELECT pg_sleep(30) AS wire_kill_marker"));
    QTest::mouseClick(b.w.cmdExecuteSQL, Qt::LeftButton);
    // Waits until the server shows the query running, so the termination below hits a live
    // statement.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dvtest::rows(*observer, QStringLiteral("SELECT count(*) ") + find).value(0).value(0) != u"0"; }, 5000));
    EXPECT_FALSE(b.w.cmdExecuteSQL->isEnabled());

    // Ending the backend from the observer simulates a server that dies in the middle of the
    // statement.
    dvtest::rows(*observer, QStringLiteral("SELECT pg_terminate_backend(pid) ") + find);
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.w.cmdExecuteSQL->isEnabled(); }, 10000)) << "the window never heard";
    EXPECT_FALSE(b.w.cmdStop->isEnabled());
    ASSERT_EQ(b.rec.errors.size(), 1) << b.errors();
    EXPECT_TRUE(b.rec.errors[0].startsWith(QStringLiteral("Error No: "))) << b.errors();
    EXPECT_TRUE(b.rec.errors[0].contains(QStringLiteral("terminat"), Qt::CaseInsensitive)) << "the server's text: "
                                                                                              << b.errors();
    // The failed query leaves the result grid without even a header row.
    EXPECT_TRUE(b.w.MSFlexGrid1->textMatrix(0, 0).isEmpty());

    // The next Execute opens a fresh connection and works.
    b.rec.errors.clear();
    // A second query after the failure shows the window does not keep using the dead connection.
    ASSERT_TRUE(b.run(QStringLiteral("SELECT 7 AS seven")));
    EXPECT_TRUE(b.rec.errors.isEmpty()) << b.errors();
    EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(1, 0), QStringLiteral("7"));
}

TEST(BadInput, TenMegabytesPastedIntoTheSqlBoxStayWholeAndUncoloured)
{
    Window b;
    // Events are processed first so the highlighter can run. Formats on the first block mean the
    // text has been coloured.
    const auto colouredFirstLine = [&] {
        QApplication::processEvents();
        return !b.w.txtSQL->document()->firstBlock().layout()->formats().isEmpty();
    };
    b.w.txtSQL->setPlainText(QStringLiteral("SELECT 1"));
    ASSERT_TRUE(QTest::qWaitFor(colouredFirstLine, 2000)) << "short SQL is coloured";

    // 10 MB of SQL-looking text, the way a dump pasted by mistake looks. Colouring it line by
    // line would hold the window up for seconds, so it stays plain.
    QString line = QStringLiteral("INSERT INTO t VALUES (1, 'it''s', -- note\n");
    // Each unit is two lines of 42 and 201 characters, 243 in all.
    line += QString(200, QLatin1Char('x')) + QLatin1Char('\n');
    QString big;
    // Reserving up front avoids repeated growth. The loop stops at the first size of at least 10
    // MiB, so the text overshoots by less than one 243-character unit.
    big.reserve(10 * 1024 * 1024 + line.size());
    while (big.size() < 10 * 1024 * 1024) big += line;
    QApplication::clipboard()->setText(big);
    b.w.txtSQL->clear();
    b.w.txtSQL->setFocus();
    b.w.txtSQL->paste();
    EXPECT_EQ(b.w.txtSQL->toPlainText().size(), big.size());
    // Gives delayed colouring a moment to run, so the check that follows cannot pass just because
    // it came too early.
    QTest::qWait(20);
    EXPECT_FALSE(colouredFirstLine());

    // Typing at the end of the huge text keeps it whole; back to a short text, colour returns.
    QTest::keyClick(b.w.txtSQL, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(b.w.txtSQL, QStringLiteral(" x"));
    EXPECT_EQ(b.w.txtSQL->toPlainText().size(), big.size() + 2);
    b.w.txtSQL->setPlainText(QStringLiteral("SELECT 2 FROM t WHERE a = 'b'"));
    EXPECT_TRUE(QTest::qWaitFor(colouredFirstLine, 2000));
}

TEST(BadInput, BytesThatAreNotUtf8ShowAsReplacementCharacters)
{
    Window b;
    ASSERT_TRUE(b.run(QStringLiteral("CREATE TABLE wire_bytes (id INTEGER, t TEXT)")));
    // Casting blob literals to TEXT stores the raw bytes unchanged in a text column.
    ASSERT_TRUE(b.run(QStringLiteral("INSERT INTO wire_bytes VALUES (1, CAST(X'41FF42C3' AS TEXT)), "
                                     "(2, CAST(X'C328E282' AS TEXT)), (3, 'ok')")));
    // Messages from the setup statements are cleared, so only the SELECT is judged.
    b.rec.messages.clear();
    ASSERT_TRUE(b.run(QStringLiteral("SELECT id, t FROM wire_bytes ORDER BY id")));
    ASSERT_TRUE(b.rec.errors.isEmpty()) << b.errors();
    // Row 0 of the grid is the header, so rows 1 and 2 hold ids 1 and 2 and column 1 is t.
    const QString first = b.w.MSFlexGrid1->textMatrix(1, 1);
    const QString second = b.w.MSFlexGrid1->textMatrix(2, 1);
    EXPECT_TRUE(first.startsWith(QLatin1Char('A'))) << first.toStdString();
    EXPECT_TRUE(first.contains(QChar(0xFFFD))) << first.toStdString();
    EXPECT_TRUE(first.contains(QLatin1Char('B'))) << first.toStdString();
    EXPECT_TRUE(second.contains(QChar(0xFFFD))) << second.toStdString();
    // The valid row must come through untouched next to the broken ones.
    EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(3, 1), QStringLiteral("ok"));
}
