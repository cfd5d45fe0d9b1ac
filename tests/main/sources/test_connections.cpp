// Opening data sources: registered files, DSNs, saved and cached credentials, the login
// dialog, unreachable servers and bad time-outs — on the real drivers.
#include "ControllerFixture.h"
#include "OdbcTestEnv.h"

#include "main/store/InternalDb.h"
#include "main/sources/CredentialCipher.h"
#include "main/sources/ui/LoginDialog.h"
#include "main/sources/RegisteredDatabases.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>

using namespace dv;

// The static pointer exists only to make this registration run during static initialisation, so
// googletest takes ownership of the environment and sets it up before any test in this file runs.
static auto *const gEnv = ::testing::AddGlobalTestEnvironment(new sourcestest::Environment);

namespace {
// Answers the login dialog as a user would; counts how often it was shown.
std::function<int(QDialog &)> answerLogin(const QString &user, const QString &password, bool save)
{
    // The answers are captured by value so the lambda stays valid after answerLogin returns; any
    // dialog that is not a login dialog is rejected, and the dialog's own result after clicking OK
    // is returned, so OK refusing empty fields shows as a non-accepted result.
    return [=](QDialog &d) {
        auto *login = qobject_cast<LoginDialog *>(&d);
        if (!login) return int(QDialog::Rejected);
        // The data source box must stay read-only: the login is always for the source already
        // chosen.
        EXPECT_TRUE(login->txtDSN->isReadOnly());
        login->txtUserID->setText(user);
        login->txtPassword->setText(password);
        login->chkSavePassword->setChecked(save);
        login->cmdOK->click();
        return login->result();
    };
}

// Reads the stored password column as written, without decrypting it, so a test can check what
// actually reached the store; it returns an empty string when the DSN has no row, and column 3
// relies on the table's column order.
QString rawPassword(const QString &dsn)
{
    auto store = OpenInternalDb();
    auto rs = store->query(QStringLiteral("SELECT * FROM DSNPasswords WHERE DSN = ?"), {dsn});
    return rs->eof() ? QString() : rs->value(3).str();
}
// Records the override-pointer stack each time a standard error is shown.
class PointerAtErrors : public ErrorRecorder {
public:
    // The pointer stack is copied before the base class records the error, so each entry shows the
    // pointers as they were when that error appeared.
    void standardError(long n, const QString &d) override
    {
        pointers.append(OverridePointers());
        ErrorRecorder::standardError(n, d);
    }
    // One entry per standard error, in the order the errors were shown; each entry is that
    // moment's override-pointer stack.
    QList<QList<Qt::CursorShape>> pointers;
};
} // namespace

using Connections = ControllerTest;

TEST_F(Connections, RegistryListsDsnsThenFilesAndHidesTheSkipList)
{
    const QStringList names = listed(lstDataSources);
    // Each of the three test DSNs must appear exactly once, not once per driver or per refresh.
    for (const char *dsn : {"dv_pg", "dv_pg_down", "dv_sqlite"}) EXPECT_EQ(names.count(dsn), 1) << dsn;
    for (const QString &n : names) {
        EXPECT_FALSE(n.contains("excel files", Qt::CaseInsensitive)) << n.toStdString();
        EXPECT_FALSE(n.contains("ms access database", Qt::CaseInsensitive)) << n.toStdString();
        EXPECT_FALSE(n.contains("FoxPro", Qt::CaseInsensitive)) << n.toStdString();
        EXPECT_FALSE(n.contains("LocalServer", Qt::CaseInsensitive)) << n.toStdString();
    }
    // The store's own row in the Databases table, named Dorvane, is never offered as a source.
    EXPECT_FALSE(names.contains("Dorvane"));
    // Registered files come after all DSNs, so the file Sample ends the list.
    EXPECT_EQ(names.last(), "Sample");
    const auto &reg = controller->registry();
    ASSERT_EQ(reg.size(), names.size());
    for (int i = 0; i < reg.size(); ++i) {
        // Each list item carries its 1-based position in the registry as user data, so item 0
        // holds 1 and item i holds i + 1.
        EXPECT_EQ(lstDataSources.item(i)->data(Qt::UserRole).toInt(), i + 1);
        if (reg[i].name == "dv_pg") {
            EXPECT_EQ(reg[i].kind, DbKind::PostgreSql);
        }
        if (reg[i].name == "dv_sqlite") {
            EXPECT_EQ(reg[i].kind, DbKind::Sqlite);
        }
        if (reg[i].name == "Sample") { EXPECT_EQ(reg[i].kind, DbKind::Sqlite); EXPECT_FALSE(reg[i].isDsn); }
    }
    // A registered file named like a DSN is a second entry, after the DSNs.
    AddDatabaseRow("dv_sqlite", home.file("Sample.db"));
    // The refresh rebuilds both the list box and the registry, so the new file row shows in both.
    controller->fillOrRefreshDatasourceListbox();
    EXPECT_EQ(listed(lstDataSources).count("dv_sqlite"), 2);
    EXPECT_EQ(listed(lstDataSources).last(), "dv_sqlite");
    EXPECT_FALSE(controller->registry().last().isDsn);
}

