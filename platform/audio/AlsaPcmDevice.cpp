/*
 * Drives one ALSA PCM stream, for capture or playback, through a queue of caller-owned buffers
 * that a dedicated thread services. open configures the stream and launches run. run waits on
 * m_wake until the stream is started with buffers queued, a reset is requested, or close asks it
 * to quit. It moves the front buffer with blocking interleaved reads or writes and then hands it
 * to the done handler. The queue and flags are shared with the caller's thread under m_mutex, and
 * buffers still queued at a reset or at close go back through the done handler.
 */
#include "platform/audio/AlsaPcmDevice.h"

#include <cerrno>

namespace dv::audio {

namespace {
// Maps the sample width to an ALSA little-endian format: 8-bit is unsigned, wider widths are
// signed, and 24-bit samples are packed in three bytes. Any other width yields UNKNOWN, which open
// rejects.
snd_pcm_format_t alsaFormat(const CWaveFormat &f)
{
    switch (f.bitsPerSample) {
    case 8: return SND_PCM_FORMAT_U8;
    case 16: return SND_PCM_FORMAT_S16_LE;
    case 24: return SND_PCM_FORMAT_S24_3LE;
    case 32: return SND_PCM_FORMAT_S32_LE;
    default: return SND_PCM_FORMAT_UNKNOWN;
    }
}
} // namespace

std::unique_ptr<IPcmDevice> makeAlsaPcmDevice(const QString &deviceName)
{
    return std::make_unique<AlsaPcmDevice>(deviceName);
}

AlsaPcmDevice::AlsaPcmDevice(QString deviceName) : m_name(std::move(deviceName)) {}

AlsaPcmDevice::~AlsaPcmDevice() { close(); }

int AlsaPcmDevice::open(PcmDirection direction, const CWaveFormat &format, DoneHandler done)
{
    // A second open on a live stream returns -EBUSY instead of replacing the handle and the
    // running thread.
    if (m_pcm)
        return -EBUSY;
    const snd_pcm_format_t fmt = alsaFormat(format);
    // Only tag 1 is accepted, and zero channels or a zero blockAlign are refused because transfer
    // divides by blockAlign.
    if (format.formatTag != 1 || fmt == SND_PCM_FORMAT_UNKNOWN || format.channels == 0
        || format.blockAlign == 0)
        return -EINVAL;
    const auto stream = direction == PcmDirection::Capture ? SND_PCM_STREAM_CAPTURE
                                                           : SND_PCM_STREAM_PLAYBACK;
    int err = snd_pcm_open(&m_pcm, m_name.toLocal8Bit().constData(), stream, 0);
    if (err < 0) {
        // Leaving the handle null keeps every other method reporting -EBADFD, and open can be
        // retried.
        m_pcm = nullptr;
        return err;
    }
    // Latency of about three driver buffers, like the queue above it.
    const unsigned latencyUs =
        unsigned(3ull * format.bufferFrames * 1000000ull / std::max(1u, format.samplesPerSec));
    // The latency is three buffers' worth of time. For example, bufferFrames 4000 at 8000 Hz gives
    // 3*4000*1000000/8000 = 1500000 µs, and the max(1, …) keeps a zero rate from dividing by zero.
    // The 1 argument allows ALSA to resample.
    err = snd_pcm_set_params(m_pcm, fmt, SND_PCM_ACCESS_RW_INTERLEAVED, format.channels,
                             format.samplesPerSec, 1, latencyUs);
    if (err < 0) {
        // The handle is closed on failure, so open can be called again.
        snd_pcm_close(m_pcm);
        m_pcm = nullptr;
        return err;
    }
    m_direction = direction;
    m_format = format;
    m_done = std::move(done);
    // Playback moves buffers as soon as they are added, while capture waits for start().
    m_started = direction == PcmDirection::Playback;
    m_quit = m_resetPending = m_dropOnClose = false;
    m_framesMoved = 0;
    m_clockStart = std::chrono::steady_clock::now();
    // The thread captures this, so close (which the destructor also calls) joins it before any
    // member goes away.
    m_thread = std::thread([this] { run(); });
    return 0;
}

int AlsaPcmDevice::add(AudioBuffer *buffer)
{
    if (!m_pcm)
        return -EBADFD;
    {
        std::lock_guard lock(m_mutex);
        // The buffer is only queued here; run completes buffers in the order they were added.
        m_queue.push_back(buffer);
    }
    m_wake.notify_all();
    return 0;
}

int AlsaPcmDevice::start()
{
    if (!m_pcm)
        return -EBADFD;
    {
        std::lock_guard lock(m_mutex);
        m_started = true;
        // Restarting the pacing clock keeps the time spent stopped from counting against the
        // frames moved.
        m_framesMoved = 0;
        m_clockStart = std::chrono::steady_clock::now();
    }
    m_wake.notify_all();
    return 0;
}

int AlsaPcmDevice::stop()
{
    if (!m_pcm)
        return -EBADFD;
    std::lock_guard lock(m_mutex);
    // Only the flag is cleared: a transfer already running finishes, and queued buffers wait for
    // start, reset or close. No wake-up is needed because run's wait condition can only become
    // false.
    m_started = false;
    return 0;
}

int AlsaPcmDevice::reset()
{
    if (!m_pcm)
        return -EBADFD;
    {
        std::lock_guard lock(m_mutex);
        // The drop itself happens on the driver thread. m_dropOnClose makes a later close drop
        // pending playback instead of draining it.
        m_resetPending = true;
        m_dropOnClose = true;
    }
    m_wake.notify_all();
    return 0;
}

int AlsaPcmDevice::close()
{
    // Closing a closed device returns 0, so the destructor is harmless after an explicit close.
    if (!m_pcm)
        return 0;
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    // Joining before the handle is touched guarantees that run and transfer no longer use m_pcm.
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();   // cannot happen through the engines; never self-join
        else
            m_thread.join();
    }
    // Playback normally drains, so queued sound finishes playing, but after a reset it is dropped.
    // Capture always drops.
    if (m_direction == PcmDirection::Playback && !m_dropOnClose)
        snd_pcm_drain(m_pcm);
    else
        snd_pcm_drop(m_pcm);
    snd_pcm_close(m_pcm);
    m_pcm = nullptr;
    std::unique_lock lock(m_mutex);
    returnAll(lock);
    return 0;
}

