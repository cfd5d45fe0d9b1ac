// The login, Databases, DSN credentials and Table Filters dialogs, driven as a user would.
#include "OverridePointers.h"
#include "SourcesTestSupport.h"

#include "main/store/InternalDb.h"
#include "main/sources/ui/DatabasesDialog.h"
#include "main/sources/ui/DsnPasswordsDialog.h"
#include "main/sources/ui/LoginDialog.h"
#include "main/sources/Schema.h"
#include "main/sources/ui/SourcesUi.h"
#include "main/sources/ui/TableFiltersDialog.h"
#include "main/sources/TableRules.h"
#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace dv;

namespace {
// The fixture sends every dialog shown through sourcesUi to a recording hook and routes plain
// messages into a list, so tests drive dialogs without any window appearing.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The whole hook set is copied here and restored in TearDown, so the replacement never
        // leaks into other tests.
        m_saved = sourcesUi();
        errors.plain = &messages;
        // Each dialog run through the hook appends its object name; with no onDialog set, it is
        // rejected at once.
        sourcesUi().exec = [this](QDialog &d) {
            dialogs << d.objectName();
            return onDialog ? onDialog(d) : int(QDialog::Rejected);
        };
    }
    void TearDown() override
    {
        sourcesUi() = m_saved;
        // Clears any override pointers a test left behind, so a failed test cannot leave the next
        // one busy.
        ClearOverridePointers();
    }

    // Gathers the text of every column in row r; row 0 is the heading.
    QStringList gridRow(const widgets::FlexGrid &g, int r) const
    {
        QStringList out;
        for (int c = 0; c < g.cols(); ++c) out << g.textMatrix(r, c);
        return out;
    }
    // Creates a real SQLite file with one table under the test home and returns its path, so the
    // file checks in the dialogs pass.
    QString makeDb(const QString &name)
    {
        const QString path = home.file(name);
        MakeSqliteFile(path, {"CREATE TABLE t (a INTEGER)"});
        return path;
    }

    SourcesHome home;
    ErrorRecorder errors;
    QStringList messages, dialogs;
    std::function<int(QDialog &)> onDialog;

private:
    SourcesUi m_saved;
};
} // namespace

TEST_F(Dialogs, LoginRequiresUserAndPasswordAndEnterPressesOk)
{
    LoginDialog d("dv_pg");
    EXPECT_EQ(d.objectName(), "frmLogin");
    EXPECT_EQ(d.windowTitle(), "Login");
    EXPECT_EQ(d.txtDSN->text(), "dv_pg");
    EXPECT_EQ(d.txtPassword->echoMode(), QLineEdit::Password);
    // A fresh dialog counts as cancelled until OK succeeds.
    EXPECT_TRUE(d.cancelled());
    // An empty user, a blank user and a blank password are each refused with a message, so input
    // made only of spaces counts as empty.
    d.cmdOK->click();
    d.txtUserID->setText("  ");
    d.cmdOK->click();
    d.txtUserID->setText("dorvane");
    d.txtPassword->setText(" ");
    d.cmdOK->click();
    EXPECT_EQ(messages, (QStringList{"User ID Required", "User ID Required", "Password Required"}));
    EXPECT_TRUE(d.cancelled());
    d.txtPassword->setText(" pw ");
    // Return in the password box presses OK.
    QTest::keyClick(d.txtPassword, Qt::Key_Return);
    EXPECT_FALSE(d.cancelled());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The password is trimmed: " pw " is returned as "pw".
    EXPECT_EQ(d.password(), "pw");
    // Accepting always caches the login for the run, even when it is not saved.
    EXPECT_EQ(credentialCache().find("dv_pg")->user, "dorvane");
    EXPECT_FALSE(ReadSavedCredentials("dv_pg"));   // Save Password was off
}

TEST_F(Dialogs, EnterWalksTheBoxesToOkAndPressesIt)
{
    EditDatasourceNameDialog d(QString(), {"dv_pg", "Sample"});
    d.show();
    // The window must be active for the focus changes checked below to happen.
    QApplication::setActiveWindow(&d);
    d.cboDSN->setCurrentIndex(0);
    d.txtUserID->setFocus();
    QTest::keyClicks(d.txtUserID, "scott");
    QTest::keyClick(d.txtUserID, Qt::Key_Return);
    // Return in a text box moves the focus to the next box instead of accepting.
    ASSERT_EQ(QApplication::focusWidget(), d.txtPassword);
    QTest::keyClicks(d.txtPassword, "tiger");
    QTest::keyClick(d.txtPassword, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), d.cmdOK);
    // Only Return on OK presses it, and the credentials are then saved for the chosen DSN.
    QTest::keyClick(d.cmdOK, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    ASSERT_TRUE(ReadSavedCredentials("dv_pg"));
    EXPECT_EQ(ReadSavedCredentials("dv_pg")->user, "scott");
}

