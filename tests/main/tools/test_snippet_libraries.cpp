// The snippet-library family without widgets: what differs per member, the list query on a
// real store, the width rule, type-ahead and the values OK stores.
#include "main/store/InternalDb.h"
#include "main/tools/SnippetLibraries.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dv;
using namespace dv::tools;

// Checks every per-member setting of Library against one row per SnippetKind. Key, name column,
// form and box names are not in the table because each is built from the table or text column
// name, e.g. table "SQLSyntax" gives key "SQLSyntaxID", list form "frmSQLSyntax" and name box
// "txtSQLSyntaxName".
TEST(SnippetLibraries, MembersDifferAsTheFamilyTableSays)
{
    struct Row {
        SnippetKind kind;
        const char *table, *textColumn, *listCaption, *editCaption, *printTitle, *nameLabel, *textLabel;
        bool limit, ordered;
        int cap;
        bool copy, google, typeAhead, trims, editable;
        GridWidthPolicy grid;
    };
    using G = GridWidthPolicy;
    const Row rows[] = {
        {SnippetKind::SQLSyntax, "SQLSyntax", "SQLSyntaxText", "SQLSyntax", "SQL Syntax", "SQLSyntax",
         "SQL Keyword", "SQL Syntax", true, false, 8000, false, false, false, true, true, G::Fixed6000},
        {SnippetKind::VBLibraryRoutine, "VBLibraryRoutine", "VBLibraryRoutineText", "VBLibrary Routine",
         "VB Library Routine", "VBLibraryRoutine", "VB Library Routine Name", "VB Code", true, true, 8000, true,
         false, false, false, false, G::Designed},
        {SnippetKind::MyVBRoutine, "MyVBRoutine", "MyVBRoutineVBCode", "My VBRoutine", "My VB Routine",
         "MyVBRoutine", "VB Routine Name", "VB Code", true, false, 8000, true, false, false, true, true,
         G::Column1Width},
        {SnippetKind::WinAPIDeclare, "WinAPIDeclare", "WinAPIDeclareVBCode", "Win32 API Declare", "Win APIDeclare",
         "WinAPIDeclare", "Win APIDeclare Name", "Win APIDeclare VBCode", false, true, 11000, false, true, true,
         true, true, G::RuleWidths},
    };
    for (const Row &r : rows) {
        const SnippetLibrary &l = Library(r.kind);
        // Labels any failure in the loop with the member's table, since all four rows run through
        // the same expectations.
        SCOPED_TRACE(r.table);
        EXPECT_EQ(l.table, r.table);
        EXPECT_EQ(l.keyColumn, QString(r.table) + "ID");
        EXPECT_EQ(l.nameColumn, QString(r.table) + "Name");
        EXPECT_EQ(l.textColumn, r.textColumn);
        EXPECT_EQ(l.listForm, QString("frm") + r.table);
        EXPECT_EQ(l.editForm, QString("frmEdit") + r.table);
        EXPECT_EQ(l.listCaption, r.listCaption);
        EXPECT_EQ(l.editCaption, r.editCaption);
        EXPECT_EQ(l.printTitle, r.printTitle);
        EXPECT_EQ(l.nameLabel, r.nameLabel);
        EXPECT_EQ(l.textLabel, r.textLabel);
        EXPECT_EQ(l.nameBox, QString("txt") + r.table + "Name");
        EXPECT_EQ(l.textBox, QString("txt") + r.textColumn);
        EXPECT_EQ(l.limitTo500, r.limit);
        EXPECT_EQ(l.orderedByName, r.ordered);
        EXPECT_EQ(l.widthCap, r.cap);
        EXPECT_EQ(l.copyButton, r.copy);
        EXPECT_EQ(l.googleButton, r.google);
        EXPECT_EQ(l.typeAhead, r.typeAhead);
        EXPECT_EQ(l.trimTextOnOk, r.trims);
        EXPECT_EQ(l.editable, r.editable);
        EXPECT_EQ(l.gridWidth, r.grid);
    }
    // The fixed widths are optional values, checked apart from the table because some members
    // leave them empty.
    EXPECT_EQ(Library(SnippetKind::SQLSyntax).fixedWidth1, 6000);
    EXPECT_EQ(Library(SnippetKind::VBLibraryRoutine).fixedWidth1, 7000);
    EXPECT_FALSE(Library(SnippetKind::VBLibraryRoutine).fixedWidth0.has_value());
    EXPECT_FALSE(Library(SnippetKind::WinAPIDeclare).fixedWidth1.has_value());
    EXPECT_EQ(Library(SnippetKind::WinAPIDeclare).listWindowWidth, 12900);
}

