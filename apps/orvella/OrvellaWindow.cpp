/*
 * Runs a small window that records a voice message, plays it back and mails it. Recording and
 * playback go through a CVoiceRecorder into a fixed wave file, and four mixer widgets are bound
 * through CMixerFader and CMixerSwitch. m_mode (Idle, Recording or Playing) and a running encoder
 * process gate every button: each handler returns early when the other activity holds the window.
 * Mailing starts an external encoder on the recording; its end, reported through QProcess signals,
 * either reports a failure or opens a mail with the converted file attached. A tray icon offers
 * Show, About and Exit, and closing or minimizing the window stops any recording or playback.
 */
#include "apps/orvella/OrvellaWindow.h"

#include "platform/widgets/AccessibleNames.h"
#include "platform/audio/AudioReport.h"
#include "platform/audio/MixerMap.h"
#include "platform/paths/SafeFile.h"
#include "platform/widgets/PlainMessageBox.h"
#include "apps/orvella/VoiceMail.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QSystemTrayIcon>

namespace dv::voicemail {

using namespace dv::audio;
using namespace dv::audio::mixer;

// Forwards the end of playback from the playback thread to the window's thread.
class OrvellaWindow::Recorder : public CVoiceRecorder {
public:
    // The window pointer is kept as a QPointer, so a notice that arrives after the window is gone
    // can be told apart.
    Recorder(OrvellaWindow *window, const PcmDeviceFactory &factory)
        : CVoiceRecorder(factory), m_window(window) {}
    // Called here rather than left to the base destructor, so the override of OnEndOfPlayback is
    // still in place while the shutdown runs.
    ~Recorder() override { shutDown(); }
    void OnEndOfPlayback() override
    {
        // Queued, so onEndOfPlayback runs on the window's thread. It is looked up by name, so it
        // must stay invokable under that name.
        QMetaObject::invokeMethod(m_window, "onEndOfPlayback", Qt::QueuedConnection);
    }

private:
    QPointer<OrvellaWindow> m_window;
};

namespace {

enum class Glyph { Record, Play, Stop, App };

// Draws each glyph on a transparent 32×32 pixmap, so the icons need no image files.
QIcon glyphIcon(Glyph glyph)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    switch (glyph) {
    case Glyph::Record:
        p.setBrush(QColor(200, 20, 20));
        p.drawEllipse(QRectF(7, 7, 18, 18));
        break;
    case Glyph::Play: {
        p.setBrush(QColor(20, 130, 40));
        QPainterPath path;
        path.moveTo(9, 6);
        path.lineTo(26, 16);
        path.lineTo(9, 26);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case Glyph::Stop:
        p.setBrush(QColor(30, 30, 30));
        p.drawRect(QRectF(8, 8, 16, 16));
        break;
    case Glyph::App:
        p.setBrush(QColor(40, 90, 170));
        p.drawRoundedRect(QRectF(11, 3, 10, 18), 5, 5);
        p.setPen(QPen(QColor(40, 90, 170), 2.5));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree: start at 180° and sweep 180°
        // counter-clockwise, which draws the lower half of the ellipse.
        p.drawArc(QRectF(7, 9, 18, 16), 180 * 16, 180 * 16);
        p.drawLine(QPointF(16, 25), QPointF(16, 30));
        break;
    }
    return QIcon(pm);
}

// The microphone's entry in the recording-input list, found by name (the list's order is
// the driver's); without one, the fourth entry of the mixer list.
MicrophoneSelect micSelect(const MixerDeviceFactory &factory)
{
    // Without a factory the ALSA mixer is probed.
    std::unique_ptr<IMixerDevice> device = factory ? factory() : makeAlsaMixerDevice();
    MicrophoneSelect select;
    // The device is opened only to read its destinations, and it is closed again straight away.
    if (device && device->deviceCount() > 0 && device->open()) {
        select = microphoneSelect(device->destinations());
        device->close();
    }
    if (!select.found)
        select.item = 3;
    return select;
}

} // namespace

// Dialog units of the window's font: a quarter of the average character width and
// an eighth of the character height.
struct DialogUnits {
    double x, y;
    explicit DialogUnits(const QFont &font)
    {
        const QFontMetricsF fm(font);
        const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // The average width of the 52 letters, in quarters: a 364 px alphabet averages 7 px per
        // letter, so one unit is 1.75 px.
        x = fm.horizontalAdvance(alphabet) / 52.0 / 4.0;
        // A 16 px line height gives 2 px per vertical unit.
        y = fm.height() / 8.0;
    }
    // Scales a layout given in dialog units: with the numbers above, rect(0, 0, 146, 114) becomes
    // 256×228 px.
    QRect rect(int l, int t, int w, int h) const
    {
        return QRect(qRound(l * x), qRound(t * y), qRound(w * x), qRound(h * y));
    }
};

OrvellaWindow::OrvellaWindow(OrvellaOptions options, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmOrvella"));
    setWindowTitle(QStringLiteral("Orvella"));
    setWindowIcon(glyphIcon(Glyph::App));
    widgets::MarkAsWindow(this);

    // Without a directory in the options, the process's current directory is used. All files below
    // are named inside it.
    m_currentDir = options.currentDirectory.isEmpty() ? QDir::currentPath() : options.currentDirectory;
    m_programPath = QCoreApplication::applicationFilePath();
    m_wavePath = QDir(m_currentDir).filePath(QStringLiteral("Orvella.wav"));
    m_wmaPath = QDir(m_currentDir).filePath(QStringLiteral("Orvella.wma"));

    // Without this option no reporter is installed here, and reports go wherever the current
    // reporter sends them.
    if (options.showMessageBoxes) {
        QPointer<OrvellaWindow> self(this);
        setReporter([self](const QString &text, ReportKind kind) {
            // Engines report from their own threads; boxes belong to the window's thread.
            QMetaObject::invokeMethod(qApp, [self, text, kind] {
                // Null once the window is gone, and the box then opens without an owner.
                QWidget *owner = self.data();
                if (kind == ReportKind::Exclamation)
                    widgets::plainWarning(owner, QStringLiteral("Orvella"), text);
                else
                    widgets::plainInformation(owner, QStringLiteral("Orvella"), text);
            }, Qt::QueuedConnection);
        });
    }
    m_recorder = std::make_unique<Recorder>(this, options.pcmDevice);
    m_recorder->setFileName(m_wavePath);

    // A single-shot one-second timer that only onTimerTick restarts, so the count ends together
    // with the recording.
    m_timer.setObjectName(QStringLiteral("tmrRecord"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &OrvellaWindow::onTimerTick);

    // The widgets must exist before bindMixer hands its sliders and buttons to the mixer controls,
    // and before setStatus writes to m_status.
    buildControls();
    createTrayIcon();
    bindMixer(options.mixerDevice);
    setStatus(QStringLiteral("Press Space Bar to Record, Stop, Mail"));
    // Play, Stop and Mail stay off until the first stop makes a recording available.
    m_record->setEnabled(true);
    m_play->setEnabled(false);
    m_stop->setEnabled(false);
    m_mail->setEnabled(false);
    m_record->setFocus();
}

// The encoder is dealt with first: it is disconnected so that neither of its end handlers runs
// encoderEnded during teardown.
OrvellaWindow::~OrvellaWindow()
{
    if (m_encoder) {   // closed while converting: the encoder stops, nothing is mailed
        m_encoder->disconnect(this);
        m_encoder->kill();
        // Waits up to one second for the killed process to end before it is deleted.
        m_encoder->waitForFinished(1000);
        delete m_encoder;
        m_encoder = nullptr;
        // Balances the wait cursor set by setConverting(true).
        QApplication::restoreOverrideCursor();
    }
    if (m_mode != Idle)
        onStop();
    if (m_tray)
        m_tray->hide();
    // The recorder is destroyed while the reporter is still set, and the reporter installed in the
    // constructor is cleared after it.
    m_recorder.reset();
    setReporter({});
}

CVoiceRecorder &OrvellaWindow::recorder() { return *m_recorder; }

void OrvellaWindow::buildControls()
{
    const DialogUnits du(font());
    // The window's size is fixed in dialog units, so it scales with the font.
    setFixedSize(du.rect(0, 0, 146, 114).size());
    buildTransport(du);
    buildMixerControls(du);
    buildStatusLine(du);
    m_mail = new QPushButton(QStringLiteral("&Mail..."), this);
    m_mail->setObjectName(QStringLiteral("cmdMail"));
    m_mail->setGeometry(du.rect(20, 48, 45, 16));

    // Space moves along Record → Stop → Mail; Tab order follows the same path.
    setTabOrder(m_record, m_play);
    // Play sits between Record and Stop in the Tab order.
    setTabOrder(m_play, m_stop);
    setTabOrder(m_stop, m_mail);
    setTabOrder(m_mail, m_help);

    // Each button click goes straight to its handler, and each handler checks m_mode and m_encoder
    // itself.
    connect(m_record, &QPushButton::clicked, this, &OrvellaWindow::onRecord);
    connect(m_play, &QPushButton::clicked, this, &OrvellaWindow::onPlay);
    connect(m_stop, &QPushButton::clicked, this, &OrvellaWindow::onStop);
    connect(m_mail, &QPushButton::clicked, this, &OrvellaWindow::onMail);
    connect(m_help, &QPushButton::clicked, this, &OrvellaWindow::onHelp);
}

void OrvellaWindow::buildTransport(const DialogUnits &du)
{
    auto makeTransport = [&](const char *name, const QString &accessible, Glyph glyph,
                             const char *mnemonic, QRect r, bool staysIn) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(accessible);
        b->setToolTip(accessible);
        b->setIcon(glyphIcon(glyph));
        // The icon leaves 4 px free above and below within the button's height.
        b->setIconSize(QSize(r.height() - 8, r.height() - 8));
        if (staysIn)
            widgets::MarkAsToggleButton(b);   // stays in while recording or playing
        // Alt plus the letter works as a shortcut, because the buttons carry icons and no text.
        b->setShortcut(QKeySequence(QLatin1String(mnemonic)));
        b->setGeometry(r);
        return b;
    };
    m_record = makeTransport("cmdRecord", QStringLiteral("Record"), Glyph::Record, "Alt+R", du.rect(7, 8, 23, 19), true);
    m_play = makeTransport("cmdPlay", QStringLiteral("Play"), Glyph::Play, "Alt+P", du.rect(31, 8, 23, 19), true);
    m_stop = makeTransport("cmdStop", QStringLiteral("Stop"), Glyph::Stop, "Alt+S", du.rect(55, 8, 24, 19), false);
    // Captions under the three transport buttons, plus the two captions under the volume sliders.
    const struct { const char *text; QRect r; } labels[] = {
        {"Record", du.rect(5, 29, 27, 9)}, {"Play", du.rect(31, 29, 23, 9)}, {"Stop", du.rect(55, 29, 24, 9)},
        {"Mic", du.rect(84, 67, 28, 9)},   {"Main Vol", du.rect(108, 67, 36, 9)}};
    for (const auto &l : labels) {
        auto *label = new QLabel(QLatin1String(l.text), this);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(l.r);
    }
}

void OrvellaWindow::buildMixerControls(const DialogUnits &du)
{
    auto makeSlider = [&](const char *name, const QString &description, QRect r) {
        auto *s = new QSlider(Qt::Vertical, this);
        dv::widgets::NameForPeople(s, QLatin1String(name), description);
        s->setGeometry(r);
        // Disabled until a mixer control binds it.
        s->setEnabled(false);
        s->setFocusPolicy(Qt::NoFocus);   // keeps the space-bar cycle on the buttons
        return s;
    };
    m_micVolume = makeSlider("sldMic", QStringLiteral("Microphone volume"), du.rect(89, 8, 18, 58));
    m_mainVolume = makeSlider("sldMainVol", QStringLiteral("Main volume"), du.rect(115, 8, 18, 58));

    // A checkable push button used as a check box; it stays disabled until its CMixerSwitch binds.
    m_micSwitch = new QPushButton(QStringLiteral("Mic"), this);
    m_micSwitch->setObjectName(QStringLiteral("chkMic"));
    m_micSwitch->setCheckable(true);
    m_micSwitch->setEnabled(false);
    m_micSwitch->setFocusPolicy(Qt::NoFocus);
    m_micSwitch->setGeometry(du.rect(85, 78, 24, 11));
    m_mute = new QCheckBox(QStringLiteral("Mute"), this);
    m_mute->setObjectName(QStringLiteral("chkMute"));
    m_mute->setEnabled(false);
    m_mute->setFocusPolicy(Qt::NoFocus);
    m_mute->setGeometry(du.rect(115, 78, 30, 13));
}

void OrvellaWindow::buildStatusLine(const DialogUnits &du)
{
    // This first text is replaced by the constructor's setStatus once the controls are built.
    m_status = new QLabel(QStringLiteral("Mic button must be in."), this);
    // A label reads out its own text, so a screen reader hears every change of state.
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setAccessibleDescription(QStringLiteral("Status"));
    m_status->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_status->setAutoFillBackground(true);
    QPalette pal = m_status->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    m_status->setPalette(pal);
    m_status->setGeometry(du.rect(2, 100, 130, 13));

    // Shows only "?", so it gets a spoken name of its own.
    m_help = new QPushButton(QStringLiteral("?"), this);
    m_help->setObjectName(QStringLiteral("cmdHelp"));
    m_help->setAccessibleName(QStringLiteral("Web page"));
    m_help->setGeometry(du.rect(133, 101, 12, 12));
}

// Every widget gets its own mixer control from the same factory. Init results are not checked: a
// control that fails to bind leaves its widget disabled.
void OrvellaWindow::bindMixer(const MixerDeviceFactory &factory)
{
    m_mainFader = new CMixerFader(m_mainVolume, factory, this);
    m_mainFader->Init(DST_SPEAKERS, NO_SOURCE, CONTROL_VOLUME, MAIN);
    m_micFader = new CMixerFader(m_micVolume, factory, this);
    m_micFader->Init(DST_SPEAKERS, SRC_MICROPHONE, CONTROL_VOLUME, MAIN);
    m_micSelect = new CMixerSwitch(m_micSwitch, factory, this);
    const MicrophoneSelect mic = micSelect(factory);
    // The recording-input control and item come from micSelect, which falls back to item 3 when no
    // microphone entry is found.
    m_micSelect->Init(DST_WAVEIN, NO_SOURCE, mic.controlType, mic.item);
    m_muteSwitch = new CMixerSwitch(m_mute, factory, this);
    m_muteSwitch->Init(DST_SPEAKERS, NO_SOURCE, CONTROL_MUTE, 0);
}

// The tray menu repeats the window's Help as About, and adds Show and Exit.
void OrvellaWindow::createTrayIcon()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;   // no notification area on this desktop: the window alone serves
    m_trayMenu = new QMenu(QStringLiteral("MENU"), this);
    m_trayMenu->addAction(QStringLiteral("&Show"), this, &OrvellaWindow::onShow)
        ->setObjectName(QStringLiteral("mnuShow"));
    m_trayMenu->addAction(QStringLiteral("&About"), this, &OrvellaWindow::onHelp)
        ->setObjectName(QStringLiteral("mnuAbout"));
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(QStringLiteral("E&xit"), this, &OrvellaWindow::onExit)
        ->setObjectName(QStringLiteral("mnuExit"));
    m_tray = new QSystemTrayIcon(glyphIcon(Glyph::App), this);
    m_tray->setToolTip(QStringLiteral("Right-Click for Menu"));
    m_tray->setContextMenu(m_trayMenu);
    // Only a double-click restores the window. A single click does nothing, and the right-click
    // menu is left to Qt.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r != QSystemTrayIcon::DoubleClick)
            return;
        showNormal();
        show();
        m_tray->setIcon(glyphIcon(Glyph::App));
        m_tray->setToolTip(QStringLiteral("Right-Click for Menu"));
    });
    m_tray->show();
}

