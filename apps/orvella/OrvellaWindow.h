// The voice-mail window: record, play, stop, convert and mail, with the mixer
// controls and a notification-area icon.
#pragma once

#include "platform/audio/Mixer.h"
#include "apps/orvella/VoiceRecorder.h"
#include "apps/orvella/MixerControls.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QMenu;
class QProcess;
class QPushButton;
class QSlider;
class QSystemTrayIcon;

namespace dv::voicemail {

struct DialogUnits;

struct OrvellaOptions {
    QString currentDirectory;                    // empty: the process's current directory
    audio::PcmDeviceFactory pcmDevice;           // empty: ALSA device from the settings
    audio::mixer::MixerDeviceFactory mixerDevice;   // empty: ALSA mixer from the settings
    bool showMessageBoxes = true;                // audio messages as message boxes
};

// Owns the recorder, the mixer bindings, the encoder process and the tray icon. m_mode and
// m_seconds describe the current transport operation, and converting() is tracked apart from the
// mode.
class OrvellaWindow : public QWidget {
    Q_OBJECT
public:
    // The explicit values fix each mode's number, and mode() reports Idle when no recording or
    // playback is under way.
    enum Mode { Idle = 0, Recording = 1, Playing = 2 };

    explicit OrvellaWindow(OrvellaOptions options = {}, QWidget *parent = nullptr);
    ~OrvellaWindow() override;

    Mode mode() const { return m_mode; }
    int seconds() const { return m_seconds; }
    QString wavePath() const { return m_wavePath; }
    QString wmaPath() const { return m_wmaPath; }
    // True while Mail waits for the encoder; the window stays live meanwhile.
    bool converting() const { return m_encoder != nullptr; }
    // Exposes the recorder the window owns, typed as CVoiceRecorder, so callers can reach the file
    // name and the start and stop calls.
    audio::CVoiceRecorder &recorder();

public slots:
    void onRecord();
    void onPlay();
    void onStop();
    void onMail();
    void onHelp();
    void onTimerTick();
    void onEndOfPlayback();
    void onShow();
    void onExit();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Recorder;
    void buildControls();
    void buildTransport(const DialogUnits &du);
    void buildMixerControls(const DialogUnits &du);
    void buildStatusLine(const DialogUnits &du);
    void bindMixer(const audio::mixer::MixerDeviceFactory &factory);
    void createTrayIcon();
    void setStatus(const QString &text);
    void showIdle();
    void setConverting(bool on);
    // The elaborated struct name lets this header declare the method without including the header
    // that defines EncoderRun.
    void encoderEnded(struct EncoderRun run);

    Mode m_mode = Idle;
    int m_seconds = 0;
    QString m_currentDir, m_programPath, m_wavePath, m_wmaPath;
    std::unique_ptr<Recorder> m_recorder;
    QTimer m_timer;
    QPushButton *m_record = nullptr, *m_play = nullptr, *m_stop = nullptr, *m_mail = nullptr,
                *m_help = nullptr, *m_micSwitch = nullptr;
    QSlider *m_micVolume = nullptr, *m_mainVolume = nullptr;
    QCheckBox *m_mute = nullptr;
    QLabel *m_status = nullptr;
    CMixerFader *m_micFader = nullptr, *m_mainFader = nullptr;
    CMixerSwitch *m_micSelect = nullptr, *m_muteSwitch = nullptr;
    // Non-null exactly while converting() returns true.
    QProcess *m_encoder = nullptr;
    QString m_encoderProgram, m_statusBeforeMail;
    // QPointer becomes null by itself if the tray icon is destroyed, so it can be tested before
    // use.
    QPointer<QSystemTrayIcon> m_tray;
    QMenu *m_trayMenu = nullptr;
    bool m_closing = false;
};

} // namespace dv::voicemail
