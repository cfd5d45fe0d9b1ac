// The data transfer window on two registered SQLite files: each side lists its own tables by the
// table-list rules, the checked tables are copied and the completion message counts the rows.
#include "MessageRecorder.h"
#include "main/store/ErrorReport.h"
#include "main/sources/Schema.h"
#include "main/tools/ui/frmDTS.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace dv::tools;

namespace {

// Collects each item's text in row order, so a whole list can be checked with one QStringList
// comparison.
QStringList texts(const QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

// Sets the current row before emitting itemClicked, so a handler that reads either the current row
// or the clicked item sees the same row. The signal is emitted directly; no mouse event is
// involved.
void click(QListWidget *list, int row)
{
    list->setCurrentRow(row);
    emit list->itemClicked(list->item(row));
}

} // namespace

TEST(DataTransferWindow, SidesListTheirOwnTablesAndTheCheckedOnesAreCopied)
{
    {
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        // DORVANE_HOME points at the temporary directory for everything that reads it during the
        // test. The directory itself is removed when home goes out of scope.
        qputenv("DORVANE_HOME", home.path().toLocal8Bit());
        Recorder recorder;
        const QString srcFile = home.filePath(QStringLiteral("src.db")), dstFile = home.filePath(QStringLiteral("dst.db"));
        // Both database files are created empty before any connection opens them. Each QFile is a
        // temporary, so it closes at the end of the statement.
        for (const QString &f : {srcFile, dstFile}) QFile(f).open(QIODevice::WriteOnly);
        {
            // The connection lives in its own scope, so it is destroyed before the window opens
            // the same file.
            dv::db::Connection c;
            c.setConnectionString(dv::db::fileConnectionString(srcFile));
            c.open();
            c.execute(QStringLiteral("CREATE TABLE Items (ItemID INTEGER PRIMARY KEY, Title TEXT)"));
            // The rows cover a doubled quote, a NULL and a large ID. The later SUM(ItemID) check
            // expects 1 + 2 + 150 = 153.
            c.execute(QStringLiteral("INSERT INTO Items VALUES (1, 'a'), (2, 'it''s'), (150, NULL)"));
            // A name with a space is expected back quoted in the table lists ("\"Order Lines\""),
            // but unquoted as the copy target in the completion message.
            c.execute(QStringLiteral("CREATE TABLE \"Order Lines\" (LineID INTEGER PRIMARY KEY, Qty INTEGER)"));
            c.execute(QStringLiteral("INSERT INTO \"Order Lines\" VALUES (7, 70)"));
            c.execute(QStringLiteral("CREATE TABLE sysjunk (X INTEGER)"));
            c.execute(QStringLiteral("CREATE TABLE Skipped (X INTEGER)"));
        }
        // Registers the filter text "skip" for the source named Src. The expected lists leave out
        // the table Skipped.
        dv::AddTableFilter(QStringLiteral("Src"), QStringLiteral("skip"), false);

        DtsSetup setup;
        // Both sides list the registry entries in this order, so row 0 is Src and row 1 is Dst on
        // either list.
        setup.registry = {{QStringLiteral("Src"), {}, dv::DbKind::Sqlite, false, srcFile},
                          {QStringLiteral("Dst"), {}, dv::DbKind::Sqlite, false, dstFile}};
        setup.sourceTables = {QStringLiteral("FromMainWindow")};
        // Each reported error's description goes into recorder.errors, so the check after the
        // transfer can print every error text if one occurs.
        setup.hooks.standardError = [&](const dv::db::Error &e, bool) { recorder.errors << e.description(); };
        frmDTS form(setup);
        EXPECT_EQ(form.objectName(), QStringLiteral("frmDTS"));
        EXPECT_EQ(texts(form.lstSourceDatabaseSources), (QStringList{QStringLiteral("Src"), QStringLiteral("Dst")}));
        EXPECT_EQ(texts(form.lstDestDatabaseSources), texts(form.lstSourceDatabaseSources));
        EXPECT_EQ(texts(form.lstSourceTables), QStringList{QStringLiteral("FromMainWindow")});

        // Emitting with a null item acts as a click with nothing under it. The prompt must be the
        // first recorded message (index 0).
        emit form.lstSourceDatabaseSources->itemClicked(nullptr);   // nothing selected yet
        EXPECT_EQ(recorder.messages.value(0), QStringLiteral("Select Data Source Name (Database) first"));

        // Clicking Src replaces the preloaded FromMainWindow entry with the file's own filtered
        // tables.
        click(form.lstSourceDatabaseSources, 0);
        EXPECT_EQ(texts(form.lstSourceTables), (QStringList{QStringLiteral("Items"), QStringLiteral("\"Order Lines\"")}));
        // From the keyboard: Enter on a destination source lists its tables, as a click does.
        form.lstDestDatabaseSources->setCurrentRow(1);
        // Row 1 is Dst, whose file has no tables yet, so its list stays empty.
        QTest::keyClick(form.lstDestDatabaseSources, Qt::Key_Return);
        EXPECT_TRUE(texts(form.lstDestTables).isEmpty());
        EXPECT_EQ(texts(form.lstSourceTables).size(), 2);   // the other side is left alone

        // No source table is checked yet, so the transfer is refused with the second recorded
        // message.
        form.cmdTransferData->click();
        EXPECT_EQ(recorder.messages.value(1), QStringLiteral("Check the source tables to transfer first"));

        // Tab goes as the eye reads: the button row above the lists, then the lists left to right.
        QStringList chain;
        // Walks the focus chain from the transfer button and skips widgets with Qt::NoFocus. The
        // loop collects the first six widgets that can take focus.
        QWidget *at = form.cmdTransferData;
        for (int i = 0; i < 6; ++i, at = at->nextInFocusChain()) {
            while (at->focusPolicy() == Qt::NoFocus) at = at->nextInFocusChain();
            chain << at->objectName();
        }
        EXPECT_EQ(chain, (QStringList{"cmdTransferData", "chkDropTable", "lstSourceDatabaseSources", "lstSourceTables",
                                      "lstDestDatabaseSources", "lstDestTables"}));

        // Checks every listed source table, that is Items and "Order Lines".
        for (int i = 0; i < form.lstSourceTables->count(); ++i) form.lstSourceTables->item(i)->setCheckState(Qt::Checked);
        form.cmdTransferData->click();
        // The transfer finishes outside the click, so qWaitFor keeps processing events until
        // transferRunning() is false or 30000 ms pass.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.transferRunning(); }, 30000));
        EXPECT_TRUE(recorder.errors.isEmpty()) << recorder.errors.join('\n').toStdString();
        // Each line gives the source name as listed (quoted), the copied and total row counts, and
        // the target table name unquoted.
        EXPECT_EQ(recorder.messages.value(2),
                 QStringLiteral("Transfer complete.\n\nItems: 3 of 3 rows copied to Items\n"
                                "\"Order Lines\": 1 of 1 rows copied to Order Lines"));
        // After the transfer, the destination list shows the copied tables.
        EXPECT_EQ(texts(form.lstDestTables), (QStringList{QStringLiteral("Items"), QStringLiteral("\"Order Lines\"")}));

        // Again with Drop Table First: asked before anything is deleted, same rows afterwards.
        form.chkDropTable->setChecked(true);
        // With Drop Table First checked, the test expects exactly one question to be recorded and
        // a second completion message at index 3.
        form.cmdTransferData->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.transferRunning(); }, 30000));
        EXPECT_EQ(recorder.questions.size(), 1);
        EXPECT_TRUE(recorder.messages.value(3).startsWith(QStringLiteral("Transfer complete.")));
        // Reads the destination file directly. Three rows with an ID sum of 153 show that the
        // second copy replaced the first one instead of adding to it.
        dv::db::Connection d;
        d.setConnectionString(dv::db::fileConnectionString(dstFile));
        d.open();
        auto rs = d.openRecordset(QStringLiteral("SELECT COUNT(*), SUM(ItemID) FROM Items"));
        EXPECT_EQ(rs->value(0).text, QStringLiteral("3"));
        EXPECT_EQ(rs->value(1).text, QStringLiteral("153"));
    }
}

