// A slider and a check box bound to one mixer control each. They follow changes made
// by other programs by polling the mixer's events.
#pragma once

#include "platform/audio/FaderMath.h"
#include "platform/audio/Mixer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

// Only pointers to these widgets are held, so forward declarations are enough here.
class QAbstractButton;
class QSlider;

namespace dv::voicemail {

// Binds a vertical QSlider to one fader control. Init must succeed before the slider is enabled or
// polled.
class CMixerFader : public QObject {
    Q_OBJECT
public:
    CMixerFader(QSlider *slider, audio::mixer::MixerDeviceFactory factory = {}, QObject *parent = nullptr);

    bool Init(uint32_t destinationType, uint32_t sourceType, uint32_t controlType,
              audio::FaderType faderType);
    void SetHVSliderPos();   // values → slider
    void SetFaderValue();    // slider → values → mixer
    bool isBound() const { return m_base.isOpen(); }
    audio::mixer::CMixerBase &base() { return m_base; }

public slots:
    void pollChanges();

private:
    void onAction(int action);

    // The QPointer turns null if the slider is destroyed, and every method checks it before
    // touching the slider.
    QPointer<QSlider> m_slider;
    audio::mixer::CMixerBase m_base;
    audio::FaderType m_type = audio::MAIN;
    // Set by Init from the control's minimum, maximum and steps. It converts between slider
    // positions and control values.
    audio::FaderScale m_scale;
    double m_balanceRatio = 0;
    // Started only at the end of a successful Init and stopped at the start of the next one.
    QTimer m_poll;
};

// Binds a checkable button to one item of a switch or list control. The check mark shows the
// mixer's value, not the click.
class CMixerSwitch : public QObject {
    Q_OBJECT
public:
    CMixerSwitch(QAbstractButton *button, audio::mixer::MixerDeviceFactory factory = {},
                 QObject *parent = nullptr);

    bool Init(uint32_t destinationType, uint32_t sourceType, uint32_t controlType, int item);
    void OnClicked();
    bool isBound() const { return m_base.isOpen(); }
    int item() const { return m_item; }
    audio::mixer::CMixerBase &base() { return m_base; }

public slots:
    void pollChanges();

private:
    void showValue();

    QPointer<QAbstractButton> m_button;
    audio::mixer::CMixerBase m_base;
    // Index of the item within a list control; 0 for a plain switch.
    int m_item = 0;
    QTimer m_poll;
};

} // namespace dv::voicemail
