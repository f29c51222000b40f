#include <gtest/gtest.h>

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/storage/StoredSettings.h"
#include "gameflow/Level.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

class StoredBestFlipsTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        vb::StoredSettings::UseInMemory();
    }
};

// A stored best out of any jump's reach (an edited or damaged save) is read within range: it neither
// gives a medal of its own nor passes the level.
TEST_F(StoredBestFlipsTest, AStoredBestIsReadWithinRange) {
    Level* level = vb::GameObject::Create("Level")->AddComponent<Level>();
    level->SetFlipThresholds(2, 4, 6);
    struct Case {
        int stored;
        int read;
    } cases[] = {{3, 3}, {-7, 0}, {INT_MIN, 0}, {INT_MAX, 100000}};
    for (const Case& c : cases) {
        vb::StoredSettings::SetInt("best", c.stored);
        EXPECT_EQ(level->GetPreviousHighScore("best").first, c.read) << c.stored;
    }
    vb::StoredSettings::SetInt("best", -1000);
    EXPECT_EQ(level->GetCurrentHighestLevelAward(0, "best").first, level->GetCurrentHighestLevelAward(0, "none").first);
}

}  // namespace
}  // namespace Pellow::test
