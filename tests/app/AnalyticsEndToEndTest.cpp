#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/src/CommandLine.h"
#include "app/src/EngineSetup.h"
#include "app/src/Autoplay.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/AssetDatabase.h"
#include "foundation/config/MonetizationConfig.h"
#include "foundation/services/Service.h"
#include "liveops/Analytics.h"
#include "liveops/AnalyticsPlatformAdjust.h"
#include "liveops/AnalyticsPlatformPlayfab.h"
#include "liveops/MonetizationService.h"
#include "hosted/MediationSdk.h"
#include "tests/support/RecordingAnalytics.h"

namespace Velbrook {
namespace {

namespace fs = std::filesystem;
using Pellow::test::RecordingAnalyticsPlatform;

// The game's own start-up, headless, with the house advertisement network and a configuration that
// tracks every player: the bot plays three levels and a recording platform sees what the game sends.
TEST(AnalyticsEndToEndTest, TheBotsThreeLevelsReachTheRecorderInOrderWithPlayTimeGrowing) {
    CommandLine options;
    options.headless = true;
    options.dataDir = VB_SOURCE_DATA_DIR;
    options.autoplay = true;
    // "Level Complete" goes when the player continues past a won level: the bot plays a fourth so that
    // it continues past the third.
    options.autoplayLevels = 4;
    options.houseAds = true;
    fs::path save = fs::temp_directory_path() / ("velbrook-analytics-e2e-" + std::to_string(::getpid()));
    fs::remove_all(save);
    options.saveDir = save.string();
    ASSERT_TRUE(StartEngine(options, false));
    auto* ads = vb::AssetDatabase::Load<Pellow::MonetizationConfig>("MonetizationConfig");
    ASSERT_NE(ads, nullptr);
    const bool adsWere = ads->ShowAds, bannersWere = ads->ShowBannerAds;
    const size_t callsBefore = vb::hosted::MediationSdk::Instance().calls().size();
    std::vector<std::string> calls;
    std::vector<std::string> lines;
    bool finished = false;
    RecordingAnalyticsPlatform recorder;
    // The headless run's loop: the first scene of the build list, the bot before every frame.
    vb::SceneManager::LoadSceneAsync(vb::SceneManager::GetSceneNameByBuildIndex(0));
    Autoplay bot(options.autoplayMedal, options.autoplayLevels);
    for (int i = 0; i < 3 * 7200 && !bot.finished(); ++i) {
        bot.BeforeFrame();
        vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
    }
    finished = bot.finished() && !bot.gaveUp();
    for (const LevelReport& r : bot.reports()) lines.push_back(r.ToLine());
    // The house network's record of this run (it stays installed for the process).
    const auto& all = vb::hosted::MediationSdk::Instance().calls();
    calls.assign(all.begin() + static_cast<std::ptrdiff_t>(std::min(callsBefore, all.size())), all.end());
    // The banner the attempts asked for.
    Pellow::MonetizationService* monetization = Pellow::ServiceLocator::Service<Pellow::MonetizationService>::Get();
    const std::string bannerAction = monetization ? monetization->LastAdCheckedFromAction() : "<no service>";
    // The game's dispatcher: the attribution platform, then the backend platform, then the recorder.
    std::vector<std::string> platforms;
    if (auto* dispatcher = Pellow::ServiceLocator::Service<Pellow::Analytics>::Get())
        for (Pellow::AnalyticsPlatform* p : dispatcher->Platforms())
            platforms.push_back(dynamic_cast<Pellow::AnalyticsPlatformAdjust*>(p)     ? "attribution"
                                : dynamic_cast<Pellow::AnalyticsPlatformPlayfab*>(p) ? "backend"
                                : p == &recorder                                     ? "recorder"
                                                                                     : "other");
    StopEngine();
    ads->ShowAds = adsWere;
    ads->ShowBannerAds = bannersWere;
    fs::remove_all(save);

    ASSERT_TRUE(finished);
    ASSERT_EQ(lines.size(), 4u);

    // The start-up's two events come first, then each level's in the order the game sends them.
    std::vector<std::string> names = recorder.Names();
    auto at = [&](const std::string& name, size_t from) {
        for (size_t i = from; i < names.size(); ++i)
            if (names[i] == name) return i;
        return names.size();
    };
    size_t loadStart = at("Load Start", 0), loadEnd = at("Load End", 0);
    ASSERT_LT(loadStart, loadEnd);
    // The render-texture pool's two heights, as the start-up left them.
    EXPECT_NE(recorder.events[loadEnd].Text("Render Texture Max"), "0");
    EXPECT_NE(recorder.events[loadEnd].Text("Render Texure Min"), "0");
    EXPECT_FALSE(recorder.events[loadStart].hasProperties);
    size_t cursor = loadEnd;
    int lastSeconds = -1;
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        for (const char* name : {"Level Begin", "Jumped", "Level Finished", "Level Complete"}) {
            size_t i = at(name, cursor);
            ASSERT_LT(i, names.size()) << name << " missing after event " << cursor;
            cursor = i;
        }
        const std::string seconds = recorder.events[cursor].SuperText("Total Seconds Played");
        ASSERT_NE(seconds, "<absent>");
        int now = std::stoi(seconds);
        EXPECT_GT(now, lastSeconds) << "play time grows from level to level";
        lastSeconds = now;
    }
    EXPECT_GT(lastSeconds, 0);

    // An attempt's beginning put the house banner up.
    int banners = 0;
    for (const std::string& c : calls)
        if (c.rfind("ShowBanner", 0) == 0) ++banners;
    EXPECT_GE(banners, 1);
    EXPECT_EQ(bannerAction, "Begin Game");
    EXPECT_EQ(platforms, (std::vector<std::string>{"attribution", "backend", "recorder"}));
}

}  // namespace
}  // namespace Velbrook
