// The form-field windows driven as a user would: the Form Fields dialog for a fixture table on
// SQLite, the Form Field editor with its Locked rules, the edit-form preview, revert, delete and
// the printed outputs. Modal dialogs go through a hook that records and answers, never blocks.
// Set DV_SCREENSHOT_DIR to keep PNGs of the windows.
#include "tests/main/codegen/CodegenTestSupport.h"
#include "tests/main/codegen/ui/WindowTestSupport.h"

#include "main/codegen/DatabaseRules.h"
#include "main/codegen/EditFormFieldRules.h"
#include "main/codegen/ui/HelpWindows.h"
#include "main/codegen/ui/frmDesignVBEditForm.h"
#include "main/codegen/ui/frmEditFormField.h"
#include "main/codegen/ui/frmFormField.h"
#include "platform/print/RecordingPrintSurface.h"
#include "KeptPrintSurface.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"

#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

using namespace dv;
using namespace dv::codegen;
using namespace dv::codegen::ui;
using namespace codegentest;

namespace {

using KeptSurface = testsupport::KeptPrintSurface;

// Keeps only the Text operations, in their recorded order, so indexes such as at(0) for the card
// title count printed strings and skip every other kind of operation.
QList<print::PrintOp> textOps(const QList<print::PrintOp> &ops)
{
    QList<print::PrintOp> out;
    for (const print::PrintOp &op : ops)
        if (op.kind == print::PrintOp::Kind::Text) out << op;
    return out;
}
// Collects just the strings of the text operations, for checks that ask whether a text was printed
// anywhere and ignore where.
QStringList textsOf(const QList<print::PrintOp> &ops)
{
    QStringList out;
    for (const print::PrintOp &op : textOps(ops)) out << op.text;
    return out;
}
// Counts the operations of one kind over the whole recording; the print tests use it to require
// exactly one EndDoc, that is one finished job.
int countOf(const QList<print::PrintOp> &ops, print::PrintOp::Kind kind)
{
    return int(std::count_if(ops.begin(), ops.end(), [kind](const print::PrintOp &op) { return op.kind == kind; }));
}

// Each test gets a fresh fixture database in its own Home, the stored form-field rows of Sales
// rebuilt from it, and hooks that record messages, errors, modal dialogs and print jobs instead of
// showing them.
class Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Opening for writing creates the file with zero bytes, and the unnamed QFile closes it
        // again at the end of the statement, before the connection is opened.
        QFile(home.file("fixture.sqlite")).open(QIODevice::WriteOnly);   // the driver opens existing files only
        conn = openConnection(db::fileConnectionString(home.file("fixture.sqlite")));
        for (const QString &s : FixtureSchema()) conn->execute(s);
        // Every Sales row is marked paid, which is why the preview's Paid check box is expected to
        // be checked.
        conn->execute(R"(UPDATE "Sales" SET "Paid" = 1)");
        source = std::make_unique<UserSource>(*conn, DbKind::Sqlite, "Fixture DSN", kFixtureTables);
        // The stored rows must exist before any dialog is built, because the dialogs list and edit
        // what is stored for the table.
        RefreshFormFields(*source, "Sales");
        hooks.message = [this](QWidget *, const QString &text) { messages << text; };
        hooks.standardError = [this](QWidget *, const db::Error &e) { errors << e.description(); };
        // A modal dialog that a test has not planned for is answered as Rejected at once, so a
        // test never waits on a window.
        hooks.runModal = [this](QDialog &d) { return answer ? answer(d) : int(QDialog::Rejected); };
        // Each print job gets a surface that appends to printed, so the operations can still be
        // read after the surface itself is gone.
        hooks.printSurface = [this](QWidget *, const QString &) -> std::unique_ptr<print::PrintSurface> {
            return std::make_unique<KeptSurface>(&printed);
        };
        options.widths = {4000, false};
    }
    // Any database error reported through standardError fails the test, with every description on
    // its own line.
    void TearDown() override { EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString(); }

    // Scans from row 1 because row 0 holds the headings; gives -1 when the field is not in the
    // grid.
    int gridRowOf(const frmFormField &dialog, const QString &field) const
    {
        for (int r = 1; r < dialog.grid()->rows(); ++r)
            if (dialog.grid()->textMatrix(r, frmFormField::ColField) == field) return r;
        return -1;
    }
    // Reads the store, not the grid, so it shows what OK, revert or delete really wrote; an absent
    // field gives a default row whose field is empty.
    FormFieldRow stored(const QString &field) const
    {
        for (const FormFieldRow &r : storedRows("Fixture DSN", "Sales"))
            if (r.field == field) return r;
        return {};
    }

    Home home;
    std::unique_ptr<db::Connection> conn;
    std::unique_ptr<UserSource> source;
    Hooks hooks;
    Options options;
    QStringList messages, errors;
    // Set by a test before it calls a method that opens a modal dialog; it plays the user inside
    // that dialog and returns the dialog's result code.
    std::function<int(QDialog &)> answer;
    // Accumulates the operations of every print job in the test, in order.
    QList<print::PrintOp> printed;
};

} // namespace

