#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShadowFrustum.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace vb::test {
namespace {

const Color kAmbient{0.2f, 0.2f, 0.2f, 1};

Light* MakeSun(const Vector3& direction, LightShadows shadows, float strength) {
    GameObject* go = GameObject::Create("Sun");
    go->transform()->SetRotation(Quaternion::LookRotation(direction));
    Light* sun = go->AddComponent<Light>();
    sun->SetColor(Color::white());
    sun->SetShadows(shadows);
    sun->SetShadowStrength(strength);
    return sun;
}

GameObject* Shape(PrimitiveType type, const Vector3& at, const char* shader = "Standard") {
    GameObject* go = Primitive::Create(type);
    go->GetComponent<MeshRenderer>()->SetMaterial(std::make_shared<Material>(shader));
    go->transform()->SetPosition(at);
    return go;
}

Color PixelAt(const Camera& camera, const Vector3& world) {
    Vector3 p = camera.WorldToScreenPoint(world);
    return Renderer::ReadScreenPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

class ShadowGLTest : public GLRenderFixture {
protected:
    void SetUp() override {
        GLRenderFixture::SetUp();
        RenderSettings::SetAmbientLight(kAmbient);
        RenderSettings::SetSkyColor(Color::black());
    }
};

// A cube floating above a plane, the sun 45 degrees up: the cube's shadow centre lies 2 units along
// +X of the spot under it. The shadow takes strength x the direct light away and nothing else.
TEST_F(ShadowGLTest, ShadowTakesStrengthTimesTheDirectLight) {
    struct Case {
        const char* name;
        LightShadows shadows;
        float strength;
        bool cubeCasts, planeReceives;
        bool darkens;
    };
    const Case cases[] = {
        {"hard, full", LightShadows::Hard, 1.0f, true, true, true},
        {"soft, 0.6", LightShadows::Soft, 0.6f, true, true, true},
        {"hard, strength 0", LightShadows::Hard, 0.0f, true, true, false},
        {"no shadows", LightShadows::None, 1.0f, true, true, false},
        {"cube casts none", LightShadows::Hard, 1.0f, false, true, false},
        {"plane receives none", LightShadows::Hard, 1.0f, true, false, false},
    };
    const Vector3 lightDir = Vector3(1, -1, 0).normalized();
    const float direct = Vector3::Dot(Vector3::up(), -lightDir);  // the plane's diffuse term
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        RenderSettings::SetAmbientLight(kAmbient);
        RenderSettings::SetSkyColor(Color::black());
        MakeSun(lightDir, c.shadows, c.strength);
        GameObject* plane = Shape(PrimitiveType::Plane, {0, 0, 0});
        plane->GetComponent<MeshRenderer>()->SetReceiveShadows(c.planeReceives);
        GameObject* cube = Shape(PrimitiveType::Cube, {0, 2, 0});
        cube->GetComponent<MeshRenderer>()->SetCastShadows(c.cubeCasts);
        Camera* cam = MakeCamera({0, 9, -7}, {0, 0, 0});
        Engine::Step();
        Color shadowed = PixelAt(*cam, {2, 0, 0}), lit = PixelAt(*cam, {-2, 0, 0});
        float expectedLit = kAmbient.r + direct;
        EXPECT_NEAR(lit.r, expectedLit, 0.03f) << Describe(lit);
        float expectedShadowed = c.darkens ? expectedLit - c.strength * direct : expectedLit;
        EXPECT_NEAR(shadowed.r, expectedShadowed, 0.03f) << Describe(shadowed) << " lit " << Describe(lit);
        EXPECT_EQ(Renderer::lastFrameStats().shadowMaps, c.shadows == LightShadows::None ? 0 : 1);
    }
}

// A cube resting on the plane: its shadow starts at its foot (not pushed off by the depth bias) and
// ends where its top edge throws it.
TEST_F(ShadowGLTest, ShadowStartsAtTheFootOfItsCaster) {
    const Vector3 lightDir = Vector3(1, -1, 0).normalized();
    MakeSun(lightDir, LightShadows::Hard, 1.0f);
    Shape(PrimitiveType::Plane, {0, 0, 0});
    Shape(PrimitiveType::Cube, {0, 0.5f, 0});
    Camera* cam = MakeCamera({0, 9, -7}, {0, 0, 0});
    Engine::Step();
    float litValue = kAmbient.r + Vector3::Dot(Vector3::up(), -lightDir);
    Color nearFoot = PixelAt(*cam, {0.7f, 0, 0}), beyondEnd = PixelAt(*cam, {1.8f, 0, 0});
    EXPECT_NEAR(nearFoot.r, kAmbient.r, 0.03f) << Describe(nearFoot);
    EXPECT_NEAR(beyondEnd.r, litValue, 0.03f) << Describe(beyondEnd);
}

// A wide plane shadowing nothing but itself stays one flat colour under the sun at any height:
// no speckled self-shadowing.
TEST_F(ShadowGLTest, LitPlaneFacingTheSunHasNoAcne) {
    struct Case {
        float elevation;
        LightShadows shadows;
    };
    const Case cases[] = {{80, LightShadows::Hard}, {45, LightShadows::Hard}, {25, LightShadows::Hard},
                          {25, LightShadows::Soft}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.elevation) + (c.shadows == LightShadows::Soft ? " soft" : " hard"));
        Engine::Reset();
        RenderSettings::SetAmbientLight(kAmbient);
        float e = c.elevation * 3.14159265f / 180.0f;
        Vector3 dir = Vector3(std::cos(e) * 0.5f, -std::sin(e), std::cos(e) * 0.866f).normalized();
        MakeSun(dir, c.shadows, 1.0f)->SetIntensity(0.7f);  // never saturating
        Shape(PrimitiveType::Plane, {0, 0, 0})->transform()->SetLocalScale({6, 1, 6});
        MakeCamera({0, 6, -10}, {0, 0, 0});
        Engine::Step();
        std::vector<uint8_t> px;
        ASSERT_TRUE(Renderer::ReadScreenPixels(px));
        int lo = 255, hi = 0;
        for (int y = 4; y < 50; ++y)
            for (int x = 10; x < kWidth - 10; ++x) {
                int r = px[(static_cast<size_t>(y) * kWidth + x) * 4];
                lo = std::min(lo, r);
                hi = std::max(hi, r);
            }
        float expected = kAmbient.r + 0.7f * std::sin(e);
        EXPECT_LE(hi - lo, 2) << "darkest " << lo << ", brightest " << hi;
        EXPECT_NEAR(lo / 255.0f, expected, 0.03f);
    }
}

