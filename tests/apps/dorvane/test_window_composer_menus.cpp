// The SQL menu items that open dialogs or read the form-field model, the Oracle road of Get
// Fields and the Databases dialog's Print, through the real main window on the sample SQLite
// database.
#include "main/store/RunState.h"
#include "main/sources/ui/DatabasesDialog.h"
#include "main/sources/ui/Sources.h"
#include "main/workbench/ui/WorkbenchController.h"
#include "main/workbench/ui/WorkbenchDialogs.h"
#include "apps/dorvane/frmMain.h"
#include "platform/print/RecordingPrintSurface.h"
#include "KeptPrintSurface.h"
#include "platform/widgets/FlexGrid.h"
#include "ListDriving.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace dv;

namespace {

// The SQL box holds line feeds, but the expected statements are written with CRLF, so sql()
// converts before comparing.
const QString kCrLf = QStringLiteral("\r\n");

// A loaded window with the sample database's tables listed.
struct Window {
    TestHome home;
    Recorder rec;
    frmMain w;
    Window()
    {
        runState() = RunState();
        w.Form_Load();
        QListWidgetItem *sample = findItem(w.lstDataSources, QStringLiteral("Sample"));
        // Without the Sample source nothing is opened, and selectTable then fails its assertion.
        if (sample) ::doubleClick(w.lstDataSources, sample);
    }
    // The ASSERT_NE returns only from this helper, not from the calling test, which then goes on
    // with no table selected.
    void selectTable(const QString &table)
    {
        QListWidgetItem *item = findItem(w.lstTables, table);
        ASSERT_NE(item, nullptr) << table.toStdString();
        w.lstTables->setCurrentItem(item);
    }
    // Returns false if the workbench still reports executing after 15 seconds.
    bool run(const QString &sql)
    {
        w.txtSQL->setPlainText(sql);
        w.ExecuteSQL();
        return QTest::qWaitFor([&] { return !w.workbench()->isExecuting(); }, 15000);
    }
    QString sql() const { return w.txtSQL->toPlainText().replace(QLatin1Char('\n'), kCrLf); }
    std::string errors() const { return rec.errors.join(QLatin1Char('\n')).toStdString(); }
};

// Answers the modal dialogs of type T that come up while `trigger` runs, one handler per
// dialog in order; returns how many were answered. A dialog the handler leaves open is closed.
template <typename T>
int answerDialogs(const std::function<void()> &trigger, QList<std::function<void(T *)>> handlers)
{
    int answered = 0;
    QTimer poll;
    poll.setInterval(10);
    // The poll fires while trigger() is inside the dialog's own modal loop. It acts only on a
    // visible active modal dialog of type T while handlers remain.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || handlers.isEmpty()) return;
        // Handlers are taken from the front of the copy passed in, so the first dialog gets the
        // first handler.
        const auto handler = handlers.takeFirst();
        ++answered;
        handler(dialog);
        // A handler that leaves the dialog open has it rejected, so trigger() can return. That is
        // how a handler that does nothing tests Cancel.
        if (dialog->isVisible()) dialog->reject();
    });
    poll.start();
    trigger();
    return answered;
}

// Closes whatever modal window is up (the larger SQL view after Copy Tables) and remembers it.
struct ModalCloser {
    QStringList seen;
    QTimer poll;
    ModalCloser()
    {
        poll.setInterval(10);
        // Dialogs of type frmSelectTables are skipped, so answerDialogs can handle them. Any other
        // modal window is recorded by object name and rejected.
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (QWidget *m = QApplication::activeModalWidget(); m && m->isVisible() && !qobject_cast<frmSelectTables *>(m)) {
                seen << m->objectName();
                static_cast<QDialog *>(m)->reject();
            }
        });
        poll.start();
    }
};

} // namespace