TEST_F(Windows, FormFieldsDialogListsTheStoredRows)
{
    frmFormField dialog(*source, "Sales", options, hooks);
    dialog.show();
    keepScreenshot(dialog, "frmFormField");
    EXPECT_EQ(dialog.windowTitle(), "Form Design for Table: Sales");
    EXPECT_EQ(dialog.findChild<QPushButton *>("cmdPreview")->text(), "Preview VB Form");
    const widgets::FlexGrid *grid = dialog.grid();
    // One heading row plus the twelve fields listed below.
    ASSERT_EQ(grid->rows(), 13);
    QStringList headings;
    for (int c = 0; c < grid->cols(); ++c) headings << grid->textMatrix(0, c);
    EXPECT_EQ(headings, (QStringList{"ID", "Field", "Database", "Table", "Lookup Field", "Lookup Table",
                                     "Object Type", "Locked", "Visible"}));
    const QStringList fields = {"SalesID", "CustomerID", "ShipperID", "RegionID", "BatchID", "FlagID",
                                "WarehouseId", "AgentId", "ID", "Paid", "Amount", "Memo"};
    // Column 1 is the Field column, so this pins both the stored rows and their order, starting
    // with SalesID in row 1.
    for (int r = 1; r < grid->rows(); ++r) EXPECT_EQ(grid->textMatrix(r, 1), fields.at(r - 1));
    EXPECT_EQ(grid->textMatrix(2, frmFormField::ColLookupTable), "Customer");
    EXPECT_EQ(grid->textMatrix(2, frmFormField::ColObjectType), "ComboBox");
    // Row 1 is SalesID, which is stored as not visible.
    EXPECT_EQ(grid->textMatrix(1, frmFormField::ColVisible), "False");

    // ID, database and table are hidden; the others follow their widest text.
    for (int c = 0; c < grid->cols(); ++c) {
        SCOPED_TRACE(c);
        // The ID, Database and Table columns still hold text but are hidden by a width of zero.
        if (c == frmFormField::ColID || c == frmFormField::ColDatabase || c == frmFormField::ColTable) {
            EXPECT_EQ(grid->colWidth(c), 0);
            continue;
        }
        int widest = 0;
        // The heading row takes part too (r starts at 0), so a short column is never narrower than
        // its heading.
        for (int r = 0; r < grid->rows(); ++r) widest = std::max(widest, grid->textWidth(grid->textMatrix(r, c)));
        EXPECT_EQ(grid->colWidth(c), GridColumnWidth(widest));
    }
    EXPECT_EQ(dialog.grid()->accessibleDescription(), "MSFlexGrid1");
    EXPECT_EQ(dialog.grid()->accessibleName(), "Form fields of the table");
    EXPECT_EQ(unnamedControls(dialog), QStringList());
}

// Each expectation goes through max(600, …), so 600 is the floor: a widest text of 100 expects 591
// and therefore 600, 0 and 50 give 600, and 600 gives 1050, 3000 gives 3250, 6000 gives 6000 while
// 9000 gives only 8000.
TEST(FormFieldGridRules, ColumnWidthRule)
{
    const struct { int widest, expected; } cases[] = {
        {0, 600}, {50, 600}, {100, 591}, {600, 1050}, {3000, 3250}, {6000, 6000}, {9000, 8000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.widest);
        EXPECT_EQ(GridColumnWidth(c.widest), std::max(600, c.expected));
    }
}

