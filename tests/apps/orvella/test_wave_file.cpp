// RIFF/WAVE writing and reading: exact header bytes, chunk walking, error texts.
#include "platform/audio/WaveFile.h"
#include "ReportLog.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace dv::audio;
using dv::audio::test::ReportLog;

namespace {

// Encodes the value as 4 little-endian bytes, the byte order of every RIFF size and number field.
QByteArray u32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}
QByteArray u16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(v, b.data());
    return b;
}
// Writes id, unpadded size and body, then one zero pad byte for an odd body; "abc" gives "LIST",
// size 3, "abc" and a pad byte, 12 bytes in all.
QByteArray chunk(const char *id, const QByteArray &body)
{
    QByteArray c = QByteArray(id, 4) + u32(quint32(body.size())) + body;
    if (body.size() & 1)
        c += '\0';
    return c;
}
// Builds a PCM format body with tag 1; for 2 channels of 8 bits at 8000 Hz, align is 2 and the
// byte rate is 16000. withExtra appends the 2-byte extra size, making the body 18 bytes.
QByteArray fmtBody(quint16 channels, quint32 rate, quint16 bits, bool withExtra, quint16 extra = 0)
{
    const quint16 align = quint16(channels * bits / 8);
    QByteArray b = u16(1) + u16(channels) + u32(rate) + u32(rate * align) + u16(align) + u16(bits);
    if (withExtra)
        b += u16(extra);
    return b;
}
// The RIFF size counts the "WAVE" tag plus all chunks, hence 4 plus the chunks' length.
QByteArray riff(const QByteArray &chunks) { return "RIFF" + u32(quint32(4 + chunks.size())) + "WAVE" + chunks; }

QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("in.wav"));
    QFile f(path);
    // The open result is not checked; a failed write shows up later as a failed read.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

// Reads until read returns false, keeping only the first b.length bytes of each buffer; a small
// chunkBytes forces the file to be read in many pieces.
QByteArray readAll(CWaveFile &file, int chunkBytes = 2000)
{
    QByteArray all;
    AudioBuffer b;
    b.bytes.resize(chunkBytes);
    while (file.read(b))
        all += b.bytes.left(b.length);
    return all;
}

} // namespace

TEST(WaveFile, WritesHeaderAndPatchesBothSizesAtClose)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rec.wav"));
    AudioBuffer b;
    b.bytes.resize(2000);
    {
        CWaveFile file;
        // The default format writes mono, 11025 Hz, 16 bits and an 18-byte format chunk whose
        // extra size is 0, as the expected bytes below show.
        ASSERT_TRUE(file.openForWriting(path, CWaveFormat{}));
        EXPECT_EQ(file.mode(), CWaveFile::Writing);
        for (int n = 0; n < 3; ++n) {
            b.bytes.fill(char('a' + n));
            b.length = 2000;
            ASSERT_TRUE(file.write(b));
        }
        file.close();
        EXPECT_FALSE(file.IsOpen());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // 46 header bytes: 12 for RIFF and WAVE, 8 + 18 for the format chunk, 8 for the data chunk
    // head.
    ASSERT_EQ(bytes.size(), 46 + 6000);
    // 6038 is 46 - 8 + 6000, the file size less the RIFF id and size field; the byte rate 22050 is
    // 11025 samples of 2 bytes.
    const QByteArray expected = "RIFF" + u32(6038) + "WAVE" + "fmt " + u32(18) + u16(1) + u16(1)
                                + u32(11025) + u32(22050) + u16(2) + u16(16) + u16(0) + "data"
                                + u32(6000);
    EXPECT_EQ(bytes.left(46).toHex(' '), expected.toHex(' '));
    EXPECT_EQ(bytes.mid(46, 2000), QByteArray(2000, 'a'));
    EXPECT_EQ(bytes.right(2000), QByteArray(2000, 'c'));
}

TEST(WaveFile, WriteOnlyInWritingModeAndCloseOnDestruction)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rec.wav"));
    AudioBuffer b;
    b.bytes = QByteArray(10, 'x');
    b.length = 10;
    CWaveFile notOpen;
    // Writing to an object that was never opened fails instead of creating a file.
    EXPECT_FALSE(notOpen.write(b));
    {
        CWaveFile file;
        ASSERT_TRUE(file.openForWriting(path, CWaveFormat{}));
        ASSERT_TRUE(file.write(b));
        // A file opened for writing refuses to read.
        EXPECT_FALSE(file.read(b));
    }   // destructor closes and patches
    CWaveFile back;
    ASSERT_TRUE(back.openForReading(path));
    EXPECT_EQ(readAll(back), QByteArray(10, 'x'));
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    // Offset 42 is the data chunk's size field, the last 4 of the 46 header bytes, patched to the
    // 10 bytes written.
    EXPECT_EQ(qFromLittleEndian<quint32>(f.readAll().constData() + 42), 10u);
}

