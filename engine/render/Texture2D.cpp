/*
 * Holds an image as RGBA bytes in CPU memory, filled from encoded images, colours or raw bytes.
 * Both loaders decode with stb_image into a temporary buffer, size a new texture from the result
 * and copy the bytes in through SetPixels32. The writes here that succeed end in Touch(), and the
 * raised version tells the backend to upload again and opaque() to scan again. Bytes changed
 * through EditPixels32 get neither until Apply() is called.
 */
#include "engine/render/Texture2D.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace vb {

namespace {
// Clamping first keeps the rounded value within a byte: 1.7 gives 255, and 0.5 gives 127.5, which
// rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture2D::Texture2D(int width, int height) { Reinitialize(width, height); }

Texture2D::~Texture2D() { Renderer::ForgetResource(GetInstanceID()); }

void Texture2D::Reinitialize(int width, int height) {
    // A side below 1 becomes 1, so there is at least one pixel and the clamps in GetPixel have a
    // valid range.
    _width = std::max(1, width);
    _height = std::max(1, height);
    _pixels.assign(static_cast<size_t>(_width) * _height * 4, 0);
    Touch();
}

std::shared_ptr<Texture2D> Texture2D::LoadFromMemory(const uint8_t* data, size_t size, const std::string& name) {
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load_thread(1);  // rows bottom first, as the texture stores them
    // The final 4 asks for four channels whatever the image holds (n), so the buffer has the w*h*4
    // bytes SetPixels32 copies.
    uint8_t* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!px) {
        Log::Error("Cannot read image '" + name + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return nullptr;
    }
    auto t = std::make_shared<Texture2D>(w, h);
    t->SetName(name);
    t->SetPixels32(px);
    stbi_image_free(px);
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The flip setting belongs to the calling thread, so each load sets it again.
    stbi_set_flip_vertically_on_load_thread(1);
    uint8_t* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!px) {
        Log::Error("Cannot read image '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return nullptr;
    }
    auto t = std::make_shared<Texture2D>(w, h);
    auto slash = path.find_last_of('/');
    t->SetName(slash == std::string::npos ? path : path.substr(slash + 1));
    t->SetPixels32(px);
    stbi_image_free(px);
    return t;
}

static std::shared_ptr<Texture2D> Solid(const char* name, const Color& c) {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->SetName(name);
    t->SetPixel(0, 0, c);
    return t;
}

const std::shared_ptr<Texture2D>& Texture2D::white() {
    // Built on the first call and shared by all callers: a write to it shows wherever it is used.
    static auto t = Solid("white", Color::white());
    return t;
}
const std::shared_ptr<Texture2D>& Texture2D::black() {
    static auto t = Solid("black", Color::black());
    return t;
}

Color Texture2D::GetPixel(int x, int y) const {
    // Coordinates outside read the nearest edge pixel, whereas SetPixel ignores them.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    // At width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    Touch();
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (colors.size() != static_cast<size_t>(_width) * _height) {
        Log::Error("Texture2D '" + name() + "': SetPixels needs " + std::to_string(_width * _height) + " colours");
        return;
    }
    for (size_t i = 0; i < colors.size(); ++i) {
        _pixels[i * 4] = ToByte(colors[i].r);
        _pixels[i * 4 + 1] = ToByte(colors[i].g);
        _pixels[i * 4 + 2] = ToByte(colors[i].b);
        _pixels[i * 4 + 3] = ToByte(colors[i].a);
    }
    Touch();
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out(static_cast<size_t>(_width) * _height);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = Color::FromBytes(_pixels[i * 4], _pixels[i * 4 + 1], _pixels[i * 4 + 2], _pixels[i * 4 + 3]);
    return out;
}

void Texture2D::SetPixels32(const uint8_t* rgba) {
    // The length comes from _pixels, so the source must hold at least that many bytes.
    std::copy(rgba, rgba + _pixels.size(), _pixels.begin());
    Touch();
}

void Texture2D::Apply() { Touch(); }

bool Texture2D::opaque() const {
    // Versions start at 1 and _opaqueVersion at 0, so the first call always scans.
    if (_opaqueVersion != version()) {
        _opaque = !_pixels.empty();
        // Visits the alpha bytes (3, 7, 11...) and stops at the first below 255.
        for (size_t i = 3; i < _pixels.size() && _opaque; i += 4) _opaque = _pixels[i] == 255;
        _opaqueVersion = version();
    }
    return _opaque;
}

}  // namespace vb
