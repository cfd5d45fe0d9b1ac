/*
 * Checks how a failed operation's trace is offered and mailed, and how RunTrapped reports errors.
 * FakePath makes a temporary directory the whole PATH, so the only mail composer that can be found
 * is a script it writes that records its arguments. Recorder captures the questions, messages and
 * errors shown, and supplies the answer to a question. TestHome gives each test a fresh store, so
 * the recipient is the default unless a test writes one. SetUp switches the trap and diagnosis on
 * before each test, and TearDown switches diagnosis off again.
 */
#include "main/service/Diagnosis.h"
#include "main/service/ErrorTrap.h"
#include "main/service/Messages.h"
#include "main/store/ErrorReport.h"
#include "main/store/InternalDb.h"
#include "main/store/RunState.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dv;

namespace {

// A directory that is the whole PATH, optionally holding a stand-in xdg-email that writes
// each argument it receives, followed by a marker line, to args.txt.
class FakePath {
public:
    // None leaves the directory empty, so no composer is found; Recording writes a script that
    // exits 0; Failing writes one that records the same way but exits 3, a failure.
    enum Composer { None, Recording, Failing };
    // The old PATH is read here, before the body replaces it, so the destructor can put it back.
    explicit FakePath(Composer composer) : m_oldPath(qgetenv("PATH"))
    {
        if (composer != None) {
            QFile script(m_dir.filePath(QStringLiteral("xdg-email")));
            script.open(QIODevice::WriteOnly);
            script.write("#!/bin/sh\n");
            // The script appends each argument followed by a marker line, so an argument that
            // itself holds line feeds, like the mail body, comes back whole; because it appends,
            // several runs add up in one file.
            script.write(QStringLiteral("for a in \"$@\"; do printf '%s\\n--ARG--\\n' \"$a\" >> '%1'; done\n")
                             .arg(argsFile())
                             .toLocal8Bit());
            script.write(composer == Failing ? "exit 3\n" : "exit 0\n");
            script.close();
            // The script needs the owner's execute bit to be started through a PATH lookup.
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Replacing PATH rather than prepending means no other composer on the machine can answer,
        // which is what the None case depends on.
        qputenv("PATH", m_dir.path().toLocal8Bit());
    }
    ~FakePath() { qputenv("PATH", m_oldPath); }
    QString argsFile() const { return m_dir.filePath(QStringLiteral("args.txt")); }
    QStringList receivedArgs() const
    {
        QFile f(argsFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // For the arguments "a" and "b" the file holds "a\n--ARG--\nb\n--ARG--\n"; splitting gives
        // "a", "b" and an empty tail after the last marker, which removeLast drops. A missing file
        // means the composer never ran and gives an empty list.
        QStringList args = QString::fromUtf8(f.readAll()).split(QStringLiteral("\n--ARG--\n"));
        args.removeLast();
        return args;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

class DiagnosisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts with the trap on and diagnosis checked; tests that want either off
        // switch it themselves.
        runState().gErrorTrapOn = true;
        setDiagnoseErrorsChecked(true);
    }
    // Diagnosis is unchecked again so the switch set in SetUp does not outlive the test.
    void TearDown() override { setDiagnoseErrorsChecked(false); }
    // The failed operation's own trace and the kind of its data source.
    ProcessTrace trace;
    const QString kind = QStringLiteral("SQLite");
    TestHome home;
    Recorder rec;
};

} // namespace

TEST_F(DiagnosisTest, SwitchedOffOffersNothing)
{
    FakePath path(FakePath::Recording);
    setDiagnoseErrorsChecked(false);
    trace.start(QStringLiteral("GetColumns-1"));
    EXPECT_FALSE(SendDiagnosis(trace, kind));
    EXPECT_TRUE(rec.questions.isEmpty());
    EXPECT_TRUE(path.receivedArgs().isEmpty());
    // Each step in the trace text ends in CR LF, and the trace is left as it was.
    EXPECT_EQ(trace.text(), QStringLiteral("GetColumns-1\r\n"));
}

TEST_F(DiagnosisTest, AnsweringNoKeepsTheTrace)
{
    FakePath path(FakePath::Recording);
    // The question is answered no, so no mail is composed.
    rec.answer = false;
    trace.start(QStringLiteral("OpenDb-1"));
    EXPECT_FALSE(SendDiagnosis(trace, kind));
    EXPECT_EQ(rec.questions, QStringList{QStringLiteral("Send Error To Help Diagnose The Problem?")});
    EXPECT_TRUE(path.receivedArgs().isEmpty());
    EXPECT_EQ(trace.text(), QStringLiteral("OpenDb-1\r\n"));
}

TEST_F(DiagnosisTest, MailCarriesKindThenNewestStepFirst)
{
    FakePath path(FakePath::Recording);
    trace.start(QStringLiteral("cmdGetTables_Click-1"));
    trace.add(QStringLiteral("cmdGetTables_Click-2"));
    trace.add(QStringLiteral("OpenDb-24"));

    // On success the body is the kind line, then the steps newest first, then blank lines, and the
    // trace is emptied.
    EXPECT_TRUE(SendDiagnosis(trace, kind));
    const QStringList args = path.receivedArgs();
    ASSERT_EQ(args.size(), 5) << args.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(args[0], QStringLiteral("--subject"));
    EXPECT_EQ(args[1], QStringLiteral("Dorvane ERROR LOG"));
    EXPECT_EQ(args[2], QStringLiteral("--body"));
    // The composer gets plain line feeds (it writes each as the mail's CR LF itself).
    EXPECT_EQ(args[3], QStringLiteral("Database Type: SQLite\nOpenDb-24\ncmdGetTables_Click-2\n"
                                      "cmdGetTables_Click-1\n\n\n"));
    // With no recipient in the fresh store, the default support mailbox is the last argument.
    EXPECT_EQ(args[4], QString::fromLatin1(kDefaultSupportMailbox));
    EXPECT_TRUE(trace.isEmpty());
    EXPECT_TRUE(rec.errors.isEmpty());
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(DiagnosisTest, LongTraceSendsTheNewestStepsOnly)
{
    FakePath path(FakePath::Recording);
    trace.start(QStringLiteral("Loop-0"));
    for (int i = 1; i <= 5000; ++i)
        trace.add(QStringLiteral("Loop-%1").arg(i));
    ASSERT_TRUE(SendDiagnosis(trace, kind));
    const QStringList args = path.receivedArgs();
    ASSERT_EQ(args.size(), 5);
    // The body is the kind, then the newest 32750 characters of the trace, then the blank lines.
    QString newestFirst;
    for (int i = 5000; i >= 0; --i)
        newestFirst += QStringLiteral("Loop-%1\r\n").arg(i);
    // Each step from Loop-1000 up is 11 characters long, so 32750 characters keep 2977 whole steps
    // (Loop-5000 down to Loop-2024) and the first 3 characters of Loop-2023; the cut is by
    // characters and can fall inside a step.
    const QString kept = newestFirst.left(32750);
    QString expected = QStringLiteral("Database Type: SQLite\r\n") + kept + QStringLiteral("\r\n\r\n");
    EXPECT_EQ(args[3], expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(kept.startsWith(QStringLiteral("Loop-5000\r\nLoop-4999\r\n")));
    // Loop-1 lies far beyond the cut, so it must not appear.
    EXPECT_FALSE(args[3].contains(QStringLiteral("\nLoop-1\n")));
}

TEST_F(DiagnosisTest, RecipientComesFromTheStoreWhenSet)
{
    FakePath path(FakePath::Recording);
    {
        // The store handle is dropped at the end of this block, before the recipient is read.
        auto db = OpenInternalDb();
        // BlankString1 of the Setup row with SetupID 1 holds the recipient used in place of the
        // default.
        db->execute(QStringLiteral("UPDATE Setup SET BlankString1 = ? WHERE SetupID = 1"),
                    {QStringLiteral("help@example.net")});
    }
    EXPECT_EQ(diagnosisRecipient(), QStringLiteral("help@example.net"));
    trace.start(QStringLiteral("GetColumns-3"));
    ASSERT_TRUE(SendDiagnosis(trace, kind));
    EXPECT_EQ(path.receivedArgs().value(4), QStringLiteral("help@example.net"));
}

TEST_F(DiagnosisTest, NoComposerReportsTheSignOnFailureThenTheErrorAndEmptiesTheTrace)
{
    // With no composer on PATH, the sign-on message comes first, then one error whose text begins
    // with the compose-failed number, and the trace is emptied all the same.
    FakePath path(FakePath::None);
    trace.start(QStringLiteral("cmdExecuteSQL_Click-1"));
    EXPECT_FALSE(SendDiagnosis(trace, kind));
    EXPECT_EQ(rec.messages, QStringList{QStringLiteral("Failed to log onto local MAPI client")});
    ASSERT_EQ(rec.errors.size(), 1);
    EXPECT_TRUE(rec.errors[0].startsWith(QStringLiteral("Error No: %1 ").arg(kMailComposeFailed)));
    EXPECT_TRUE(trace.isEmpty());
}

TEST_F(DiagnosisTest, FailingComposerShowsOnlyTheError)
{
    // Here the composer runs but exits non-zero: there is no sign-on message, only the error.
    FakePath path(FakePath::Failing);
    trace.start(QStringLiteral("cmdExecuteSQL_Click-1"));
    EXPECT_FALSE(SendDiagnosis(trace, kind));
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(rec.errors.size(), 1);
    EXPECT_TRUE(trace.isEmpty());
}

TEST_F(DiagnosisTest, TrapShowsStandardErrorThenOffersTheMail)
{
    FakePath path(FakePath::Recording);
    trace.start(QStringLiteral("cmdGetFields_Click-1"));
    // Given a trace and a kind, RunTrapped shows the error as "Error No: <number> <text>", then
    // asks the question; the recorder's default answer, as in the mail test above, lets the mail
    // go.
    const bool ok = RunTrapped(
        [] { throw db::Error(db::kProviderFailure, QStringLiteral("Data source name not found")); }, trace,
        kind);
    EXPECT_FALSE(ok);
    EXPECT_EQ(rec.errors, QStringList{QStringLiteral("Error No: -2147467259 Data source name not found")});
    EXPECT_EQ(rec.questions.size(), 1);
    EXPECT_EQ(path.receivedArgs().size(), 5);
}

TEST_F(DiagnosisTest, TrapWithoutOfferAndOtherExceptions)
{
    FakePath path(FakePath::Recording);
    // With no trace there is no offer; an exception that is not a db::Error is still shown with
    // its what() text.
    EXPECT_FALSE(RunTrapped([] { throw std::runtime_error("disk gone"); }));
    EXPECT_EQ(rec.errors, QStringList{QStringLiteral("Error No: 5 disk gone")});
    EXPECT_TRUE(rec.questions.isEmpty());
    int ran = 0;
    // A call that throws nothing returns true and runs its body exactly once.
    EXPECT_TRUE(RunTrapped([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
}

TEST_F(DiagnosisTest, TrapSwitchedOffLetsTheErrorTravel)
{
    // With the trap off, RunTrapped shows nothing and the db::Error reaches the caller.
    runState().gErrorTrapOn = false;
    EXPECT_THROW(RunTrapped([] { throw db::Error(3021, QStringLiteral("No current record")); }), db::Error);
    EXPECT_TRUE(rec.errors.isEmpty());
    // The trap is switched back on after the throw has been checked.
    runState().gErrorTrapOn = true;
}
