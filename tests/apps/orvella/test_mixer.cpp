// Fader arithmetic, the mapping of sound-card mixer elements, and the slider/check-box
// bindings against an in-memory mixer (the CI machine has no sound card) and against ALSA.
#include "platform/audio/FaderMath.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MixerMap.h"
#include "apps/orvella/MixerControls.h"

#include <QCheckBox>
#include <QSlider>
#include <gtest/gtest.h>
#include <map>

using namespace dv::audio;
using namespace dv::audio::mixer;
using dv::voicemail::CMixerFader;
using dv::voicemail::CMixerSwitch;

// ---- fader arithmetic -------------------------------------------------------

TEST(FaderMath, PositionsAndValuesForEachFaderType)
{
    // scale100 maps values 0 to 100 onto 100 steps; with wide, 65535 shows as the top step 31, and
    // position 10 writes 10 × 2114 = 21140.
    const FaderScale scale100 = makeFaderScale(0, 100, 100, false);
    const FaderScale wide = makeFaderScale(0, 65535, 31, false);   // 2114 per step
    // Each case gives the current channel values, the position the slider should show, a position
    // it is then moved to, and the values written back.
    const struct {
        const char *name;
        FaderType type;
        FaderScale scale;
        std::vector<uint32_t> current;
        int channels;
        int shownPosition;
        int movedTo;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"main keeps left-heavy balance", MAIN, scale100, {100, 50}, 2, 100, 60, {60, 30}},
        {"main keeps right-heavy balance", MAIN, scale100, {50, 100}, 2, 100, 80, {40, 80}},
        {"main centred", MAIN, scale100, {70, 70}, 2, 70, 20, {20, 20}},
        {"main mono", MAIN, scale100, {40}, 1, 40, 90, {90}},
        {"left only", LEFT, scale100, {100, 50}, 2, 100, 10, {10, 50}},
        {"right only", RIGHT, scale100, {100, 50}, 2, 50, 75, {100, 75}},
        {"balance to the right", BALANCE, scale100, {100, 50}, 2, 25, 75, {50, 100}},
        {"balance to the left", BALANCE, scale100, {100, 50}, 2, 25, 25, {100, 50}},
        {"balance hard left", BALANCE, scale100, {80, 80}, 2, 50, 0, {80, 0}},
        {"steps coarser than values", MAIN, wide, {65535}, 1, 31, 10, {21140}},
    };
    // MAIN shows the louder channel and scales both channels to keep their ratio: {100, 50} moved
    // to 60 becomes {60, 30}. LEFT and RIGHT show and write one channel. BALANCE centres at 50:
    // {100, 50}, right at half the left, shows 25, and moving to 75 mirrors it to {50, 100},
    // keeping the louder level.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // ratio goes to both calls: faderPosition sets it from the current values, and faderValues
        // uses it to split the new level.
        double ratio = 0;
        EXPECT_EQ(faderPosition(c.type, c.scale, c.current, c.channels, ratio), c.shownPosition);
        EXPECT_EQ(faderValues(c.type, c.scale, c.movedTo, c.current, c.channels, ratio), c.expected);
    }
}

TEST(FaderMath, VerticalSliderCountsFromTheTopAndSilenceKeepsTheRatio)
{
    // A vertical scale counts positions from the top, so full volume 100 is position 0 and
    // position 40 means level 60; for {100, 50} the ratio comes out as -0.5.
    const FaderScale vertical = makeFaderScale(0, 100, 100, true);
    double ratio = 0;
    EXPECT_EQ(faderPosition(MAIN, vertical, {100, 50}, 2, ratio), 0);
    EXPECT_DOUBLE_EQ(ratio, -0.5);
    EXPECT_EQ(faderValues(MAIN, vertical, 40, {100, 50}, 2, ratio), (std::vector<uint32_t>{60, 30}));
    // Both channels at 0: the earlier balance stays for the next move.
    EXPECT_EQ(faderPosition(MAIN, vertical, {0, 0}, 2, ratio), 100);
    EXPECT_DOUBLE_EQ(ratio, -0.5);
    // Position 0 on the vertical scale is level 100, and the kept ratio of -0.5 splits it back
    // into {100, 50}.
    EXPECT_EQ(faderValues(MAIN, vertical, 0, {0, 0}, 2, ratio), (std::vector<uint32_t>{100, 50}));
}