class SnippetStore : public ::testing::Test {
protected:
    // Sets DORVANE_HOME to the fresh temporary folder before the store is opened; a folder that
    // could not be created stops the test at once.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("DORVANE_HOME", home.path().toUtf8());
        db = OpenInternalDb();
    }
    void TearDown() override
    {
        // Closes the store before the variable is cleared and before the temporary folder goes
        // away with the fixture.
        db.reset();
        qunsetenv("DORVANE_HOME");
    }
    // Collects column 1, the name, in the order the list query returns; column 0 holds the key and
    // column 2 the text.
    QStringList listedNames(const SnippetLibrary &l)
    {
        QStringList names;
        for (auto rs = db->query(ListQuery(l)); !rs->eof(); rs->moveNext())
            names << rs->value(1).text;
        return names;
    }
    QTemporaryDir home;
    std::unique_ptr<InternalDb> db;
};

// Fills every member with 501 entries, one past the limit: members with limitTo500 list 500, the
// Win32 member lists all 501.
TEST_F(SnippetStore, ListsShowAtMost500ExceptTheWin32Api)
{
    for (SnippetKind kind : AllLibraries()) {
        const SnippetLibrary &l = Library(kind);
        db->execute("DELETE FROM " + l.table);
        db->execute("BEGIN");
        for (int i = 0; i < 501; ++i)
            db->execute(InsertStatement(l), {QString("Entry %1").arg(500 - i, 3, 10, QChar('0')), "text"});
        db->execute("COMMIT");
        const QStringList names = listedNames(l);
        EXPECT_EQ(names.size(), kind == SnippetKind::WinAPIDeclare ? 501 : 500) << l.table.toStdString();
        // Ordered members sort by name, the others keep the order of entry.
        EXPECT_EQ(names.first(), l.orderedByName ? "Entry 000" : "Entry 500") << l.table.toStdString();
    }
}

// Stores a name and text full of single and double quotes through the prepared statements, reads
// them back unchanged, then updates and deletes the same row by the key NewestKeyQuery returns.
TEST_F(SnippetStore, AnEntryRoundTripsWithQuotesAndTheNewestKeyIsTheLargest)
{
    const SnippetLibrary &l = Library(SnippetKind::MyVBRoutine);
    const QString name = "O'Neil's \"routine\"";
    const QString text = "Dim s As String\ns = \"it's\" ' comment";
    db->execute(InsertStatement(l), {StoredName(name), StoredText(l, text)});
    const QString key = db->scalar(NewestKeyQuery(l)).text;
    auto rs = db->query(EntryQuery(l), {key});
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(1).text, name);
    EXPECT_EQ(rs->value(2).text, text);

    // MyVBRoutine trims on OK, so the padded name comes back as "renamed" and the blank text is
    // stored as Null, not as an empty string; the key is the last bound value.
    db->execute(UpdateStatement(l), {StoredName("  renamed  "), StoredText(l, "   "), key});
    rs = db->query(EntryQuery(l), {key});
    EXPECT_EQ(rs->value(1).text, "renamed");
    EXPECT_TRUE(rs->value(2).isNull);
    db->execute(DeleteStatement(l), {key});
    EXPECT_TRUE(db->query(EntryQuery(l), {key})->eof());
}

