#include <gtest/gtest.h>

#include <algorithm>

#include <stb_image.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/FieldIO.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/Draw.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace vb::test {
namespace {

const Color kSky{0.2f, 0.4f, 0.8f, 1};

GameObject* UnlitShape(PrimitiveType type, const Color& color, const Vector3& at, const char* shader = "Unlit/Color") {
    GameObject* go = Primitive::Create(type);
    auto m = std::make_shared<Material>(shader);
    m->SetColor(color);
    go->GetComponent<MeshRenderer>()->SetMaterial(m);
    go->transform()->SetPosition(at);
    return go;
}

Color Centre() { return Renderer::ReadScreenPixel(GLRenderFixture::kWidth / 2, GLRenderFixture::kHeight / 2); }

class GLRenderTest : public GLRenderFixture {
protected:
    void SetUp() override {
        GLRenderFixture::SetUp();
        RenderSettings::SetSkyColor(kSky);
    }
};

TEST_F(GLRenderTest, UnlitCubeIsRedInTheMiddleAndSkyAtTheCorner) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    UnlitShape(PrimitiveType::Cube, Color::red(), {0, 0, 0});
    Engine::Step();
    Color corner = Renderer::ReadScreenPixel(1, 1);
    EXPECT_TRUE(Near(Centre(), Color::red())) << Describe(Centre());
    EXPECT_TRUE(Near(corner, kSky)) << Describe(corner);
}

// A mesh made after another was dropped may be given the dropped one's driver objects: it draws its
// own vertices and indices and nothing of the old ones.
TEST_F(GLRenderTest, AMeshMadeAfterAnotherWasDroppedDrawsOnlyItsOwnShape) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    auto quad = [](float x0, float y0, float x1, float y1) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        return mesh;
    };
    MeshFilter* filter = UnlitShape(PrimitiveType::Cube, Color::green(), {0, 0, 0})->GetComponent<MeshFilter>();
    filter->SetMesh(quad(-20, -20, 20, 20));  // the whole view
    Engine::Step();
    ASSERT_TRUE(Near(Centre(), Color::green())) << Describe(Centre());
    filter->SetMesh(nullptr);  // dropped
    filter->SetMesh(quad(0.5f, 0.5f, 20, 20));  // the view's top right, clear of its centre
    Engine::Step();
    EXPECT_TRUE(Near(Centre(), kSky)) << Describe(Centre());
    Color bottomLeft = Renderer::ReadScreenPixel(2, 2), topRight = Renderer::ReadScreenPixel(kWidth - 3, kHeight - 3);
    EXPECT_TRUE(Near(bottomLeft, kSky)) << Describe(bottomLeft);
    EXPECT_TRUE(Near(topRight, Color::green())) << Describe(topRight);
}

TEST_F(GLRenderTest, ObjectsAreSeenFromTheirFrontFromEverySide) {
    // Each primitive is viewed along each axis; back-face culling must never hide the near side.
    const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                    PrimitiveType::Cylinder};
    const Vector3 sides[] = {{0, 0, -6}, {0, 0, 6}, {6, 0, 0}, {-6, 0, 0}, {0, 6, 0.01f}, {0, -6, 0.01f}};
    Camera* cam = MakeCamera({0, 0, -6}, {0, 0, 0});
    for (PrimitiveType type : shapes) {
        GameObject* go = UnlitShape(type, Color::green(), {0, 0, 0});
        for (const Vector3& eye : sides) {
            cam->transform()->SetPosition(eye);
            cam->transform()->LookAt(Vector3::zero());
            Engine::Step();
            EXPECT_TRUE(Near(Centre(), Color::green())) << static_cast<int>(type) << " from " << eye.x << "," << eye.y
                                                        << "," << eye.z << ": " << Describe(Centre());
        }
        DestroyImmediate(go);
    }
}

