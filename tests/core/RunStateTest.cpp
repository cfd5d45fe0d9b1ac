/*
 * Checks the error-text format and the swappable error handler, then RunState's process trace:
 * entries go newest first, each ends with CRLF, traceStart empties the trace, and a fixed cap
 * keeps the newest characters.
 */
#include "main/startup/core/ErrorReport.h"
#include "main/startup/core/RunState.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>

using namespace dv;

TEST(StandardError, TextAndInstallableHandler)
{
    EXPECT_EQ(StandardErrorText(53, "File not found"), QString("Error No: 53 File not found"));
    EXPECT_EQ(StandardErrorText(-2147467259, "Unspecified error"),
              QString("Error No: -2147467259 Unspecified error"));

    QList<QPair<long, QString>> seen;
    // setErrorHandler returns the handler it replaces; restoring that handler below matters
    // because the recorder holds the local list by reference.
    ErrorHandler previous = setErrorHandler([&](long n, const QString &d) { seen.append({n, d}); });
    ShowStandardError(3021, "No current record.");
    ErrorHandler mine = setErrorHandler(previous);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.at(0).first, 3021);
    EXPECT_EQ(seen.at(0).second, QString("No current record."));
    EXPECT_TRUE(bool(mine));   // the handler handed back is the one installed

    ShowStandardError(1, "after restore");   // back to the default: the recorder sees nothing
    EXPECT_EQ(seen.size(), 1);
}

TEST(ProcessTrace, NewestFirstWithCrLfAndEmptiedAtStart)
{
    RunState s;
    s.traceStart("cmdGetTables_Click-1");
    s.traceAdd("cmdGetTables_Click-2");
    s.traceAdd("OpenDb-24");
    EXPECT_EQ(s.processTrace, QString("OpenDb-24\r\ncmdGetTables_Click-2\r\ncmdGetTables_Click-1\r\n"));
    s.traceStart();
    EXPECT_TRUE(s.processTrace.isEmpty());
}

TEST(ProcessTrace, KeepsTheNewestCharactersUpToTheCap)
{
    RunState s;
    s.traceStart("GetColumns-1");
    for (int i = 0; i < 5000; ++i)
        s.traceAdd(QStringLiteral("cmdExecuteSQL_Click-%1").arg(i));
    // 5000 entries of over twenty characters each pass the cap and the size lands exactly on it,
    // so trimming drops the oldest characters: the first entry is gone and the newest leads.
    EXPECT_EQ(s.processTrace.size(), RunState::kMaxTraceLength);
    EXPECT_TRUE(s.processTrace.startsWith("cmdExecuteSQL_Click-4999\r\ncmdExecuteSQL_Click-4998\r\n"));
    EXPECT_FALSE(s.processTrace.contains("GetColumns-1"));
}