void OrvellaWindow::setStatus(const QString &text) { m_status->setText(text); }

// The common end of every stop. Play becomes available because a recording may now exist.
void OrvellaWindow::showIdle()
{
    m_mail->setEnabled(true);
    m_record->setEnabled(true);
    m_play->setEnabled(true);
    m_stop->setEnabled(false);
    m_record->setChecked(false);
    m_play->setChecked(false);
    m_mode = Idle;
    setStatus(QStringLiteral("Stopped"));
}

void OrvellaWindow::onRecord()
{
    // Returns early while the encoder runs, so a new recording cannot overwrite the file it is
    // converting.
    if (m_encoder)
        return;   // the encoder is reading the recording
    // Clicking the held-in button again has toggled its check mark, so the mark is set back to
    // match the mode.
    if (m_mode != Idle) {
        m_record->setChecked(m_mode == Recording);
        return;
    }
    // Only Stop remains usable while recording, which keeps Space on the Record → Stop → Mail
    // path.
    m_record->setEnabled(false);
    m_play->setEnabled(false);
    m_mail->setEnabled(false);
    m_stop->setEnabled(true);
    m_record->setChecked(true);
    m_play->setChecked(false);
    // Resets the count because the status line shows the seconds from zero.
    m_seconds = 0;
    m_mode = Recording;
    m_stop->setFocus();
    // A file that cannot be created still shows the recording and counts seconds; one
    // that another Orvella holds, or a name planted by someone else, is left alone, and that
    // is said instead.
    if (!m_recorder->StartRecording()
        && (m_recorder->lastOpenError() == CWaveFile::OpenError::InUse
            || m_recorder->lastOpenError() == CWaveFile::OpenError::Refused)) {
        showIdle();
        m_record->setFocus();
        return;
    }
    // The timer starts only once recording is really under way, or has been allowed to go on
    // without a file.
    m_timer.start();
    setStatus(QStringLiteral("Recording..."));
}

