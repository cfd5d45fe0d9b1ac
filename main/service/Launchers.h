// Starting the companion programs that are installed beside Dorvane (Jotwell, Orvella) and a
// calculator. They are started detached with no arguments and never waited for.
#pragma once

#include <QString>
#include <QStringList>

namespace dv {

// Numbered like the other run-time errors the standard error box shows.
inline constexpr long kFileNotFound = 53;

// The directory the four programs are installed in: $DORVANE_PROGRAM_DIR when set (tests and
// unusual installs), else the directory of the running executable.
QString programDirectory();

enum class Companion { Jotwell, Orvella, Calculator };

// File name of the companion inside the program directory.
QString companionFileName(Companion companion);

// Calculators of the common desktops, tried in this order on PATH when no calculator lies
// beside the program.
QStringList desktopCalculators();

// The program a launch starts: the file in the program directory when it is an executable;
// for the calculator otherwise the first desktop calculator found on PATH; "" when none.
QString companionProgram(Companion companion);

// Starts the companion. Throws db::Error(kFileNotFound, "File not found: " + path) when the
// program is missing or cannot be started, so the caller's error trap shows the standard box.
void LaunchCompanion(Companion companion);

} // namespace dv
