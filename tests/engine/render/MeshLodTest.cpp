#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace vb::test {
namespace {

// Which version of a sphere a camera draws, by the draw lists alone.
class MeshLodChoiceTest : public NullRenderFixture {
protected:
    void SetUp() override {
        NullRenderFixture::SetUp();
        Renderer::SetDrawListsWithoutPixels(true);
        camera = MakeCamera({0, 0, 0}, {0, 0, 1});
        sphere = Primitive::Create(PrimitiveType::Sphere);
    }
    const RenderStats& DrawnAt(float distance) {
        sphere->transform()->SetPosition({0, 0, distance});
        Engine::Step();
        return Renderer::lastFrameStats();
    }
    Camera* camera = nullptr;
    GameObject* sphere = nullptr;
};

TEST_F(MeshLodChoiceTest, AFarSphereIsDrawnCoarserButNeverMoreThanAPixelFromItsShape) {
    const std::shared_ptr<Mesh>& mesh = Mesh::GetPrimitive(PrimitiveType::Sphere);
    const int whole = static_cast<int>(mesh->triangles().size() / 3);
    ASSERT_FALSE(mesh->lods().empty());
    int before = whole + 1;
    for (float distance : {1.5f, 5.0f, 15.0f, 40.0f, 120.0f, 400.0f}) {
        SCOPED_TRACE(distance);
        const int triangles = DrawnAt(distance).triangles;
        EXPECT_LE(triangles, before);  // never finer farther off
        before = triangles;
        // The version drawn departs from the sphere by under a pixel where the sphere's bounds come
        // nearest: measured on the screen, two points that far apart across the view.
        float departure = 0;
        for (const Mesh::Lod& lod : mesh->lods())
            if (static_cast<int>(lod.mesh->triangles().size() / 3) == triangles) departure = lod.departure;
        const float nearest = distance - mesh->bounds().extents().magnitude();
        const Vector3 a = camera->WorldToScreenPoint({0, 0, nearest}), b = camera->WorldToScreenPoint({departure, 0, nearest});
        EXPECT_LE(std::fabs(b.x - a.x), 1.0f + 1e-3f);
    }
    EXPECT_EQ(DrawnAt(1.5f).triangles, whole);
    EXPECT_EQ(DrawnAt(1.5f).coarser, 0);
    EXPECT_EQ(DrawnAt(400).triangles, static_cast<int>(mesh->lods().back().mesh->triangles().size() / 3));
    EXPECT_EQ(DrawnAt(400).coarser, 1);
    // With no error allowed every mesh is drawn whole.
    Renderer::SetLodPixelError(0);
    EXPECT_EQ(DrawnAt(400).triangles, whole);
}

TEST_F(MeshLodChoiceTest, BoundsRoundTheCameraTakeOnlyAVersionThatDepartsNowhere) {
    // The camera inside a large sphere: drawn whole, however coarse it might look from outside.
    sphere->transform()->SetLocalScale({50, 50, 50});
    EXPECT_EQ(DrawnAt(0).triangles, static_cast<int>(Mesh::GetPrimitive(PrimitiveType::Sphere)->triangles().size() / 3));
    // A floor under the camera is flat: two triangles show all of it.
    sphere->SetActive(false);
    GameObject* floor = Primitive::Create(PrimitiveType::Plane);
    floor->transform()->SetPosition({0, -1, 0});
    Engine::Step();
    EXPECT_EQ(Renderer::lastFrameStats().triangles, 2);
    EXPECT_EQ(Renderer::lastFrameStats().coarser, 1);
}

class MeshLodPictureTest : public GLRenderFixture {};

TEST_F(MeshLodPictureTest, ACoarserSphereChangesThePictureOnlyAtItsOutline) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 1});
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::black());
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({30, -40, 0});
    sun->AddComponent<Light>();
    GameObject* sphere = Primitive::Create(PrimitiveType::Sphere);
    sphere->transform()->SetPosition({0, 0, 30});
    sphere->transform()->SetLocalScale({10, 10, 10});
    auto material = std::make_shared<Material>("Standard");
    material->SetColor({0.9f, 0.5f, 0.3f, 1});
    sphere->GetComponent<MeshRenderer>()->SetMaterial(material);

    auto picture = [](float allowed, int& coarser) {
        Renderer::SetLodPixelError(allowed);
        Engine::Step();
        coarser = Renderer::lastFrameStats().coarser;
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(Renderer::ReadScreenPixels(rgba));
        return rgba;
    };
    int coarser = 0;
    const std::vector<uint8_t> whole = picture(0, coarser);
    ASSERT_EQ(coarser, 0);
    const std::vector<uint8_t> drawn = picture(1, coarser);
    ASSERT_EQ(coarser, 1);
    ASSERT_EQ(whole.size(), drawn.size());

    const int w = kWidth, h = kHeight;
    auto covered = [&](int x, int y) {
        const uint8_t* p = &whole[static_cast<size_t>(y * w + x) * 4];
        return p[0] + p[1] + p[2] > 0;
    };
    int coveredPixels = 0, outlineChanges = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (covered(x, y)) ++coveredPixels;
            int diff = 0;
            for (int c = 0; c < 3; ++c) {
                const size_t i = static_cast<size_t>(y * w + x) * 4 + c;
                diff = std::max(diff, std::abs(whole[i] - drawn[i]));
            }
            // On the outline: the whole sphere's picture changes from covered to not within a pixel.
            bool outline = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && covered(nx, ny) != covered(x, y)) outline = true;
                }
            if (outline) {
                if (diff > 8) ++outlineChanges;
            } else {
                ASSERT_LE(diff, 8) << "at " << x << ", " << y << " inside the outline";
            }
        }
    EXPECT_GT(coveredPixels, 500);  // the sphere fills a good part of the picture
    EXPECT_LT(outlineChanges, coveredPixels / 10);
}

}  // namespace
}  // namespace vb::test