// A sphere drawn from a coarse version lies inside the whole sphere, which is what casts the shadow:
// its lit side is still lit, as it is with no shadows at all.
TEST_F(ShadowGLTest, ASphereDrawnCoarserIsNotShadowedByItsWholeSelf) {
    Renderer::SetLodPixelError(50);  // the coarsest version, its facets sagging far inside
    const Vector3 dir = Vector3(0.3f, -0.6f, 0.75f).normalized();
    Light* sun = MakeSun(dir, LightShadows::Hard, 1.0f);
    sun->SetIntensity(0.7f);
    Shape(PrimitiveType::Sphere, {0, 0, 0})->transform()->SetLocalScale({4, 4, 4});
    MakeCamera({0, 1, -12}, {0, 0, 0});
    auto picture = [&](LightShadows shadows) {
        sun->SetShadows(shadows);
        Engine::Step();
        EXPECT_EQ(Renderer::lastFrameStats().coarser, 1);
        std::vector<uint8_t> px;
        EXPECT_TRUE(Renderer::ReadScreenPixels(px));
        return px;
    };
    const std::vector<uint8_t> unshadowed = picture(LightShadows::None), shadowed = picture(LightShadows::Hard);
    ASSERT_EQ(unshadowed.size(), shadowed.size());
    int lit = 0, darkened = 0;
    for (size_t i = 0; i < unshadowed.size(); i += 4) {
        if (unshadowed[i] < (kAmbient.r + 0.35f) * 255) continue;  // facing away from the sun, or the sky
        ++lit;
        if (shadowed[i] + 3 < unshadowed[i]) ++darkened;
    }
    EXPECT_GT(lit, 500);
    EXPECT_EQ(darkened, 0) << "of " << lit << " lit pixels";
}

