#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "foundation/config/CameraConfig.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/HoopConfig.h"
#include "foundation/config/MapConfig.h"

namespace Pellow {
namespace {

bool Names(const std::vector<std::string>& problems, const std::string& field) {
    for (const std::string& p : problems)
        if (p.find("field '" + field + "'") != std::string::npos) return true;
    return false;
}

// A map's level count is checked with its other values; a campaign's total never overflows whatever
// counts its maps hold (the sanitizer build catches the signed overflow of a plain sum).
TEST(ConfigRangeLimitsTest, LevelCountsAreRangeCheckedAndTheirTotalNeverOverflows) {
    struct Case {
        int count;
        bool refused;
    } cases[] = {{0, false}, {6, false}, {MapConfig::kMaxLevels, false}, {MapConfig::kMaxLevels + 1, true}, {-3, true}, {INT_MAX, true}, {INT_MIN, true}};
    for (const Case& c : cases) {
        MapConfig map;
        map.LevelCount = c.count;
        std::vector<std::string> problems;
        map.CheckData(problems);
        EXPECT_EQ(Names(problems, "LevelCount"), c.refused) << c.count;
    }
    MapConfig a, b;
    a.LevelCount = INT_MAX;
    b.LevelCount = INT_MAX;
    CampaignLevelsConfig campaign;
    campaign.Maps = {&a, &b, &a};
    EXPECT_EQ(campaign.TotalLevels(), 3 * MapConfig::kMaxLevels);
    a.LevelCount = 5;
    b.LevelCount = 6;
    EXPECT_EQ(campaign.TotalLevels(), 16);
}

// All-zero hoop and camera tunings are named where play divides by them or looks along them; the
// defaults pass.
TEST(ConfigRangeLimitsTest, AllZeroHoopAndCameraTuningsAreNamed) {
    std::vector<std::string> problems;
    HoopConfig().CheckData(problems);
    CameraConfig().CheckData(problems);
    EXPECT_TRUE(problems.empty()) << problems.front();

    HoopConfig hoop;
    hoop.HoldOnTime = hoop.TimeToReachMaxBend = hoop.TimeToReachMaxBendFever = hoop.HoopSpringDuration = 0;
    hoop.HoopSpringElasticity = 1e30f;
    hoop.CheckData(problems);
    for (const char* f : {"HoldOnTime", "TimeToReachMaxBend", "TimeToReachMaxBendFever", "HoopSpringDuration", "HoopSpringElasticity"})
        EXPECT_TRUE(Names(problems, f)) << f;

    problems.clear();
    CameraConfig camera;
    camera.Radius = camera.FOV = camera.NearClip = 0;
    camera.Orthographic = true;
    camera.OrthSize = 0;
    camera.TargetEasing = 1e30f;
    camera.CheckData(problems);
    for (const char* f : {"Radius", "FOV", "NearClip", "OrthSize", "TargetEasing"}) EXPECT_TRUE(Names(problems, f)) << f;
    problems.clear();
    CameraConfig snapping;
    snapping.TargetEasing = snapping.RadiusEasing = 0;  // a snapping camera is a tuning, not damage
    snapping.CheckData(problems);
    EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace Pellow
