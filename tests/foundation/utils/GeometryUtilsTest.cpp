/*
 * Tests the small helpers for geometry, lists, object hierarchies, line drawing and CSV output.
 * Tests that create game objects use HierarchyUtilsTest for a running engine, while the pure
 * calculations are plain tests. The drawer and the application options are shared by the whole
 * process, so the tests that change them set them again before they end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "foundation/utils/Common.h"
#include "foundation/utils/CsvReadWrite.h"
#include "foundation/utils/DrawUtils.h"
#include "foundation/utils/ListExtensions.h"
#include "foundation/utils/SimpleRotate.h"
#include "foundation/utils/SphericalCoordinates.h"
#include "foundation/utils/TransformDeepChildExtension.h"
#include "foundation/utils/TransformUtils.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

constexpr float kPi = vb::Mathf::PI;

// Polar is the angle of z over x, and elevation the angle above the xz plane. The table goes
// through the signs of x and z, because atan alone cannot tell opposite quadrants apart.
TEST(SphericalCoordinatesTest, CartesianToSphericalCases) {
    struct Case {
        vb::Vector3 in;
        float radius, polar, elevation;
    };
    std::vector<Case> cases = {
        // x = 0 is taken as the smallest positive float: atan(0) = 0 is raised by 2 pi.
        {{0, 1, 0}, 1, 2 * kPi, kPi / 2},
        // atan(1 / -1) = -pi/4, raised by 2 pi and by a further pi for the negative x.
        {{-1, 0, 1}, std::sqrt(2.0f), -kPi / 4 + 2 * kPi + kPi, 0},
        // A positive angle is kept as it is.
        {{1, 0, 1}, std::sqrt(2.0f), kPi / 4, 0},
        // x > 0, z < 0: -pi/4 + 2 pi.
        {{1, 0, -1}, std::sqrt(2.0f), -kPi / 4 + 2 * kPi, 0},
        // x = 0 with z > 0: atan of a huge positive number is pi/2.
        {{0, 0, 2}, 2, kPi / 2, 0},
    };
    for (const Case& c : cases) {
        SphericalCoordinates s = SphericalCoordinates::CartesianToSpherical(c.in);
        EXPECT_NEAR(s.radius, c.radius, 1e-5f) << c.in.x << "," << c.in.y << "," << c.in.z;
        EXPECT_NEAR(s.polar, c.polar, 1e-5f) << c.in.x << "," << c.in.y << "," << c.in.z;
        EXPECT_NEAR(s.elevation, c.elevation, 1e-5f) << c.in.x << "," << c.in.y << "," << c.in.z;
        float r, p, e;
        SphericalCoordinates::CartesianToSpherical(c.in, r, p, e);
        // The overload with output parameters must give exactly the same angle, so no tolerance is
        // used.
        EXPECT_EQ(p, s.polar);
    }
}

TEST(SphericalCoordinatesTest, ToCartesianInvertsTheConversion) {
    // The vectors cover z below zero, x and y below zero, and zero elevation. An angle beyond a
    // full turn does no harm on the way back: for (-1, 0, 1) it is 11 pi / 4, which has the same
    // sine and cosine as 3 pi / 4, so x comes out negative and z positive.
    for (vb::Vector3 v : {vb::Vector3{3, 2, -1}, vb::Vector3{-2, -1, 4}, vb::Vector3{0.5f, 0, 0.5f}}) {
        vb::Vector3 back = SphericalCoordinates::CartesianToSpherical(v).ToCartesian();
        EXPECT_NEAR(back.x, v.x, 1e-4f);
        EXPECT_NEAR(back.y, v.y, 1e-4f);
        EXPECT_NEAR(back.z, v.z, 1e-4f);
    }
}

TEST(ListExtensionsTest, ShuffleOfEmptyAndOneItemListsLeavesThemAlone) {
    // The empty list is the edge case for a loop that counts down from size - 1, which wraps
    // around when the size is unsigned.
    std::vector<int> empty;
    ListExtensions::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<std::string> one{"only"};
    ListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<std::string>{"only"});
}

TEST(ListExtensionsTest, ShuffleIsAPermutationThatReachesEveryOrder) {
    // The fixed seed makes each run produce the same shuffles, so the test cannot fail by chance
    // now and then.
    vb::RandomGenerator random(7);
    std::set<std::vector<int>> seen;
    // With six orders, 300 shuffles give about 50 of each when the spread is even, far more than
    // needed to see them all.
    for (int i = 0; i < 300; ++i) {
        std::vector<int> list{1, 2, 3};
        ListExtensions::Shuffle(list, random);
        // Sorting a copy shows that no item was lost or doubled, and leaves the shuffled order
        // intact for the set.
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        seen.insert(list);
    }
    // A swap range that left out the last index (or the item itself) would miss some of the six.
    EXPECT_EQ(seen.size(), 6u);
}

class HierarchyUtilsTest : public vb::test::EngineFixture {};

TEST_F(HierarchyUtilsTest, FindDeepChildIsBreadthFirstAndTestsTheNodeItself) {
    // root
    //   a        (inactive)
    //     target (deep)
    //   b
    //     x
    //   target   (shallow, later in child order than a)
    auto* root = vb::GameObject::Create("root");
    // The order of the SetParent calls sets the child order under root: a, b, then the shallow
    // target.
    auto* a = vb::GameObject::Create("a");
    a->transform()->SetParent(root->transform());
    a->SetActive(false);
    auto* deep = vb::GameObject::Create("target");
    deep->transform()->SetParent(a->transform());
    auto* b = vb::GameObject::Create("b");
    b->transform()->SetParent(root->transform());
    auto* x = vb::GameObject::Create("x");
    x->transform()->SetParent(b->transform());
    auto* shallow = vb::GameObject::Create("target");
    shallow->transform()->SetParent(root->transform());

    vb::LogCapture log;
    // A depth-first search would enter a first and return the deep target.
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(root->transform(), "target"), shallow->transform());
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(root->transform(), "root"), root->transform());
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(root->transform(), "x"), x->transform());
    // Starting from the inactive node still finds its child, so being inactive does not hide a
    // branch.
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(a->transform(), "target"), deep->transform());
    // The capture began before the four lookups, so this shows that a hit logs no error.
    EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 0);
    // Names are compared with case. A miss returns null and logs one error.
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(root->transform(), "Target"), nullptr);
    EXPECT_EQ(log.Count("No object found from FindDeepChild", vb::LogLevel::Error), 1);
}

TEST_F(HierarchyUtilsTest, SetLayerReachesInactiveDescendantsAndDestroyAllChildrenWaitsForTheFrameEnd) {
    auto* root = vb::GameObject::Create("root");
    auto* child = vb::GameObject::Create("child");
    child->transform()->SetParent(root->transform());
    child->SetActive(false);
    auto* grandchild = vb::GameObject::Create("grandchild");
    grandchild->transform()->SetParent(child->transform());
    Common::SetLayerRecursively(root, 9);
    EXPECT_EQ(root->layer(), 9);
    EXPECT_EQ(grandchild->layer(), 9);

    vb::GameObject::Create("second")->transform()->SetParent(root->transform());
    TransformUtils::DestoryAllChildren(root->transform());
    // Both children, the inactive one included, are still attached right after the call; they are
    // gone after the next step.
    EXPECT_EQ(root->transform()->childCount(), 2);
    vb::Engine::Step();
    EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(HierarchyUtilsTest, SimpleRotateTurnsByTheStepTime) {
    auto* go = vb::GameObject::Create("spinner");
    auto* spin = go->AddComponent<SimpleRotate>();
    // Degrees per second around each axis, so this is a quarter turn per second about y.
    spin->rotateVector = {0, 90, 0};
    vb::Engine::StepFrames(30);  // half a second of physics steps at 0.02 s
    float y = go->transform()->eulerAngles().y;
    // The number of physics steps is taken from the clock instead of being assumed. Half a second
    // would be 25 steps, and 25 * 0.02 * 90 gives 45 degrees.
    float steps = std::round(vb::Time::fixedTime() / 0.02f);
    EXPECT_NEAR(y, std::fmod(steps * 0.02f * 90.0f, 360.0f), 0.05f);
    // Without this check a run with no physics steps would pass, since both sides above would be
    // zero.
    EXPECT_GT(y, 0.0f);
}

TEST(DrawUtilsTest, MarksStopShortOfTheEnd) {
    vb::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // Start and end are the same point, so the line has no length and gets no marks.
    EXPECT_TRUE(DrawUtils::SphereLineMarks({1, 2, 3}, {1, 2, 3}, red, blue).empty());
    auto shortLine = DrawUtils::SphereLineMarks({0, 0, 0}, {0.4f, 0, 0}, red, blue);
    ASSERT_EQ(shortLine.size(), 1u);
    EXPECT_EQ(shortLine[0].center, vb::Vector3(0, 0, 0));
    // A length of 2.5 gives three marks, at 0, 1/3 and 2/3 of the line, so the last sits at x =
    // 1.67 and the end stays bare. The colour moves from red to blue by the same fractions, which
    // makes the third mark two thirds blue.
    auto marks = DrawUtils::SphereLineMarks({0, 0, 0}, {2.5f, 0, 0}, red, blue);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_NEAR(marks[2].center.x, 2.5f * 2 / 3, 1e-5f);
    EXPECT_NEAR(marks[2].color.b, 2.0f / 3, 1e-5f);

    std::vector<float> sizes;
    DrawUtils::SetDrawer([&](const DrawUtils::Mark&, float size, bool solid) {
        EXPECT_TRUE(solid);
        sizes.push_back(size);
    });
    DrawUtils::DrawSphereLineRuntime({0, 0, 0}, {2.5f, 0, 0}, 5.0f, red, blue);
    // The drawer holds a reference to the local sizes, so it has to be taken out before this test
    // returns.
    DrawUtils::SetDrawer(nullptr);
    EXPECT_EQ(sizes, std::vector<float>(3, 0.3f));
}

TEST_F(HierarchyUtilsTest, CsvFieldsAreQuotedWhereNeededAndTheFileGoesInsideTheFolder) {
    // Each row ends with a line break and one more closes the file, so a table without rows is a
    // single break.
    EXPECT_EQ(CsvReadWrite::ToCsv({}), "\r\n");
    // A comma, a quote or a newline in a field puts it in quotes, and inner quotes are doubled.
    // The newline inside the field stays a bare \n, while rows end in \r\n.
    EXPECT_EQ(CsvReadWrite::ToCsv({{"a", "b"}, {"1,5", "say \"hi\"", "two\nlines"}}),
              "a,b\r\n\"1,5\",\"say \"\"hi\"\"\",\"two\nlines\"\r\n\r\n");

    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("vb-csv-" + std::to_string(::getpid()));
    vb::Application::Options options;
    options.dataDir = VB_SOURCE_DATA_DIR;
    options.saveDir = dir.string();
    vb::Application::Configure(options);
    EXPECT_EQ(std::filesystem::path(CsvReadWrite::GetPath()), dir / "Saved_data.csv");
    // The file is read back without an engine step, so Save has to finish writing before it
    // returns.
    vb::GameObject::Create("csv")->AddComponent<CsvReadWrite>()->Save({{"x", "y"}});
    std::ifstream in(dir / "Saved_data.csv", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "x,y\r\n\r\n");
    std::filesystem::remove_all(dir);
    // Configured again without the save folder, so that later tests in this process are not left
    // pointing at the directory just removed.
    options.saveDir.clear();
    vb::Application::Configure(options);
}

}  // namespace
}  // namespace Pellow::test