TEST_F(Dialogs, EnterOnAFocusedButtonPressesIt)
{
    LoginDialog login("dv_pg");
    EditDatabaseDialog edit(std::nullopt, {});
    DatabasesDialog databases;
    const struct { QPushButton *button; const char *expectedMessage; const char *expectedDialog; } cases[] = {
        {login.cmdOK, "User ID Required", nullptr},
        {edit.cmdOK, "DatabaseName Required", nullptr},
        {databases.cmdAdd, nullptr, "frmEditDatabases"},
    };
    for (const auto &c : cases) {
        messages.clear();
        dialogs.clear();
        // Return on a focused button clicks it: the two OK buttons check their fields, and Add
        // opens the edit dialog.
        QTest::keyClick(c.button, Qt::Key_Return);
        EXPECT_EQ(messages, c.expectedMessage ? QStringList{c.expectedMessage} : QStringList{})
            << c.button->text().toStdString();
        EXPECT_EQ(dialogs, c.expectedDialog ? QStringList{c.expectedDialog} : QStringList{})
            << c.button->text().toStdString();
    }
    // A disabled button stays unpressed.
    login.cmdOK->setEnabled(false);
    messages.clear();
    // A disabled button ignores Enter as well as clicks.
    QTest::keyClick(login.cmdOK, Qt::Key_Enter);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Dialogs, LoginCancel)
{
    LoginDialog d("dv_pg");
    d.txtUserID->setText("u");
    d.txtPassword->setText("p");
    d.cmdCancel->click();
    EXPECT_TRUE(d.cancelled());
    // Cancel leaves the run's cache untouched even after both boxes were filled.
    EXPECT_FALSE(credentialCache().find("dv_pg"));
}

TEST_F(Dialogs, DatabasesGridAddEditDelete)
{
    DatabasesDialog d;
    widgets::FlexGrid &g = *d.MSFlexGrid1;
    EXPECT_EQ(d.windowTitle(), "Databases");
    EXPECT_EQ(gridRow(g, 0), (QStringList{"Database ID", "Database Name", "Database File Spec"}));
    // The ID column is 1000 twips unless its heading would be cut off in the grid's font.
    EXPECT_GE(g.colWidth(0), 1000);
    // The width is 1000 twips, widened when needed to fit the heading text.
    EXPECT_EQ(g.colWidth(0), ColumnWidthToFit(1000, g.textWidth("Database ID")));
    EXPECT_GE(g.colWidth(1), 600);
    // Counts the heading row plus the data rows: the store's own row and Sample.
    const int rowsAtStart = g.rows();   // the store's own row and Sample
    EXPECT_EQ(g.textMatrix(1, 1), "Dorvane");

    // A path longer than any listed so far.
    ASSERT_TRUE(QDir(home.path()).mkpath("sales department"));
    const QString file = makeDb("sales department/sales.db");
    // The path must be wider than the column now, so the refit checked below can be seen.
    ASSERT_LT(g.colWidth(2), g.textWidth(file));
    onDialog = [&](QDialog &dlg) {
        auto *e = qobject_cast<EditDatabaseDialog *>(&dlg);
        if (!e) return int(QDialog::Rejected);
        // The first OK is refused because the name is taken, and the dialog stays open; the second
        // OK, with a new name, is accepted.
        e->txtDatabaseName->setText("Sample");       // taken
        e->txtDatabaseFileSpec->setText(file);
        e->cmdOK->click();
        e->txtDatabaseName->setText("Sales");
        e->cmdOK->click();
        return e->result();
    };
    d.cmdAdd->click();
    EXPECT_EQ(messages, QStringList{"Database Name:  Sample already on file."});
    ASSERT_EQ(g.rows(), rowsAtStart + 1);
    EXPECT_EQ(g.textMatrix(rowsAtStart, 1), "Sales");
    EXPECT_EQ(g.textMatrix(rowsAtStart, 2), file);
    // The file column is widened to show the whole new path.
    EXPECT_GE(g.colWidth(2), g.textWidth(file));   // refitted, not cut off
    EXPECT_EQ(GetDbFileSpec("Sales"), file);

    // Editing: the boxes come filled; the new name is written to the table and the grid.
    const QString other = makeDb("other.db");
    onDialog = [&](QDialog &dlg) {
        auto *e = qobject_cast<EditDatabaseDialog *>(&dlg);
        EXPECT_EQ(e->txtDatabaseName->text(), "Sales");
        EXPECT_EQ(e->txtDatabaseFileSpec->text(), file);
        e->txtDatabaseName->setText("Sales 2");
        e->txtDatabaseFileSpec->setText(other);
        e->cmdOK->click();
        return e->result();
    };
    // Editing renames the row rather than copying it, so the old name is gone from the store.
    d.editRow(rowsAtStart);
    EXPECT_EQ(g.textMatrix(rowsAtStart, 1), "Sales 2");
    EXPECT_EQ(GetDbFileSpec("Sales 2"), other);
    EXPECT_EQ(GetDbFileSpec("Sales"), "");

    // Delete needs no confirmation and selects the row now at that position.
    g.setRow(rowsAtStart);
    // The Delete key on the grid's focus proxy deletes at once, without confirmation.
    QTest::keyClick(g.focusProxy(), Qt::Key_Delete);
    EXPECT_EQ(g.rows(), rowsAtStart);
    EXPECT_EQ(GetDbFileSpec("Sales 2"), "");
    // The deleted row was the last one, so the selection moves up to rowsAtStart - 1.
    EXPECT_EQ(g.row(), rowsAtStart - 1);
    EXPECT_EQ(dialogs, (QStringList{"frmEditDatabases", "frmEditDatabases"}));
}

