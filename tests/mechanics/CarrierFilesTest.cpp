/*
 * Runs SceneFile::Check over a fixed list of prefabs and fails on each problem returned or on a
 * logged "unknown field" warning.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

class CarrierFilesTest : public MechanicsFixture {};

// The carriers' prefabs and the track templates read cleanly, with no field problems.
TEST_F(CarrierFilesTest, PrefabsLoadWithoutProblems) {
    for (const char* name : {"Vessel", "VesselDetachVolume", "WaterVolume", "Vehicle", "TrackRailtrack",
                             "TrackRollercoaster", "TrackSplineOnly", "TrackSurfaceColliderOnly", "TireTrack",
                             "EngineFire", "VehicleExplode"}) {
        SCOPED_TRACE(name);
        // A fresh capture for each prefab keeps one's warnings out of the next one's count; the
        // failures are non-fatal, so the remaining prefabs are still checked.
        vb::LogCapture log;
        auto problems = vb::SceneFile::Check(vb::SceneFile::PrefabPath(name));
        for (auto& p : problems) ADD_FAILURE() << p;
        EXPECT_EQ(log.Count("unknown field", vb::LogLevel::Warning), 0);
    }
}

}  // namespace
}  // namespace Pellow::test
