/*
 * A function-local static gives one RunState, created on the first call.
 */
#include "main/store/RunState.h"

namespace dv {

RunState &runState()
{
    static RunState state;
    return state;
}

} // namespace dv
