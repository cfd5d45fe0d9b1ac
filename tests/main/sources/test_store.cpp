// Credentials, registered databases and filters in the program's own store.
#include "SourcesTestSupport.h"

#include "main/store/InternalDb.h"
#include "main/sources/CredentialCipher.h"
#include "main/sources/RegisteredDatabases.h"
#include "main/sources/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

using namespace dv;

// Encrypts each sample twice with one 32-byte key: the empty string, a short ASCII value, one with
// non-ASCII letters and the characters ' ; { }, and a 300-character value. The two results for the
// same input must differ, which needs a fresh nonce on every call. Both results must still decrypt
// to the input.
TEST(CredentialCipher, RoundTripsWithAFreshNonceEachTime)
{
    const QByteArray key(32, 'k');
    for (const QString &plain : {QString(), QStringLiteral("dorvane_pw"), QStringLiteral("pä;ss{w}ord ✓"),
                                 QString(300, u'x')}) {
        const QString a = EncryptCredential(plain, key);
        const QString b = EncryptCredential(plain, key);
        EXPECT_NE(a, b) << "a nonce was reused";
        // The empty string is contained in every string, so the check that the clear text does not
        // show through is skipped for it.
        if (!plain.isEmpty()) {
            EXPECT_FALSE(a.contains(plain));
        }
        EXPECT_EQ(DecryptCredential(a, key), plain);
        EXPECT_EQ(DecryptCredential(b, key), plain);
    }
}

TEST(CredentialCipher, RefusesAlteredTextAndOtherKeys)
{
    const QByteArray key(32, 'k');
    const QString stored = EncryptCredential(QStringLiteral("secret"), key);
    // Another key of the same length must give a false result, never some other text.
    EXPECT_FALSE(DecryptCredential(stored, QByteArray(32, 'j')));
    QByteArray raw = QByteArray::fromBase64(stored.toLatin1());
    // Flipping the lowest bit of the last decoded byte must make decryption fail. A changed stored
    // value is therefore refused, not turned into altered clear text.
    raw[raw.size() - 1] = char(raw[raw.size() - 1] ^ 1);
    EXPECT_FALSE(DecryptCredential(QString::fromLatin1(raw.toBase64()), key));
    EXPECT_FALSE(DecryptCredential(QStringLiteral("secret"), key));   // clear text from elsewhere
    EXPECT_FALSE(DecryptCredential(QStringLiteral("AAAA"), key));     // too short
}

TEST(CredentialCipher, KeyFileIsOwnerOnlyAndReused)
{
    SourcesHome home;
    // The key path must lie under the test's own home directory, so the test never touches a real
    // key.
    const QString path = CredentialKeyPath();
    EXPECT_TRUE(path.startsWith(home.path()));
    // The first call creates a 32-byte key file with permission bits of exactly 0600. A second
    // call must return the same key instead of making a new one.
    const QByteArray key = LoadOrCreateCredentialKey(path);
    EXPECT_EQ(key.size(), 32);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(LoadOrCreateCredentialKey(path), key);

    // Overwriting the key file with five bytes must make loading throw db::Error, not fall back to
    // a new key.
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("short");
    damaged.close();
    EXPECT_THROW(LoadOrCreateCredentialKey(path), db::Error);
}

// Reads the two stored columns for a DSN straight from DSNPasswords, without the credential
// functions, so the test sees what is on disk. Returns an empty list when the DSN has no row.
static QStringList rawCredentialColumns(const QString &dsn)
{
    auto store = OpenInternalDb();
    auto rs = store->query(QStringLiteral("SELECT DSNUserID, DSNPassword FROM DSNPasswords WHERE DSN = ?"), {dsn});
    QStringList out;
    if (!rs->eof()) out << rs->value(0).str() << rs->value(1).str();
    return out;
}