TEST_F(GLRenderTest, CameraIntoRenderTextureShowsItsViewOnAQuad) {
    // Far away, a second camera looks at a green cube and draws into a texture shown on a quad.
    auto rt = std::make_shared<RenderTexture>(64, 64, 24);
    Camera* side = MakeCamera({100, 0, -5}, {100, 0, 0}, "Untagged");
    side->SetTargetTexture(rt);
    side->SetDepth(-1);
    UnlitShape(PrimitiveType::Cube, Color::green(), {100, 0, 0});
    GameObject* quad = UnlitShape(PrimitiveType::Quad, Color::white(), {0, 0, 0}, "Unlit/Texture");
    quad->transform()->SetLocalScale({4, 4, 1});
    quad->GetComponent<MeshRenderer>()->material()->SetMainTexture(rt);
    MakeCamera({0, 0, -3}, {0, 0, 0});
    Engine::Step();
    EXPECT_TRUE(Near(Centre(), Color::green())) << Describe(Centre());
    // The texture itself holds the side view: green in the middle, sky at its corner.
    EXPECT_TRUE(Near(rt->ReadPixel(32, 32), Color::green()));
    EXPECT_TRUE(Near(rt->ReadPixel(0, 0), kSky));
}

TEST_F(GLRenderTest, AViewOverPartOfTheScreenDrawsItsMeshesWhereItsCameraPutsThemAndNowhereElse) {
    // Behind: a camera over the whole screen that sees only sky. In front: one over the middle
    // quarter, looking at a green wall far wider than its view and a small red cube near its
    // view's right edge, whose triangles cross the view's edges.
    Camera* back = MakeCamera({0, 0, -5}, {0, 0, -10}, "Untagged");
    back->SetDepth(-1);
    Camera* front = MakeCamera({0, 0, -5}, {0, 0, 0});
    front->SetRect(Rect(0.25f, 0.25f, 0.5f, 0.5f));
    front->SetClearFlags(CameraClearFlags::Depth);
    GameObject* wall = UnlitShape(PrimitiveType::Cube, Color::green(), {0, 0, 4});
    wall->transform()->SetLocalScale({60, 60, 1});
    const Vector3 at{3.0f, -0.8f, 0};
    UnlitShape(PrimitiveType::Cube, Color::red(), at)->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    Engine::Step();
    const int w = GLRenderFixture::kWidth, h = GLRenderFixture::kHeight;
    // Around the view the back camera's sky is untouched, right up to the view's edges.
    for (auto [x, y] : {std::pair{2, 2}, {w / 4 - 2, h / 2}, {3 * w / 4 + 1, h / 2}, {w / 2, h / 4 - 2}, {w / 2, 3 * h / 4 + 1}})
        EXPECT_TRUE(Near(Renderer::ReadScreenPixel(x, y), kSky)) << x << "," << y << " " << Describe(Renderer::ReadScreenPixel(x, y));
    // Inside it the wall reaches every edge.
    for (auto [x, y] : {std::pair{w / 4 + 1, h / 2}, {3 * w / 4 - 2, h / 2 + 5}, {w / 2, h / 4 + 1}, {w / 2, 3 * h / 4 - 2}})
        EXPECT_TRUE(Near(Renderer::ReadScreenPixel(x, y), Color::green())) << x << "," << y;
    // The cube stands where the camera's own projection puts it on the screen.
    const Vector3 p = front->WorldToScreenPoint(at);
    ASSERT_GT(p.x, w / 2 + w / 8);
    ASSERT_LT(p.x, 3 * w / 4);
    const Color c = Renderer::ReadScreenPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_TRUE(Near(c, Color::red())) << p.x << "," << p.y << " " << Describe(c);
}

TEST_F(GLRenderTest, ScreenTextureShaderSamplesAtTheFragmentsScreenPosition) {
    // A texture red on its left half, blue on the right, on a small quad left of centre: the quad
    // shows what the texture has at the quad's screen position (red), not its own UV middle.
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetPixel(0, 0, Color::red());
    tex->SetPixel(1, 0, Color::blue());
    tex->SetFilterMode(FilterMode::Point);
    GameObject* quad = UnlitShape(PrimitiveType::Quad, Color::white(), {-1, 0, 0}, "Portal/Screen");
    Material* m = quad->GetComponent<MeshRenderer>()->material();
    m->SetMainTexture(tex);
    m->SetColor(Color::green());
    MakeCamera({0, 0, -5}, {0, 0, 0});
    Engine::Step();
    Camera* cam = Camera::main();
    Vector3 p = cam->WorldToScreenPoint({-1, 0, 0});
    Color c = Renderer::ReadScreenPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_TRUE(Near(c, Color::red())) << Describe(c);
    // With the display masked off the screen shows its flat colour.
    m->SetInt("displayMask", 0);
    Engine::Step();
    c = Renderer::ReadScreenPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_TRUE(Near(c, Color::green())) << Describe(c);
}

