// The workbench's additions through the real window, on SQLite, PostgreSQL and MariaDB: the run
// keys with and without a selection, sorting by a heading, the status line's row count, the CSV
// export (streamed from the statement, compared with the server's own \copy on PostgreSQL) and
// Copy With Headings, completion of quoted names; and the highlighting colours on a light and a
// dark palette.
#include "apps/dorvane/frmMain.h"
#include "main/sources/Connections.h"
#include "main/sources/RegisteredDatabases.h"
#include "main/store/InternalDb.h"
#include "main/store/RunState.h"
#include "main/workbench/SqlColours.h"
#include "main/workbench/ui/CsvExportRun.h"
#include "main/workbench/ui/SqlCompleter.h"
#include "main/workbench/ui/WorkbenchController.h"
#include "main/workbench/ui/WorkbenchDialogs.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/platform/dataaccess/DbTestSupport.h"
#include "ListDriving.h"
#include "TestSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QCompleter>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <unistd.h>

using namespace dv;

namespace {

// RFC 4180 records; a field read from quotes is kept apart from an unquoted empty one (a Null):
// the Null reads as "<null>".
QList<QStringList> ParseCsv(const QByteArray &bytes, QChar sep = QLatin1Char(','))
{
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    // quoted tracks whether the scan is inside quotes. wasQuoted remembers that the current field
    // opened with a quote, so a quoted empty field stays an empty string. Inside quotes,
    // separators and line feeds belong to the field, and a doubled quote adds one quote character.
    bool quoted = false, wasQuoted = false;
    auto endField = [&] {
        record << ((field.isEmpty() && !wasQuoted) ? QStringLiteral("<null>") : field);
        field.clear();
        wasQuoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) { field += c; ++i; }
                else quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = wasQuoted = true;
        } else if (c == sep) {
            endField();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            continue;
        } else if (c == QLatin1Char('\n')) {
            endField();
            records << record;
            record.clear();
        } else {
            field += c;
        }
    }
    // A last line without a trailing line break still yields its record; input that ends with a
    // line break adds no extra record.
    if (!field.isEmpty() || !record.isEmpty()) { endField(); records << record; }
    return records;
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives empty bytes, which ParseCsv turns into no records.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parameterised fixture, instantiated by DV_BACKENDS below. SetUp registers a source the window
// can open and creates ux_t with five rows covering nulls, an empty text and dates. It also
// creates a table whose table and column names need quoting. Finally it opens the source in a
// fresh frmMain, so each test starts with the table list already fetched and the query features
// enabled.
class WindowUx : public dvtest::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (!conn) return;   // MariaDB when the fixture has no server (reported as skipped)
        runState() = RunState();
        { auto store = OpenInternalDb(); }
        // Cached credentials are cleared so that the credentials saved below are the ones the
        // window's connection uses.
        credentialCache().clear();
        // A SQLite source is registered as a file row in the Databases table; the server engines
        // use a named source with the test login saved against it.
        if (engine() == dvtest::Engine::SQLite) {
            source = QStringLiteral("UxFile");
            AddDatabaseRow(source, dir.filePath(QStringLiteral("test.sqlite")));
        } else {
            source = pick(QStringLiteral("dv_pg"), QString(), QStringLiteral("dv_mariadb"));
            SaveCredentials(source, QStringLiteral("dorvane"), QStringLiteral("dorvane_pw"));
        }
        recreate(QStringLiteral("ux_t"), QStringLiteral("id INTEGER, name VARCHAR(40), made DATE"));
        // Five rows: one null id, one null name, one empty name and one null date. These let the
        // sorting and export checks tell nulls apart from empty texts.
        conn->execute(QStringLiteral("INSERT INTO ux_t VALUES (10, 'ten', '2024-03-01'), (9, 'nine', NULL), "
                                     "(NULL, 'none', '2023-01-05'), (100, NULL, '2024-01-31'), (2, '', '2022-12-31')"));
        // The table with spaces in its names is dropped and recreated on every run, with each name
        // quoted for the engine by q().
        conn->execute(QStringLiteral("DROP TABLE IF EXISTS ") + q(QStringLiteral("Ux Items")));
        conn->execute(QStringLiteral("CREATE TABLE %1 (%2 INTEGER, %3 VARCHAR(20))")
                          .arg(q(QStringLiteral("Ux Items")), q(QStringLiteral("Item ID")), q(QStringLiteral("Item Name"))));
        w = std::make_unique<frmMain>();
        w->Form_Load();
        QListWidgetItem *item = findItem(w->lstDataSources, source);
        ASSERT_NE(item, nullptr) << source.toStdString();
        // Opening the source fetches the table list, which is what enables the Execute button and
        // the menus the tests use.
        doubleClick(w->lstDataSources, item);
        ASSERT_TRUE(rec.errors.isEmpty()) << errors();
        ASSERT_GT(w->lstTables->count(), 0);
    }
    void TearDown() override
    {
        // The window is released first, then the quoted table is dropped. conn is null when there
        // is no server, so the drop is guarded.
        w.reset();
        if (conn) conn->execute(QStringLiteral("DROP TABLE IF EXISTS ") + q(QStringLiteral("Ux Items")));
    }
    QString q(const QString &name) const
    {
        // MariaDB quotes names in backticks, the other engines in double quotes; Ux Items becomes
        // `Ux Items` or "Ux Items".
        const QChar quote = mariadb() ? QLatin1Char('`') : QLatin1Char('"');
        return quote + name + quote;
    }
    std::string errors() const { return rec.errors.join(QLatin1Char('\n')).toStdString(); }
    bool idle()
    {
        // Processes events for up to 20 seconds until the workbench stops executing; false means
        // the wait timed out.
        return QTest::qWaitFor([&] { return !w->workbench()->isExecuting(); }, 20000);
    }
    bool run(const QString &sql)
    {
        // Runs through the Execute button, the same path a user takes, and reports only whether
        // the run finished in time. Errors are checked separately through rec.
        w->txtSQL->setPlainText(sql);
        w->cmdExecuteSQL->click();
        return idle();
    }
    QStringList column(int c) const
    {
        QStringList out;
        // Row 0 is the heading row, so data values start at row 1.
        for (int r = 1; r < w->MSFlexGrid1->rows(); ++r) out << w->MSFlexGrid1->textMatrix(r, c);
        return out;
    }
    void activate()
    {
        // Key clicks and the completion popup need the window shown and active, with focus in the
        // SQL box.
        w->show();
        QApplication::setActiveWindow(w.get());
        w->activateWindow();
        w->txtSQL->setFocus();
    }

    TestHome home;
    Recorder rec;
    QString source;
    std::unique_ptr<frmMain> w;
};

