// Writing files into directories the programs did not create (a renamer's folder, the working
// directory, a project folder chosen by the user). Such a folder may be shared with other users,
// who can plant a name there beforehand: a symbolic link to one of the user's own files, a hard
// link to one, or a file of their own, or a link in place of a folder on the way to the file
// ("shared/sub -> the user's folder"). Every routine here refuses those names, and opens the
// folders on the way one level at a time, following a link only where no other user could have
// put it, so the content written lands only in the file the program meant.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace dv {

// Why the existing name at `path` must not be written to, or "" when it may be: it does not
// exist, or it is a regular file of this user with no other name (one link).
QString unsafeTargetReason(const QString &path);

// Replaces the file whole: the bytes go to a new temporary file beside it (created exclusively,
// never through a link) which is then renamed over the name. An existing file keeps the
// permission bits it had when it was checked (never setuid, setgid or sticky), whatever stands at
// the name by the time of the rename; a new one gets `mode` less the umask. Names up to the
// longest the file system allows can be written (the temporary name is shortened). On failure nothing is left behind, an
// existing file is untouched, and `error` says why (a refusal or the system's text).
// `errorNumber`, when given, receives the errno of a system failure (0 for a refusal).
bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error, mode_t mode = 0666,
                     int *errorNumber = nullptr);

// Opens the file for reading and writing in place, for writers that stream (a recording):
// creates it when missing, else opens it without following a link and checks it as above. The
// content is not changed (no truncation). Returns the descriptor (close-on-exec) or -1 with
// `error` set; `refused`, when given, tells a refused name from a failure of the system.
int openForWritingSafely(const QString &path, QString *error, mode_t mode = 0666, bool *refused = nullptr);

// Writes the bytes over the file in place and cuts it to their length (creating it when
// missing), after the same checks as openForWritingSafely. For generated files that a failed run
// writes again whole: emptying a file first makes the file system flush it on close. setMode:
// the file gets `mode` exactly (owner-only files), also when it existed; otherwise a new file
// gets `mode` less the umask and an existing one keeps its bits.
bool overwriteFileSafely(const QString &path, const QByteArray &bytes, QString *error, mode_t mode = 0666,
                         bool setMode = false);

} // namespace dv
