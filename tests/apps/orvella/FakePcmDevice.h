// A PCM device in memory for the engine tests. In automatic mode it returns every
// buffer as soon as it may (playback: at once, recording the bytes played; capture:
// after start, filled with a counter pattern, up to a set number of buffers). In
// held mode it keeps buffers until the test releases them.
#pragma once

#include "platform/audio/PcmDevice.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace dv::audio::test {

// Shared through a shared_ptr by the test and by every device fakeFactory makes, so counters and
// queues outlive each device and add up across opens; the device code reads and writes the fields
// under mutex.
struct FakePcmState {
    std::mutex mutex;
    bool hold = false;
    // When nonzero, open returns this code and leaves the state and counters untouched.
    int openError = 0;
    int captureLimit = 1 << 30;   // buffers the capture side produces in automatic mode
    int captured = 0;
    int opens = 0, closes = 0, resets = 0;
    // outstanding counts buffers given to add and not yet completed; maxOutstanding is its highest
    // value, so a test can see how many buffers were queued at once.
    int outstanding = 0, maxOutstanding = 0;
    CWaveFormat format;
    std::vector<QByteArray> played;
    std::deque<AudioBuffer *> held;
    IPcmDevice::DoneHandler done;
    bool started = false;
    PcmDirection direction = PcmDirection::Playback;

    QByteArray playedBytes()
    {
        std::lock_guard lock(mutex);
        QByteArray all;
        for (const QByteArray &b : played)
            all += b;
        return all;
    }
    // Returns up to n held buffers (capture: filled) as the driver would.
    void release(int n = 1 << 30, bool heard = true)
    {
        // Buffers are taken off the queue under the lock but completed after it is released,
        // because complete locks the same non-recursive mutex and the done handler may call add
        // again.
        std::vector<AudioBuffer *> out;
        {
            std::lock_guard lock(mutex);
            while (n-- > 0 && !held.empty()) {
                out.push_back(held.front());
                held.pop_front();
            }
        }
        for (AudioBuffer *b : out)
            complete(b, heard);
    }
    // For capture the whole buffer is filled: byte i of the k-th captured buffer (counting from 0)
    // is (k + i) & 0x7f, so the second buffer starts 1, 2, 3. heard matters only for playback,
    // where buffers flushed by reset or close are not added to played.
    void complete(AudioBuffer *b, bool heard = true)
    {
        IPcmDevice::DoneHandler handler;
        {
            std::lock_guard lock(mutex);
            if (direction == PcmDirection::Capture) {
                for (qsizetype i = 0; i < b->bytes.size(); ++i)
                    b->bytes[i] = char((captured + i) & 0x7f);
                b->length = b->bytes.size();
                ++captured;
            } else if (heard) {
                played.push_back(b->bytes.left(b->length));
            }
            --outstanding;
            // The handler is copied under the lock and called outside it, so it may call back into
            // the device.
            handler = done;
        }
        handler(b);
    }
    int heldCount()
    {
        std::lock_guard lock(mutex);
        return int(held.size());
    }
};

class FakePcmDevice : public IPcmDevice {
public:
    explicit FakePcmDevice(std::shared_ptr<FakePcmState> s) : m_s(std::move(s)) {}

    int open(PcmDirection direction, const CWaveFormat &format, DoneHandler done) override
    {
        std::lock_guard lock(m_s->mutex);
        if (m_s->openError)
            return m_s->openError;
        ++m_s->opens;
        m_s->direction = direction;
        m_s->format = format;
        m_s->done = std::move(done);
        // A capture device that is opened again produces nothing until start is called anew.
        m_s->started = false;
        m_open = true;
        return 0;
    }
    int prepare(AudioBuffer *) override { return 0; }
    int unprepare(AudioBuffer *) override { return 0; }
    int add(AudioBuffer *b) override
    {
        bool now = false;
        {
            std::lock_guard lock(m_s->mutex);
            ++m_s->outstanding;
            m_s->maxOutstanding = std::max(m_s->maxOutstanding, m_s->outstanding);
            const bool capture = m_s->direction == PcmDirection::Capture;
            // Playback completes at once unless held; capture completes only after start and while
            // fewer than captureLimit buffers have been produced; anything else waits in held.
            // Completion runs on the caller's thread before add returns.
            now = !m_s->hold && (!capture || (m_s->started && m_s->captured < m_s->captureLimit));
            if (!now)
                m_s->held.push_back(b);
        }
        if (now)
            m_s->complete(b);
        return 0;
    }
    int start() override
    {
        {
            std::lock_guard lock(m_s->mutex);
            m_s->started = true;
        }
        if (!m_s->hold) {
            // Produce what was queued before the start, up to the limit.
            std::vector<AudioBuffer *> out;
            {
                std::lock_guard lock(m_s->mutex);
                // captured grows only inside complete, after this lock is dropped, so the buffers
                // already picked here count against the limit.
                while (!m_s->held.empty() && m_s->captured + int(out.size()) < m_s->captureLimit) {
                    out.push_back(m_s->held.front());
                    m_s->held.pop_front();
                }
            }
            for (AudioBuffer *b : out)
                m_s->complete(b);
        }
        return 0;
    }
    int stop() override { return 0; }
    int reset() override
    {
        {
            std::lock_guard lock(m_s->mutex);
            ++m_s->resets;
        }
        // Every held buffer comes back as not heard, so none of it lands in played.
        m_s->release(1 << 30, false);
        return 0;
    }
    int close() override
    {
        // A second close without a new open does nothing, so closes counts only real closes.
        if (!m_open)
            return 0;
        m_open = false;
        m_s->release(1 << 30, false);
        std::lock_guard lock(m_s->mutex);
        ++m_s->closes;
        return 0;
    }
    QString errorText(int code) const override { return QStringLiteral("fake error %1").arg(code); }

private:
    std::shared_ptr<FakePcmState> m_s;
    bool m_open = false;
};

// Each device the factory makes shares the one state, so a test sees every open and close through
// it.
inline PcmDeviceFactory fakeFactory(const std::shared_ptr<FakePcmState> &state)
{
    return [state] { return std::make_unique<FakePcmDevice>(state); };
}

} // namespace dv::audio::test