TEST(FormFieldEditRules, ObjectTypesAndLockedRules)
{
    // Both spellings of the ID suffix offer TextBox and ComboBox, whatever type is stored.
    EXPECT_EQ(ObjectTypeChoices("CustomerID", "ComboBox"), (QStringList{"TextBox", "ComboBox"}));
    EXPECT_EQ(ObjectTypeChoices("CustomerId", "TextBox"), (QStringList{"TextBox", "ComboBox"}));
    // A check box stored on an ID name stays selectable, so OK does not silently change it.
    EXPECT_EQ(ObjectTypeChoices("PaidID", "CheckBox"), (QStringList{"TextBox", "CheckBox"}));
    // Memo and the bare name ID offer TextBox and CheckBox.
    EXPECT_EQ(ObjectTypeChoices("Memo", "TextBox"), (QStringList{"TextBox", "CheckBox"}));
    EXPECT_EQ(ObjectTypeChoices("ID", "TextBox"), (QStringList{"TextBox", "CheckBox"}));

    // Only the type and the two flags decide the Locked box: these four cases are the ones the
    // editor test relies on when TextBox is chosen for a lookup field.
    EXPECT_TRUE(LockedAfterObjectTypeChoice("TextBox", true, false));
    EXPECT_FALSE(LockedAfterObjectTypeChoice("TextBox", false, false));
    EXPECT_FALSE(LockedAfterObjectTypeChoice("CheckBox", false, true));
    EXPECT_TRUE(LockedAfterObjectTypeChoice("ComboBox", true, true));

    // The refusals return the same message constants that the editor shows through the message
    // hook; a click that is allowed gives nullopt.
    EXPECT_EQ(RefusedLockedClick("TextBox", true, false), kLookupTextBoxMustBeLocked);
    EXPECT_EQ(RefusedLockedClick("CheckBox", false, true), kCheckBoxHasNoLocked);
    EXPECT_EQ(RefusedLockedClick("TextBox", false, false), std::nullopt);
    EXPECT_EQ(RefusedLockedClick("ComboBox", true, false), std::nullopt);
}

// The path of the user: a lookup ID becomes a locked text box through the editor, the grid shows
// it, and reverting brings the defaults back.
TEST_F(Windows, LookupIdToTextBoxThenRevert)
{
    frmFormField dialog(*source, "Sales", options, hooks);
    const int row = gridRowOf(dialog, "CustomerID");
    ASSERT_GT(row, 0);
    // The starting values are the opposite of the expected ones, so the test fails if the answer
    // function never runs.
    struct Seen {
        bool loaded = false, lookupTableEnabled = true, lockedAfterChoice = false, lockedAfterClick = false;
        QString lookupTable, lookupField;
        QStringList types;
    } seen;
    // Stands in for the user inside the modal editor: it reads the loaded controls, picks TextBox,
    // tries to unlock, and presses OK.
    answer = [&](QDialog &d) {
        auto &editor = static_cast<frmEditFormField &>(d);
        seen.loaded = editor.loaded();
        auto *type = d.findChild<QComboBox *>("cboFFObjectType");
        auto *locked = d.findChild<QCheckBox *>("chkFFLocked");
        auto *table = d.findChild<QComboBox *>("cboFFLookupTable");
        // A missing control ends the dialog as Rejected, so editRow reports false and the test
        // fails instead of dereferencing null.
        if (!type || !locked || !table) return int(QDialog::Rejected);
        for (int i = 0; i < type->count(); ++i) seen.types << type->itemText(i);
        seen.lookupTable = table->currentText();
        seen.lookupTableEnabled = table->isEnabled();
        seen.lookupField = d.findChild<QComboBox *>("cboFFLookupField")->currentText();
        type->setCurrentIndex(type->findText("TextBox"));
        // setCurrentIndex on its own does not emit activated, which Qt emits only for user
        // choices, so the signal is sent by hand to run the handler a real choice runs.
        emit type->activated(type->currentIndex());
        seen.lockedAfterChoice = locked->isChecked();
        locked->click();   // the user tries to unlock it
        seen.lockedAfterClick = locked->isChecked();
        keepScreenshot(d, "frmEditFormField");
        // OK closes the dialog with its result set; returning d.result() hands that code back to
        // editRow as the modal result.
        d.findChild<QPushButton *>("cmdOK")->click();
        return d.result();
    };
    // editRow gives true only when the editor was accepted.
    EXPECT_TRUE(dialog.editRow(row));
    EXPECT_TRUE(seen.loaded);
    EXPECT_EQ(seen.types, (QStringList{"TextBox", "ComboBox"}));
    EXPECT_EQ(seen.lookupTable, "Customer");
    EXPECT_FALSE(seen.lookupTableEnabled);
    EXPECT_EQ(seen.lookupField, "CustomerName");
    EXPECT_TRUE(seen.lockedAfterChoice);
    EXPECT_TRUE(seen.lockedAfterClick);
    // Only the refused click produced a message; choosing TextBox itself is silent.
    EXPECT_EQ(messages, QStringList{kLookupTextBoxMustBeLocked});

    // OK wrote the lookup text box as locked, while the lookup table and field were kept.
    EXPECT_EQ(stored("CustomerID").values,
              (FormFieldValues{"Customer", "CustomerName", "True", "True", "TextBox"}));
    EXPECT_EQ(dialog.grid()->textMatrix(row, frmFormField::ColObjectType), "TextBox");
    EXPECT_EQ(dialog.grid()->textMatrix(row, frmFormField::ColLocked), "True");

    // Revert rewrites the stored defaults and refills the grid: CustomerID goes back to an
    // unlocked ComboBox and the row count stays 13.
    dialog.revertToDefaults();
    EXPECT_EQ(stored("CustomerID").values,
              (FormFieldValues{"Customer", "CustomerName", "False", "True", "ComboBox"}));
    // The row is looked up again so the check does not depend on CustomerID keeping its place
    // after the refill.
    const int after = gridRowOf(dialog, "CustomerID");
    EXPECT_EQ(dialog.grid()->textMatrix(after, frmFormField::ColObjectType), "ComboBox");
    EXPECT_EQ(dialog.grid()->textMatrix(after, frmFormField::ColLocked), "False");
    EXPECT_EQ(dialog.grid()->rows(), 13);
}

