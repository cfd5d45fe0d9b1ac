// ChangeSQL and the list handlers: what a sequence of clicks leaves in the SQL box.
#include "main/workbench/Composer.h"
#include "TestText.h"

using namespace dv::wb;

namespace {

// One click: the list it came from and the item's text.
struct Click {
    ComposerList list;
    const char *item;
};

// Clicks items in turn, each at the caret the previous one left.
EditorState ClickAll(std::initializer_list<Click> clicks, ComposerState *stateOut = nullptr)
{
    EditorState editor;
    ComposerState state;
    // The same editor and state carry over, so each click sees the text, caret and flags left by
    // the click before it.
    for (const Click &c : clicks) ListClicked(c.list, QString::fromUtf8(c.item), editor, state);
    // Lets a test read the state afterwards, for example the undo text or the flags.
    if (stateOut) *stateOut = state;
    return editor;
}

// Short names for the five lists, which keep the case tables to one line each.
constexpr auto Cmd = ComposerList::Commands;
constexpr auto Con = ComposerList::Connectors;
constexpr auto Op = ComposerList::Operators;
constexpr auto Tab = ComposerList::Tables;
constexpr auto Fld = ComposerList::Fields;

} // namespace

TEST(Composer, VocabulariesAreInListOrder)
{
    EXPECT_EQ(CommandWords().size(), 17);
    EXPECT_EQ(CommandWords().first(), "SET ROWCOUNT 100");
    EXPECT_EQ(CommandWords().last(), "DROP TABLE");
    EXPECT_EQ(ConnectorWords().size(), 18);
    // The connector at index 13 is the LIKE pattern with an empty '%%'.
    EXPECT_EQ(ConnectorWords().at(13), "LIKE '%%'");
    EXPECT_EQ(OperatorWords().size(), 16);
    EXPECT_EQ(OperatorWords().last(), "= -1");
    EXPECT_EQ(StatementStarters().size(), 11);
}

