// Where the audio layer's user-visible messages go, and its settings.
#pragma once

#include <QString>
#include <functional>

namespace dv::audio {

enum class ReportKind { Plain, Exclamation };

// The voice-mail window installs a handler that shows a message box; without one
// messages go to the Qt log. May be called from any thread.
using Reporter = std::function<void(const QString &text, ReportKind kind)>;
void setReporter(Reporter reporter);
void report(const QString &text, ReportKind kind = ReportKind::Exclamation);

// ALSA PCM device used for capture and playback: $ORVELLA_PCM_DEVICE, else the
// "Audio/PcmDevice" setting, else "default".
QString pcmDeviceName();
// ALSA control device for the mixer: $ORVELLA_MIXER_DEVICE, else the
// "Audio/MixerDevice" setting, else "default".
QString mixerDeviceName();

} // namespace dv::audio
