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

// The Debian package that brings a calculator, named when none is installed.
inline constexpr const char *kCalculatorPackage = "gnome-calculator";

// The calculator the user configured: $DORVANE_CALCULATOR, else "CalculatorCommand=" under
// [General] in the program's settings file (~/.config/Dorvane/Dorvane.conf). Read by the window
// and passed on as a value.
QString ConfiguredCalculatorCommand();

// The program a launch starts: the file in the program directory when it is an executable;
// for the calculator otherwise the configured calculator (a command line whose program is found
// on PATH), else the first desktop calculator found on PATH; "" when none.
QString companionProgram(Companion companion, const QString &configuredCalculator = QString());

// Starts the companion. Throws db::Error(kFileNotFound, "File not found: " + path) when the
// program is missing or cannot be started, so the caller's error trap shows the standard box;
// for a missing calculator the text says which package brings one.
void LaunchCompanion(Companion companion, const QString &configuredCalculator = QString());

} // namespace dv
