#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/UIRenderer.h"

namespace vb::test {

// Opens the OpenGL renderer at w x h pixels (offscreen under SDL_VIDEODRIVER=offscreen); false where
// there is no OpenGL.
inline bool OpenGLRenderer(int w, int h) {
    vb::RendererOptions options;
    options.backend = vb::BackendKind::OpenGL;
    options.width = w;
    options.height = h;
    return vb::Renderer::Initialize(options);
}

// The two portrait sizes every screen is looked at in.
inline constexpr std::pair<int, int> kShotSizes[] = {{540, 960}, {720, 1280}};

// Offscreen pictures of the interface: VB_UI_SHOTS_DIR names a folder to keep them in, else they go
// to the test's temporary folder.
inline std::string UiShotsFolder() {
    const char* dir = std::getenv("VB_UI_SHOTS_DIR");
    std::string folder = dir && *dir ? dir : ::testing::TempDir();
    std::filesystem::create_directories(folder);
    return folder;
}

// Draws every canvas over a cleared overlay into the current frame, writes it as fileName in the
// shots folder and reads the pixels back (rows from the bottom); the file's path.
inline std::string CaptureCanvases(const std::string& fileName, std::vector<uint8_t>& pixels) {
    vb::SpriteBatch::Overlay().Clear();
    vb::UIRenderer::DrawCanvases();
    std::string path = UiShotsFolder() + "/" + fileName;
    EXPECT_TRUE(vb::Renderer::CaptureToPng(path));
    pixels.clear();
    EXPECT_TRUE(vb::Renderer::ReadScreenPixels(pixels));
    return path;
}

// The colour of read-back pixels of a w x h frame at a point in phone units (1080 x 1920; y up, or
// down from the top with yDown).
inline vb::Color PixelAtPhoneUnits(const std::vector<uint8_t>& pixels, int w, int h, float x, float y,
                                   bool yDown = false) {
    int px = static_cast<int>(x * w / 1080.0f), py = static_cast<int>(y * h / 1920.0f);
    if (yDown) py = h - 1 - py;
    size_t i = (static_cast<size_t>(py) * w + static_cast<size_t>(px)) * 4;
    return vb::Color::FromBytes(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
}

}  // namespace vb::test
