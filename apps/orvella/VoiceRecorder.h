// Ties one wave file to the capture and playback engines.
#pragma once

#include "platform/audio/SoundEngine.h"

#include <QString>
#include <memory>
#include <mutex>

namespace dv::audio {

class CVoiceRecorder {
public:
    // Without a factory the engines use the ALSA device named by the settings.
    explicit CVoiceRecorder(const PcmDeviceFactory &factory = {});
    virtual ~CVoiceRecorder();
    CVoiceRecorder(const CVoiceRecorder &) = delete;
    CVoiceRecorder &operator=(const CVoiceRecorder &) = delete;

    void setFileName(const QString &fileName) { m_fileName = fileName; }
    QString fileName() const { return m_fileName; }

    // False when the file could not be created or capture did not start; a message file
    // that another recorder or player holds is reported as in use and left untouched.
    bool StartRecording();
    // Stops capture and closes the file, which writes its chunk sizes.
    void StopRecording();
    // Reports "Unable to open file" when the recording cannot be read, and the in-use
    // message while another recorder writes it. False also when the device fails.
    bool StartPlayback();
    void StopPlayback();

    // Raised once when playback runs out of data, on the playback thread
    // (or the caller's thread when the file is shorter than the queue).
    virtual void OnEndOfPlayback() {}

    static QString inUseMessage(const QString &fileName);
    // How the wave file's last open by StartRecording or StartPlayback went.
    CWaveFile::OpenError lastOpenError() const { return m_lastOpenError; }

    CSoundIn &soundIn() { return m_in; }
    CSoundOut &soundOut() { return m_out; }
    bool fileOpen() const;

protected:
    // Derived classes whose OnEndOfPlayback touches their own members call this
    // first in their destructor.
    void shutDown();

private:
    static void captured(AudioBuffer &buffer, void *user);
    static void fillPlayback(AudioBuffer &buffer, void *user);
    void closeFile();
    bool busy() const;

    QString m_fileName;
    mutable std::mutex m_fileMutex;
    std::unique_ptr<CWaveFile> m_file;
    CWaveFile::OpenError m_lastOpenError = CWaveFile::OpenError::None;
    CSoundOut m_out;
    CSoundIn m_in;
};

} // namespace dv::audio