TEST_F(Dialogs, DatabasesDeletingTheLastDataRowLeavesTheHeading)
{
    DatabasesDialog d;
    widgets::FlexGrid &g = *d.MSFlexGrid1;
    // Deletes the first data row until only the heading is left.
    while (g.rows() > 1) {
        g.setRow(1);
        d.cmdDelete->click();
    }
    EXPECT_EQ(g.rows(), 1);
    EXPECT_EQ(g.textMatrix(0, 1), "Database Name");
    d.cmdDelete->click();   // nothing left: no effect
    EXPECT_EQ(g.rows(), 1);
    auto store = OpenInternalDb();
    // Every row, the store's own row included, is gone from the Databases table.
    EXPECT_EQ(store->scalar("SELECT COUNT(*) FROM Databases").str(), "0");
}

TEST_F(Dialogs, EditDatabaseCancelWritesNothing)
{
    EditDatabaseDialog e(std::nullopt, {});
    e.txtDatabaseName->setText("X");
    e.txtDatabaseFileSpec->setText(makeDb("x.db"));
    e.cmdCancel->click();
    // Cancel writes nothing, so the name never reaches the table.
    EXPECT_FALSE(e.written());
    EXPECT_EQ(GetDbFileSpec("X"), "");
}

TEST_F(Dialogs, BrowseTakesThePickedFileAndThePickerRefusesTheStore)
{
    const QString file = makeDb("picked.sqlite3");
    EditDatabaseDialog e(std::nullopt, {});
    onDialog = [&](QDialog &dlg) {
        auto *p = qobject_cast<DatabaseFilePicker *>(&dlg);
        if (!p) return int(QDialog::Rejected);
        EXPECT_EQ(p->windowTitle(), "Select File");
        EXPECT_TRUE(p->nameFilters().join(' ').contains("*.accdb"));
        // A database file with another extension is reachable too.
        EXPECT_EQ(p->nameFilters().value(1), "All files (*)");
        // Choosing the program's internal database is refused: accept does not close the picker,
        // and a message explains why.
        p->selectFile(internalDbPath());
        p->accept();
        EXPECT_NE(p->result(), QDialog::Accepted);
        p->selectFile(file);
        p->accept();
        return p->result();
    };
    e.cmdBrowse->click();
    EXPECT_EQ(dialogs, QStringList{"frmSelectFile"});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Please select another database other than this program's internal database."));
    // The path picked second is copied into the file box.
    EXPECT_EQ(e.txtDatabaseFileSpec->text(), file);
}

