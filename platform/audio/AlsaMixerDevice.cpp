#include "platform/audio/AlsaMixerDevice.h"

#include "platform/audio/AudioReport.h"

#include <poll.h>

namespace dv::audio::mixer {

namespace {
// Silences alsa-lib's own printing when no card is present.
void quietAlsa(const char *, int, const char *, int, const char *, ...) {}

QString elemName(snd_mixer_elem_t *e) { return QString::fromLocal8Bit(snd_mixer_selem_get_name(e)); }

uint32_t sourceTypeFor(const QString &name)
{
    const struct { const char *word; uint32_t type; } table[] = {
        {"Mic", SRC_MICROPHONE}, {"Line", SRC_LINE},        {"CD", SRC_COMPACTDISC},
        {"PCM", SRC_WAVEOUT},    {"Beep", SRC_PCSPEAKER},   {"Aux", SRC_AUXILIARY},
        {"Synth", SRC_SYNTHESIZER}, {"Phone", SRC_TELEPHONE}, {"Digital", SRC_DIGITAL}};
    for (const auto &t : table)
        if (name.contains(QLatin1String(t.word), Qt::CaseInsensitive))
            return t.type;
    return SRC_UNDEFINED;
}

int playbackChannels(snd_mixer_elem_t *e)
{
    return !snd_mixer_selem_is_playback_mono(e)
                   && snd_mixer_selem_has_playback_channel(e, SND_MIXER_SCHN_FRONT_RIGHT)
               ? 2 : 1;
}
} // namespace

std::unique_ptr<IMixerDevice> makeAlsaMixerDevice()
{
    return std::make_unique<AlsaMixerDevice>(mixerDeviceName());
}

AlsaMixerDevice::AlsaMixerDevice(QString deviceName) : m_name(std::move(deviceName))
{
    snd_lib_error_set_handler(&quietAlsa);
}

AlsaMixerDevice::~AlsaMixerDevice() { close(); }

int AlsaMixerDevice::deviceCount() const
{
    if (m_name != QLatin1String("default"))
        return 1;
    int count = 0;
    for (int card = -1; snd_card_next(&card) == 0 && card >= 0;)
        ++count;
    return count;
}

bool AlsaMixerDevice::open()
{
    close();
    if (snd_mixer_open(&m_mixer, 0) < 0) {
        m_mixer = nullptr;
        return false;
    }
    if (snd_mixer_attach(m_mixer, m_name.toLocal8Bit().constData()) < 0
        || snd_mixer_selem_register(m_mixer, nullptr, nullptr) < 0
        || snd_mixer_load(m_mixer) < 0) {
        snd_mixer_close(m_mixer);
        m_mixer = nullptr;
        return false;
    }
    build();
    return true;
}

void AlsaMixerDevice::close()
{
    if (m_mixer)
        snd_mixer_close(m_mixer);
    m_mixer = nullptr;
    m_destinations.clear();
    m_bindings.clear();
    m_snapshot.clear();
}

LineInfo AlsaMixerDevice::playbackLine(snd_mixer_elem_t *e, uint32_t componentType)
{
    LineInfo line;
    line.componentType = componentType;
    line.name = elemName(e);
    line.shortName = line.name.left(15);
    line.channels = playbackChannels(e);
    if (snd_mixer_selem_has_playback_volume(e)) {
        long lo = 0, hi = 0;
        snd_mixer_selem_get_playback_volume_range(e, &lo, &hi);
        ControlInfo c;
        c.type = CONTROL_VOLUME;
        c.id = m_nextId++;
        c.flags = line.channels == 1 ? FLAG_UNIFORM : 0;
        c.maximum = uint32_t(std::max(hi - lo, 0L));
        c.steps = int(c.maximum);
        line.controls.append(c);
        m_bindings[c.id] = Binding{Volume, {e}, lo};
    }
    if (snd_mixer_selem_has_playback_switch(e)) {
        ControlInfo c;
        c.type = CONTROL_MUTE;
        c.id = m_nextId++;
        c.flags = FLAG_UNIFORM;
        c.maximum = 1;
        line.controls.append(c);
        m_bindings[c.id] = Binding{Mute, {e}, 0};
    }
    return line;
}

void AlsaMixerDevice::build()
{
    std::vector<snd_mixer_elem_t *> playback, capture;
    snd_mixer_elem_t *master = nullptr, *captureEnum = nullptr;
    for (auto *e = snd_mixer_first_elem(m_mixer); e; e = snd_mixer_elem_next(e)) {
        if (!snd_mixer_selem_is_active(e))
            continue;
        const QString name = elemName(e);
        if (snd_mixer_selem_has_playback_volume(e) || snd_mixer_selem_has_playback_switch(e))
            playback.push_back(e);
        if (snd_mixer_selem_has_capture_switch(e))
            capture.push_back(e);
        if (snd_mixer_selem_is_enum_capture(e) || name == QLatin1String("Capture Source")
            || name == QLatin1String("Input Source"))
            captureEnum = captureEnum ? captureEnum : e;
    }
    for (const char *preferred : {"Master", "Speaker", "PCM", "Headphone"}) {
        for (auto *e : playback)
            if (!master && elemName(e) == QLatin1String(preferred))
                master = e;
    }
    if (master) {
        LineInfo speakers = playbackLine(master, DST_SPEAKERS);
        for (auto *e : playback)
            if (e != master)
                speakers.sources.append(playbackLine(e, sourceTypeFor(elemName(e))));
        m_destinations.append(speakers);
    }
    LineInfo wavein;
    wavein.componentType = DST_WAVEIN;
    wavein.name = QStringLiteral("Capture");
    wavein.shortName = wavein.name;
    if (!capture.empty()) {
        ControlInfo c;
        c.type = CONTROL_MIXER;
        c.id = m_nextId++;
        c.flags = FLAG_UNIFORM | FLAG_MULTIPLE;
        c.items = uint32_t(capture.size());
        c.maximum = 1;
        for (auto *e : capture)
            c.itemNames << elemName(e);
        wavein.controls.append(c);
        m_bindings[c.id] = Binding{CaptureList, capture, 0};
    } else if (captureEnum) {
        ControlInfo c;
        c.type = CONTROL_MUX;
        c.id = m_nextId++;
        c.flags = FLAG_UNIFORM | FLAG_MULTIPLE;
        const int n = snd_mixer_selem_get_enum_items(captureEnum);
        c.items = uint32_t(std::max(n, 0));
        c.maximum = 1;
        for (int i = 0; i < n; ++i) {
            char buf[64] = {};
            snd_mixer_selem_get_enum_item_name(captureEnum, unsigned(i), sizeof buf - 1, buf);
            c.itemNames << QString::fromLocal8Bit(buf);
        }
        wavein.controls.append(c);
        m_bindings[c.id] = Binding{CaptureEnum, {captureEnum}, 0};
    }
    if (!wavein.controls.isEmpty())
        m_destinations.append(wavein);
}

bool AlsaMixerDevice::getValues(const ControlInfo &control, int channels, std::vector<uint32_t> &values)
{
    const auto it = m_bindings.find(control.id);
    if (!m_mixer || it == m_bindings.end())
        return false;
    const Binding &b = it->second;
    switch (b.kind) {
    case Volume:
        for (int ch = 0; ch < channels && size_t(ch) < values.size(); ++ch) {
            long v = 0;
            snd_mixer_selem_get_playback_volume(b.elems[0], snd_mixer_selem_channel_id_t(ch), &v);
            values[size_t(ch)] = uint32_t(std::max(v - b.minimum, 0L));
        }
        break;
    case Mute: {
        int on = 1;
        snd_mixer_selem_get_playback_switch(b.elems[0], SND_MIXER_SCHN_FRONT_LEFT, &on);
        values.assign(values.size(), on ? 0 : 1);
        break;
    }
    case CaptureList:
        for (size_t i = 0; i < b.elems.size() && i < values.size(); ++i) {
            int on = 0;
            snd_mixer_selem_get_capture_switch(b.elems[i], SND_MIXER_SCHN_FRONT_LEFT, &on);
            values[i] = on ? 1 : 0;
        }
        break;
    case CaptureEnum: {
        unsigned item = 0;
        snd_mixer_selem_get_enum_item(b.elems[0], SND_MIXER_SCHN_FRONT_LEFT, &item);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = i == item ? 1 : 0;
        break;
    }
    }
    m_snapshot[control.id] = values;
    return true;
}

bool AlsaMixerDevice::setValues(const ControlInfo &control, int channels, const std::vector<uint32_t> &values)
{
    const auto it = m_bindings.find(control.id);
    if (!m_mixer || it == m_bindings.end() || values.empty())
        return false;
    const Binding &b = it->second;
    int err = 0;
    switch (b.kind) {
    case Volume:
        if (channels == 1)
            err = snd_mixer_selem_set_playback_volume_all(b.elems[0], long(values[0]) + b.minimum);
        else
            for (int ch = 0; ch < channels && size_t(ch) < values.size() && err == 0; ++ch)
                err = snd_mixer_selem_set_playback_volume(b.elems[0], snd_mixer_selem_channel_id_t(ch),
                                                          long(values[size_t(ch)]) + b.minimum);
        break;
    case Mute:
        err = snd_mixer_selem_set_playback_switch_all(b.elems[0], values[0] ? 0 : 1);
        break;
    case CaptureList:
        for (size_t i = 0; i < b.elems.size() && i < values.size() && err == 0; ++i)
            err = snd_mixer_selem_set_capture_switch_all(b.elems[i], values[i] ? 1 : 0);
        break;
    case CaptureEnum: {
        // A single selection: the newly set item wins; clearing the only item is not possible.
        unsigned current = 0;
        snd_mixer_selem_get_enum_item(b.elems[0], SND_MIXER_SCHN_FRONT_LEFT, &current);
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] && i != current)
                err = snd_mixer_selem_set_enum_item(b.elems[0], SND_MIXER_SCHN_FRONT_LEFT, unsigned(i));
        break;
    }
    }
    if (err == 0)
        m_snapshot[control.id] = values;
    return err == 0;
}

