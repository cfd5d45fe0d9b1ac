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
    // Why the last open failed.
    enum class OpenError { None, CannotOpen, InUse, Malformed, Refused };

    // While recording, both sizes in the header are brought up to date after this many
    // bytes of sound (about a second at the default format), so a recording cut short by
    // a crash or a kill keeps what was captured.
    static constexpr qint64 kSizeUpdateBytes = 22050;

    CWaveFile() = default;
    ~CWaveFile();
    CWaveFile(const CWaveFile &) = delete;
    CWaveFile &operator=(const CWaveFile &) = delete;

    // Creates or truncates the file and writes the header up to the data chunk. The file
    // is held exclusively until close: a file another writer or reader holds is refused
    // (OpenError::InUse) and left untouched. A name that is a link, another user's file or a
    // file with other names is refused too (OpenError::Refused) and nothing is written to it.
    bool openForWriting(const QString &fileName, const CWaveFormat &format);
    // Finds WAVE, reads "fmt " into the format record and stops at the first data byte.
    // A RIFF size of 0 (a recording that never reached its close) is taken from the
    // file's length. Malformed files are reported and leave the file closed; a file
    // being written is refused (OpenError::InUse) without a report.
    bool openForReading(const QString &fileName);
    OpenError openError() const { return m_openError; }
    // Why the last open for writing failed ("" when it did not, or when the file was in use).
    QString openErrorText() const { return m_openErrorText; }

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
    bool lock(bool exclusive);
    void writeSizes();

    QString m_fileName;
    Mode m_mode = NotOpen;
    QFile m_file;
    qint64 m_riffPos = 0;   // offset of the RIFF size field
    qint64 m_dataPos = 0;   // offset of the data size field
    qint64 m_unsizedBytes = 0;   // written since the sizes were last brought up to date
    OpenError m_openError = OpenError::None;
    QString m_openErrorText;
};

} // namespace dv::audio