// ---- bindings ---------------------------------------------------------------

namespace {

// Shared by the test and each FakeMixer of a factory: values holds the channel values by control
// id, pending the ids takeChanges reports as changed, and writes the number of setValues calls.
struct FakeMixerState {
    int devices = 1;
    bool opens = true;
    QVector<LineInfo> lines;
    std::map<uint32_t, std::vector<uint32_t>> values;
    QVector<uint32_t> pending;
    int writes = 0;
};

// Every instance from factoryOf works on the same state, so a test changes values and pending
// directly and reads back what was written.
class FakeMixer : public IMixerDevice {
public:
    explicit FakeMixer(std::shared_ptr<FakeMixerState> s) : m_s(std::move(s)) {}
    int deviceCount() const override { return m_s->devices; }
    bool open() override { return m_s->opens; }
    void close() override {}
    QVector<LineInfo> destinations() const override { return m_s->lines; }
    // Copies no more values than both the request and the stored list hold; an id with nothing
    // stored gets an empty entry and leaves the caller's values as they were.
    bool getValues(const ControlInfo &c, int, std::vector<uint32_t> &values) override
    {
        const auto &v = m_s->values[c.id];
        for (size_t i = 0; i < values.size() && i < v.size(); ++i)
            values[i] = v[i];
        return true;
    }
    // Replaces the stored list with exactly the values given and counts the write.
    bool setValues(const ControlInfo &c, int, const std::vector<uint32_t> &values) override
    {
        m_s->values[c.id] = values;
        ++m_s->writes;
        return true;
    }
    // Swapping hands out the pending ids and empties the list, so each change is reported once.
    QVector<uint32_t> takeChanges() override
    {
        QVector<uint32_t> out;
        out.swap(m_s->pending);
        return out;
    }

private:
    std::shared_ptr<FakeMixerState> m_s;
};

// The number of steps equals the maximum, so a 0–100 control gets 100 steps.
ControlInfo control(uint32_t type, uint32_t id, uint32_t flags, uint32_t max, uint32_t items = 0)
{
    ControlInfo c;
    c.type = type;
    c.id = id;
    c.flags = flags;
    c.maximum = max;
    c.steps = int(max);
    c.items = items;
    return c;
}

// Stereo speakers (volume 1, mute 2) with a line-in source but no microphone, and a
// wave-input selection list whose fourth entry is the microphone.
std::shared_ptr<FakeMixerState> soundCard(int speakerChannels = 2)
{
    // Control ids are 1 for speaker volume, 2 for mute, 3 for line volume and 4 for the capture
    // list. Volume starts left-heavy at {100, 50} (a single 100 when mono), mute is off, and the
    // list has its second and fourth entries, Line and Mic, selected.
    auto s = std::make_shared<FakeMixerState>();
    LineInfo speakers;
    speakers.componentType = DST_SPEAKERS;
    speakers.name = QStringLiteral("Master");
    speakers.channels = speakerChannels;
    // A mono volume is marked uniform, so it carries one value.
    speakers.controls = {control(CONTROL_VOLUME, 1, speakerChannels == 1 ? FLAG_UNIFORM : 0, 100),
                         control(CONTROL_MUTE, 2, FLAG_UNIFORM, 1)};
    LineInfo line;
    line.componentType = SRC_LINE;
    line.name = QStringLiteral("Line");
    line.controls = {control(CONTROL_VOLUME, 3, FLAG_UNIFORM, 100)};
    speakers.sources = {line};
    LineInfo wavein;
    wavein.componentType = DST_WAVEIN;
    wavein.name = QStringLiteral("Capture");
    ControlInfo list = control(CONTROL_MIXER, 4, FLAG_UNIFORM | FLAG_MULTIPLE, 1, 4);
    list.itemNames = {QStringLiteral("CD"), QStringLiteral("Line"), QStringLiteral("Aux"), QStringLiteral("Mic")};
    wavein.controls = {list};
    s->lines = {speakers, wavein};
    s->values[1] = speakerChannels == 1 ? std::vector<uint32_t>{100} : std::vector<uint32_t>{100, 50};
    s->values[2] = {0};
    s->values[4] = {0, 1, 0, 1};
    return s;
}

MixerDeviceFactory factoryOf(const std::shared_ptr<FakeMixerState> &s)
{
    return [s] { return std::make_unique<FakeMixer>(s); };
}

// Collects every diagnostic raised while it lives and removes the hook when destroyed.
struct Diagnostics {
    QStringList texts;
    Diagnostics() { setDiagnosticHook([this](const QString &t) { texts << t; }); }
    ~Diagnostics() { setDiagnosticHook({}); }
};

} // namespace