TEST(ComposerMenus, AddColumnBuildsTheAlterTableFromTheDialog)
{
    Window b;
    ASSERT_TRUE(b.rec.errors.isEmpty()) << b.errors();
    EXPECT_TRUE(b.w.menus().mnuAddColumn->isEnabled());

    // No table: the message, no dialog.
    b.w.lstTables->setCurrentItem(nullptr);
    b.w.menus().mnuAddColumn->trigger();
    EXPECT_EQ(b.rec.messages, QStringList{QStringLiteral("Select a table first")});

    b.selectTable(QStringLiteral("Customers"));
    b.w.txtSQL->setPlainText(QStringLiteral("SELECT 1"));
    // The history position is taken before the menu runs, so the check below can show the dialog
    // adds exactly one entry.
    const int before = b.w.workbench()->history().current();
    // OK with no name says so and stays open; then two names as Integer, Not Null.
    const int answered = answerDialogs<frmAddColumn>([&] { b.w.menus().mnuAddColumn->trigger(); },
        {[&](frmAddColumn *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Add Column"));
            EXPECT_TRUE(d->optText->isChecked());
            EXPECT_EQ(d->txtColumnSize->text(), QStringLiteral("30"));
            EXPECT_TRUE(d->optNull->isChecked());
            b.rec.messages.clear();
            // OK without a name gives the message and must leave the dialog open for the next
            // input.
            d->ok();
            EXPECT_EQ(b.rec.messages, QStringList{QStringLiteral("ColumnName Required")});
            EXPECT_TRUE(d->isVisible());
            // The blank line and the trailing line break must be dropped. Only Rating and Visits
            // become columns, each with the chosen type and Not Null.
            d->txtColumnName->setPlainText(QStringLiteral("Rating\n\nVisits\n"));
            d->optInteger->setChecked(true);
            d->optNotNull->setChecked(true);
            // The real OK button is clicked here, not ok(), so the button's connection is tested
            // too.
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        }});
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(b.sql(), QStringLiteral("ALTER TABLE Customers ADD COLUMN \r\nRating Integer Not Null, \r\nVisits Integer Not Null\r\n"));
    // The new statement becomes a new history entry, so the previous text keeps its own place in
    // the history.
    EXPECT_EQ(b.w.workbench()->history().current(), before + 1) << "the old text keeps its query number";
    EXPECT_FALSE(b.w.workbench()->isExecuting()) << "nothing runs";

    // Cancel changes nothing.
    const QString kept = b.w.txtSQL->toPlainText();
    // The handler leaves the dialog open, so answerDialogs rejects it. That stands for Cancel.
    answerDialogs<frmAddColumn>([&] { b.w.menus().mnuAddColumn->trigger(); },
                                {[](frmAddColumn *d) { d->txtColumnName->setPlainText(QStringLiteral("X")); }});
    EXPECT_EQ(b.w.txtSQL->toPlainText(), kept);

    // The statement runs on SQLite (one column at a time there) and the table gets the column.
    answerDialogs<frmAddColumn>([&] { b.w.menus().mnuAddColumn->trigger(); }, {[](frmAddColumn *d) {
        d->txtColumnName->setPlainText(QStringLiteral("Nickname"));
        d->txtColumnSize->setText(QStringLiteral("12"));
        d->ok();
    }});
    EXPECT_EQ(b.sql(), QStringLiteral("ALTER TABLE Customers ADD COLUMN \r\nNickname Char(12) Null\r\n"));
    ASSERT_TRUE(b.run(b.w.txtSQL->toPlainText()));
    ASSERT_TRUE(b.rec.errors.isEmpty()) << b.errors();
    // After the ALTER runs, the fields list is read again and shows the new column.
    EXPECT_NE(findItem(b.w.lstFields, QStringLiteral("Nickname")), nullptr) << "the fields were read again";
}

TEST(ComposerMenus, CopyTablesCopiesEveryChosenTableAndShowsTheView)
{
    Window b;
    b.selectTable(QStringLiteral("Region"));
    // Closes the larger SQL view that Copy Tables opens after the selection dialog, and records
    // that it appeared.
    ModalCloser closer;
    const int answered = answerDialogs<frmSelectTables>([&] { b.w.menus().mnuCopyTables->trigger(); },
        {[&](frmSelectTables *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Select Tables"));
            EXPECT_EQ(d->lstTables->count(), b.w.lstTables->count());
            // Chosen out of order; the statement follows the list.
            findItem(d->lstTables, QStringLiteral("Shippers"))->setSelected(true);
            findItem(d->lstTables, QStringLiteral("Region"))->setSelected(true);
            d->accept();
        }});
    ASSERT_EQ(answered, 1);
    const QString region = QStringLiteral("RegionID, RegionName, DateTimeCreated, DateTimeLastUpdated");
    const QString shippers = QStringLiteral("ShipperID, ShipperName, Phone, DateTimeCreated, DateTimeLastUpdated");
    const QString expectRegion = QStringLiteral("SET IDENTITY_INSERT Region_ ON; \r\nINSERT INTO Region_ (") + region +
                                 QStringLiteral(") SELECT ") + region + QStringLiteral(" FROM Region\r\nSET IDENTITY_INSERT Region_ OFF; \r\n\r\n");
    const QString expectShippers = QStringLiteral("SET IDENTITY_INSERT Shippers_ ON; \r\nINSERT INTO Shippers_ (") + shippers +
                                   QStringLiteral(") SELECT ") + shippers +
                                   QStringLiteral(" FROM Shippers\r\nSET IDENTITY_INSERT Shippers_ OFF; \r\n\r\n");
    const int regionAt = b.w.lstTables->row(findItem(b.w.lstTables, QStringLiteral("Region")));
    const int shippersAt = b.w.lstTables->row(findItem(b.w.lstTables, QStringLiteral("Shippers")));
    // The expected order is worked out from the two tables' row positions in the main list, since
    // the statement follows the list order.
    EXPECT_EQ(b.sql(), regionAt < shippersAt ? expectRegion + expectShippers : expectShippers + expectRegion);
    EXPECT_EQ(closer.seen, QStringList{QStringLiteral("frmView")});

    // Cancel leaves the box as it was.
    const QString kept = b.w.txtSQL->toPlainText();
    // An item selected before Reject must not reach the SQL box.
    answerDialogs<frmSelectTables>([&] { b.w.menus().mnuCopyTables->trigger(); }, {[](frmSelectTables *d) {
        d->lstTables->item(0)->setSelected(true);
        d->reject();
    }});
    EXPECT_EQ(b.w.txtSQL->toPlainText(), kept);
    EXPECT_TRUE(b.rec.errors.isEmpty()) << b.errors();
}

