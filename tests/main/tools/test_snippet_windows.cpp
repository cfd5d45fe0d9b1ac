// The snippet library windows on a real temporary store, driven through their controls
// (offscreen). Edit dialogs are answered through the window's dialog hook, never by a nested
// event loop; the hook only acts, the checks follow it.
#include "main/service/Messages.h"
#include "main/store/ErrorReport.h"
#include "main/store/InternalDb.h"
#include "main/store/Module1.h"
#include "main/tools/ui/frmEditSnippet.h"
#include "main/tools/ui/frmSnippetList.h"
#include "platform/print/RecordingPrintSurface.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace dv;
using namespace dv::tools;
using dv::print::PrintOp;
using dv::print::RecordingPrintSurface;

namespace {

// What the dialog hook saw when a dialog was shown.
struct SeenDialog {
    QString name, caption;
    // Whether the dialog was opened for adding rather than editing.
    bool addMode = false;
    // Box contents when the hook ran, before any answer changed them.
    QString nameText, text;
};

// Each test gets its own DORVANE_HOME and sends user messages to a Recorder; any standard error
// recorded during a test fails it in TearDown, so error paths inside the windows cannot pass
// unnoticed.
class SnippetWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("DORVANE_HOME", home.path().toUtf8());
        previousMessages = setUserMessages(&recorder);
    }
    void TearDown() override
    {
        // setUserMessages returned the sink in place before SetUp; restoring it here keeps later
        // tests off this fixture's recorder.
        setUserMessages(previousMessages);
        qunsetenv("DORVANE_HOME");
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }

    // Every openStore call opens a new store, printing runs the job on the recording surface and
    // keeps the string it returns (empty in each print test here), URLs are recorded instead of
    // opened, and dialogs go to the hook.
    SnippetServices services()
    {
        SnippetServices s;
        s.openStore = [] { return OpenInternalDb(); };
        s.print = [this](const QString &, const SnippetServices::PrintJob &job) { printOutcome = job(surface); };
        s.openUrl = [this](const QString &url) { urls << url; return true; };
        // Records the dialog as opened, then runs answer; with no answer set the hook only
        // records.
        s.showDialog = [this](frmEditSnippet &d) {
            seen.append({d.objectName(), d.windowTitle(), d.addMode(), d.txtName->text(), d.txtText->toPlainText()});
            if (answer)
                answer(d);
        };
        return s;
    }

    // Replaces a library's content with `names` (text "Body of " + name).
    void fill(SnippetKind kind, const QStringList &names)
    {
        const SnippetLibrary &l = Library(kind);
        auto db = OpenInternalDb();
        db->execute("DELETE FROM " + l.table);
        db->execute("BEGIN");
        for (const QString &n : names)
            db->execute(InsertStatement(l), {n, "Body of " + n});
        db->execute("COMMIT");
    }

    // Reads back through the list query, so the 500 limit and the member's ordering apply; Null
    // shows as "<Null>" so a stored Null and an empty string stay distinguishable.
    QList<QStringList> stored(SnippetKind kind)
    {
        const SnippetLibrary &l = Library(kind);
        QList<QStringList> rows;
        auto db = OpenInternalDb();
        for (auto rs = db->query(ListQuery(l)); !rs->eof(); rs->moveNext())
            rows.append({rs->value(1).isNull ? "<Null>" : rs->value(1).text,
                         rs->value(2).isNull ? "<Null>" : rs->value(2).text});
        return rows;
    }

    // Skips row 0, the heading row.
    static QStringList column(const widgets::FlexGrid *g, int c)
    {
        QStringList cells;
        for (int r = 1; r < g->rows(); ++r)
            cells << g->textMatrix(r, c);
        return cells;
    }

    QTemporaryDir home;
    RecordingPrintSurface surface;
    QString printOutcome = "not printed";
    QStringList urls, errors, messages;
    QList<SeenDialog> seen;
    std::function<void(frmEditSnippet &)> answer;
    // Standard errors and plain messages land in the lists above instead of message boxes.
    struct Recorder : UserMessages {
        explicit Recorder(SnippetWindows &t) : t(t) {}
        void standardError(long n, const QString &d) override { t.errors << StandardErrorText(n, d); }
        void message(const QString &text) override { t.messages << text; }
        // Each question is recorded and answered No, so a window that asked before acting would
        // leave a message and not act.
        bool askYesNo(const QString &text) override { t.messages << text; return false; }
        SnippetWindows &t;
    } recorder{*this};
    UserMessages *previousMessages = nullptr;
};

