/*
 * A fixed-size recorder window whose Record, Play and Stop buttons move a recorder between the
 * modes Idle, Recording and Playing. Its sliders and switches are handed to mixer objects, and
 * Mail encodes the take and opens a mail with it attached. Every handler checks m_mode first:
 * onRecord and onPlay act only from Idle, and onStop ends whichever mode is running and restores
 * the idle layout through showIdle. Closing, exiting and minimizing all stop a running mode first.
 * A single-shot one-second timer, restarted on each tick, counts recording seconds, and the end of
 * playback is queued from the recorder's thread onto the window's thread.
 */
#include "voicemail/OrvellaWindow.h"

#include "platform/audio/AudioReport.h"
#include "voicemail/VoiceMail.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QSystemTrayIcon>

namespace dv::voicemail {

using namespace dv::audio;
using namespace dv::audio::mixer;

// Forwards the end of playback from the playback thread to the window's thread.
class OrvellaWindow::Recorder : public CVoiceRecorder {
public:
    Recorder(OrvellaWindow *window, const PcmDeviceFactory &factory)
        : CVoiceRecorder(factory), m_window(window) {}
    // shutDown is called here, while the Recorder part of the object and its OnEndOfPlayback
    // override still exist.
    ~Recorder() override { shutDown(); }
    void OnEndOfPlayback() override
    {
        // Queued by name, so onEndOfPlayback must stay invokable through the meta-object system;
        // m_window is a QPointer and reads null once the window is destroyed.
        QMetaObject::invokeMethod(m_window, "onEndOfPlayback", Qt::QueuedConnection);
    }

private:
    QPointer<OrvellaWindow> m_window;
};

namespace {

// App is used for the window icon and the tray icon; the other three go on the transport buttons.
enum class Glyph { Record, Play, Stop, App };

// Paints on a transparent 32 by 32 pixmap with antialiasing and no pen, so each shape is a filled
// area; only App switches to a 2.5-wide pen afterwards for its arc and line.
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
        // Qt arc angles are in sixteenths of a degree: starting at 180 degrees and sweeping 180
        // counter-clockwise draws the lower half of the ellipse.
        p.drawArc(QRectF(7, 9, 18, 16), 180 * 16, 180 * 16);
        p.drawLine(QPointF(16, 25), QPointF(16, 30));
        break;
    }
    return QIcon(pm);
}

// The microphone's entry in the capture selection list; the list's order is the driver's.
int micItem(const MixerDeviceFactory &factory, uint32_t &controlType)
{
    // A mixer-type list is tried before a mux-type one; the first type whose probe initializes
    // decides the result, and controlType reports which type that was.
    for (uint32_t type : {CONTROL_MIXER, CONTROL_MUX}) {
        CMixerBase probe(factory);
        if (!probe.Init(DST_WAVEIN, NO_SOURCE, type))
            continue;
        controlType = type;
        const QStringList names = probe.control().itemNames;
        for (int i = 0; i < names.size(); ++i)
            if (names[i].contains(QLatin1String("Mic"), Qt::CaseInsensitive))
                return i;
        // A list with no name containing "Mic" gives index 3, and so does the case where neither
        // list type initializes.
        return 3;
    }
    controlType = CONTROL_MIXER;
    return 3;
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
        // If the 52 letters advance 416 pixels, x is 416 / 52 / 4 = 2, so a width of 23 units
        // becomes 46 pixels.
        x = fm.horizontalAdvance(alphabet) / 52.0 / 4.0;
        // With a line height of 16 pixels, y is 2.
        y = fm.height() / 8.0;
    }
    QRect rect(int l, int t, int w, int h) const
    {
        // Each value is rounded on its own, so the right edge is not always the rounded sum of
        // left and width.
        return QRect(qRound(l * x), qRound(t * y), qRound(w * x), qRound(h * y));
    }
};

