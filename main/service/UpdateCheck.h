// The update check run quietly at start-up on the runs the main window picks.
#pragma once

namespace dv {

// Asks the update service whether a newer version exists, without a prompt when there is none.
void checkForUpdateSilently();

} // namespace dv