// Three-digit counter, highest first, e.g. names("Entry", 3) gives Entry003, Entry002, Entry001; a
// name-ordered list then starts with the last one entered, an entry-ordered list with the first.
QStringList names(const QString &prefix, int count)
{
    QStringList n;
    for (int i = count; i > 0; --i)   // entered in descending order
        n << QString("%1%2").arg(prefix).arg(i, 3, 10, QChar('0'));
    return n;
}

} // namespace

// For each member, checks the list window's object name, caption and buttons, then an edit dialog
// built on that list for its names, labels and boxes; Copy and Google exist only where the case
// says.
TEST_F(SnippetWindows, EachMemberCarriesItsNamesButtonsAndBoxes)
{
    struct Case {
        SnippetKind kind;
        const char *form, *caption, *editForm, *editCaption, *nameBox, *textBox, *nameLabel, *textLabel;
        bool copy, google;
    };
    const Case cases[] = {
        {SnippetKind::SQLSyntax, "frmSQLSyntax", "SQLSyntax", "frmEditSQLSyntax", "SQL Syntax", "txtSQLSyntaxName",
         "txtSQLSyntaxText", "SQL Keyword", "SQL Syntax", false, false},
        {SnippetKind::VBLibraryRoutine, "frmVBLibraryRoutine", "VBLibrary Routine", "frmEditVBLibraryRoutine",
         "VB Library Routine", "txtVBLibraryRoutineName", "txtVBLibraryRoutineText", "VB Library Routine Name",
         "VB Code", true, false},
        {SnippetKind::MyVBRoutine, "frmMyVBRoutine", "My VBRoutine", "frmEditMyVBRoutine", "My VB Routine",
         "txtMyVBRoutineName", "txtMyVBRoutineVBCode", "VB Routine Name", "VB Code", true, false},
        {SnippetKind::WinAPIDeclare, "frmWinAPIDeclare", "Win32 API Declare", "frmEditWinAPIDeclare",
         "Win APIDeclare", "txtWinAPIDeclareName", "txtWinAPIDeclareVBCode", "Win APIDeclare Name",
         "Win APIDeclare VBCode", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        // One entry keeps Form_Load from opening Add on an empty library.
        fill(c.kind, {"One"});
        frmSnippetList list(c.kind, services());
        list.Form_Load();
        EXPECT_EQ(list.objectName(), c.form);
        EXPECT_EQ(list.windowTitle(), c.caption);
        for (const char *b : {"cmdAdd", "cmdDelete", "cmdClose", "cmdPrint"})
            EXPECT_NE(list.findChild<QPushButton *>(b), nullptr) << b;
        EXPECT_EQ(list.findChild<QPushButton *>("cmdCopy") != nullptr, c.copy);
        EXPECT_EQ(list.findChild<QPushButton *>("cmdGoogle") != nullptr, c.google);
        EXPECT_EQ(list.MSFlexGrid1->accessibleName(), "Library entries");
        EXPECT_EQ(list.MSFlexGrid1->accessibleDescription(), "MSFlexGrid1");

        frmEditSnippet dialog(list, true);
        EXPECT_EQ(dialog.objectName(), c.editForm);
        EXPECT_EQ(dialog.windowTitle(), c.editCaption);
        auto *name = dialog.findChild<QLineEdit *>(c.nameBox);
        auto *text = dialog.findChild<QPlainTextEdit *>(c.textBox);
        ASSERT_NE(name, nullptr);
        ASSERT_NE(text, nullptr);
        // Heard by their labels; found by their object names.
        EXPECT_EQ(name->accessibleName(), QString(c.nameLabel).remove(':').trimmed());
        EXPECT_EQ(name->accessibleDescription(), c.nameBox);
        EXPECT_EQ(text->accessibleName(), c.textLabel);
        EXPECT_EQ(text->accessibleDescription(), c.textBox);
        EXPECT_EQ(dialog.lblName->text(), c.nameLabel);
        EXPECT_EQ(dialog.lblText->text(), c.textLabel);
        // "lbl" plus the box name after its "txt" prefix, e.g. txtSQLSyntaxName gives
        // lblSQLSyntaxName.
        EXPECT_EQ(dialog.lblName->objectName(), QString("lbl") + QString(c.nameBox).mid(3));
        EXPECT_EQ(dialog.findChild<QPushButton *>("cmdGoogle") != nullptr, c.google);
        for (const char *b : {"cmdOK", "cmdCancel", "cmdPrint", "cmdCopy"})
            EXPECT_NE(dialog.findChild<QPushButton *>(b), nullptr) << b;
    }
}

TEST_F(SnippetWindows, ListsShowAtMost500EntriesExceptTheWin32Api)
{
    for (SnippetKind kind : AllLibraries()) {
        const SnippetLibrary &l = Library(kind);
        SCOPED_TRACE(l.listForm.toStdString());
        fill(kind, names("Entry", 501));
        frmSnippetList list(kind, services());
        list.Form_Load();
        const widgets::FlexGrid *g = list.MSFlexGrid1;
        // rows() counts the heading row, hence the minus one.
        EXPECT_EQ(g->rows() - 1, kind == SnippetKind::WinAPIDeclare ? 501 : 500);
        // Key, name and text, in the store's column order.
        EXPECT_EQ(g->cols(), 3);
        EXPECT_EQ(g->textMatrix(0, 1), PutSpacesInLabels(l.nameColumn));
        // Ordered members start with the smallest name, the others with the first entered.
        EXPECT_EQ(g->textMatrix(1, 1), l.orderedByName ? "Entry001" : "Entry501");
        EXPECT_TRUE(seen.isEmpty());   // a full library does not open Add
    }
}

// Each column's width is either the member's fixed width or, for -1, ColumnWidth of the widest
// text in that column, heading included, under the member's cap; 0 hides a column, as the print
// tests show for the key column and the SQL text column.
TEST_F(SnippetWindows, ColumnWidthsFollowTheRuleThenTheMembersFixedWidths)
{
    struct Case {
        SnippetKind kind;
        int w0, w1, w2;      // -1: the rule's width
        int windowTwips;     // grid width + 2 x 500
    };
    const Case cases[] = {
        {SnippetKind::SQLSyntax, 0, 6000, 0, 7000},
        {SnippetKind::VBLibraryRoutine, 0, 7000, 0, 7000},
        {SnippetKind::MyVBRoutine, 0, 6000, -1, 7000},
        {SnippetKind::WinAPIDeclare, 0, -1, -1, 12900},
    };
    for (const Case &c : cases) {
        const SnippetLibrary &l = Library(c.kind);
        SCOPED_TRACE(l.listForm.toStdString());
        fill(c.kind, {"Short", "A rather longer name"});
        frmSnippetList list(c.kind, services());
        list.Form_Load();
        const widgets::FlexGrid *g = list.MSFlexGrid1;
        const int widths[] = {c.w0, c.w1, c.w2};
        for (int col = 0; col < 3; ++col) {
            double widest = 0;
            // Starts at row 0 so the heading's width counts toward the widest text.
            for (int r = 0; r < g->rows(); ++r)
                widest = std::max<double>(widest, g->textWidth(g->textMatrix(r, col)));
            const int expected = widths[col] >= 0 ? widths[col] : int(ColumnWidth(widest, l.widthCap));
            EXPECT_EQ(g->colWidth(col), expected) << "column " << col;
        }
        // The window width is in pixels, so the comparison allows 15 twips for the conversion.
        EXPECT_NEAR(widgets::pixelsToTwips(list.width()), c.windowTwips, 15);
    }
}

// Form_Load opens Add by itself on an empty library; cancelling leaves only the heading row, whose
// first cell shows the count, and stores nothing.
TEST_F(SnippetWindows, EmptyLibraryOpensAddAndCancelLeavesZeroRecords)
{
    fill(SnippetKind::MyVBRoutine, {});
    frmSnippetList list(SnippetKind::MyVBRoutine, services());
    answer = [](frmEditSnippet &d) { d.cmdCancel->click(); };
    list.Form_Load();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].name, "frmEditMyVBRoutine");
    EXPECT_TRUE(seen[0].addMode);
    EXPECT_TRUE(seen[0].nameText.isEmpty());
    EXPECT_EQ(list.MSFlexGrid1->rows(), 1);
    EXPECT_EQ(list.MSFlexGrid1->textMatrix(0, 0), "0 Records");
    EXPECT_GT(list.MSFlexGrid1->colWidth(0), 0);   // readable, not hidden as a key column
    EXPECT_TRUE(stored(SnippetKind::MyVBRoutine).isEmpty());
}

