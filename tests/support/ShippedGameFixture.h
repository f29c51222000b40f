#pragma once
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/src/CommandLine.h"
#include "app/src/EngineSetup.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/MapConfig.h"
#include "tests/foundation/loading/StartUpFixture.h"

namespace Pellow::test {

// The shipped game started by the program's own start-up, headless unless the options ask for the
// offscreen renderer, on the shipped data and a save folder of this process's own (tests of one
// fixture run side by side in processes of their own).
class ShippedGameFixture : public StartUpFixture {
protected:
    // Starts the game up to its first level; `tag` names the save folder, `adjust` may change the
    // options first. Check HasFatalFailure() after it.
    void StartShipped(const std::string& tag, const std::function<void(Velbrook::CommandLine&)>& adjust = {}) {
        Velbrook::CommandLine options;
        options.dataDir = VB_SOURCE_DATA_DIR;
        save = std::filesystem::path(::testing::TempDir()) / ("velbrook-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(save);
        options.saveDir = save.string();
        if (adjust) adjust(options);
        ASSERT_TRUE(Velbrook::StartEngine(options, false));
        ASSERT_NE(StartGame(), nullptr);
    }
    void TearDown() override {
        Velbrook::StopEngine();
        StartUpFixture::TearDown();
        std::filesystem::remove_all(save);
    }
    // The main campaign's level number of a key, every slot counted (the wormhole's too); 0 when none.
    static int LevelNumber(const std::string& key) {
        CampaignLevelsConfig* main = ConfigFinder::Instance()->CampaignsConfig()->MainCampaign;
        int n = 0;
        for (const MapConfig* map : main->Maps)
            for (int i = 0; i < map->LevelCount; ++i) {
                ++n;
                if (i < static_cast<int>(map->LevelKeys.size()) && map->LevelKeys[i] == key) return n;
            }
        return 0;
    }

    std::filesystem::path save;
};

}  // namespace Pellow::test