TEST_F(GLRenderTest, CameraNeverSamplesItsOwnTarget) {
    auto rt = std::make_shared<RenderTexture>(32, 32, 24);
    Camera* cam = MakeCamera({0, 0, -3}, {0, 0, 0});
    cam->SetTargetTexture(rt);
    GameObject* quad = UnlitShape(PrimitiveType::Quad, Color::white(), {0, 0, 0}, "Unlit/Texture");
    quad->transform()->SetLocalScale({10, 10, 1});
    quad->GetComponent<MeshRenderer>()->material()->SetMainTexture(rt);
    LogCapture log;
    Engine::StepFrames(3);
    EXPECT_EQ(log.Count("draws into", LogLevel::Warning), 1);
    EXPECT_TRUE(Near(rt->ReadPixel(16, 16), Color::black()));
}

TEST_F(GLRenderTest, CullingMaskHidesALayer) {
    struct Case {
        const char* name;
        bool include;
        Color expected;
    } cases[] = {{"layer in mask", true, Color::red()}, {"layer left out", false, kSky}};
    for (const Case& c : cases) {
        Engine::Reset();
        RenderSettings::SetSkyColor(kSky);
        const int layer = 8;
        Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
        cam->SetCullingMask(c.include ? -1 : ~(1 << layer));
        UnlitShape(PrimitiveType::Cube, Color::red(), {0, 0, 0})->SetLayer(layer);
        Engine::Step();
        EXPECT_TRUE(Near(Centre(), c.expected)) << c.name << ": " << Describe(Centre());
    }
}

TEST_F(GLRenderTest, FogMovesFarObjectsTowardTheFogColour) {
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogColor(Color::white());
    RenderSettings::SetFogStartDistance(10);
    RenderSettings::SetFogEndDistance(50);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam->SetFarClipPlane(200);
    struct Case {
        float distance;
    } cases[] = {{5}, {30}, {45}, {80}};
    float previous = -1;
    for (const Case& c : cases) {
        GameObject* cube = UnlitShape(PrimitiveType::Cube, Color::red(), {0, 0, c.distance});
        cube->transform()->SetLocalScale(Vector3::one() * (c.distance * 0.3f));  // fills the centre at any distance
        Engine::Step();
        Color seen = Centre();
        // Fog factor at the cube's near face, which is what the centre pixel shows.
        float d = c.distance - c.distance * 0.15f;
        float f = RenderSettings::FogFactor(d);
        Color expected = Color::Lerp(Color::white(), Color::red(), f);
        EXPECT_TRUE(Near(seen, expected, 0.03f)) << c.distance << ": " << Describe(seen) << " vs " << Describe(expected);
        EXPECT_GT(seen.g, previous) << "fog must grow with distance";
        previous = seen.g;
        DestroyImmediate(cube);
    }
}

TEST_F(GLRenderTest, LitSurfaceFacingTheLightIsBrighterThanOneFacingAway) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::LookRotation({0, 0, 1}));  // shines along +Z
    Light* light = sun->AddComponent<Light>();
    light->SetColor(Color::white());
    RenderSettings::SetAmbientLight(Color(0.1f, 0.1f, 0.1f, 1));
    UnlitShape(PrimitiveType::Cube, Color::white(), {0, 0, 0}, "Standard");
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});  // sees the face the light hits
    Engine::Step();
    Color lit = Centre();
    cam->transform()->SetPosition({0, 0, 5});
    cam->transform()->LookAt(Vector3::zero());
    Engine::Step();
    Color dark = Centre();
    EXPECT_TRUE(Near(lit, Color(1.0f, 1.0f, 1.0f), 0.03f)) << Describe(lit);
    EXPECT_TRUE(Near(dark, Color(0.1f, 0.1f, 0.1f), 0.03f)) << Describe(dark);
}