// Follows the same gating as onRecord, with Playing in place of Recording.
void OrvellaWindow::onPlay()
{
    if (m_encoder)
        return;
    if (m_mode != Idle) {
        m_play->setChecked(m_mode == Playing);
        return;
    }
    m_mail->setEnabled(false);
    m_record->setEnabled(false);
    m_play->setEnabled(false);
    m_stop->setEnabled(true);
    m_stop->setFocus();
    m_play->setChecked(true);
    m_mode = Playing;
    setStatus(QStringLiteral("Playing..."));
    // A damaged or missing recording has been reported: back to idle at once.
    if (!m_recorder->StartPlayback()) {
        showIdle();
        m_play->setFocus();
    }
}

// Safe to call in any mode: Idle simply goes through showIdle again.
void OrvellaWindow::onStop()
{
    if (m_mode == Recording) {
        // The timer is stopped first, so no tick counts past the end of the recording.
        m_timer.stop();
        m_recorder->StopRecording();
    } else if (m_mode == Playing) {
        m_recorder->StopPlayback();
    }
    showIdle();
    // Focus moves to Mail, the next step of the Space-bar cycle.
    m_mail->setFocus();
    m_seconds = 0;
}

// One tick per second while recording: after a tick the status shows the count. Reaching
// kMaxRecordingSeconds stops the recording, so the recording length is capped.
void OrvellaWindow::onTimerTick()
{
    if (m_mode != Recording)
        return;
    ++m_seconds;
    setStatus(recordingStatus(m_seconds));
    if (m_seconds >= kMaxRecordingSeconds)
        onStop();
    else
        m_timer.start();
}

