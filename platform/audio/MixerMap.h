// How a sound card's simple-mixer elements become the lines and controls the voice-mail
// window binds to: master volume and mute, microphone volume, the recording-input
// selection. Plain values in, plain values out, so every device's element list can be
// checked without the device.
#pragma once

#include "platform/audio/Mixer.h"

#include <QStringList>
#include <QVector>
#include <map>

namespace dv::audio::mixer {

// One simple-mixer element as the driver describes it.
struct MixerElement {
    QString name;
    bool playbackVolume = false, playbackSwitch = false;
    bool captureVolume = false, captureSwitch = false;
    int playbackChannels = 1, captureChannels = 1;   // 1 or 2
    long playbackMin = 0, playbackMax = 0;
    long captureMin = 0, captureMax = 0;
    QStringList captureSources;   // items of an enumerated recording-input selection
};

// What one control id stands for on the element list.
struct ElementBinding {
    enum Kind { PlaybackVolume, CaptureVolume, Mute, CaptureSwitches, CaptureSource };
    Kind kind = PlaybackVolume;
    QVector<int> elements;   // indexes into the element list; CaptureSwitches: one per item
    long minimum = 0;        // volumes: the element's lowest raw value (control value 0)
};

struct MixerMap {
    QVector<LineInfo> destinations;
    std::map<uint32_t, ElementBinding> bindings;   // by control id
};

// Speakers: the master element ("Master", "Speaker", "PCM", "Headphone", "Headset", else
// the first with a playback volume) with its volume and mute; the other playback elements
// are its sources, typed by name. A card whose microphone has no playback volume (USB
// headsets, sound servers, most laptops) gets a microphone source carrying the recording
// level instead: the microphone element's capture volume, else "Capture"'s.
// Wave input: one selection list, either the items of an enumerated input selection
// that offers a microphone ("Input Source"), or the elements with a capture switch.
MixerMap mapMixerElements(const QVector<MixerElement> &elements);

// The microphone's entry of a recording-input list: "Mic" itself, else the first entry
// naming a microphone (not its boost), else the only entry of a one-entry list (the one
// recording path of a sound server); -1 when none is recognisably the microphone.
int microphoneItem(const QStringList &items);

// The selection-list control and item the "Mic" check box binds to; found = false when
// the wave input has no list with a microphone entry.
struct MicrophoneSelect {
    bool found = false;
    uint32_t controlType = CONTROL_MIXER;
    int item = 0;
};
MicrophoneSelect microphoneSelect(const QVector<LineInfo> &destinations);

} // namespace dv::audio::mixer
