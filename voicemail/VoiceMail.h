// Rules of the voice-mail program that need no window: texts, settings, the
// encoder run, the mail and the desktop launcher.
#pragma once

#include "platform/shell/Shell.h"

#include <QString>
#include <QStringList>

namespace dv::voicemail {

constexpr int kMaxRecordingSeconds = 3600;

QString recordingStatus(int seconds);   // "Recording... 12 Seconds"

// Settings: environment variable first, then the "Orvella" QSettings, then the default.
QString encoderCommand();   // ORVELLA_ENCODER, default: ffmpeg to Orvella.wma with wmav2
QString webAddress();       // ORVELLA_WEB_ADDRESS

// Runs the encoder in `workingDirectory` and waits for it without a time limit.
// False when it could not be started; its exit code is not used.
bool runEncoder(const QString &commandLine, const QString &workingDirectory);

dv::shell::MailMessage voiceMessage(const QString &attachmentPath, const QString &webAddress);

// The launcher that stands in for a quick-launch shortcut.
QString launcherPath();   // $XDG_DATA_HOME/applications/Orvella.desktop
QString launcherText(const QString &program, const QString &workingDirectory);
bool writeLauncher(const QString &path, const QString &program, const QString &workingDirectory);

} // namespace dv::voicemail