// The flags leave out a maximize button, and buildControls fixes the size, so the window cannot be
// resized.
OrvellaWindow::OrvellaWindow(OrvellaOptions options, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmOrvella"));
    setWindowTitle(QStringLiteral("Orvella"));
    setWindowIcon(glyphIcon(Glyph::App));

    // An empty option falls back to the process's working directory; the wave and wma files, the
    // encoder's working directory and the launcher's Path all derive from m_currentDir.
    m_currentDir = options.currentDirectory.isEmpty() ? QDir::currentPath() : options.currentDirectory;
    m_programPath = QCoreApplication::applicationFilePath();
    m_wavePath = QDir(m_currentDir).filePath(QStringLiteral("Orvella.wav"));
    m_wmaPath = QDir(m_currentDir).filePath(QStringLiteral("Orvella.wma"));

    if (options.showMessageBoxes) {
        QPointer<OrvellaWindow> self(this);
        // The lambda captures a QPointer, so a report that arrives after the window is gone shows
        // a box with no owner instead of a destroyed parent.
        setReporter([self](const QString &text, ReportKind kind) {
            // Engines report from their own threads; boxes belong to the window's thread.
            QMetaObject::invokeMethod(qApp, [self, text, kind] {
                QWidget *owner = self.data();
                if (kind == ReportKind::Exclamation)
                    QMessageBox::warning(owner, QStringLiteral("Orvella"), text);
                else
                    QMessageBox::information(owner, QStringLiteral("Orvella"), text);
            }, Qt::QueuedConnection);
        });
    }
    // Every recording and playback uses m_wavePath, which is set once here.
    m_recorder = std::make_unique<Recorder>(this, options.pcmDevice);
    m_recorder->setFileName(m_wavePath);

    m_timer.setObjectName(QStringLiteral("tmrRecord"));
    // Single-shot and restarted by onTimerTick, so the next tick is scheduled only after the
    // previous one has been handled.
    m_timer.setSingleShot(true);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &OrvellaWindow::onTimerTick);

    // buildControls must come before bindMixer, which hands its sliders and switches to mixer
    // objects, and before setStatus, which needs m_status.
    buildControls();
    createTrayIcon();
    bindMixer(options.mixerDevice);
    setStatus(QStringLiteral("Press Space Bar to Record, Stop, Mail"));
    // Nothing has been recorded yet, so Play and Mail start disabled; showIdle enables them after
    // the first stop.
    m_record->setEnabled(true);
    m_play->setEnabled(false);
    m_stop->setEnabled(false);
    m_mail->setEnabled(false);
    m_record->setFocus();
}

OrvellaWindow::~OrvellaWindow()
{
    // Any running mode is stopped while the recorder still exists; the recorder is then destroyed,
    // and the reporter set by the constructor is cleared last.
    if (m_mode != Idle)
        onStop();
    if (m_tray)
        m_tray->hide();
    m_recorder.reset();
    setReporter({});
}

CVoiceRecorder &OrvellaWindow::recorder() { return *m_recorder; }

void OrvellaWindow::buildControls()
{
    const DialogUnits du(font());
    // 146 by 114 dialog units; with x = y = 2 that is 292 by 228 pixels.
    setFixedSize(du.rect(0, 0, 146, 114).size());
    buildTransport(du);
    buildMixerControls(du);
    buildStatusLine(du);
    m_mail = new QPushButton(QStringLiteral("&Mail..."), this);
    m_mail->setObjectName(QStringLiteral("cmdMail"));
    m_mail->setGeometry(du.rect(20, 48, 45, 16));

    // Space moves along Record → Stop → Mail; Tab order follows the same path.
    setTabOrder(m_record, m_play);
    setTabOrder(m_play, m_stop);
    setTabOrder(m_stop, m_mail);
    setTabOrder(m_mail, m_help);

    connect(m_record, &QPushButton::clicked, this, &OrvellaWindow::onRecord);
    connect(m_play, &QPushButton::clicked, this, &OrvellaWindow::onPlay);
    connect(m_stop, &QPushButton::clicked, this, &OrvellaWindow::onStop);
    connect(m_mail, &QPushButton::clicked, this, &OrvellaWindow::onMail);
    connect(m_help, &QPushButton::clicked, this, &OrvellaWindow::onHelp);
}

