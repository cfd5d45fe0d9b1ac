// Database > Database Has Changed from the main window on the sample database: the reverts
// throw away the form-field rows of the selected table or of the whole source and build
// them again from the schema; rows of other sources stay. Also the VB routine items, which
// refresh the same rows before they generate.
#include "main/store/InternalDb.h"
#include "main/store/RunState.h"
#include "main/sources/ui/Sources.h"
#include "apps/dorvane/frmMain.h"
#include "platform/dataaccess/Db.h"
#include "ListDriving.h"
#include "TestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace dv;
using codegen::RoutineKind;

namespace {

// FFField of the rows filed under the source and table, sorted.
QStringList formFields(const QString &database, const QString &table)
{
    auto db = OpenInternalDb();
    auto rs = db->query("SELECT FFField FROM FormField WHERE FFDatabase = ? AND FFTable = ? ORDER BY FFField",
                        {database, table});
    QStringList out;
    for (; !rs->eof(); rs->moveNext())
        out << rs->value(0).str();
    rs->close();
    CloseInternalDb(db);
    return out;
}

void addRow(const QString &database, const QString &table, const QString &field)
{
    auto db = OpenInternalDb();
    db->execute("INSERT INTO FormField (FFDatabase, FFTable, FFField) VALUES (?, ?, ?)", {database, table, field});
    CloseInternalDb(db);
}

// A table added to the user's copy of the sample database.
void addTable(const QString &file, const QString &create)
{
    db::Connection conn;
    conn.setConnectionString(db::fileConnectionString(file));
    conn.open();
    conn.execute(create);
    conn.close();
}

class RevertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runState() = RunState();
        runState().gErrorTrapOn = true;
        window.Form_Load();
    }
    void TearDown() override { window.close(); }
    void openSample()
    {
        QListWidgetItem *sample = findItem(window.lstDataSources, "Sample");
        ASSERT_NE(sample, nullptr);
        doubleClick(window.lstDataSources, sample);
        ASSERT_TRUE(rec.errors.isEmpty()) << rec.errors.join(QLatin1Char('\n')).toStdString();
        ASSERT_GT(window.lstTables->count(), 2);
    }
    QStringList sortedFieldsOf(const QString &table)
    {
        doubleClick(window.lstTables, findItem(window.lstTables, table));
        QStringList fields;
        for (int i = 0; i < window.lstFields->count(); ++i)
            fields << window.lstFields->item(i)->text();
        fields.sort();
        return fields;
    }

    TestHome home;
    Recorder rec;
    frmMain window;
};

} // namespace

TEST_F(RevertTest, WithoutDataSourceOrTableTheUserIsToldWhatToSelect)
{
    window.menus().mnuRevertTable->trigger();
    window.menus().mnuRevertDatabase->trigger();
    EXPECT_EQ(rec.messages, (QStringList{"Select Data Source Name (Database) first",
                                         "Select Data Source Name (Database) first"}));
    rec.messages.clear();
    openSample();
    window.lstTables->clearSelection();
    window.lstTables->setCurrentItem(nullptr);
    window.menus().mnuRevertTable->trigger();
    EXPECT_EQ(rec.messages, QStringList{"Select a Table first"});
}

TEST_F(RevertTest, SelectedTableGetsFreshRowsAndLosesStaleOnes)
{
    openSample();
    const QStringList columns = sortedFieldsOf("Customers");
    ASSERT_FALSE(columns.isEmpty());
    addRow("Sample", "Customers", "DroppedColumn");
    addRow("Sample", "Employees", "DroppedColumn");

    window.menus().mnuRevertTable->trigger();
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(formFields("Sample", "Customers"), columns);
    // Only the selected table was touched.
    EXPECT_EQ(formFields("Sample", "Employees"), QStringList{"DroppedColumn"});
}

