/*
 * Tests of the internal SQLite store reached through OpenInternalDb. They cover the tables and
 * Setup row made on first open, and how execute, query and scalar report rows, values and errors.
 * They also cover how Yes/No columns and blank text are stored, and how damaged files, unwritable
 * places, a full disk and concurrent openers are handled. Each test runs under StoreTest, so the
 * store is created or reopened in that test's own temporary directory. Tests that repoint
 * DORVANE_HOME or DORVANE_ASSETS midway use further temporary directories, and the fixture
 * restores both variables afterwards.
 */
#include "StoreTestSupport.h"
#include "ChildRun.h"

#include "main/store/SetupSettings.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>

#include <atomic>
#include <sys/stat.h>
#include <sqlite3.h>
#include <thread>

using namespace dv;

namespace {
// Gets a table's column names from an empty result: "WHERE 0" matches no row, but the recordset
// still carries the field names. The table name is pasted into the SQL, so only the tests' fixed
// names are passed here.
QStringList columnsOf(InternalDb &db, const QString &table)
{
    return db.query("SELECT * FROM " + table + " WHERE 0")->fieldNames();
}

// Collects one column from the current row to the last, leaving the recordset at eof.
QStringList column(db::Recordset &rs, int index)
{
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) out << rs.value(index).str();
    return out;
}
} // namespace

TEST_F(StoreTest, FirstOpenCreatesEveryTableWithItsColumns)
{
    auto db = OpenInternalDb();
    ASSERT_TRUE(QFile::exists(home.filePath("Dorvane.mdb")));
    EXPECT_EQ(internalDbPath(), home.filePath("Dorvane.mdb"));

    // Each listed table must have exactly these columns in this order. Setup is checked more
    // loosely: it must contain each name below and have 72 columns in all.
    const QList<QPair<QString, QStringList>> expected = {
        {"Databases", {"DatabaseID", "DatabaseName", "DatabaseFileSpec"}},
        {"DSNPasswords", {"DSNPasswordID", "DSN", "DSNUserID", "DSNPassword"}},
        {"TableFilters", {"DatabaseName", "TableFilter"}},
        {"IncludeOnlyTableFilters", {"DatabaseName", "IncludeOnlyTableFilter"}},
        {"Queries", {"QueryDate", "Description", "QueryNumber", "SQLQueryText", "QueryResultGrid",
                     "NumberOfColumns", "QueryExecutionTime"}},
        {"ColumnInfo", {"Description", "QueryNumber", "ColumnNumber", "ColumnHeading", "ColumnWidth"}},
        {"FormField", {"FFID", "FFField", "FFDatabase", "FFTable", "FFLookupField", "FFLookupTable",
                       "FFObjectType", "FFLocked", "FFVisible", "FFOrdinalPosition"}},
        {"SQLSyntax", {"SQLSyntaxID", "SQLSyntaxName", "SQLSyntaxText"}},
        {"VBLibraryRoutine", {"VBLibraryRoutineID", "VBLibraryRoutineName", "VBLibraryRoutineText"}},
        {"MyVBRoutine", {"MyVBRoutineID", "MyVBRoutineName", "MyVBRoutineVBCode"}},
        {"WinAPIDeclare", {"WinAPIDeclareID", "WinAPIDeclareName", "WinAPIDeclareVBCode"}},
    };
    for (const auto &[table, cols] : expected)
        EXPECT_EQ(columnsOf(*db, table), cols) << table.toStdString();

    const QStringList setup = columnsOf(*db, "Setup");
    const QStringList mustHave = {
        "SetupID", "CustomerName", "EmailAddress", "DateInstalled", "LicensedToName", "CopyrightNotice",
        "HomePage", "DisplaySystemTables", "LastAddDbPath", "LastAddDbDrive", "ASPProjectDir",
        "ASPProjectName", "ASPProjectDrive", "LocalHostDir", "VBProjectDir", "VBProjectName",
        "VBProjectDrive", "DatabaseFileSpec", "CreateASPAboutBox", "CreateVBAboutBox", "UseOptionExplicit",
        "UseDefaultTextBoxWidth", "DefaultTextBoxWidth", "DeleteAllFilesInVBProjectDirectory",
        "DeleteAllFilesInASPProjectDirectory", "DeleteAllFilesInHTMLProjectDirectory", "OverwriteVBFiles",
        "OverwriteASPFiles", "OverwriteHTMLFiles", "OverwriteDHTMLFiles", "OverwriteFiles1",
        "OverwriteFiles2", "DontShowAgainSpashScreen", "DontShowAgain1", "DontShowAgain6",
        "NumberOfTimesRan", "NumberOfTimesClosed", "NumberOfQueriesExecuted", "NumberOfVBAppsAttempted",
        "NumberOfVBAppsGenerated", "NumberOfASPAppsAttempted", "NumberOfASPAppsGenerated", "LanguageID",
        "DbListboxWidth", "TableListboxWidth", "FieldListboxWidth", "ListBoxSQLCommandsForAccessDb",
        "ListBoxSQLCommandsForNonAccessDb", "ListBoxSQLQualifiers", "ListBoxOperators", "BlankNumber1",
        "BlankNumber4", "BlankString1", "BlankString4", "BlankMemo1", "BlankMemo4", "BlankDate1",
        "BlankDate4", "DateTimeCreated", "DateTimeLastUpdated"};
    for (const QString &c : mustHave)
        EXPECT_TRUE(setup.contains(c)) << c.toStdString();
    EXPECT_EQ(setup.size(), 72);
}