TEST_F(Windows, CheckBoxCannotBeLockedAndCancelWritesNothing)
{
    frmFormField dialog(*source, "Sales", options, hooks);
    // Starts true so a lambda that never runs cannot pass the unchecked check.
    bool lockedAfterClick = true;
    QStringList types;
    answer = [&](QDialog &d) {
        auto *locked = d.findChild<QCheckBox *>("chkFFLocked");
        auto *type = d.findChild<QComboBox *>("cboFFObjectType");
        for (int i = 0; i < type->count(); ++i) types << type->itemText(i);
        locked->click();
        lockedAfterClick = locked->isChecked();
        d.findChild<QCheckBox *>("chkFFVisible")->click();   // then cancelled
        d.findChild<QPushButton *>("cmdCancel")->click();
        return d.result();
    };
    // Cancel makes editRow report false, and the Visible click made before it is not stored.
    EXPECT_FALSE(dialog.editRow(gridRowOf(dialog, "Paid")));
    EXPECT_EQ(types, (QStringList{"TextBox", "CheckBox"}));
    EXPECT_FALSE(lockedAfterClick);
    EXPECT_EQ(messages, QStringList{kCheckBoxHasNoLocked});
    // The stored Paid row is still an unlocked, visible check box with no lookup.
    EXPECT_EQ(stored("Paid").values, (FormFieldValues{"", "", "False", "True", "CheckBox"}));
}