// Walks one member through Add, Add, Edit and two Deletes, checking grid and store after each
// step; the hook answers every dialog inside the call that opened it.
TEST_F(SnippetWindows, AddEditDeleteRoundTripThroughTheDialogs)
{
    fill(SnippetKind::MyVBRoutine, {});
    frmSnippetList list(SnippetKind::MyVBRoutine, services());
    const QString name = "O'Neil's \"Helper\"";
    answer = [&](frmEditSnippet &d) {
        // The padding on the name and the leading newline on the text show that MyVBRoutine trims
        // both on OK while the quotes pass through untouched.
        d.txtName->setText("  " + name + "  ");
        d.txtText->setPlainText("\n  Dim s As String ' it's\n");
        d.cmdOK->click();
    };
    list.Form_Load();   // empty: straight into Add
    const widgets::FlexGrid *g = list.MSFlexGrid1;
    ASSERT_EQ(g->rows(), 2);
    EXPECT_EQ(g->textMatrix(0, 1), "My VBRoutine Name");
    EXPECT_EQ(g->textMatrix(1, 1), name);   // trimmed, quotes unchanged
    EXPECT_EQ(stored(SnippetKind::MyVBRoutine), (QList<QStringList>{{name, "Dim s As String ' it's"}}));

    // A second entry is appended at the bottom, with the key the store gave it.
    answer = [](frmEditSnippet &d) {
        d.txtName->setText("Another");
        d.cmdOK->click();
    };
    list.cmdAdd->click();
    ASSERT_EQ(g->rows(), 3);
    EXPECT_EQ(g->textMatrix(2, 1), "Another");
    // mKey holds the key of the last added entry, which the new row's key column also shows.
    EXPECT_EQ(g->textMatrix(2, 0).toLongLong(), list.mKey);
    // No text was typed, so Null is stored.
    EXPECT_EQ(stored(SnippetKind::MyVBRoutine).last(), (QStringList{"Another", "<Null>"}));

    // Double-click on the first row edits it; the dialog shows what is stored.
    list.MSFlexGrid1->setRow(1);
    answer = [](frmEditSnippet &d) {
        d.txtName->setText("Renamed");
        d.txtText->setPlainText("   ");
        d.cmdOK->click();
    };
    list.MSFlexGrid1_DblClick();
    // seen[0] and seen[1] are the two Add dialogs; seen[2] is this edit.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_FALSE(seen[2].addMode);
    EXPECT_EQ(seen[2].nameText, name);
    EXPECT_EQ(seen[2].text, "Dim s As String ' it's");
    EXPECT_EQ(g->textMatrix(1, 1), "Renamed");
    // A blank text becomes Null in the store and an empty cell in the grid.
    EXPECT_EQ(g->textMatrix(1, 2), "");
    EXPECT_EQ(stored(SnippetKind::MyVBRoutine).first(), (QStringList{"Renamed", "<Null>"}));

    // Delete asks nothing; deleting the last entry leaves just the header row.
    list.MSFlexGrid1->setRow(1);
    list.cmdDelete->click();
    ASSERT_EQ(g->rows(), 2);
    EXPECT_EQ(g->textMatrix(1, 1), "Another");
    // The Delete key goes to the grid's focused child if it has one, otherwise to the grid, and
    // removes the selected row just as the button does.
    QTest::keyClick(list.MSFlexGrid1->focusWidget() ? list.MSFlexGrid1->focusWidget() : list.MSFlexGrid1,
                    Qt::Key_Delete);
    EXPECT_EQ(g->rows(), 1);
    EXPECT_TRUE(stored(SnippetKind::MyVBRoutine).isEmpty());
    // Since every question is answered No, an empty list with both entries gone shows that no
    // confirmation was asked.
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    // Reopened, the list shows the stored entries again (none) and offers Add.
    seen.clear();
    answer = nullptr;
    // A new window on the now empty library opens Add again; the hook records it without
    // answering.
    frmSnippetList again(SnippetKind::MyVBRoutine, services());
    again.Form_Load();
    EXPECT_EQ(seen.size(), 1);
}