TEST_P(WindowUx, F5AndCtrlEnterRunTheWholeTextOrOnlyTheSelection)
{
    activate();
    EXPECT_TRUE(w->menus().mnuExecuteSQL->shortcut().toString().contains(QStringLiteral("F5")));
    EXPECT_TRUE(w->menus().mnuExecuteSQL->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Return)));
    const QString both = QStringLiteral("SELECT 'one' AS w\nSELECT 'two' AS w");
    // Each case sets the text and either selects a range or puts the cursor at the end, then
    // presses the key. It expects the first result cell to show the value of whichever statement
    // ran. In the two-statement text, selecting from the second SELECT to the end gives two, and
    // selecting the first line gives one.
    const struct {
        QString text;
        int selectFrom, selectTo;   // -1: no selection
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *shown;
    } cases[] = {
        {QStringLiteral("SELECT 'whole' AS w"), -1, -1, Qt::Key_F5, Qt::NoModifier, "whole"},
        {QStringLiteral("SELECT 'whole2' AS w"), -1, -1, Qt::Key_Return, Qt::ControlModifier, "whole2"},
        {QStringLiteral("SELECT 'whole3' AS w"), -1, -1, Qt::Key_Enter, Qt::ControlModifier, "whole3"},
        {both, int(both.indexOf(QStringLiteral("SELECT 'two'"))), int(both.size()), Qt::Key_F5, Qt::NoModifier, "two"},
        {both, 0, int(both.indexOf(QLatin1Char('\n'))), Qt::Key_Return, Qt::ControlModifier, "one"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        w->txtSQL->setPlainText(c.text);
        QTextCursor cursor = w->txtSQL->textCursor();
        if (c.selectFrom >= 0) {
            cursor.setPosition(c.selectFrom);
            cursor.setPosition(c.selectTo, QTextCursor::KeepAnchor);
        } else {
            // With no selection the cursor sits at the end of the text; the text check below
            // confirms the key added no line break there.
            cursor.movePosition(QTextCursor::End);
        }
        w->txtSQL->setTextCursor(cursor);
        QTest::keyClick(w->txtSQL, c.key, c.modifiers);
        ASSERT_TRUE(idle());
        ASSERT_TRUE(rec.errors.isEmpty()) << errors();
        // Row 1, column 0 holds the single value of the one-row result.
        EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 0), QString::fromLatin1(c.shown));
        // The box keeps what was typed (no line break was added) and the selection stays.
        EXPECT_EQ(w->txtSQL->toPlainText(), c.text);
    }
    // Ctrl+E stays.
    w->txtSQL->setPlainText(QStringLiteral("SELECT 'e' AS w"));
    QTest::keyClick(w->txtSQL, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(idle());
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 0), QStringLiteral("e"));
}