void OrvellaWindow::buildTransport(const DialogUnits &du)
{
    // Each transport button's icon is 8 pixels smaller than the button's height, and the tooltip
    // and accessible name carry the word the icon stands for.
    auto makeTransport = [&](const char *name, const QString &accessible, Glyph glyph,
                             const char *mnemonic, QRect r) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(accessible);
        b->setToolTip(accessible);
        b->setIcon(glyphIcon(glyph));
        b->setIconSize(QSize(r.height() - 8, r.height() - 8));
        b->setCheckable(true);   // shows the pressed state while recording or playing
        // Alt+R, Alt+P and Alt+S are the only shortcuts, because the icon-only buttons have no
        // text that could hold a mnemonic.
        b->setShortcut(QKeySequence(QLatin1String(mnemonic)));
        b->setGeometry(r);
        return b;
    };
    m_record = makeTransport("cmdRecord", QStringLiteral("Record"), Glyph::Record, "Alt+R", du.rect(7, 8, 23, 19));
    m_play = makeTransport("cmdPlay", QStringLiteral("Play"), Glyph::Play, "Alt+P", du.rect(31, 8, 23, 19));
    m_stop = makeTransport("cmdStop", QStringLiteral("Stop"), Glyph::Stop, "Alt+S", du.rect(55, 8, 24, 19));
    // Stop only triggers an action, so it must not stay pressed like Record and Play.
    m_stop->setCheckable(false);
    // Captions under the three transport buttons and the two sliders.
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
        s->setObjectName(QLatin1String(name));
        s->setAccessibleName(QLatin1String(name));
        s->setAccessibleDescription(description);
        s->setGeometry(r);
        // Sliders start disabled, and this file never enables them itself.
        s->setEnabled(false);
        s->setFocusPolicy(Qt::NoFocus);   // keeps the space-bar cycle on the buttons
        return s;
    };
    m_micVolume = makeSlider("sldMic", QStringLiteral("Microphone volume"), du.rect(89, 8, 18, 58));
    m_mainVolume = makeSlider("sldMainVol", QStringLiteral("Master volume"), du.rect(115, 8, 18, 58));

    // A checkable push button, so when it is checked it shows as pressed in.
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
    m_status = new QLabel(QStringLiteral("Mic button must be in."), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setAccessibleName(QStringLiteral("lblStatus"));
    m_status->setAccessibleDescription(QStringLiteral("Status"));
    m_status->setFrameStyle(QFrame::Box | QFrame::Plain);
    // autoFillBackground makes the label paint its palette's Window colour, so the status box is
    // white.
    m_status->setAutoFillBackground(true);
    QPalette pal = m_status->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    m_status->setPalette(pal);
    m_status->setGeometry(du.rect(2, 100, 130, 13));

    m_help = new QPushButton(QStringLiteral("?"), this);
    m_help->setObjectName(QStringLiteral("cmdHelp"));
    m_help->setAccessibleName(QStringLiteral("Web page"));
    m_help->setGeometry(du.rect(133, 101, 12, 12));
}

void OrvellaWindow::bindMixer(const MixerDeviceFactory &factory)
{
    // Each widget is handed to a mixer object together with the destination, source and control it
    // follows; micItem picks the list type and entry for the Mic switch.
    m_mainFader = new CMixerFader(m_mainVolume, factory, this);
    m_mainFader->Init(DST_SPEAKERS, NO_SOURCE, CONTROL_VOLUME, MAIN);
    m_micFader = new CMixerFader(m_micVolume, factory, this);
    m_micFader->Init(DST_SPEAKERS, SRC_MICROPHONE, CONTROL_VOLUME, MAIN);
    m_micSelect = new CMixerSwitch(m_micSwitch, factory, this);
    // Starts as CONTROL_MIXER, the same value micItem writes when neither list type initializes.
    uint32_t listType = CONTROL_MIXER;
    const int item = micItem(factory, listType);
    m_micSelect->Init(DST_WAVEIN, NO_SOURCE, listType, item);
    m_muteSwitch = new CMixerSwitch(m_mute, factory, this);
    m_muteSwitch->Init(DST_SPEAKERS, NO_SOURCE, CONTROL_MUTE, 0);
}

