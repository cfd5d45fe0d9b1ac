/*
 * Tests for the shared user-message hook and for ProcessTrace. Seen records every error, message
 * and question it gets, and its askYesNo answers Yes so it can be told apart from the default
 * handler. setUserMessages and ScopedUserMessages swap the active handler in and out. ProcessTrace
 * keeps its steps newest-first, joined by CRLF and capped at kMaxLength.
 */
#include "main/store/ErrorReport.h"
#include "main/store/GeneratorOptions.h"
#include "main/store/ProcessTrace.h"
#include "main/store/RunState.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>

using namespace dv;

namespace {
// Everything the one message interface receives.
struct Seen : UserMessages {
    QList<QPair<long, QString>> errors;
    QStringList messages, questions;
    void standardError(long n, const QString &d) override { errors.append({n, d}); }
    void message(const QString &t) override { messages << t; }
    bool askYesNo(const QString &t) override
    {
        questions << t;
        // Answers Yes, unlike the default, so the test can tell which handler took the question.
        return true;
    }
};
} // namespace

TEST(StandardError, TextAndInstallableHandler)
{
    EXPECT_EQ(StandardErrorText(53, "File not found"), QString("Error No: 53 File not found"));
    EXPECT_EQ(StandardErrorText(-2147467259, "Unspecified error"),
              QString("Error No: -2147467259 Unspecified error"));

    Seen seen;
    UserMessages *previous = setUserMessages(&seen);
    ShowStandardError(3021, "No current record.");
    ShowUserMessage("plain");
    EXPECT_TRUE(AskUser("sure?"));
    UserMessages *mine = setUserMessages(previous);
    ASSERT_EQ(seen.errors.size(), 1);
    EXPECT_EQ(seen.errors.at(0).first, 3021);
    EXPECT_EQ(seen.errors.at(0).second, QString("No current record."));
    EXPECT_EQ(seen.messages, QStringList{"plain"});
    EXPECT_EQ(seen.questions, QStringList{"sure?"});
    EXPECT_EQ(mine, &seen);   // the interface handed back is the one installed

    // Back to the default: the recorder sees nothing, and a question gets the safe No.
    ShowStandardError(1, "after restore");
    EXPECT_FALSE(AskUser("still there?"));
    EXPECT_EQ(seen.errors.size(), 1);
    EXPECT_EQ(seen.questions.size(), 1);

    {
        Seen scoped;
        // The scoped object installs the handler only for this block; afterwards the default
        // handler is active again, so "outside" reaches neither recorder.
        ScopedUserMessages install(scoped);
        ShowUserMessage("inside");
        EXPECT_EQ(scoped.messages, QStringList{"inside"});
    }
    ShowUserMessage("outside");
    EXPECT_TRUE(seen.messages == QStringList{"plain"});
}

// start() with a step clears the trace and records that step as the oldest entry, and start() with
// no argument only clears it.
TEST(ProcessTraceSteps, NewestFirstWithCrLfAndEmptiedAtStart)
{
    ProcessTrace s;
    s.start("cmdGetTables_Click-1");
    s.add("cmdGetTables_Click-2");
    s.add("OpenDb-24");
    EXPECT_EQ(s.text(), QString("OpenDb-24\r\ncmdGetTables_Click-2\r\ncmdGetTables_Click-1\r\n"));
    s.start();
    EXPECT_TRUE(s.text().isEmpty());
}

TEST(ProcessTraceSteps, KeepsTheNewestCharactersUpToTheCap)
{
    // With the constructor's step followed by 5000 adds, the text is far past the cap, so the
    // oldest characters are dropped and the length is exactly kMaxLength.
    ProcessTrace s("GetColumns-1");
    for (int i = 0; i < 5000; ++i)
        s.add(QStringLiteral("cmdExecuteSQL_Click-%1").arg(i));
    EXPECT_EQ(s.text().size(), ProcessTrace::kMaxLength);
    EXPECT_TRUE(s.text().startsWith("cmdExecuteSQL_Click-4999\r\ncmdExecuteSQL_Click-4998\r\n"));
    EXPECT_FALSE(s.text().contains("GetColumns-1"));
}

// Two traces share no state: a step added to one never shows up in the other.
TEST(ProcessTraceSteps, TwoOperationsKeepTheirOwnSteps)
{
    ProcessTrace tables("cmdGetTables_Click-1");
    ProcessTrace fields("cmdGetFields_Click-1");
    tables.add("OpenDb-1");
    fields.add("GetColumns-1");
    EXPECT_EQ(tables.text(), QString("OpenDb-1\r\ncmdGetTables_Click-1\r\n"));
    EXPECT_EQ(fields.text(), QString("GetColumns-1\r\ncmdGetFields_Click-1\r\n"));
}