TEST_P(WindowUx, HeadingClicksSortNumbersDatesAndNullsLast)
{
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name, made FROM ux_t")));
    ASSERT_TRUE(rec.errors.isEmpty()) << errors();
    w->show();
    // Clicks go to the header of the grid's inner QTableView, aimed at the middle of each section.
    auto *header = w->MSFlexGrid1->findChild<QTableView *>()->horizontalHeader();
    auto clickHeading = [&](int c) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
    };
    clickHeading(0);
    // Numeric order puts 2 before 10, unlike text order, and the null id comes last.
    EXPECT_EQ(column(0), (QStringList{"2", "9", "10", "100", ""}));
    EXPECT_EQ(column(1), (QStringList{"", "nine", "ten", "", "none"}));   // rows move whole
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    clickHeading(0);
    // The second click on the same heading reverses the numbers but keeps the null last.
    EXPECT_EQ(column(0), (QStringList{"100", "10", "9", "2", ""}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    clickHeading(2);
    // A first click on the date heading sorts ascending, with the null date last.
    EXPECT_EQ(column(2), (QStringList{"2022-12-31", "2023-01-05", "2024-01-31", "2024-03-01", ""}));
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    // From the keyboard: the menu item sorts by the current column.
    w->MSFlexGrid1->setCol(0);
    w->menus().mnuSortByColumn->trigger();
    // Sorting column 0 from the menu gives ascending order again after the column 2 sort.
    EXPECT_EQ(column(0), (QStringList{"2", "9", "10", "100", ""}));
    // A new result starts unsorted.
    ASSERT_TRUE(run(QStringLiteral("SELECT id FROM ux_t WHERE id = 9")));
    EXPECT_FALSE(header->isSortIndicatorShown());
}

TEST_P(WindowUx, TheStatusLineCountsRowsAndSaysWhenTheLimitCutTheResult)
{
    auto *label = w->findChild<QLabel *>(QStringLiteral("lblRowCount"));
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(run(QStringLiteral("SELECT id FROM ux_t")));
    // These are the five rows inserted in SetUp.
    EXPECT_EQ(label->text(), QStringLiteral("5 rows"));
    ASSERT_TRUE(run(series(1500)));
    ASSERT_TRUE(rec.errors.isEmpty()) << errors();
    // series(1500) returns more rows than the grid keeps, so the grid holds the heading plus 1000
    // rows.
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1001);
    // MariaDB's driver holds the whole result and says its size; the streaming drivers do not.
    EXPECT_EQ(label->text(), mariadb() ? QStringLiteral("1000 of 1500 rows shown; more rows exist")
                                       : QStringLiteral("1000 rows shown; more rows exist"));
    EXPECT_FALSE(w->lblTimeDiff->text().isEmpty());   // the time stays
    ASSERT_TRUE(run(series(1000)));
    // Exactly 1000 rows fit within the limit, so no cut-off note appears.
    EXPECT_EQ(label->text(), QStringLiteral("1000 rows"));
    w->cmdNew->click();
    // New clears the row-count label.
    EXPECT_TRUE(label->text().isEmpty());
}

