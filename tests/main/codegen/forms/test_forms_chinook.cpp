// Every form generated for Chinook (a schema nobody here wrote: mixed-case "…Id" keys, two lookups
// showing a field Name beside a column Name) loads by the VB6 rules, with widths measured from its
// data through the SQLite ODBC driver.
#include "tests/main/codegen/CodegenTestSupport.h"

#include "VbLoadCheck.h"

#include "main/codegen/ControlWidths.h"
#include "main/codegen/forms/VbForms.h"
#include "main/codegen/routines/VbSelect.h"
#include "main/workbench/SqlVbConversion.h"

#include <QFile>

using namespace dv;
using namespace dv::codegen;

namespace {

// The tables the source is given; each gets its three forms.
const QStringList kChinookTables = {"Album", "Artist", "Customer", "Employee", "Genre", "Invoice",
                                    "InvoiceLine", "MediaType", "Playlist", "PlaylistTrack", "Track"};

} // namespace

TEST(ChinookForms, EveryFormLoads)
{
    codegentest::Home home;
    const QString path = home.file("chinook.sqlite");
    // Works on a copy in the temporary home, so the file in the tree is not changed.
    ASSERT_TRUE(QFile::copy(DORVANE_SOURCE_ROOT "/tests/main/codegen/fixtures/Chinook_Sqlite.sqlite", path));
    // Owner read and write, so the copy can be written whatever permissions the fixture file has.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    auto conn = codegentest::openConnection(db::fileConnectionString(path));
    UserSource source(*conn, DbKind::Sqlite, "Chinook", kChinookTables);
    FormOptions options;
    options.routine.kind = DbKind::Sqlite;
    // False makes the widths come from the data, with 4000 as the default width.
    const WidthOptions measured{4000, false};
    for (const QString &table : kChinookTables) {
        SCOPED_TRACE(table.toStdString());
        // Form fields are made only for a table that has none, before its description is read.
        CreateFormFieldsIfNoneExist(source, table);
        const TableDescription t = LoadTableDescription(source, table);
        // The select built as VB code is turned back into plain SQL, which then measures the
        // widths.
        const QString sql = wb::ConvertVBCodeToSQL(VBSelectSQLinVB(t, options.routine, true));
        const ControlWidths widths = GetTextboxWidthsFromRS(source, t, sql, measured, codegentest::tenPerChar);
        // Measuring must have reached the database and finished without an error.
        ASSERT_TRUE(widths.connected);
        ASSERT_FALSE(widths.error.has_value()) << widths.error->what();
        // Both with and without the spreadsheet library; options keeps the last value after the
        // loop.
        for (bool excel : {false, true}) {
            options.excelPresent = excel;
            const struct {
                QString name, text;
            } files[] = {{GridFormFileName(t, options.routine), VBGridForm(t, widths, options)},
                         {EditFormFileName(t, options.routine), VBEditForm(t, widths, options)},
                         {QueryFormFileName(t, options.routine), VBQueryForm(t, widths, options)}};
            for (const auto &f : files) {
                const QList<vbcheck::Violation> v = vbcheck::CheckVbFile(f.name, f.text);
                EXPECT_TRUE(v.isEmpty()) << f.name.toStdString() << ":\n" << vbcheck::Describe(v);
            }
        }
        // Track's edit form is built again and searched for its control and label names.
        if (table == "Track") {
            // Name, and the lookups of MediaTypeId and GenreId that both show a field Name.
            const QString edit = VBEditForm(t, widths, options);
            for (const char *control : {"TextBox txtName ", "ComboBox cboTitle ", "ComboBox cboMediaTypeName ",
                                        "ComboBox cboGenreName ", "Label lblName ", "Label lblGenreName "})
                EXPECT_TRUE(edit.contains(QStringLiteral("   Begin VB.") + control)) << control;
        }
    }
}