void OrvellaWindow::onEndOfPlayback()
{
    // A late notice must not end a recording started since.
    if (m_mode != Playing)
        return;
    showIdle();
}

// Works only when idle and with no encoder running, so at most one conversion exists at a time.
void OrvellaWindow::onMail()
{
    if (m_encoder || m_mode != Idle)
        return;
    // The encoder writes the name it is given and would follow a link planted there: such a
    // name is refused and left alone.
    if (const QString planted = unsafeTargetReason(m_wmaPath); !planted.isEmpty()) {
        report(planted + QStringLiteral(" The message was not mailed."));
        return;
    }
    // Only a file this Mail converts is ever attached: an older one goes first.
    QFile old(m_wmaPath);
    if (old.exists() && !old.remove()) {
        report(QStringLiteral("The earlier converted message %1 could not be removed: %2. The "
                              "message was not mailed.")
                   .arg(QDir::toNativeSeparators(m_wmaPath), old.errorString()));
        return;
    }
    // The first argument is the program and the rest are its arguments. Without any, the program
    // stays empty, and encoderEnded then names encoderCommand() in its message.
    QStringList args = encoderArguments(encoderCommand());
    m_encoderProgram = args.isEmpty() ? QString() : args.takeFirst();
    m_encoder = new QProcess(this);
    m_encoder->setWorkingDirectory(m_currentDir);
    // Standard output goes to this process's own output, while standard error stays readable for
    // the end report.
    m_encoder->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    // A normal or crashed end of a process that did start. Its exit code, crash flag and error
    // output go to encoderEnded.
    connect(m_encoder, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        EncoderRun run;
        run.started = true;
        run.crashed = status == QProcess::CrashExit;
        run.exitCode = code;
        run.errorOutput = m_encoder->readAllStandardError();
        encoderEnded(run);
    });
    // Only a failed start is handled here, with the process's error text, because it is never
    // followed by finished().
    connect(m_encoder, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;   // the others end in finished()
        EncoderRun run;
        run.startError = m_encoder->errorString();
        encoderEnded(run);
    });
    // Buttons are disabled and the wait cursor shown before the start, so no click can land
    // between the start and the end.
    setConverting(true);
    // The window keeps painting while the encoder works; its end continues the mail.
    m_encoder->start(m_encoderProgram, args);
}

