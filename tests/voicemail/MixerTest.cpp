// Fader arithmetic, and the slider/check-box bindings against an in-memory mixer
// (the CI machine has no sound card) and against the real ALSA mixer.
#include "platform/audio/FaderMath.h"
#include "platform/audio/Mixer.h"
#include "voicemail/MixerControls.h"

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
    const FaderScale scale100 = makeFaderScale(0, 100, 100, false);
    // 65535 / 31 = 2114.03, so a step is 2114 and moving to position 10 writes 10 × 2114 = 21140,
    // as the last row expects.
    const FaderScale wide = makeFaderScale(0, 65535, 31, false);   // 2114 per step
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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // ratio is filled in by faderPosition and read by faderValues, so the same variable has to
        // pass from one call to the next.
        double ratio = 0;
        EXPECT_EQ(faderPosition(c.type, c.scale, c.current, c.channels, ratio), c.shownPosition);
        EXPECT_EQ(faderValues(c.type, c.scale, c.movedTo, c.current, c.channels, ratio), c.expected);
    }
}

// On a vertical scale position 0 is the top and means full volume: {100, 50} shows 0 with a ratio
// of -0.5, and moving to 40 means volume 60, which gives {60, 30}.
TEST(FaderMath, VerticalSliderCountsFromTheTopAndSilenceKeepsTheRatio)
{
    const FaderScale vertical = makeFaderScale(0, 100, 100, true);
    double ratio = 0;
    EXPECT_EQ(faderPosition(MAIN, vertical, {100, 50}, 2, ratio), 0);
    EXPECT_DOUBLE_EQ(ratio, -0.5);
    EXPECT_EQ(faderValues(MAIN, vertical, 40, {100, 50}, 2, ratio), (std::vector<uint32_t>{60, 30}));
    // Both channels at 0: the earlier balance stays for the next move.
    EXPECT_EQ(faderPosition(MAIN, vertical, {0, 0}, 2, ratio), 100);
    EXPECT_DOUBLE_EQ(ratio, -0.5);
    EXPECT_EQ(faderValues(MAIN, vertical, 0, {0, 0}, 2, ratio), (std::vector<uint32_t>{100, 50}));
}

// ---- bindings ---------------------------------------------------------------

namespace {

// Shared between a test and every FakeMixer its factory makes, so a test can change values or
// pending and read back what the bindings wrote; values are keyed by control id, and writes counts
// setValues calls.
struct FakeMixerState {
    int devices = 1;
    bool opens = true;
    QVector<LineInfo> lines;
    std::map<uint32_t, std::vector<uint32_t>> values;
    QVector<uint32_t> pending;
    int writes = 0;
};

class FakeMixer : public IMixerDevice {
public:
    explicit FakeMixer(std::shared_ptr<FakeMixerState> s) : m_s(std::move(s)) {}
    int deviceCount() const override { return m_s->devices; }
    bool open() override { return m_s->opens; }
    void close() override {}
    QVector<LineInfo> destinations() const override { return m_s->lines; }
    // Copies no more values than both vectors hold; an id with nothing stored gets an empty vector
    // through operator[], which leaves the caller's values as they were. It returns true in every
    // case.
    bool getValues(const ControlInfo &c, int, std::vector<uint32_t> &values) override
    {
        const auto &v = m_s->values[c.id];
        for (size_t i = 0; i < values.size() && i < v.size(); ++i)
            values[i] = v[i];
        return true;
    }
    // Replaces the whole stored vector for the control and counts the write, so tests can compare
    // exact vectors and tell whether anything was written.
    bool setValues(const ControlInfo &c, int, const std::vector<uint32_t> &values) override
    {
        m_s->values[c.id] = values;
        ++m_s->writes;
        return true;
    }
    // Swapping empties pending, so each change id is handed out once and a second poll sees
    // nothing.
    QVector<uint32_t> takeChanges() override
    {
        QVector<uint32_t> out;
        out.swap(m_s->pending);
        return out;
    }

private:
    std::shared_ptr<FakeMixerState> m_s;
};

ControlInfo control(uint32_t type, uint32_t id, uint32_t flags, uint32_t max, uint32_t items = 0)
{
    ControlInfo c;
    c.type = type;
    c.id = id;
    c.flags = flags;
    c.maximum = max;
    // Steps equal the maximum, so each slider step is one unit of value.
    c.steps = int(max);
    c.items = items;
    return c;
}

// Stereo speakers (volume 1, mute 2) with a line-in source but no microphone, and a
// wave-input selection list whose fourth entry is the microphone.
std::shared_ptr<FakeMixerState> soundCard(int speakerChannels = 2)
{
    auto s = std::make_shared<FakeMixerState>();
    LineInfo speakers;
    speakers.componentType = DST_SPEAKERS;
    speakers.name = QStringLiteral("Master");
    speakers.channels = speakerChannels;
    // A mono card marks its volume FLAG_UNIFORM; the stereo volume carries no flags.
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
    // The capture list holds one 0/1 value per item; the values below start with entries two and
    // four set, so the microphone starts selected.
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
    // Every call makes a new FakeMixer over the same state, so a fader and a switch built from one
    // card see each other's writes.
    return [s] { return std::make_unique<FakeMixer>(s); };
}

struct Diagnostics {
    QStringList texts;
    // Installs the hook for the object's lifetime and clears it again on destruction, so later
    // tests do not append to a list that no longer exists.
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
    // Init reads the card: the maximum comes from the control's maximum, and the value shows the
    // louder channel of {100, 50}.
    EXPECT_EQ(slider.value(), 100);