TEST(WaveFile, CannotCreateInMissingDirectory)
{
    CWaveFile file;
    EXPECT_FALSE(file.openForWriting(QStringLiteral("/nonexistent-dir/x/rec.wav"), CWaveFormat{}));
    EXPECT_FALSE(file.IsOpen());
}

TEST(WaveFile, SixteenByteFormatChunkKeepsExtraSizeAndSkipsOddChunks)
{
    QTemporaryDir dir;
    // An odd-sized chunk before "fmt " exercises the word padding.
    const QByteArray bytes = riff(chunk("LIST", "abc") + chunk("fmt ", fmtBody(2, 8000, 8, false))
                                  + chunk("data", "0123456789"));
    CWaveFile file;
    // Preset before opening: a 16-byte format chunk holds no extra size, so the reader leaves this
    // field as it was.
    file.extraSize = 7;
    ASSERT_TRUE(file.openForReading(writeFile(dir, bytes)));
    EXPECT_EQ(file.mode(), CWaveFile::Reading);
    EXPECT_EQ(file.channels, 2);
    EXPECT_EQ(file.samplesPerSec, 8000u);
    EXPECT_EQ(file.bitsPerSample, 8);
    // blockAlign is 2 channels times 8 bits over 8, so 2.
    EXPECT_EQ(file.blockAlign, 2);
    EXPECT_EQ(file.extraSize, 7);
    // A 4-byte buffer reads the 10 samples as 4, 4 and 2.
    EXPECT_EQ(readAll(file, 4), QByteArray("0123456789"));
}

TEST(WaveFile, ChunksAfterDataAreReadAsSamples)
{
    QTemporaryDir dir;
    const QByteArray trailer = chunk("LIST", "INFOtext");
    const QByteArray bytes = riff(chunk("fmt ", fmtBody(1, 11025, 16, true)) + chunk("data", "ABCD") + trailer);
    CWaveFile file;
    ASSERT_TRUE(file.openForReading(writeFile(dir, bytes)));
    // The reader does not stop at the data chunk's stated 4 bytes but goes on to the end of the
    // file, so the trailing chunk comes back as samples.
    EXPECT_EQ(readAll(file), "ABCD" + trailer);
}

TEST(WaveFile, MalformedFilesReportAndStayClosed)
{
    // A valid 18-byte format chunk, shared by the cases that fail later in the walk.
    const QByteArray fmt = chunk("fmt ", fmtBody(1, 11025, 16, true));
    const struct {
        const char *name;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"not RIFF", "RIFX" + u32(4) + "WAVE", "Error descending into file"},
        {"not WAVE", "RIFF" + u32(4) + "AVI ", "Error descending into file"},
        {"too short", "RIF", "Error descending into file"},
        {"no fmt chunk", riff(chunk("data", "ABCD")), "Error descending in wave file"},
        {"fmt runs past the end", riff("fmt " + u32(400) + fmtBody(1, 11025, 16, true)),
         "Error ascending in File"},
        {"no data chunk", riff(fmt + chunk("LIST", "xx")), "error reading data chunk"},
        // A RIFF size of 0 is read from the file's length, which still has to hold the chunks.
        {"unsized, no fmt chunk", "RIFF" + u32(0) + "WAVE" + chunk("data", "ABCD"), "Error descending in wave file"},
        {"unsized, no data chunk", "RIFF" + u32(0) + "WAVE" + fmt, "error reading data chunk"},
    };
    // Each case must produce exactly one reported message, leave the object closed and make later
    // reads fail.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ReportLog log;
        CWaveFile file;
        EXPECT_FALSE(file.openForReading(writeFile(dir, c.bytes)));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(log.texts(), QStringList{QLatin1String(c.message)});
        AudioBuffer b;
        b.bytes.resize(10);
        // A failed open must leave nothing behind that read could use.
        EXPECT_FALSE(file.read(b));
    }
}