// The status text from before the conversion is restored afterwards. Stop is left as it is, since
// it is already disabled when idle.
void OrvellaWindow::setConverting(bool on)
{
    if (on) {
        m_statusBeforeMail = m_status->text();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setStatus(QStringLiteral("Converting..."));
    } else {
        QApplication::restoreOverrideCursor();
        setStatus(m_statusBeforeMail);
    }
    m_record->setEnabled(!on);
    m_play->setEnabled(!on);
    m_mail->setEnabled(!on);
}

void OrvellaWindow::encoderEnded(EncoderRun run)
{
    // A second end signal, or one arriving after the destructor, finds no encoder and is ignored.
    if (!m_encoder)
        return;
    // Deleted later because this runs inside a signal of that same process.
    m_encoder->deleteLater();
    m_encoder = nullptr;
    setConverting(false);
    const QFileInfo output(m_wmaPath);
    // Only a non-empty converted file counts as output.
    run.outputWritten = output.isFile() && output.size() > 0;
    // The failure message is worked out from the run and the output file; an empty message means
    // success, and only then is the mail composed.
    const QString failure =
        encoderFailure(m_encoderProgram.isEmpty() ? encoderCommand() : m_encoderProgram, run, m_wmaPath);
    if (!failure.isEmpty())
        report(failure);
    else if (!dv::shell::composeMail(voiceMessage(m_wmaPath, webAddress())))
        report(QStringLiteral("The mail program could not be opened with %1 attached.")
                   .arg(QDir::toNativeSeparators(m_wmaPath)));
    // Focus goes back to Record for a new message.
    m_record->setFocus();
}