// Opened on a tool context, the window lists the context's registry and shows each side's tables
// with the context's letter case and system-table switch; its errors go to the standard boxes.
TEST(DataTransferWindow, OpensOnTheToolContext)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("DORVANE_HOME", home.path().toLocal8Bit());
    Recorder recorder;
    const QString srcFile = home.filePath(QStringLiteral("src.db"));
    QFile(srcFile).open(QIODevice::WriteOnly);
    {
        dv::db::Connection c;
        c.setConnectionString(dv::db::fileConnectionString(srcFile));
        c.open();
        c.execute(QStringLiteral("CREATE TABLE Items (ItemID INTEGER PRIMARY KEY)"));
        c.execute(QStringLiteral("CREATE TABLE sysjunk (X INTEGER)"));
    }
    ToolContext tool;
    tool.registry = {{QStringLiteral("Src"), {}, dv::DbKind::Sqlite, false, srcFile},
                     {QStringLiteral("Gone"), {}, dv::DbKind::Sqlite, false, home.filePath(QStringLiteral("gone.db"))}};
    tool.timeoutSeconds = 17;
    int loginsAsked = 0;
    // The login hook only counts calls and grants nothing.
    tool.login = [&](const QString &) -> std::optional<dv::Credentials> {
        ++loginsAsked;
        return std::nullopt;
    };

    // Each case sets the letter case and the system-table switch. Only Upper changes Items to
    // ITEMS, Lower gives items, and sysjunk is expected only where systemTables is true.
    const struct {
        dv::CasePreference letterCase;
        bool systemTables;
        QStringList listed;
    } cases[] = {
        {dv::CasePreference::None, false, {QStringLiteral("Items")}},
        {dv::CasePreference::Normal, false, {QStringLiteral("Items")}},
        {dv::CasePreference::Upper, false, {QStringLiteral("ITEMS")}},
        {dv::CasePreference::Lower, true, {QStringLiteral("items"), QStringLiteral("sysjunk")}},
    };
    for (const auto &c : cases) {
        // Labels any failure inside this iteration with the letter-case value as an integer.
        SCOPED_TRACE(int(c.letterCase));
        tool.letterCase = c.letterCase;
        tool.displaySystemTables = c.systemTables;
        const DtsSetup setup = DtsSetupFor(tool, {QStringLiteral("FromMainWindow")});
        EXPECT_EQ(setup.timeoutSeconds, 17);
        ASSERT_TRUE(setup.hooks.login);
        setup.hooks.login(QStringLiteral("dsn"));
        frmDTS form(setup);
        EXPECT_EQ(texts(form.lstSourceDatabaseSources), (QStringList{QStringLiteral("Src"), QStringLiteral("Gone")}));
        EXPECT_EQ(texts(form.lstSourceTables), QStringList{QStringLiteral("FromMainWindow")});
        // Row 0 on the destination side is Src, so its tables are listed with this case's rules.
        click(form.lstDestDatabaseSources, 0);
        EXPECT_EQ(texts(form.lstDestTables), c.listed);
    }
    EXPECT_EQ(loginsAsked, int(std::size(cases)));
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join('\n').toStdString();
    EXPECT_TRUE(recorder.errors.isEmpty()) << recorder.errors.join('\n').toStdString();

    // A registered file that has gone is said in the standard message box.
    frmDTS form(DtsSetupFor(tool, {}));
    // Row 1 is the missing gone.db. The list stays empty, and the only recorded message is the
    // standard missing-file text for that path.
    click(form.lstSourceDatabaseSources, 1);
    EXPECT_TRUE(texts(form.lstSourceTables).isEmpty());
    EXPECT_EQ(recorder.messages, QStringList{dv::MissingDatabaseFileMessage(home.filePath(QStringLiteral("gone.db")))});
    EXPECT_TRUE(recorder.errors.isEmpty()) << recorder.errors.join('\n').toStdString();
}