// A tube seen from inside shows its wall only where the material draws the faces turned away from
// the camera; from outside every mode but Front shows the near side, and Front the far side's inside.
TEST_F(GLRenderTest, CullModeDecidesWhichSidesOfATubeAreSeen) {
    struct Case {
        CullMode cull;
        bool inside;
        bool wallSeen;
    };
    const Case cases[] = {{CullMode::Back, true, false}, {CullMode::Off, true, true}, {CullMode::Front, true, true},
                          {CullMode::Back, false, true}, {CullMode::Off, false, true}, {CullMode::Front, false, true}};
    Camera* cam = MakeCamera({0, 0, 0}, {1, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumToString(c.cull) + (c.inside ? " inside" : " outside"));
        GameObject* tube = UnlitShape(PrimitiveType::Cylinder, Color::green(), {0, 0, 0});
        tube->transform()->SetLocalScale({4, 4, 4});  // 2 in radius, 8 tall
        tube->GetComponent<MeshRenderer>()->material()->SetCullMode(c.cull);
        cam->transform()->SetPosition(c.inside ? Vector3(0, 0, 0) : Vector3(-8, 0, 0));
        cam->transform()->LookAt({c.inside ? 1.0f : 0.0f, 0, 0});
        Engine::Step();
        EXPECT_TRUE(Near(Centre(), c.wallSeen ? Color::green() : kSky)) << Describe(Centre());
        DestroyImmediate(tube);
    }
}

// A two-sided lit quad seen from its back, with the light coming from the camera's side, is lit as
// the side it shows, not as the side turned away.
TEST_F(GLRenderTest, TwoSidedLitSurfaceIsLitOnTheSideTheLightReaches) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::LookRotation({0, 0, -1}));  // shines along -Z
    sun->AddComponent<Light>()->SetColor(Color::white());
    RenderSettings::SetAmbientLight(Color(0.1f, 0.1f, 0.1f, 1));
    GameObject* quad = UnlitShape(PrimitiveType::Quad, Color::white(), {0, 0, 0}, "Standard");  // faces -Z
    quad->transform()->SetLocalScale({3, 3, 1});
    quad->GetComponent<MeshRenderer>()->material()->SetCullMode(CullMode::Off);
    MakeCamera({0, 0, 5}, {0, 0, 0});  // behind it, on the light's side
    Engine::Step();
    EXPECT_TRUE(Near(Centre(), Color(1.0f, 1.0f, 1.0f), 0.03f)) << Describe(Centre());
}

// The sky is a gradient behind everything: an opaque surface hides it, and a transparent one in
// front of it is blended over the sky's colour at that height, not over the clear.
TEST_F(GLRenderTest, SkyGradientShowsAroundOpaqueSurfacesAndThroughTransparentOnes) {
    const Color top(0.9f, 0.2f, 0.1f, 1), bottom(0.1f, 0.2f, 0.9f, 1);
    RenderSettings::SetSkyGradient(top, bottom);
    MakeCamera({0, 0, -5}, {0, 0, 0});
    UnlitShape(PrimitiveType::Cube, Color::green(), {0, 0, 0});
    GameObject* glass = UnlitShape(PrimitiveType::Quad, Color(1, 1, 1, 0.5f), {0, 1.6f, -1}, "Transparent");
    glass->transform()->SetLocalScale({8, 0.4f, 1});
    Engine::Step();
    const int x = 4, high = kHeight - 1 - static_cast<int>(kHeight * 0.1f);
    Color sky = Renderer::ReadScreenPixel(x, 0);
    EXPECT_TRUE(Near(Centre(), Color::green())) << Describe(Centre());
    EXPECT_TRUE(Near(sky, bottom, 0.04f)) << Describe(sky);
    // Where the glass crosses the top of the view: half white over the sky there, reddish.
    int glassRow = -1;
    for (int y = kHeight - 1; y > kHeight / 2 && glassRow < 0; --y) {
        Color c = Renderer::ReadScreenPixel(x, y);
        if (c.g > 0.45f) glassRow = y;
    }
    ASSERT_GE(glassRow, 0) << "the glass is in view";
    Color above = Renderer::ReadScreenPixel(x, std::min(high, glassRow + 6));
    Color through = Renderer::ReadScreenPixel(x, glassRow - 2);
    EXPECT_GT(above.r, above.b) << "the sky high up is the top colour: " << Describe(above);
    EXPECT_TRUE(Near(through, Color(0.5f + 0.5f * above.r, 0.5f + 0.5f * above.g, 0.5f + 0.5f * above.b), 0.08f))
        << Describe(through) << " over " << Describe(above);
}