TEST_F(Connections, ServerDownGivesTheStandardMessageAndNoLogin)
{
    ASSERT_TRUE(select("dv_pg_down"));
    // A server that cannot be reached gives a null connection without ever showing the login
    // dialog.
    EXPECT_EQ(controller->openDb(), nullptr);
    ASSERT_EQ(errors.numbers.size(), 1);
    EXPECT_EQ(errors.numbers[0], -2147467259L);
    EXPECT_TRUE(errors.messages[0].startsWith("Error No: -2147467259 ")) << errors.messages[0].toStdString();
    // Below the system's own line: which source, and what to check.
    const QString message = errors.messages[0];
    // The advice follows a blank line after the system's own message, so its index must be above
    // zero.
    const qsizetype advice = message.indexOf("\n\nThe data source \"dv_pg_down\" could not be reached.");
    EXPECT_GT(advice, 0) << message.toStdString();
    // Each hint is searched for only after the advice heading, so the same words inside the
    // system's message do not count.
    for (const char *check : {"odbc.ini", "odbcinst -q -d", "server is running", "port", "password"})
        EXPECT_GT(message.indexOf(QLatin1String(check), advice), advice) << check;
    EXPECT_TRUE(dialogs.isEmpty());
    // The diagnosis is offered exactly once for the single failure.
    EXPECT_EQ(diagnosisOffers, 1);
}