TEST_F(StoreTest, SetupRowAndRegisteredDatabasesOnFirstCreation)
{
    auto db = OpenInternalDb();
    // Creation writes a single Setup row with ID 1. Counters and widths come back as text, Yes/No
    // columns read "False", and dates and list widths stay Null. The moveNext then eof shows that
    // only one row matched.
    auto rs = db->query("SELECT * FROM Setup WHERE SetupID = 1 ORDER BY SetupID");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value("NumberOfTimesRan"), db::Value::of("0"));
    EXPECT_EQ(rs->value("DisplaySystemTables"), db::Value::of("False"));
    EXPECT_EQ(rs->value("CreateVBAboutBox"), db::Value::of("False"));
    EXPECT_EQ(rs->value("DefaultTextBoxWidth"), db::Value::of("4000"));
    EXPECT_TRUE(rs->value("DateInstalled").isNull);
    EXPECT_TRUE(rs->value("DateTimeCreated").isNull);
    EXPECT_TRUE(rs->value("DbListboxWidth").isNull);
    rs->moveNext();
    EXPECT_TRUE(rs->eof());

    // Creation registers two databases, the store itself and then the sample database, with IDs 1
    // and 2.
    auto dbs = db->query("SELECT DatabaseID, DatabaseName, DatabaseFileSpec FROM Databases ORDER BY DatabaseID");
    EXPECT_EQ(column(*dbs, 1), (QStringList{"Dorvane", "Sample"}));
    dbs = db->query("SELECT DatabaseFileSpec FROM Databases ORDER BY DatabaseID");
    EXPECT_EQ(column(*dbs, 0), (QStringList{internalDbPath(), sampleDbPath()}));
    EXPECT_EQ(db->scalar("SELECT MAX(DatabaseID) FROM Databases "), db::Value::of("2"));
    // A scalar query that finds no row gives Null instead of throwing.
    EXPECT_TRUE(db->scalar("SELECT DSN FROM DSNPasswords").isNull);   // no row: Null

    // GetSetupData overwrites the fields it fills, so the stale email becomes empty because the
    // column is Null. It returns true because the row exists.
    SetupCounters counters;
    counters.emailAddress = "stale";
    ASSERT_TRUE(GetSetupData(counters));
    EXPECT_EQ(counters.emailAddress, QString());
    EXPECT_EQ(counters.numberOfTimesRan, QString("0"));
    EXPECT_EQ(counters.numberOfASPAppsGenerated, QString("0"));
}