TEST_F(Dialogs, DsnCredentialsAddEditDeleteWithMaskedPasswords)
{
    DatasourceNamesDialog d({"dv_pg", "dv_sqlite", "Sample"});
    widgets::FlexGrid &g = *d.MSFlexGrid1;
    EXPECT_EQ(d.windowTitle(), "Datasource Names (DSN)");
    EXPECT_EQ(gridRow(g, 0), (QStringList{"DSN", "User ID", "Password"}));
    // With no saved credentials, the grid holds only its heading.
    EXPECT_EQ(g.rows(), 1);

    onDialog = [&](QDialog &dlg) {
        auto *e = qobject_cast<EditDatasourceNameDialog *>(&dlg);
        EXPECT_EQ(e->windowTitle(), "Edit Datasource Name (DSN)");
        EXPECT_FALSE(e->cboDSN->isHidden());
        EXPECT_TRUE(e->txtDSN->isHidden());
        EXPECT_EQ(e->cboDSN->count(), 3);
        e->txtUserID->setText("dorvane");
        e->txtPassword->setText("secret");
        // OK with no DSN chosen is refused with a message, and the dialog stays open.
        e->cmdOK->click();                       // nothing chosen yet
        e->cboDSN->setCurrentIndex(0);
        e->cmdOK->click();
        return e->result();
    };
    d.cmdAdd->click();
    EXPECT_EQ(messages, QStringList{"DSN Selection Required"});
    ASSERT_EQ(g.rows(), 2);
    // The password shows one asterisk per character: "secret" has 6, so "******".
    EXPECT_EQ(gridRow(g, 1), (QStringList{"dv_pg", "dorvane", "******"}));

    onDialog = [&](QDialog &dlg) {
        auto *e = qobject_cast<EditDatasourceNameDialog *>(&dlg);
        // Editing shows the fixed DSN box instead of the list, filled from the saved row.
        EXPECT_TRUE(e->cboDSN->isHidden());
        EXPECT_EQ(e->txtDSN->text(), "dv_pg");
        EXPECT_EQ(e->txtUserID->text(), "dorvane");
        EXPECT_EQ(e->txtPassword->text(), "secret");
        // An empty password is refused; "pw" is then accepted and shown as "**".
        e->txtPassword->setText("");
        e->cmdOK->click();
        e->txtPassword->setText("pw");
        e->cmdOK->click();
        return e->result();
    };
    d.editRow(1);
    EXPECT_EQ(messages.last(), "Password Required");
    EXPECT_EQ(gridRow(g, 1), (QStringList{"dv_pg", "dorvane", "**"}));
    EXPECT_EQ(ReadSavedCredentials("dv_pg")->password, "pw");

    // Adding the same DSN again replaces its credentials instead of leaving a second row.
    onDialog = [&](QDialog &dlg) {
        auto *e = qobject_cast<EditDatasourceNameDialog *>(&dlg);
        e->cboDSN->setCurrentIndex(0);
        e->txtUserID->setText("u2");
        e->txtPassword->setText("p2");
        e->cmdOK->click();
        return e->result();
    };
    d.cmdAdd->click();
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(ReadSavedCredentials("dv_pg")->user, "u2");

    // Deleting the row also removes the saved credentials from the store.
    g.setRow(1);
    d.cmdDelete->click();
    EXPECT_EQ(g.rows(), 1);
    EXPECT_FALSE(ReadSavedCredentials("dv_pg"));
}