TEST_F(Connections, TimeoutThatIsNotANumberOpensNothing)
{
    ASSERT_TRUE(select("dv_pg"));
    // The time-out box is checked before any connection is tried, so a non-number stops with error
    // 13 and neither a dialog nor a plain message.
    timeout.setText("abc");
    EXPECT_EQ(controller->openDb(), nullptr);
    EXPECT_EQ(errors.messages, QStringList{"Error No: 13 Type mismatch"});
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Connections, WrongSavedPasswordAsksAndSavesTheRightOneEncrypted)
{
    // The saved password is wrong, so the first attempt with it is refused and only then is the
    // dialog shown.
    SaveCredentials("dv_pg", "dorvane", "wrong_pw");
    ASSERT_TRUE(select("dv_pg"));
    onDialog = answerLogin("dorvane", "dorvane_pw", true);
    auto conn = controller->openDb();
    ASSERT_NE(conn, nullptr);
    EXPECT_TRUE(conn->isOpen());
    EXPECT_EQ(dialogs, QStringList{"frmLogin"});
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('|').toStdString();
    SourcesController::closeDb(conn);

    // The stored value must be non-empty, must not hold the plain password, and must decrypt back
    // to it.
    const QString stored = rawPassword("dv_pg");
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains("dorvane_pw"));
    EXPECT_EQ(DecryptCredential(stored), QString("dorvane_pw"));

    // The next run (empty cache) opens with the saved credentials without asking.
    credentialCache().clear();
    dialogs.clear();
    onDialog = nullptr;
    conn = controller->openDb();
    EXPECT_NE(conn, nullptr);
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(Connections, LoginWithoutSavingIsCachedForTheRun)
{
    ASSERT_TRUE(select("dv_pg"));
    onDialog = answerLogin("dorvane", "dorvane_pw", false);
    EXPECT_NE(controller->openDb(), nullptr);
    EXPECT_EQ(dialogs.size(), 1);
    // With Save Password off, nothing reaches the store.
    EXPECT_FALSE(ReadSavedCredentials("dv_pg"));
    // The second open in the same run takes the cached login, so the dialog count stays at one.
    EXPECT_NE(controller->openDb(), nullptr);
    EXPECT_EQ(dialogs.size(), 1) << "the cached credentials were not used";
    credentialCache().clear();
    onDialog = nullptr;   // cancel
    EXPECT_EQ(controller->openDb(), nullptr);
    EXPECT_EQ(dialogs.size(), 2);
    // Cancelling the login is not reported as an error; the open just returns null.
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(Connections, LoginRefusedTwiceIsReported)
{
    ASSERT_TRUE(select("dv_pg"));
    // The wrong password is refused by the server after the dialog; the refusal is reported once
    // as a standard error, with no second dialog.
    onDialog = answerLogin("dorvane", "still_wrong", false);
    EXPECT_EQ(controller->openDb(), nullptr);
    EXPECT_EQ(dialogs, QStringList{"frmLogin"});
    ASSERT_EQ(errors.numbers.size(), 1);
    EXPECT_EQ(diagnosisOffers, 1);
}

TEST_F(Connections, DeletedRegisteredFileIsNamedByItsKind)
{
    // Access files keep their own wording; other kinds are named as database files.
    const struct { const char *file; const char *text; } cases[] = {
        {"gone.db", "Could not find database file: "},
        {"gone.sqlite3", "Could not find database file: "},
        {"gone.mdb", "Could not find Access Database file: "},
        {"gone.ACCDB", "Could not find Access Database file: "},
    };
    // Each case registers a path that does not exist, refreshes the list, and opens it.
    for (const auto &c : cases) {
        const QString path = home.file(c.file);
        AddDatabaseRow(c.file, path);   // registered, never created (or deleted since)
        controller->fillOrRefreshDatasourceListbox();
        ASSERT_TRUE(select(c.file, false));
        messages.clear();
        EXPECT_EQ(controller->openDb(), nullptr);
        // The message is the kind's wording followed by the full path; the ACCDB case shows that
        // the extension is matched without regard to case.
        EXPECT_EQ(messages, QStringList{c.text + path});
        // Opening must not create the missing file.
        EXPECT_FALSE(QFileInfo::exists(path)) << c.file;
    }
    // Missing registered files are reported only as plain messages, never as standard errors.
    EXPECT_TRUE(errors.messages.isEmpty());
    // Get Tables stops there too and lists nothing.
    messages.clear();
    // Get Tables works on the last selection, the missing .ACCDB file: one message, no tables, and
    // the enable callback is not called.
    controller->getTables();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(lstTables.count(), 0);
    EXPECT_EQ(enabled, 0);
}

TEST_F(Connections, DsnWithItsOwnLoginOpensWithoutTheDialog)
{
    // This DSN supplies its own login, so it opens on the first try without the dialog.
    ASSERT_TRUE(select("dv_pg_saved"));
    auto conn = controller->openDb();
    ASSERT_NE(conn, nullptr);
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('|').toStdString();
    SourcesController::closeDb(conn);
    // A refusal still brings the login dialog: dv_pg has no login of its own.
    ASSERT_TRUE(select("dv_pg"));
    onDialog = answerLogin("dorvane", "dorvane_pw", false);
    EXPECT_NE(controller->openDb(), nullptr);
    EXPECT_EQ(dialogs, QStringList{"frmLogin"});
}

TEST_F(Connections, SqliteDsnOnAMissingFileIsReportedAndNotCreated)
{
    ASSERT_TRUE(select("dv_sqlite_missing"));
    // Get Tables reports the missing SQLite file of a DSN as one standard error that names the
    // path and the source.
    controller->getTables();
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].contains("Could not find database file: " DORVANE_TESTENV "/missing/dv_missing.db"))
        << errors.messages[0].toStdString();
    EXPECT_TRUE(errors.messages[0].contains("The data source \"dv_sqlite_missing\" could not be reached."))
        << errors.messages[0].toStdString();
    EXPECT_TRUE(dialogs.isEmpty());
    // The driver must not create the missing file while it tries to open it.
    EXPECT_FALSE(QFileInfo::exists(DORVANE_TESTENV "/missing/dv_missing.db"));
}

TEST_F(Connections, UnreadableSavedLoginCountsAsAbsentIsReportedOnceAndReplacedOnSave)
{
    SaveCredentials("dv_pg", "dorvane", "dorvane_pw");
    // With the key file gone, the saved row can no longer be decrypted and is treated as if no
    // login were saved.
    ASSERT_TRUE(QFile::remove(CredentialKeyPath()));   // the key is lost: a new one comes
    ASSERT_TRUE(select("dv_pg"));
    onDialog = answerLogin("dorvane", "dorvane_pw", false);
    auto conn = controller->openDb();
    ASSERT_NE(conn, nullptr);
    SourcesController::closeDb(conn);
    // The message text is formatted with the DSN name; it must be shown exactly once across both
    // opens.
    const QString told = QString::fromLatin1(kUnreadableCredentialsMessage).arg("dv_pg");
    EXPECT_EQ(messages, QStringList{told});
    EXPECT_EQ(dialogs, QStringList{"frmLogin"});
    // The run's cache now serves: no second dialog, no second message.
    conn = controller->openDb();
    EXPECT_NE(conn, nullptr);
    SourcesController::closeDb(conn);
    EXPECT_EQ(messages, QStringList{told});
    EXPECT_EQ(dialogs, QStringList{"frmLogin"});
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('|').toStdString();

    // Saving again replaces the unreadable row; it reads back and no duplicate appears.
    AcceptLogin("dv_pg", "dorvane", "dorvane_pw", true);
    // It starts true so the check below proves that ReadSavedCredentials clears the flag.
    bool unreadable = true;
    const auto saved = ReadSavedCredentials("dv_pg", &unreadable);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(unreadable);
    EXPECT_EQ(saved->password, "dorvane_pw");
    // Exactly one saved row: the readable one replaced the unreadable one.
    EXPECT_EQ(ReadAllSavedCredentials().size(), 1);
}

