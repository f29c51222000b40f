#include "app/src/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "character/Character.h"
#include "character/CharacterFlipCounter.h"
#include "character/CharacterProps.h"
#include "character/HeldProp.h"
#include "character/HumanoidOutfit.h"
#include "economy/wallet/CurrencyService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "hosted/HouseAdView.h"
#include "hosted/HouseMediationSdk.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/PlayerConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/PlayerController.h"
#include "mechanics/Sliceable.h"
#include "ui/GenericPopup.h"
#include "ui/UIService.h"
#include "ui/ViewModel.h"
#include "ui/ViewStack.h"
#include "ui/screens/BonusViewModel.h"
#include "ui/screens/FailedViewModel.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/LevelCompleteViewModel.h"

namespace Velbrook {

using Pellow::ServiceLocator::Service;

namespace {

// How long before a predicted contact the figure lets go, so that it has stretched out (the rig
// needs a few physics steps to open up from the tuck).
constexpr float kStretchLead = 0.45f;
// Frames the bot waits on a screen before pressing, as a person reads it.
constexpr int kReadFrames = 20;
// Frames it looks at the level-complete screen (the medal and coins count up meanwhile).
constexpr int kCelebrateFrames = 90;
// Game seconds a figure may lie still, without a win or a failure, before the bot lets go.
constexpr float kRestBeforeRestart = 2.0f;
// Game seconds after the jump beyond which the bot lets go whatever happens.
constexpr float kLongestFlight = 20.0f;
// How far past upright (degrees of turn) the figure should arrive at what it meets next: reaching
// forward with the ball for a ring, leaning back into a cannon's mouth or onto a pad's bounce.
float ArrivalLean(vb::GameObject* met) {
    for (vb::GameObject* o = met; o; o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr) {
        if (o->CompareTag("Cannon")) return 100.0f;
        if (o->CompareTag("Trampoline")) return 105.0f;
    }
    return 40.0f;
}
// Whether the flight meets that collider: solid ones stop or turn it, and of the triggers those of the
// mechanics that catch or throw the figure (pad, cannon, ring, chute, cart). Coins, gems and the
// volumes of air and water are flown through and change nothing a person would time a landing for.
bool Meets(vb::Collider* collider) {
    if (!collider) return false;
    if (!collider->isTrigger()) return true;
    static const char* const catchers[] = {"Trampoline", "Cannon", "HoopCollider", "BasketballHoop", "Slide", "Vessel",
                                           "LandingSpot"};
    for (vb::GameObject* o = collider->gameObject(); o;
         o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr)
        for (const char* tag : catchers)
            if (o->CompareTag(tag)) return true;
    return false;
}
// Whether the figure's held prop is a blade (it cuts what it meets while the figure is tucked).
bool CarriesBlade(Pellow::Character* figure) {
    Pellow::CharacterProps* props = figure ? figure->Props() : nullptr;
    Pellow::HeldProp* prop = props ? props->ActiveProp() : nullptr;
    return prop && prop->heldSlicer();
}
// The figure's spin rates (degrees a second) assumed at the start of each flight.
constexpr float kStretchedRate = 120.0f;
constexpr float kTuckedRate = 170.0f;
// A time scale below this means the game is coaching: it waits for the finger.
constexpr float kCoachedTimeScale = 0.3f;

Pellow::Character* PlayerFigure() {
    Pellow::Character* c = Pellow::PlayerController::PlayerFigure();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

const char* MedalName(Pellow::LevelAward award) {
    switch (award) {
        case Pellow::LevelAward::Bronze: return "bronze";
        case Pellow::LevelAward::Silver: return "silver";
        case Pellow::LevelAward::Gold: return "gold";
        default: return "none";
    }
}

int SoftCoins() {
    auto* wallet = Service<Pellow::CurrencyService>::Get();
    return wallet ? wallet->SoftCurrency() : 0;
}

Pellow::Level* ActiveLevel() {
    auto* levels = Service<Pellow::LevelController>::Get();
    return levels ? levels->ActiveLevel() : nullptr;
}

// The screen of that type: the view stack holds every screen once loading has moved them there.
// The message popup lives in the interface's overlay, which the interface service keeps.
template <class Screen> std::vector<Screen*> ScreensOf() {
    if (auto* ui = Service<Pellow::UIService>::Get()) {
        if constexpr (std::is_same_v<Screen, Pellow::GenericPopup>) {
            if (Pellow::GenericPopup* popup = ui->GenericPopup()) return {popup};
        } else if (Pellow::ViewStack* stack = ui->ViewStack()) {
            if (Screen* s = stack->GetViewModel<Screen>()) return {s};
        }
    }
    return vb::GameObject::FindObjectsOfType<Screen>();
}

// Where a finger goes to hold: the middle of the in-level screen's touch area (the whole screen when
// that area fills it, as it should).
vb::Vector2 TouchPoint() {
    for (Pellow::InGameViewModel* screen : ScreensOf<Pellow::InGameViewModel>()) {
        for (vb::RectTransform* rect : screen->gameObject()->GetComponentsInChildren<vb::RectTransform>(false)) {
            if (rect->gameObject()->name() != "TapArea") continue;
            auto corners = rect->GetWorldCorners();
            return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        }
    }
    return {vb::Screen::width() * 0.5f, vb::Screen::height() * 0.5f};
}

template <class Screen> bool Shown() {
    for (Screen* s : ScreensOf<Screen>())
        if (s->gameObject()->activeInHierarchy()) return true;
    return false;
}

int FlipsFor(const Pellow::Level& level, const std::string& medal) {
    int target = medal == "bronze" ? level.FlipsForBronze() : medal == "silver" ? level.FlipsForSilver() : level.FlipsForGold();
    // A medal a level does not give (0 flips) falls back to the next one down.
    if (target <= 0 && medal != "bronze") target = level.FlipsForSilver();
    if (target <= 0) target = level.FlipsForBronze();
    return std::max(target, 0);
}

}  // namespace

std::string LevelReport::ToLine() const {
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "level %d %s (%s): %s after %d attempt(s), %d flip(s), medal %s (needs %s), %d coin(s)", level,
                  campaign.c_str(), key.c_str(), won ? "won" : "not won", attempts, flips, medal.c_str(),
                  required.c_str(), coins);
    return buf;
}

Autoplay::Autoplay(std::string medal, int levels, int maxAttempts)
    : _medal(std::move(medal)), _levelsToPlay(levels), _maxAttempts(maxAttempts) {}

float Autoplay::TimeToContact(const vb::Vector3& position, const vb::Vector3& velocity, float radius, float horizon) {
    return Sweep(position, velocity, radius, horizon, nullptr);
}

float Autoplay::Sweep(const vb::Vector3& position, const vb::Vector3& velocity, float radius, float horizon,
                      vb::GameObject** met) {
    const float step = 0.05f;
    vb::Vector3 g = vb::Physics::gravity();
    vb::Vector3 p = position, v = velocity;
    // Everything a figure can meet, triggers included (trampolines, cannons and the hoop's ring are
    // triggers), but not the figure itself.
    int32_t mask = vb::Physics::DefaultRaycastLayers &
                   ~vb::Layers::GetMask({"Character", "CharacterRagdoll", "CharacterHands", "CharacterThroughHole"});
    for (float t = 0; t < horizon; t += step) {
        vb::Vector3 next = p + v * step + g * (0.5f * step * step);
        vb::Vector3 d = next - p;
        float len = d.magnitude();
        if (len > 1e-5f) {
            const vb::RaycastHit* first = nullptr;
            std::vector<vb::RaycastHit> hits =
                vb::Physics::SphereCastAll(p, radius, d / len, len, mask, vb::QueryTriggerInteraction::Collide);
            for (const vb::RaycastHit& hit : hits)
                if (Meets(hit.collider) && (!first || hit.distance < first->distance)) first = &hit;
            if (first) {
                if (met) *met = first->collider ? first->collider->gameObject() : nullptr;
                return t + step * (first->distance / len);
            }
        }
        p = next;
        v = v + g * step;
    }
    return -1;
}

bool Autoplay::BladeMeetsWhole(vb::GameObject* met, bool carriesBlade) {
    if (!carriesBlade || !met) return false;
    auto* sliceable = met->GetComponent<Pellow::Sliceable>();
    return sliceable && !sliceable->Sliced();
}

int Autoplay::FlipTarget() const {
    Pellow::Level* level = ActiveLevel();
    if (!level) return 1;
    return std::max(FlipsFor(*level, _medal), RequiredFlips());
}

int Autoplay::RequiredFlips() const {
    Pellow::Level* level = ActiveLevel();
    if (!level) return 0;
    switch (level->RequiredAwardToUnlockNext()) {
        case Pellow::LevelAward::Gold: return level->FlipsForGold();
        case Pellow::LevelAward::Silver: return level->FlipsForSilver();
        case Pellow::LevelAward::Bronze: return level->FlipsForBronze();
        default: return 0;
    }
}

void Autoplay::Press(const vb::Vector2& at) {
    if (_down) return;
    vb::InputEvent e;
    e.type = vb::InputEvent::Type::PointerDown;
    e.position = at;
    vb::Input::QueueEvent(e);
    _down = true;
}

void Autoplay::Release() {
    if (!_down) return;
    vb::InputEvent e;
    e.type = vb::InputEvent::Type::PointerUp;
    e.hasPosition = false;
    vb::Input::QueueEvent(e);
    _down = false;
}

bool Autoplay::PressButton(const char* screen, const char* buttonName) {
    for (Pellow::ViewModel* vm : vb::GameObject::FindObjectsOfType<Pellow::ViewModel>()) {
        if (!vm->gameObject()->activeInHierarchy() || vm->gameObject()->name() != screen) continue;
        for (vb::Button* b : vm->gameObject()->GetComponentsInChildren<vb::Button>(false)) {
            if (b->gameObject()->name() != buttonName || !b->interactable()) continue;
            auto* rect = b->GetComponent<vb::RectTransform>();
            if (!rect) continue;
            auto corners = rect->GetWorldCorners();
            vb::Vector2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
            Release();
            vb::InputEvent down;
            down.type = vb::InputEvent::Type::PointerDown;
            down.position = centre;
            vb::Input::QueueEvent(down);
            vb::InputEvent up = down;
            up.type = vb::InputEvent::Type::PointerUp;
            // The release comes in the next frame, as a tap does.
            _pendingRelease = up;
            _hasPendingRelease = true;
            return true;
        }
    }
    return false;
}

bool Autoplay::CloseHouseAd() {
    // A house advert covers the game: a person waits out a rewarded one's countdown, then closes it.
    vb::hosted::HouseMediationSdk* house = vb::hosted::HouseMediationSdk::Current();
    vb::hosted::HouseAdView* ad = house ? house->OpenAd() : nullptr;
    vb::Button* close = ad ? ad->closeButton.get() : nullptr;
    if (!close || !ad->watched()) return false;
    auto* rect = close->GetComponent<vb::RectTransform>();
    if (!rect) return false;
    auto corners = rect->GetWorldCorners();
    Release();
    vb::InputEvent down;
    down.type = vb::InputEvent::Type::PointerDown;
    down.position = vb::Vector2((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    vb::Input::QueueEvent(down);
    _pendingRelease = down;
    _pendingRelease.type = vb::InputEvent::Type::PointerUp;
    _hasPendingRelease = true;
    return true;
}

void Autoplay::StartLevel() {
    auto* levels = Service<Pellow::LevelController>::Get();
    Pellow::Level* level = ActiveLevel();
    _current = LevelReport{};
    _current.level = levels ? levels->CurrentLevel() : 0;
    _current.campaign = levels && levels->ActiveCampaign() ? levels->ActiveCampaign()->CampaignID : "";
    _current.bonus = levels && levels->ActiveCampaign() && levels->ActiveCampaign()->IsBonusCampaign;
    _current.key = level ? level->UniqueLevelKey() : "";
    _current.required = level ? MedalName(level->RequiredAwardToUnlockNext()) : "none";
    _current.medal = "none";
    _coinsAtLevelStart = SoftCoins();
}

void Autoplay::FinishLevel() {
    _current.coins = SoftCoins() - _coinsAtLevelStart;
    _reports.push_back(_current);
    vb::Log::Info("[Autoplay] " + _current.ToLine());
    // It stops once the next level is up, so that the continue has been stored as a player's would.
    // Bonus levels taken from an offer are a detour: they do not count towards the levels asked for.
    if (!_current.bonus) ++_campaignLevelsFinished;
    if (_levelsToPlay > 0 && _campaignLevelsFinished >= _levelsToPlay) _stopAtNextLevel = true;
}

bool Autoplay::Resting(Pellow::Character* figure) {
    Pellow::HumanoidOutfit* rig = figure->Rig();
    bool still = rig && rig->CenterOfMassVelocity().magnitude() < 0.3f && figure->CurrentCannonMode() == Pellow::CannonMode::None;
    if (!still || figure->TimeSinceJump() < 1.0f) {
        _restingSince = -1;
        return false;
    }
    if (_restingSince < 0) _restingSince = vb::Time::exactTime();
    return vb::Time::exactTime() - _restingSince > kRestBeforeRestart;
}

void Autoplay::AirControl(Pellow::Character* figure) {
    auto centre = [] { return TouchPoint(); };  // only asked when a finger goes down
    Pellow::HumanoidOutfit* rig = figure->Rig();
    Pellow::CharacterFlipCounter* counter = figure->FlipCounter();
    int flips = counter ? counter->Flips() : 0;

    if (_trace && rig && vb::Time::exactTime() - _lastTrace >= 0.1) {
        _lastTrace = vb::Time::exactTime();
        vb::Vector3 p = rig->GetCenterOfMass(), v = rig->CenterOfMassVelocity();
        char buf[200];
        std::snprintf(buf, sizeof buf, "[Autoplay] t=%.2f pos=(%.2f %.2f %.2f) vel=(%.2f %.2f %.2f) flips=%d wind=%.0f %s%s",
                      figure->TimeSinceJump(), p.x, p.y, p.z, v.x, v.y, v.z, flips,
                      counter ? counter->WindupRotation() : 0.0f, _down ? "held" : "up",
                      figure->CurrentCannonMode() != Pellow::CannonMode::None ? " cannon" : "");
        vb::Log::Info(buf);
    }

    // Coaching: time has (nearly) stopped until the finger does what the instructions say.
    // Clocks read as they are kept, so that the same frames of an attempt give the same decisions on any run.
    double now = vb::Time::exactUnscaledTime();
    if (vb::Time::timeScale() < kCoachedTimeScale) {
        if (now - _lastCoachedToggle > 0.3) {
            _lastCoachedToggle = now;
            if (_down) {
                Release();
                _coachedRelease = true;
            } else {
                Press(centre());
            }
        }
        return;
    }
    if (now - _lastCoachedToggle < 0.3) return;

    // Seated in a cannon the figure waits to be fired; shot as a cannonball it stays curled up.
    if (figure->CurrentCannonMode() != Pellow::CannonMode::None) {
        if (figure->InCannonBallMode())
            Press(centre());
        else
            Release();
        _inCannon = true;
        return;
    }
    if (_inCannon) {
        _inCannon = false;
        _firedAt = vb::Time::exactTime();
    }
    // Fired from a cannon: curled up to clear the barrel before anything else.
    if (vb::Time::exactTime() - _firedAt < 0.6) {
        Press(centre());
        return;
    }
    float contact = -1;
    vb::GameObject* next = nullptr;
    if (rig) contact = Sweep(rig->GetCenterOfMass(), rig->CenterOfMassVelocity(), 0.4f, 4.0f, &next);
    // How fast the figure turns, tucked and stretched, learnt as it flies.
    float wind = counter ? counter->WindupRotation() : 0.0f;
    float dt = vb::Time::deltaTime();
    if (_lastWind >= 0 && dt > 0) {
        float rate = (wind - _lastWind) / dt;
        float& learnt = figure->Tucked() ? _tuckedRate : _stretchedRate;
        if (rate > 0 && rate < 1000) learnt += (rate - learnt) * 0.1f;
    }
    _lastWind = wind;
    // Not straight after a launch or a bounce: the velocity the sweep reads is still settling.
    bool settled = figure->TimeSinceJump() > 0.15f && figure->TimeSinceLandingOnTrampoline() > 0.15f;
    bool hold = false;
    if (!_coachedRelease && settled && contact >= 0 && BladeMeetsWhole(next, CarriesBlade(figure))) {
        // A whole crate ahead of the blade: it is cut only by a tucked figure, and the cut ends the
        // flight, so the figure spins on into it rather than stretching out to land on it.
        hold = true;
    } else if (!_coachedRelease && settled && contact > kStretchLead) {
        // Meet what comes next upright (leaning a little into the flight, as a dunk wants) after at
        // least the flips wanted: the first such turn that letting go now does not already pass.
        // When the flips wanted cannot be had upright, the nearest upright arrival will do.
        float lean = ArrivalLean(next);
        float ifReleased = wind + _stretchedRate * contact;
        float ifHeld = wind + std::max(_tuckedRate, _stretchedRate) * (contact - kStretchLead) + _stretchedRate * kStretchLead;
        int fewest = static_cast<int>(std::ceil((ifReleased - lean - 15.0f) / 360.0f));
        int most = static_cast<int>(std::floor((ifHeld - lean + 15.0f) / 360.0f));
        int k = std::max({std::min(FlipTarget(), most), fewest, 1});
        hold = ifReleased < 360.0f * k + lean - 15.0f;
    } else if (!_coachedRelease && settled && contact < 0) {
        hold = flips < FlipTarget();
    }
    if (hold)
        Press(centre());
    else
        Release();
}

void Autoplay::BeforeFrame() {
    if (_finished) return;
    if (_hasPendingRelease) {
        vb::Input::QueueEvent(_pendingRelease);
        _hasPendingRelease = false;
        return;
    }
    if (CloseHouseAd()) {
        vb::Log::Info("[Autoplay] closed an advert");
        return;
    }
    // A message for the player (a map that would not open): read it and press OK, as a person does.
    if (Shown<Pellow::GenericPopup>() && PressButton("GenericPopup", "OKButton")) {
        vb::Log::Info("[Autoplay] closed a message");
        return;
    }
    ++_framesInPhase;
    // The bonus offer: a person who likes the game takes it (the advert plays, then the bonus level).
    if (Shown<Pellow::BonusViewModel>()) {
        if (++_framesOnBonusScreen > kReadFrames && PressButton("BonusViewModel", _takeBonus ? "PlayButton" : "ContinueButton")) {
            vb::Log::Info(std::string("[Autoplay] ") + (_takeBonus ? "took" : "declined") + " the bonus offer");
            _framesOnBonusScreen = 0;
            _phase = Phase::WaitingForPlay;
            _framesInPhase = 0;
        }
        return;
    }
    _framesOnBonusScreen = 0;
    auto* game = Service<Pellow::GameController>::Get();
    if (game && game->StoppedOnLoadFailure()) {
        // No map of the campaign loads: there is nothing left to play.
        vb::Log::Warning("[Autoplay] stopped: no level can be loaded");
        _finished = _gaveUp = true;
        return;
    }
    auto* levels = Service<Pellow::LevelController>::Get();
    Pellow::Character* figure = PlayerFigure();
    auto centre = [] { return TouchPoint(); };  // only asked when a finger goes down
    auto setPhase = [&](Phase p) {
        _phase = p;
        _framesInPhase = 0;
    };
    bool complete = Shown<Pellow::LevelCompleteViewModel>();
    bool failed = Shown<Pellow::FailedViewModel>();
    if ((complete || failed) && _phase != Phase::AfterAttempt) {
        Release();
        setPhase(Phase::AfterAttempt);
    }

    switch (_phase) {
        case Phase::WaitingForPlay:
            if (game && game->IsGameInProgress() && !game->IsLevelComplete() && figure && !figure->Jumped() &&
                levels && !levels->IsLoading() && ActiveLevel() && _framesInPhase > kReadFrames &&
                vb::Time::frameCount() - game->FrameOfGameBegin() > kReadFrames) {
                // The frames are counted from the attempt's begin as well as from the bot's last press,
                // so that its touches fall on the same frames of an attempt however long the level took
                // to come up: the level then plays the same whatever came before it.
                if (!_playBegun) {
                    _playBegun = true;
                    vb::Log::Info("[Autoplay] Play begun");
                }
                Pellow::Level* level = ActiveLevel();
                if (_stopAtNextLevel) {
                    _finished = true;
                    break;
                }
                if (_current.key != level->UniqueLevelKey() || _current.level != levels->CurrentLevel()) {
                    // Played to the end: the campaigns have come round to a level already finished.
                    // (A bonus offer's level may come round again: it does not end the run.)
                    bool inBonus = levels->ActiveCampaign() && levels->ActiveCampaign()->IsBonusCampaign;
                    if (_levelsToPlay < 0 && !inBonus)
                        for (const LevelReport& r : _reports)
                            if (r.won && !r.bonus && r.key == level->UniqueLevelKey()) _finished = true;
                    if (_finished) break;
                    StartLevel();
                }
                if (_current.attempts >= _maxAttempts) {
                    _reports.push_back(_current);
                    vb::Log::Warning("[Autoplay] gave up: " + _current.ToLine());
                    _finished = _gaveUp = true;
                    break;
                }
                ++_current.attempts;
                _coachedRelease = false;
                _inCannon = false;
                _firedAt = -10;
                _stretchedRate = kStretchedRate;
                _tuckedRate = kTuckedRate;
                _restingSince = -1;
                setPhase(Phase::OnGround);
            }
            break;
        case Phase::OnGround: {
            if (!figure || !game || !game->IsGameInProgress()) {
                setPhase(Phase::WaitingForPlay);
                break;
            }
            Pellow::GameConfig* config = Pellow::ConfigFinder::Instance()->GameConfig();
            Press(centre());
            if (config && config->UseTapToJump) {
                // A tap: the figure leans to the level's angle by itself and leaps.
                _leanHold = 0;
            } else {
                Pellow::PlayerConfig* player = Pellow::ConfigFinder::Instance()->PlayerConfig();
                _leanHold = player ? Pellow::Character::HoldTimeForAngle(figure->Level().perfectAngle, *player) : 0.5f;
            }
            setPhase(Phase::Leaning);
            break;
        }
        case Phase::Leaning:
            _lastWind = -1;
            if (_leanHold <= 0 || _framesInPhase * vb::Time::unscaledDeltaTime() >= _leanHold) Release();
            if (figure && figure->Jumped()) {
                _lastTrace = -1;
                setPhase(Phase::InAir);
            } else if (!game || !game->IsGameInProgress()) {
                setPhase(Phase::WaitingForPlay);
            } else if (_framesInPhase > 600) {
                // The tap was not taken (a cover over the screen): try again.
                Release();
                --_current.attempts;
                setPhase(Phase::WaitingForPlay);
            }
            break;
        case Phase::InAir: {
            if (!figure || !game) {
                setPhase(Phase::WaitingForPlay);
                break;
            }
            if (figure->IsInWormhole()) {
                // A map's last level ends through the wormhole: the leap into its portal finishes the
                // level, and the tunnel carries the figure on to the next map's first level.
                Release();
                int flips = figure->FlipCounter() ? figure->FlipCounter()->Flips() : 0;
                Pellow::Level* level = ActiveLevel();
                _current.won = true;
                _current.flips = flips;
                _current.medal = level ? MedalName(level->GetAwardLevelFromFlips(flips)) : "none";
                vb::Log::Info("[Autoplay] into the wormhole");
                FinishLevel();
                setPhase(Phase::WaitingForPlay);
                break;
            }
            if (!game->IsGameInProgress() || game->IsLevelComplete() || figure->LevelComplete() || !figure->Alive()) {
                // The result is on its way to the screen.
                Release();
                break;
            }
            if (Resting(figure) || figure->TimeSinceJump() > kLongestFlight) {
                // Neither won nor failed, lying where it fell: a person lets go and waits for the game
                // to call the attempt a miss (the in-level buttons are hidden in flight).
                Release();
                break;
            }
            AirControl(figure);
            break;
        }
        case Phase::AfterAttempt: {
            Release();
            if (complete) {
                if (_framesInPhase < kCelebrateFrames) break;
                int flips = figure && figure->FlipCounter() ? figure->FlipCounter()->Flips() : 0;
                Pellow::Level* level = ActiveLevel();
                bool opens = flips >= RequiredFlips();
                if (opens && PressButton("LevelCompleteViewModel", "ContinueButton")) {
                    _current.won = true;
                    _current.flips = flips;
                    _current.medal = level ? MedalName(level->GetAwardLevelFromFlips(flips)) : "none";
                    FinishLevel();
                    setPhase(Phase::WaitingForPlay);
                } else if (!opens && PressButton("LevelCompleteViewModel", "RetryButton")) {
                    setPhase(Phase::WaitingForPlay);
                }
            } else if (failed) {
                if (_framesInPhase < kReadFrames) break;
                if (PressButton("FailedViewModel", "RetryButton")) {
                    setPhase(Phase::WaitingForPlay);
                } else if (_current.bonus && PressButton("FailedViewModel", "ContinueButton")) {
                    // A bonus level is played once: after a failure the screen offers only the way
                    // back to the main campaign.
                    _current.won = false;
                    FinishLevel();
                    setPhase(Phase::WaitingForPlay);
                }
            } else if (_framesInPhase > kReadFrames) {
                setPhase(Phase::WaitingForPlay);
            }
            break;
        }
    }
}

}  // namespace Velbrook
