// The main program's run state: plain data that lives for the whole run and is read by
// every window. Only the process trace has a little logic of its own.
#pragma once

#include <QString>

namespace dv {

// Letter-case preference of the "&Case" menu; None acts as Normal case.
enum class CasePreference { None, Normal, Upper, Lower };

struct RunState {
    // Whether procedures trap their own run-time errors (always on for users).
    bool gErrorTrapOn = true;
    // "Diagnose Errors": offer the diagnosis mail after a reported error.
    bool diagnoseErrors = false;

    // The data source whose tables are loaded.
    QString currentDataSourceName;
    int currentDataSourceIndex = 0;          // 1-based index in the registry; 0 = none yet
    QString currentDatabaseKind;             // "Access", "SQL Server", "MySQL", "Oracle", ... or ""

    bool DisplaySystemTables = false;
    CasePreference casePreference = CasePreference::None;

    int queryNumber = 1;
    int highestQueryNumber = 1;
    long long queriesExecutedThisRun = 0;
    QString queryTimeOutText = QStringLiteral("60");

    // Generator defaults for the run.
    int defaultTextBoxWidth = 4000;          // twips
    bool useDefaultTextBoxWidth = true;
    // Kept from the Setup row for the generators.
    QString copyrightNotice;
    QString homePage;

    // Step tags of the running operation, newest first, for error reports.
    QString processTrace;
    static constexpr int kMaxTraceLength = 32750;

    // Empties the trace and, when a tag is given, records it as the first step.
    void traceStart(const QString &tag = QString());
    // Puts tag + CR LF in front of the trace and keeps its first kMaxTraceLength characters.
    void traceAdd(const QString &tag);
};

// The one run state of the process.
RunState &runState();

} // namespace dv