TEST_F(StoreTest, ReopeningKeepsTheStore)
{
    {
        auto db = OpenInternalDb();
        // execute returns the changed-row count. It is 1 for the matching update, 0 for a SELECT,
        // and 0 for an update whose WHERE matches nothing, since there is no SetupID 2.
        EXPECT_EQ(db->execute("UPDATE Setup SET NumberOfTimesRan = ? WHERE SetupID = 1", {7}), 1);
        EXPECT_EQ(db->execute("SELECT * FROM Setup"), 0);
        EXPECT_EQ(db->execute("UPDATE Setup SET HomePage = 'x' WHERE SetupID = 2"), 0);
        db->execute("INSERT INTO Databases (DatabaseName, DatabaseFileSpec) VALUES (?, ?)", {"Mine", "/x/m.db"});
    }
    auto db = OpenInternalDb();
    EXPECT_EQ(db->scalar("SELECT NumberOfTimesRan FROM Setup WHERE SetupID = 1"), db::Value::of("7"));
    // Reopening keeps the two rows made on creation plus the inserted one, and the new row's ID
    // continues at 3.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Databases"), db::Value::of("3"));
    EXPECT_EQ(db->scalar("SELECT MAX(DatabaseID) FROM Databases "), db::Value::of("3"));
}

TEST_F(StoreTest, ExecuteCountsOnlyTheRowsOfThatStatement)
{
    auto db = OpenInternalDb();
    // Statements that change no rows report 0, also right after one that changed several;
    // rows changed by the Yes/No triggers do not count.
    const struct { const char *sql; long long rows; } cases[] = {
        {"UPDATE Databases SET DatabaseFileSpec = DatabaseFileSpec", 2},
        {"CREATE TABLE Scratch (a INTEGER)", 0},
        {"INSERT INTO Scratch VALUES (1), (2), (3)", 3},
        {"CREATE INDEX ScratchA ON Scratch (a)", 0},
        {"UPDATE Setup SET DisplaySystemTables = 'yes' WHERE SetupID = 1", 1},
        {"DROP TABLE Scratch", 0},
        {"DELETE FROM Databases WHERE DatabaseID = 99", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(db->execute(c.sql), c.rows) << c.sql;
}

TEST_F(StoreTest, TextValuesRoundTripAndBlanksBecomeNull)
{
    auto db = OpenInternalDb();
    // textOrNull trims text and turns an all-blank string into Null: "  O'Neil  " is stored as
    // "O'Neil" and "   " as Null. The SQL-like HomePage value is bound as a parameter, so it is
    // stored unchanged and Setup remains.
    db->execute("UPDATE Setup SET LicensedToName = ?, CopyrightNotice = ?, HomePage = ? WHERE SetupID = 1",
                {textOrNull("  O'Neil  "), textOrNull("   "), QString("'; DROP TABLE Setup; --")});
    auto settings = SetupSettings::load(*db);
    ASSERT_TRUE(settings.found());
    EXPECT_EQ(settings.licensedToName(), QString("O'Neil"));
    // A Null column reads back as an empty QString, so isNull is the only way to tell it apart
    // from empty text.
    EXPECT_TRUE(settings.isNull("CopyrightNotice"));
    EXPECT_EQ(settings.copyrightNotice(), QString());
    EXPECT_EQ(settings.homePage(), QString("'; DROP TABLE Setup; --"));

    // Case-sensitive comparison of names, as the registry expects.
    db->execute("INSERT INTO Databases (DatabaseName, DatabaseFileSpec) VALUES (?, ?)", {"Sales", "/a"});
    // With "Sales" stored, a lookup of "sales" finds no row and a lookup of "Sales" finds one.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Databases WHERE DatabaseName = ?", {"sales"}), db::Value::of("0"));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Databases WHERE DatabaseName = ?", {"Sales"}), db::Value::of("1"));

    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    // A QDateTime parameter is stored as text in the form yyyy-MM-dd HH:mm:ss, as the read-back
    // shows.
    db->execute("UPDATE Setup SET DateInstalled = ? WHERE SetupID = 1", {when});
    EXPECT_EQ(db->scalar("SELECT DateInstalled FROM Setup WHERE SetupID = 1"), db::Value::of("2026-03-04 05:06:07"));
}

TEST_F(StoreTest, YesNoColumnsAcceptEveryFormAndReadTrueFalse)
{
    // -1, 1, 2, true, "True" and "-1" are stored as 1 and read as "True". 0, false and "false" are
    // stored as 0 and read as "False". A null QVariant stays Null.
    const struct { QVariant written; const char *read; const char *stored; } cases[] = {
        {-1, "True", "1"}, {0, "False", "0"}, {1, "True", "1"}, {2, "True", "1"},
        {true, "True", "1"}, {false, "False", "0"},
        {QString("True"), "True", "1"}, {QString("false"), "False", "0"},
        {QString("-1"), "True", "1"}, {QVariant(), nullptr, nullptr},
    };
    auto db = OpenInternalDb();
    for (const auto &c : cases) {
        db->execute("UPDATE Setup SET DisplaySystemTables = ? WHERE SetupID = 1", {c.written});
        const db::Value read = db->scalar("SELECT DisplaySystemTables FROM Setup WHERE SetupID = 1");
        // The CAST shows the raw stored value, while the plain SELECT shows the True/False form
        // the store presents.
        const db::Value raw = db->scalar("SELECT CAST(DisplaySystemTables AS TEXT) FROM Setup WHERE SetupID = 1");
        const std::string label = c.written.toString().toStdString();
        // Cases without an expected reading are the Null ones, which skip the value checks.
        if (!c.read) {
            EXPECT_TRUE(read.isNull) << label;
            EXPECT_FALSE(SetupSettings::load(*db).displaySystemTables());   // Null counts as False
            continue;
        }
        EXPECT_EQ(read, db::Value::of(c.read)) << label;
        EXPECT_EQ(raw, db::Value::of(c.stored)) << label;
    }

    // Inserted rows are kept at 0/1 too.
    db->execute("INSERT INTO FormField (FFField, FFLocked, FFVisible) VALUES (?, ?, ?)", {"A", -1, QString("False")});
    // The sum FFLocked + FFVisible gives 1, so the stored values are the numbers 1 and 0. The same
    // columns still read back as "True" and "False", with field type 11.
    auto rs = db->query("SELECT FFLocked, FFVisible, FFLocked + FFVisible AS Total FROM FormField");
    EXPECT_EQ(rs->value(0), db::Value::of("True"));
    EXPECT_EQ(rs->value(1), db::Value::of("False"));
    EXPECT_EQ(rs->value(2), db::Value::of("1"));
    EXPECT_EQ(rs->fieldAdoType(0), 11);
}

TEST_F(StoreTest, BadStatementsAreErrors)
{
    auto db = OpenInternalDb();
    // A misspelt keyword, an unknown table, too few or too many bound values, and two statements
    // in one string all throw db::Error with kStatementError and a non-empty description.
    const struct { const char *sql; QVariantList params; long number; } cases[] = {
        {"SELEC * FROM Setup", {}, db::kStatementError},
        {"SELECT * FROM NoSuchTable", {}, db::kStatementError},
        {"UPDATE Setup SET HomePage = ? WHERE SetupID = 1", {}, db::kStatementError},
        {"UPDATE Setup SET HomePage = ? WHERE SetupID = 1", {"a", "b"}, db::kStatementError},
        {"DELETE FROM Databases; DELETE FROM Setup", {}, db::kStatementError},
    };
    for (const auto &c : cases) {
        try {
            db->execute(c.sql, c.params);
            ADD_FAILURE() << "no error for " << c.sql;
        } catch (const db::Error &e) {
            EXPECT_EQ(e.number(), c.number) << c.sql;
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
    // None of the statements ran, not even the first DELETE of the two-statement string: Setup
    // keeps its row and Databases its two.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Setup"), db::Value::of("1"));   // nothing ran
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Databases"), db::Value::of("2"));

    // update refuses a key that is an SQL fragment rather than a column name. A proper two-column
    // update changes the one row, returns 1, and leaves DateTimeLastUpdated not Null.
    EXPECT_THROW(SetupSettings::update(*db, {{"HomePage = 'x', SetupID", 5}}), db::Error);
    EXPECT_EQ(SetupSettings::update(*db, {{"HomePage", "h"}, {"CreateVBAboutBox", 1}}), 1);
    auto s = SetupSettings::load(*db);
    EXPECT_EQ(s.homePage(), QString("h"));
    EXPECT_TRUE(s.createVBAboutBox());
    EXPECT_FALSE(s.isNull("DateTimeLastUpdated"));

    // Once closed, the handle throws db::Error on every statement.
    db->close();
    EXPECT_THROW(db->execute("SELECT 1"), db::Error);
    db->close();   // harmless twice
}

TEST_F(StoreTest, MissingSetupRowIsReported)
{
    // Deleting the only Setup row leaves a store whose settings report not found, while
    // GetSetupData returns false.
    OpenInternalDb()->execute("DELETE FROM Setup");
    SetupCounters c;
    EXPECT_FALSE(GetSetupData(c));
    EXPECT_FALSE(SetupSettings::load().found());
    EXPECT_EQ(SetupSettings::load().defaultTextBoxWidth(), 4000);   // defaults still answer
}

// Writes six kinds of bad file in turn to the store's path. Opening each must fail with
// kProviderFailure and a description that names the path and a case-specific reason. The file's
// bytes must stay exactly as written, so a bad file is never overwritten.
TEST_F(StoreTest, DamagedFileIsReportedAndNeverReplaced)
{
    QByteArray random(8192, '\0');
    for (auto &b : random) b = char(QRandomGenerator::global()->bounded(256));

    // A real SQLite file holding only an unrelated table.
    QByteArray otherSqlite;
    {
        const QString p = home.filePath("other.sqlite");
        sqlite3 *s = nullptr;
        ASSERT_EQ(sqlite3_open(p.toUtf8().constData(), &s), SQLITE_OK);
        sqlite3_exec(s, "CREATE TABLE Other (x INTEGER); INSERT INTO Other VALUES (1);", nullptr, nullptr, nullptr);
        sqlite3_close(s);
        otherSqlite = readBytes(p);
    }
    QByteArray truncated;
    {
        // The store is closed first so that its bytes are complete before the file is cut to its
        // first 1500 bytes.
        auto db = OpenInternalDb();
        db->close();
        truncated = readBytes(internalDbPath()).left(1500);   // header intact, pages gone
        QFile::remove(internalDbPath());
    }

    // Another program's file that happens to have a Setup table, and a store missing a table.
    QByteArray otherWithSetup, storeWithoutQueries;
    {
        const QString p = home.filePath("setup.sqlite");
        sqlite3 *s = nullptr;
        ASSERT_EQ(sqlite3_open(p.toUtf8().constData(), &s), SQLITE_OK);
        sqlite3_exec(s, "CREATE TABLE Setup (SetupID INTEGER PRIMARY KEY, Theme TEXT); INSERT INTO Setup VALUES (1, 'x');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(s);
        otherWithSetup = readBytes(p);
        // A real store with its Queries table dropped, so exactly one expected table is missing.
        auto db = OpenInternalDb();
        db->execute("DROP TABLE Queries");
        db->close();
        storeWithoutQueries = readBytes(internalDbPath());
        QFile::remove(internalDbPath());
    }

    const struct { const char *name; QByteArray bytes; const char *why; } cases[] = {
        {"random bytes", random, "not a valid Dorvane internal database"},
        {"SQLite without Setup", otherSqlite, "(it has no Setup table)"},
        {"another program's Setup table", otherWithSetup, "has no"},
        {"store without Queries", storeWithoutQueries, "(it has no Queries table)"},
        {"empty file", QByteArray(), "not a valid Dorvane internal database"},
        {"truncated store", truncated, "move it aside"},
    };
    for (const auto &c : cases) {
        writeBytes(internalDbPath(), c.bytes);
        try {
            auto db = OpenInternalDb();
            // The query sits inside the try, so a failure on first use counts as well as one on
            // open.
            db->query("SELECT * FROM Setup WHERE SetupID = 1");
            ADD_FAILURE() << "opened " << c.name;
        } catch (const db::Error &e) {
            EXPECT_EQ(e.number(), db::kProviderFailure) << c.name;
            EXPECT_TRUE(e.description().contains(internalDbPath())) << c.name << ": " << e.what();
            EXPECT_TRUE(e.description().contains(c.why)) << c.name << ": " << e.what();
            // None of these files may be reported as an access or disk problem.
            EXPECT_FALSE(e.description().contains("could not be read or written")) << c.name << ": " << e.what();
        }
        EXPECT_EQ(readBytes(internalDbPath()), c.bytes) << c.name;
        QFile::remove(internalDbPath());
    }
}

TEST_F(StoreTest, UnusableLocationsAndMissingScriptAreClearErrors)
{
    // The data directory would have to be made below a plain file.
    writeBytes(home.filePath("plain"), "x");
    // Making the data directory would need a directory under a plain file, so OpenInternalDb must
    // throw.
    qputenv("DORVANE_HOME", home.filePath("plain/sub").toUtf8());
    EXPECT_THROW(OpenInternalDb(), db::Error);

    // No schema script: no store is created, and no leftovers remain.
    QTemporaryDir data, emptyAssets;
    qputenv("DORVANE_HOME", data.path().toUtf8());
    qputenv("DORVANE_ASSETS", emptyAssets.path().toUtf8());
    // assetsDirectory follows DORVANE_ASSETS while the variable is set.
    EXPECT_EQ(assetsDirectory(), emptyAssets.path());
    try {
        OpenInternalDb();
        ADD_FAILURE() << "created a store without its schema";
    } catch (const db::Error &e) {
        // The error names the script it could not find.
        EXPECT_TRUE(e.description().contains("schema.sql"));
    }
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files), QStringList());
    qunsetenv("DORVANE_ASSETS");
}

// The description of the error an expression throws ("" when it throws none).
template <typename F> static QString errorTextOf(F &&f)
{
    // Only db::Error is caught; any other exception still leaves the test.
    try {
        f();
    } catch (const db::Error &e) {
        return e.description();
    }
    return QString();
}

TEST_F(StoreTest, PermissionFailuresAreToldApartFromInvalidFiles)
{
    DV_RUN_UNPRIVILEGED();
    // Owner read, write and search, used to restore a directory so QTemporaryDir can delete it.
    const auto rw = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // A folder the store cannot write its journal into.
    {
        QTemporaryDir ro;
        // With the write bit removed, opening must report "is not writable".
        QFile::setPermissions(ro.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        qputenv("DORVANE_HOME", ro.path().toUtf8());
        EXPECT_TRUE(errorTextOf([] { OpenInternalDb(); }).contains("is not writable"));
        QFile::setPermissions(ro.path(), rw);
    }
    // Back in the fixture's home, a good store is made and its bytes are kept to compare after
    // each failure.
    qputenv("DORVANE_HOME", home.path().toUtf8());
    OpenInternalDb();
    const QByteArray before = readBytes(internalDbPath());
    const struct { const char *name; QFileDevice::Permissions mode; const char *advice; } cases[] = {
        {"read-only store", QFileDevice::ReadOwner, "give yourself read and write access"},
        {"unreadable store", {}, "give yourself read and write access"},
    };
    for (const auto &c : cases) {
        // A read-only store file and one with no permissions both fail the update. They get "could
        // not be read or written" with advice about access, never the advice meant for a damaged
        // file.
        ASSERT_TRUE(QFile::setPermissions(internalDbPath(), c.mode));
        const QString text = errorTextOf([] {
            auto db = OpenInternalDb();
            db->execute("UPDATE Setup SET NumberOfTimesRan = 7 WHERE SetupID = 1");
        });
        EXPECT_TRUE(text.contains("could not be read or written")) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(c.advice)) << c.name << ": " << text.toStdString();
        EXPECT_FALSE(text.contains("move it aside")) << c.name << ": " << text.toStdString();
        // Access is restored before reading, since readBytes would see an unreadable file as
        // empty.
        ASSERT_TRUE(QFile::setPermissions(internalDbPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        EXPECT_EQ(readBytes(internalDbPath()), before) << c.name;
    }
    EXPECT_EQ(OpenInternalDb()->scalar("SELECT COUNT(*) FROM Setup").str(), "1");
}

TEST_F(StoreTest, FullDiskIsToldApartFromAnInvalidFile)
{
    DV_RUN_ON_SMALL_TMPFS("2m");
    // The small disk's path comes from DORVANE_TEST_TMPFS.
    const QString disk = qEnvironmentVariable("DORVANE_TEST_TMPFS");
    qputenv("DORVANE_HOME", disk.toUtf8());
    OpenInternalDb();   // a good store (and the sample database) on the small disk
    const QByteArray before = readBytes(internalDbPath());
    {
        QFile filler(disk + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // Appends 4096-byte blocks until a write comes up short or a flush fails, which fills the
        // disk.
        while (filler.write(block) == block.size() && filler.flush()) {}
    }
    const QString text = errorTextOf([] {
        auto db = OpenInternalDb();
        // A 20000-character query text needs new space in the store that the full disk cannot
        // give.
        db->execute("INSERT INTO Queries (Description, QueryNumber, SQLQueryText) VALUES (?, ?, ?)",
                    {"x", 1, QString(20000, 'q')});
    });
    // The failure must be reported as a full disk, not as an invalid file.
    EXPECT_TRUE(text.contains("could not be read or written")) << text.toStdString();
    EXPECT_TRUE(text.contains("The disk is full")) << text.toStdString();
    EXPECT_FALSE(text.contains("not a valid")) << text.toStdString();
    EXPECT_FALSE(text.contains("move it aside")) << text.toStdString();
    // Space again: the same store opens with its rows.
    QFile::remove(disk + "/filler");
    EXPECT_EQ(OpenInternalDb()->scalar("SELECT COUNT(*) FROM Setup").str(), "1");
    // The failed insert left the store byte-for-byte as it was before the disk filled.
    EXPECT_EQ(readBytes(internalDbPath()), before);
}

TEST_F(StoreTest, DataDirectoryFollowsXdgWhenNoHomeIsSet)
{
    // With DORVANE_HOME unset, the data directory is XDG_DATA_HOME/dorvane, and dataDirectory
    // creates it.
    qunsetenv("DORVANE_HOME");
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.filePath("xdg").toUtf8());
    EXPECT_EQ(dataDirectory(), home.filePath("xdg/dorvane"));
    EXPECT_TRUE(QFileInfo(home.filePath("xdg/dorvane")).isDir());
    // The fixture does not save XDG_DATA_HOME, so the test puts it back itself.
    if (savedXdg.isNull()) qunsetenv("XDG_DATA_HOME"); else qputenv("XDG_DATA_HOME", savedXdg);
}

namespace {
mode_t modeOf(const QString &path)
{
    struct stat st {};
    // Returns the permission bits including the setuid, setgid and sticky bits, or 0 when the path
    // does not exist. lstat reports a symbolic link's own mode, not its target's.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}
} // namespace

TEST_F(StoreTest, TheDataDirectoryIsPrivateToItsUser)
{
    // Under the usual umask a new directory and its stores are still for the user alone.
    const mode_t savedMask = ::umask(022);
    qputenv("DORVANE_HOME", home.filePath("fresh/dorvane").toUtf8());
    OpenInternalDb();
    ::umask(savedMask);
    EXPECT_EQ(modeOf(home.filePath("fresh/dorvane")), 0700u);
    EXPECT_EQ(modeOf(internalDbPath()), 0600u);
    EXPECT_EQ(modeOf(sampleDbPath()), 0600u);

    // A directory an earlier version left open (0755, files 0644) is closed once; what is in the
    // files, other files and what a link leads to are left alone.
    const QString old = home.filePath("old");
    ASSERT_TRUE(QDir().mkpath(old));
    const QString outside = home.filePath("outside.txt");
    // The store, its WAL file and the sample file are tightened to 0600, and PasswordVault.txt
    // stays 0600. notes.txt is not one of these files and keeps 0644.
    const struct { const char *name; mode_t before, after; } files[] = {
        {"Dorvane.mdb", 0644, 0600}, {"Dorvane.mdb-wal", 0644, 0600}, {"Sample.db", 0664, 0600},
        {"PasswordVault.txt", 0600, 0600}, {"notes.txt", 0644, 0644},
    };
    for (const auto &f : files) {
        QFile file(old + "/" + f.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.name);
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(file.fileName()).constData(), f.before), 0);
    }
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("outside");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(outside).constData(), 0644), 0);
    // test.htm inside the directory is a symbolic link to a file outside it.
    ASSERT_TRUE(QFile::link(outside, old + "/test.htm"));
    ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), 0755), 0);

    qputenv("DORVANE_HOME", old.toUtf8());
    // Calling dataDirectory is what tightens the existing directory and its files.
    EXPECT_EQ(dataDirectory(), old);
    EXPECT_EQ(modeOf(old), 0700u);
    for (const auto &f : files) {
        EXPECT_EQ(modeOf(old + "/" + f.name), f.after) << f.name;
        EXPECT_EQ(readBytes(old + "/" + f.name), QByteArray(f.name)) << f.name;
    }
    EXPECT_EQ(modeOf(outside), 0644u) << "a link's target is not the program's file";

    // A shared sticky folder named as the data directory is not closed.
    const QString shared = home.filePath("shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    // makePrivateDirectory still returns true, yet it leaves the sticky, world-writable mode 01777
    // unchanged.
    EXPECT_TRUE(makePrivateDirectory(shared));
    EXPECT_EQ(modeOf(shared), 01777u);
}