// Row 0 is the heading: neither double-click nor Delete opens a dialog, removes a grid row or
// touches the store.
TEST_F(SnippetWindows, HeaderRowIgnoresDoubleClickAndDelete)
{
    fill(SnippetKind::SQLSyntax, {"SELECT", "WHERE"});
    frmSnippetList list(SnippetKind::SQLSyntax, services());
    list.Form_Load();
    list.MSFlexGrid1->setRow(0);
    list.MSFlexGrid1_DblClick();
    list.cmdDelete->click();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(list.MSFlexGrid1->rows(), 3);
    EXPECT_EQ(stored(SnippetKind::SQLSyntax).size(), 2);
}

// VBLibraryRoutine is not editable: its boxes are read-only, typed keys change nothing, and OK
// writes back the unchanged values instead of refusing.
TEST_F(SnippetWindows, VbCodeLibraryBoxesAreReadOnlyButOkStillSaves)
{
    fill(SnippetKind::VBLibraryRoutine, {"FileExists"});
    frmSnippetList list(SnippetKind::VBLibraryRoutine, services());
    list.Form_Load();
    list.MSFlexGrid1->setRow(1);
    // Start false so the read-only checks fail if the hook never runs.
    bool nameReadOnly = false, textReadOnly = false;
    QString nameAfterTyping, textAfterTyping;
    answer = [&](frmEditSnippet &d) {
        nameReadOnly = d.txtName->isReadOnly();
        textReadOnly = d.txtText->isReadOnly();
        QTest::keyClicks(d.txtName, "xyz");
        QTest::keyClicks(d.txtText, "xyz");
        nameAfterTyping = d.txtName->text();
        textAfterTyping = d.txtText->toPlainText();
        d.cmdOK->click();
    };
    list.MSFlexGrid1_DblClick();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(nameReadOnly);
    EXPECT_TRUE(textReadOnly);
    EXPECT_EQ(nameAfterTyping, "FileExists");
    EXPECT_EQ(textAfterTyping, "Body of FileExists");
    EXPECT_EQ(stored(SnippetKind::VBLibraryRoutine), (QList<QStringList>{{"FileExists", "Body of FileExists"}}));

    // Add on the read-only library stores an empty entry (Null, Null) and appends it.
    answer = [](frmEditSnippet &d) { d.cmdOK->click(); };
    // The untouched dialog holds blanks, saved as Null; the Null-named entry is expected first in
    // this name-ordered list.
    list.cmdAdd->click();
    EXPECT_EQ(list.MSFlexGrid1->rows(), 3);
    EXPECT_EQ(stored(SnippetKind::VBLibraryRoutine).first(), (QStringList{"<Null>", "<Null>"}));
}

