/*
 * Drives the main window through its data-source list. Double-clicking the registered Sample
 * source fills the table list, double-clicking a table fills the field list and the grid, and the
 * Get buttons do the same. The File menu's dialogs are swapped for a recorder that writes a
 * Databases row, so the refreshed list can be checked. A stored table filter must still apply
 * after the Case menu upper-cases the lists. Each test resets runState(), builds its own TestHome
 * and Recorder, then constructs frmMain and calls Form_Load before looking for Sample.
 */
#include "main/store/InternalDb.h"
#include "main/store/RunState.h"
#include "main/sources/ui/Sources.h"
#include "main/sources/ui/SourcesUi.h"
#include "apps/dorvane/frmMain.h"
#include "platform/widgets/FlexGrid.h"
#include "ListDriving.h"
#include "TestSupport.h"

#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace dv;

namespace {

// Collects each row's text in list order, so a failing assertion can print the whole list; an
// empty list gives an empty QStringList.
QStringList texts(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

TEST(WindowWithSources, DoubleClickingTheSampleThenATableShowsItsColumns)
{
    // Resetting the run state first matters here: the disabled Execute button checked below
    // depends on no table list having been fetched yet.
    runState() = RunState();
    TestHome home;
    Recorder rec;
    frmMain w;
    w.Form_Load();
    QListWidgetItem *sample = findItem(w.lstDataSources, QStringLiteral("Sample"));
    ASSERT_NE(sample, nullptr) << texts(w.lstDataSources).join(QLatin1Char(',')).toStdString();
    // The query features stay disabled until a table list has been fetched.
    ASSERT_FALSE(w.cmdExecuteSQL->isEnabled());

    doubleClick(w.lstDataSources, sample);
    // Both recorders must stay empty, because a failed open would show up as an error or a message
    // rather than as an empty table list.
    ASSERT_TRUE(rec.errors.isEmpty()) << rec.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(rec.messages.isEmpty()) << rec.messages.join(QLatin1Char('\n')).toStdString();
    const QStringList tables = texts(w.lstTables);
    EXPECT_TRUE(tables.contains(QStringLiteral("Customers"))) << tables.join(QLatin1Char(',')).toStdString();
    // A table name containing a space is listed in double quotes for this SQLite source.
    EXPECT_TRUE(tables.contains(QStringLiteral("\"Order Details\""))) << tables.join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(w.sources()->currentSource());
    EXPECT_EQ(w.sources()->currentSource()->name, QStringLiteral("Sample"));
    EXPECT_EQ(w.sources()->currentSource()->kind, DbKind::Sqlite);
    // Fetching tables once opens the query features for the rest of the run.
    EXPECT_TRUE(w.cmdExecuteSQL->isEnabled());
    EXPECT_TRUE(w.lstFields->isEnabled());
    EXPECT_TRUE(w.menus().mnuSQL->menuAction()->isEnabled());

    QListWidgetItem *customers = findItem(w.lstTables, QStringLiteral("Customers"));
    ASSERT_NE(customers, nullptr);
    doubleClick(w.lstTables, customers);
    ASSERT_TRUE(rec.errors.isEmpty()) << rec.errors.join(QLatin1Char('\n')).toStdString();
    const QStringList fields = texts(w.lstFields);
    ASSERT_FALSE(fields.isEmpty());
    EXPECT_EQ(fields.first(), QStringLiteral("CustomerID"));
    // The grid has one heading row plus one row per field, so N fields give N + 1 rows.
    EXPECT_EQ(w.MSFlexGrid1->rows(), fields.size() + 1);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 0), QStringLiteral("CustomerID"));
    EXPECT_FALSE(w.MSFlexGrid1->textMatrix(1, 1).isEmpty());
    // The designed widths hold, widened where a text would be cut off (adDBTimeStamp).
    const int designed[] = {3000, 1500, 1500, 1500};
    for (int c = 0; c < 4; ++c) {
        EXPECT_GE(w.MSFlexGrid1->colWidth(c), designed[c]) << c;
        // Every row is checked, heading row 0 included, so one wide cell anywhere in a column
        // forces that column past its designed width.
        for (int r = 0; r < w.MSFlexGrid1->rows(); ++r)
            EXPECT_GT(w.MSFlexGrid1->colWidth(c), w.MSFlexGrid1->textWidth(w.MSFlexGrid1->textMatrix(r, c)))
                << w.MSFlexGrid1->textMatrix(r, c).toStdString();
    }

    // The Get buttons do the same as the double-clicks.
    QListWidgetItem *orderDetails = findItem(w.lstTables, QStringLiteral("\"Order Details\""));
    ASSERT_NE(orderDetails, nullptr);
    // Get Fields acts on the current table item, so the item is selected first instead of
    // double-clicked.
    w.lstTables->setCurrentItem(orderDetails);
    w.cmdGetFields->click();
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(texts(w.lstFields).contains(QStringLiteral("OrderID")));
    // Set DORVANE_SCREENSHOT_DIR to look at the filled window.
    const QString shots = qEnvironmentVariable("DORVANE_SCREENSHOT_DIR");
    // When the variable is unset or empty, no screenshot is taken.
    if (!shots.isEmpty())
        w.grab().save(shots + QStringLiteral("/frmMain-order-details.png"));
    w.close();
}