TEST_P(WindowUx, ExportWritesTheWholeResultAndCopyWithHeadingsTheGrid)
{
    // 1500 rows: more than the grid holds; the export runs the statement again and writes them all.
    ASSERT_TRUE(run(QStringLiteral("SELECT n, 'r' || n AS label FROM (%1) s").arg(series(1500))
                        .replace(QStringLiteral("'r' || n"), mariadb() ? QStringLiteral("CONCAT('r', n)")
                                                                       : QStringLiteral("'r' || n"))));
    ASSERT_TRUE(rec.errors.isEmpty()) << errors();
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    // The chooser is replaced so no file dialog opens. It always returns this path with a
    // semicolon separator, which is why ParseCsv is given ';' below.
    w->workbench()->setExportChooser(
        [&](QWidget *) { return WorkbenchController::ExportTarget{path, QLatin1Char(';')}; });
    rec.messages.clear();
    w->menus().mnuExportCsv->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->workbench()->isExporting(); }, 30000));
    ASSERT_TRUE(rec.errors.isEmpty()) << errors();
    // The message counts all 1500 rows, not the 1000 the grid shows.
    EXPECT_EQ(rec.messages.value(0), QStringLiteral("1500 rows exported to ") + path);
    const QList<QStringList> records = ParseCsv(ReadAll(path), QLatin1Char(';'));
    // 1501 records: the heading plus 1500 rows.
    ASSERT_EQ(records.size(), 1501);
    EXPECT_EQ(records.at(0), (QStringList{"n", "label"}));
    EXPECT_EQ(records.at(1500), (QStringList{"1500", "r1500"}));

    // Nulls and empty texts stay apart; the headings come first.
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name FROM ux_t ORDER BY name")));
    w->menus().mnuExportCsv->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->workbench()->isExporting(); }, 30000));
    const QList<QStringList> small = ParseCsv(ReadAll(path), QLatin1Char(';'));
    // Six records: the heading plus the five rows of ux_t. contains() checks membership without
    // depending on where each engine puts the null name.
    ASSERT_EQ(small.size(), 6);
    // The empty name is written quoted and reads back as empty, while the null reads back as
    // <null>.
    EXPECT_TRUE(small.contains(QStringList{"2", ""}));
    EXPECT_TRUE(small.contains(QStringList{"100", "<null>"}));
    EXPECT_TRUE(small.contains(QStringList{"<null>", "none"}));

    // Copy With Headings: the whole grid (one cell selected) under its headings.
    w->MSFlexGrid1->setRow(1);
    w->MSFlexGrid1->setCol(0);
    w->menus().mnuCopyWithHeadings->trigger();
    // The clipboard text is split on CRLF; it ends with a line break, so the last piece is empty.
    const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), w->MSFlexGrid1->textMatrix(0, 0) + QLatin1Char('\t') + w->MSFlexGrid1->textMatrix(0, 1));
    EXPECT_EQ(lines.size(), 7);   // headings, five rows, the end
    // The row with id 100 has a null name, which is copied as nothing after the tab.
    EXPECT_TRUE(lines.contains(QStringLiteral("100\t")));
}

