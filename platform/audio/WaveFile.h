// RIFF/WAVE file of PCM samples: written while capturing, read while playing.
#pragma once

#include "platform/audio/WaveFormat.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace dv::audio {

// A block of sample bytes handed between the engines, the device and the file.
struct AudioBuffer {
    QByteArray bytes;       // capacity
    qsizetype length = 0;   // bytes in use
};

class CWaveFile : public CWaveFormat {
public:
    enum Mode { NotOpen = 0, Reading = 1, Writing = 2 };

    CWaveFile() = default;
    ~CWaveFile();
    CWaveFile(const CWaveFile &) = delete;
    CWaveFile &operator=(const CWaveFile &) = delete;

    // Creates or truncates the file and writes the header up to the data chunk.
    bool openForWriting(const QString &fileName, const CWaveFormat &format);
    // Finds WAVE, reads "fmt " into the format record and stops at the first data byte.
    // Failures are reported and leave the file closed.
    bool openForReading(const QString &fileName);

    bool IsOpen() const { return m_mode != NotOpen; }
    Mode mode() const { return m_mode; }
    const CWaveFormat &format() const { return *this; }
    QString fileName() const { return m_fileName; }

    // Writing mode only; true when every byte of buffer.length was written.
    bool write(const AudioBuffer &buffer);
    // Reading mode only; fills up to the buffer's capacity, sets its length, true when > 0.
    // Reads run to the end of the file, past the data chunk.
    bool read(AudioBuffer &buffer);

    // In writing mode patches the data and RIFF sizes first.
    void close();

private:
    bool fail(const QString &message);

    QString m_fileName;
    Mode m_mode = NotOpen;
    QFile m_file;
    qint64 m_riffPos = 0;   // offset of the RIFF size field
    qint64 m_dataPos = 0;   // offset of the data size field
};

} // namespace dv::audio
