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

// The encoder's program and arguments from its command line; no shell takes part.
QStringList encoderArguments(const QString &commandLine);

// How one run of the encoder ended.
struct EncoderRun {
    bool started = false;
    QString startError;       // why it could not be started
    bool crashed = false;
    int exitCode = 0;
    QByteArray errorOutput;   // what it wrote to its error channel
    bool outputWritten = false;   // the converted file exists and is not empty
};
// Empty when the converted file may be mailed; else, for the user, what failed. Only a
// file this run wrote qualifies: the caller removes an older one before the run.
QString encoderFailure(const QString &program, const EncoderRun &run, const QString &outputPath);

dv::shell::MailMessage voiceMessage(const QString &attachmentPath, const QString &webAddress);

// The launcher that stands in for a quick-launch shortcut.
QString launcherPath();   // $XDG_DATA_HOME/applications/Orvella.desktop
QString launcherText(const QString &program, const QString &workingDirectory);
bool writeLauncher(const QString &path, const QString &program, const QString &workingDirectory);

} // namespace dv::voicemail
