/*
 * Runs the capture and playback buffer cycles over an IPcmDevice. Start opens a device and queues
 * up to kQueuedBuffers buffers. The device's done handler posts each returned buffer as an event
 * to an EngineReceiver living on the engine's thread, which calls onBufferDone under
 * m_deviceMutex. Capture passes filled buffers to the callback and queues them again; playback
 * asks the callback to refill them until it delivers nothing. m_count counts the buffers the
 * device holds; Stop and the destructors wait on it before closing the device and quitting the
 * thread.
 */
#include "platform/audio/SoundEngine.h"

#include "platform/audio/AudioReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <chrono>
#include <new>
#include <thread>

namespace dv::audio {

namespace {
const QEvent::Type kBufferDone = QEvent::Type(QEvent::User + 417);

// Owns its buffer until the engine takes it, so buffers of events never delivered
// (engine shut down) are not leaked.
class BufferEvent : public QEvent {
public:
    explicit BufferEvent(AudioBuffer *b) : QEvent(kBufferDone), buffer(b) {}
    // The receiver clears buffer before handing it on, so only events never delivered free their
    // buffer here.
    ~BufferEvent() override { delete buffer; }
    AudioBuffer *buffer;
};

// Builds "PREFIX:code:text where" with the code in hex by magnitude, e.g. -16 gives "WAVEIN:10:";
// the driver text is cut to 100 characters and is empty without a device.
QString driverMessage(const char *prefix, const IPcmDevice *device, int code, const char *where)
{
    const QString text = device ? device->errorText(code).left(100) : QString();
    return QString::asprintf("%s:%x:", prefix, unsigned(code < 0 ? -code : code)) + text
           + QLatin1Char(' ') + QLatin1String(where);
}
} // namespace

class EngineReceiver : public QObject {
public:
    explicit EngineReceiver(CSoundEngine *engine) : m_engine(engine) {}
    bool event(QEvent *e) override
    {
        if (e->type() != kBufferDone)
            return QObject::event(e);
        auto *be = static_cast<BufferEvent *>(e);
        AudioBuffer *b = be->buffer;
        // Cleared before the handoff because Qt destroys the event after event() returns, and the
        // engine now owns the buffer.
        be->buffer = nullptr;
        m_engine->onBufferDone(b);
        return true;
    }

private:
    CSoundEngine *m_engine;
};

// ---- CSoundEngine ----------------------------------------------------------

CSoundEngine::CSoundEngine() = default;
CSoundEngine::~CSoundEngine() = default;

void CSoundEngine::startThread()
{
    m_receiver = new EngineReceiver(this);
    m_receiver->moveToThread(&m_thread);
    // A direct connection runs the lambda on the new thread itself, so the recorded id is the
    // engine thread's.
    QObject::connect(&m_thread, &QThread::started, m_receiver,
                     [this] { m_threadId = QThread::currentThreadId(); }, Qt::DirectConnection);
    m_thread.start();
}

void CSoundEngine::stopThread()
{
    {
        // The device is closed before the thread quits: buffers it returns on close are posted as
        // events, and those still pending are freed with the receiver below.
        std::lock_guard lock(m_deviceMutex);
        closeDeviceLocked();
    }
    m_thread.quit();
    m_thread.wait();
    delete m_receiver;   // drops undelivered notifications with their buffers
    m_receiver = nullptr;
}

void CSoundEngine::setCallback(DataCallback callback, void *user)
{
    m_callback = callback;
    m_user = user;
}

void CSoundEngine::setDeviceFactory(PcmDeviceFactory factory) { m_factory = std::move(factory); }

bool CSoundEngine::deviceOpen() const
{
    std::lock_guard lock(m_deviceMutex);
    return m_device != nullptr;
}

std::unique_ptr<IPcmDevice> CSoundEngine::createDevice() const
{
    return m_factory ? m_factory() : makeAlsaPcmDevice(pcmDeviceName());
}

IPcmDevice::DoneHandler CSoundEngine::doneHandler()
{
    EngineReceiver *receiver = m_receiver;
    // The handler keeps only the receiver pointer, which stays valid because stopThread closes the
    // device before deleting the receiver.
    return [receiver](AudioBuffer *b) { QCoreApplication::postEvent(receiver, new BufferEvent(b)); };
}

AudioBuffer *CSoundEngine::newBuffer()
{
    try {
        auto *b = new AudioBuffer;
        // Sized as blockAlign × bufferFrames, e.g. 2 × 1000 = 2000 bytes at the default format;
        // length starts at the full capacity.
        b->bytes.resize(m_format.bufferBytes());
        b->length = b->bytes.size();
        return b;
    } catch (const std::bad_alloc &) {
        report(QStringLiteral("Out of memory!"));
        return nullptr;
    }
}

bool CSoundEngine::waitForBuffers(int ms) const
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Polls without the lock, since onBufferDone needs m_deviceMutex to lower m_count.
    while (m_count > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return m_count == 0;
}

void CSoundEngine::closeDeviceLocked()
{
    if (!m_device)
        return;
    m_device->close();
    m_device.reset();
}

// ---- CSoundIn ---------------------------------------------------------------

CSoundIn::CSoundIn() { startThread(); }

CSoundIn::~CSoundIn()
{
    Stop();
    stopThread();
}

void CSoundIn::reportError(int code, const char *where) const
{
    report(driverMessage("WAVEIN", m_device.get(), code, where));
}

bool CSoundIn::Start(const CWaveFormat *format)
{
    if (m_running || !m_callback || !m_user)
        return false;
    std::lock_guard lock(m_deviceMutex);
    if (m_device)
        return false;   // an abandoned capture that was never stopped
    if (format)
        m_format = *format;
    m_device = createDevice();
    int err = m_device->open(PcmDirection::Capture, m_format, doneHandler());
    if (err != 0) {
        reportError(err, "in Start()");
        m_device.reset();
        return false;
    }
    // A failed add is reported and leaves the queue shorter; the device is still started with what
    // was queued.
    for (int i = 0; i < kQueuedBuffers; ++i)
        addInputBufferToQueue();
    // Running before the device starts, so the first returned buffer is kept.
    m_running = true;
    err = m_device->start();
    if (err != 0) {
        m_running = false;
        reportError(err, "in Start()");
        closeDeviceLocked();
        return false;
    }
    return true;
}

bool CSoundIn::addInputBufferToQueue()
{
    AudioBuffer *b = newBuffer();
    if (!b)
        return false;
    int err = m_device->prepare(b);
    if (err == 0) {
        err = m_device->add(b);
        if (err != 0)
            m_device->unprepare(b);
    }
    if (err != 0) {
        reportError(err, "in AddInputBufferToQueue()");
        delete b;
        return false;
    }
    ++m_count;
    return true;
}

void CSoundIn::onBufferDone(AudioBuffer *buffer)
{
    std::lock_guard lock(m_deviceMutex);
    // On every path that drops a buffer the count is lowered; a buffer that is queued again keeps
    // its place in the count.
    if (!m_device) {   // returned by a device that is already closed
        delete buffer;
        --m_count;
        return;
    }
    int err = m_device->unprepare(buffer);
    if (err != 0) {
        reportError(err, "in OnWIM_DATA()");
        delete buffer;
        --m_count;
        return;
    }
    if (!m_running) {
        delete buffer;
        --m_count;
        return;
    }
    // Reset before the callback so it sees the whole capacity, and after it in case the callback
    // changed the length.
    buffer->length = buffer->bytes.size();
    m_callback(*buffer, m_user);
    buffer->length = buffer->bytes.size();
    err = m_device->prepare(buffer);
    if (err == 0)
        err = m_device->add(buffer);
    if (err != 0) {
        reportError(err, "in OnWIM_DATA()");
        delete buffer;
        --m_count;
    }
}

void CSoundIn::Stop()
{
    if (!deviceOpen())
        return;
    m_running = false;
    // The device returns the buffers still queued and the capture thread frees them.
    waitForBuffers(500);
    std::lock_guard lock(m_deviceMutex);
    // Checked again because the lock was not held during the wait.
    if (!m_device)
        return;
    int err = m_device->stop();
    if (err != 0)
        reportError(err, "in Stop()");
    closeDeviceLocked();
    if (m_count > 0)
        report(QString::asprintf("Still %d buffers in waveIn queue!", int(m_count)));
}

// ---- CSoundOut --------------------------------------------------------------

CSoundOut::CSoundOut() { startThread(); }

CSoundOut::~CSoundOut()
{
    Stop();
    waitForBuffers(1000);
    stopThread();
}

void CSoundOut::reportError(int code, const char *where) const
{
    report(driverMessage("WAVEOUT", m_device.get(), code, where));
}

bool CSoundOut::Start(const CWaveFormat *format)
{
    if (m_running || !m_callback || !m_user)
        return false;
    // A previous playback may still be finishing its last buffers.
    if (!waitForBuffers(1000)) {
        std::lock_guard lock(m_deviceMutex);
        closeDeviceLocked();
    }
    std::lock_guard lock(m_deviceMutex);
    closeDeviceLocked();
    if (format)
        m_format = *format;
    m_device = createDevice();
    const int err = m_device->open(PcmDirection::Playback, m_format, doneHandler());
    if (err != 0) {
        reportError(err, "in start()");
        m_device.reset();
        return false;
    }
    m_running = true;
    // Primes at most kQueuedBuffers buffers; the loop ends early once the callback has no more
    // data.
    for (int i = 0; i < kQueuedBuffers && m_running; ++i) {
        AudioBuffer *b = newBuffer();
        if (!b)
            break;
        m_callback(*b, m_user);
        if (b->length <= 0) {   // shorter than the queue: nothing more to play
            delete b;
            m_running = false;
            break;
        }
        addOutputBufferToQueue(b);
    }
    // Nothing got queued: the device is closed at once, though Start still returns true.
    if (m_count == 0) {
        m_running = false;
        closeDeviceLocked();
    }
    return true;
}

bool CSoundOut::addOutputBufferToQueue(AudioBuffer *buffer)
{
    // A prepare failure drops the buffer without a report.
    if (m_device->prepare(buffer) != 0) {
        delete buffer;
        return false;
    }
    const int err = m_device->add(buffer);
    if (err != 0) {
        m_device->unprepare(buffer);
        reportError(err, "in AddOutputBufferToQueue()");
        delete buffer;
        return false;
    }
    ++m_count;
    return true;
}

void CSoundOut::onBufferDone(AudioBuffer *buffer)
{
    std::lock_guard lock(m_deviceMutex);
    // Lowered up front because a buffer queued again raises it back through
    // addOutputBufferToQueue, e.g. 3 → 2 → 3.
    --m_count;
    if (!m_device) {
        delete buffer;
        return;
    }
    const int err = m_device->unprepare(buffer);
    if (err != 0) {
        reportError(err, "in OnWOM_DONE()");
        delete buffer;
    } else if (m_running) {
        buffer->length = buffer->bytes.size();
        m_callback(*buffer, m_user);
        if (buffer->length > 0) {
            addOutputBufferToQueue(buffer);
        } else {
            // End of the data: the buffers still queued play out before the device closes.
            m_running = false;
            delete buffer;
        }
    } else {
        delete buffer;
    }
    // The device closes when the last buffer comes back after the end of the data or after Stop.
    if (m_count == 0 && !m_running)
        closeDeviceLocked();
}

void CSoundOut::Stop()
{
    std::lock_guard lock(m_deviceMutex);
    if (!m_running)
        return;
    m_running = false;
    // reset returns every queued buffer; as m_running is now false, onBufferDone deletes each one
    // and closes the device at a count of 0.
    const int err = m_device->reset();
    if (err != 0)
        reportError(err, "in stop()");
}

} // namespace dv::audio
