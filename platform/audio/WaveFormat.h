// PCM wave format record: the first 18 bytes are the on-disk "fmt " chunk body.
#pragma once

#include <cstdint>

namespace dv::audio {

struct CWaveFormat {
    uint16_t formatTag = 1;           // PCM
    uint16_t channels = 1;
    uint32_t samplesPerSec = 11025;
    uint32_t avgBytesPerSec = 22050;
    uint16_t blockAlign = 2;          // bytes per sample frame
    uint16_t bitsPerSample = 16;
    uint16_t extraSize = 0;
    // Not written to files: frames per driver buffer.
    uint32_t bufferFrames = 1000;

    static constexpr int kFileBytes = 18;

    int bufferBytes() const { return int(blockAlign) * int(bufferFrames); }
};

} // namespace dv::audio