// On an empty box, only words that can start a statement insert anything; every other click leaves
// the text empty.
TEST(Composer, EmptyBoxAcceptsOnlyStatementStarters)
{
    struct Case {
        ComposerList list;
        const char *item;
        const char *expected;
    } cases[] = {
        {Fld, "a", ""},
        {Tab, "Customers", ""},
        {Cmd, "WHERE", ""},
        {Op, "=", ""},
        {Con, "COUNT(*)", ""},
        {Cmd, "FROM", ""},
        {Cmd, "SELECT", "SELECT "},
        {Cmd, "SELECT * FROM", "SELECT * \r\nFROM "},
        {Cmd, "SELECT Top 100 * FROM", "SELECT TOP 100 * \r\nFROM "},
        {Cmd, "SET ROWCOUNT 100", "SET ROWCOUNT 100\r\n "},
        {Cmd, "DELETE", "DELETE "},
        {Cmd, "SELECT * INTO", "SELECT * INTO "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        const EditorState e = ClickAll({{c.list, c.item}});
        EXPECT_EQ(e.text, QString::fromUtf8(c.expected));
        // After each click the caret stands at the end of the text.
        EXPECT_EQ(e.caret, e.text.size());
    }
}

// Each case is a sequence of clicks from an empty box; commas, line breaks and blanks come from
// the composer's rules, not from the items.
TEST(Composer, ClickSequencesBuildTheStatement)
{
    struct Case {
        const char *name;
        std::initializer_list<Click> clicks;
        const char *expected;
    } cases[] = {
        {"fields get commas", {{Cmd, "SELECT"}, {Fld, "a"}, {Fld, "b"}}, "SELECT a, b "},
        {"FROM starts a line, the table follows it",
         {{Cmd, "SELECT"}, {Fld, "a"}, {Fld, "b"}, {Cmd, "FROM"}, {Tab, "T"}},
         "SELECT a, b \r\nFROM T "},
        {"WHERE twice: each on its own line, no empty line",
         {{Cmd, "SELECT * FROM"}, {Tab, "T"}, {Cmd, "WHERE"}, {Cmd, "WHERE"}},
         "SELECT * \r\nFROM T \r\nWHERE \r\nWHERE "},
        {"clauses start lines",
         {{Cmd, "SELECT"}, {Fld, "a"}, {Cmd, "FROM"}, {Tab, "T"}, {Cmd, "GROUP BY"}, {Fld, "a"}, {Cmd, "HAVING"},
          {Con, "COUNT(*)"}, {Op, ">"}, {Op, "= 1"}, {Cmd, "ORDER BY"}, {Fld, "a"}, {Con, "DESC"}},
         "SELECT a \r\nFROM T \r\nGROUP BY a \r\nHAVING COUNT(*) > = 1 \r\nORDER BY a DESC "},
        {"a field after an operator gets no comma",
         {{Cmd, "SELECT * FROM"}, {Tab, "T"}, {Cmd, "WHERE"}, {Fld, "x"}, {Op, "="}, {Fld, "y"}},
         "SELECT * \r\nFROM T \r\nWHERE x = y "},
        {"a field right after an aggregate word gets no comma",
         {{Cmd, "SELECT"}, {Con, "MAX()"}, {Fld, "a"}}, "SELECT MAX() a "},
        {"a field after a field and a table name gets a comma",
         {{Cmd, "SELECT"}, {Fld, "a"}, {Con, "SUM()"}}, "SELECT a, SUM() "},
        {"INSERT ... VALUES", {{Cmd, "INSERT INTO"}, {Tab, "T"}, {Cmd, "VALUES"}, {Op, "("}},
         "INSERT INTO T \r\nVALUES ( "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EditorState e = ClickAll(c.clicks);
        EXPECT_EQ(e.text, QString::fromUtf8(c.expected));
        // Every sequence leaves the caret at the end of what it built.
        EXPECT_EQ(e.caret, e.text.size());
    }
}

// lastInsertionWasField would normally give the next field a comma; a GROUP BY or ORDER BY just
// before the caret, in any case, stops it.
TEST(Composer, PreviousWordGroupByCountsAsOneWord)
{
    for (const char *clause : {"GROUP BY", "ORDER BY", "group by"}) {
        SCOPED_TRACE(clause);
        EditorState e;
        e.text = QStringLiteral("SELECT a FROM T ") + QString::fromUtf8(clause) + QStringLiteral(" ");
        e.caret = int(e.text.size());
        ComposerState s;
        s.lastInsertionWasField = true;   // a field just went in; the next field checks the word before it
        // ChangeSQL returns true when it changed the text.
        ASSERT_TRUE(ChangeSQL(e, s, QStringLiteral("b"), true));
        EXPECT_EQ(e.text, QStringLiteral("SELECT a FROM T ") + QString::fromUtf8(clause) + QStringLiteral(" b "));
    }
    // A word ending in BY that is no clause still gets the comma logic of its own.
    EditorState e{QStringLiteral("SELECT a "), 9, 0};
    ComposerState s;
    s.lastInsertionWasField = true;
    // With a field just inserted and a plain word before the caret, "b" gets a comma.
    ChangeSQL(e, s, QStringLiteral("b"), true);
    EXPECT_EQ(e.text, QStringLiteral("SELECT a, b "));
}

TEST(Composer, InsertsAtTheCaretAndReplacesASelection)
{
    ComposerState s;
    // Caret 7 with a selection length of 1 covers the "x".
    EditorState e{QStringLiteral("SELECT x FROM T"), 7, 1};   // "x" selected
    ASSERT_TRUE(ChangeSQL(e, s, QStringLiteral("a"), true));
    EXPECT_EQ(e.text, QStringLiteral("SELECT a FROM T"));
    // The caret ends just after the inserted "a"; the blank that follows was already there.
    EXPECT_EQ(e.caret, 8);
    // The undo text keeps the whole text from before the change.
    EXPECT_EQ(s.undoText, QStringLiteral("SELECT x FROM T"));

    // Caret inside the text: the word goes there with one blank after it.
    EditorState mid{QStringLiteral("SELECT * FROM T"), 14, 0};
    ComposerState s2;
    ChangeSQL(mid, s2, QStringLiteral("dbo."), false);
    EXPECT_EQ(mid.text, QStringLiteral("SELECT * FROM dbo. T"));
    // 14 plus "dbo." and its blank, 5 characters, gives 19.
    EXPECT_EQ(mid.caret, 19);

    // A word put in front of existing text keeps a blank between them.
    EditorState front{QStringLiteral("a FROM T"), 0, 0};
    ComposerState s3;
    ChangeSQL(front, s3, QStringLiteral("SELECT"), false);
    // A blank is also added at the end of the text.
    EXPECT_EQ(front.text, QStringLiteral("SELECT a FROM T "));
    // The caret ends after "SELECT " at 7.
    EXPECT_EQ(front.caret, 7);
}

TEST(Composer, RightClickUndoRestoresTheTextBeforeTheLastInsertion)
{
    ComposerState state;
    EditorState e = ClickAll({{Cmd, "SELECT"}, {Fld, "a"}, {Fld, "b"}}, &state);
    ASSERT_EQ(e.text, QStringLiteral("SELECT a, b "));
    // Restores the text from before "b" went in, with the caret at its end.
    UndoInsertion(e, state);
    EXPECT_EQ(e.text, QStringLiteral("SELECT a "));
    EXPECT_EQ(e.caret, 9);
    // Only one earlier text is kept, so a second undo puts back the same text.
    UndoInsertion(e, state);   // one level only: the same text again
    EXPECT_EQ(e.text, QStringLiteral("SELECT a "));
}

TEST(Composer, IgnoreNextTableClickOnlySelects)
{
    EditorState e = ClickAll({{Cmd, "SELECT * FROM"}});
    ComposerState s;
    s.ignoreNextTableClick = true;
    // The flagged click returns false, inserts nothing and clears the flag, so the next table
    // click inserts normally.
    EXPECT_FALSE(ListClicked(Tab, QStringLiteral("T"), e, s));
    EXPECT_FALSE(s.ignoreNextTableClick);
    EXPECT_EQ(e.text, QStringLiteral("SELECT * \r\nFROM "));
    EXPECT_TRUE(ListClicked(Tab, QStringLiteral("T"), e, s));
    EXPECT_EQ(e.text, QStringLiteral("SELECT * \r\nFROM T "));

    // A command click clears the flag even when it inserts nothing; a field click into an
    // empty box does not.
    for (ComposerList list : {Cmd, Fld}) {
        EditorState empty;
        ComposerState flagged;
        flagged.ignoreNextTableClick = true;
        ListClicked(list, QStringLiteral("WHERE"), empty, flagged);
        EXPECT_EQ(flagged.ignoreNextTableClick, list == Fld);
    }
}

TEST(Composer, LineBreakOfTheBoxIsUsedThroughout)
{
    EditorState e;
    ComposerState s;
    // The optional last argument sets the line break, here "\n", for every break the composer
    // adds.
    for (auto [list, item] : {std::pair{Cmd, "SELECT * FROM"}, {Tab, "T"}, {Cmd, "WHERE"}, {Cmd, "WHERE"}})
        ListClicked(list, QString::fromUtf8(item), e, s, QStringLiteral("\n"));
    EXPECT_EQ(e.text, QStringLiteral("SELECT * \nFROM T \nWHERE \nWHERE "));
}
