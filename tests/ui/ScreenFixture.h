/*
 * Sets up a running interface for tests of the game's screens. SetUp builds the engine, the
 * interface root and the monetisation service; a test then calls MakeLevel to have a level in play
 * and LoadScreen to put a prefab in the view stack, and moves time on with Seconds or Tap. The
 * screens learn about the attempt through ScreenFlow, whose source reads flips and jumped, so a
 * test changes the attempt by assigning to these fields. Much of what is touched is static or
 * shared configuration, so TearDown puts it back for the tests that follow.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/liveops/MakerRecordForTests.h"
#include "liveops/AnalyticsService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/render/Screen.h"
#include "engine/storage/StoredSettings.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/MapConfig.h"
#include "foundation/config/MonetizationConfig.h"
#include "foundation/records/ClientEntityData.h"
#include "gameflow/CampaignService.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/LevelGoal.h"
#include "gameflow/LevelTarget.h"
#include "gameflow/Map.h"
#include "liveops/MonetizationService.h"
#include "mechanics/PlayerStart.h"
#include "tests/support/EngineFixture.h"
#include "ui/GenericPopup.h"
#include "ui/UIService.h"
#include "ui/TransitionScreen.h"
#include "ui/UISounds.h"
#include "ui/ViewStack.h"
#include "ui/screens/ScreenFlow.h"

namespace Pellow::test {

// The interface root as the main scene holds it (a canvas with the interface service and its view
// stack), the monetisation service, a phone-sized screen with touches routed by the event system, and
// an attempt whose flips and jump the test sets.
class ScreenFixture : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        vb::Localization::Load(std::string(VB_SOURCE_DATA_DIR) + "/localization");
        // SDL's own events stay unread, so the touches are the ones that Touch() queues.
        vb::Engine::Module<vb::InputModule>().SetReadSdlEvents(false);
        vb::Engine::Module<vb::EventSystem>();
        vb::Screen::SetSize(1080, 1920);
        UISounds::Clear();
        ScreenFlow::ClearRequests();
        // The lambdas read the fields at each call, so flips and jumped may be set long after
        // SetUp. They hold this fixture's address, which is why TearDown replaces them with
        // nullptr.
        ScreenFlow::SetAttemptSource([this] { return flips; }, [this] { return jumped; });
        GenericPopup::IsOpen = false;
        _ads = ConfigFinder::Instance()->MonetizationConfig();
        // SetUp may run several times on one fixture. The flag is never cleared, so the values
        // kept are those found by the first run, before the lines below changed them.
        if (!_saved) {
            // Shared configuration: remembered once, given back in TearDown.
            _saved = true;
            _adsWere = _ads->ShowAds;
            _ratingLevels = ConfigFinder::Instance()->GameConfig()->LevelsToShowRatingPopup;
        }
        _ads->ShowAds = false;
        ConfigFinder::Instance()->GameConfig()->LevelsToShowRatingPopup.clear();
        // A repeated SetUp must not keep the controller of the round before; with null here
        // MakeLevel creates a new one.
        levels = nullptr;
        monetization = vb::GameObject::Create("Monetization")->AddComponent<MonetizationService>();
        maker.Make();
        MakeInterfaceRoot();
    }
    // The canvas with the interface service and its full-screen view stack, stepped once.
    void MakeInterfaceRoot() {
        vb::GameObject* root = vb::GameObject::Create("UI");
        root->AddComponent<vb::Canvas>();
        ui = root->AddComponent<UIService>();
        vb::GameObject* stackObject = vb::GameObject::Create("ViewStack");
        stackObject->transform()->SetParent(root->transform(), false);
        auto* rt = stackObject->AddComponent<vb::RectTransform>();
        // Anchors at opposite corners with no size delta make the stack fill its parent whatever
        // the screen size, so tests may resize the screen.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        stack = stackObject->AddComponent<ViewStack>();
        vb::Engine::Step();
    }
    void TearDown() override {
        ScreenFlow::SetAttemptSource(nullptr, nullptr);
        _ads->ShowAds = _adsWere;
        ConfigFinder::Instance()->GameConfig()->LevelsToShowRatingPopup = _ratingLevels;
        maker.Restore();
        // This static outlives the fixture, so a value set by one test would otherwise carry over
        // to the next.
        AnalyticsService::ABTestShowTripleCoins = 0;
        EngineFixture::TearDown();
        vb::StoredSettings::UseInMemory();
        vb::Screen::Reset();
        GenericPopup::IsOpen = false;
    }

    // Writes to the shared configuration itself. SetUp starts with ads off, and TearDown gives
    // back the remembered value.
    void SetAdsOn(bool on) { _ads->ShowAds = on; }

    // The game's services on the main campaign at `progress` (the in-level caption shows from level 4),
    // the campaign's progress kept in `holder`.
    static void PlayMainCampaignAt(int progress, ClientEntityData& holder, LevelController* levels) {
        // The holder is loaded first, then handed over by address, so it has to outlive the
        // service. The campaign is made active before the progress is set, because
        // SetActiveCampaignProgress names no campaign.
        holder.LoadDataFromStorage();
        vb::GameObject* go = vb::GameObject::Create("Game services");
        go->AddComponent<GameController>();
        auto* campaigns = go->AddComponent<CampaignService>();
        campaigns->SetClientEntityData(&holder);
        campaigns->SetPlayTimeSource([] { return 0; });
        campaigns->Init();
        levels->SetActiveCampaign(ConfigFinder::Instance()->CampaignsConfig()->MainCampaign);
        campaigns->SetActiveCampaignProgress(progress);
    }

    // A level with the medal thresholds and required medal, made the one being played, in a map whose
    // medal awards are 7, 11 and 13 coins.
    Level* MakeLevel(int bronze, int silver, int gold, LevelAward required, std::string bonus = "") {
        // The controller is made on the first call and used again by later ones, while each call
        // builds its own map and level.
        if (!levels) levels = vb::GameObject::Create("LevelController")->AddComponent<LevelController>();
        // Map receives a plain pointer, so the fixture owns the configuration and keeps it alive
        // after this method returns.
        _mapConfig = std::make_unique<MapConfig>();
        _mapConfig->BronzeCurrencyAward = 7;
        _mapConfig->SilverCurrencyAward = 11;
        _mapConfig->GoldCurrencyAward = 13;
        vb::GameObject* mapObject = vb::GameObject::Create("Map");
        Map* map = mapObject->AddComponent<Map>();
        map->SetMapConfig(_mapConfig.get());
        vb::GameObject* go = vb::GameObject::Create("Level");
        go->transform()->SetParent(mapObject->transform(), false);
        Level* level = go->AddComponent<Level>();
        level->SetUniqueLevelKey("UI_TEST");
        level->SetFlipThresholds(bronze, silver, gold);
        level->SetRequiredAwardToUnlockNext(required);
        // The bonus text goes in through the level's own reader, as JSON with that single field.
        // An empty text skips this and leaves the level's default.
        if (!bonus.empty()) {
            vb::Json j = {{"LevelBonusDescription", bonus}};
            auto io = vb::FieldIO::Reader(j, "test");
            level->Serialize(io);
        }
        vb::GameObject* start = vb::GameObject::Create("PlayerStart");
        start->transform()->SetParent(go->transform(), false);
        start->AddComponent<PlayerStart>();
        vb::GameObject* goal = vb::GameObject::Create("Goal");
        goal->transform()->SetParent(go->transform(), false);
        goal->AddComponent<LevelGoal>();
        // The player start and the goal are already children of the level when Initiate and
        // Activate run.
        level->Initiate();
        // Activate is a routine, so it needs frames to advance. Two are run before the level is
        // handed to the controller as the one in play.
        vb::StartRoutine(levels, level->Activate());
        vb::Engine::StepFrames(2);
        levels->LoadLevelOverride(map, level);
        return level;
    }
    // Stores under the key that ScreenFlow gives at the moment of the call.
    void StoreBest(int best) { vb::StoredSettings::SetInt(ScreenFlow::BestFlipsKey(), best); }

    // A screen prefab moved into the stack, switched off, as the start-up does.
    template <class T> T* LoadScreen(const std::string& prefab) {
        // Gives null when the prefab cannot be made, so callers check the result before use. T is
        // looked up on the prefab's root object, and the screen stays hidden until the test calls
        // Show.
        vb::GameObject* go = vb::SceneFile::InstantiatePrefab(prefab);
        if (!go) return nullptr;
        T* screen = go->GetComponent<T>();
        go->SetActive(false);
        stack->PushViewModel(screen);
        return screen;
    }

    // Counts 60 frames to a second. Adding 0.5 before the cast rounds to the nearest frame, so a
    // product just under a whole number does not lose one: 1.2 s gives 72 frames.
    static void Seconds(float s) { vb::Engine::StepFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    static vb::Vector2 Centre(vb::Component* c) { return c->GetComponent<vb::RectTransform>()->worldRect().center(); }
    static void Touch(vb::InputEvent::Type type, vb::Vector2 p) {
        // Only queues the event; nothing reacts until the test steps a frame.
        vb::InputEvent e;
        e.type = type;
        e.position = p;
        vb::Input::QueueEvent(e);
    }
    // Press and release are both queued before the first of the two frames runs.
    static void Tap(vb::Vector2 p) {
        Touch(vb::InputEvent::Type::PointerDown, p);
        Touch(vb::InputEvent::Type::PointerUp, p);
        vb::Engine::StepFrames(2);
    }
    // The coins paid, in order.
    static std::vector<int> Awards() {
        std::vector<int> out;
        // The search from position 0 matches only requests that start with "Award(". For
        // "Award(11)" the text after six characters is "11)", and stoi stops at the bracket,
        // giving 11.
        for (const std::string& r : ScreenFlow::Requests())
            if (r.rfind("Award(", 0) == 0) out.push_back(std::stoi(r.substr(6)));
        return out;
    }

    int flips = 0;
    bool jumped = false;
    MonetizationService* monetization = nullptr;
    MakerRecordForTests maker;
    UIService* ui = nullptr;
    ViewStack* stack = nullptr;
    LevelController* levels = nullptr;

private:
    MonetizationConfig* _ads = nullptr;
    bool _adsWere = false;
    bool _saved = false;
    std::vector<int> _ratingLevels;
    std::unique_ptr<MapConfig> _mapConfig;
};

}  // namespace Pellow::test