// A camera drawing into a texture sees the same shadows as the main camera.
TEST_F(ShadowGLTest, RenderTextureCamerasUseTheFramesShadowMap) {
    const Vector3 lightDir = Vector3(1, -1, 0).normalized();
    MakeSun(lightDir, LightShadows::Hard, 1.0f);
    Shape(PrimitiveType::Plane, {0, 0, 0});
    Shape(PrimitiveType::Cube, {0, 2, 0});
    MakeCamera({0, 9, -7}, {0, 0, 0});
    auto rt = std::make_shared<RenderTexture>(kWidth, kHeight, 24);
    Camera* side = MakeCamera({0, 9, -7}, {0, 0, 0}, "Untagged");
    side->SetTargetTexture(rt);
    side->SetDepth(-1);
    Engine::Step();
    EXPECT_EQ(Renderer::lastFrameStats().shadowMaps, 1);
    Vector3 p = side->WorldToScreenPoint({2, 0, 0});
    std::vector<uint8_t> px;
    ASSERT_TRUE(Renderer::backend().ReadPixels(rt.get(), static_cast<int>(p.x), static_cast<int>(p.y), 1, 1, px));
    EXPECT_NEAR(px[0] / 255.0f, kAmbient.r, 0.03f);
}

// The shadow map is fitted and its casters chosen without pixels when the draw lists are asked for.
class ShadowHeadlessTest : public NullRenderFixture {
protected:
    void SetUp() override {
        NullRenderFixture::SetUp();
        Renderer::SetDrawListsWithoutPixels(true);
    }
};

// Only opaque lit surfaces near the view cast; the map is drawn once a frame, and only with shadows on.
TEST_F(ShadowHeadlessTest, OnlyOpaqueLitCastersNearTheViewAreDrawnIntoTheMap) {
    Renderer::SetInstancing(false);  // each caster its own draw, to count them
    const Vector3 light = Vector3(0.3f, -1, 0.2f).normalized();
    Light* sun = MakeSun(light, LightShadows::Soft, 1.0f);
    Camera* cam = MakeCamera({0, 5, -10}, {0, 0, 0});
    Shape(PrimitiveType::Cube, {0, 1, 0});                                   // casts
    // Out of sight, high up, throwing its shadow onto the ground in view: casts.
    const Vector3 above = Vector3(0, 0, 5) - light * 15;
    // Behind the camera, its shadow falling behind it too: within the map, but never seen.
    const Vector3 behind{0, 4, -12};
    ShadowFrustum box = ShadowFrustum::Fit(*cam, light, RenderSettings::shadowDistance(), 2048);
    Vector3 seenAbove = cam->WorldToViewportPoint(above);
    ASSERT_TRUE(seenAbove.y > 1 && cam->WorldToViewportPoint({0, 0, 5}).y < 1);
    ASSERT_TRUE(box.AddCaster(Bounds(behind, Vector3::one())) && cam->WorldToViewportPoint(behind).z < 0);
    Shape(PrimitiveType::Cube, above);
    Shape(PrimitiveType::Cube, behind);
    Shape(PrimitiveType::Cube, {1, 1, 0}, "Unlit/Color");                     // unlit
    Shape(PrimitiveType::Cube, {2, 1, 0}, "Transparent");                     // see-through
    Shape(PrimitiveType::Cube, {3, 1, 0})->GetComponent<MeshRenderer>()->SetCastShadows(false);
    Shape(PrimitiveType::Cube, {400, 1, 0});                                  // far outside the map
    Shape(PrimitiveType::Cube, {-3, 1, 0})->SetActive(false);
    auto rt = std::make_shared<RenderTexture>(64, 64, 24);
    Camera* portal = MakeCamera({0, 5, 10}, {0, 0, 0}, "Untagged");
    portal->SetTargetTexture(rt);
    Engine::Step();
    EXPECT_EQ(Renderer::lastFrameStats().shadowMaps, 1);
    EXPECT_EQ(Renderer::lastFrameStats().shadowCasters, 2);
    sun->SetShadows(LightShadows::None);
    Engine::Step();
    EXPECT_EQ(Renderer::lastFrameStats().shadowMaps, 0);
    EXPECT_EQ(Renderer::lastFrameStats().shadowCasters, 0);
}