TEST_F(RevertTest, EntireDatabaseRebuildsEveryListedTableAndSparesOtherSources)
{
    openSample();
    QStringList tables;
    for (int i = 0; i < window.lstTables->count(); ++i)
        tables << window.lstTables->item(i)->text();
    addRow("Sample", "Customers", "DroppedColumn");
    addRow("Other", "Customers", "Kept");

    window.menus().mnuRevertDatabase->trigger();
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(formFields("Other", "Customers"), QStringList{"Kept"});
    EXPECT_FALSE(formFields("Sample", "Customers").contains("DroppedColumn"));
    EXPECT_EQ(formFields("Sample", "Customers"), sortedFieldsOf("Customers"));
    for (const QString &t : tables)
        EXPECT_FALSE(formFields("Sample", t).isEmpty()) << t.toStdString();
}

// VB > Generate VB Code Functions: a table and a field must be chosen; the text replaces the SQL
// box (in a new query when the box held one) and goes onto the clipboard; a reserved column name
// stops every item but Select By Description.
TEST_F(RevertTest, VbRoutineItemsFillTheSqlBoxAndTheClipboard)
{
    addTable(home.file("Sample.db"), "CREATE TABLE Shift (ShiftID INTEGER PRIMARY KEY, ShiftName VARCHAR(20), Zone VARCHAR(10))");
    openSample();
    window.lstTables->clearSelection();
    window.lstTables->setCurrentItem(nullptr);
    window.menus().vbRoutine(RoutineKind::Insert)->trigger();
    EXPECT_EQ(rec.messages, QStringList{"Select a table first"});
    rec.messages.clear();

    ASSERT_FALSE(sortedFieldsOf("Customers").isEmpty());
    window.lstFields->clearSelection();
    window.lstFields->setCurrentItem(nullptr);
    window.menus().vbRoutine(RoutineKind::Insert)->trigger();
    EXPECT_EQ(rec.messages, QStringList{"Select a field first"});
    rec.messages.clear();

    window.lstFields->setCurrentItem(window.lstFields->item(0));
    window.txtSQL->setPlainText("SELECT 1");
    const QString numberBefore = window.lblQueryNumber->text();
    window.menus().vbRoutine(RoutineKind::Insert)->trigger();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join('\n').toStdString();
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join('\n').toStdString();
    const QString text = window.txtSQL->toPlainText();
    EXPECT_TRUE(text.contains("INSERT INTO Customers")) << text.toStdString();
    EXPECT_NE(window.lblQueryNumber->text(), numberBefore) << "the old query keeps its number";
    const QString clip = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(clip.contains("\r\n"));
    EXPECT_EQ(QString(clip).replace("\r\n", "\n"), text);
    EXPECT_EQ(formFields("Sample", "Customers"), sortedFieldsOf("Customers")) << "refreshed first";

    // Shift (added to this copy of the sample) has a column Zone: refused by the rules check,
    // except for Select By Description.
    ASSERT_FALSE(sortedFieldsOf("Shift").isEmpty());
    window.lstFields->setCurrentItem(window.lstFields->item(0));
    window.menus().vbRoutine(RoutineKind::Select)->trigger();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages.first().contains("\"Zone\" in table: \"Shift\" has an invalid name"))
        << rec.messages.first().toStdString();
    EXPECT_TRUE(window.txtSQL->toPlainText().isEmpty());
    rec.messages.clear();
    window.menus().vbRoutine(RoutineKind::SelectByDescription)->trigger();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join('\n').toStdString();
    EXPECT_TRUE(window.txtSQL->toPlainText().contains("Shift")) << window.txtSQL->toPlainText().toStdString();

    // The sample's own tables all pass: Employees keeps its password in UserPassword.
    window.txtSQL->clear();
    ASSERT_TRUE(sortedFieldsOf("Employees").contains("UserPassword"));
    window.lstFields->setCurrentItem(window.lstFields->item(0));
    window.menus().vbRoutine(RoutineKind::Update)->trigger();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join('\n').toStdString();
    EXPECT_TRUE(window.txtSQL->toPlainText().contains("UserPassword")) << window.txtSQL->toPlainText().toStdString();
}
