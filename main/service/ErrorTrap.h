// The error-trap convention of every event procedure: while gErrorTrapOn is set, a failure is
// shown in the standard error box and the procedure is left; traced operations then offer
// the diagnosis mail with their own trace. With the switch off, errors travel to the caller.
#pragma once

#include "main/service/Diagnosis.h"
#include "main/store/ErrorReport.h"
#include "main/store/RunState.h"
#include "platform/dataaccess/Db.h"

#include <new>
#include <utility>

namespace dv {

// Numbers used for failures that do not come from the data layer.
inline constexpr long kOutOfMemory = 7;
inline constexpr long kInvalidProcedureCall = 5;

// Shows the standard error box for the exception being handled. Call only inside a catch.
void ReportCurrentException();

// Runs body under the error trap. Returns false when an error was trapped and reported.
template <class Body>
bool RunTrapped(Body &&body)
{
    if (!runState().gErrorTrapOn) {
        std::forward<Body>(body)();
        return true;
    }
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        ReportCurrentException();
    }
    return false;
}

// The same for a traced operation: after the error box, the diagnosis mail is offered with
// the operation's own trace and the kind of its data source.
template <class Body>
bool RunTrapped(Body &&body, ProcessTrace &trace, const QString &databaseKind)
{
    if (RunTrapped(std::forward<Body>(body)))
        return true;
    SendDiagnosis(trace, databaseKind);
    return false;
}

} // namespace dv
