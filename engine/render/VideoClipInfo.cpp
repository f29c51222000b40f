#include "engine/render/VideoClipInfo.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace vb {

namespace {

// The movie box of a preview clip is a few kilobytes; one larger than this is refused, not read.
constexpr uint64_t kMaxMovieBox = 16u << 20;

uint32_t U32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint64_t U64(const uint8_t* p) { return (uint64_t(U32(p)) << 32) | U32(p + 4); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// A box inside a buffer: its type and its payload.
struct Box {
    char type[5] = {};
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// The boxes one after another in [data, data + size); false on a box that runs past the end.
template <typename Visit>
bool EachBox(const uint8_t* data, size_t size, Visit visit) {
    size_t at = 0;
    while (at + 8 <= size) {
        uint64_t length = U32(data + at);
        size_t header = 8;
        if (length == 1) {
            if (at + 16 > size) return false;
            length = U64(data + at + 8);
            header = 16;
        } else if (length == 0) {
            length = size - at;
        }
        if (length < header || length > size - at) return false;
        Box box;
        std::memcpy(box.type, data + at + 4, 4);
        box.data = data + at + header;
        box.size = static_cast<size_t>(length) - header;
        if (!visit(box)) return true;
        at += static_cast<size_t>(length);
    }
    return true;
}

const Box* Find(const std::vector<Box>& boxes, const char* type) {
    for (const Box& b : boxes)
        if (std::strcmp(b.type, type) == 0) return &b;
    return nullptr;
}

std::vector<Box> Children(const Box& parent, bool* ok) {
    std::vector<Box> out;
    if (!EachBox(parent.data, parent.size, [&out](const Box& b) {
            out.push_back(b);
            return true;
        }))
        *ok = false;
    return out;
}

struct File {
    std::FILE* f = nullptr;
    ~File() {
        if (f) std::fclose(f);
    }
};

}  // namespace

bool VideoClipInfo::Read(const std::string& path, std::string* error) {
    *this = VideoClipInfo();
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    File file;
    file.f = std::fopen(path.c_str(), "rb");
    if (!file.f) return fail("cannot be opened");
    // The top-level boxes, skipped by their sizes until the movie box.
    std::vector<uint8_t> movie;
    for (;;) {
        uint8_t head[16];
        if (std::fread(head, 1, 8, file.f) != 8) return fail("has no movie box (not an .mp4)");
        uint64_t length = U32(head);
        uint64_t header = 8;
        if (length == 1) {
            if (std::fread(head + 8, 1, 8, file.f) != 8) return fail("ends inside a box header");
            length = U64(head + 8);
            header = 16;
        }
        if (length != 0 && length < header) return fail("has a box of impossible size");
        if (std::memcmp(head + 4, "moov", 4) == 0) {
            if (length == 0 || length - header > kMaxMovieBox) return fail("has a movie box of impossible size");
            movie.resize(static_cast<size_t>(length - header));
            if (std::fread(movie.data(), 1, movie.size(), file.f) != movie.size()) return fail("ends inside its movie box");
            break;
        }
        // Only the first box may be anything at all: a file that does not start as an .mp4 is no clip.
        if (std::memcmp(head + 4, "ftyp", 4) != 0 && std::ftell(file.f) == static_cast<long>(header))
            return fail("is not an .mp4");
        if (length == 0) return fail("has no movie box (not an .mp4)");
        if (std::fseek(file.f, static_cast<long>(length - header), SEEK_CUR) != 0) return fail("ends inside a box");
    }
    bool ok = true;
    Box moov;
    std::memcpy(moov.type, "moov", 4);
    moov.data = movie.data();
    moov.size = movie.size();
    for (const Box& trak : Children(moov, &ok)) {
        if (std::strcmp(trak.type, "trak") != 0) continue;
        std::vector<Box> inTrack = Children(trak, &ok);
        const Box* mdia = Find(inTrack, "mdia");
        if (!mdia) continue;
        std::vector<Box> inMedia = Children(*mdia, &ok);
        const Box* hdlr = Find(inMedia, "hdlr");
        const Box* mdhd = Find(inMedia, "mdhd");
        const Box* minf = Find(inMedia, "minf");
        if (!hdlr || hdlr->size < 12 || std::memcmp(hdlr->data + 8, "vide", 4) != 0) continue;
        if (!mdhd || !minf) return fail("has a video track without its media header");
        // The media header: the time scale and (as a check) the length.
        uint32_t timescale = 0;
        if (mdhd->size >= 24 && mdhd->data[0] == 0) timescale = U32(mdhd->data + 12);
        else if (mdhd->size >= 36 && mdhd->data[0] == 1) timescale = U32(mdhd->data + 20);
        if (timescale == 0) return fail("has a video track with no time scale");
        std::vector<Box> inInfo = Children(*minf, &ok);
        const Box* stbl = Find(inInfo, "stbl");
        if (!stbl) return fail("has a video track without a sample table");
        std::vector<Box> inTable = Children(*stbl, &ok);
        const Box* stsd = Find(inTable, "stsd");
        const Box* stts = Find(inTable, "stts");
        // The first sample description: a visual entry gives the coded frame size.
        if (!stsd || stsd->size < 8 + 36 || U32(stsd->data + 4) == 0) return fail("has a video track without a sample description");
        const uint8_t* entry = stsd->data + 8;
        _width = U16(entry + 32);
        _height = U16(entry + 34);
        // The frame durations: their count is the number of frames, their sum the clip's length.
        if (!stts || stts->size < 8) return fail("has a video track without frame times");
        uint32_t entries = U32(stts->data + 4);
        if (entries > (stts->size - 8) / 8) return fail("has a damaged table of frame times");
        uint64_t frames = 0, ticks = 0;
        for (uint32_t i = 0; i < entries; ++i) frames += U32(stts->data + 8 + 8 * i);
        // A preview clip has some dozens of frames; more than 100,000 (half an hour at 60 a second)
        // is no preview.
        if (frames == 0 || frames > 100000) return fail("has a video track of " + std::to_string(frames) + " frames");
        _frameTicks.reserve(static_cast<size_t>(frames));
        for (uint32_t i = 0; i < entries; ++i) {
            uint32_t count = U32(stts->data + 8 + 8 * i), delta = U32(stts->data + 12 + 8 * i);
            for (uint32_t k = 0; k < count; ++k, ticks += delta) _frameTicks.push_back(ticks);
        }
        _frameCount = static_cast<int>(frames);
        // Seconds a tick, as a decoder turns the stream's time base into seconds.
        _tickSeconds = 1.0 / timescale;
        _duration = static_cast<double>(ticks) * _tickSeconds;
        break;
    }
    if (!ok) return fail("has a damaged movie box");
    if (_frameCount == 0) return fail("holds no video track");
    if (_width <= 0 || _height <= 0) return fail("has a frame size of " + std::to_string(_width) + "x" + std::to_string(_height));
    return true;
}

}  // namespace vb