TEST_F(Connections, OpenByNameForASecondConnection)
{
    const QString path = home.file("second.db");
    MakeSqliteFile(path, {"CREATE TABLE t (a INTEGER)"});
    AddDatabaseRow("Second", path);
    controller->fillOrRefreshDatasourceListbox();
    // Opening by name does not depend on the list's selection.
    auto conn = controller->openDb("Second");
    ASSERT_NE(conn, nullptr);
    auto tables = conn->schemaTables();
    EXPECT_FALSE(tables->eof());
    tables->close();
    SourcesController::closeDb(conn);
    // closeDb takes the connection by reference and sets the caller's pointer to null.
    EXPECT_EQ(conn, nullptr);
    EXPECT_EQ(controller->openDb("dv_pg_down"), nullptr);
    // value(0) gives 0 when no error was recorded, so a missing error fails the check instead of
    // crashing.
    EXPECT_EQ(errors.numbers.value(0), -2147467259L);

    // The same source as a value opens without the controller, by its registered name.
    const std::optional<CurrentSource> second = FindDataSource(controller->registry(), "Second");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->dsnOrFile, path);
    EXPECT_FALSE(second->isDsn);
    // The controller is destroyed first, so the open below cannot rely on it.
    controller.reset();
    OpenDbHooks hooks;
    hooks.message = [this](const QString &t) { messages << t; };
    // Any standard error fails the test, since the file exists and must open.
    hooks.standardError = [](const db::Error &e, bool) { ADD_FAILURE() << e.what(); };
    conn = OpenDataSource(*second, hooks);
    ASSERT_NE(conn, nullptr);
    CloseDb(conn);
    EXPECT_EQ(conn, nullptr);
}

TEST_F(Connections, LoginDialogShowsTheNormalPointerAndTheHourglassReturnsAfter)
{
    // Get Tables and the open inside it each set the hourglass: the dialog comes under both.
    ASSERT_TRUE(select("dv_pg"));
    const QList<Qt::CursorShape> bothBusy{Qt::WaitCursor, Qt::WaitCursor};
    // It starts non-empty so that, if the dialog callback never ran, the emptiness check below
    // fails.
    QList<Qt::CursorShape> during{Qt::CrossCursor};
    const auto refused = answerLogin("dorvane", "still_wrong", false);
    // The wrapper records the pointer stack while the dialog is up, then answers with the wrong
    // password.
    onDialog = [&](QDialog &d) {
        during = OverridePointers();
        return refused(d);
    };
    PointerAtErrors atErrors;
    controller->getTables();
    EXPECT_EQ(dialogs, QStringList{"frmLogin"});
    EXPECT_TRUE(during.isEmpty()) << "top pointer under the dialog: " << int(during.value(0));
    // The refusal after the dialog is reported while both hourglasses are back.
    ASSERT_EQ(atErrors.pointers.size(), 1);
    // When the refusal is reported, both hourglasses are back in place, one from Get Tables and
    // one from the open inside it.
    EXPECT_EQ(atErrors.pointers[0], bothBusy);
    // Once Get Tables returns, no override pointer is left.
    EXPECT_TRUE(OverridePointers().isEmpty());
}

TEST_F(Connections, GetTablesFollowsTheTrapSwitch)
{
    ASSERT_TRUE(select("Sample", false));
    BreakStore(internalDbPath());   // Get Tables reads the source's table filters first
    for (const bool trap : {true, false}) {
        SCOPED_TRACE(trap ? "trapped" : "untrapped");
        // With the trap on, the error is shown, the diagnosis is offered and the enable callback
        // runs once; with it off, db::Error reaches the caller and none of these happen.
        runState().gErrorTrapOn = trap;
        errors.messages.clear();
        diagnosisOffers = 0;
        enabled = 0;
        if (trap) {
            EXPECT_NO_THROW(controller->getTables());
            EXPECT_EQ(errors.messages.size(), 1);
            EXPECT_EQ(diagnosisOffers, 1);
            EXPECT_EQ(enabled, 1);
        } else {
            EXPECT_THROW(controller->getTables(), db::Error);
            EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('|').toStdString();
            EXPECT_EQ(diagnosisOffers, 0);
            EXPECT_EQ(enabled, 0);
        }
        EXPECT_EQ(lstTables.count(), 0);
        // Even when Get Tables throws, it must pop its hourglass on the way out.
        EXPECT_TRUE(OverridePointers().isEmpty()) << "the hourglass outlived Get Tables";
    }
    // The trap is switched back on so later tests start with the default.
    runState().gErrorTrapOn = true;
}