TEST_F(Windows, DeleteRemovesTheRowAndSelectsTheNext)
{
    frmFormField dialog(*source, "Sales", options, hooks);
    widgets::FlexGrid *grid = dialog.grid();
    grid->setRow(gridRowOf(dialog, "Paid"));
    // The index before the delete; the selection is expected to stay on it.
    const int row = grid->row();
    dialog.deleteSelectedRow();
    EXPECT_EQ(grid->rows(), 12);
    // Twelve stored rows before, eleven after; stored() now finds no Paid row and returns an empty
    // field.
    EXPECT_EQ(storedRows("Fixture DSN", "Sales").size(), 11);
    EXPECT_EQ(stored("Paid").field, "");
    // The selection keeps its index, which now holds the row that followed Paid.
    EXPECT_EQ(grid->row(), row);
    EXPECT_EQ(grid->textMatrix(row, frmFormField::ColField), "Amount");
    // After the delete the selection spans the whole row, up to the last column.
    EXPECT_EQ(grid->selectionRange().right, frmFormField::ColumnCount - 1);
    // The last row: the selection moves up to the new last row.
    grid->setRow(grid->rows() - 1);
    // Deleting the last row, Memo, moves the selection up to the new last row, which is Amount.
    dialog.deleteSelectedRow();
    EXPECT_EQ(grid->textMatrix(grid->row(), frmFormField::ColField), "Amount");

    // The only data row is deleted from the store but stays shown.
    RefreshFormFields(*source, "Solo");
    frmFormField solo(*source, "Solo", options, hooks);
    solo.grid()->setRow(1);
    solo.deleteSelectedRow();
    // Two rows: the heading plus the deleted row, which is still displayed although the store for
    // Solo is empty.
    EXPECT_EQ(solo.grid()->rows(), 2);
    EXPECT_TRUE(storedRows("Fixture DSN", "Solo").isEmpty());
}

TEST_F(Windows, PreviewPlacesRealControlsAsTheLayoutSays)
{
    frmFormField dialog(*source, "Sales", options, hooks);
    struct Seen {
        bool ran = false;
        QStringList labels, comboItems, comboData;
        QString comboCurrent, checkCaption;
        bool checkChecked = false, checkOnLeft = false, idShown = true, geometryMatches = true;
        QStringList mismatches;
    } seen;
    answer = [&](QDialog &d) {
        // The cast fails for any other dialog, which is then rejected; seen.ran stays false and
        // the ASSERT below stops the test.
        auto *preview = qobject_cast<frmDesignVBEditForm *>(&d);
        if (!preview) return int(QDialog::Rejected);
        seen.ran = true;
        preview->show();
        keepScreenshot(d, "frmDesignVBEditForm");
        for (QLabel *l : d.findChildren<QLabel *>()) seen.labels << l->text();
        if (auto *combo = d.findChild<QComboBox *>("cboCustomerID")) {
            for (int i = 0; i < combo->count(); ++i) {
                seen.comboItems << combo->itemText(i);
                seen.comboData << combo->itemData(i).toString();
            }
            seen.comboCurrent = combo->currentText();
        }
        if (auto *check = d.findChild<QCheckBox *>("chkPaid")) {
            seen.checkCaption = check->text();
            seen.checkChecked = check->isChecked();
            // A right-to-left check box puts its box after the caption, so the caption reads on
            // the left.
            seen.checkOnLeft = check->layoutDirection() == Qt::RightToLeft;
        }
        seen.idShown = d.findChild<QWidget *>("txtSalesID") != nullptr;
        // Converts the layout's twips with the primary screen's logical DPI, so the expected
        // rectangles use the same pixel scale as the placed widgets.
        const int dpi = int(QGuiApplication::primaryScreen()->logicalDotsPerInch());
        for (const PreviewControl &c : preview->previewLayout().controls) {
            // Only check boxes and text boxes are compared; their object names are the chk or txt
            // prefix plus the column name.
            if (c.kind != PreviewKind::CheckBox && c.kind != PreviewKind::TextBox) continue;
            const QString name = (c.kind == PreviewKind::CheckBox ? "chk" : "txt") + preview->description().column(c.column).name;
            const QWidget *w = d.findChild<QWidget *>(name);
            const QRect want(widgets::twipsToPixels(c.left, dpi), widgets::twipsToPixels(c.top, dpi),
                             widgets::twipsToPixels(c.width, dpi), widgets::twipsToPixels(c.height, dpi));
            // A widget that is missing, or placed anywhere but at its layout rectangle, records
            // its name.
            if (!w || w->geometry() != want) seen.mismatches << name;
        }
        return int(QDialog::Accepted);
    };
    // preview() opens the preview as a modal dialog through the hook, so all checks happen inside
    // the answer function.
    dialog.preview();
    ASSERT_TRUE(seen.ran);
    for (const char *label : {"Customer Name", "Carrier Name", "Region Code", "Agent Id", "Amount", "Memo"})
        EXPECT_TRUE(seen.labels.contains(label)) << label;
    EXPECT_FALSE(seen.labels.contains("Sales ID")) << "the hidden ID column has no label";
    EXPECT_FALSE(seen.idShown);
    // The lookup combo lists the customer names, carries their IDs as item data, and starts on the
    // first.
    EXPECT_EQ(seen.comboItems, (QStringList{"Ann", "Bartholomew"}));
    EXPECT_EQ(seen.comboData, (QStringList{"1", "2"}));
    EXPECT_EQ(seen.comboCurrent, "Ann");
    EXPECT_EQ(seen.checkCaption, "Paid");
    EXPECT_TRUE(seen.checkChecked);
    EXPECT_TRUE(seen.checkOnLeft);
    EXPECT_EQ(seen.mismatches, QStringList());
}