TEST(MixerFader, MainVolumeFollowsAndWritesTheMixer)
{
    auto card = soundCard();
    QSlider slider(Qt::Vertical);
    CMixerFader fader(&slider, factoryOf(card));
    ASSERT_TRUE(fader.Init(DST_SPEAKERS, NO_SOURCE, CONTROL_VOLUME, MAIN));
    EXPECT_TRUE(slider.isEnabled());
    EXPECT_EQ(slider.maximum(), 100);
    // The slider shows the louder of the two channels.
    EXPECT_EQ(slider.value(), 100);

    slider.setSliderPosition(60);   // the user drags the thumb
    // Moving to 60 scales both channels and keeps the 2:1 balance.
    EXPECT_EQ(card->values[1], (std::vector<uint32_t>{60, 30}));

    // Another program changes the volume.
    card->values[1] = {20, 40};
    // Only ids in pending are read back: id 1 changed, so the slider follows the new louder
    // channel, 40.
    card->pending = {1};
    fader.pollChanges();
    EXPECT_EQ(slider.value(), 40);
    // A change of some other control leaves the slider alone.
    card->values[1] = {90, 90};
    // Id 3 is the line volume; the new value under id 1 is not read because id 1 was not reported.
    card->pending = {3};
    fader.pollChanges();
    EXPECT_EQ(slider.value(), 40);
}