// Prints the title, the headings of the visible columns, then each entry's visible cells on one
// line; the key column, width 0, prints nothing.
TEST_F(SnippetWindows, ListPrintShowsTitleHeadingsAndVisibleColumnsOnly)
{
    fill(SnippetKind::MyVBRoutine, {"Alpha", "Beta"});
    frmSnippetList list(SnippetKind::MyVBRoutine, services());
    list.Form_Load();
    list.cmdPrint->click();
    EXPECT_EQ(printOutcome, "");
    // The key column is hidden; the text column keeps its rule width in this member.
    EXPECT_EQ(surface.printedTexts(),
              (QStringList{"MyVBRoutine", "My VBRoutine Name", "My VBRoutine VBCode", "Alpha", "Body of Alpha", "Beta",
                           "Body of Beta"}));
    const QList<PrintOp> ops = surface.textOperations();
    // ops[0] is the title, ops[1] and ops[2] the headings, ops[3] and ops[4] Alpha's name and
    // text, ops[5] Beta's name.
    EXPECT_EQ(ops[0].font, (print::PrintFont{"Times New Roman", 10, true, true, true}));
    EXPECT_EQ(ops[0].x, 0);
    EXPECT_TRUE(ops[1].font.bold && ops[1].font.underline);
    EXPECT_EQ(ops[1].font.size, 8);
    EXPECT_FALSE(ops[3].font.bold);
    EXPECT_EQ(ops[3].x, 0);
    EXPECT_GT(ops[4].x, 0);                    // the second column starts after the first
    EXPECT_EQ(ops[4].y, ops[3].y);             // one line per entry
    EXPECT_GT(ops[5].y, ops[3].y);
    EXPECT_EQ(surface.count(PrintOp::Kind::EndDoc), 1);
    EXPECT_EQ(surface.orientation(), print::Orientation::Portrait);

    // The SQL syntax list prints names only (key and text columns are hidden).
    surface.clear();
    // SQLSyntax hides key and text, so only the title, the name heading and the names print.
    fill(SnippetKind::SQLSyntax, {"SELECT"});
    frmSnippetList sql(SnippetKind::SQLSyntax, services());
    sql.Form_Load();
    sql.cmdPrint->click();
    EXPECT_EQ(surface.printedTexts(), (QStringList{"SQLSyntax", "SQLSyntax Name", "SELECT"}));
}

