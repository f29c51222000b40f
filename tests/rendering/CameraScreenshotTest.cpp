/*
 * Renders a small leap-and-dunk scene through the real game camera and judges the framing by
 * counting coloured pixels. The figure and the rim wear flat, unlit colours, so Find can pick them
 * out of the screen and return their bounding boxes. The test advances the engine, moves the fake
 * subject and the visible capsule together, and takes a picture at the start, in flight and at the
 * hoop. It needs a working OpenGL context, and it writes PNG files for a person to look at.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "rendering/GraphicsController.h"
#include "rendering/cameras/CameraShakeCustom.h"
#include "tests/rendering/CameraFakes.h"

namespace Pellow::test {
namespace {

// The renderer, the screen and the pixel indexing in Find all rely on this one size.
constexpr int kWidth = 720;
constexpr int kHeight = 1280;
const vb::Color kFigure{1.0f, 0.45f, 0.05f, 1};
const vb::Color kRim{0.9f, 0.05f, 0.6f, 1};

vb::GameObject* Shape(vb::PrimitiveType type, const vb::Color& color, const vb::Vector3& at, const vb::Vector3& scale,
                      const char* shader) {
    vb::GameObject* go = vb::Primitive::Create(type);
    // Each shape gets its own material, so setting one colour does not repaint the others.
    auto m = std::make_shared<vb::Material>(shader);
    m->SetColor(color);
    go->GetComponent<vb::MeshRenderer>()->SetMaterial(m);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(scale);
    return go;
}

// Where on screen a flat colour was drawn: pixel count and the box around those pixels (from the bottom).
struct Seen {
    // The box starts inside out, with minimum 720 and maximum -1, so the first match sets both
    // ends. With no match it stays that way and would satisfy some comparisons, which is why the
    // pixel counts are checked as well.
    int pixels = 0;
    int xMin = kWidth, xMax = -1, yMin = kHeight, yMax = -1;
};
Seen Find(const vb::Color& colour) {
    std::vector<uint8_t> rgba;
    Seen seen;
    if (!vb::Renderer::ReadScreenPixels(rgba)) return seen;
    // 0.06 is about 15 steps of 255: a wanted green of 0.45 accepts bytes 100 to 130. That absorbs
    // rounding and still keeps the two marker colours apart.
    auto near = [](uint8_t v, float c) { return std::abs(v / 255.0f - c) < 0.06f; };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Four bytes a pixel, row by row: x 10, y 2 starts at byte (2 * 720 + 10) * 4 = 5800.
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            if (!near(p[0], colour.r) || !near(p[1], colour.g) || !near(p[2], colour.b)) continue;
            ++seen.pixels;
            seen.xMin = std::min(seen.xMin, x);
            seen.xMax = std::max(seen.xMax, x);
            seen.yMin = std::min(seen.yMin, y);
            seen.yMax = std::max(seen.yMax, y);
        }
    return seen;
}

std::string Describe(const Seen& s) {
    return std::to_string(s.pixels) + " px in x " + std::to_string(s.xMin) + ".." + std::to_string(s.xMax) + ", y " +
           std::to_string(s.yMin) + ".." + std::to_string(s.yMax);
}

// A portrait phone view of a figure stand-in leaping at a hoop stand-in, shot by the game camera.
class CameraScreenshotTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        vb::RendererOptions o;
        o.backend = vb::BackendKind::OpenGL;
        o.width = kWidth;
        o.height = kHeight;
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(vb::Renderer::Initialize(o)) << "no OpenGL 3.3 context (run with SDL_VIDEODRIVER=offscreen)";
        vb::Screen::SetSize(kWidth, kHeight);
        vb::Renderer::backend().Resize(kWidth, kHeight);
        const char* dir = std::getenv("VB_SCREENSHOT_DIR");
        // The environment variable chooses the output folder, otherwise one under the system's
        // temporary folder is used.
        _outDir = dir ? dir : (std::filesystem::temp_directory_path() / "velbrook-camera").string();
        std::filesystem::create_directories(_outDir);
    }
    void TearDown() override {
        CameraFixture::TearDown();
        vb::Renderer::Shutdown();
        // The screen size is global and would otherwise carry over into later tests.
        vb::Screen::Reset();
    }
    std::string Capture(const std::string& name) {
        std::string path = _outDir + "/" + name + ".png";
        EXPECT_TRUE(vb::Renderer::CaptureToPng(path)) << path;
        std::printf("screenshot %s\n", path.c_str());
        return path;
    }
    std::string _outDir;
};

TEST_F(CameraScreenshotTest, FramesTheFigureFollowsTheLeapAndFramesTheHoop) {
    vb::GameObject::Create("Graphics")->AddComponent<GraphicsController>();
    vb::GameObject* sun = vb::GameObject::Create("Sun");
    sun->AddComponent<vb::Light>();
    sun->transform()->SetEulerAngles({50, -30, 0});

    Shape(vb::PrimitiveType::Plane, {0.35f, 0.55f, 0.3f, 1}, {0, 0, 8}, {4, 1, 4}, "Standard");
    vb::GameObject* figure = Shape(vb::PrimitiveType::Capsule, kFigure, {0, 1, 0}, {0.6f, 0.9f, 0.6f}, "Unlit/Color");
    const vb::Vector3 hoop{0, 3.5f, 10};
    vb::GameObject* rim = Shape(vb::PrimitiveType::Cylinder, kRim, hoop, {1.0f, 0.04f, 1.0f}, "Unlit/Color");
    Shape(vb::PrimitiveType::Cube, vb::Color::white(), hoop + vb::Vector3(0, 0.9f, 0.75f), {2.2f, 1.5f, 0.1f}, "Standard");
    Shape(vb::PrimitiveType::Cylinder, vb::Color::gray(), {0, 2, 11}, {0.15f, 2, 0.15f}, "Standard");
    // The cameras learn of the hoop from the fake level, not from the drawn shapes, so both must
    // name the same place.
    level.goal = rim->transform();
    level.goalCenter = hoop;

    MainCameraController* camera = MakeGameCamera();
    camera->gameObject()->AddComponent<CameraShakeCustom>();
    game->SetGameInProgress(true);
    vb::Engine::Step();
    camera->Reset();
    // Gives the eased camera half a minute's worth of nothing but settling frames: the figure
    // stays still until the picture is taken.
    vb::Engine::StepFrames(30);

    // Leaning at the start: the figure low in the view, the hoop ahead above it.
    Capture("camera-start");
    Seen figureAtStart = Find(kFigure), hoopAtStart = Find(kRim);
    EXPECT_GT(figureAtStart.pixels, 2000) << Describe(figureAtStart);
    EXPECT_GT(hoopAtStart.pixels, 100) << Describe(hoopAtStart);
    EXPECT_GT(hoopAtStart.yMin, figureAtStart.yMax) << "the hoop is seen above the figure";

    // The leap: a ballistic arc from the start to the rim, 1.2 s long.
    const float flight = 1.2f, g = 9.81f;
    const vb::Vector3 start = subject.pelvis;
    // Solves start + v0 * t - g * t * t / 2 = hoop for t = 1.2. Upward that is (2.5 + 7.063) / 1.2
    // = 7.97, forward 10 / 1.2 = 8.33. The top comes at 7.97 / 9.81 = 0.81 s, close to the 0.8 s
    // of the picture.
    const vb::Vector3 v0{(hoop.x - start.x) / flight, (hoop.y - start.y + 0.5f * g * flight * flight) / flight,
                         (hoop.z - start.z) / flight};
    subject.jumped = true;
    float t = 0;
    // Keeps t between calls, so the second call continues the same arc. The subject moves after
    // the step, so the camera sees each new position one frame later. The loop may pass the wanted
    // time by part of a frame.
    auto fly = [&](float until) {
        while (t < until) {
            vb::Engine::Step();
            t += vb::Time::deltaTime();
            subject.pelvis = start + v0 * t + vb::Vector3(0, -0.5f * g * t * t, 0);
            subject.velocity = v0 + vb::Vector3(0, -g * t, 0);
            figure->transform()->SetPosition(subject.pelvis);
        }
    };
    fly(0.8f);  // about the top of the arc
    Capture("camera-leap");
    Seen figureInFlight = Find(kFigure);
    EXPECT_GT(figureInFlight.pixels, 500) << Describe(figureInFlight);
    // A box touching column 0, column 719 or the top row would mean the figure is cut off there.
    EXPECT_GT(figureInFlight.xMin, 0) << "the figure is inside the view, not cut at its edge";
    EXPECT_LT(figureInFlight.xMax, kWidth - 1);
    EXPECT_LT(figureInFlight.yMax, kHeight - 1);

    // The dunk: the figure at the rim, the dunk preset and its shake.
    fly(flight);
    subject.dunked = true;
    CameraShakeCustom::ShakeAll(CameraShakeStrength::Medium);
    vb::Engine::StepFrames(60);
    Capture("camera-hoop");
    Seen hoopAtDunk = Find(kRim), figureAtDunk = Find(kFigure);
    // Area grows with the square of the scale, so twice the pixels means roughly 1.4 times the
    // size on screen.
    EXPECT_GT(hoopAtDunk.pixels, hoopAtStart.pixels * 2) << "closer on the hoop: " << Describe(hoopAtDunk);
    EXPECT_GT(figureAtDunk.pixels, 500) << Describe(figureAtDunk);
}

}  // namespace
}  // namespace Pellow::test
