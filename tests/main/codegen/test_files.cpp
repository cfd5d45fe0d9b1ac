// The form-field model on SQLite files: Chinook (a schema nobody here wrote, with mixed-case
// "…Id" keys), the sample-data queries, and names holding apostrophes.
#include "CodegenTestSupport.h"

#include "main/codegen/ControlWidths.h"
#include "main/codegen/DatabaseRules.h"
#include "main/codegen/FormFields.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

using namespace dv;
using namespace dv::codegen;
using namespace codegentest;

namespace {

// Listed in this order because lookup search goes through the list in order.
const QStringList kChinookTables = {"Album", "Artist", "Customer", "Employee", "Genre", "Invoice",
                                    "InvoiceLine", "MediaType", "Playlist", "PlaylistTrack", "Track"};

// The fixture database is copied into Home's private directory, so no test writes to the file in
// the source tree. QFile::copy keeps the source file's permissions, which is why owner write is
// set on the copy afterwards.
class Chinook : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = home.file("chinook.sqlite");
        ASSERT_TRUE(QFile::copy(DORVANE_TEST_SOURCE_DIR "/fixtures/Chinook_Sqlite.sqlite", path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        conn = openConnection(db::fileConnectionString(path));
        source = std::make_unique<UserSource>(*conn, DbKind::Sqlite, "Chinook", kChinookTables);
    }
    // Members are destroyed in reverse order: source, which holds *conn, goes before conn, and
    // both go before the home directory that holds the database file.
    Home home;
    std::unique_ptr<db::Connection> conn;
    std::unique_ptr<UserSource> source;
};

// One stored row as "field objectType locked visible lookupTable.lookupField".
QString describe(const FormFieldRow &r)
{
    // A row with no lookup prints as a lone "." at the end, as the helpers below show with their
    // trailing " .".
    return QStringLiteral("%1 %2 %3 %4 %5.%6").arg(r.field, r.values.objectType, r.values.locked, r.values.visible,
                                                  r.values.lookupTable, r.values.lookupField);
}
// The first column of a table: the hidden ID text box, not locked.
QString first(const char *f) { return QStringLiteral("%1 TextBox False False .").arg(f); }
QString plain(const char *f) { return QStringLiteral("%1 TextBox False True .").arg(f); }
QString combo(const char *f, const char *table, const char *field)
{
    return QStringLiteral("%1 ComboBox False True %2.%3").arg(f, table, field);
}
// An ID column that no table can look up: a locked, visible text box.
QString lockedId(const char *f) { return QStringLiteral("%1 TextBox True True .").arg(f); }

} // namespace

// Builds the defaults for every table in one revert over the whole data source, then compares the
// stored rows of each table with the expected list. VerifyDb returning nullopt means no table or
// column name in Chinook was flagged.
TEST_F(Chinook, DefaultsOfEveryTable)
{
    const QMap<QString, QStringList> expected = {
        {"Album", {first("AlbumId"), plain("Title"), combo("ArtistId", "Artist", "Name")}},
        {"Artist", {first("ArtistId"), plain("Name")}},
        {"Customer", {first("CustomerId"), plain("FirstName"), plain("LastName"), plain("Company"), plain("Address"),
                      plain("City"), plain("State"), plain("Country"), plain("PostalCode"), plain("Phone"),
                      plain("Fax"), plain("Email"), lockedId("SupportRepId")}},   // no SupportRep table
        {"Employee", {first("EmployeeId"), plain("LastName"), plain("FirstName"), plain("Title"), plain("ReportsTo"),
                      plain("BirthDate"), plain("HireDate"), plain("Address"), plain("City"), plain("State"),
                      plain("Country"), plain("PostalCode"), plain("Phone"), plain("Fax"), plain("Email")}},
        {"Genre", {first("GenreId"), plain("Name")}},
        {"Invoice", {first("InvoiceId"), combo("CustomerId", "Customer", "FirstName"), plain("InvoiceDate"),
                     plain("BillingAddress"), plain("BillingCity"), plain("BillingState"), plain("BillingCountry"),
                     plain("BillingPostalCode"), plain("Total")}},
        // Invoice's CustomerId (a number) is passed over for its first text column.
        {"InvoiceLine", {first("InvoiceLineId"), combo("InvoiceId", "Invoice", "BillingAddress"),
                         combo("TrackId", "Track", "Name"), plain("UnitPrice"), plain("Quantity")}},
        {"MediaType", {first("MediaTypeId"), plain("Name")}},
        {"Playlist", {first("PlaylistId"), plain("Name")}},
        {"PlaylistTrack", {first("PlaylistId"), combo("TrackId", "Track", "Name")}},
        {"Track", {first("TrackId"), plain("Name"), combo("AlbumId", "Album", "Title"),
                   combo("MediaTypeId", "MediaType", "Name"), combo("GenreId", "Genre", "Name"), plain("Composer"),
                   plain("Milliseconds"), plain("Bytes"), plain("UnitPrice")}},
    };
    RevertToDefaultFormFieldSettingsForEntireDatabase(*source);
    for (const QString &table : kChinookTables) {
        SCOPED_TRACE(table.toStdString());
        QStringList stored;
        for (const FormFieldRow &r : storedRows("Chinook", table)) stored << describe(r);
        EXPECT_EQ(stored, expected.value(table));
    }
    EXPECT_EQ(VerifyDb(*source, kChinookTables), std::nullopt);
}