TEST_F(Dialogs, TableFiltersAddAndDeleteRefreshTheTables)
{
    // An existing exclude filter, so the list starts with one entry.
    AddTableFilter("Sales", "hist", false);
    int refreshes = 0;
    TableFiltersDialog d("Sales", [&] { ++refreshes; });
    EXPECT_EQ(d.windowTitle(), "Table Filters");
    EXPECT_EQ(d.lblDatabaseName->text(), "Sales");
    ASSERT_EQ(d.lstTableFilters->count(), 1);
    EXPECT_EQ(d.txtAddFilter->toolTip(), "Type in Filter string and Press <Enter>");

    // Return in an empty box adds nothing and does not refresh.
    QTest::keyClick(d.txtIncludeOnlyTableFilters, Qt::Key_Return);   // empty box: nothing
    EXPECT_EQ(refreshes, 0);
    d.txtIncludeOnlyTableFilters->setText("cust");
    QTest::keyClick(d.txtIncludeOnlyTableFilters, Qt::Key_Return);
    d.txtAddFilter->setText("tmp");
    QTest::keyClick(d.txtAddFilter, Qt::Key_Return);
    // Each accepted filter calls the refresh once, so two adds give 2.
    EXPECT_EQ(refreshes, 2);
    // The add box is cleared after each add, ready for the next filter.
    EXPECT_TRUE(d.txtAddFilter->text().isEmpty());
    EXPECT_EQ(d.lstIncludeOnlyTableFilters->item(0)->text(), "cust");
    TableFilterLists l = LoadTableFilters("Sales");
    EXPECT_EQ(l.include, QStringList{"cust"});
    EXPECT_EQ(l.exclude, (QStringList{"hist", "tmp"}));

    d.lstTableFilters->clearSelection();
    d.lstTableFilters->setCurrentRow(-1);
    // Delete with no current row only asks the user to select a filter.
    QTest::keyClick(d.lstTableFilters, Qt::Key_Delete);
    EXPECT_EQ(messages, QStringList{"Select a Filter"});
    // Row 1 is "tmp", added after "hist".
    d.lstTableFilters->setCurrentRow(1);
    QTest::keyClick(d.lstTableFilters, Qt::Key_Delete);
    EXPECT_EQ(d.lstTableFilters->count(), 1);
    EXPECT_EQ(d.lstTableFilters->currentRow(), 0);   // the removed one was last
    EXPECT_EQ(LoadTableFilters("Sales").exclude, QStringList{"hist"});
    // Deleting refreshes too, which brings the count to 3.
    EXPECT_EQ(refreshes, 3);
}

TEST_F(Dialogs, ADialogShowsTheNormalPointerAndTheBusyStackComesBackWhole)
{
    // Nested operations stack their pointers; every one must be off while the dialog is up.
    const QList<Qt::CursorShape> busy{Qt::WaitCursor, Qt::BusyCursor, Qt::WaitCursor};   // top first
    // The pointers are pushed in reverse, so busy[0] ends on top, as OverridePointers lists them.
    for (auto it = busy.crbegin(); it != busy.crend(); ++it) QGuiApplication::setOverrideCursor(*it);
    QList<Qt::CursorShape> during{Qt::CrossCursor};
    onDialog = [&](QDialog &) {
        // Records the stack while the dialog is up; it must be empty.
        during = OverridePointers();
        return int(QDialog::Rejected);
    };
    LoginDialog login("dv_pg");
    EXPECT_EQ(ExecDialog(login), int(QDialog::Rejected));
    EXPECT_TRUE(during.isEmpty()) << "top pointer while the dialog is up: " << int(during.value(0));
    // The whole stack comes back in the same order after the dialog.
    EXPECT_EQ(OverridePointers(), busy);

    // Without a busy operation the dialog changes nothing.
    ClearOverridePointers();
    during = {Qt::CrossCursor};
    ExecDialog(login);
    EXPECT_TRUE(during.isEmpty());
    EXPECT_TRUE(OverridePointers().isEmpty());
}

TEST_F(Dialogs, StoreErrorsFollowTheTrapSwitch)
{
    {
        // The store is opened and checked in its own scope, so its handle is released before
        // BreakStore damages the file.
        auto store = OpenInternalDb();
        CheckInternalDb(*store);
    }
    BreakStore(internalDbPath());
    // Each case builds a dialog that reads or writes the store, so the broken store fails inside
    // it.
    const struct {
        const char *what;
        std::function<void()> act;
    } cases[] = {
        {"Databases", [] { DatabasesDialog d; }},
        {"DSN credentials list", [] { DatasourceNamesDialog d({"dv_pg"}); }},
        {"DSN credentials of one DSN", [] { EditDatasourceNameDialog d("dv_pg", {"dv_pg"}); }},
        {"table filters", [] { TableFiltersDialog d("Sales", [] {}); }},
        {"login saving its password",
         [] {
             LoginDialog d("dv_pg");
             d.txtUserID->setText("u");
             d.txtPassword->setText("p");
             d.chkSavePassword->setChecked(true);
             d.cmdOK->click();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Trapped, the error is shown in a box and nothing is thrown.
        runState().gErrorTrapOn = true;
        errors.messages.clear();
        EXPECT_NO_THROW(c.act());
        EXPECT_FALSE(errors.messages.isEmpty());

        // Untrapped, the error travels to the caller and no box is shown.
        runState().gErrorTrapOn = false;
        errors.messages.clear();
        EXPECT_THROW(c.act(), db::Error);
        EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('|').toStdString();
    }
    // The trap is switched back on so later tests start with the default.
    runState().gErrorTrapOn = true;
}