TEST(MixerFader, FailedBindingsLeaveTheSliderDisabledWithTheirDiagnostic)
{
    const QString noMic = QStringLiteral(
        "Warning: the source line \nMIXERLINE_COMPONENTTYPE_SRC_MICROPHONE\n not found.\n\n"
        "(Associated to Destination line \nMIXERLINE_COMPONENTTYPE_DST_SPEAKERS)");
    const QString monoLeft = QStringLiteral(
        "Only one channel available on this line. Use Fader type MAIN only.\nWindows control will "
        "be disabled.\n\nItem: MIXERCONTROL_CONTROLTYPE_VOLUME.\n\n( Line: Master )");
    struct Case {
        const char *name;
        std::function<void(FakeMixerState &)> damage;
        uint32_t dst, src, type;
        FaderType fader;
        QString text;
    };
    // The card has no microphone source, no headphone destination and no volume on the capture
    // destination, so those cases need no damage; FaderType(7) lies outside the known fader types.
    const Case cases[] = {
        {"no microphone", {}, DST_SPEAKERS, SRC_MICROPHONE, CONTROL_VOLUME, MAIN, noMic},
        {"no mixer", [](FakeMixerState &s) { s.devices = 0; }, DST_SPEAKERS, NO_SOURCE, CONTROL_VOLUME, MAIN,
         QStringLiteral("No mixer device present")},
        {"cannot open", [](FakeMixerState &s) { s.opens = false; }, DST_SPEAKERS, NO_SOURCE, CONTROL_VOLUME, MAIN,
         QStringLiteral("Could not open mixer device")},
        {"no destination", {}, DST_HEADPHONES, NO_SOURCE, CONTROL_VOLUME, MAIN,
         QStringLiteral("Warning: the destination line \nMIXERLINE_COMPONENTTYPE_DST_HEADPHONES\nwas not found.")},
        {"not a fader", {}, DST_SPEAKERS, NO_SOURCE, CONTROL_MUTE, MAIN,
         QStringLiteral("Wrong control type for a fader control: MIXERCONTROL_CONTROLTYPE_MUTE")},
        {"bad fader type", {}, DST_SPEAKERS, NO_SOURCE, CONTROL_VOLUME, FaderType(7),
         QStringLiteral("Wrong sub-type for a fader control: 7")},
        {"left on a mono line", [](FakeMixerState &s) { s.lines[0].channels = 1; s.lines[0].controls[0].flags = FLAG_UNIFORM; },
         DST_SPEAKERS, NO_SOURCE, CONTROL_VOLUME, LEFT, monoLeft},
        {"line without controls", [](FakeMixerState &s) { s.lines[0].sources[0].controls.clear(); },
         DST_SPEAKERS, SRC_LINE, CONTROL_VOLUME, MAIN,
         QStringLiteral("No controls available for this audio line: Line")},
        {"control missing", {}, DST_WAVEIN, NO_SOURCE, CONTROL_VOLUME, MAIN,
         QStringLiteral("Could not find specified mixer control. Associated Windows control will be "
                        "disabled.\nControl type: MIXERCONTROL_CONTROLTYPE_VOLUME,\n\nDest line type: "
                        "MIXERLINE_COMPONENTTYPE_DST_WAVEIN,\nSrc  line type: No source line\n")},
    };
    // Every case starts from a fresh card, damaged as the case needs. It must end with Init false,
    // the slider disabled and unbound, and exactly one diagnostic with the given text.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto card = soundCard();
        if (c.damage)
            c.damage(*card);
        Diagnostics diag;
        QSlider slider(Qt::Vertical);
        CMixerFader fader(&slider, factoryOf(card));
        EXPECT_FALSE(fader.Init(c.dst, c.src, c.type, c.fader));
        EXPECT_FALSE(slider.isEnabled());
        EXPECT_FALSE(fader.isBound());
        EXPECT_EQ(diag.texts, QStringList{c.text});
        // The write count taken before the move shows that moving an unbound slider never reaches
        // setValues.
        const int writes = card->writes;
        slider.setSliderPosition(30);
        EXPECT_EQ(card->writes, writes);   // nothing reaches the mixer
    }
}

TEST(MixerFader, MonoMasterLineStillWorksAsMain)
{
    // With one channel, MAIN still binds; position and written value are the single channel value.
    auto card = soundCard(1);
    QSlider slider(Qt::Vertical);
    CMixerFader fader(&slider, factoryOf(card));
    ASSERT_TRUE(fader.Init(DST_SPEAKERS, NO_SOURCE, CONTROL_VOLUME, MAIN));
    EXPECT_EQ(slider.value(), 100);
    slider.setSliderPosition(35);
    EXPECT_EQ(card->values[1], std::vector<uint32_t>{35});
}

TEST(MixerSwitch, MuteAndCaptureItemFollowClicksAndOtherPrograms)
{
    auto card = soundCard();
    QCheckBox mute, mic;
    CMixerSwitch muteSwitch(&mute, factoryOf(card));
    CMixerSwitch micSwitch(&mic, factoryOf(card));
    ASSERT_TRUE(muteSwitch.Init(DST_SPEAKERS, NO_SOURCE, CONTROL_MUTE, 5));   // item ignored for a switch
    // Item 3 is the fourth list entry, Mic, which starts at 1, so the box starts checked.
    ASSERT_TRUE(micSwitch.Init(DST_WAVEIN, NO_SOURCE, CONTROL_MIXER, 3));
    // For a switch the item is stored as 0, whatever was passed.
    EXPECT_EQ(muteSwitch.item(), 0);
    EXPECT_TRUE(mute.isEnabled());
    EXPECT_FALSE(mute.isChecked());
    EXPECT_TRUE(mic.isChecked());

    mute.click();
    EXPECT_TRUE(mute.isChecked());
    EXPECT_EQ(card->values[2], std::vector<uint32_t>{1});
    // Unchecking writes 0 into the Mic entry only; Line, selected at index 1, stays on.
    mic.click();
    EXPECT_FALSE(mic.isChecked());
    EXPECT_EQ(card->values[4], (std::vector<uint32_t>{0, 1, 0, 0}));   // only the fourth entry

    card->values[2] = {0};
    // Another program turned mute off; only a reported id is read back.
    card->pending = {2};
    muteSwitch.pollChanges();
    EXPECT_FALSE(mute.isChecked());
}