TEST_F(StoreTest, TwoConnectionsWritingAtOnceDoNotFail)
{
    OpenInternalDb();   // create first, as a normal start does
    // Each of two threads runs 150 rounds, and no round may throw. Afterwards the counter and the
    // Queries row count must both be 2 × 150 = 300, so no increment or insert was lost to the
    // other writer.
    constexpr int kRounds = 150;
    std::atomic<int> failures{0};
    // Both threads append to errors, so the list is guarded by errorsMutex, while failures is
    // atomic.
    QStringList errors;
    std::mutex errorsMutex;
    auto worker = [&](const QString &name) {
        for (int i = 0; i < kRounds; ++i) {
            try {
                auto db = OpenInternalDb();   // opened and closed for each operation
                db->execute("UPDATE Setup SET NumberOfQueriesExecuted = NumberOfQueriesExecuted + 1 WHERE SetupID = 1");
                db->execute("INSERT INTO Queries (Description, QueryNumber, SQLQueryText) VALUES (?, ?, ?)",
                            {name, i, "SELECT 1"});
                db->query("SELECT COUNT(*) FROM Queries");
            } catch (const db::Error &e) {
                ++failures;
                std::lock_guard lock(errorsMutex);
                errors << e.description();
            }
        }
    };
    std::thread a(worker, QStringLiteral("a")), b(worker, QStringLiteral("b"));
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0) << errors.join("\n").toStdString();
    auto db = OpenInternalDb();
    EXPECT_EQ(db->scalar("SELECT NumberOfQueriesExecuted FROM Setup WHERE SetupID = 1"),
              db::Value::of(QString::number(2 * kRounds)));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Queries"), db::Value::of(QString::number(2 * kRounds)));
}

