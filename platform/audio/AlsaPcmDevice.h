#pragma once

#include "platform/audio/PcmDevice.h"

#include <alsa/asoundlib.h>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace dv::audio {

// Runs the queue on a driver thread of its own with blocking reads/writes. Devices
// that never block (the "null" device) are paced to real time, like a sound card.
class AlsaPcmDevice : public IPcmDevice {
public:
    explicit AlsaPcmDevice(QString deviceName);
    ~AlsaPcmDevice() override;

    int open(PcmDirection direction, const CWaveFormat &format, DoneHandler done) override;
    int prepare(AudioBuffer *) override { return 0; }
    int unprepare(AudioBuffer *) override { return 0; }
    int add(AudioBuffer *buffer) override;
    int start() override;
    int stop() override;
    int reset() override;
    int close() override;
    QString errorText(int code) const override;

private:
    void run();
    bool transfer(AudioBuffer *buffer);
    void pace(qint64 frames);
    void returnAll(std::unique_lock<std::mutex> &lock);

    QString m_name;
    snd_pcm_t *m_pcm = nullptr;
    PcmDirection m_direction = PcmDirection::Capture;
    CWaveFormat m_format;
    DoneHandler m_done;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<AudioBuffer *> m_queue;
    bool m_started = false;
    bool m_quit = false;
    bool m_resetPending = false;
    bool m_dropOnClose = false;
    // Real-time pacing: frames moved since the clock started.
    std::chrono::steady_clock::time_point m_clockStart;
    qint64 m_framesMoved = 0;
};

} // namespace dv::audio