// Files name the cull mode; the default is left out when written, and an unknown name is an error.
TEST_F(GLRenderTest, MaterialDescriptionsReadAndWriteTheCullMode) {
    MaterialDescription d;
    const Json file = Json::parse(R"({"shader": "Unlit/Color", "cull": "Off"})");
    FieldIO reader = FieldIO::Reader(file, "tunnel");
    d.Serialize(reader);
    EXPECT_TRUE(reader.errors().empty());
    EXPECT_EQ(d.Build()->cullMode(), CullMode::Off);
    Json written;
    FieldIO writer = FieldIO::Writer(written);
    d.Serialize(writer);
    EXPECT_EQ(written.value("cull", ""), "Off");
    MaterialDescription plain;
    Json plainWritten;
    FieldIO plainWriter = FieldIO::Writer(plainWritten);
    plain.Serialize(plainWriter);
    EXPECT_FALSE(plainWritten.contains("cull"));
    EXPECT_EQ(plain.Build()->cullMode(), CullMode::Back);
    MaterialDescription wrong;
    const Json badFile = Json::parse(R"({"cull": "Inside"})");
    FieldIO bad = FieldIO::Reader(badFile, "tunnel");
    wrong.Serialize(bad);
    ASSERT_EQ(bad.errors().size(), 1u);
    EXPECT_NE(bad.errors()[0].find("cull"), std::string::npos) << bad.errors()[0];
}

TEST_F(GLRenderTest, LinesParticlesAndOverlayReachThePicture) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(Color::black());
    GameObject* lineObject = GameObject::Create("Line");
    auto* line = lineObject->AddComponent<LineRenderer>();
    line->SetPositions({{-3, 0, 0}, {3, 0, 0}});
    line->startWidth = line->endWidth = 0.5f;
    line->startColor = line->endColor = Color::yellow();
    // The overlay goes over everything, top-left origin: a red square in the top-left corner.
    Engine::Step();
    EXPECT_TRUE(Near(Centre(), Color::yellow())) << Describe(Centre());

    DestroyImmediate(lineObject);
    Draw::Line({0, -3, 0}, {0, 3, 0}, Color::green(), 1.0f);
    SpriteBatch::Overlay().Draw(nullptr, Rect(0, 0, 10, 10), Rect(0, 0, 1, 1), Color::red());
    Renderer::RenderFrame();  // the overlay was filled after this frame began
    // A one-pixel line on a pixel boundary lands on either neighbouring column.
    bool green = false;
    for (int dx = -1; dx <= 1; ++dx) green |= Near(Renderer::ReadScreenPixel(kWidth / 2 + dx, kHeight / 2), Color::green());
    EXPECT_TRUE(green);
    Color topLeft = Renderer::ReadScreenPixel(2, kHeight - 3);
    EXPECT_TRUE(Near(topLeft, Color::red())) << Describe(topLeft);
    Draw::Clear();

    GameObject* fx = GameObject::Create("Sparks");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->startSpeed = {0, 0};
    ps->startSize = {3, 3};
    ps->shape = ParticleShape::Box;
    ps->boxSize = Vector3::zero();
    ps->rateOverTime = 0;
    ps->bursts = {{0, 1}};
    ps->startColor = {Color::white(), Color::white()};
    Engine::StepFrames(2);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_GT(Centre().r, 0.8f) << Describe(Centre());
}

