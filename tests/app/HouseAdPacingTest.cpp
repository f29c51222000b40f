#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/src/Autoplay.h"
#include "engine/core/AssetDatabase.h"
#include "engine/input/InputModule.h"
#include "engine/ui/EventSystem.h"
#include "foundation/config/MonetizationConfig.h"
#include "hosted/HouseMediationSdk.h"
#include "liveops/MP_MurrowObject.h"
#include "tests/foundation/loading/StartUpFixture.h"

namespace Pellow::test {
namespace {

// The game's own start-up with the maker's remote configuration answering, adverts from the house
// network, and the bot playing: the interstitials it meets are exactly those the pacing allows, and
// it closes each one.
class HouseAdPacingTest : public StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        vb::Engine::Module<vb::InputModule>().SetReadSdlEvents(false);
        vb::Engine::Module<vb::EventSystem>();
        house = std::make_unique<vb::hosted::HouseMediationSdk>();
        house->Install();
        config = vb::AssetDatabase::Load<MonetizationConfig>("MonetizationConfig");
        ASSERT_NE(config, nullptr);
        adsWere = config->ShowAds;
        bannersWere = config->ShowBannerAds;
        config->ShowAds = config->ShowBannerAds = true;
        // As a headless run does: the cooldown follows the engine's frames, not the wall clock.
        MP_MurrowObject::SetClock(MP_MurrowObject::EngineTimeClock());
    }
    void TearDown() override {
        MP_MurrowObject::SetClock(nullptr);
        if (config) {
            config->ShowAds = adsWere;
            config->ShowBannerAds = bannersWere;
        }
        StartUpFixture::TearDown();
        house.reset();
    }

    std::unique_ptr<vb::hosted::HouseMediationSdk> house;
    MonetizationConfig* config = nullptr;
    bool adsWere = false, bannersWere = false;
};

struct GateCall {
    int level;
    double at;
    bool shown = false;
};

TEST_F(HouseAdPacingTest, TheBotsFirstEightLevelsShowTheInterstitialsThePacingAllowsAndTheBotClosesThem) {
    remoteConfig->ScriptSuccess({});
    std::vector<GateCall> calls;
    std::vector<double> stamps;  // every renewal of the cooldown stamp
    int errors = 0;
    const std::string gate = "QA_ShowInter_Condition1 : ";
    int listener = vb::Log::AddListener([&](const vb::LogEntry& e) {
        // The gate logs the level it judges first: "QA_ShowInter_Condition1 : <level> / <from level>".
        if (e.text.rfind(gate, 0) == 0) calls.push_back({std::atoi(e.text.c_str() + gate.size()), vb::Time::exactUnscaledTime()});
        if (e.text.rfind("SET NEW INTER DATE : ", 0) == 0) stamps.push_back(vb::Time::exactUnscaledTime());
        if (e.level == vb::LogLevel::Error) ++errors;
    });
    struct Unlisten {
        int id;
        ~Unlisten() { vb::Log::RemoveListener(id); }
    } unlisten{listener};
    // As a headless run does: the first scene, and the bot from the first frame (it also closes what
    // the start-up shows).
    vb::SceneManager::LoadSceneAsync(vb::SceneManager::GetSceneNameByBuildIndex(0));
    Velbrook::Autoplay bot("bronze", 8);
    const std::string shownCall = std::string("ShowAd ") + vb::hosted::AdFormatName(vb::hosted::AdFormat::Interstitial);
    int shown = 0;
    for (int i = 0; i < 60 * 60 * 12 && !bot.finished(); ++i) {
        bot.BeforeFrame();
        vb::Engine::Step();
        // An interstitial the network was asked to show in this frame answers the gate's last call.
        if (int now = house->CountCalls(shownCall); now > shown) {
            if (!calls.empty()) calls.back().shown = true;
            shown = now;
        }
    }
    const int displayed = house->CountCalls(shownCall);
    const int closed = house->CountCalls(std::string("Closed ") + vb::hosted::AdFormatName(vb::hosted::AdFormat::Interstitial));

    ASSERT_TRUE(bot.finished());
    ASSERT_TRUE(Murrow_RC::IsInitCompleted());
    ASSERT_FALSE(stamps.empty()) << "the hub's Init starts the cooldown";
    EXPECT_FALSE(bot.gaveUp());
    EXPECT_EQ(bot.reports().size(), 8u);
    // The shipped tuning of the record: from level 3, every second level, 30 s apart.
    int allowed = 0;
    double lastStamp = stamps.front();
    size_t nextStamp = 1;
    for (const GateCall& c : calls) {
        // Stamps renewed before this call (an interstitial displayed earlier) count.
        while (nextStamp < stamps.size() && stamps[nextStamp] <= c.at) lastStamp = stamps[nextStamp++];
        // Stamps have whole seconds; a call within a second of the cooldown's end is not judged.
        const double since = c.at - lastStamp;
        if (c.level >= 3 && c.level % 2 == 0 && since > 29.0 && since < 31.0) continue;
        const bool expected = c.level >= 3 && c.level % 2 == 0 && since >= 31.0;
        EXPECT_EQ(c.shown, expected) << "level " << c.level << ", " << since << " s after the last stamp";
        allowed += expected;
    }
    EXPECT_GE(allowed, 1) << "the run meets at least one interstitial the pacing allows";
    EXPECT_EQ(closed, displayed) << "the bot closes every interstitial";
    EXPECT_EQ(house->OpenAd(), nullptr);
    EXPECT_EQ(errors, 0);
}

}  // namespace
}  // namespace Pellow::test