// Casters go into the map from the coarsest version of their mesh that stays within a fifth of a
// texel of the shape: a limb-sized ball from a coarse one, a large ball whole, a plane from its two
// triangles even when nothing coarser is allowed; and every one whole when asked.
TEST_F(ShadowHeadlessTest, CastersTakeCoarserVersionsOnlyWithinAFifthOfATexel) {
    Renderer::SetInstancing(false);  // each caster its own draw, to count them
    MakeSun(Vector3(0.3f, -1, 0.2f).normalized(), LightShadows::Hard, 1.0f);
    MakeCamera({0, 5, -10}, {0, 0, 0});
    Shape(PrimitiveType::Sphere, {-1, 1, 0})->transform()->SetLocalScale({0.15f, 0.15f, 0.15f});
    Shape(PrimitiveType::Sphere, {2, 3, 0})->transform()->SetLocalScale({4, 4, 4});
    Shape(PrimitiveType::Plane, {0, 0, 0});
    const auto triangles = [](PrimitiveType type) {
        return static_cast<int>(Mesh::GetPrimitive(type)->GetIndices(0).size() / 3);
    };
    const int ball = triangles(PrimitiveType::Sphere), plane = triangles(PrimitiveType::Plane);
    struct Case {
        float texels;
        int coarser;
        bool smallBallCoarse;
    } cases[] = {{-1, 0, false}, {0, 1, false}, {Renderer::shadowLodTexels(), 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texels);
        Renderer::SetShadowLodTexels(c.texels);
        Engine::Step();
        const RenderStats& stats = Renderer::lastFrameStats();
        EXPECT_EQ(stats.shadowCasters, 3);
        EXPECT_EQ(stats.coarserCasters, c.coarser);
        const int whole = 2 * ball + (c.texels < 0 ? plane : 2);
        if (c.smallBallCoarse) {
            EXPECT_LT(stats.casterTriangles, whole - ball / 2) << "the small ball from a version of under half the triangles";
            EXPECT_GT(stats.casterTriangles, ball) << "the large ball whole";
        } else {
            EXPECT_EQ(stats.casterTriangles, whole);
        }
    }
}

// The map box moves with the camera in whole texels (a fixed point keeps its place within its texel,
// so edges do not shimmer), keeps its size as the camera turns, and holds the whole view out to the
// shadow distance.
TEST_F(ShadowHeadlessTest, MapBoxMovesInWholeTexelsAndHoldsTheView) {
    const int res = 1024;
    const float distance = 30;
    const Vector3 light = Vector3(0.4f, -1, 0.3f).normalized();
    Camera* cam = MakeCamera({0, 6, -12}, {0, 0, 0});
    const Vector3 fixedPoint{1.234f, 0.5f, 2.345f};
    auto texelOf = [&](const ShadowFrustum& f) {
        Vector4 c = f.viewProjection() * Vector4(fixedPoint, 1);
        return Vector2((c.x * 0.5f + 0.5f) * res, (c.y * 0.5f + 0.5f) * res);
    };
    auto frac = [](float v) { return v - std::floor(v); };
    ShadowFrustum first = ShadowFrustum::Fit(*cam, light, distance, res);
    Vector2 base = texelOf(first);
    struct Move {
        Vector3 position;
        Vector3 lookAt;
    };
    const Move moves[] = {{{0.0137f, 6, -12}, {0, 0, 0}},
                          {{0.5f, 6.21f, -12.3f}, {0.2f, 0, 0.1f}},
                          {{-3.3f, 4, -4.77f}, {5, 1, 9}},
                          {{8, 2, 3}, {-6, 0, 1}}};
    for (const Move& m : moves) {
        cam->transform()->SetPosition(m.position);
        cam->transform()->LookAt(m.lookAt);
        ShadowFrustum f = ShadowFrustum::Fit(*cam, light, distance, res);
        Vector2 t = texelOf(f);
        EXPECT_NEAR(frac(t.x - base.x + 0.5f), 0.5f, 0.02f);
        EXPECT_NEAR(frac(t.y - base.y + 0.5f), 0.5f, 0.02f);
        EXPECT_FLOAT_EQ(f.halfSize, first.halfSize);
        for (float depth : {cam->nearClipPlane(), distance})
            for (Vector2 v : {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 0.5f)}) {
                Vector4 c = f.viewProjection() * Vector4(cam->ViewportToWorldPoint({v.x, v.y, depth}), 1);
                EXPECT_LE(std::fabs(c.x), 1.0f + 1e-4f);
                EXPECT_LE(std::fabs(c.y), 1.0f + 1e-4f);
                EXPECT_LE(std::fabs(c.z), 1.0f + 1e-4f);
            }
    }
    // A caster up the light's way beyond the box stretches the box's depth back to hold it.
    ShadowFrustum f = ShadowFrustum::Fit(*cam, light, distance, res);
    Vector3 high = cam->ViewportToWorldPoint({0.5f, 0.5f, 10}) - light * (f.halfSize * 3);
    EXPECT_TRUE(f.AddCaster(Bounds(high, Vector3::one())));
    EXPECT_GE((f.viewProjection() * Vector4(high, 1)).z, -1.0f);
    EXPECT_FALSE(f.AddCaster(Bounds(high + f.right * (f.halfSize * 3), Vector3::one())));
}

