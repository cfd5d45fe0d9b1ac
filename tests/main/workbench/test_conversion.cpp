// SQL <-> VB string conversion, StringTogether, aligned grid text, slider fonts.
#include "main/workbench/ExecuteRules.h"
#include "main/workbench/SqlVbConversion.h"
#include "TestText.h"

using namespace dv::wb;

// Each line becomes a strSQL line: the first sets it and the rest append to it; a final line break
// adds no line, and double quotes are doubled.
TEST(Conversion, SqlToVb)
{
    struct Case {
        const char *sql, *vb;
    } cases[] = {
        {"SELECT * FROM T", "\tstrSQL = \"SELECT * FROM T\"\r\n"},
        {"SELECT * \r\nFROM T", "\tstrSQL = \"SELECT * \"\r\n\tstrSQL = strSQL & \"FROM T\"\r\n"},
        {"a\r\n\r\nb", "\tstrSQL = \"a\"\r\n\tstrSQL = strSQL & \"\"\r\n\tstrSQL = strSQL & \"b\"\r\n"},
        {"a\r\n", "\tstrSQL = \"a\"\r\n"},
        {"a\nb", "\tstrSQL = \"a\"\r\n\tstrSQL = strSQL & \"b\"\r\n"},
        {"WHERE n = 'O''Neil'", "\tstrSQL = \"WHERE n = 'O''Neil'\"\r\n"},
        {"SELECT \"Name\" FROM T", "\tstrSQL = \"SELECT \"\"Name\"\" FROM T\"\r\n"},
        {"", ""},
    };
    // An empty statement gives empty VB, and a lone "\n" splits lines just as "\r\n" does.
    for (const Case &c : cases) EXPECT_EQ(ConvertSQLToVB(c.sql), QString::fromUtf8(c.vb)) << c.sql;
}

// "strSQL" is matched in any case; the text after the opening quote is kept with the closing quote
// removed, so trailing code such as "& vbCrLf" stays in the SQL; lines without a quote pass
// through unchanged.
TEST(Conversion, VbToSql)
{
    struct Case {
        const char *vb, *sql;
    } cases[] = {
        {"\tstrSQL = \"SELECT a\"\r\n\tstrSQL = strSQL & \"FROM T\"\r\n", "SELECT a \r\nFROM T \r\n"},
        {"strSQL = \"SELECT a\"\nstrSQL = strSQL & \"FROM T\"", "SELECT a \r\nFROM T \r\n"},
        {"STRSQL = \"a\"", "a \r\n"},
        {"hello", "hello\r\n"},
        {"hello\r\n", "hello\r\n"},
        {"   ", ""},
        {"    strSQL = strSQL & \"WHERE x = 1 \" & vbCrLf", "WHERE x = 1  & vbCrLf \r\n"},
        {"strSQL = strSQL & \"\"", " \r\n"},
        {"strSQL = \"SELECT \"\"Name\"\" FROM T\"", "SELECT \"Name\" FROM T \r\n"},
    };
    // Converted lines get " \r\n" at their end; a line of blanks only gives nothing.
    for (const Case &c : cases) EXPECT_EQ(ConvertVBCodeToSQL(c.vb), QString::fromUtf8(c.sql)) << c.vb;
}

TEST(Conversion, SqlToVbToSqlGivesTheSameLines)
{
    const char *statements[] = {
        "SELECT * FROM T",
        "SELECT a, b \r\nFROM T \r\nWHERE n = 'O''Neil' AND x = \"q\"\r\n",
        "  SELECT   spaced ,  out  \r\n\r\nFROM T\r\n",
        "SELECT 'tab\there' FROM T",
        "UPDATE T SET s = '\"quoted\"' WHERE a = ''",
    };
    for (const char *raw : statements) {
        const QString sql = QString::fromUtf8(raw);
        SCOPED_TRACE(raw);
        // Each line comes back with the blank and line break that the conversion adds.
        QStringList lines = sql.split(kCrLf);
        // A trailing line break leaves an empty last piece, which the conversion does not bring
        // back, so it is removed here.
        if (sql.endsWith(kCrLf)) lines.removeLast();
        QString expected;
        // Tabs do not survive the round trip, so they are removed from the expected lines too.
        for (QString line : lines) expected += line.remove('\t') + QStringLiteral(" ") + kCrLf;
        const QString back = ConvertVBCodeToSQL(ConvertSQLToVB(sql));
        EXPECT_EQ(back, expected);
        // Sent, it differs only in blanks at the line ends.
        EXPECT_EQ(StatementToSend(NormaliseForDisplay(back)).simplified(),
                  StatementToSend(NormaliseForDisplay(QString(sql).remove('\t'))).simplified());
    }
}

TEST(Conversion, StringTogether)
{
    // Each line is appended to strString with its quotes doubled and "& vbCrLf" added.
    EXPECT_EQ(StringTogether("say \"hi\"\r\nbye"),
              "strString = strString & \"say \"\"hi\"\"\" & vbCrLf\r\nstrString = strString & \"bye\" & vbCrLf\r\n");
    EXPECT_EQ(StringTogether("one\r\n"), "strString = strString & \"one\" & vbCrLf\r\n");
    // An empty input still gives one line, appending "".
    EXPECT_EQ(StringTogether(""), "strString = strString & \"\" & vbCrLf\r\n");
}

TEST(Conversion, GridToAlignedText)
{
    // Each column is as wide as its longest cell plus 2: "abcd" gives 6 and "x" gives 3.
    EXPECT_EQ(GridToAlignedText({{"ab", "x"}, {"abcd", "y"}}), "ab    x  \r\nabcd  y  \r\n");
    // The second column is 3 wide ("z" + 2), so the short row "a" is padded to 4 + 3 = 7.
    EXPECT_EQ(GridToAlignedText({{"a"}, {"bb", "z"}}), "a      \r\nbb  z  \r\n");   // a short row pads its missing cells
    EXPECT_EQ(GridToAlignedText({}), "");
}

TEST(Conversion, SliderFonts)
{
    // Positions 1, 2 and 5 give Arial at 8, 9 and 12; position 6 gives Courier at 10; positions 7
    // and 9 give Courier at 12.
    const std::pair<int, SliderFont> cases[] = {{1, {"Arial", 8}},    {2, {"Arial", 9}},     {5, {"Arial", 12}},
                                                {6, {"Courier", 10}}, {7, {"Courier", 12}}, {9, {"Courier", 12}}};
    for (const auto &[position, font] : cases) EXPECT_EQ(FontForSliderPosition(position), font) << position;
}
