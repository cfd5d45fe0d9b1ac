// The main window's run state: plain data that lives for the whole run and belongs to the
// window, which writes it (apps/dorvane: start-up, the Case and Trap Errors menus, Setup). Read
// by window code only: the workbench's controller (letter case, query numbers, the count of
// statements run), the data-source windows (letter case, time-out, system tables, Trap Errors),
// and two widget-free hooks of the service library that the windows call: the error trap
// (ErrorTrap.h, Trap Errors) and the diagnosis mail's switch (Diagnosis.cpp). Toolkit-free
// features never read it: the current data source, the generator options and each operation's
// trace travel as values (CurrentSource, GeneratorOptions, ProcessTrace).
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
