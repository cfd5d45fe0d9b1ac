// The shipped snippet libraries: how they reach a new store, and a sanity check of their
// content (VB blocks balanced, declarations well formed).
#include "main/store/InternalDb.h"
#include "main/store/SnippetSeed.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dv;
using dv::store::ParseSnippetFile;
using dv::store::SnippetEntry;

namespace {

// DORVANE_SOURCE_ASSETS is a string literal supplied at build time. It is joined to the rest by
// literal concatenation, so kShipped ends with a slash.
const QString kShipped = QStringLiteral(DORVANE_SOURCE_ASSETS "/snippets/");

// Reads <table>.txt from the shipped snippets folder and parses it. A failed open is recorded with
// EXPECT rather than ASSERT because the helper returns a value, so the parse still runs.
QList<SnippetEntry> shipped(const char *table)
{
    QFile f(kShipped + QLatin1String(table) + QStringLiteral(".txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << table;
    return ParseSnippetFile(QString::fromUtf8(f.readAll()));
}

// Each test gets a fresh, empty home directory. DORVANE_ASSETS is cleared before and after, so
// only a test that sets it changes where assets come from.
class FreshStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("DORVANE_HOME", home.path().toUtf8());
        qunsetenv("DORVANE_ASSETS");
    }
    void TearDown() override
    {
        qunsetenv("DORVANE_HOME");
        qunsetenv("DORVANE_ASSETS");
    }
    QTemporaryDir home;
};

// Checks the block structure of VB6 code: every opened block is closed by its own end,
// in order. Returns "" when the code is sound, else what is wrong.
QString vbBlockProblem(const QString &code)
{
    // Each double-quoted literal is replaced by "" so that a quote mark inside a string is not
    // taken as a comment start. For example, "it's ' not a comment" masks to "", and the ' before
    // If y Then then starts the comment.
    static const QRegularExpression stringLiteral(QStringLiteral("\"[^\"]*\""));
    QStringList stack;
    QString pending;
    int lineNo = 0;
    for (const QString &raw : code.split(QLatin1Char('\n'))) {
        ++lineNo;
        // The length limit applies to each physical line, before continuation lines are joined.
        if (raw.size() > 1023)
            return QStringLiteral("line %1 is longer than 1023 characters").arg(lineNo);
        QString line = pending + raw;
        pending.clear();
        // Comments start at a quote mark outside a string literal.
        QString masked = line;
        masked.replace(stringLiteral, QStringLiteral("\"\""));
        const qsizetype comment = masked.indexOf(QLatin1Char('\''));
        QString s = (comment >= 0 ? masked.left(comment) : masked).trimmed();
        // A line ending in " _" continues on the next line. chopped(1) keeps the trailing space,
        // so the parts join with a space between them.
        if (s.endsWith(QStringLiteral(" _"))) {
            pending = s.chopped(1);
            continue;
        }
        // Removes one leading scope keyword, so "Public Function F" and "Function F" are
        // classified alike.
        s.remove(QRegularExpression(QStringLiteral("^(Public|Private|Friend|Static)\\s+")));
        auto open = [&](const QString &kind) { stack.push_back(kind); };
        // Returns a message naming the line, the closing statement and the block actually open
        // ("nothing" on an empty stack), or an empty string after a correct pop.
        auto close = [&](const QString &kind) {
            if (stack.isEmpty() || stack.last() != kind)
                return QStringLiteral("line %1: \"%2\" closes %3").arg(lineNo).arg(s, stack.isEmpty() ? "nothing" : stack.last());
            stack.pop_back();
            return QString();
        };
        QString problem;
        // Declare lines are skipped whole, so "Declare Function" never opens a Function block.
        if (s.startsWith(QStringLiteral("Declare ")) || s.isEmpty())
            continue;
        // An opener needs a name after the keyword. The block kind is the first word, so all three
        // property forms open "Property", and mid(4) of "End Property" closes it.
        if (QRegularExpression(QStringLiteral("^(Function|Sub|Property (Get|Let|Set)) \\w+")).match(s).hasMatch())
            open(s.section(QLatin1Char(' '), 0, 0));
        else if (s == u"End Function" || s == u"End Sub" || s == u"End Property")
            problem = close(s.mid(4));
        else if (s.startsWith(QStringLiteral("If ")) && s.endsWith(QStringLiteral(" Then")))
            open(QStringLiteral("If"));
        else if (s == u"End If")
            problem = close(QStringLiteral("If"));
        else if (s.startsWith(QStringLiteral("For ")))
            open(QStringLiteral("For"));
        else if (s == u"Next" || s.startsWith(QStringLiteral("Next ")))
            problem = close(QStringLiteral("For"));
        else if (s == u"Do" || s.startsWith(QStringLiteral("Do ")))
            open(QStringLiteral("Do"));
        else if (s == u"Loop" || s.startsWith(QStringLiteral("Loop ")))
            problem = close(QStringLiteral("Do"));
        else if (s.startsWith(QStringLiteral("Select Case ")))
            open(QStringLiteral("Select"));
        else if (s == u"End Select")
            problem = close(QStringLiteral("Select"));
        else if (s.startsWith(QStringLiteral("With ")))
            open(QStringLiteral("With"));
        else if (s == u"End With")
            problem = close(QStringLiteral("With"));
        else if (s.startsWith(QStringLiteral("Type ")))
            open(QStringLiteral("Type"));
        else if (s == u"End Type")
            problem = close(QStringLiteral("Type"));
        else if (s.startsWith(QStringLiteral("While ")))
            open(QStringLiteral("While"));
        else if (s == u"Wend")
            problem = close(QStringLiteral("While"));
        else if (s.startsWith(QStringLiteral("Exit Function")) && !stack.contains(QStringLiteral("Function")))
            problem = QStringLiteral("line %1: Exit Function outside a function").arg(lineNo);
        else if (s.startsWith(QStringLiteral("Exit Sub")) && !stack.contains(QStringLiteral("Sub")))
            problem = QStringLiteral("line %1: Exit Sub outside a sub").arg(lineNo);
        if (!problem.isEmpty())
            return problem;
    }
    // A non-empty pending means the last line still ended in a continuation.
    if (!pending.isEmpty())
        return QStringLiteral("the code ends with a line continuation");
    // Lists the blocks still open, from the outermost to the innermost.
    if (!stack.isEmpty())
        return QStringLiteral("unclosed: ") + stack.join(QStringLiteral(", "));
    return QString();
}

} // namespace

