#include "main/service/UpdateCheck.h"

namespace dv {

void checkForUpdateSilently()
{
    // The update service client is not part of this build yet; start-up already calls this
    // on the right runs so the client only has to fill it in.
}

} // namespace dv
