/*
 * Carries a figure from the tunnel's mouth to the restart in the next map. An entry starts two
 * independent routines: one pushes the ragdoll for a short time, the other works through the timed
 * steps from the zone-complete screen to the restart. Meanwhile Update keeps the pelvis turning as
 * long as _wormholeActive is set. That flag is cleared by the game's reset event, not by the
 * routines, so the spin carries on through the fade until a reset arrives.
 */
#include "gameflow/Wormhole.h"

#include "character/Character.h"
#include "character/CharacterFlipCounter.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
#include "foundation/audio/SoundController.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/WormholeConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/CampaignService.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/Map.h"
#include "gameflow/WormholeUVScroller.h"
#include "liveops/AnalyticsService.h"
#include "rendering/GraphicsController.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/ZoneCompleteViewModel.h"

namespace Pellow {

VB_COMPONENT(Wormhole);

using ServiceLocator::Service;

namespace {

constexpr float cFogFadeTime = 5.0f;

}  // namespace

Wormhole::Wormhole() = default;
Wormhole::~Wormhole() = default;

void Wormhole::Serialize(vb::FieldIO& io) {
    io("_portal", _portal);
    io("_wormholeOfferLevel", _wormholeOfferLevel);
    io("_wormholeOfferMap", _wormholeOfferMap);
    io("_wormholeConfig", _wormholeConfig);
    io("_mainUVScroller", _mainUVScroller);
    io("_electricUVScroller", _electricUVScroller);
}

// The fallback is built once and owned by this component, so the routines can hold the returned
// reference across frames. A config set while a routine runs reaches Spin on the next frame, but
// the routine keeps the one it started with.
const WormholeConfig& Wormhole::Settings() {
    if (_wormholeConfig) return *_wormholeConfig;
    // Without a tuning asset the construction defaults apply.
    if (!_defaultConfig) _defaultConfig = std::make_unique<WormholeConfig>();
    return *_defaultConfig;
}

vb::Component* Wormhole::Portal() const { return _portal.get(); }
Level* Wormhole::WormholeOfferLevel() const { return _wormholeOfferLevel.get(); }
Map* Wormhole::WormholeOfferMap() const { return _wormholeOfferMap.get(); }

void Wormhole::Start() {
    // Subscribing happens just this once, so the GameController has to be registered by now: the
    // handler is the one place that clears _wormholeActive.
    if (GameController* game = Service<GameController>::Get())
        _resetSubscription = game->OnResetGame.Subscribe(this, [this] { OnGameReset(); });
}

void Wormhole::OnDestroy() {
    // The handler captures this, so the subscription must not outlive the component.
    if (GameController* game = Service<GameController>::Get()) game->OnResetGame.Unsubscribe(_resetSubscription);
}

// Runs on every game reset, including those with no map end behind them; _zoneCompleteShown limits
// the hiding to a screen that this component put up.
void Wormhole::OnGameReset() {
    _wormholeActive = false;
    if (!_zoneCompleteShown) return;
    // The restart has switched to the next level: the zone-complete screen has done its job.
    _zoneCompleteShown = false;
    UIService* ui = Service<UIService>::Get();
    ViewStack* stack = ui ? ui->ViewStack() : nullptr;
    if (auto* zone = stack ? stack->GetViewModel<ZoneCompleteViewModel>() : nullptr) zone->Hide();
}

// Two flags guard the entry because they end at different moments: _wormholeActive at the reset,
// _sequenceRunning when the routine finishes. A reset in the middle of the sequence clears the
// first, and the second still blocks a new entry.
void Wormhole::CharacterEntererdWormhole(Character* character) {
    // One map end at a time: a second crossing while one runs would advance the campaign twice.
    if (_wormholeActive || _sequenceRunning) return;
    // The restart after the previous map end hides the tunnel; a new entry brings it back.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    // Set before the routines start, since EntrancePull reads it.
    _character = character;
    _wormholeActive = true;
    if (SoundController* sound = Service<SoundController>::Get()) sound->PlayWormHoleAmbience(true);
    vb::StartRoutine(this, EntrancePull());
    vb::StartRoutine(this, MapEndSequence());
}

void Wormhole::Update() {
    if (_wormholeActive) Spin();
}

// Rewrites the drive each frame, looking the joint up from the character anew, so a figure or rig
// that is missing just skips the frame.
void Wormhole::Spin() {
    const WormholeConfig& config = Settings();
    HumanoidOutfit* rig = _character ? _character->Rig() : nullptr;
    vb::ConfigurableJoint* pelvis = rig ? rig->PelvisJoint() : nullptr;
    if (!pelvis) return;
    // The damper works the joint towards this velocity and maximumForce caps the effort, so all
    // three values are needed for a steady spin.
    pelvis->targetAngularVelocity = config.WormholeTorque;
    // The drive's spring and acceleration setting stay as the rig set them.
    pelvis->slerpDrive.maximumForce = config.RotateForceMax;
    pelvis->slerpDrive.positionDamper = config.AngularXDrivePositionDamper;
}

// Counts a fraction down from 1 to 0 and pushes once per frame. With a duration of 2 s and frames
// of 0.5 s each pass takes off 0.25, which gives four pushes. A duration of zero or less takes off
// the whole 1 at once, and the do-while still gives a single push.
vb::Routine Wormhole::EntrancePull() {
    const WormholeConfig& config = Settings();
    float remaining = 1.0f;
    do {
        remaining -= config.EntranceForceDuration > 0 ? vb::Time::deltaTime() / config.EntranceForceDuration : 1.0f;
        HumanoidOutfit* rig = _character ? _character->Rig() : nullptr;
        if (rig) rig->ApplyForceToAllRB(config.EntranceForce, config.EntranceForceMode);
        co_await vb::WaitForNextFrame();
    } while (remaining > 0);
}

void Wormhole::AdvanceCampaign() {
    GameController* game = Service<GameController>::Get();
    LevelController* levels = Service<LevelController>::Get();
    CampaignService* campaigns = Service<CampaignService>::Get();
    if (levels) levels->ClearOverrides();
    // Placed ahead of the early return, so the finish is reported even when there is no campaign
    // to advance.
    AnalyticsService::TrackLevelFinished();
    if (!campaigns || !game) return;
    // Advance first, so that the completion check sees the level the player goes on to.
    campaigns->SetActiveCampaignProgress(game->Level() + 1);
    // Has to run before the tutorial check below, which reads the Completed flag.
    campaigns->UpdateCampaignCompleteStatus();
    CampaignsConfig* config = ConfigFinder::Instance()->CampaignsConfig();
    // Leaves the tutorial for the main campaign once it is completed. Testing TutorialCampaign for
    // null first keeps an unset tutorial from matching an active campaign that is null too.
    if (levels && config && config->TutorialCampaign && levels->ActiveCampaign() == config->TutorialCampaign &&
        campaigns->GetCampaignProgress(config->TutorialCampaign).Completed)
        levels->SetActiveCampaign(config->MainCampaign);
}

vb::Routine Wormhole::MapEndSequence() {
    _sequenceRunning = true;
    // Clears the flag from a destructor so that each way out does it: the normal end, the early
    // co_return, or the coroutine being destroyed while it waits. It holds a reference to the
    // member, so the coroutine must not outlive the component.
    struct Ended {
        bool& running;
        ~Ended() { running = false; }
    } ended{_sequenceRunning};
    const WormholeConfig& config = Settings();
    co_await vb::WaitForSeconds(config.TimeBeforeShowZoneComplete);

    UIService* ui = Service<UIService>::Get();
    ViewStack* stack = ui ? ui->ViewStack() : nullptr;
    if (auto* zone = stack ? stack->GetViewModelAndPushToTop<ZoneCompleteViewModel>() : nullptr) {
        zone->Show();
        // Set only when the screen was really shown; the reset handler relies on it to know there
        // is something to hide.
        _zoneCompleteShown = true;
    }
    if (auto* inGame = stack ? stack->GetViewModel<InGameViewModel>() : nullptr) inGame->Hide();
    co_await vb::WaitForSeconds(config.TimeBeforeLoadingNextMap);

    // The level switch itself is left to the restart below: one switch, after the fade.
    AdvanceCampaign();
    co_await vb::WaitForNextFrame();

    if (_wormholeOfferMap) _wormholeOfferMap->gameObject()->SetActive(false);

    // Both values are shared with the tween's callbacks, which may still be held after this
    // coroutine's locals are gone; plain locals captured by reference would dangle then.
    auto faded = std::make_shared<bool>(false);
    auto fade = std::make_shared<float>(0.0f);
    auto tween = vb::Tween::To<float>([fade] { return *fade; }, [fade](const float& v) { *fade = v; }, 1.0f,
                                      cFogFadeTime);
    tween->SetTarget(static_cast<vb::Object*>(this));
    tween->OnUpdate([fade] {
        if (GraphicsController* graphics = Service<GraphicsController>::Get()) graphics->SetFogWhiteFade(*fade);
    });
    // Completion is what ends the waiting loop below, so the restart cannot begin before the fog
    // is fully white.
    tween->OnComplete([faded] { *faded = true; });
    while (!*faded) co_await vb::WaitForNextFrame();

    ui = Service<UIService>::Get();
    if (!ui) co_return;
    // The routine does not wait for this callback. Once it has returned, _wormholeActive alone
    // holds off another entry until the reset. The callback captures nothing and looks the
    // services up again, because it may run later.
    ui->TransitionIn(TransitionType::FadeToBlack, [] {
        if (GameController* game = Service<GameController>::Get()) game->RestartGame(false);
        if (UIService* service = Service<UIService>::Get()) service->TransitionOut();
    });
}

}  // namespace Pellow