TEST(SavedCredentials, StoredEncryptedReadBackUnchangedAndUpdatedInPlace)
{
    SourcesHome home;
    EXPECT_FALSE(ReadSavedCredentials("dv_pg"));
    // The user and the password are trimmed on save, as the values read back below show.
    SaveCredentials("dv_pg", "  dorvane ", " it's;a{pw} ");
    const QStringList raw = rawCredentialColumns("dv_pg");
    ASSERT_EQ(raw.size(), 2);
    // The columns hold sealed boxes under the key file, never the values: each opens with that
    // key to the trimmed value and with no other key. (Base64 never holds ' ; { } or a blank,
    // so the clear values cannot appear in it by chance.)
    const QByteArray key = LoadOrCreateCredentialKey(CredentialKeyPath());
    EXPECT_EQ(DecryptCredential(raw[0], key), QStringLiteral("dorvane"));
    EXPECT_EQ(DecryptCredential(raw[1], key), QStringLiteral("it's;a{pw}"));
    // Changing one byte of the key must make both columns fail to decrypt.
    QByteArray otherKey = key;
    otherKey[0] = char(otherKey[0] ^ 0x55);
    EXPECT_FALSE(DecryptCredential(raw[0], otherKey));
    EXPECT_FALSE(DecryptCredential(raw[1], otherKey));
    EXPECT_FALSE(raw[1].contains("it's;a{pw}"));
    auto read = ReadSavedCredentials("dv_pg");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->user, "dorvane");
    EXPECT_EQ(read->password, "it's;a{pw}");

    // A second save for the same DSN replaces its row, so there is still one row, and it holds the
    // new values.
    SaveCredentials("dv_pg", "other", "pw2");
    const auto all = ReadAllSavedCredentials();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].credentials.user, "other");
    EXPECT_EQ(all[0].credentials.password, "pw2");

    // A DSN name with a quote is data, not SQL.
    SaveCredentials("a'b", "u", "p");
    EXPECT_EQ(ReadSavedCredentials("a'b")->user, "u");
    // Deleting the quoted DSN leaves the other DSN's row in place.
    DeleteSavedCredentials("a'b");
    EXPECT_FALSE(ReadSavedCredentials("a'b"));
    EXPECT_TRUE(ReadSavedCredentials("dv_pg"));
}

// The DSN name is trimmed, so " dv_pg " and "dv_pg" reach the same row. After three saves there is
// one row, named without blanks and holding the last password.
TEST(SavedCredentials, OneRowPerDsnWhateverBlanksSurroundTheName)
{
    SourcesHome home;
    SaveCredentials(" dv_pg ", "u1", "p1");
    SaveCredentials(" dv_pg ", "u2", "p2");
    SaveCredentials("dv_pg", "u3", "p3");
    const auto all = ReadAllSavedCredentials();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].dsn, "dv_pg");
    EXPECT_EQ(all[0].credentials.password, "p3");
}

// AcceptLogin always puts the credentials in the in-memory cache, keyed by the exact DSN text.
// Only a true last argument also writes them to the store. The first call leaves the store empty;
// the second replaces the cached password and saves it.
TEST(SavedCredentials, LoginOkCachesAndSavesOnlyWhenAsked)
{
    SourcesHome home;
    AcceptLogin("dv_pg", "dorvane", "pw1", false);
    EXPECT_EQ(credentialCache().find("dv_pg")->password, "pw1");
    EXPECT_FALSE(credentialCache().find("DV_PG"));   // exact name only
    EXPECT_FALSE(ReadSavedCredentials("dv_pg"));
    AcceptLogin("dv_pg", "dorvane", "pw2", true);
    EXPECT_EQ(credentialCache().find("dv_pg")->password, "pw2");
    EXPECT_EQ(ReadSavedCredentials("dv_pg")->password, "pw2");
}

// Blanks around a whole number are accepted, and so is 0. A decimal, an exponent, a unit suffix,
// letters or the empty string throw db::Error with number 13 and "Type mismatch".
TEST(Timeout, WholeNumbersOnly)
{
    EXPECT_EQ(ParseTimeout("60"), 60);
    EXPECT_EQ(ParseTimeout(" 5 "), 5);
    EXPECT_EQ(ParseTimeout("0"), 0);
    for (const char *bad : {"abc", "", "12.5", "1e3", "60s"}) {
        try {
            ParseTimeout(QString::fromLatin1(bad));
            // Reached only when ParseTimeout did not throw.
            ADD_FAILURE() << bad;
        } catch (const db::Error &e) {
            EXPECT_EQ(e.number(), 13);
            EXPECT_EQ(e.description(), "Type mismatch");
        }
    }
}