void OrvellaWindow::createTrayIcon()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;   // no notification area on this desktop: the window alone serves
    m_trayMenu = new QMenu(QStringLiteral("MENU"), this);
    // About opens the same web page as the ? button.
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
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // Only a double-click restores the window; the right-click menu comes from setContextMenu.
        if (r != QSystemTrayIcon::DoubleClick)
            return;
        showNormal();
        show();
        // The icon and tooltip are reset here because onShow changes the tooltip.
        m_tray->setIcon(glyphIcon(Glyph::App));
        m_tray->setToolTip(QStringLiteral("Right-Click for Menu"));
    });
    m_tray->show();
}

void OrvellaWindow::setStatus(const QString &text) { m_status->setText(text); }

void OrvellaWindow::showIdle()
{
    // The idle layout: every button but Stop is enabled and neither transport button stays
    // pressed, whether or not a file was written.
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
    // Because the button is checkable, the click toggled it; a click while busy starts nothing and
    // only puts the checked state back to match the mode.
    if (m_mode != Idle) {
        m_record->setChecked(m_mode == Recording);
        return;
    }
    m_record->setEnabled(false);
    m_play->setEnabled(false);
    m_mail->setEnabled(false);
    m_stop->setEnabled(true);
    m_record->setChecked(true);
    m_play->setChecked(false);
    m_seconds = 0;
    m_mode = Recording;
    m_stop->setFocus();
    // The first tick comes about a second after this and shows 1.
    m_timer.start();
    // A file that cannot be created still shows the recording and counts seconds.
    m_recorder->StartRecording();
    setStatus(QStringLiteral("Recording..."));
}

void OrvellaWindow::onPlay()
{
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
    // The end of playback comes back through Recorder::OnEndOfPlayback as a queued onEndOfPlayback
    // call.
    m_recorder->StartPlayback();
}

void OrvellaWindow::onStop()
{
    // Callable in any mode: the timer, destructor, exit, close and minimize all use it, and from
    // Idle it only lays out the idle buttons again.
    if (m_mode == Recording) {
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

void OrvellaWindow::onTimerTick()
{
    // A tick already queued when recording stopped is ignored here.
    if (m_mode != Recording)
        return;
    ++m_seconds;
    // After the 12th tick the status reads "Recording... 12 Seconds"; at kMaxRecordingSeconds the
    // take stops through onStop.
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
    // Playback that ends by itself returns to the idle layout but, unlike onStop, leaves the focus
    // where it is.
    showIdle();
}

void OrvellaWindow::onMail()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // runEncoder waits on this thread without a time limit, so the window does not repaint until
    // the encoder ends, and the wait cursor covers that time.
    runEncoder(encoderCommand(), m_currentDir);
    QApplication::restoreOverrideCursor();
    // The mail attaches m_wmaPath once the encoder has returned.
    dv::shell::composeMail(voiceMessage(m_wmaPath, webAddress()));
    m_record->setFocus();
}

void OrvellaWindow::onHelp() { dv::shell::openDocument(webAddress()); }

void OrvellaWindow::onShow()
{
    if (m_tray)
        m_tray->setToolTip(QStringLiteral("Smile"));
    showNormal();
    show();
}

void OrvellaWindow::onExit()
{
    if (m_mode != Idle)
        onStop();
    m_timer.stop();
    if (m_tray)
        m_tray->hide();
    // m_closing is set before close() so that closeEvent skips writing the launcher;
    // QCoreApplication::exit then ends the event loop.
    m_closing = true;
    close();
    QCoreApplication::exit(0);
}

void OrvellaWindow::closeEvent(QCloseEvent *event)
{
    if (m_mode != Idle)
        onStop();
    if (!m_closing)
        writeLauncher(launcherPath(), m_programPath, m_currentDir);   // failures ignored
    if (m_tray)
        m_tray->hide();
    event->accept();
}

void OrvellaWindow::changeEvent(QEvent *event)
{
    // Minimizing ends a recording or playback in progress; the state is checked after the change
    // has taken place.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_mode != Idle)
        onStop();
    QWidget::changeEvent(event);
}

} // namespace dv::voicemail