TEST_F(StoreTest, TwoProgramsCreatingAtOnceShareOneStore)
{
    // Three threads open a store that does not exist yet, and each adds one to NumberOfTimesRan.
    // All must succeed and end with one store: the count is 3, Databases holds only the two
    // creation rows, and no "*.new-*" file is left in the data directory.
    std::atomic<int> failures{0};
    auto opener = [&] {
        try {
            OpenInternalDb()->execute("UPDATE Setup SET NumberOfTimesRan = NumberOfTimesRan + 1 WHERE SetupID = 1");
        } catch (const db::Error &) {
            ++failures;
        }
    };
    std::thread a(opener), b(opener), c(opener);
    a.join(); b.join(); c.join();
    EXPECT_EQ(failures.load(), 0);
    auto db = OpenInternalDb();
    EXPECT_EQ(db->scalar("SELECT NumberOfTimesRan FROM Setup"), db::Value::of("3"));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Databases"), db::Value::of("2"));
    QStringList leftovers = QDir(home.path()).entryList({"*.new-*"}, QDir::Files);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(", ").toStdString();
}

TEST_F(StoreTest, ShippedSnippetFilesFillTheLibrariesOnCreation)
{
    // A private assets directory gets copies of schema.sql and sample.sql plus a snippets folder.
    QTemporaryDir assets;
    for (const char *name : {"schema.sql", "sample.sql"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(DORVANE_SOURCE_ASSETS "/") + name, assets.filePath(name)));
    ASSERT_TRUE(QDir(assets.path()).mkdir("snippets"));
    // In a snippet file, a "@@ Name" line starts an entry and the lines after it are the entry's
    // text. The Select entry reads back as its single line without the line end, and the file name
    // picks the table it fills.
    writeBytes(assets.filePath("snippets/SQLSyntax.txt"), "notes\n@@ Select\nSELECT * FROM t\n");
    writeBytes(assets.filePath("snippets/WinAPIDeclare.txt"), "@@ Sleep\nDeclare Sub Sleep\n");
    qputenv("DORVANE_ASSETS", assets.path().toUtf8());
    auto db = OpenInternalDb();
    qunsetenv("DORVANE_ASSETS");
    EXPECT_EQ(db->scalar("SELECT SQLSyntaxText FROM SQLSyntax WHERE SQLSyntaxName = ?", {"Select"}),
              db::Value::of("SELECT * FROM t"));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM WinAPIDeclare"), db::Value::of("1"));
}
