// The main window's run state: plain data that lives for the whole run and belongs to the
// window. The windows read it, and so does one widget-free library: the service library's
// diagnosis mail asks the "Diagnose Errors" switch here (Diagnosis.cpp). No other library
// below the windows reads it: the current data source, the generator options and each
// operation's trace travel as values (CurrentSource, GeneratorOptions, ProcessTrace).
#pragma once

#include "main/store/GeneratorOptions.h"

#include <QString>

namespace dv {

struct RunState {
    // Whether procedures trap their own run-time errors (always on for users).
    bool gErrorTrapOn = true;
    // "Diagnose Errors": offer the diagnosis mail after a reported error.
    bool diagnoseErrors = false;

    bool DisplaySystemTables = false;
    CasePreference casePreference = CasePreference::None;

    int queryNumber = 1;
    int highestQueryNumber = 1;
    long long queriesExecutedThisRun = 0;
    QString queryTimeOutText = QStringLiteral("60");
};

// The one run state of the process (the main window's).
RunState &runState();

} // namespace dv
