// Mixer controls in the model the voice-mail window binds to: destination lines
// (speakers, wave input) with source lines, each with typed controls. CMixerBase finds
// one control and reads or writes its values; the ALSA device maps simple-mixer
// elements onto this model.
#pragma once

#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace dv::audio::mixer {

// Line component types.
constexpr uint32_t DST_UNDEFINED = 0x0, DST_DIGITAL = 0x1, DST_LINE = 0x2, DST_MONITOR = 0x3,
                   DST_SPEAKERS = 0x4, DST_HEADPHONES = 0x5, DST_TELEPHONE = 0x6,
                   DST_WAVEIN = 0x7, DST_VOICEIN = 0x8;
constexpr uint32_t SRC_UNDEFINED = 0x1000, SRC_DIGITAL = 0x1001, SRC_LINE = 0x1002,
                   SRC_MICROPHONE = 0x1003, SRC_SYNTHESIZER = 0x1004, SRC_COMPACTDISC = 0x1005,
                   SRC_TELEPHONE = 0x1006, SRC_PCSPEAKER = 0x1007, SRC_WAVEOUT = 0x1008,
                   SRC_AUXILIARY = 0x1009, SRC_ANALOG = 0x100A;
constexpr uint32_t NO_SOURCE = 0x100B;   // one past the last source type

// Control types and their class and unit fields.
constexpr uint32_t CLASS_MASK = 0xF0000000, CLASS_SWITCH = 0x20000000,
                   CLASS_FADER = 0x50000000, CLASS_LIST = 0x70000000;
constexpr uint32_t UNITS_MASK = 0x00FF0000, UNITS_BOOLEAN = 0x00010000,
                   UNITS_SIGNED = 0x00020000, UNITS_UNSIGNED = 0x00030000,
                   UNITS_DECIBELS = 0x00040000, UNITS_PERCENT = 0x00050000;
constexpr uint32_t CONTROL_VOLUME = 0x50030001, CONTROL_MUTE = 0x20010002,
                   CONTROL_ONOFF = 0x20010001, CONTROL_MIXER = 0x71010001,
                   CONTROL_MUX = 0x70010001;
constexpr uint32_t FLAG_UNIFORM = 0x1, FLAG_MULTIPLE = 0x2;

QString lineTypeName(uint32_t type);
QString controlTypeName(uint32_t type);

struct ControlInfo {
    uint32_t type = 0;
    uint32_t id = 0;
    uint32_t flags = 0;
    uint32_t items = 0;       // list controls
    uint32_t minimum = 0;
    uint32_t maximum = 0;
    int steps = 0;
    QStringList itemNames;    // list controls, in the driver's order
};

struct LineInfo {
    uint32_t componentType = DST_UNDEFINED;
    QString name;
    QString shortName;
    int channels = 1;
    QVector<ControlInfo> controls;
    QVector<LineInfo> sources;   // destinations only
};

class IMixerDevice {
public:
    virtual ~IMixerDevice() = default;
    virtual int deviceCount() const = 0;
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual QVector<LineInfo> destinations() const = 0;
    // values: (items when multiple, else 1) x channels, item-major.
    virtual bool getValues(const ControlInfo &control, int channels, std::vector<uint32_t> &values) = 0;
    virtual bool setValues(const ControlInfo &control, int channels, const std::vector<uint32_t> &values) = 0;
    // Handles pending change events without blocking; ids of the controls that changed.
    virtual QVector<uint32_t> takeChanges() = 0;
};

using MixerDeviceFactory = std::function<std::unique_ptr<IMixerDevice>()>;
// ALSA simple mixer of the control device named by the settings.
std::unique_ptr<IMixerDevice> makeAlsaMixerDevice();

// Diagnostic texts of failed bindings; the product discards them.
using DiagnosticHook = std::function<void(const QString &)>;
void setDiagnosticHook(DiagnosticHook hook);
void diagnose(const QString &text);

class CMixerBase {
public:
    explicit CMixerBase(MixerDeviceFactory factory = {});
    virtual ~CMixerBase();
    CMixerBase(const CMixerBase &) = delete;
    CMixerBase &operator=(const CMixerBase &) = delete;

    // Finds the control; on failure the mixer is closed and a diagnostic is given.
    bool Init(uint32_t destinationType, uint32_t sourceType, uint32_t controlType);
    bool InitMXDetails();
    bool GetMXControlDetails();
    bool SetMXControlDetails();
    void CloseMixer();

    bool isOpen() const { return m_device != nullptr; }
    // True when another program (or we) changed our control since the last call.
    bool controlChanged();

    const ControlInfo &control() const { return m_control; }
    int lineChannels() const { return m_lineChannels; }
    int detailChannels() const { return m_detailChannels; }
    QString lineName() const { return m_lineName; }
    QString lineShortName() const { return m_lineShortName; }
    QString destinationName() const { return m_destinationName; }
    std::vector<uint32_t> &values() { return m_values; }

protected:
    bool fail(const QString &text);

    MixerDeviceFactory m_factory;
    std::unique_ptr<IMixerDevice> m_device;
    QString m_destinationName, m_lineName, m_lineShortName;
    int m_lineChannels = 0;
    ControlInfo m_control;
    int m_detailChannels = 0;
    std::vector<uint32_t> m_values;
};

} // namespace dv::audio::mixer
