/*
 * Drives one wave file through either the capture engine or the playback engine, never both at
 * once, because busy() refuses a start while either engine runs. The file pointer is shared with
 * the engine callbacks, so every access takes m_fileMutex; captured writes each buffer to the file
 * and fillPlayback reads the next one from it. Each start first opens the file, then starts the
 * engine, and closes the file again if the engine fails. Each stop halts the engine before closing
 * the file.
 */
#include "apps/orvella/VoiceRecorder.h"

#include "platform/audio/AudioReport.h"

#include <QDir>

namespace dv::audio {

CVoiceRecorder::CVoiceRecorder(const PcmDeviceFactory &factory)
{
    if (factory) {
        m_in.setDeviceFactory(factory);
        m_out.setDeviceFactory(factory);
    }
    // The callbacks are static, and this is passed as the user pointer that they cast back.
    m_in.setCallback(&CVoiceRecorder::captured, this);
    m_out.setCallback(&CVoiceRecorder::fillPlayback, this);
}

CVoiceRecorder::~CVoiceRecorder() { shutDown(); }

void CVoiceRecorder::shutDown()
{
    m_in.Stop();
    m_out.Stop();
    closeFile();
}

bool CVoiceRecorder::fileOpen() const
{
    std::lock_guard lock(m_fileMutex);
    return m_file != nullptr;
}

void CVoiceRecorder::closeFile()
{
    std::lock_guard lock(m_fileMutex);
    m_file.reset();   // closing writes the sizes of a recording
}

// One file at a time: neither operation may replace the file the other engine uses.
bool CVoiceRecorder::busy() const
{
    // An input device that is still open also counts as busy, even after its engine has stopped
    // running.
    return m_in.isRunning() || m_out.isRunning() || m_in.deviceOpen();
}

QString CVoiceRecorder::inUseMessage(const QString &fileName)
{
    return QStringLiteral("The message %1 is in use by another Orvella. Stop or close that one "
                          "first.").arg(QDir::toNativeSeparators(fileName));
}

bool CVoiceRecorder::StartRecording()
{
    m_lastOpenError = CWaveFile::OpenError::None;
    if (busy())
        return false;
    {
        std::lock_guard lock(m_fileMutex);
        m_file = std::make_unique<CWaveFile>();
        const bool opened = m_file->openForWriting(m_fileName, m_in.format());
        m_lastOpenError = m_file->openError();
        if (!opened) {
            const bool inUse = m_lastOpenError == CWaveFile::OpenError::InUse;
            // Only a Refused open carries its own text; the other failures, apart from InUse, are
            // not reported here and are left to lastOpenError.
            const QString refusal = m_lastOpenError == CWaveFile::OpenError::Refused ? m_file->openErrorText() : QString();
            // The failed CWaveFile is dropped under the lock, after its error has been copied out.
            m_file.reset();
            if (inUse)
                report(inUseMessage(m_fileName));
            else if (!refusal.isEmpty())
                report(refusal);
            return false;
        }
    }
    if (m_in.Start())
        return true;
    closeFile();
    return false;
}

void CVoiceRecorder::StopRecording()
{
    m_in.Stop();
    closeFile();
}

bool CVoiceRecorder::StartPlayback()
{
    m_lastOpenError = CWaveFile::OpenError::None;
    if (busy())
        return false;
    CWaveFormat format;
    {
        std::lock_guard lock(m_fileMutex);
        m_file = std::make_unique<CWaveFile>();
        const bool opened = m_file->openForReading(m_fileName);
        m_lastOpenError = m_file->openError();
        if (!opened) {
            const bool inUse = m_lastOpenError == CWaveFile::OpenError::InUse;
            m_file.reset();
            report(inUse ? inUseMessage(m_fileName) : QStringLiteral("Unable to open file"));
            return false;
        }
        format = m_file->format();
    }
    // Playback uses the file's own format but keeps the output engine's buffer size.
    format.bufferFrames = m_out.format().bufferFrames;
    if (m_out.Start(&format))
        return true;
    closeFile();
    return false;
}

void CVoiceRecorder::StopPlayback()
{
    m_out.Stop();
    closeFile();
}

void CVoiceRecorder::captured(AudioBuffer &buffer, void *user)
{
    auto *self = static_cast<CVoiceRecorder *>(user);
    bool ok;
    {
        std::lock_guard lock(self->m_fileMutex);
        // A missing file is handled the same way as a failed write.
        ok = self->m_file && self->m_file->write(buffer);
    }
    if (!ok) {
        self->m_in.abandon();
        report(QStringLiteral("Unable to write to file"));
    }
}

void CVoiceRecorder::fillPlayback(AudioBuffer &buffer, void *user)
{
    auto *self = static_cast<CVoiceRecorder *>(user);
    {
        std::lock_guard lock(self->m_fileMutex);
        if (!self->m_file) {
            buffer.length = 0;
            return;
        }
        if (self->m_file->read(buffer))
            return;
        buffer.length = 0;
        // Resetting the file sends later calls into the no-file branch, so end of playback is
        // raised once. It is raised after the lock is released, so an override can call fileOpen
        // or StopPlayback, which take the same mutex, without deadlocking.
        self->m_file.reset();
    }
    self->OnEndOfPlayback();
}

} // namespace dv::audio