TEST(MixerSwitch, WrongTypeOrItemIsRefused)
{
    auto card = soundCard();
    Diagnostics diag;
    QCheckBox box;
    CMixerSwitch sw(&box, factoryOf(card));
    // The list has four entries, so item 7 is refused; a volume control is no switch.
    EXPECT_FALSE(sw.Init(DST_WAVEIN, NO_SOURCE, CONTROL_MIXER, 7));
    EXPECT_FALSE(box.isEnabled());
    EXPECT_FALSE(sw.Init(DST_SPEAKERS, NO_SOURCE, CONTROL_VOLUME, 0));
    EXPECT_EQ(diag.texts, (QStringList{QStringLiteral("Invalid control index passed: 7"),
                                       QStringLiteral("Wrong control type: MIXERCONTROL_CONTROLTYPE_VOLUME")}));
    const auto before = card->values[4];
    // A refused binding leaves the box disabled, so the click does nothing: the box stays
    // unchecked and the list keeps its values.
    box.click();
    EXPECT_EQ(card->values[4], before);
    EXPECT_FALSE(box.isChecked());
}

TEST(MixerOnAlsa, AMixerThatCannotBeOpenedLeavesTheControlsUnbound)
{
    // The controls are built without a factory and this variable names a mixer device that does
    // not exist, so opening fails for both. It is cleared after the two Init calls so later tests
    // do not see it.
    qputenv("ORVELLA_MIXER_DEVICE", "no_such_mixer_device");
    Diagnostics diag;
    QSlider slider(Qt::Vertical);
    CMixerFader fader(&slider);
    EXPECT_FALSE(fader.Init(DST_SPEAKERS, NO_SOURCE, CONTROL_VOLUME, MAIN));
    QCheckBox box;
    CMixerSwitch mute(&box);
    EXPECT_FALSE(mute.Init(DST_SPEAKERS, NO_SOURCE, CONTROL_MUTE, 0));
    qunsetenv("ORVELLA_MIXER_DEVICE");
    EXPECT_FALSE(slider.isEnabled());
    EXPECT_FALSE(box.isEnabled());
    // One message per control, in the order Init was called.
    EXPECT_EQ(diag.texts, (QStringList{QStringLiteral("Could not open mixer device"),
                                       QStringLiteral("Could not open mixer device")}));
}

// ---- element mapping --------------------------------------------------------

namespace {

// Element lists as typical devices report them (names, capabilities, channels).
MixerElement playback(const char *name, int channels, bool withSwitch = true)
{
    MixerElement e;
    e.name = QLatin1String(name);
    e.playbackVolume = true;
    e.playbackSwitch = withSwitch;
    e.playbackChannels = channels;
    e.playbackMax = 87;
    return e;
}
MixerElement capture(const char *name, int channels, bool withVolume = true)
{
    MixerElement e;
    e.name = QLatin1String(name);
    e.captureVolume = withVolume;
    e.captureSwitch = true;
    e.captureChannels = channels;
    // Capture ranges run from -10 to 63, so a microphone slider bound to one gets maximum 73 and a
    // binding minimum of -10.
    e.captureMin = -10;
    e.captureMax = 63;
    return e;
}
MixerElement boost(const char *name)   // a volume common to playback and capture
{
    MixerElement e;
    e.name = QLatin1String(name);
    e.playbackVolume = e.captureVolume = true;
    e.playbackChannels = e.captureChannels = 2;
    e.playbackMax = e.captureMax = 3;
    return e;
}
MixerElement selection(const char *name, QStringList items)
{
    MixerElement e;
    e.name = QLatin1String(name);
    e.captureSources = std::move(items);
    return e;
}
// Copies the capture side of c onto p, giving one element with both playback and capture controls.
MixerElement both(MixerElement p, const MixerElement &c)
{
    p.captureVolume = c.captureVolume;
    p.captureSwitch = c.captureSwitch;
    p.captureChannels = c.captureChannels;
    p.captureMin = c.captureMin;
    p.captureMax = c.captureMax;
    return p;
}

// Returns a pointer into lines, valid only while that vector is unchanged.
const LineInfo *findLine(const QVector<LineInfo> &lines, uint32_t type)
{
    for (const LineInfo &l : lines)
        if (l.componentType == type)
            return &l;
    return nullptr;
}

} // namespace

