#include "main/startup/core/RunState.h"

namespace dv {

void RunState::traceStart(const QString &tag)
{
    processTrace.clear();
    if (!tag.isEmpty())
        traceAdd(tag);
}

void RunState::traceAdd(const QString &tag)
{
    processTrace.prepend(tag + QStringLiteral("\r\n"));
    if (processTrace.size() > kMaxTraceLength)
        processTrace.truncate(kMaxTraceLength);
}

RunState &runState()
{
    static RunState state;
    return state;
}

} // namespace dv
