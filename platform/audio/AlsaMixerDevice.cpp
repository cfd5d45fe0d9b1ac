/*
 * Drives an ALSA simple mixer and presents it through the IMixerDevice interface. open attaches to
 * the named device and loads its elements, then build describes each active element and lays them
 * out with mapMixerElements. The result is a set of destination lines, plus bindings from control
 * ids to element indices in `m_elems`. getValues and setValues turn each control's values into
 * ALSA calls according to the binding kind, and record the last values per id in `m_snapshot`.
 * takeChanges polls for ALSA events and re-reads every snapshotted control to report the ids whose
 * values moved. close resets all of this state, and open always calls close first.
 */
#include "platform/audio/AlsaMixerDevice.h"

#include "platform/audio/AudioReport.h"

#include <poll.h>

namespace dv::audio::mixer {

namespace {
// Silences alsa-lib's own printing when no card is present.
void quietAlsa(const char *, int, const char *, int, const char *, ...) {}

QString elemName(snd_mixer_elem_t *e) { return QString::fromLocal8Bit(snd_mixer_selem_get_name(e)); }

int playbackChannels(snd_mixer_elem_t *e)
{
    // An element counts as stereo only when it is not mono and also has a front-right channel;
    // anything else counts as one channel.
    return !snd_mixer_selem_is_playback_mono(e)
                   && snd_mixer_selem_has_playback_channel(e, SND_MIXER_SCHN_FRONT_RIGHT)
               ? 2 : 1;
}

int captureChannels(snd_mixer_elem_t *e)
{
    return !snd_mixer_selem_is_capture_mono(e)
                   && snd_mixer_selem_has_capture_channel(e, SND_MIXER_SCHN_FRONT_RIGHT)
               ? 2 : 1;
}

MixerElement describe(snd_mixer_elem_t *e)
{
    MixerElement m;
    m.name = elemName(e);
    m.playbackVolume = snd_mixer_selem_has_playback_volume(e);
    m.playbackSwitch = snd_mixer_selem_has_playback_switch(e);
    m.captureVolume = snd_mixer_selem_has_capture_volume(e);
    m.captureSwitch = snd_mixer_selem_has_capture_switch(e);
    // Channel counts are filled in only for a direction that has a volume or a switch, and ranges
    // only for a direction that has a volume.
    if (m.playbackVolume || m.playbackSwitch)
        m.playbackChannels = playbackChannels(e);
    if (m.captureVolume || m.captureSwitch)
        m.captureChannels = captureChannels(e);
    if (m.playbackVolume)
        snd_mixer_selem_get_playback_volume_range(e, &m.playbackMin, &m.playbackMax);
    if (m.captureVolume)
        snd_mixer_selem_get_capture_volume_range(e, &m.captureMin, &m.captureMax);
    // Some drivers leave their input selection unmarked; its name gives it away.
    const bool inputSelection = snd_mixer_selem_is_enum_capture(e) > 0
                                || m.name == QLatin1String("Capture Source")
                                || m.name == QLatin1String("Input Source");
    if (snd_mixer_selem_is_enumerated(e) > 0 && inputSelection) {
        const int n = snd_mixer_selem_get_enum_items(e);
        for (int i = 0; i < n; ++i) {
            // The zeroed buffer and the length of sizeof buf - 1 keep each item name terminated
            // even when it is cut short at 63 characters.
            char buf[64] = {};
            snd_mixer_selem_get_enum_item_name(e, unsigned(i), sizeof buf - 1, buf);
            m.captureSources << QString::fromLocal8Bit(buf);
        }
    }
    return m;
}
} // namespace

std::unique_ptr<IMixerDevice> makeAlsaMixerDevice()
{
    return std::make_unique<AlsaMixerDevice>(mixerDeviceName());
}

AlsaMixerDevice::AlsaMixerDevice(QString deviceName) : m_name(std::move(deviceName))
{
    // The ALSA error handler is process-wide, so it stays quiet for every ALSA call, not just this
    // object's.
    snd_lib_error_set_handler(&quietAlsa);
}

AlsaMixerDevice::~AlsaMixerDevice() { close(); }

int AlsaMixerDevice::deviceCount() const
{
    // A named device counts as a single device; only "default" counts the cards present.
    if (m_name != QLatin1String("default"))
        return 1;
    int count = 0;
    // snd_card_next moves from -1 to the first card and yields -1 after the last. With two cards
    // it gives 0, 1, then -1, so the count is 2.
    for (int card = -1; snd_card_next(&card) == 0 && card >= 0;)
        ++count;
    return count;
}

bool AlsaMixerDevice::open()
{
    // Reopening first drops the old handle and all derived state.
    close();
    if (snd_mixer_open(&m_mixer, 0) < 0) {
        m_mixer = nullptr;
        return false;
    }
    if (snd_mixer_attach(m_mixer, m_name.toLocal8Bit().constData()) < 0
        || snd_mixer_selem_register(m_mixer, nullptr, nullptr) < 0
        || snd_mixer_load(m_mixer) < 0) {
        // Any failed step after a successful open closes the handle and leaves `m_mixer` null, so
        // every other method returns false or empty.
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
    m_elems.clear();
    m_destinations.clear();
    m_bindings.clear();
    m_snapshot.clear();
}

void AlsaMixerDevice::build()
{
    QVector<MixerElement> elements;
    // Inactive elements are skipped. `m_elems` and `elements` grow in step, so the indices in the
    // bindings address `m_elems`.
    for (auto *e = snd_mixer_first_elem(m_mixer); e; e = snd_mixer_elem_next(e)) {
        if (!snd_mixer_selem_is_active(e))
            continue;
        m_elems.push_back(e);
        elements.append(describe(e));
    }
    MixerMap map = mapMixerElements(elements);
    m_destinations = std::move(map.destinations);
    m_bindings = std::move(map.bindings);
}

bool AlsaMixerDevice::getValues(const ControlInfo &control, int channels, std::vector<uint32_t> &values)
{
    const auto it = m_bindings.find(control.id);
    if (!m_mixer || it == m_bindings.end())
        return false;
    const ElementBinding &b = it->second;
    switch (b.kind) {
    case ElementBinding::PlaybackVolume:
    case ElementBinding::CaptureVolume:
        for (int ch = 0; ch < channels && size_t(ch) < values.size(); ++ch) {
            long v = 0;
            const auto channel = snd_mixer_selem_channel_id_t(ch);
            if (b.kind == ElementBinding::PlaybackVolume)
                snd_mixer_selem_get_playback_volume(elem(b), channel, &v);
            else
                snd_mixer_selem_get_capture_volume(elem(b), channel, &v);
            // Volumes are given relative to the element's minimum and clamped at 0: with a minimum
            // of -10, a raw 5 reads as 15.
            values[size_t(ch)] = uint32_t(std::max(v - b.minimum, 0L));
        }
        break;
    case ElementBinding::Mute: {
        int on = 1;
        snd_mixer_selem_get_playback_switch(elem(b), SND_MIXER_SCHN_FRONT_LEFT, &on);
        // Mute is the inverse of the playback switch and fills every slot alike: a switch that is
        // on (sound) reads as 0.
        values.assign(values.size(), on ? 0 : 1);
        break;
    }
    case ElementBinding::CaptureSwitches:
        for (qsizetype i = 0; i < b.elements.size() && size_t(i) < values.size(); ++i) {
            int on = 0;
            snd_mixer_selem_get_capture_switch(elem(b, i), SND_MIXER_SCHN_FRONT_LEFT, &on);
            values[size_t(i)] = on ? 1 : 0;
        }
        break;
    case ElementBinding::CaptureSource: {
        unsigned item = 0;
        snd_mixer_selem_get_enum_item(elem(b), SND_MIXER_SCHN_FRONT_LEFT, &item);
        // The source reads as one-hot: with current item 2 and four slots, the values become
        // 0,0,1,0.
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
    const ElementBinding &b = it->second;
    const bool playback = b.kind == ElementBinding::PlaybackVolume;
    int err = 0;
    switch (b.kind) {
    case ElementBinding::PlaybackVolume:
    case ElementBinding::CaptureVolume:
        // With one channel, values[0] plus the minimum goes to every channel at once. Otherwise
        // the channels are set one by one, stopping at the first error.
        if (channels == 1) {
            const long v = long(values[0]) + b.minimum;
            err = playback ? snd_mixer_selem_set_playback_volume_all(elem(b), v)
                           : snd_mixer_selem_set_capture_volume_all(elem(b), v);
        } else {
            for (int ch = 0; ch < channels && size_t(ch) < values.size() && err == 0; ++ch) {
                const long v = long(values[size_t(ch)]) + b.minimum;
                const auto channel = snd_mixer_selem_channel_id_t(ch);
                err = playback ? snd_mixer_selem_set_playback_volume(elem(b), channel, v)
                               : snd_mixer_selem_set_capture_volume(elem(b), channel, v);
            }
        }
        break;
    case ElementBinding::Mute:
        // A non-zero value means muted, which turns the playback switch off.
        err = snd_mixer_selem_set_playback_switch_all(elem(b), values[0] ? 0 : 1);
        break;
    case ElementBinding::CaptureSwitches:
        for (qsizetype i = 0; i < b.elements.size() && size_t(i) < values.size() && err == 0; ++i)
            err = snd_mixer_selem_set_capture_switch_all(elem(b, i), values[size_t(i)] ? 1 : 0);
        break;
    case ElementBinding::CaptureSource: {
        // A single selection: the newly set item wins; clearing the only item is not possible.
        unsigned current = 0;
        snd_mixer_selem_get_enum_item(elem(b), SND_MIXER_SCHN_FRONT_LEFT, &current);
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] && i != current)
                err = snd_mixer_selem_set_enum_item(elem(b), SND_MIXER_SCHN_FRONT_LEFT, unsigned(i));
        break;
    }
    }
    // The snapshot is updated only on success, so takeChanges compares against values that were
    // really applied.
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
    // The zero timeout makes the poll return at once, so takeChanges never blocks when no event is
    // waiting.
    if (::poll(fds.data(), nfds_t(n), 0) <= 0)
        return changed;
    snd_mixer_handle_events(m_mixer);
    for (auto &[id, old] : m_snapshot) {
        const ControlInfo *info = nullptr;
        // Each destination's own controls and each of its sources' controls are searched; a later
        // match replaces an earlier one.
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
        // The snapshot's size gives the channel count: six values on a FLAG_MULTIPLE control with
        // three items make 2 channels. The max guards against division by zero items.
        const int channels = int(now.size() / ((info->flags & FLAG_MULTIPLE) ? std::max<uint32_t>(info->items, 1) : 1));
        const std::vector<uint32_t> before = old;
        // getValues re-reads into a copy of the same size and also refreshes the snapshot, so the
        // next call compares against these new values.
        if (getValues(*info, channels, now) && now != before)
            changed.append(id);
    }
    return changed;
}

} // namespace dv::audio::mixer
