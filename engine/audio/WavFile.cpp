/*
 * Walks the chunks of a WAV file held in memory and returns the first reason it is not whole, or
 * an empty string. Size checks come before the reads they guard: the 12-byte header, then each
 * chunk's 8-byte head, then its body. The format chunk must precede the data chunk, because the
 * frame size it gives is what the data length is checked against.
 */
#include "engine/audio/WavFile.h"

#include <cstdint>

namespace vb {

namespace {
// Little-endian. The cast through uint8_t keeps bytes of 0x80 and up from sign-extending where
// char is signed. The caller makes sure that at + 3 is in range.
uint32_t U32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
}  // namespace

std::string WavFile::Problem(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return "not a RIFF WAVE file";
    // The RIFF size leaves out the 8 bytes of its own tag and length, so a size of 36 means a
    // 44-byte file. The sums are 64-bit so that a length near 4 GiB cannot wrap round and pass the
    // checks.
    uint64_t riffEnd = 8ull + U32(b, 4);
    if (riffEnd > b.size())
        return "cut short: the header says " + std::to_string(riffEnd) + " bytes, the file has " + std::to_string(b.size());
    bool haveFormat = false, haveData = false;
    uint32_t frameBytes = 0;
    for (uint64_t at = 12; at + 8 <= riffEnd;) {
        std::string_view id = b.substr(at, 4);
        uint64_t length = U32(b, at + 4), body = at + 8;
        if (body + length > riffEnd) return "chunk \"" + std::string(id) + "\" runs past the end of the file";
        if (id == "fmt ") {
            if (haveFormat) return "two \"fmt \" chunks";
            if (length < 16) return "the \"fmt \" chunk is too short";
            uint16_t format = U16(b, body), channels = U16(b, body + 2), align = U16(b, body + 12), bits = U16(b, body + 14);
            uint32_t rate = U32(b, body + 4);
            // 0xFFFE is the extensible form, whose sub-format names PCM or float.
            if (format != 1 && format != 3 && format != 0xFFFE) return "sample format " + std::to_string(format) + " is not PCM or float";
            if (channels < 1 || channels > 8) return std::to_string(channels) + " channels";
            if (rate < 1 || rate > 384000) return "a rate of " + std::to_string(rate) + " Hz";
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::to_string(bits) + " bits a sample";
            // A frame holds one sample per channel: 2 channels of 16 bits make 2 * (16 / 8) = 4
            // bytes. With channels and bits already in range, this also keeps frameBytes above
            // zero for the modulo below.
            if (align != channels * (bits / 8)) return "frames of " + std::to_string(align) + " bytes do not fit the format";
            frameBytes = align;
            haveFormat = true;
        } else if (id == "data") {
            if (haveData) return "two \"data\" chunks";
            if (!haveFormat) return "the \"data\" chunk comes before the \"fmt \" chunk";
            if (length == 0) return "no samples";
            if (length % frameBytes) return "the \"data\" chunk is no whole number of frames";
            haveData = true;
        }
        // Chunks start on even offsets.
        at = body + length + (length & 1);
    }
    if (!haveFormat) return "no \"fmt \" chunk";
    if (!haveData) return "no \"data\" chunk";
    return {};
}

}  // namespace vb