    slider.setSliderPosition(60);   // the user drags the thumb
    EXPECT_EQ(card->values[1], (std::vector<uint32_t>{60, 30}));

    // Another program changes the volume.
    card->values[1] = {20, 40};
    card->pending = {1};
    // The slider re-reads the mixer only when its own control id (1) is among the pending changes:
    // {20, 40} shows 40, while a change to id 3 below is ignored.
    fader.pollChanges();
    EXPECT_EQ(slider.value(), 40);
    // A change of some other control leaves the slider alone.
    card->values[1] = {90, 90};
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
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto card = soundCard();
        if (c.damage)
            c.damage(*card);
        Diagnostics diag;
        QSlider slider(Qt::Vertical);
        CMixerFader fader(&slider, factoryOf(card));
        // Each row damages a new card; Init must fail, leave the slider disabled and unbound, and
        // give exactly one diagnostic.
        EXPECT_FALSE(fader.Init(c.dst, c.src, c.type, c.fader));
        EXPECT_FALSE(slider.isEnabled());
        EXPECT_FALSE(fader.isBound());
        EXPECT_EQ(diag.texts, QStringList{c.text});
        // The write count is taken after Init, so only a write caused by the slider move below
        // would change it.
        const int writes = card->writes;
        slider.setSliderPosition(30);
        EXPECT_EQ(card->writes, writes);   // nothing reaches the mixer
    }
}

TEST(MixerFader, MonoMasterLineStillWorksAsMain)
{
    auto card = soundCard(1);
    QSlider slider(Qt::Vertical);
    CMixerFader fader(&slider, factoryOf(card));
    ASSERT_TRUE(fader.Init(DST_SPEAKERS, NO_SOURCE, CONTROL_VOLUME, MAIN));
    EXPECT_EQ(slider.value(), 100);
    slider.setSliderPosition(35);
    // A single-channel line is written with one value, not a pair.
    EXPECT_EQ(card->values[1], std::vector<uint32_t>{35});
}

TEST(MixerSwitch, MuteAndCaptureItemFollowClicksAndOtherPrograms)
{
    auto card = soundCard();
    QCheckBox mute, mic;
    CMixerSwitch muteSwitch(&mute, factoryOf(card));
    CMixerSwitch micSwitch(&mic, factoryOf(card));
    // A plain switch takes no item, so the 5 becomes 0; item 3 of the capture list is its fourth
    // entry, the microphone.
    ASSERT_TRUE(muteSwitch.Init(DST_SPEAKERS, NO_SOURCE, CONTROL_MUTE, 5));   // item ignored for a switch
    ASSERT_TRUE(micSwitch.Init(DST_WAVEIN, NO_SOURCE, CONTROL_MIXER, 3));
    EXPECT_EQ(muteSwitch.item(), 0);
    EXPECT_TRUE(mute.isEnabled());
    EXPECT_FALSE(mute.isChecked());
    EXPECT_TRUE(mic.isChecked());

    mute.click();
    EXPECT_TRUE(mute.isChecked());
    EXPECT_EQ(card->values[2], std::vector<uint32_t>{1});
    mic.click();
    EXPECT_FALSE(mic.isChecked());
    // Unchecking the microphone clears only its own entry and leaves entry two set.
    EXPECT_EQ(card->values[4], (std::vector<uint32_t>{0, 1, 0, 0}));   // only the fourth entry

    card->values[2] = {0};
    // Marking control 2 as changed makes the mute box follow the value set here from outside.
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
    // Item 7 lies past the list's four entries, and a volume control is no switch, so both calls
    // fail and leave one diagnostic each, in call order.
    EXPECT_FALSE(sw.Init(DST_WAVEIN, NO_SOURCE, CONTROL_MIXER, 7));
    EXPECT_FALSE(box.isEnabled());
    EXPECT_FALSE(sw.Init(DST_SPEAKERS, NO_SOURCE, CONTROL_VOLUME, 0));
    EXPECT_EQ(diag.texts, (QStringList{QStringLiteral("Invalid control index passed: 7"),
                                       QStringLiteral("Wrong control type: MIXERCONTROL_CONTROLTYPE_VOLUME")}));
    const auto before = card->values[4];
    // QAbstractButton::click does nothing on a disabled button, so the refused box neither toggles
    // nor writes.
    box.click();
    EXPECT_EQ(card->values[4], before);
    EXPECT_FALSE(box.isChecked());
}

TEST(MixerOnAlsa, BindsOrFailsCleanlyOnThisMachine)
{
    // CI has no sound card: the binding must fail quietly; on a desktop it binds.
    Diagnostics diag;
    QSlider slider(Qt::Vertical);
    // Without a factory the binding goes to the machine's real mixer: the slider is enabled
    // exactly when Init succeeds, and a diagnostic appears exactly when it fails; pollChanges is
    // called in both cases.
    CMixerFader fader(&slider);
    const bool bound = fader.Init(DST_SPEAKERS, NO_SOURCE, CONTROL_VOLUME, MAIN);
    EXPECT_EQ(slider.isEnabled(), bound);
    EXPECT_EQ(diag.texts.isEmpty(), bound);
    fader.pollChanges();
    QCheckBox box;
    CMixerSwitch mute(&box);
    const bool muteBound = mute.Init(DST_SPEAKERS, NO_SOURCE, CONTROL_MUTE, 0);
    EXPECT_EQ(box.isEnabled(), muteBound);
}