TEST(SnippetContent, TheBlockCheckerCatchesBrokenCode)
{
    struct Case { const char *code; bool sound; };
    // Traces: in "If left open", End Function finds If on top of the stack. In "Loop closes For",
    // Loop meets For. Case 3 passes only because the quote inside the string literal is masked.
    const Case cases[] = {
        {"Public Function F() As Long\n    If a Then b = 1\n    If c Then\n    ElseIf d Then\n    End If\nEnd Function", true},
        {"Sub S()\n    For i = 1 To 2\n        Do While x\n        Loop\n    Next i\nEnd Sub", true},
        {"Sub S()\n    x = \"it's ' not a comment\" ' If y Then\nEnd Sub", true},
        {"Public Sub S(ByVal a As Long, _\n    ByVal b As Long)\nEnd Sub", true},
        {"Function F()\n    If a Then\nEnd Function", false},                  // If left open
        {"Sub S()\n    For i = 1 To 2\n    Loop\nEnd Sub", false},               // Loop closes For
        {"Function F()\nEnd Sub", false},
        {"Sub S()\n    Exit Function\nEnd Sub", false},
        {"Sub S()", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vbBlockProblem(QString::fromUtf8(c.code)).isEmpty(), c.sound) << c.code;
    // A single 1100-character line is over the 1023 limit.
    EXPECT_FALSE(vbBlockProblem(QString(1100, QLatin1Char('x'))).isEmpty());
}

TEST(SnippetContent, ShippedVbRoutinesAreSoundAndNamedAfterTheirEntry)
{
    const QList<SnippetEntry> routines = shipped("VBLibraryRoutine");
    ASSERT_GE(routines.size(), 30);
    // With MultilineOption, ^ matches at any line start. The first Function or Sub line gives the
    // name that must equal the entry's name.
    static const QRegularExpression declaration(
        QStringLiteral("^(?:Public |Private )?(?:Function|Sub) (\\w+)\\("), QRegularExpression::MultilineOption);
    QSet<QString> names;
    for (const SnippetEntry &r : routines) {
        EXPECT_EQ(vbBlockProblem(r.text), QString()) << r.name.toStdString();
        const auto m = declaration.match(r.text);
        ASSERT_TRUE(m.hasMatch()) << r.name.toStdString();
        EXPECT_EQ(m.captured(1), r.name);
        EXPECT_FALSE(names.contains(r.name)) << "duplicate " << r.name.toStdString();
        names.insert(r.name);
    }
}

TEST(SnippetContent, ShippedDeclarationsAreWellFormed)
{
    const QList<SnippetEntry> declares = shipped("WinAPIDeclare");
    ASSERT_GE(declares.size(), 60);
    // The pattern must match one whole line of the entry. It allows only six libraries, an
    // optional Alias, a parameter list without parentheses, and an optional Long, Integer or
    // Boolean return type.
    static const QRegularExpression form(QStringLiteral(
        "^Public Declare (Function|Sub) (\\w+) Lib \"(user32|kernel32|gdi32|shell32\\.dll|advapi32\\.dll|winmm\\.dll)\""
        "( Alias \"\\w+\")? \\(([^()]*)\\)( As (Long|Integer|Boolean))?$"),
        QRegularExpression::MultilineOption);
    QSet<QString> libraries, names;
    for (const SnippetEntry &d : declares) {
        const auto m = form.match(d.text);
        ASSERT_TRUE(m.hasMatch()) << d.name.toStdString() << "\n" << d.text.toStdString();
        EXPECT_EQ(m.captured(2), d.name);
        // Function lines must declare a return type, and Sub lines must not.
        EXPECT_EQ(m.captured(1) == u"Function", !m.captured(6).isEmpty()) << d.name.toStdString();
        libraries.insert(m.captured(3));
        EXPECT_EQ(vbBlockProblem(d.text), QString()) << d.name.toStdString();
        // Every parameter is "[ByVal |ByRef ]name As Type".
        const QString params = m.captured(5);
        for (const QString &p : params.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^(ByVal |ByRef )?\\w+ As \\w+$")).match(p).hasMatch())
                << d.name.toStdString() << ": " << p.toStdString();
        }
        // A structure parameter comes with its Type.
        static const QRegularExpression structure(QStringLiteral("As ([A-Z][A-Z]+)\\b"));
        for (auto it = structure.globalMatch(params); it.hasNext();) {
            const QString type = it.next().captured(1);
            EXPECT_TRUE(d.text.contains(QStringLiteral("Public Type ") + type)) << d.name.toStdString();
        }
        EXPECT_FALSE(names.contains(d.name)) << "duplicate " << d.name.toStdString();
        names.insert(d.name);
    }
    // All six allowed libraries must be used somewhere in the shipped declarations.
    EXPECT_EQ(libraries.size(), 6);
}

TEST(SnippetContent, ShippedSqlNotesHaveAnExample)
{
    const QList<SnippetEntry> notes = shipped("SQLSyntax");
    ASSERT_GE(notes.size(), 40);
    for (const SnippetEntry &n : notes) {
        EXPECT_FALSE(n.name.isEmpty());
        EXPECT_TRUE(n.text.contains(QStringLiteral("Example"))) << n.name.toStdString();
        // Every line of a note, not just the first, stays within 100 characters.
        for (const QString &line : n.text.split(QLatin1Char('\n')))
            EXPECT_LE(line.size(), 100) << n.name.toStdString();
    }
}

TEST(SnippetContent, ParserKeepsTextAndDropsCommentsAndSurroundingBlankLines)
{
    // Traced: the line before the first "@@ " is dropped. Header names are trimmed, and CRLF
    // becomes \n. Blank lines around a body are removed, while indentation and a mid-line "@@" are
    // kept. Headers in a row give empty text.
    const auto entries = ParseSnippetFile(QStringLiteral(
        "A comment line\r\n@@ not an entry either? no: this one is\r\n\r\nbody 1\r\n  indented @@ text\r\n\r\n"
        "@@   Spaced Name  \n@@ Empty\n\n\n@@ Last\nend"));
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].name, "not an entry either? no: this one is");
    EXPECT_EQ(entries[0].text, "body 1\n  indented @@ text");
    EXPECT_EQ(entries[1].name, "Spaced Name");
    EXPECT_EQ(entries[1].text, "");
    EXPECT_EQ(entries[2].name, "Empty");
    EXPECT_EQ(entries[2].text, "");
    EXPECT_EQ(entries[3].text, "end");
}