TEST(ComposerMenus, MultiTableJoinedSelectRunsAndNamesTheLookups)
{
    Window b;
    b.selectTable(QStringLiteral("Orders"));
    b.w.menus().mnuMultiTableJoin->trigger();
    ASSERT_TRUE(b.rec.errors.isEmpty()) << b.errors();
    const QString sql = b.sql();
    // The statement must be plain SQL, with no leftover variable names or double quotes.
    EXPECT_FALSE(sql.contains(QStringLiteral("strSQL"))) << sql.toStdString();
    EXPECT_FALSE(sql.contains(QLatin1Char('"'))) << sql.toStdString();
    EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT "))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("FROM Orders a"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("Customers"))) << "joined to the customers: " << sql.toStdString();
    // The statement carries a LIMIT of 100 rows.
    EXPECT_TRUE(sql.contains(QStringLiteral("LIMIT 100"))) << sql.toStdString();
    EXPECT_FALSE(b.w.workbench()->isExecuting()) << "nothing runs by itself";

    // The statement is plain SQL the database runs.
    ASSERT_TRUE(b.run(b.w.txtSQL->toPlainText()));
    ASSERT_TRUE(b.rec.errors.isEmpty()) << b.errors();
    EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(0, 0), QStringLiteral("OrderID"));
    EXPECT_FALSE(b.w.MSFlexGrid1->textMatrix(1, 0).isEmpty());
    // A real result row, not the "0 Records" placeholder, shows the join matches data in the
    // sample database.
    EXPECT_NE(b.w.MSFlexGrid1->textMatrix(1, 0), QStringLiteral("0 Records"));

    b.w.lstTables->setCurrentItem(nullptr);
    b.w.menus().mnuMultiTableJoin->trigger();
    // This menu's message spells Table with a capital T, unlike the Add Column message.
    EXPECT_EQ(b.rec.messages, QStringList{QStringLiteral("Select a Table first")});
}

