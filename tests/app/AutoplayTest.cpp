#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/src/Autoplay.h"
#include "engine/core/FieldIO.h"
#include "tests/support/ProgramRun.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "tests/support/EngineFixture.h"
#include "mechanics/Sliceable.h"

namespace Velbrook {
namespace {

namespace fs = std::filesystem;
using vb::test::PlayedLevelKeys;
using vb::test::ReadJson;
using vb::test::RunGame;

int MedalRank(const std::string& medal) {
    static const std::map<std::string, int> ranks{{"none", 0}, {"bronze", 1}, {"silver", 2}, {"gold", 3}};
    auto it = ranks.find(medal);
    return it == ranks.end() ? -1 : it->second;
}

struct Played {
    std::string campaign, key, result, medal, required;
    int level = 0;
};

std::vector<Played> ParseReport(const std::string& out) {
    std::vector<Played> played;
    std::regex line(R"(level (\d+) (\S+) \((\S+)\): (won|not won) after \d+ attempt\(s\), \d+ flip\(s\), medal (\w+) \(needs (\w+)\))");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // Bonus levels taken from an offer on the way are a detour of their own.
        if (m[2] == "bonus") continue;
        played.push_back({m[2], m[3], m[4], m[5], m[6], std::stoi(m[1])});
    }
    return played;
}

// The content check: the bot plays every level of the shipped campaigns from a fresh save and
// must earn on each at least the medal that opens the next one; the save then continues there.
TEST(AutoplayCampaignTest, EveryShippedLevelIsWonWithTheMedalThatOpensTheNext) {
    std::vector<std::string> expected = PlayedLevelKeys("TutorialCampaign");
    for (const std::string& k : PlayedLevelKeys("MainCampaign")) expected.push_back(k);
    ASSERT_GE(expected.size(), 17u);

    fs::path save = fs::temp_directory_path() / ("velbrook-autoplay-" + std::to_string(::getpid()));
    fs::remove_all(save);
    std::string out = RunGame("--autoplay --medal bronze --levels " + std::to_string(expected.size()) +
                              " --save-dir " + save.string());
    std::vector<Played> played = ParseReport(out);
    ASSERT_EQ(played.size(), expected.size()) << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(played[i].key, expected[i]);
        EXPECT_EQ(played[i].result, "won");
        EXPECT_GE(MedalRank(played[i].medal), MedalRank(played[i].required));
        EXPECT_GE(MedalRank(played[i].required), 1);
    }
    EXPECT_EQ(played.front().campaign, "tutorial");
    EXPECT_EQ(played.back().campaign, "main");

    // The progress is stored: the next run picks up at the main campaign's next level.
    std::vector<Played> next = ParseReport(RunGame("--autoplay --medal bronze --levels 1 --save-dir " + save.string()));
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].campaign, "main");
    EXPECT_EQ(next[0].level, played.back().level + 1);
    fs::remove_all(save);
}

class AutoplaySweepTest : public vb::test::EngineFixture {};

// The bot's look-ahead: a free fall onto a floor meets it when the sphere's bottom reaches it.
TEST_F(AutoplaySweepTest, TimeToContactFindsTheFloorUnderAFall) {
    vb::GameObject* floor = vb::GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->transform()->SetLocalScale({20, 1, 20});
    floor->AddComponent<vb::BoxCollider>();
    vb::Physics::SetGravity({0, -9, 0});
    vb::Physics::SyncTransforms();

    struct Case {
        vb::Vector3 from, velocity;
        float expected;  // seconds; -1: nothing met
    };
    const float r = 0.4f;
    for (const Case& c : {Case{{0, 5, 0}, {0, 0, 0}, std::sqrt(2 * (5 - r) / 9.0f)},
                          Case{{0, 5, 0}, {0, 6, 0}, (6 + std::sqrt(36 + 2 * 9 * (5 - r))) / 9.0f},
                          Case{{0, 5, 0}, {3, 0, 0}, std::sqrt(2 * (5 - r) / 9.0f)},
                          // Off the floor's edge the fall meets nothing within the horizon.
                          Case{{30, 5, 0}, {0, 0, 0}, -1}}) {
        float t = Autoplay::TimeToContact(c.from, c.velocity, r, 4.0f);
        if (c.expected < 0)
            EXPECT_LT(t, 0);
        else
            EXPECT_NEAR(t, c.expected, 0.03f);
    }
}

// The blade cuts only while the figure is tucked: a whole crate ahead is met tucked, but not a half
// already cut, nor a crate by a figure holding a ball, nor anything that cannot be cut.
TEST_F(AutoplaySweepTest, OnlyAWholeSliceableIsMetTuckedByTheBlade) {
    vb::GameObject* crate = vb::GameObject::Create("Crate");
    auto* sliceable = crate->AddComponent<Pellow::Sliceable>();
    sliceable->OnReset();  // made ready to cut, as the level's reset does
    vb::GameObject* wall = vb::GameObject::Create("Wall");
    wall->AddComponent<vb::BoxCollider>();

    EXPECT_TRUE(Autoplay::BladeMeetsWhole(crate, true));
    EXPECT_FALSE(Autoplay::BladeMeetsWhole(crate, false));
    EXPECT_FALSE(Autoplay::BladeMeetsWhole(wall, true));
    EXPECT_FALSE(Autoplay::BladeMeetsWhole(nullptr, true));
    sliceable->MarkSliced(true);
    EXPECT_FALSE(Autoplay::BladeMeetsWhole(crate, true));
}

}  // namespace
}  // namespace Velbrook
