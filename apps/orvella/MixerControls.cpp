/*
 * Binds Qt widgets to mixer controls through CMixerBase: CMixerFader joins a slider to a fader
 * control, CMixerSwitch joins a checkable button to a switch or list item. Each Init stops
 * polling, disables the widget, checks the control's class, opens it through the base, reads its
 * current values and only then enables the widget and starts a 300 ms poll. User actions go widget
 * → values → SetMXControlDetails. The poll re-reads the control when controlChanged reports a
 * change by someone else and redraws the widget under a QSignalBlocker, so a redraw never goes
 * back out as a user action.
 */
#include "apps/orvella/MixerControls.h"

#include <QAbstractButton>
#include <QSignalBlocker>
#include <QSlider>

namespace dv::voicemail {

using namespace dv::audio;
using namespace dv::audio::mixer;

namespace {
// Time between checks for outside changes, so a change made by another program shows up within
// about this long.
constexpr int kPollMs = 300;
}

// ---- CMixerFader ------------------------------------------------------------

CMixerFader::CMixerFader(QSlider *slider, MixerDeviceFactory factory, QObject *parent)
    : QObject(parent), m_slider(slider), m_base(std::move(factory))
{
    // The timer is set up here but started only by a successful Init.
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &CMixerFader::pollChanges);
    // Without a slider nothing is connected; Init then reports the missing window and fails.
    if (slider)
        connect(slider, &QSlider::actionTriggered, this, &CMixerFader::onAction);
}

bool CMixerFader::Init(uint32_t destinationType, uint32_t sourceType, uint32_t controlType,
                       FaderType faderType)
{
    // A second Init rebinds the fader, so the poll must not run against a half-opened control.
    m_poll.stop();
    if (!m_slider) {
        diagnose(QStringLiteral("No Window attached. Did you create or subclass one?"));
        return false;
    }
    // Stays disabled on every failing path below, so an unbound slider cannot be moved.
    m_slider->setEnabled(false);
    if ((controlType & CLASS_MASK) != CLASS_FADER) {
        diagnose(QStringLiteral("Wrong control type for a fader control: %1").arg(controlTypeName(controlType)));
        return false;
    }
    // Sub-types outside the LEFT..BALANCE range are refused before the mixer is opened.
    if (faderType < LEFT || faderType > BALANCE) {
        diagnose(QStringLiteral("Wrong sub-type for a fader control: %1").arg(int(faderType)));
        return false;
    }
    m_type = faderType;
    // A balance fader starts centred: a range of 0 to 100 puts it at 50.
    if (m_type == BALANCE)
        m_slider->setValue((m_slider->minimum() + m_slider->maximum()) / 2);
    // A failed open returns without a message of its own here.
    if (!m_base.Init(destinationType, sourceType, controlType))
        return false;
    const ControlInfo &c = m_base.control();
    // Qt's vertical sliders already count from the bottom.
    m_scale = makeFaderScale(c.minimum, c.maximum, c.steps, false);
    {
        const QSignalBlocker block(m_slider);
        // One slider step per control step: 64 steps gives positions 0 to 64. Blocked because the
        // new range can clamp the value and signal it.
        m_slider->setRange(0, c.steps);
    }
    // Only MAIN can drive a single channel; the mixer is closed again, so isBound() then reports
    // false.
    if (m_base.lineChannels() < 2 && m_type != MAIN) {
        diagnose(QStringLiteral("Only one channel available on this line. Use Fader type MAIN only.\n"
                                "Windows control will be disabled.\n\nItem: %1.\n\n( Line: %2 )")
                     .arg(controlTypeName(controlType), m_base.lineName()));
        m_base.CloseMixer();
        return false;
    }
    // The current values are read before the slider is enabled, so it first shows the mixer's real
    // setting.
    if (!m_base.GetMXControlDetails())
        return false;
    m_slider->setEnabled(true);
    SetHVSliderPos();
    m_poll.start();
    return true;
}

void CMixerFader::SetHVSliderPos()
{
    if (!m_slider || !m_base.isOpen())
        return;
    // The slider position is worked out from all channel values, the fader type and the scale.
    const int position = faderPosition(m_type, m_scale, m_base.values(), m_base.detailChannels(),
                                       m_balanceRatio);
    // Blocked so that showing the mixer's value is not taken for a user change.
    const QSignalBlocker block(m_slider);
    m_slider->setValue(position);
}

