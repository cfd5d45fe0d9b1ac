/*
 * Builds the line-and-control model from a flat list of ALSA simple-mixer elements. Mapper picks a
 * master playback element as the speakers destination, adds the other playback elements as its
 * sources with types guessed from their names, and may add a microphone capture line. It then
 * builds a wave-in destination holding one capture-selection list. Every control gets a new id
 * recorded in the map's bindings, with the element indices and an offset, so ids lead back to
 * elements. microphoneItem and microphoneSelect find the microphone entry in such lists.
 */
#include "platform/audio/MixerMap.h"

#include <algorithm>

namespace dv::audio::mixer {

namespace {

bool namesMicrophone(const QString &name)
{
    // Case-insensitive, and names such as "Mic Boost" are excluded.
    return name.contains(QLatin1String("Mic"), Qt::CaseInsensitive)
           && !name.contains(QLatin1String("Boost"), Qt::CaseInsensitive);
}

uint32_t sourceTypeFor(const QString &name)
{
    if (namesMicrophone(name))
        return SRC_MICROPHONE;
    // The microphone test comes first, and after it the first table word found wins, so a name
    // containing both "Line" and "PCM" maps to SRC_LINE.
    const struct { const char *word; uint32_t type; } table[] = {
        {"Line", SRC_LINE},      {"CD", SRC_COMPACTDISC}, {"PCM", SRC_WAVEOUT},
        {"Beep", SRC_PCSPEAKER}, {"Aux", SRC_AUXILIARY},  {"Synth", SRC_SYNTHESIZER},
        {"Phone", SRC_TELEPHONE}, {"Digital", SRC_DIGITAL}};
    for (const auto &t : table)
        if (name.contains(QLatin1String(t.word), Qt::CaseInsensitive))
            return t.type;
    return SRC_UNDEFINED;
}

class Mapper {
public:
    explicit Mapper(const QVector<MixerElement> &elements) : m_elements(elements) {}
    MixerMap run();

private:
    int findMaster() const;
    int findMicrophoneCapture() const;
    LineInfo line(int index, uint32_t componentType, bool capture);
    void addVolume(LineInfo &line, int index, bool capture);
    void addMute(LineInfo &line, int index);
    bool addSelectionList(LineInfo &wavein);
    uint32_t bind(ElementBinding binding)
    {
        // Ids start at 1 and each binding takes the next one.
        const uint32_t id = m_nextId++;
        m_map.bindings[id] = std::move(binding);
        return id;
    }