TEST(MixerMap, TypicalDevicesBindEveryControlTheyCan)
{
    using K = ElementBinding::Kind;
    // Each device lists its elements and what the map should make of them: the master line and its
    // channels, the line the microphone slider binds to and whether that is a playback or capture
    // volume, and the capture selection with its entries and the microphone's index.
    const struct Device {
        const char *name;
        QVector<MixerElement> elements;
        const char *master;          // "" when there is none
        int masterChannels;
        const char *micLine;         // "" when the microphone slider stays unbound
        K micKind;
        uint32_t selectType;         // 0 when the "Mic" check box stays unbound
        QStringList selectItems;
        int micItem;
    } devices[] = {
        {"laptop codec: Mic Boost, Capture and Input Source",
         {playback("Master", 1), playback("Headphone", 2), playback("Speaker", 2), playback("PCM", 2, false),
          boost("Mic Boost"), capture("Capture", 2), selection("Auto-Mute Mode", {}),
          boost("Internal Mic Boost"), selection("Input Source", {"Mic", "Internal Mic"})},
         "Master", 1, "Capture", K::CaptureVolume, CONTROL_MUX, {"Mic", "Internal Mic"}, 0},
        {"desktop codec with a microphone loop-back",
         {playback("Master", 1), playback("Headphone", 2), playback("PCM", 2, false), playback("Front Mic", 2),
          boost("Front Mic Boost"), playback("Line", 2), playback("Mic", 2), boost("Mic Boost"),
          capture("Capture", 2), selection("Input Source", {"Front Mic", "Rear Mic", "Line"})},
         "Master", 1, "Front Mic", K::PlaybackVolume, CONTROL_MUX, {"Front Mic", "Rear Mic", "Line"}, 0},
        {"USB headset",
         {playback("Speaker", 2), capture("Mic", 1), playback("Auto Gain Control", 1, true)},
         "Speaker", 2, "Mic", K::CaptureVolume, CONTROL_MIXER, {"Mic"}, 0},
        {"USB headset with side tone",
         {playback("PCM", 2), both(playback("Mic", 1), capture("Mic", 1))},
         "PCM", 2, "Mic", K::PlaybackVolume, CONTROL_MIXER, {"Mic"}, 0},
        {"sound server's default device",
         {playback("Master", 2), capture("Capture", 2)},
         "Master", 2, "Capture", K::CaptureVolume, CONTROL_MIXER, {"Capture"}, 0},
        {"old card with capture switches on every input",
         {playback("Master", 2), playback("PCM", 2), both(playback("Line", 2), capture("Line", 2, false)),
          both(playback("CD", 2), capture("CD", 2, false)), both(playback("Mic", 1), capture("Mic", 1, false)),
          capture("Capture", 2)},
         "Master", 2, "Mic", K::PlaybackVolume, CONTROL_MIXER, {"Line", "CD", "Mic", "Capture"}, 2},
        {"digital output only", {[] { MixerElement e; e.name = "IEC958"; e.playbackSwitch = true; return e; }()},
         "", 0, "", K::PlaybackVolume, 0, {}, 0},
    };
    for (const Device &d : devices) {
        SCOPED_TRACE(d.name);
        const MixerMap map = mapMixerElements(d.elements);
        const LineInfo *speakers = findLine(map.destinations, DST_SPEAKERS);
        // An empty master name means no speaker destination may be made, as for the device with
        // only a digital output switch.
        if (*d.master) {
            ASSERT_NE(speakers, nullptr);
            EXPECT_EQ(speakers->name, QLatin1String(d.master));
            EXPECT_EQ(speakers->channels, d.masterChannels);
        } else {
            EXPECT_EQ(speakers, nullptr);
        }

        // Bound as the window binds them, on a mixer that is this map.
        auto card = std::make_shared<FakeMixerState>();
        // The fake mixer serves the map's own lines, so the bindings exercise the map exactly as
        // produced.
        card->lines = map.destinations;
        QSlider mainVol(Qt::Vertical), micVol(Qt::Vertical);
        QCheckBox mute, mic;
        CMixerFader mainFader(&mainVol, factoryOf(card)), micFader(&micVol, factoryOf(card));
        CMixerSwitch muteSwitch(&mute, factoryOf(card)), micSwitch(&mic, factoryOf(card));
        EXPECT_EQ(mainFader.Init(DST_SPEAKERS, NO_SOURCE, CONTROL_VOLUME, MAIN), *d.master != 0);
        EXPECT_EQ(muteSwitch.Init(DST_SPEAKERS, NO_SOURCE, CONTROL_MUTE, 0), *d.master != 0);
        // ASSERT, because the checks below read the fader's bound line and control.
        ASSERT_EQ(micFader.Init(DST_SPEAKERS, SRC_MICROPHONE, CONTROL_VOLUME, MAIN), *d.micLine != 0);
        if (*d.micLine) {
            EXPECT_EQ(micFader.base().lineName(), QLatin1String(d.micLine));
            // The bound control's id leads back to the binding, which names the kind of volume and
            // the source elements.
            const ElementBinding &b = map.bindings.at(micFader.base().control().id);
            EXPECT_EQ(b.kind, d.micKind);
            EXPECT_EQ(d.elements[b.elements.first()].name, QLatin1String(d.micLine));
            // The slider's range starts at the element's own minimum.
            const MixerElement &e = d.elements[b.elements.first()];
            // For an element from capture() the minimum is -10 and the slider maximum is 63 -
            // (-10) = 73.
            EXPECT_EQ(b.minimum, d.micKind == K::CaptureVolume ? e.captureMin : e.playbackMin);
            EXPECT_EQ(micVol.maximum(), d.micKind == K::CaptureVolume ? e.captureMax - e.captureMin
                                                                      : e.playbackMax - e.playbackMin);
        }
        // A device without a microphone selection leaves the Mic box unbound, and the loop moves
        // on to the next device.
        const MicrophoneSelect select = microphoneSelect(map.destinations);
        ASSERT_EQ(select.found, d.selectType != 0);
        if (!select.found)
            continue;
        EXPECT_EQ(select.controlType, d.selectType);
        EXPECT_EQ(select.item, d.micItem);
        const LineInfo *wavein = findLine(map.destinations, DST_WAVEIN);
        ASSERT_NE(wavein, nullptr);
        ASSERT_EQ(wavein->controls.size(), 1);
        // The capture destination carries exactly one control, the selection list, with its
        // entries in the device's order.
        EXPECT_EQ(wavein->controls[0].itemNames, d.selectItems);
        EXPECT_TRUE(micSwitch.Init(DST_WAVEIN, NO_SOURCE, select.controlType, select.item));
        EXPECT_TRUE(mic.isEnabled());
        mic.click();   // reaches the microphone's own entry
        // The click sets the microphone's entry to 1, for example index 2 for Mic among Line, CD,
        // Mic, Capture.
        EXPECT_EQ(card->values[wavein->controls[0].id].at(size_t(select.item)), 1u);
    }
}

TEST(MixerMap, TheMicrophoneEntryIsFoundByName)
{
    // The entry named exactly Mic wins over names that only contain it, upper-case MIC is found
    // too, Mic Boost is passed over, and a lone Capture entry counts; -1 means none was found.
    const struct { QStringList items; int item; } cases[] = {
        {{"Mic"}, 0},
        {{"Line", "CD", "Mic", "Front Mic"}, 2},        // "Mic" itself first
        {{"Front Mic", "Rear Mic", "Line"}, 0},
        {{"Line", "Mic Boost", "Internal Mic"}, 2},     // a boost is no input
        {{"CD", "Line", "Aux", "MIC"}, 3},
        {{"Capture"}, 0},                               // the one recording path there is
        {{"Line", "CD"}, -1},
        {{}, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(microphoneItem(c.items), c.item) << c.items.join(u',').toStdString();
}