TEST_F(Windows, PreviewOfALookupShownAsTextBox)
{
    // The row is changed straight in the store, without the editor, and the preview is built
    // directly instead of through a modal dialog.
    FormFieldRow row = stored("CustomerID");
    row.values.objectType = "TextBox";
    row.values.locked = "True";
    UpdateFormField(row);
    frmDesignVBEditForm preview(*source, "Sales", options, hooks);
    const auto *text = preview.findChild<QLineEdit *>("txtCustomerID");
    ASSERT_NE(text, nullptr);
    // The lookup field shown as a text box displays the looked-up name instead of the stored ID,
    // and a user cannot edit it.
    EXPECT_EQ(text->text(), "Ann") << "a lookup text box shows the lookup value";
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(preview.findChild<QComboBox *>("cboCustomerID"), nullptr);
    const auto *memo = preview.findChild<QLineEdit *>("txtMemo");
    ASSERT_NE(memo, nullptr);
    // An ordinary text box shows the stored value and stays editable.
    EXPECT_EQ(memo->text(), "x");
    EXPECT_FALSE(memo->isReadOnly());
    EXPECT_EQ(preview.windowTitle(), "Sales");
    EXPECT_EQ(unnamedControls(preview), QStringList());
}

TEST_F(Windows, PrintedCard)
{
    const FormFieldRow row = stored("CustomerID");
    frmEditFormField editor(*source, row.id, hooks);
    ASSERT_TRUE(editor.printCard());
    const QList<print::PrintOp> ops = textOps(printed);
    // One title followed by a name and a value for each of the nine fields: 1 + 2 × 9 = 19 texts.
    ASSERT_EQ(ops.size(), 19);
    EXPECT_EQ(ops.at(0).text, "FormField");
    EXPECT_EQ(ops.at(0).y, 600);
    EXPECT_EQ(ops.at(0).font.size, 14);
    EXPECT_TRUE(ops.at(0).font.italic && ops.at(0).font.underline);
    const QStringList names = {"FFID", "FFField", "FFDatabase", "FFTable", "FFLookup Field", "FFLookup Table",
                               "FFObject Type", "FFLocked", "FFVisible"};
    const QStringList values = {QString::number(row.id), "CustomerID", "Fixture DSN", "Sales", "CustomerName",
                                "Customer", "ComboBox", "False", "True"};
    const double line = ops.at(2).y - ops.at(1).y;
    EXPECT_GT(ops.at(1).y, ops.at(0).y + 3 * line) << "three empty lines after the title";
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(names.at(i).toStdString());
        // Field i is at 1 + 2i and its value right after it, so FFID and its value are at 1 and 2,
        // FFVisible and its value at 17 and 18.
        const print::PrintOp &name = ops.at(1 + 2 * i), &value = ops.at(2 + 2 * i);
        EXPECT_EQ(name.text, names.at(i));
        EXPECT_EQ(value.text, values.at(i));
        EXPECT_EQ(value.x, kCardValueX);
        EXPECT_EQ(name.y, value.y);
        // With the name's estimated width added, its end may not pass the value column and must
        // fall within 400 of it.
        EXPECT_LE(name.x + 9 * 10 * name.text.size(), kCardValueX);   // right-aligned before the value
        EXPECT_GT(name.x + 9 * 10 * name.text.size(), kCardValueX - 400);
        EXPECT_EQ(name.font.size, 9);
        EXPECT_FALSE(name.font.italic || name.font.underline);
    }
    // The whole card goes out as a single print job.
    EXPECT_EQ(countOf(printed, print::PrintOp::Kind::EndDoc), 1);
}