// 200 Win32 entries, with no 500 limit, take more than one page: a NewPage is issued, the heading
// appears once, each entry prints once and no text lies below the page height.
TEST_F(SnippetWindows, LongListPrintBreaksPagesWithoutRepeatingTheHeadings)
{
    fill(SnippetKind::WinAPIDeclare, names("Fn", 200));
    frmSnippetList list(SnippetKind::WinAPIDeclare, services());
    list.Form_Load();
    list.cmdPrint->click();
    EXPECT_EQ(printOutcome, "");
    EXPECT_GT(surface.count(PrintOp::Kind::NewPage), 0);
    EXPECT_EQ(surface.printedTexts().count("Win APIDeclare Name"), 1);
    EXPECT_EQ(surface.printedTexts().count("Fn001"), 1);
    EXPECT_EQ(surface.printedTexts().count("Fn200"), 1);
    for (const PrintOp &op : surface.textOperations())
        EXPECT_LE(op.y, surface.pageHeight());
}

TEST_F(SnippetWindows, DialogPrintMirrorsTheFormWithCaptionsBesideTheBoxes)
{
    fill(SnippetKind::SQLSyntax, {"SELECT"});
    frmSnippetList list(SnippetKind::SQLSyntax, services());
    list.Form_Load();
    list.MSFlexGrid1->setRow(1);
    // Prints edited text, then cancels: the printout shows the edit while the store keeps the old
    // text.
    answer = [](frmEditSnippet &d) {
        d.txtText->setPlainText("SELECT a\nFROM b");
        d.cmdPrint->click();
        d.cmdCancel->click();
    };
    list.MSFlexGrid1_DblClick();
    EXPECT_EQ(printOutcome, "");
    EXPECT_EQ(surface.printedTexts(),
              (QStringList{"SQLSyntax", "SQL Keyword:", "SELECT", "SQL Syntax:", "SELECT a", "FROM b"}));
    const QList<PrintOp> ops = surface.textOperations();
    // The title's position and font are pinned exactly; the rest are checked only against each
    // other.
    EXPECT_EQ(ops[0].x, 700);
    EXPECT_EQ(ops[0].y, 600);
    EXPECT_EQ(ops[0].font.size, 14);
    EXPECT_TRUE(ops[0].font.underline && ops[0].font.italic);
    EXPECT_EQ(ops[1].font.size, 9);
    EXPECT_LT(ops[1].x + surface.textWidth("SQL Keyword:"), ops[2].x);   // caption left of its box
    EXPECT_EQ(ops[1].y, ops[2].y);
    EXPECT_GT(ops[3].y, ops[2].y);                                         // text box below the name box
    EXPECT_EQ(ops[4].x, ops[5].x);
    EXPECT_GT(ops[5].y, ops[4].y);
    // Cancel stored nothing.
    EXPECT_EQ(stored(SnippetKind::SQLSyntax), (QList<QStringList>{{"SELECT", "Body of SELECT"}}));
}

