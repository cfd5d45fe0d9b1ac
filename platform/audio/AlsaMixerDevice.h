#pragma once

#include "platform/audio/Mixer.h"

#include <alsa/asoundlib.h>
#include <map>

namespace dv::audio::mixer {

// ALSA simple mixer: the main playback element is the speakers line (volume, mute),
// the other playback elements its sources, and the elements that can capture the
// items of the wave-input line's selection list.
class AlsaMixerDevice : public IMixerDevice {
public:
    explicit AlsaMixerDevice(QString deviceName);
    ~AlsaMixerDevice() override;

    int deviceCount() const override;
    bool open() override;
    void close() override;
    QVector<LineInfo> destinations() const override { return m_destinations; }
    bool getValues(const ControlInfo &control, int channels, std::vector<uint32_t> &values) override;
    bool setValues(const ControlInfo &control, int channels, const std::vector<uint32_t> &values) override;
    QVector<uint32_t> takeChanges() override;

private:
    enum Kind { Volume, Mute, CaptureList, CaptureEnum };
    struct Binding {
        Kind kind;
        std::vector<snd_mixer_elem_t *> elems;   // list: one per item
        long minimum = 0;
    };
    void build();
    LineInfo playbackLine(snd_mixer_elem_t *elem, uint32_t componentType);

    QString m_name;
    snd_mixer_t *m_mixer = nullptr;
    QVector<LineInfo> m_destinations;
    std::map<uint32_t, Binding> m_bindings;
    std::map<uint32_t, std::vector<uint32_t>> m_snapshot;
    uint32_t m_nextId = 1;
};

} // namespace dv::audio::mixer