TEST(ComposerMenus, OracleGetFieldsListsTheDictionaryRowsExecuteSqlBrings)
{
    // The dictionary view an Oracle server answers from, standing in a SQLite table: the rows
    // of the upper-cased name only, in the order the query returns them.
    Window b;
    // The Customers row spelled in mixed case must not be listed, because the lookup uses the
    // upper-cased table name only.
    for (const char *sql : {"CREATE TABLE all_tab_columns (table_name TEXT, column_name TEXT, data_type TEXT, "
                            "data_length INTEGER, nullable TEXT)",
                            "INSERT INTO all_tab_columns VALUES ('CUSTOMERS', 'CUSTOMER_ID', 'NUMBER', 22, 'N'), "
                            "('CUSTOMERS', 'COMPANY_NAME', 'VARCHAR2', 60, 'Y'), "
                            "('Customers', 'WRONG_CASE', 'VARCHAR2', 1, 'Y'), ('ORDERS', 'ORDER_ID', 'NUMBER', 22, 'N')"})
        ASSERT_TRUE(b.run(QString::fromLatin1(sql)));
    ASSERT_TRUE(b.rec.errors.isEmpty()) << b.errors();
    // A copy of the current source with only its kind changed, so Get Fields takes the Oracle path
    // against the SQLite connection.
    CurrentSource oracle = *b.w.sources()->currentSource();
    oracle.kind = DbKind::Oracle;
    b.w.sources()->setCurrentSource(oracle);

    b.selectTable(QStringLiteral("Customers"));
    QTest::mouseClick(b.w.cmdGetFields, Qt::LeftButton);
    // The fields arrive through an executed query, so the wait covers both the end of execution
    // and a filled list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !b.w.workbench()->isExecuting() && b.w.lstFields->count() > 0; }, 15000))
        << b.errors();
    ASSERT_TRUE(b.rec.errors.isEmpty()) << b.errors();
    QStringList fields;
    for (int i = 0; i < b.w.lstFields->count(); ++i) fields << b.w.lstFields->item(i)->text();
    EXPECT_EQ(fields, (QStringList{QStringLiteral("CUSTOMER_ID"), QStringLiteral("COMPANY_NAME")}));
    EXPECT_EQ(b.w.lstFields->currentRow(), 0);
    EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(0, 0), QStringLiteral("column_name"));
    // Grid row 2 is the second dictionary row, COMPANY_NAME, whose type is in column 1.
    EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(2, 1), QStringLiteral("VARCHAR2"));
    EXPECT_TRUE(b.sql().startsWith(QStringLiteral("SELECT column_name, data_type, data_length, nullable \r\n"
                                                  "FROM all_tab_columns \r\n"
                                                  "WHERE table_name = 'CUSTOMERS'")))
        << b.sql().toStdString();
    // The history keeps the table name as it was selected, not the upper-cased form used in the
    // query.
    EXPECT_EQ(FieldsHistory().last().table, QStringLiteral("Customers"));
    EXPECT_EQ(FieldsHistory().last().fields, fields);

    // The Case menu applies to the dictionary's upper-case names, which Oracle folds; a listed
    // mixed-case name is a quoted one there and keeps its case. A table the dictionary does not
    // know lists nothing (not "0 Records").
    b.w.menus().mnuLowerCase->trigger();
    b.selectTable(QStringLiteral("Orders"));
    QTest::mouseClick(b.w.cmdGetFields, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !b.w.workbench()->isExecuting() && b.w.lstFields->count() > 0; }, 15000));
    EXPECT_EQ(b.w.lstFields->item(0)->text(), QStringLiteral("order_id"));
    b.selectTable(QStringLiteral("Region"));
    QTest::mouseClick(b.w.cmdGetFields, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !b.w.workbench()->isExecuting(); }, 15000));
    // A short wait so a late fill of the fields list would show before the count is checked.
    QTest::qWait(20);
    EXPECT_EQ(b.w.lstFields->count(), 0);
    // The grid shows the empty result while the fields list stays empty.
    EXPECT_EQ(b.w.MSFlexGrid1->textMatrix(1, 0), QStringLiteral("0 Records"));
    EXPECT_TRUE(b.rec.errors.isEmpty()) << b.errors();
}

TEST(ComposerMenus, TheDatabasesDialogPrintsItsGrid)
{
    Window b;
    QList<print::PrintOp> printed;
    // Every print job made from now on goes into a surface that appends its operations to printed,
    // instead of reaching a printer.
    b.w.workbench()->setPrintSurfaceFactory([&](QWidget *, const QString &) -> std::unique_ptr<print::PrintSurface> {
        return std::make_unique<testsupport::KeptPrintSurface>(&printed);
    });
    bool pressed = false;
    // This menu item opens the Databases dialog. The handler presses Print and then accepts the
    // dialog.
    answerDialogs<DatabasesDialog>([&] { b.w.menus().mnuAddAccessDatabase->trigger(); }, {[&](DatabasesDialog *d) {
        ASSERT_TRUE(d->cmdPrint->isEnabled());
        QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
        pressed = true;
        d->accept();
    }});
    ASSERT_TRUE(pressed);
    QStringList texts;
    // Only text operations are collected, so the check can look for the source name and the title.
    for (const print::PrintOp &op : printed)
        if (op.kind == print::PrintOp::Kind::Text) texts << op.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Sample"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Query Results"))) << texts.join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(printed.isEmpty());
    // The job must end with EndDoc, so a document that is started but never finished fails here.
    EXPECT_EQ(printed.last().kind, print::PrintOp::Kind::EndDoc);
    EXPECT_TRUE(b.rec.messages.isEmpty()) << b.rec.messages.join(QLatin1Char('|')).toStdString();
}