TEST(WaveFile, MissingFileFailsQuietly)
{
    ReportLog log;
    CWaveFile file;
    // A file that cannot be opened at all reports nothing, unlike a file that opens but is
    // malformed.
    EXPECT_FALSE(file.openForReading(QStringLiteral("/nonexistent/none.wav")));
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(WaveFile, ARecordingThatNeverReachedItsCloseIsReadToTheEnd)
{
    // A crash, kill or logout leaves the sizes as they were written at the start: 0.
    const QByteArray header = "fmt " + u32(18) + fmtBody(1, 11025, 16, true);
    // 5003 bytes, an odd count with a 2-byte block, so the last sample is cut short and must still
    // be returned.
    const QByteArray samples = QByteArray(5000, '\x11') + QByteArray(3, '\x22');
    const struct { const char *name; QByteArray bytes; } cases[] = {
        {"both sizes 0", "RIFF" + u32(0) + "WAVE" + header + "data" + u32(0) + samples},
        {"data size 0 only", "RIFF" + u32(46 - 8 + 5003) + "WAVE" + header + "data" + u32(0) + samples},
        {"sizes from an earlier update", "RIFF" + u32(46 - 8 + 2000) + "WAVE" + header + "data" + u32(2000) + samples},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ReportLog log;
        CWaveFile file;
        ASSERT_TRUE(file.openForReading(writeFile(dir, c.bytes)));
        EXPECT_EQ(file.samplesPerSec, 11025u);
        EXPECT_EQ(readAll(file), samples);
        // Wrong sizes in a partly written file are no error and report nothing.
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    }
}

TEST(WaveFile, TheHeaderIsKeptCurrentWhileRecording)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rec.wav"));
    CWaveFile file;
    ASSERT_TRUE(file.openForWriting(path, CWaveFormat{}));
    AudioBuffer b;
    b.bytes = QByteArray(2000, '\x05');
    b.length = 2000;
    const auto header = [&] {
        QFile f(path);   // as another program sees it, while the recording goes on
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        // Offsets 4 and 42 hold the RIFF size and the data size.
        return std::pair{qFromLittleEndian<quint32>(bytes.constData() + 4),
                         qFromLittleEndian<quint32>(bytes.constData() + 42)};
    };
    // 11 writes make 22000 bytes, short of the 22050-byte second of this format, so the sizes on
    // disk are still 0.
    for (int n = 0; n < 11; ++n)
        ASSERT_TRUE(file.write(b));
    EXPECT_EQ(header(), (std::pair{0u, 0u}));   // less than a second so far
    ASSERT_TRUE(file.write(b));                  // 24,000 bytes: more than a second
    // The twelfth write brings 24000 bytes, above one second, and both sizes are rewritten: 24000
    // and 24000 + 38.
    EXPECT_EQ(header(), (std::pair{24038u, 24000u}));
    for (int n = 0; n < 12; ++n)
        ASSERT_TRUE(file.write(b));
    // After 24 writes, 48000 bytes, the sizes on disk match again before close is called.
    EXPECT_EQ(header(), (std::pair{48038u, 48000u}));
    file.close();
    EXPECT_EQ(header(), (std::pair{48038u, 48000u}));
}

TEST(WaveFile, AFileInUseIsNeitherTruncatedNorRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orvella.wav"));
    AudioBuffer b;
    b.bytes = QByteArray(2000, '\x07');
    b.length = 2000;
    ReportLog log;
    CWaveFile recording;
    ASSERT_TRUE(recording.openForWriting(path, CWaveFormat{}));
    ASSERT_TRUE(recording.write(b));

    CWaveFile second, reader;
    // A second writer is refused while the recording is open, and the error says why through
    // openError.
    EXPECT_FALSE(second.openForWriting(path, CWaveFormat{}));
    EXPECT_EQ(second.openError(), CWaveFile::OpenError::InUse);
    // Reading is refused as well while the file is being written.
    EXPECT_FALSE(reader.openForReading(path));
    EXPECT_EQ(reader.openError(), CWaveFile::OpenError::InUse);
    EXPECT_TRUE(log.texts().isEmpty());   // the caller says it, once

    ASSERT_TRUE(recording.write(b));   // the first recording goes on untouched
    recording.close();
    // Two writes of 2000 bytes after the 46-byte header: the refused opens neither truncated nor
    // appended to the file.
    EXPECT_EQ(QFileInfo(path).size(), 46 + 4000);

    // Closed, it may be read, by several at once, but not rewritten while read.
    CWaveFile readerA, readerB, writer;
    ASSERT_TRUE(readerA.openForReading(path));
    // Two readers may hold the file at once.
    ASSERT_TRUE(readerB.openForReading(path));
    EXPECT_FALSE(writer.openForWriting(path, CWaveFormat{}));
    EXPECT_EQ(writer.openError(), CWaveFile::OpenError::InUse);
    EXPECT_EQ(readAll(readerA), QByteArray(4000, '\x07'));
    readerA.close();
    readerB.close();
    // Once all readers are closed, writing is allowed again and openError returns to None.
    EXPECT_TRUE(writer.openForWriting(path, CWaveFormat{}));
    EXPECT_EQ(writer.openError(), CWaveFile::OpenError::None);
}