TEST(WindowWithSources, FileMenuOpensTheDataSourceDialogsAndRefreshesTheList)
{
    runState() = RunState();
    TestHome home;
    Recorder rec;
    frmMain w;
    w.Form_Load();

    QStringList opened;
    // The original dialog runner is kept for restoring. The replacement records each dialog's
    // objectName and returns Rejected, so no dialog waits for input.
    auto oldExec = sourcesUi().exec;
    sourcesUi().exec = [&](QDialog &dialog) {
        opened << dialog.objectName();
        // Only the databases dialog simulates a registration. It writes the row straight into the
        // internal store, so the window's refresh after the dialog has something new to show.
        if (dialog.objectName() == QLatin1String("frmDatabases")) {
            // What registering a file leaves behind: a new Databases row.
            auto db = OpenInternalDb();
            db->execute(QStringLiteral("INSERT INTO Databases (DatabaseName, DatabaseFileSpec) VALUES (?, ?)"),
                        {QStringLiteral("Ledger"), home.file(QStringLiteral("ledger.db"))});
        }
        return int(QDialog::Rejected);
    };

    w.menus().mnuAddAccessDatabase->trigger();
    w.menus().mnuDSNPasswords->trigger();
    // The two dialogs open in the order their menu items were triggered.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("frmDatabases"), QStringLiteral("frmDatasourceNames")}));
    // Ledger can only appear if the list was read again after the dialog closed, even though the
    // dialog returned Rejected.
    EXPECT_NE(findItem(w.lstDataSources, QStringLiteral("Ledger")), nullptr);

    // Table Filters waits for a fetched table list, like the other query features.
    EXPECT_FALSE(w.menus().mnuTableFilters->isEnabled());
    w.lstDataSources->setCurrentItem(findItem(w.lstDataSources, QStringLiteral("Sample")));
    w.cmdGetTables->click();
    ASSERT_TRUE(w.menus().mnuTableFilters->isEnabled());
    w.menus().mnuTableFilters->trigger();
    // value(2) gives an empty string instead of failing if fewer than three dialogs were opened.
    EXPECT_EQ(opened.value(2), QStringLiteral("frmTableFilters"));
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(QLatin1Char('\n')).toStdString();
    // The original runner is put back so the hook does not outlive this test.
    sourcesUi().exec = oldExec;
    w.close();
}

TEST(WindowWithSources, UpperCaseListStillOpensTheSourceWithItsFilters)
{
    runState() = RunState();
    TestHome home;
    Recorder rec;
    frmMain w;
    w.Form_Load();
    {
        // An exclude filter, stored under the name the source is registered with.
        auto db = OpenInternalDb();
        // The filter row is keyed by the registered name Sample. Its text Detail keeps "Order
        // Details" out of the fetched list, while Customers stays in.
        db->execute(QStringLiteral("INSERT INTO TableFilters (DatabaseName, TableFilter) VALUES (?, ?)"),
                    {QStringLiteral("Sample"), QStringLiteral("Detail")});
    }
    QListWidgetItem *sample = findItem(w.lstDataSources, QStringLiteral("Sample"));
    ASSERT_NE(sample, nullptr);
    doubleClick(w.lstDataSources, sample);
    ASSERT_TRUE(texts(w.lstTables).contains(QStringLiteral("Customers")));
    EXPECT_FALSE(texts(w.lstTables).contains(QStringLiteral("\"Order Details\"")));

    // The Case menu changes how the lists read, not which source or filters a fetch uses.
    w.menus().mnuUpperCase->trigger();
    // After upper-casing, the list shows SAMPLE, so the item has to be found by its displayed
    // text.
    QListWidgetItem *upper = findItem(w.lstDataSources, QStringLiteral("SAMPLE"));
    ASSERT_NE(upper, nullptr);
    doubleClick(w.lstDataSources, upper);
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(QLatin1Char('\n')).toStdString();
    const QStringList tables = texts(w.lstTables);
    EXPECT_TRUE(tables.contains(QStringLiteral("CUSTOMERS"))) << tables.join(QLatin1Char(',')).toStdString();
    // The filter still applies after upper-casing; here the excluded table is checked for absence
    // in its upper-case bracketed form.
    EXPECT_FALSE(tables.contains(QStringLiteral("[ORDER DETAILS]"))) << tables.join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(w.sources()->currentSource());
    // The current source is still resolved by its registered name, not by the displayed SAMPLE.
    EXPECT_EQ(w.sources()->currentSource()->name, QStringLiteral("Sample"));

    QListWidgetItem *customers = findItem(w.lstTables, QStringLiteral("CUSTOMERS"));
    ASSERT_NE(customers, nullptr);
    doubleClick(w.lstTables, customers);
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(QLatin1Char('\n')).toStdString();
    // Field names are compared without regard to case, so the Case setting cannot fail the check.
    EXPECT_TRUE(texts(w.lstFields).contains(QStringLiteral("CustomerID"), Qt::CaseInsensitive))
        << texts(w.lstFields).join(QLatin1Char(',')).toStdString();
    w.close();
}
