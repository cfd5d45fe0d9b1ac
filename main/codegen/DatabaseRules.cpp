/*
 * Checks table and column names before code generation and holds the texts of the rules dialog and
 * the form fields help. VerifyDb has the source read the columns of all selected tables, then
 * walks them in list order. It tests each table's name against the reserved list before
 * VerifyTable checks that name's code page and then each column. The first failing check returns
 * its message and nothing further is examined. The reserved and code page message builders close
 * with a shared or fixed tail that supplies the closing quote of the name placed before it.
 */
#include "main/codegen/DatabaseRules.h"

#include "main/store/Cp1252.h"

namespace dv::codegen {

namespace {
// Two newlines leave one empty line between the paragraphs of the dialog texts.
const QString kParagraphBreak = QStringLiteral("\n\n");
// Starts with a closing quote: each builder ends its own text with an opening quote and the name.
const QString kKeywordWarning = QStringLiteral(
    "\" has an invalid name. This is a system Keyword and can conflict with certain SQL commands like "
    "INSERT and UPDATE. Please change this column's name and try again.");
} // namespace

bool IsReservedName(const QString &name)
{
    // Upper-casing first lets the upper-case list match any casing of the whole name.
    return kReservedNames.contains(name.toUpper());
}

QString ReservedColumnMessage(const QString &column, const QString &table)
{
    // Example: column "Date" in table "Orders" gives: The column "Date" in table: "Orders" has an
    // invalid name. This is a system Keyword...
    return QStringLiteral("The column \"") + column + QStringLiteral("\" in table: \"") + table + kKeywordWarning;
}

QString ReservedTableMessage(const QString &table)
{
    return QStringLiteral("The table: \"") + table + kKeywordWarning;
}

bool FitsCodePage(const QString &name)
{
    // ASCII characters, below 0x80, are the same in Windows-1252, so an all-ASCII name passes
    // without conversion; at the first other character the whole name is decided by one round
    // trip.
    for (const QChar c : name)
        if (c.unicode() >= 0x80) return fromWindows1252(toWindows1252(name)) == name;
    return true;
}

QString CodePageColumnMessage(const QString &column, const QString &table)
{
    return QStringLiteral("The column \"") + column + QStringLiteral("\" in table: \"") + table +
           QStringLiteral("\" has a name with characters that generated Visual Basic code cannot hold (it is written "
                          "in the Windows-1252 character set). Please rename this column and try again.");
}

QString CodePageTableMessage(const QString &table)
{
    return QStringLiteral("The table: \"") + table +
           QStringLiteral("\" has a name with characters that generated Visual Basic code cannot hold (it is written "
                          "in the Windows-1252 character set). Please rename this table and try again.");
}

std::optional<QString> VerifyTable(const QString &table, const ColumnDescription &columns)
{
    // Only the table name's code page is tested here; the reserved-name test on a table name is
    // made by VerifyDb.
    if (!FitsCodePage(table)) return CodePageTableMessage(table);
    for (const ColumnInfo &c : columns.columns) {
        // Each column is tested for a reserved name before its code page, and the loop returns at
        // the first failing column.
        if (IsReservedName(c.name)) return ReservedColumnMessage(c.name, table);
        if (!FitsCodePage(c.name)) return CodePageColumnMessage(c.name, table);
    }
    return std::nullopt;
}

std::optional<QString> VerifyTable(UserSource &source, const QString &table)
{
    return VerifyTable(table, source.columns(table));
}

std::optional<QString> VerifyDb(UserSource &source, const QStringList &selectedTables)
{
    // The columns of every selected table are read before the loop; each VerifyTable call then
    // takes one table's columns from the source.
    source.readColumns(selectedTables);
    for (const QString &table : selectedTables) {
        // A reserved table name is reported before its code page or its columns are looked at.
        if (IsReservedName(table)) return ReservedTableMessage(table);
        if (auto message = VerifyTable(source, table)) return message;
    }
    return std::nullopt;
}

QString DatabaseRulesText()
{
    // Five numbered rules, with an example paragraph after rule 1, give six paragraphs.
    const QStringList paragraphs = {
        QStringLiteral("1. The first field of a table must be the primary key and an \"ID\" field. "
                       "In MS Access this first field should be an \"AutoNumber\" field. "
                       "The ID field must have a name that ends with the last two letters \"ID\" and is "
                       "more than two characters long."),
        QStringLiteral("Example: \"CustomerID\" is a valid first field, but \"ID\" by itself is not. "),
        QStringLiteral("2. When adding fields to capture the Date/Time info, use the "
                       "field names \"DateTimeCreated\" and \"DateTimeLastUpdated\" and "
                       "the capturing of dates will be handled automatically."),
        QStringLiteral("3. The first \"Text\" field (not the first field) in a table will be that "
                       "table's default lookup field which generally gets displayed in a Combo Box. If there is no "
                       "text field in the table, it will look for the first numeric field (excluding the first field), "
                       "and then it will look for a date field. The assigned lookup field can be changed "
                       "later under \"View/Edit Form Design\" on second tab of the \"Generate VB Application\" dialog box. "),
        QStringLiteral("4. Fieldnames that are also Keywords are prohibited. So fieldnames "
                       "like \"Date\", \"Time\", \"Column\", \"Field\", \"Table\", \"Password\", \"Language\", etc. will not work properly."),
        QStringLiteral("5. Lookup ID fieldnames must be consistent thoughout "
                       "the database. So the ID field \"CustomerID\" in one table cannot be \"CustID\" in a "
                       "different table or it will not be able to find that ID field's corresponding lookup table."),
    };
    return paragraphs.join(kParagraphBreak);
}

QString ObjectsCreatedText()
{
    // A heading line followed by six numbered points.
    const QStringList paragraphs = {
        QStringLiteral("When generating edit screens..."),
        QStringLiteral("1. Each database field generates a VB TextBox with two exceptions: "
                       "\"ID\" Fields, and Boolean database fields."),
        QStringLiteral("2. \"ID\" fields default to generate Combo Boxes that display the "
                       "lookup field, but can be changed later to Textboxes to display "
                       "either the lookup field or the ID number itself. When it is set to display the "
                       "lookup field (default), the actual ID number is stored in the ItemData property "
                       "for each record in the ComboBox."),
        QStringLiteral("3. You can select which Tables and/or Fields within a table to be "
                       "used on a form. "),
        QStringLiteral("4. You can select which Form Objects are to be locked and thus not editable "
                       "by the user."),
        QStringLiteral("5. If a field or column in a table contains records that have LineFeeds in that "
                       "column, then it will automatically make the generated text box be a multi-line one."
                       "and set the TextBox.Height property to display 2 to 8 lines of text depending on the maximum number "
                       "of vbCrLf's in the first 100 records of a given database column."),
        QStringLiteral("6. TextBox and ComboBox widths default to a set width that you can adjust, "
                       "but can also be overridden to calculate object widths based on your actual data. "
                       "For example, a state field that holds only two characters may not need to be "
                       "4000 twips wide, or whatever your default is set to. And, of course, all objects can "
                       "resized later in VB."),
    };
    return paragraphs.join(kParagraphBreak);
}

QString FormFieldsHelpText()
{
    // The question itself is the first paragraph, which is what the dialog relies on for its
    // opening line.
    const QStringList paragraphs = {
        QStringLiteral("What are Form Fields?"),
        QStringLiteral("Form fields describe, column by column, how the forms are built when VB or ASP code "
                       "is generated for a table: which control shows each column, whether it can be edited, "
                       "whether it appears at all, and which lookup value an ID column displays."),
        QStringLiteral("You do not have to create them: the first time code is generated for a table, its "
                       "form fields are made for you from the table's columns and data."),
        QStringLiteral("When the underlying table changes (columns added, removed or renamed), bring its form "
                       "fields up to date with the \"Revert To Default Form Field Settings\" button or menu item."),
        QStringLiteral("An ID field is shown by default as a combo box listing the lookup field of its lookup "
                       "table. You can change it to a plain text box that shows the ID value itself. For "
                       "example, a CustomerID field in a Sales table is shown as the CustomerName of the "
                       "matching customer."),
        QStringLiteral("Boolean (Yes/No) fields become check boxes; you can change them to text boxes, which "
                       "show 0 or -1."),
        QStringLiteral("To show fewer items on a form, delete the form fields you do not need."),
    };
    return paragraphs.join(kParagraphBreak);
}

} // namespace dv::codegen
