/*
 * Checks how a level controller turns a running level count into a map, a level within it, a zone
 * and a playthrough, for campaigns built from bare slot counts. Build must come first in each
 * test, since it creates the controller the checks use. Two numberings appear side by side:
 * MapConfigFromLevel, IndexedLevel and RemappedIndex take indices from 0, while the zone and
 * playthrough calls take level numbers from 1. Both run on past the campaign's end and start its
 * maps over.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/MapConfig.h"
#include "gameflow/LevelController.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {

// A campaign of maps with the given slot counts, numbered by a level controller.
class LevelNumberingTest : public vb::test::EngineFixture {
protected:
    // Can be called repeatedly within a test: it empties the old maps and campaign list and makes
    // a new controller. Pointers to earlier maps, and the earlier controller, must not be used
    // afterwards.
    void Build(const std::vector<int>& counts, bool wormhole, bool bonus = false) {
        _maps.clear();
        _campaign.Maps.clear();
        _campaign.IsBonusCampaign = bonus;
        for (int c : counts) {
            _maps.emplace_back();
            _maps.back().LevelCount = c;
        }
        for (auto& m : _maps) _campaign.Maps.push_back(&m);
        _controller = vb::GameObject::Create("LevelController")->AddComponent<LevelController>();
        _controller->SetActiveCampaign(&_campaign);
        _controller->SetShowWormhole(wormhole);
    }
    // Takes an index from 0 and finds the map by address, not by content, since maps may have
    // equal slot counts. The result is -1 when the controller returns no map of this campaign.
    int MapOf(int level) const {
        MapConfig* m = _controller->MapConfigFromLevel(level);
        for (size_t i = 0; i < _maps.size(); ++i)
            if (&_maps[i] == m) return static_cast<int>(i);
        return -1;
    }

    // A deque keeps its elements in place while it grows at the end, so the campaign's raw
    // pointers into it stay valid.
    std::deque<MapConfig> _maps;
    CampaignLevelsConfig _campaign;
    LevelController* _controller = nullptr;
};

TEST_F(LevelNumberingTest, CampaignIndexGivesMapAndLevelWithAndWithoutTheWormhole) {
    struct Case {
        bool wormhole;
        int index;
        int map;
        int levelInMap;
    };
    // Maps of 6, 6 and 4 slots: without the wormhole 5 + 5 + 3 = 13 levels, with it 6 + 6 + 4 = 16.
    const std::vector<Case> cases = {
        {false, 0, 0, 0}, {false, 4, 0, 4},  {false, 5, 1, 0},  {false, 6, 1, 1}, {false, 12, 2, 2},
        {false, 13, 0, 0}, {false, 19, 1, 1}, {true, 5, 0, 5},  {true, 6, 1, 0},  {true, 15, 2, 3},
        {true, 16, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wormhole " << c.wormhole << " index " << c.index);
        Build({6, 6, 4}, c.wormhole);
        EXPECT_EQ(_controller->TotalLevelsInActiveCampaign(), c.wormhole ? 16 : 13);
        ASSERT_EQ(MapOf(c.index), c.map);
        // Index 19 without the wormhole: map 1 starts at index 5, so inMap is 14, and folding by
        // the campaign's 13 levels gives 1. The fold uses the whole campaign's total, not the
        // map's own 5 levels.
        MapConfig* map = _controller->MapConfigFromLevel(c.index);
        // The in-map index of a later loop folds back to the same level.
        int inMap = c.index - _controller->MapFirstLevelIndex(map);
        EXPECT_EQ(_controller->IndexedLevel(inMap, _controller->LevelsInMap(map)), c.levelInMap);
        vb::Engine::Reset();
    }
}

TEST_F(LevelNumberingTest, ZonesAndTheirFirstLevels) {
    Build({6, 6, 4}, false);
    // Each map gives 5 levels before the next begins, so the zones start at 1, 1 + 5 = 6 and 1 + 5
    // + 5 = 11.
    EXPECT_EQ(_controller->GetFirstLevelForZone(0), 1);
    EXPECT_EQ(_controller->GetFirstLevelForZone(1), 6);
    EXPECT_EQ(_controller->GetFirstLevelForZone(2), 11);
    EXPECT_EQ(_controller->GetFirstLevelForZone(&_maps[2]), 11);
    EXPECT_EQ(_controller->ZoneIndexFromLevel(1), 0);
    EXPECT_EQ(_controller->ZoneIndexFromLevel(7), 1);
    EXPECT_EQ(_controller->ZoneIndexFromLevel(13), 2);
    // The second loop counts its zones after the first loop's three.
    EXPECT_EQ(_controller->ZoneIndexFromLevel(14), 3);
}

TEST_F(LevelNumberingTest, PlaythroughOfTheThirdLoopIsTwo) {
    Build({6, 6, 4}, false);  // 13 levels
    struct Case {
        int level, playthrough, zone;
    };
    // Level 27 is index 26, and 26 / 13 = 2 full loops with nothing left over, so it opens zone 2
    // x 3 + 0 = 6. Levels 13 and 14 sit on either side of the first loop's end.
    for (const Case& c : std::vector<Case>{{1, 0, 0}, {13, 0, 2}, {14, 1, 3}, {26, 1, 5}, {27, 2, 6}, {39, 2, 8}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(_controller->PlaythroughCount(c.level), c.playthrough);
        EXPECT_EQ(_controller->ZoneIndexFromLevel(c.level), c.zone);
    }
}

TEST_F(LevelNumberingTest, OneSlotMapsStayReachable) {
    // Without the wormhole a one-slot map still plays one level, and the maps after it are reached.
    Build({6, 1, 3}, false);
    EXPECT_EQ(_controller->TotalLevelsInActiveCampaign(), 5 + 1 + 2);
    // Map 0 takes indices 0 to 4, the one-slot map only 5, and the last map 6 and 7. Index 8
    // equals the total and wraps to the first map.
    EXPECT_EQ(MapOf(5), 1);
    EXPECT_EQ(MapOf(6), 2);
    EXPECT_EQ(MapOf(7), 2);
    EXPECT_EQ(MapOf(8), 0);
}

TEST_F(LevelNumberingTest, CampaignWithoutLevelsDoesNotDivideByZero) {
    // A bonus campaign drops no slot, so a map of zero slots gives a total of exactly zero, the
    // divisor that folding and playthrough counting would otherwise use.
    Build({0}, false, /*bonus=*/true);
    EXPECT_EQ(_controller->TotalLevelsInActiveCampaign(), 0);
    EXPECT_EQ(_controller->PlaythroughCount(5), 0);
    vb::LogCapture log;
    EXPECT_EQ(_controller->IndexedLevel(3, 0), 0);
    EXPECT_EQ(MapOf(3), -1);
}

