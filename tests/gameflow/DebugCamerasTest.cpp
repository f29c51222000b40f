/*
 * Checks the debug camera that circles its parent object, and the creative build's switch for
 * hiding the interface. The orbit tests call Orbit directly with mouse movement, scroll and frame
 * time, so the results do not depend on real input. Rotation and distance build up from call to
 * call, which makes the order of calls within a test matter.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "gameflow/debug/CameraOrbit.h"
#include "gameflow/debug/CreativeBuild.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

class DebugCamerasTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        _pivot = vb::GameObject::Create("Pivot");
        auto* camera = vb::GameObject::Create("Camera");
        // The parent has to be set before the engine step below, because the camera's parent is
        // the pivot that Start takes.
        camera->transform()->SetParent(_pivot->transform(), false);
        _orbit = camera->AddComponent<CameraOrbit>();
        vb::Engine::Step();  // Start takes the camera and its pivot
    }
    vb::GameObject* _pivot = nullptr;
    CameraOrbit* _orbit = nullptr;
};

// Dividing by MouseSensitivity cancels the factor applied inside Orbit, so the first call asks for
// a pitch of 100 degrees and is held at 90. The second overshoots the other way and stops at -90.
TEST_F(DebugCamerasTest, OrbitClampsPitchAndDistance) {
    _orbit->Orbit(0, 100.0f / _orbit->MouseSensitivity, 0, 0.02f);
    EXPECT_EQ(_orbit->LocalRotation().y, 90.0f);
    _orbit->Orbit(0, -500.0f, 0, 0.02f);
    EXPECT_EQ(_orbit->LocalRotation().y, -90.0f);
    // Scrolling in from 10: each step is proportional to the distance, and the distance stops at 1.5.
    _orbit->_CameraDistance = 0.5f / 0.9f;
    // The distance starts at 0.5 / 0.9, about 0.56, which is already below the minimum, so a
    // single step has to bring it up to 1.5.
    _orbit->Orbit(0, 0, 1.0f, 0.02f);
    EXPECT_EQ(_orbit->_CameraDistance, 1.5f);
    _orbit->Orbit(0, 0, -1000.0f, 0.02f);
    EXPECT_EQ(_orbit->_CameraDistance, 100.0f);
}

// The first call sets the target to 30 and 20. Once disabled, 200 calls with new input must leave
// that target alone while the pivot keeps easing towards it.
TEST_F(DebugCamerasTest, DisabledOrbitStillSettlesToTheLastRotation) {
    _orbit->Orbit(30.0f / _orbit->MouseSensitivity, 20.0f / _orbit->MouseSensitivity, 0, 0.02f);
    _orbit->CameraDisabled = true;
    for (int i = 0; i < 200; ++i) _orbit->Orbit(50, 50, 1, 0.02f);
    EXPECT_EQ(_orbit->LocalRotation().x, 30.0f);
    EXPECT_EQ(_orbit->LocalRotation().y, 20.0f);
    // Euler takes the pitch first, so the 20 kept in y comes before the 30 kept in x.
    vb::Quaternion goal = vb::Quaternion::Euler(20, 30, 0);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_GT(std::fabs(vb::Quaternion::Dot(_pivot->transform()->rotation(), goal)), 0.9999f);
    // The camera has eased out to its distance behind the pivot.
    EXPECT_NEAR(_orbit->transform()->localPosition().z, -10.0f, 1e-3f);
}

// The first toggle hides the interface in a debug build and does nothing otherwise; after the
// second it is shown in either build, so the test holds for both.
TEST_F(DebugCamerasTest, RecordingToggleOnlyInDeveloperBuilds) {
    auto* creative = vb::GameObject::Create("Creative")->AddComponent<CreativeBuild>();
    EXPECT_EQ(CreativeBuild::Instance(), creative);
    creative->Hide_UI();
    EXPECT_EQ(creative->Hide(), vb::Application::isDebugBuild());
    creative->Hide_UI();
    EXPECT_FALSE(creative->Hide());
}

}  // namespace
}  // namespace Pellow::test