TEST_P(WindowUx, ExportIsCancelledLeavingNoFileAndRefusesAPlantedLink)
{
    ASSERT_TRUE(run(QStringLiteral("SELECT id FROM ux_t")));
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    const QString link = dir.filePath(QStringLiteral("planted.csv"));
    // planted.csv is a symbolic link to victim.txt. Exporting to it must fail, and victim.txt must
    // keep the bytes written above.
    ASSERT_EQ(::symlink(victim.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
    w->workbench()->setExportChooser([&](QWidget *) { return WorkbenchController::ExportTarget{link, QLatin1Char(',')}; });
    std::optional<wb::CsvExportResult> outcome;
    rec.messages.clear();
    // exportCsv is called directly with a callback so that its result can be inspected; the wait
    // ends once the callback has stored the result.
    w->workbench()->exportCsv([&](const wb::CsvExportResult &r) { outcome = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 30000));
    EXPECT_FALSE(outcome->ok());
    EXPECT_EQ(ReadAll(victim), QByteArray("keep me"));
    EXPECT_EQ(rec.messages.size(), 1);

    // A long statement cancelled from the progress window: no file, and nothing left beside it.
    const QString big = pick(QStringLiteral("SELECT a.n, b.n FROM generate_series(1, 3000) a(n), generate_series(1, 3000) b(n)"),
                             QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 9000000) SELECT n FROM s"),
                             QStringLiteral("SELECT a.seq, b.seq FROM seq_1_to_2000 a, seq_1_to_1000 b"));
    ASSERT_TRUE(run(big));
    ASSERT_TRUE(rec.errors.isEmpty()) << errors();
    const QString path = dir.filePath(QStringLiteral("cancelled.csv"));
    w->workbench()->setExportChooser([&](QWidget *) { return WorkbenchController::ExportTarget{path, QLatin1Char(',')}; });
    outcome.reset();
    w->workbench()->exportCsv([&](const wb::CsvExportResult &r) { outcome = r; });
    ASSERT_NE(w->workbench()->exportRun(), nullptr);
    QProgressDialog *progress = w->workbench()->exportRun()->progress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->objectName(), QStringLiteral("dlgExportCsv"));
    // The pause gives the export time to start before Cancel is pressed.
    QTest::qWait(300);
    // The first push button found in the progress dialog is the one pressed.
    auto *cancel = progress->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 30000));
    EXPECT_TRUE(outcome->cancelled);
    EXPECT_FALSE(QFile::exists(path));
    // No file whose name contains cancelled may remain, hidden files included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("cancelled")), QStringList());
}

TEST_P(WindowUx, CompletionOffersTheSourcesNamesInTheirQuotedForm)
{
    activate();
    const QString table = q(QStringLiteral("Ux Items"));
    const QString column = q(QStringLiteral("Item Name"));
    w->txtSQL->setPlainText(QStringLiteral("SELECT * FROM "));
    w->txtSQL->moveCursor(QTextCursor::End);
    // Ctrl+Space opens the completer at the cursor.
    QTest::keyClick(w->txtSQL, Qt::Key_Space, Qt::ControlModifier);
    QCompleter *completer = w->workbench()->completer()->completer();
    ASSERT_TRUE(completer->popup()->isVisible());
    // Every offered entry is gathered so a failure message can show the full list.
    const QStringList offered = [&] {
        QStringList out;
        for (int i = 0; i < completer->completionModel()->rowCount(); ++i)
            out << completer->completionModel()->index(i, 0).data().toString();
        return out;
    }();
    EXPECT_TRUE(offered.contains(table)) << offered.join(QLatin1Char('|')).toStdString();
    // Typing narrows the offer (to "Ux Items" and ux_t); Enter takes the quoted name.
    QTest::keyClicks(completer->popup(), QStringLiteral("Ux"));
    ASSERT_TRUE(completer->popup()->isVisible());
    // Exactly two entries match Ux.
    EXPECT_EQ(completer->completionModel()->rowCount(), 2);
    // The quoted table is selected by its text, not by assuming its position among the two
    // entries.
    for (int i = 0; i < completer->completionModel()->rowCount(); ++i)
        if (completer->completionModel()->index(i, 0).data().toString() == table)
            completer->popup()->setCurrentIndex(completer->completionModel()->index(i, 0));
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    EXPECT_EQ(w->txtSQL->toPlainText(), QStringLiteral("SELECT * FROM ") + table);
    // An alias and a dot offer the table's columns, quoted.
    QTest::keyClicks(w->txtSQL, QStringLiteral(" i WHERE i."));
    // The popup opens by itself after the dot, so the test waits for it instead of pressing
    // Ctrl+Space.
    ASSERT_TRUE(QTest::qWaitFor([&] { return completer->popup()->isVisible(); }, 2000));
    // Row 1 should be the quoted Item Name column, which the Down and Return presses then take.
    EXPECT_EQ(completer->completionModel()->index(1, 0).data().toString(), column);
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    EXPECT_EQ(w->txtSQL->toPlainText(), QStringLiteral("SELECT * FROM %1 i WHERE i.%2").arg(table, column));
    // The completed statement runs on the server.
    conn->execute(QStringLiteral("INSERT INTO %1 VALUES (1, NULL)").arg(table));
    w->txtSQL->setPlainText(w->txtSQL->toPlainText() + QStringLiteral(" IS NULL"));
    w->cmdExecuteSQL->click();
    ASSERT_TRUE(idle());
    EXPECT_TRUE(rec.errors.isEmpty()) << errors();
    // The heading is compared in lower case, so any case the engine reports passes.
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 1).toLower(), QStringLiteral("item name"));
}

