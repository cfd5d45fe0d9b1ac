// The main window as the user left it: its place and size, how the splitters shared its room
// and the data source last used come back at the next start, always on a screen that exists.
#pragma once

#include "main/store/WindowMemory.h"

namespace dv {

class frmMain;

// Read from and saved to the program's settings file (~/.config/Dorvane/Dorvane.conf,
// XDG_CONFIG_HOME honoured).
RememberedWindow ReadWindowMemory();
void SaveWindowMemory(const RememberedWindow &remembered);

// Size and place, before the window is shown.
void RestorePlace(frmMain &window, const RememberedWindow &remembered);
// Splitters and the last data source, once the lists are filled.
void RestorePanes(frmMain &window, const RememberedWindow &remembered);
// What the window looks like now, for the next start.
RememberedWindow CaptureWindow(const frmMain &window);

} // namespace dv