// The map is sized from the view and the quality level, within the settings' map.
TEST_F(ShadowHeadlessTest, MapSizeFollowsTheViewAndTheQualityLevel) {
    struct Case {
        int width, height, quality, settingsMap, expected;
    };
    const Case cases[] = {
        {540, 960, 2, 2048, 1024},   {720, 1280, 2, 2048, 2048}, {1080, 1920, 2, 2048, 2048},
        {1080, 1920, 2, 1024, 1024}, {160, 120, 2, 2048, 1024},  {1440, 2560, 0, 4096, 2048},
        {1440, 2560, 2, 4096, 4096},
    };
    Camera* cam = MakeCamera({0, 5, -10}, {0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " quality " + std::to_string(c.quality));
        Screen::SetSize(c.width, c.height);
        QualitySettings::SetQualityLevel(c.quality);
        RenderSettings::SetShadowResolution(c.settingsMap);
        EXPECT_EQ(Renderer::ShadowMapSize(*cam), c.expected);
    }
    QualitySettings::Reload();
}

// Shadow settings survive saving and copying; shadows are saved by name.
TEST_F(ShadowHeadlessTest, ShadowSettingsAreSavedAndCopied) {
    Light* sun = MakeSun(Vector3(0.1f, -1, 0), LightShadows::Soft, 0.3f);
    Json saved;
    FieldIO writer = FieldIO::Writer(saved);
    sun->Serialize(writer);
    EXPECT_EQ(saved["shadows"], "Soft");
    GameObject* box = Shape(PrimitiveType::Cube, {0, 0, 0});
    box->GetComponent<MeshRenderer>()->SetCastShadows(false);
    box->AddComponent<Light>()->SetShadows(LightShadows::Hard);
    GameObject* copy = Instantiate(box);
    EXPECT_FALSE(copy->GetComponent<MeshRenderer>()->castShadows());
    EXPECT_TRUE(copy->GetComponent<MeshRenderer>()->receiveShadows());
    EXPECT_EQ(copy->GetComponent<Light>()->shadows(), LightShadows::Hard);
    Light* fresh = GameObject::Create("Fresh")->AddComponent<Light>();
    EXPECT_EQ(fresh->shadows(), LightShadows::None);
    EXPECT_FLOAT_EQ(fresh->shadowStrength(), 1.0f);
    FieldIO reader = FieldIO::Reader(saved, "sun");
    fresh->Serialize(reader);
    EXPECT_EQ(fresh->shadows(), LightShadows::Soft);
    EXPECT_FLOAT_EQ(fresh->shadowStrength(), 0.3f);
    fresh->SetShadowStrength(1.7f);
    EXPECT_FLOAT_EQ(fresh->shadowStrength(), 1.0f);
}

}  // namespace
}  // namespace vb::test
