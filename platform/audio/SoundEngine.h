// Capture and playback engines. Each owns a worker thread with its own event loop;
// the device's buffer notifications arrive there as events and run the buffer cycle:
// three buffers of one driver buffer each, one notification per returned buffer.
#pragma once

#include "platform/audio/PcmDevice.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <mutex>

namespace dv::audio {

class EngineReceiver;

class CSoundEngine {
public:
    // Fills (playback) or consumes (capture) one buffer on the engine's thread.
    // A playback callback lowers buffer.length to what it delivered.
    using DataCallback = void (*)(AudioBuffer &buffer, void *user);

    static constexpr int kQueuedBuffers = 3;

    virtual ~CSoundEngine();

    void setCallback(DataCallback callback, void *user);
    void setDeviceFactory(PcmDeviceFactory factory);
    const CWaveFormat &format() const { return m_format; }
    bool isRunning() const { return m_running; }
    // Buffers handed to the device and not yet returned.
    int queuedBuffers() const { return m_count; }
    bool deviceOpen() const;
    Qt::HANDLE threadId() const { return m_threadId; }

protected:
    CSoundEngine();
    void startThread();
    void stopThread();
    // Runs on the engine's thread for every buffer the device returns.
    virtual void onBufferDone(AudioBuffer *buffer) = 0;
    std::unique_ptr<IPcmDevice> createDevice() const;
    IPcmDevice::DoneHandler doneHandler();
    AudioBuffer *newBuffer();
    // Waits (without holding the lock) until the count is 0 or `ms` passed.
    bool waitForBuffers(int ms) const;
    void closeDeviceLocked();

    CWaveFormat m_format;
    DataCallback m_callback = nullptr;
    void *m_user = nullptr;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_count{0};
    mutable std::mutex m_deviceMutex;
    std::unique_ptr<IPcmDevice> m_device;
    PcmDeviceFactory m_factory;
    QThread m_thread;
    EngineReceiver *m_receiver = nullptr;
    std::atomic<Qt::HANDLE> m_threadId{nullptr};

    friend class EngineReceiver;
};

class CSoundIn : public CSoundEngine {
public:
    CSoundIn();
    ~CSoundIn() override;
    // Refused while running or without callback and user pointer.
    bool Start(const CWaveFormat *format = nullptr);
    void Stop();
    // Stops handing buffers back without waiting (safe from the capture callback);
    // Stop() still closes the device.
    void abandon() { m_running = false; }

protected:
    void onBufferDone(AudioBuffer *buffer) override;

private:
    bool addInputBufferToQueue();
    void reportError(int code, const char *where) const;
};

class CSoundOut : public CSoundEngine {
public:
    CSoundOut();
    ~CSoundOut() override;
    bool Start(const CWaveFormat *format);
    void Stop();

protected:
    void onBufferDone(AudioBuffer *buffer) override;

private:
    bool addOutputBufferToQueue(AudioBuffer *buffer);
    void reportError(int code, const char *where) const;
};

} // namespace dv::audio