TEST_F(GLRenderTest, TextDrawsGlyphsWhereTheLayoutPutsThem) {
    MakeCamera({0, 0, -5}, {0, 0, 0})->SetClearFlags(CameraClearFlags::SolidColor);
    Camera::main()->SetBackgroundColor(Color::black());
    auto font = Font::Default(32);
    ASSERT_TRUE(font);
    SpriteBatch::Overlay().DrawText(*font, "H", {20, 20}, Color::white());
    auto quads = font->LayoutText("H", {20, 20});
    ASSERT_EQ(quads.size(), 1u);
    Renderer::RenderFrame();
    // The left stem of the H: a column a couple of pixels inside the glyph box, halfway down.
    const Rect& r = quads[0].rect;
    int x = static_cast<int>(r.x + 3), yTop = static_cast<int>(r.center().y);
    Color stem = Renderer::ReadScreenPixel(x, kHeight - 1 - yTop);
    EXPECT_GT(stem.r, 0.7f) << Describe(stem);
    Color outside = Renderer::ReadScreenPixel(static_cast<int>(r.xMax() + 6), kHeight - 1 - yTop);
    EXPECT_LT(outside.r, 0.1f);
}

// Plain panels between texts share the texts' draws, sampling the white block of the text's atlas:
// the same picture, every pixel, in fewer draws. A panel over a texture without one keeps its own.
TEST_F(GLRenderTest, PlainPanelsShareTheDrawsOfTheTextRoundThem) {
    MakeCamera({0, 0, -5}, {0, 0, 0})->SetClearFlags(CameraClearFlags::SolidColor);
    Camera::main()->SetBackgroundColor(Color::black());
    auto font = Font::Default(16);
    ASSERT_TRUE(font);
    Texture2D plainPicture(2, 2);  // a texture of its own, with no white block
    auto frame = [&](bool joined, std::vector<uint8_t>& pixels) {
        SpriteBatch::SetJoinsRuns(joined);
        SpriteBatch::Overlay().Clear();  // a frame of its own
        SpriteBatch& ui = SpriteBatch::Overlay();
        ui.Draw(nullptr, Rect(4, 4, 150, 30), Rect(0, 0, 1, 1), Color(0.2f, 0.3f, 0.9f, 0.8f));   // panel
        ui.DrawText(*font, "Dunk 42", {8, 10}, Color::white());                                   // text on it
        ui.Draw(Texture2D::white().get(), Rect(6, 40, 60, 20), Rect(0, 0, 1, 1), Color(1, 0.5f, 0, 1));  // button
        ui.DrawText(*font, "Play", {10, 42}, Color::black());                                     // its label
        ui.Draw(nullptr, Rect(80, 40, 70, 20), Rect(0.2f, 0.3f, 0.5f, 0.1f), Color(0, 1, 0, 0.5f));
        ui.Draw(&plainPicture, Rect(80, 70, 20, 20));
        ui.Draw(nullptr, Rect(95, 70, 20, 20), Rect(0, 0, 1, 1), Color(1, 0, 0, 1));  // over the picture
        Renderer::RenderFrame();
        SpriteBatch::SetJoinsRuns(true);
        EXPECT_TRUE(Renderer::ReadScreenPixels(pixels));
        return Renderer::lastFrameStats().spriteDraws;
    };
    std::vector<uint8_t> apart, joined;
    const int drawsApart = frame(false, apart);
    const int drawsJoined = frame(true, joined);
    EXPECT_EQ(drawsApart, 7);
    EXPECT_EQ(drawsJoined, 3) << "panels and texts, the picture, the square over it";
    ASSERT_EQ(apart.size(), joined.size());
    size_t differing = 0;
    for (size_t i = 0; i < apart.size(); ++i) differing += apart[i] != joined[i];
    EXPECT_EQ(differing, 0u);
    // The panels are there: the button's orange below its label, the red square.
    Color button = Renderer::ReadScreenPixel(60, kHeight - 1 - 57);
    EXPECT_GT(button.r, 0.9f) << Describe(button);
    EXPECT_NEAR(button.g, 0.5f, 0.05f) << Describe(button);
    Color square = Renderer::ReadScreenPixel(110, kHeight - 1 - 80);
    EXPECT_GT(square.r, 0.9f) << Describe(square);
    EXPECT_LT(square.g, 0.1f) << Describe(square);
}

