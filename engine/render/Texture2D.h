#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace vb {

// An image in CPU memory (RGBA, 8 bits per channel, row 0 at the bottom as OpenGL samples it),
// uploaded to the active backend when first drawn after Apply().
class Texture2D : public Texture {
public:
    Texture2D(int width, int height);
    ~Texture2D() override;

    // Reads PNG/JPEG/TGA/BMP with stb_image; nothing (and an error logged) when the file cannot be read.
    static std::shared_ptr<Texture2D> Load(const std::string& path);
    static std::shared_ptr<Texture2D> LoadFromMemory(const uint8_t* data, size_t size, const std::string& name);
    // A shared 1x1 white texture (what an untextured sprite or material samples).
    static const std::shared_ptr<Texture2D>& white();
    static const std::shared_ptr<Texture2D>& black();

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // Row by row from the bottom; the count must be width*height.
    void SetPixels(const std::vector<Color>& colors);
    std::vector<Color> GetPixels() const;
    // Raw RGBA bytes, width*height*4.
    void SetPixels32(const uint8_t* rgba);
    const std::vector<uint8_t>& pixels32() const { return _pixels; }
    // The same bytes to change in place; Apply() makes the changes visible.
    std::vector<uint8_t>& EditPixels32() { return _pixels; }
    // Resizes and clears to transparent black.
    void Reinitialize(int width, int height);
    // Makes the changes visible to drawing.
    void Apply();
    // Whether every pixel drawing sees is fully opaque (looked at once per change made visible).
    bool opaque() const;

private:
    std::vector<uint8_t> _pixels;
    mutable uint64_t _opaqueVersion = 0;
    mutable bool _opaque = false;
};

}  // namespace vb