TEST_F(FreshStore, ANewStoreHoldsTheShippedLibraries)
{
    auto db = OpenInternalDb();
    auto count = [&](const char *table) {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).text.toInt();
    };
    EXPECT_GE(count("SQLSyntax"), 40);
    EXPECT_GE(count("VBLibraryRoutine"), 30);
    EXPECT_GE(count("WinAPIDeclare"), 60);
    // MyVBRoutine starts empty, while VBLibraryRoutine holds exactly the parsed shipped entries.
    EXPECT_EQ(count("MyVBRoutine"), 0);
    EXPECT_EQ(count("VBLibraryRoutine"), shipped("VBLibraryRoutine").size());
    // Bound with a ? parameter, the stored SqlText routine must equal the parsed shipped text
    // character for character.
    EXPECT_EQ(db->scalar("SELECT VBLibraryRoutineText FROM VBLibraryRoutine WHERE VBLibraryRoutineName = ?",
                         {"SqlText"}).text,
              [] {
                  for (const SnippetEntry &e : shipped("VBLibraryRoutine"))
                      if (e.name == u"SqlText")
                          return e.text;
                  return QString();
              }());
    // The libraries are seeded once: a second open adds nothing.
    const int before = count("SQLSyntax");
    db.reset();
    // Reopening the same home must not add rows to the shipped libraries.
    db = OpenInternalDb();
    EXPECT_EQ(count("SQLSyntax"), before);
}