// Names sort ignoring case, Google searches the selected name, type-ahead scrolls the first
// matching name to the top, and the dialog's Google searches its name box or opens the start page
// when it is blank.
TEST_F(SnippetWindows, Win32ApiGoogleAndTypeAhead)
{
    // Enough names below the S entries that the grid can scroll them to the top.
    fill(SnippetKind::WinAPIDeclare, QStringList{"Beep", "GetTickCount", "sleep", "SendMessage", "A&B"} + names("Zz", 40));
    frmSnippetList list(SnippetKind::WinAPIDeclare, services());
    // The height is set before Form_Load and the window is shown so the grid has real geometry and
    // can scroll.
    list.resize(list.width(), 200);
    list.Form_Load();
    list.show();
    const widgets::FlexGrid *g = list.MSFlexGrid1;
    EXPECT_EQ(column(g, 1).mid(0, 6), (QStringList{"A&B", "Beep", "GetTickCount", "SendMessage", "sleep", "Zz001"}));   // case ignored

    // Row 4 is SendMessage in the sorted list, the first URL expected.
    list.MSFlexGrid1->setRow(4);
    list.cmdGoogle->click();
    list.MSFlexGrid1_KeyPress("s");
    EXPECT_EQ(g->topRow(), 4);   // first name starting with S or s
    // '%' is neither letter nor digit, so the top row stays at 4.
    list.MSFlexGrid1_KeyPress("%");
    EXPECT_EQ(g->topRow(), 4);
    list.MSFlexGrid1_KeyPress("b");
    EXPECT_EQ(g->topRow(), 2);

    answer = [](frmEditSnippet &d) {
        d.cmdGoogle->click();
        d.txtName->setText("   ");
        d.cmdGoogle->click();
        d.cmdCancel->click();
    };
    // Row 1 is "A&B"; the second Google click, with a blank name box, yields the same URL as
    // GoogleSearchUrl of an empty string.
    list.MSFlexGrid1->setRow(1);
    list.MSFlexGrid1_DblClick();
    EXPECT_EQ(urls, (QStringList{GoogleSearchUrl("SendMessage"), GoogleSearchUrl("A&B"), GoogleSearchUrl("")}));
}

// Every window draws at its size and a shown dialog puts the caret after the name, nothing
// selected. With DORVANE_SNIPPET_SHOTS set to a folder the pictures are kept for a look by eye.
TEST_F(SnippetWindows, WindowsDrawAndShownDialogsPutTheCaretAfterTheName)
{
    const QString folder = qEnvironmentVariable("DORVANE_SNIPPET_SHOTS");
    for (SnippetKind kind : AllLibraries()) {
        const SnippetLibrary &l = Library(kind);
        SCOPED_TRACE(l.listForm.toStdString());
        fill(kind, {"SendMessage", "Beep", "O'Neil's"});
        frmSnippetList list(kind, services());
        list.Form_Load();
        list.show();
        const QPixmap listPicture = list.grab();
        EXPECT_EQ(listPicture.size(), list.size());
        // selected starts true and caret at -1 so the checks fail if the hook never runs; the
        // dialog is shown first so the caret is read from a shown dialog.
        bool selected = true;
        int caret = -1;
        QPixmap dialogPicture;
        list.MSFlexGrid1->setRow(1);
        answer = [&](frmEditSnippet &d) {
            d.show();
            selected = d.txtName->hasSelectedText();
            caret = d.txtName->cursorPosition();
            dialogPicture = d.grab();
            d.cmdCancel->click();
        };
        list.MSFlexGrid1_DblClick();
        EXPECT_FALSE(selected);
        // The caret stands at the length of the selected row's name.
        EXPECT_EQ(caret, list.MSFlexGrid1->textMatrix(1, 1).size());
        EXPECT_FALSE(dialogPicture.isNull());
        // Pictures are kept only when DORVANE_SNIPPET_SHOTS names a folder, one file per list or
        // edit form.
        if (!folder.isEmpty()) {
            listPicture.save(folder + "/" + l.listForm + ".png");
            dialogPicture.save(folder + "/" + l.editForm + ".png");
        }
    }
}

// The list's Copy puts the selected row's stored text on the clipboard; the dialog's Copy does the
// same for its entry, read before Cancel closes it.
TEST_F(SnippetWindows, CopyPutsTheEntrysTextOnTheClipboard)
{
    fill(SnippetKind::VBLibraryRoutine, {"Alpha", "Beta"});
    frmSnippetList list(SnippetKind::VBLibraryRoutine, services());
    list.Form_Load();
    // VBLibraryRoutine is name-ordered, so row 2 is Beta.
    list.MSFlexGrid1->setRow(2);
    list.cmdCopy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Body of Beta");

    QString copied;
    answer = [&](frmEditSnippet &d) {
        d.cmdCopy->click();
        copied = QGuiApplication::clipboard()->text();
        d.cmdCancel->click();
    };
    list.MSFlexGrid1->setRow(1);
    list.MSFlexGrid1_DblClick();
    EXPECT_EQ(copied, "Body of Alpha");
}