// Texts of different fonts and sizes share the interface's glyph texture: overlapping one another
// they are one draw, with the picture every pixel as their own textures gave it.
TEST_F(GLRenderTest, TextsOfEveryFontAndSizeShareOneDraw) {
    MakeCamera({0, 0, -5}, {0, 0, 0})->SetClearFlags(CameraClearFlags::SolidColor);
    Camera::main()->SetBackgroundColor(Color::black());
    const std::string path = std::string(VB_SOURCE_DATA_DIR) + "/fonts/DejaVuSans.ttf";
    auto frame = [&](bool shared, std::vector<uint8_t>& pixels) {
        GlyphAtlas::SetEnabled(shared);
        std::vector<std::shared_ptr<Font>> fonts = {Font::Load(path, 12), Font::Load(path, 24), Font::Load(path, 40)};
        GlyphAtlas::SetEnabled(true);
        for (auto& f : fonts) EXPECT_TRUE(f && f->atlas());
        if (!fonts[0] || !fonts[1] || !fonts[2]) return -1;
        SpriteBatch& ui = SpriteBatch::Overlay();
        ui.Clear();
        // Each text over the one before it: apart, no run can move back past another.
        ui.DrawText(*fonts[2], "Dunk", {10, 10}, Color(1, 0.8f, 0.2f, 1));
        ui.DrawText(*fonts[1], "x2 gold", {20, 30}, Color::white());
        ui.DrawText(*fonts[0], "Level 12", {30, 40}, Color(0.2f, 0.6f, 1, 1));
        ui.Draw(nullptr, Rect(25, 45, 80, 20), Rect(0, 0, 1, 1), Color(0, 0, 0, 0.5f));  // a panel over them
        ui.DrawText(*fonts[2], "42", {40, 44}, Color::white());
        Renderer::RenderFrame();
        EXPECT_TRUE(Renderer::ReadScreenPixels(pixels));
        return Renderer::lastFrameStats().spriteDraws;
    };
    std::vector<uint8_t> own, shared;
    EXPECT_EQ(frame(false, own), 4) << "a run a text, the panel in the one before it";
    EXPECT_EQ(frame(true, shared), 1);
    ASSERT_EQ(own.size(), shared.size());
    size_t differing = 0, lit = 0;
    for (size_t i = 0; i < own.size(); ++i) {
        differing += own[i] != shared[i];
        lit += own[i] > 0 && i % 4 != 3;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(lit, 500u) << "the texts are drawn";
}

// Interface quads wholly under an opaque one drawn after them are not drawn: the same picture, every
// pixel. Under a translucent one, or reaching out of the opaque one, they still are.
TEST_F(GLRenderTest, QuadsUnderAnOpaqueOneAreLeftOutWithThePictureUnchanged) {
    MakeCamera({0, 0, -5}, {0, 0, 0})->SetClearFlags(CameraClearFlags::SolidColor);
    Camera::main()->SetBackgroundColor(Color::black());
    auto font = Font::Default(16);
    ASSERT_TRUE(font);
    Texture2D picture(2, 2);
    picture.SetPixels(std::vector<Color>(4, Color::green()));
    picture.Apply();
    ASSERT_TRUE(picture.opaque());
    Texture2D seeThrough(2, 2);
    seeThrough.SetPixels({Color::green(), Color::green(), Color::green(), Color(0, 1, 0, 0.5f)});
    seeThrough.Apply();
    std::vector<size_t> hidden, shown;
    auto frame = [&](bool skipping, std::vector<uint8_t>& pixels, size_t& drawn) {
        SpriteBatch::SetJoinsRuns(skipping);
        SpriteBatch::Overlay().Clear();
        SpriteBatch& ui = SpriteBatch::Overlay();
        hidden.clear();
        shown.clear();
        auto mark = [&](std::vector<size_t>& into, auto draw) {
            const size_t first = ui.quadCount();
            draw();
            for (size_t i = first; i < ui.quadCount(); ++i) into.push_back(i);
        };
        mark(hidden, [&] { ui.DrawText(*font, "Hidden", {20, 20}, Color::white()); });
        mark(hidden, [&] { ui.Draw(nullptr, Rect(10, 10, 100, 40), Rect(0, 0, 1, 1), Color(0, 0, 1, 0.5f)); });
        mark(hidden, [&] {
            SpriteQuad diamond;
            diamond.corners[0] = {60, 12};
            diamond.corners[1] = {80, 30};
            diamond.corners[2] = {60, 48};
            diamond.corners[3] = {40, 30};
            ui.DrawQuad(nullptr, diamond);
        });
        mark(shown, [&] { ui.Draw(&picture, Rect(120, 10, 20, 20)); });  // reaches out of the cover
        mark(shown, [&] { ui.Draw(&picture, Rect(10, 70, 20, 20)); });  // under the see-through one
        ui.Draw(nullptr, Rect(5, 5, 130, 55), Rect(0, 0, 1, 1), Color(1, 0.5f, 0, 1));  // the opaque cover
        ui.DrawText(*font, "Top", {10, 8}, Color::white());
        ui.Draw(&seeThrough, Rect(0, 65, 60, 30));
        ui.Draw(nullptr, Rect(0, 100, 60, 30), Rect(0, 0, 1, 1), Color(1, 1, 1, 0.99f));
        std::vector<size_t> order = ui.DrawOrder();
        drawn = order.size();
        if (skipping) {
            for (size_t i : hidden) EXPECT_EQ(std::count(order.begin(), order.end(), i), 0) << "quad " << i << " is hidden";
            for (size_t i : shown) EXPECT_EQ(std::count(order.begin(), order.end(), i), 1) << "quad " << i << " shows";
        }
        Renderer::RenderFrame();
        SpriteBatch::SetJoinsRuns(true);
        EXPECT_TRUE(Renderer::ReadScreenPixels(pixels));
    };
    std::vector<uint8_t> all, skipped;
    size_t drawnAll = 0, drawnSkipped = 0;
    frame(false, all, drawnAll);
    frame(true, skipped, drawnSkipped);
    EXPECT_EQ(drawnAll - drawnSkipped, hidden.size());
    ASSERT_EQ(all.size(), skipped.size());
    size_t differing = 0;
    for (size_t i = 0; i < all.size(); ++i) differing += all[i] != skipped[i];
    EXPECT_EQ(differing, 0u);
    Color cover = Renderer::ReadScreenPixel(100, kHeight - 1 - 45);
    EXPECT_GT(cover.r, 0.9f) << Describe(cover);
    EXPECT_NEAR(cover.g, 0.5f, 0.05f) << Describe(cover);
}

TEST_F(GLRenderTest, CaptureWritesThePictureAsPng) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    UnlitShape(PrimitiveType::Cube, Color::red(), {0, 0, 0});
    Engine::Step();
    std::string path = testing::TempDir() + "velbrook_capture_test.png";
    ASSERT_TRUE(Renderer::CaptureToPng(path));
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load_thread(0);
    uint8_t* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    const uint8_t* mid = px + ((h / 2) * w + w / 2) * 4;
    const uint8_t* top = px + 0;  // the PNG's first row is the top of the screen: sky
    EXPECT_GT(mid[0], 240);
    EXPECT_LT(mid[2], 15);
    EXPECT_NEAR(top[2], 204, 3);
    stbi_image_free(px);
    std::remove(path.c_str());
}

// The game asks a Mesa driver to carry out the context's calls on a thread of its own, unless the
// player chose otherwise in the environment. Mesa names that thread after the program, then ":gl0".
TEST_F(GLRenderTest, AMesaDriverCarriesOutTheContextsCallsOnAThreadOfItsOwn) {
    auto* gl = dynamic_cast<GLBackend*>(&Renderer::backend());
    ASSERT_NE(gl, nullptr);
    if (gl->description().find("Mesa") == std::string::npos) GTEST_SKIP() << "not a Mesa driver: " << gl->description();
    const char* asked = std::getenv("mesa_glthread");
    ASSERT_NE(asked, nullptr) << "the game did not ask for the driver's thread";
    if (std::string(asked) != "true") GTEST_SKIP() << "mesa_glthread=" << asked << " was set before the game started";
    EXPECT_GT(GLBackend::DriverThreadId(), 0) << "no thread of the driver's own";
}

}  // namespace
}  // namespace vb::test