void CMixerFader::SetFaderValue()
{
    if (!m_slider)
        return;
    if (!m_base.isOpen()) {
        diagnose(QStringLiteral("Error: Did you call Init() first?"));
        return;
    }
    // The channel values are recomputed from the slider and written back to the mixer in one call.
    m_base.values() = faderValues(m_type, m_scale, m_slider->sliderPosition(), m_base.values(),
                                  m_base.detailChannels(), m_balanceRatio);
    m_base.SetMXControlDetails();
}

// actionTriggered comes after sliderPosition has moved but before value() follows it, which is why
// SetFaderValue reads sliderPosition(). Programmatic setValue calls never emit it, so redraws are
// never written back.
void CMixerFader::onAction(int action)
{
    if (action != QAbstractSlider::SliderNoAction)
        SetFaderValue();
}

// Values are re-read only when the mixer reports a change, and the slider is redrawn only if that
// read succeeds.
void CMixerFader::pollChanges()
{
    if (m_base.controlChanged() && m_base.GetMXControlDetails())
        SetHVSliderPos();
}

// ---- CMixerSwitch -----------------------------------------------------------

CMixerSwitch::CMixerSwitch(QAbstractButton *button, MixerDeviceFactory factory, QObject *parent)
    : QObject(parent), m_button(button), m_base(std::move(factory))
{
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &CMixerSwitch::pollChanges);
    if (button) {
        // Made checkable here so the check mark can be set from the mixer's values.
        button->setCheckable(true);
        // The check mark follows the mixer, not the click itself.
        connect(button, &QAbstractButton::clicked, this, [this] { OnClicked(); });
    }
}

bool CMixerSwitch::Init(uint32_t destinationType, uint32_t sourceType, uint32_t controlType, int item)
{
    m_poll.stop();
    if (!m_button) {
        diagnose(QStringLiteral("No Window attached. Did you create or subclass one?"));
        return false;
    }
    m_button->setEnabled(false);
    // A plain switch has a single item, so item 0 is used. Classes from CLASS_LIST upward take the
    // given item; any other class is refused.
    const uint32_t cls = controlType & CLASS_MASK;
    if (cls == CLASS_SWITCH)
        m_item = 0;
    else if (cls >= CLASS_LIST)
        m_item = item;
    else {
        diagnose(QStringLiteral("Wrong control type: %1").arg(controlTypeName(controlType)));
        return false;
    }
    if (!m_base.Init(destinationType, sourceType, controlType))
        return false;
    const ControlInfo &c = m_base.control();
    // For a multiple-item control the item must lie in 0..items-1. The mixer is closed again, so
    // the switch stays unbound.
    if ((c.flags & FLAG_MULTIPLE) && (m_item < 0 || m_item >= int(c.items))) {
        diagnose(QStringLiteral("Invalid control index passed: %1").arg(m_item));
        m_base.CloseMixer();
        return false;
    }
    if (!m_base.GetMXControlDetails())
        return false;
    m_button->setEnabled(true);
    showValue();
    m_poll.start();
    return true;
}

void CMixerSwitch::showValue()
{
    auto &values = m_base.values();
    // Values are laid out item by item, with detailChannels entries per item: item 2 on a
    // two-channel control starts at index 4.
    const size_t at = size_t(m_item) * size_t(m_base.detailChannels());
    // Returns early on an empty or short value array as well as on a missing button.
    if (!m_button || at >= values.size())
        return;
    const QSignalBlocker block(m_button);
    m_button->setChecked(values[at] != 0);
}

void CMixerSwitch::OnClicked()
{
    if (!m_base.isOpen()) {
        showValue();
        return;
    }
    auto &values = m_base.values();
    const size_t at = size_t(m_item) * size_t(m_base.detailChannels());
    if (at >= values.size()) {
        diagnose(QStringLiteral("m_Value NULL."));
        return;
    }
    // Each channel of the item gets the opposite of the first channel's value: 1 in values[4]
    // writes 0 to values[4] and values[5].
    const uint32_t flipped = values[at] ? 0 : 1;
    for (int ch = 0; ch < m_base.detailChannels(); ++ch)
        values[at + size_t(ch)] = flipped;
    m_base.SetMXControlDetails();
    // Re-read: a single-selection list may refuse to clear its only item.
    m_base.GetMXControlDetails();
    showValue();
}

void CMixerSwitch::pollChanges()
{
    if (m_base.controlChanged() && m_base.GetMXControlDetails())
        showValue();
}

} // namespace dv::voicemail
