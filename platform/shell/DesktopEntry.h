// Reading the command line of a freedesktop .desktop entry (the Exec key).
#pragma once

#include <QString>
#include <QStringList>

namespace dv::shell {

// The Exec value of the [Desktop Entry] group, with the string escapes (\s \n \t \r \\)
// resolved; "" when the entry has none.
QString desktopEntryExec(const QString &fileContents);
// The same for any key of that group (the first line of the key counts).
QString desktopEntryValue(const QString &fileContents, const QString &key);

// A value as a desktop entry file stores it: backslash, line feed, tab and carriage return
// written as \\, \n, \t and \r, so a value always stays on its own line.
QString escapeDesktopValue(const QString &value);

// Splits an Exec value into program and arguments (double-quoted arguments may hold blanks
// and the escapes \" \` \$ \\) and replaces the field codes: %f %F %u %U take `argument`,
// %% is a percent sign, the other codes are dropped. When no field code takes the argument,
// it is appended. Empty when the value cannot be parsed (an unclosed quote).
QStringList expandDesktopExec(const QString &exec, const QString &argument);

} // namespace dv::shell