QString AlsaPcmDevice::errorText(int code) const
{
    return QString::fromLocal8Bit(snd_strerror(code));
}

void AlsaPcmDevice::returnAll(std::unique_lock<std::mutex> &lock)
{
    // The queue is swapped out under the lock and the handler runs unlocked, so a handler that
    // calls add does not block on the non-recursive mutex. Buffers added meanwhile stay in
    // m_queue.
    std::deque<AudioBuffer *> all;
    all.swap(m_queue);
    lock.unlock();
    for (AudioBuffer *b : all)
        if (m_done)
            m_done(b);
    lock.lock();
}

void AlsaPcmDevice::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Reset and quit wake the thread even while it is stopped; buffers alone wake it only once
        // the stream is started.
        m_wake.wait(lock, [this] {
            return m_quit || m_resetPending || (m_started && !m_queue.empty());
        });
        if (m_resetPending) {
            m_resetPending = false;
            // Pending device frames are discarded, every queued buffer is returned, and prepare
            // makes the stream usable for the next buffers.
            snd_pcm_drop(m_pcm);
            returnAll(lock);
            snd_pcm_prepare(m_pcm);
            continue;
        }
        if (m_quit)
            return;
        // The buffer stays at the front while it moves, so a concurrent reset or close returns it
        // together with the rest.
        AudioBuffer *buffer = m_queue.front();
        lock.unlock();
        const bool complete = transfer(buffer);
        lock.lock();
        // An interrupted transfer leaves the buffer for returnAll, which has handed it back or
        // will do so.
        if (!complete && (m_quit || m_resetPending))
            continue;   // returned with the rest
        // The buffer is popped only if it is still at the front, because returnAll may have
        // emptied or refilled the queue while the lock was released.
        if (!m_queue.empty() && m_queue.front() == buffer)
            m_queue.pop_front();
        lock.unlock();
        // The handler is called unlocked, so it may add the buffer straight back.
        m_done(buffer);
        lock.lock();
    }
}

// Moves one buffer through the device; false when it gave up on an error.
bool AlsaPcmDevice::transfer(AudioBuffer *buffer)
{
    const int frameBytes = m_format.blockAlign;
    const bool capture = m_direction == PcmDirection::Capture;
    if (capture)
        buffer->length = buffer->bytes.size();
    const snd_pcm_uframes_t total = snd_pcm_uframes_t(buffer->length / frameBytes);
    snd_pcm_uframes_t done = 0;
    int retries = 0;
    while (done < total) {
        char *at = buffer->bytes.data() + done * frameBytes;
        const snd_pcm_sframes_t n = capture ? snd_pcm_readi(m_pcm, at, total - done)
                                            : snd_pcm_writei(m_pcm, at, total - done);
        if (n < 0) {
            // The recover call is silent and handles xruns and suspends. Eight recoveries are
            // allowed per buffer; the ninth error, or a failed recovery, abandons the buffer.
            if (snd_pcm_recover(m_pcm, int(n), 1) < 0 || ++retries > 8) {
                pace(qint64(total));   // a failing device must not spin the cycle
                return false;
            }
            continue;
        }
        // Short reads or writes only advance done, and the loop requests the remainder.
        done += snd_pcm_uframes_t(n);
    }
    pace(qint64(total));
    return true;
}

// A device that does not block would run the cycle flat out; hold each buffer back
// until its sound would have been heard or captured.
void AlsaPcmDevice::pace(qint64 frames)
{
    // Example: at 8000 Hz, 24000 frames moved puts the due time 3 s after the clock started.
    m_framesMoved += frames;
    const auto due = m_clockStart
                     + std::chrono::microseconds(m_framesMoved * 1000000
                                                 / std::max(1u, m_format.samplesPerSec));
    const auto now = std::chrono::steady_clock::now();
    // A blocking device has already spent the real time, so its due time lands near now and the 2
    // ms slack skips the wait. Quit or reset end the wait early.
    if (due > now + std::chrono::milliseconds(2)) {
        std::unique_lock lock(m_mutex);
        m_wake.wait_until(lock, due, [this] { return m_quit || m_resetPending; });
    } else if (now - due > std::chrono::milliseconds(500)) {
        // Fell far behind (a real device catches up by itself): restart the clock.
        m_clockStart = now;
        m_framesMoved = 0;
    }
}

} // namespace dv::audio