    const QVector<MixerElement> &m_elements;
    MixerMap m_map;
    uint32_t m_nextId = 1;
};

int Mapper::findMaster() const
{
    // The preference order is the outer loop, so a "Master" element anywhere beats an earlier
    // "Speaker". Names must match exactly, including case. Otherwise the first element with a
    // playback volume is used, and -1 means none.
    for (const char *preferred : {"Master", "Speaker", "PCM", "Headphone", "Headset"})
        for (int i = 0; i < m_elements.size(); ++i) {
            const MixerElement &e = m_elements[i];
            if (e.name == QLatin1String(preferred) && (e.playbackVolume || e.playbackSwitch))
                return i;
        }
    for (int i = 0; i < m_elements.size(); ++i)
        if (m_elements[i].playbackVolume)
            return i;
    return -1;
}

// The element whose capture volume is the microphone's recording level.
int Mapper::findMicrophoneCapture() const
{
    // An element with a microphone name wins; otherwise an element named exactly "Capture" is
    // used.
    for (int i = 0; i < m_elements.size(); ++i)
        if (m_elements[i].captureVolume && namesMicrophone(m_elements[i].name))
            return i;
    for (int i = 0; i < m_elements.size(); ++i)
        if (m_elements[i].captureVolume && m_elements[i].name == QLatin1String("Capture"))
            return i;
    return -1;
}

void Mapper::addVolume(LineInfo &line, int index, bool capture)
{
    const MixerElement &e = m_elements[index];
    const long lo = capture ? e.captureMin : e.playbackMin;
    const long hi = capture ? e.captureMax : e.playbackMax;
    ControlInfo c;
    c.type = CONTROL_VOLUME;
    // A mono line gets a uniform control with one value.
    c.flags = line.channels == 1 ? FLAG_UNIFORM : 0;
    // The range is shifted to start at 0: ALSA -10..30 gives maximum 40 and 40 steps, and lo is
    // kept in the binding.
    c.maximum = uint32_t(std::max(hi - lo, 0L));
    c.steps = int(c.maximum);
    c.id = bind({capture ? ElementBinding::CaptureVolume : ElementBinding::PlaybackVolume, {index}, lo});
    line.controls.append(c);
}

void Mapper::addMute(LineInfo &line, int index)
{
    ControlInfo c;
    c.type = CONTROL_MUTE;
    c.flags = FLAG_UNIFORM;
    c.maximum = 1;
    c.id = bind({ElementBinding::Mute, {index}, 0});
    line.controls.append(c);
}

LineInfo Mapper::line(int index, uint32_t componentType, bool capture)
{
    const MixerElement &e = m_elements[index];
    LineInfo l;
    l.componentType = componentType;
    l.name = e.name;
    l.shortName = e.name.left(15);
    // Channels are clamped to 1..2, so a six-channel element becomes a stereo line and 0 becomes
    // mono.
    l.channels = std::clamp(capture ? e.captureChannels : e.playbackChannels, 1, 2);
    if (capture ? e.captureVolume : e.playbackVolume)
        addVolume(l, index, capture);
    // Capture lines never get a mute control.
    if (!capture && e.playbackSwitch)
        addMute(l, index);
    return l;
}

bool Mapper::addSelectionList(LineInfo &wavein)
{
    int enumerated = -1;
    QVector<int> switches;
    for (int i = 0; i < m_elements.size(); ++i) {
        // Takes the first element with enumerated capture sources and collects every
        // capture-switch element.
        if (enumerated < 0 && !m_elements[i].captureSources.isEmpty())
            enumerated = i;
        if (m_elements[i].captureSwitch)
            switches.append(i);
    }
    ControlInfo c;
    c.flags = FLAG_UNIFORM | FLAG_MULTIPLE;
    c.maximum = 1;
    const bool enumHasMic = enumerated >= 0 && microphoneItem(m_elements[enumerated].captureSources) >= 0;
    // The enumerated list is preferred when it names a microphone or when there are no switches.
    // Otherwise the switch elements form a mixer list named after them, and with neither no list
    // is made.
    if (enumHasMic || (switches.isEmpty() && enumerated >= 0)) {
        c.type = CONTROL_MUX;
        c.itemNames = m_elements[enumerated].captureSources;
        c.id = bind({ElementBinding::CaptureSource, {enumerated}, 0});
    } else if (!switches.isEmpty()) {
        c.type = CONTROL_MIXER;
        for (int i : switches)
            c.itemNames << m_elements[i].name;
        c.id = bind({ElementBinding::CaptureSwitches, switches, 0});
    } else {
        return false;
    }
    c.items = uint32_t(c.itemNames.size());
    wavein.controls.append(c);
    return true;
}

MixerMap Mapper::run()
{
    const int master = findMaster();
    if (master >= 0) {
        LineInfo speakers = line(master, DST_SPEAKERS, false);
        bool micVolume = false;
        for (int i = 0; i < m_elements.size(); ++i) {
            const MixerElement &e = m_elements[i];
            // A boost is an input gain of a few steps, not a line of the speakers.
            if (i == master || !(e.playbackVolume || e.playbackSwitch)
                || e.name.contains(QLatin1String("Boost"), Qt::CaseInsensitive))
                continue;
            const uint32_t type = sourceTypeFor(e.name);
            micVolume = micVolume || (type == SRC_MICROPHONE && e.playbackVolume);
            speakers.sources.append(line(i, type, false));
        }
        // The capture-side microphone line is added only when no playback microphone volume was
        // found.
        const int capture = micVolume ? -1 : findMicrophoneCapture();
        if (capture >= 0)   // first, so it is the microphone line that is found
            speakers.sources.prepend(line(capture, SRC_MICROPHONE, true));
        m_map.destinations.append(speakers);
    }
    LineInfo wavein;
    wavein.componentType = DST_WAVEIN;
    wavein.name = QStringLiteral("Capture");
    wavein.shortName = wavein.name;
    // The wave-in destination is added only when a selection list exists.
    if (addSelectionList(wavein))
        m_map.destinations.append(wavein);
    return m_map;
}

} // namespace

MixerMap mapMixerElements(const QVector<MixerElement> &elements)
{
    return Mapper(elements).run();
}

int microphoneItem(const QStringList &items)
{
    // An exact "Mic" wins, then any microphone-like name. A one-item list counts as the
    // microphone, so ["Capture"] gives 0.
    const int exact = items.indexOf(QStringLiteral("Mic"));
    if (exact >= 0)
        return exact;
    for (int i = 0; i < items.size(); ++i)
        if (namesMicrophone(items[i]))
            return i;
    return items.size() == 1 ? 0 : -1;
}

MicrophoneSelect microphoneSelect(const QVector<LineInfo> &destinations)
{
    MicrophoneSelect select;
    for (const LineInfo &d : destinations) {
        if (d.componentType != DST_WAVEIN)
            continue;
        for (const ControlInfo &c : d.controls) {
            if (c.type != CONTROL_MIXER && c.type != CONTROL_MUX)
                continue;
            const int item = microphoneItem(c.itemNames);
            // The first wave-in selection list with a microphone item wins; otherwise the
            // default-constructed select is returned.
            if (item >= 0)
                return {true, c.type, item};
        }
    }
    return select;
}

} // namespace dv::audio::mixer