void OrvellaWindow::onHelp() { dv::shell::openDocument(webAddress()); }

// The tray's Show item restores a minimized window.
void OrvellaWindow::onShow()
{
    if (m_tray)
        m_tray->setToolTip(QStringLiteral("Smile"));
    showNormal();
    show();
}

// Stops any activity and marks the close as an exit, so closeEvent skips writing the launcher. The
// event loop is then ended.
void OrvellaWindow::onExit()
{
    if (m_mode != Idle)
        onStop();
    m_timer.stop();
    if (m_tray)
        m_tray->hide();
    m_closing = true;
    close();
    QCoreApplication::exit(0);
}

void OrvellaWindow::closeEvent(QCloseEvent *event)
{
    if (m_mode != Idle)
        onStop();
    // Only a close from the window itself writes the launcher for the program and its directory;
    // an Exit from the menu does not.
    if (!m_closing)
        writeLauncher(launcherPath(), m_programPath, m_currentDir);   // failures ignored
    if (m_tray)
        m_tray->hide();
    event->accept();
}

void OrvellaWindow::changeEvent(QEvent *event)
{
    // Minimizing ends recording or playback, just as a stop would.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_mode != Idle)
        onStop();
    QWidget::changeEvent(event);
}

} // namespace dv::voicemail