TEST_F(LevelNumberingTest, OutOfRangeIndexIsClampedWithTwoErrors) {
    Build({6, 6, 4}, false);
    vb::LogCapture log;
    // 9 is below the campaign's 13 levels, so folding leaves it unchanged and the clamp brings it
    // down to 4. The upper bound is the passed count itself, not one less.
    EXPECT_EQ(_controller->IndexedLevel(9, 4), 4);
    EXPECT_EQ(log.Count("Level 9, indexed to 9 is incorrect!", vb::LogLevel::Error), 1);
    EXPECT_EQ(log.Count("looped = 0", vb::LogLevel::Error), 1);
    // Runs after the log counts, so the expected single errors come from the call above alone.
    // Negative indices clamp to 0.
    EXPECT_EQ(_controller->IndexedLevel(-2, 4), 0);
}

TEST_F(LevelNumberingTest, BonusCampaignPlaysEverySlot) {
    Build({3}, false, /*bonus=*/true);
    // The wormhole is off, yet all three slots count; a normal campaign would give two here.
    EXPECT_EQ(_controller->TotalLevelsInActiveCampaign(), 3);
    EXPECT_EQ(MapOf(2), 0);
}

TEST_F(LevelNumberingTest, RemoteLevelOrderRemapsOnlyTheMainCampaignsSlots) {
    Build({6, 6, 4}, false);
    _controller->SetLevelOrder({3, 1, 2});
    // Not the main campaign: indices are used as they are.
    EXPECT_EQ(_controller->RemappedIndex(0), 0);
    // Build's campaign is a separate object, so the configured main campaign has to be made active
    // before the order applies.
    auto* main = ConfigFinder::Instance()->CampaignsConfig()->MainCampaign;
    _controller->SetActiveCampaign(main);
    // Entries of the order count from 1: index 0 reads 3 and becomes index 2. Index 3 lies past
    // the three entries and -1 before them, so both come back unchanged.
    EXPECT_EQ(_controller->RemappedIndex(0), 2);
    EXPECT_EQ(_controller->RemappedIndex(1), 0);
    EXPECT_EQ(_controller->RemappedIndex(2), 1);
    EXPECT_EQ(_controller->RemappedIndex(3), 3);
    EXPECT_EQ(_controller->RemappedIndex(-1), -1);
}

}  // namespace Pellow::test