QVector<uint32_t> AlsaMixerDevice::takeChanges()
{
    QVector<uint32_t> changed;
    if (!m_mixer)
        return changed;
    const int n = snd_mixer_poll_descriptors_count(m_mixer);
    if (n <= 0)
        return changed;
    std::vector<pollfd> fds(static_cast<size_t>(n));
    snd_mixer_poll_descriptors(m_mixer, fds.data(), unsigned(n));
    if (::poll(fds.data(), nfds_t(n), 0) <= 0)
        return changed;
    snd_mixer_handle_events(m_mixer);
    for (auto &[id, old] : m_snapshot) {
        const ControlInfo *info = nullptr;
        for (const LineInfo &d : m_destinations) {
            for (const ControlInfo &c : d.controls)
                if (c.id == id) info = &c;
            for (const LineInfo &s : d.sources)
                for (const ControlInfo &c : s.controls)
                    if (c.id == id) info = &c;
        }
        if (!info)
            continue;
        std::vector<uint32_t> now = old;
        const int channels = int(now.size() / ((info->flags & FLAG_MULTIPLE) ? std::max<uint32_t>(info->items, 1) : 1));
        const std::vector<uint32_t> before = old;
        if (getValues(*info, channels, now) && now != before)
            changed.append(id);
    }
    return changed;
}

} // namespace dv::audio::mixer
