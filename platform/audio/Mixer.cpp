/*
 * CMixerBase binds to one mixer control. Init opens a device from the factory or ALSA, finds the
 * destination line, an optional source line and the control by type, keeps the line's names and
 * channels, and has InitMXDetails size the value buffer. GetMXControlDetails and
 * SetMXControlDetails then copy between m_values and the device. Every Init failure goes through
 * fail, which reports a diagnostic and closes the mixer, so isOpen turns false. A mutex-guarded
 * hook receives the diagnostics.
 */
#include "platform/audio/Mixer.h"

#include <QMutex>
#include <algorithm>

namespace dv::audio::mixer {

namespace {
QMutex g_hookMutex;
DiagnosticHook g_hook;
} // namespace

void setDiagnosticHook(DiagnosticHook hook)
{
    QMutexLocker lock(&g_hookMutex);
    g_hook = std::move(hook);
}

void diagnose(const QString &text)
{
    // The hook runs with the mutex held, so it must not call setDiagnosticHook or diagnose.
    QMutexLocker lock(&g_hookMutex);
    if (g_hook)
        g_hook(text);
}

QString lineTypeName(uint32_t type)
{
    static const char *const dst[] = {
        "MIXERLINE_COMPONENTTYPE_DST_UNDEFINED", "MIXERLINE_COMPONENTTYPE_DST_DIGITAL",
        "MIXERLINE_COMPONENTTYPE_DST_LINE",      "MIXERLINE_COMPONENTTYPE_DST_MONITOR",
        "MIXERLINE_COMPONENTTYPE_DST_SPEAKERS",  "MIXERLINE_COMPONENTTYPE_DST_HEADPHONES",
        "MIXERLINE_COMPONENTTYPE_DST_TELEPHONE", "MIXERLINE_COMPONENTTYPE_DST_WAVEIN",
        "MIXERLINE_COMPONENTTYPE_DST_VOICEIN"};
    static const char *const src[] = {
        "MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED",   "MIXERLINE_COMPONENTTYPE_SRC_DIGITAL",
        "MIXERLINE_COMPONENTTYPE_SRC_LINE",        "MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE",
        "MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER", "MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC",
        "MIXERLINE_COMPONENTTYPE_SRC_TELEPHONE",   "MIXERLINE_COMPONENTTYPE_SRC_PCSPEAKER",
        "MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT",     "MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY",
        "MIXERLINE_COMPONENTTYPE_SRC_ANALOG"};
    // Destination types 0..8 index the first table directly, and source types are offset from
    // SRC_UNDEFINED, so SRC_MICROPHONE 0x1003 reads index 3.
    if (type <= DST_VOICEIN)
        return QLatin1String(dst[type]);
    if (type >= SRC_UNDEFINED && type <= SRC_ANALOG)
        return QLatin1String(src[type - SRC_UNDEFINED]);
    if (type == NO_SOURCE)
        return QStringLiteral("No source line");
    return QStringLiteral("---- UNKNOWN LINE TYPE ----");
}

QString controlTypeName(uint32_t type)
{
    switch (type) {
    case CONTROL_VOLUME: return QStringLiteral("MIXERCONTROL_CONTROLTYPE_VOLUME");
    case CONTROL_MUTE: return QStringLiteral("MIXERCONTROL_CONTROLTYPE_MUTE");
    case CONTROL_ONOFF: return QStringLiteral("MIXERCONTROL_CONTROLTYPE_ONOFF");
    case CONTROL_MIXER: return QStringLiteral("MIXERCONTROL_CONTROLTYPE_MIXER");
    case CONTROL_MUX: return QStringLiteral("MIXERCONTROL_CONTROLTYPE_MUX");
    default: return QStringLiteral("---- UNKNOWN CONTROL TYPE ----");
    }
}

CMixerBase::CMixerBase(MixerDeviceFactory factory) : m_factory(std::move(factory)) {}

CMixerBase::~CMixerBase() { CloseMixer(); }

void CMixerBase::CloseMixer()
{
    if (m_device)
        m_device->close();
    // The device is closed before it is released, and clearing the values makes Get and Set fail
    // until the next Init.
    m_device.reset();
    m_values.clear();
}

bool CMixerBase::fail(const QString &text)
{
    diagnose(text);
    CloseMixer();
    return false;
}

bool CMixerBase::Init(uint32_t destinationType, uint32_t sourceType, uint32_t controlType)
{
    CloseMixer();
    m_device = m_factory ? m_factory() : makeAlsaMixerDevice();
    // A given factory takes precedence over the ALSA device. A device reporting no devices counts
    // as absent.
    if (!m_device || m_device->deviceCount() < 1)
        return fail(QStringLiteral("No mixer device present"));
    if (!m_device->open())
        return fail(QStringLiteral("Could not open mixer device"));

    const QVector<LineInfo> destinations = m_device->destinations();
    const auto dst = std::find_if(destinations.begin(), destinations.end(),
                                  [&](const LineInfo &l) { return l.componentType == destinationType; });
    if (dst == destinations.end())
        return fail(QStringLiteral("Warning: the destination line \n%1\nwas not found.")
                        .arg(lineTypeName(destinationType)));
    // line points into the local destinations vector, which stays alive for the rest of Init.
    const LineInfo *line = &*dst;
    // NO_SOURCE binds the destination line itself.
    if (sourceType != NO_SOURCE) {
        const auto src = std::find_if(dst->sources.begin(), dst->sources.end(),
                                      [&](const LineInfo &l) { return l.componentType == sourceType; });
        if (src == dst->sources.end())
            return fail(QStringLiteral("Warning: the source line \n%1\n not found.\n\n"
                                       "(Associated to Destination line \n%2)")
                            .arg(lineTypeName(sourceType), lineTypeName(destinationType)));
        line = &*src;
    }
    m_destinationName = dst->name;
    m_lineName = line->name;
    m_lineShortName = line->shortName;
    m_lineChannels = line->channels;
    if (line->controls.isEmpty())
        return fail(QStringLiteral("No controls available for this audio line: %1").arg(line->name));
    const auto ctl = std::find_if(line->controls.begin(), line->controls.end(),
                                  [&](const ControlInfo &c) { return c.type == controlType; });
    if (ctl == line->controls.end())
        return fail(QStringLiteral("Could not find specified mixer control. Associated Windows "
                                   "control will be disabled.\nControl type: %1,\n\nDest line "
                                   "type: %2,\nSrc  line type: %3\n")
                        .arg(controlTypeName(controlType), lineTypeName(destinationType),
                             lineTypeName(sourceType)));
    // The control is copied by value, and the device later identifies it by its id.
    m_control = *ctl;
    return InitMXDetails();
}

bool CMixerBase::InitMXDetails()
{
    // A uniform control holds one value for all channels. Example: a non-uniform list control with
    // 3 items on a stereo line gets 3 × 2 = 6 values, item-major.
    m_detailChannels = (m_control.flags & FLAG_UNIFORM) ? 1 : std::max(m_lineChannels, 1);
    const size_t items = (m_control.flags & FLAG_MULTIPLE) ? std::max<uint32_t>(m_control.items, 1) : 1;
    m_values.assign(items * size_t(m_detailChannels), 0);
    if (m_values.empty())
        return fail(QStringLiteral("Memory allocation error."));
    // Only the five listed unit fields are accepted; CONTROL_VOLUME masked with UNITS_MASK gives
    // UNITS_UNSIGNED.
    switch (m_control.type & UNITS_MASK) {
    case UNITS_BOOLEAN:
    case UNITS_SIGNED:
    case UNITS_UNSIGNED:
    case UNITS_DECIBELS:
    case UNITS_PERCENT:
        return true;
    default:
        return fail(QStringLiteral("Control uses unknown units."));
    }
}

bool CMixerBase::GetMXControlDetails()
{
    if (!m_device)
        return false;
    // Empty values mean that Init did not succeed.
    if (m_values.empty()) {
        diagnose(QStringLiteral("m_Value NULL."));
        return false;
    }
    return m_device->getValues(m_control, m_detailChannels, m_values);
}

bool CMixerBase::SetMXControlDetails()
{
    if (!m_device)
        return false;
    if (m_values.empty()) {
        diagnose(QStringLiteral("m_Value NULL."));
        return false;
    }
    return m_device->setValues(m_control, m_detailChannels, m_values);
}

bool CMixerBase::controlChanged()
{
    if (!m_device)
        return false;
    // takeChanges consumes every pending event on this device, including those of other controls.
    return m_device->takeChanges().contains(m_control.id);
}

} // namespace dv::audio::mixer
