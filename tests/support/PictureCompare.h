#pragma once
// Two pictures of one moment (RGBA8, rows of `w` pixels) compared pixel by pixel: how many pixels
// differ at all, and how many differ by more than rounding away from the picture's edges, where a
// shifted edge explains a difference.
#include <stb_image_write.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace vb::test {

// The largest difference of the colour channels of pixel `i`.
inline int PixelDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t i) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[i * 4 + c]) - int(b[i * 4 + c])));
    return d;
}

// Whether a pixel lies on an edge of the picture: some neighbour within a pixel differs from it.
inline bool OnEdge(const std::vector<uint8_t>& px, int w, int h, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(int(px[(size_t(y) * w + x) * 4 + c]) - int(px[(size_t(ny) * w + nx) * 4 + c])));
            if (d > 12) return true;
        }
    return false;
}

struct PictureDifference {
    int differ = 0;   // pixels that differ at all
    int offEdge = 0;  // of those, the ones off `reference`'s edges by more than `rounding`
};

inline PictureDifference ComparePictures(const std::vector<uint8_t>& picture, const std::vector<uint8_t>& reference,
                                         int w, int h, int rounding = 8) {
    PictureDifference out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int d = PixelDifference(picture, reference, size_t(y) * w + x);
            if (d == 0) continue;
            ++out.differ;
            if (d > rounding && !OnEdge(reference, w, h, x, y)) ++out.offEdge;
        }
    return out;
}

// With VB_SHOTS_DIR set, both pictures and where they differ (red) go there as
// <name>-<first>.png, <name>-<second>.png and <name>-difference.png.
inline void KeepPictures(const std::string& name, const std::vector<uint8_t>& a, const std::string& first,
                         const std::vector<uint8_t>& b, const std::string& second, int w, int h) {
    const char* dir = std::getenv("VB_SHOTS_DIR");
    if (!dir) return;
    std::vector<uint8_t> diff(a.size());
    for (size_t i = 0; i < a.size() / 4; ++i) {
        const bool differs = PixelDifference(a, b, i) != 0;
        for (int c = 0; c < 3; ++c) diff[i * 4 + c] = differs ? (c == 0 ? 255 : 0) : a[i * 4 + c] / 3;
        diff[i * 4 + 3] = 255;
    }
    stbi_flip_vertically_on_write(1);
    const std::string base = std::string(dir) + "/" + name;
    stbi_write_png((base + "-" + first + ".png").c_str(), w, h, 4, a.data(), w * 4);
    stbi_write_png((base + "-" + second + ".png").c_str(), w, h, 4, b.data(), w * 4);
    stbi_write_png((base + "-difference.png").c_str(), w, h, 4, diff.data(), w * 4);
}

}  // namespace vb::test