TEST_F(FreshStore, QuotesAndStatementTextInContentAreStoredAsTheyAre)
{
    QTemporaryDir assets;
    // A temporary asset directory gets copies of schema.sql and sample.sql plus its own snippets
    // folder, and DORVANE_ASSETS points the store at it.
    for (const char *name : {"schema.sql", "sample.sql"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(DORVANE_SOURCE_ASSETS "/") + name, assets.filePath(name)));
    ASSERT_TRUE(QDir(assets.path()).mkdir("snippets"));
    QFile f(assets.filePath("snippets/SQLSyntax.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Names and bodies hold quote marks, a doubled quote and statement text. The test expects them
    // stored unchanged.
    f.write("@@ O'Neil's \"note\"\nSELECT * FROM t WHERE n = 'O''Neil';\n'); DROP TABLE Setup; --\n"
            "@@ Blank\n\n@@ Unicode\nCaf\xc3\xa9 \xe2\x82\xac\n");
    f.close();
    qputenv("DORVANE_ASSETS", assets.path().toUtf8());
    auto db = OpenInternalDb();
    EXPECT_EQ(db->scalar("SELECT SQLSyntaxText FROM SQLSyntax WHERE SQLSyntaxName = ?", {"O'Neil's \"note\""}).text,
              "SELECT * FROM t WHERE n = 'O''Neil';\n'); DROP TABLE Setup; --");
    // An entry with no body is stored as NULL.
    EXPECT_TRUE(db->scalar("SELECT SQLSyntaxText FROM SQLSyntax WHERE SQLSyntaxName = ?", {"Blank"}).isNull);
    // The UTF-8 bytes must come back as the same text.
    EXPECT_EQ(db->scalar("SELECT SQLSyntaxText FROM SQLSyntax WHERE SQLSyntaxName = ?", {"Unicode"}).text,
              QString::fromUtf8("Caf\xc3\xa9 \xe2\x82\xac"));
    // Setup still has its one row, so the DROP TABLE text in the content was stored and never run.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Setup").text, "1");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM VBLibraryRoutine").text, "0");   // no file, no rows
}