TEST_F(Windows, PrintedGridShowsTheVisibleColumns)
{
    frmFormField dialog(*source, "Sales", options, hooks);
    ASSERT_TRUE(dialog.printGrid());
    const QStringList texts = textsOf(printed);
    for (const char *t : {"Field", "Lookup Field", "Object Type", "CustomerID", "CustomerName", "Memo"})
        EXPECT_TRUE(texts.contains(t)) << t;
    // The Database column is hidden in the grid, so its text is left out of the printout.
    EXPECT_FALSE(texts.contains("Fixture DSN")) << "hidden columns are not printed";
    EXPECT_EQ(countOf(printed, print::PrintOp::Kind::EndDoc), 1);

    // A failing job is reported as the workbench reports printer errors.
    hooks.printSurface = [](QWidget *, const QString &) -> std::unique_ptr<print::PrintSurface> {
        auto s = std::make_unique<print::RecordingPrintSurface>();
        s->failNextJob("out of paper");
        return s;
    };
    frmFormField failing(*source, "Sales", options, hooks);
    // The failed job makes printGrid report false and goes to the message hook, not to
    // standardError, so TearDown still finds no errors.
    EXPECT_FALSE(failing.printGrid());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.at(0).startsWith("Error: 482 ")) << messages.at(0).toStdString();
}

TEST_F(Windows, HelpAndRulesWindows)
{
    // The window is owned here and deleted at the end of the test.
    std::unique_ptr<frmMessage> help(CreateFormFieldsHelp());
    EXPECT_EQ(help->windowTitle(), "Message");
    EXPECT_EQ(help->findChild<QGroupBox *>()->title(), "Form Fields");
    const auto *text = help->findChild<QPlainTextEdit *>("txtMessage");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(text->toPlainText().startsWith("What are Form Fields?"));
    EXPECT_EQ(help->findChild<QPushButton *>("cmdClose")->text(), "&Close");
    EXPECT_EQ(unnamedControls(*help), QStringList());
    help->show();
    keepScreenshot(*help, "frmMessage");

    frmDatabaseRules rules;
    EXPECT_EQ(rules.windowTitle(), "Database Design Requirements for Proper Code Generation");
    // The labels show exactly the texts the rules functions return.
    EXPECT_EQ(rules.findChild<QLabel *>("lblRules")->text(), DatabaseRulesText());
    EXPECT_EQ(rules.findChild<QLabel *>("lblObjects")->text(), ObjectsCreatedText());
    EXPECT_EQ(rules.findChild<QLabel *>("lblRulesHeading")->text(), "Database Rules To Follow for Proper Code Generation");
    EXPECT_EQ(rules.findChild<QLabel *>("lblObjectsHeading")->text(),
              "How Objects are Created based on Characteristics of your Database and Data");
    rules.show();
    keepScreenshot(rules, "frmDatabaseRules");
}

// Each box of the Form Field dialog is announced by the label a sighted user reads beside it.
TEST_F(Windows, FormFieldBoxesAreAnnouncedByTheirLabels)
{
    // Any stored row serves, as the test only looks at the editor's controls.
    const FormFieldRow row = stored("CustomerID");
    frmEditFormField editor(*source, row.id, hooks);
    const struct {
        const char *box;
        const char *name;
    } cases[] = {
        {"txtFFID", "ID"},           {"txtFFField", "Field"},           {"txtFFDatabase", "Database"},
        {"txtFFTable", "Table"},     {"cboFFObjectType", "Object Type"}, {"cboFFLookupTable", "Lookup Table"},
        {"cboFFLookupField", "Lookup Field"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        QWidget *box = editor.findChild<QWidget *>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        // A screen reader announces the box by the same words as the label beside it.
        EXPECT_EQ(box->accessibleName(), QString::fromLatin1(c.name));
        const QList<QLabel *> labels = editor.findChildren<QLabel *>();
        // Exactly one label names the box as its buddy, so the label is tied to this box and to no
        // other.
        const auto tied = std::count_if(labels.begin(), labels.end(), [&](QLabel *l) { return l->buddy() == box; });
        EXPECT_EQ(tied, 1);
    }
}