DV_BACKENDS(WindowUx);

// 200,000 rows exported through the window, read back and compared with the server's own
// \copy of the same statement.
class WindowUxPostgres : public WindowUx {};

TEST_P(WindowUxPostgres, TwoHundredThousandRowsMatchTheServersOwnCopy)
{
    conn->execute(QStringLiteral("DROP TABLE IF EXISTS ux_big"));
    // The text column mixes commas, quotes, line breaks, empty strings, nulls and non-ASCII
    // letters across 200,000 rows. This covers every CSV quoting case on both sides, alongside
    // numerics, dates, timestamps and a nullable integer.
    conn->execute(QStringLiteral(
        "CREATE TABLE ux_big AS SELECT n AS id, "
        "CASE WHEN n % 7 = 0 THEN 'comma, \"quote\" ' || n WHEN n % 11 = 0 THEN E'two\\nlines ' || n "
        "WHEN n % 13 = 0 THEN '' WHEN n % 17 = 0 THEN NULL ELSE 'Zoë Ωmega ' || n END AS txt, "
        "(n * 1.25)::numeric(12,2) AS amount, DATE '2020-01-01' + (n % 1000) AS day, "
        "CASE WHEN n % 5 = 0 THEN NULL ELSE n % 3 END AS small, "
        "TIMESTAMP '2024-01-01 00:00:00' + n * INTERVAL '1 minute' AS stamp "
        "FROM generate_series(1, 200000) AS g(n)"));
    const QString statement = QStringLiteral("SELECT * FROM ux_big ORDER BY id");
    ASSERT_TRUE(run(statement));
    ASSERT_TRUE(rec.errors.isEmpty()) << errors();
    const QString ours = dir.filePath(QStringLiteral("ours.csv")), theirs = dir.filePath(QStringLiteral("theirs.csv"));
    w->workbench()->setExportChooser([&](QWidget *) { return WorkbenchController::ExportTarget{ours, QLatin1Char(',')}; });
    w->menus().mnuExportCsv->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->workbench()->isExporting(); }, 120000));
    ASSERT_TRUE(rec.errors.isEmpty()) << errors();

    QProcess psql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the PGPORT line of the test environment file is used; host, user, password and database
    // are set directly.
    for (const QByteArray &line : ReadAll(QStringLiteral(DORVANE_TESTENV "/pg.env")).split('\n'))
        if (line.startsWith("PGPORT=")) env.insert(QStringLiteral("PGPORT"), QString::fromUtf8(line.mid(7)).trimmed());
    env.insert(QStringLiteral("PGHOST"), QStringLiteral("127.0.0.1"));
    env.insert(QStringLiteral("PGUSER"), QStringLiteral("dorvane"));
    env.insert(QStringLiteral("PGPASSWORD"), QStringLiteral("dorvane_pw"));
    env.insert(QStringLiteral("PGDATABASE"), QStringLiteral("dorvane_test"));
    psql.setProcessEnvironment(env);
    // -X skips the psqlrc file, and ON_ERROR_STOP makes a failing \copy exit with a non-zero code.
    psql.start(QStringLiteral("/usr/lib/postgresql/15/bin/psql"),
               {QStringLiteral("-X"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"),
                QStringLiteral("\\copy (%1) TO '%2' WITH (FORMAT csv, HEADER)").arg(statement, theirs)});
    ASSERT_TRUE(psql.waitForFinished(120000));
    ASSERT_EQ(psql.exitCode(), 0) << psql.readAllStandardError().toStdString();

    // Both files are parsed with the default comma separator. Because ParseCsv keeps a quoted
    // empty field apart from an unquoted one, psql's null (unquoted empty) and empty string
    // (quoted) are compared field by field.
    const QList<QStringList> a = ParseCsv(ReadAll(ours)), b = ParseCsv(ReadAll(theirs));
    ASSERT_EQ(a.size(), 200001);
    ASSERT_EQ(b.size(), 200001);
    int differing = 0;
    // The loop stops after five differing records to keep the failure output short.
    for (int i = 0; i < a.size() && differing < 5; ++i)
        if (a.at(i) != b.at(i)) {
            ++differing;
            ADD_FAILURE() << "record " << i << ": " << a.at(i).join(QLatin1Char('|')).toStdString() << " vs "
                          << b.at(i).join(QLatin1Char('|')).toStdString();
        }
    conn->execute(QStringLiteral("DROP TABLE IF EXISTS ux_big"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, WindowUxPostgres,
                         ::testing::Values(dvtest::Backend{"PostgreSQL", dvtest::Engine::PostgreSQL}),
                         dvtest::backendName);

// The highlighting colours on a light and a dark palette: every coloured span of the SQL box
// reads at 4.5:1 or better against the box's base colour, and the box is drawn with them.
TEST(WindowUxColours, HighlightingIsReadableOnLightAndDarkPalettes)
{
    TestHome home;
    Recorder rec;
    runState() = RunState();
    frmMain w;
    w.Form_Load();
    // One line holds a keyword, a string, a number and a comment, followed by a block comment, so
    // all four colours appear.
    w.txtSQL->setPlainText(QStringLiteral("SELECT a, 'text' FROM t WHERE n = 42 -- a comment\n/* block */"));
    const QPalette original = QApplication::palette();
    QPalette light = original, dark = original;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Text, QColor(0xDC, 0xDC, 0xDC));
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::WindowText, QColor(0xDC, 0xDC, 0xDC));
    for (const auto &[name, palette] : {std::pair{"light", light}, std::pair{"dark", dark}}) {
        SCOPED_TRACE(name);
        // The palette is set application-wide and pending events are processed, so the box picks
        // it up before its base colour is read.
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
        const QColor base = w.txtSQL->palette().color(QPalette::Base);
        ASSERT_EQ(base, palette.color(QPalette::Base));
        int spans = 0;
        QSet<QRgb> colours;
        // Each format range in each block's layout counts as one coloured span, and every span
        // must reach kReadableContrast against the base colour.
        for (QTextBlock b = w.txtSQL->document()->begin(); b.isValid(); b = b.next())
            for (const QTextLayout::FormatRange &r : b.layout()->formats()) {
                ++spans;
                const QColor fg = r.format.foreground().color();
                colours.insert(fg.rgb());
                // The alpha channel is masked off, so only the RGB channels enter the ratio.
                EXPECT_GE(wb::ContrastRatio(fg.rgb() & 0xFFFFFF, base.rgb() & 0xFFFFFF), wb::kReadableContrast)
                    << b.text().mid(r.start, r.length).toStdString() << " " << fg.name().toStdString();
            }
        // At least seven spans are expected across the two lines of text.
        EXPECT_GE(spans, 7);
        EXPECT_EQ(colours.size(), 4);   // keyword, string, number, comment
        const QImage shot = w.txtSQL->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        if (qEnvironmentVariableIsSet("DORVANE_UX_SHOT"))
            shot.save(qEnvironmentVariable("DORVANE_UX_SHOT") + QLatin1Char('-') + QLatin1String(name) +
                      QStringLiteral(".png"));
    }
    // The original palette is restored so that later tests in the same process see it.
    QApplication::setPalette(original);
}

} // namespace