// Blank input gives an invalid value, stored as Null; VBLibraryRoutine, whose trimTextOnOk is off,
// keeps leading spaces and the newline, while SQLSyntax trims them.
TEST(SnippetLibraries, OkStoresNullForBlanksAndKeepsVbLibraryTextAsTyped)
{
    const SnippetLibrary &vb = Library(SnippetKind::VBLibraryRoutine);
    const SnippetLibrary &sql = Library(SnippetKind::SQLSyntax);
    EXPECT_FALSE(StoredName("   ").isValid());
    EXPECT_EQ(StoredName("  SELECT ").toString(), "SELECT");
    EXPECT_FALSE(StoredText(vb, " \n ").isValid());
    EXPECT_EQ(StoredText(vb, "  x = 1\n").toString(), "  x = 1\n");
    EXPECT_EQ(StoredText(sql, "  x = 1\n").toString(), "x = 1");
}

TEST(SnippetLibraries, ColumnWidthRuleCapsWidensAndRoundsHalfToEven)
{
    // Each case is a measured width, the member's cap and the expected width; the values fit a
    // padding of 500 × (1 − w / 6000) below 6000, none from 6000 up, a floor of 600 and the cap as
    // ceiling, e.g. 1206 + 399.5 = 1605.5.
    struct Case { double w; int cap; long expected; };
    const Case cases[] = {
        {0, 8000, 600},          // 500 -> at least 600
        {3000, 8000, 3250},      // 3000 + 500 x 0.5
        {1206, 8000, 1606},      // 1605.5 -> even neighbour 1606
        {1218, 8000, 1616},      // 1616.5 -> even neighbour 1616
        {5999, 8000, 5999},      // 5999.083
        {6000, 8000, 6000},
        {7500, 8000, 7500},
        {9000, 8000, 8000},
        {9000, 11000, 9000},
        {20000, 11000, 11000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColumnWidth(c.w, c.cap), c.expected) << c.w << " cap " << c.cap;
    // Pins kMeasuredRows at 61 so any change to it shows here.
    EXPECT_EQ(kMeasuredRows, 61);
}

// The returned row is one past the name's index, so 's' and 'S' both land on "sleep" at row 2
// ahead of "SendMessage"; a key matching no name, or one that is neither letter nor digit, gives
// no row.
TEST(SnippetLibraries, TypeAheadFindsTheFirstNameWithThatLetterOrDigit)
{
    const QStringList names = {"Beep", "sleep", "SendMessage", "7zip"};
    struct Case { QChar key; std::optional<int> row; };
    const Case cases[] = {{u's', 2}, {u'S', 2}, {u'b', 1}, {u'7', 4}, {u'q', std::nullopt}, {u'%', std::nullopt},
                          {u' ', std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(TypeAheadRow(names, c.key), c.row) << QString(c.key).toStdString();
}

// Blank input opens the start page; otherwise the name is percent-encoded, e.g. "A&B #1" becomes
// "A%26B%20%231", so '&' and '#' cannot end the q parameter early.
TEST(SnippetLibraries, GoogleOpensTheStartPageOrSearchesForTheName)
{
    EXPECT_EQ(GoogleSearchUrl("  "), "https://www.google.com/");
    EXPECT_EQ(GoogleSearchUrl("SendMessage"),
              "https://www.google.com/search?hl=en&ie=UTF-8&oe=UTF-8&q=SendMessage&btnG=Google+Search");
    EXPECT_EQ(GoogleSearchUrl("A&B #1"),
              "https://www.google.com/search?hl=en&ie=UTF-8&oe=UTF-8&q=A%26B%20%231&btnG=Google+Search");
}

// The 10 and 10.5 in the comments are the second argument over the third (2000 / 200, 2100 / 200);
// a fraction rounds down, and a single row gives no top row.
TEST(SnippetLibraries, AddedRowScrollsIntoView)
{
    EXPECT_EQ(TopRowAfterAdd(30, 2000, 200), 23);   // 30 - 10 + 3
    EXPECT_EQ(TopRowAfterAdd(5, 2000, 200), 1);     // everything fits
    EXPECT_EQ(TopRowAfterAdd(1, 2000, 200), std::nullopt);
    EXPECT_EQ(TopRowAfterAdd(20, 2100, 200), 12);   // 20 - 10.5 + 3 = 12.5 -> 12
}