TEST(RegisteredDatabases, AddUpdateDeleteAndLookUp)
{
    SourcesHome home;
    // The count is taken first, so the test does not depend on which rows the store starts with.
    const int before = int(ReadDatabaseRows().size());
    // The name and the file spec are both trimmed on add. A lookup of an unknown name gives an
    // empty string.
    const DatabaseRow added = AddDatabaseRow("  Sales O'Brien ", " /data/sales.db ");
    EXPECT_EQ(added.name, "Sales O'Brien");
    EXPECT_EQ(added.fileSpec, "/data/sales.db");
    EXPECT_EQ(GetDbFileSpec("Sales O'Brien"), "/data/sales.db");
    EXPECT_EQ(GetDbFileSpec("nothing"), "");
    UpdateDatabaseRow(added.id, "Sales", "/data/sales2.db");
    EXPECT_EQ(ReadDatabaseRow(added.id)->fileSpec, "/data/sales2.db");
    EXPECT_EQ(ReadDatabaseRows().size(), before + 1);
    DeleteDatabaseRow(added.id);
    EXPECT_FALSE(ReadDatabaseRow(added.id));
    EXPECT_EQ(ReadDatabaseRows().size(), before);
}

// ValidateDatabaseEntry returns the first refusal message, or an empty string when the entry is
// accepted. The cases follow the order of the checks: name, file spec, file exists, duplicate
// name. Duplicates are found by case-sensitive comparison with the given list. In edit mode the
// original name does not count as a duplicate of itself.
TEST(RegisteredDatabases, EditDialogRefusalsInOrder)
{
    SourcesHome home;
    const QString file = home.file("x.db");
    MakeSqliteFile(file, {"CREATE TABLE t (a INTEGER)"});
    const QStringList names = {"Dorvane", "Sample", "Sales"};
    const struct { QString name, spec; bool add; QString original, refusal; } cases[] = {
        {"", "", true, "", "DatabaseName Required"},
        {"  ", file, true, "", "DatabaseName Required"},
        {"New", " ", true, "", "Database FileSpec Required"},
        {"New", "/no/such.db", true, "", "Database:  /no/such.db  Not Found"},
        {"Sales", file, true, "", "Database Name:  Sales already on file."},
        {"sales", file, true, "", ""},                       // letter case differs: accepted
        {"Sales", file, false, "Sales", ""},                 // unchanged name in edit mode
        {"Sample", file, false, "Sales", "Database Name:  Sample already on file."},
        {" New ", file, true, "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ValidateDatabaseEntry(c.name, c.spec, c.add, c.original, names), c.refusal)
            << c.name.toStdString();
}

TEST(RegisteredDatabases, PickerRefusesNothingAndTheInternalStore)
{
    SourcesHome home;
    const QString other = home.file("other.mdb");
    // Creates an empty file, because only its existence matters to the picker.
    QFile(other).open(QIODevice::WriteOnly);
    // An empty path and a directory get the same refusal. The internal store's own path gets a
    // refusal of its own. An existing other file is accepted.
    EXPECT_EQ(DatabaseFilePickerRefusal(""), "Select an MS Access Databse file (.mdb) first, and then click Ok");
    EXPECT_EQ(DatabaseFilePickerRefusal(home.path()), DatabaseFilePickerRefusal(""));
    EXPECT_EQ(DatabaseFilePickerRefusal(internalDbPath()),
              "Please select another database other than this program's internal database. Running queries on "
              "Dorvane's internal database could damage the program and prevent it from working.");
    EXPECT_EQ(DatabaseFilePickerRefusal(other), "");
}

TEST(TableFilters, StoredPerDataSource)
{
    SourcesHome home;
    // The third argument picks the list: true stores an include-only pattern, false an exclusion.
    // Patterns saved under "Other" never appear in the lists for "Sales".
    AddTableFilter("Sales", "cust", true);
    AddTableFilter("Sales", "hist", false);
    AddTableFilter("Sales", "it's", false);
    AddTableFilter("Other", "zzz", false);
    TableFilterLists l = LoadTableFilters("Sales");
    EXPECT_EQ(l.include, QStringList{"cust"});
    EXPECT_EQ(l.exclude, (QStringList{"hist", "it's"}));
    DeleteTableFilter("Sales", "it's", false);
    DeleteTableFilter("Sales", "cust", false);   // an include pattern is not in the exclude table
    l = LoadTableFilters("Sales");
    EXPECT_EQ(l.include, QStringList{"cust"});
    EXPECT_EQ(l.exclude, QStringList{"hist"});
    EXPECT_EQ(LoadTableFilters("Other").exclude, QStringList{"zzz"});
}