// Label has ArtistId as its first column and is listed ahead of Artist, yet the table named after
// the stem still wins. Only when Artist is not in the list does the search fall back to the first
// listed table whose first column matches, and take its text column.
TEST_F(Chinook, BothLookupPasses)
{
    // A second table whose first column is ArtistId, listed before Artist.
    conn->execute(R"(CREATE TABLE "Label" ("ArtistId" INTEGER, "LabelName" NVARCHAR(40)))");
    UserSource both(*conn, DbKind::Sqlite, "Chinook", QStringList{"Label"} + kChinookTables);
    EXPECT_EQ(GetTableContainingIDFieldAsFirstField(both, "ArtistId"), (Lookup{"Artist", "Name"}));
    UserSource withoutArtist(*conn, DbKind::Sqlite, "Chinook", {"Album", "Label", "Track"});
    EXPECT_EQ(GetTableContainingIDFieldAsFirstField(withoutArtist, "ArtistId"), (Lookup{"Label", "LabelName"}));
}

TEST_F(Chinook, SampleDataForPreviewControls)
{
    // The Upper preference gives the same result here because the stored value is already upper
    // case.
    EXPECT_EQ(FillTextBox(*source, CasePreference::None, "Artist", "Name"), "AC/DC");
    EXPECT_EQ(FillTextBox(*source, CasePreference::Upper, "Artist", "Name"), "AC/DC");
    EXPECT_EQ(FillTextBoxWithLookupData(*source, CasePreference::None, "Genre", "Name"), "Rock");
    conn->execute(R"(CREATE TABLE "Vacant" ("VacantId" INTEGER, "Name" TEXT))");
    // A table that has no rows gives nullopt, not an empty string.
    EXPECT_EQ(FillTextBox(*source, CasePreference::None, "Vacant", "Name"), std::nullopt);

    // tenPerChar gives 10 per character, as the width examples in test_model show. The combo width
    // is 800 plus the widest item, and the widest of the 25 genres is "Alternative & Punk".
    const ComboFill genres = FillVBComboBox(*source, CasePreference::None, "Genre", "GenreId", "Name", tenPerChar);
    ASSERT_EQ(genres.items.size(), 25);
    EXPECT_EQ(genres.items.first(), (ComboItem{"Rock", 1}));
    int widest = 0;
    for (const ComboItem &i : genres.items) widest = std::max(widest, tenPerChar(i.text));
    EXPECT_EQ(genres.width, 800 + widest);
    EXPECT_EQ(widest, tenPerChar("Alternative & Punk"));

    // At most 1000 items, in the kind's dialect and for an unknown kind alike.
    EXPECT_EQ(FillVBComboBox(*source, CasePreference::None, "Track", "TrackId", "Name", tenPerChar).items.size(), 1000);
    UserSource unknown(*conn, DbKind::Other, "Chinook", kChinookTables);
    EXPECT_EQ(FillVBComboBox(unknown, CasePreference::None, "Track", "TrackId", "Name", tenPerChar).items.size(), 1000);

    // Column 2 of Album is ArtistId; its label and its sample value come from the lookup's Name
    // column, while column 1, Title, shows its own first value.
    RefreshFormFields(*source, "Album");
    const TableDescription album = LoadTableDescription(*source, "Album");
    EXPECT_EQ(album.column(2).label, "Name");
    EXPECT_EQ(SampleValue(*source, CasePreference::None, album, 2), "AC/DC") << "a lookup column shows its lookup value";
    EXPECT_EQ(SampleValue(*source, CasePreference::None, album, 1), "For Those About To Rock We Salute You");
}

