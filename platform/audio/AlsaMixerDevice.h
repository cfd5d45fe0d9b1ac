#pragma once

#include "platform/audio/Mixer.h"
#include "platform/audio/MixerMap.h"

#include <alsa/asoundlib.h>
#include <map>

namespace dv::audio::mixer {

// ALSA simple mixer: reads the element list and lays it out as mapMixerElements() says.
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
    void build();
    snd_mixer_elem_t *elem(const ElementBinding &b, qsizetype i = 0) const { return m_elems[size_t(b.elements[i])]; }

    QString m_name;
    snd_mixer_t *m_mixer = nullptr;
    std::vector<snd_mixer_elem_t *> m_elems;   // in the order given to the mapping
    QVector<LineInfo> m_destinations;
    std::map<uint32_t, ElementBinding> m_bindings;
    std::map<uint32_t, std::vector<uint32_t>> m_snapshot;
};

} // namespace dv::audio::mixer
