// A PCM device with a queue of buffers, returned one by one as they are filled
// (capture) or consumed (playback). The engines run the buffer cycle on top of it.
#pragma once

#include "platform/audio/WaveFile.h"

#include <QString>
#include <functional>
#include <memory>

namespace dv::audio {

enum class PcmDirection { Capture, Playback };

class IPcmDevice {
public:
    // Called once per returned buffer, from any thread.
    using DoneHandler = std::function<void(AudioBuffer *)>;

    virtual ~IPcmDevice() = default;
    // All operations return 0 on success or a driver error code (negative errno for ALSA).
    virtual int open(PcmDirection direction, const CWaveFormat &format, DoneHandler done) = 0;
    virtual int prepare(AudioBuffer *buffer) = 0;
    virtual int unprepare(AudioBuffer *buffer) = 0;
    // Queues a buffer: to be filled (capture) or played (playback, `length` bytes).
    virtual int add(AudioBuffer *buffer) = 0;
    // Capture only: begins filling queued buffers.
    virtual int start() = 0;
    // Capture: stops filling; queued buffers stay queued.
    virtual int stop() = 0;
    // Returns every queued buffer at once (playback stop).
    virtual int reset() = 0;
    // Buffers still queued are returned through the done handler; playback lets the
    // sound already handed over finish unless reset() came first.
    virtual int close() = 0;
    virtual QString errorText(int code) const = 0;
};

using PcmDeviceFactory = std::function<std::unique_ptr<IPcmDevice>()>;

// ALSA PCM device by name ("default", "null", "hw:0", …).
std::unique_ptr<IPcmDevice> makeAlsaPcmDevice(const QString &deviceName);

} // namespace dv::audio