// Apostrophes in the data source, table and column names reach the store as values.
TEST(Quotes, NamesWithApostrophesNeverBreakAStatement)
{
    // A private Home keeps the form-field store empty at the start, which the row counts at the
    // end depend on.
    Home home;
    QFile(home.file("quotes.sqlite")).open(QIODevice::WriteOnly);   // the driver opens existing files only
    auto conn = openConnection(db::fileConnectionString(home.file("quotes.sqlite")));
    conn->execute(R"(CREATE TABLE "O'Neil" ("O'NeilID" INTEGER PRIMARY KEY, "Rock'n'Roll" VARCHAR(20), "Paid" BOOLEAN))");
    conn->execute(R"(CREATE TABLE "Gig" ("GigID" INTEGER PRIMARY KEY, "O'NeilID" INTEGER, "Zone" VARCHAR(5)))");
    conn->execute(R"(INSERT INTO "O'Neil" VALUES (7, 'it''s', 1))");
    // The data source name holds an apostrophe too, and it is written to FFDatabase as a plain
    // value.
    const QString dsn = "Bob's DSN";
    UserSource source(*conn, DbKind::Sqlite, dsn, {"O'Neil", "Gig"});

    // The first call creates the rows and returns true; the second finds them and returns false.
    // Calling RefreshFormFields twice on Gig below still leaves three rows, not six.
    EXPECT_TRUE(CreateFormFieldsIfNoneExist(source, "O'Neil"));
    EXPECT_FALSE(CreateFormFieldsIfNoneExist(source, "O'Neil"));
    RefreshFormFields(source, "Gig");
    RefreshFormFields(source, "Gig");
    QList<FormFieldRow> gig = storedRows(dsn, "Gig");
    ASSERT_EQ(gig.size(), 3);
    EXPECT_EQ(gig.at(1).field, "O'NeilID");
    // Gig's O'NeilID looks up the O'Neil table and its first text column Rock'n'Roll. The values
    // are in the order lookup table, lookup field, locked, visible, object type.
    EXPECT_EQ(gig.at(1).values, (FormFieldValues{"O'Neil", "Rock'n'Roll", "False", "True", "ComboBox"}));
    EXPECT_EQ(gig.at(1).database, dsn);

    gig[1].values.objectType = "TextBox";
    gig[1].values.locked = "True";
    // After the edit is written, reading the row back by id gives the same row, and the table
    // description takes its object type from the edited row.
    UpdateFormField(gig.at(1));
    EXPECT_EQ(ReadFormField(gig.at(1).id), gig.at(1));
    const TableDescription d = LoadTableDescription(source, "Gig");
    EXPECT_EQ(d.field(1).objectType, "TextBox");
    EXPECT_EQ(d.column(1).label, "Rock'n'Roll");

    // A revert of Gig puts back the computed default, ComboBox, in place of the user's TextBox.
    RevertToDefaultFormFieldSettings(source, {"Gig"});
    EXPECT_EQ(storedRows(dsn, "Gig").at(1).values.objectType, "ComboBox");
    RevertToDefaultFormFieldSettingsForEntireDatabase(source);
    // The revert over the whole source rebuilds both tables, 3 rows each; deleting one row then
    // leaves 5, because this Home's store holds no other rows.
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM FormField WHERE FFDatabase = ?", {dsn}), 6);
    DeleteFormField(storedRows(dsn, "O'Neil").at(2).id);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM FormField"), 5);

    // Zone is the name VerifyDb reports, as a reserved column of Gig.
    EXPECT_EQ(VerifyDb(source, {"O'Neil", "Gig"}), ReservedColumnMessage("Zone", "Gig"));
}
