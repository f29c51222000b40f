/*
 * Runs one level: finds the objects it is made of, hands its rules to the figure, reports a win to
 * the game controller and turns flip counts into awards. Initiate ties it to the services and the
 * reset event; Activate then fills the lists of goals and portals that Update reads each frame.
 * Update also marks the portals to draw, following the view through linked portals up to a depth
 * limit. The award queries weigh the current attempt against the best flips in the stored
 * settings, and the pass threshold they use is chosen near the end of Activate.
 */
#include "gameflow/Level.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/config/PortalsConfig.h"
#include "gameflow/Wormhole.h"
#include "rendering/cameras/CameraUtility.h"
#include "rendering/cameras/MainCameraController.h"
#include "rendering/portals/Portal.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/LevelMechanicFinder.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/LevelBonusOffer.h"
#include "gameflow/LevelController.h"
#include "gameflow/LevelGoal.h"
#include "gameflow/Map.h"
#include "foundation/config/VisualsConfig.h"
#include "gameflow/LevelTarget.h"
#include "mechanics/Boombox.h"
#include "mechanics/Collectable.h"
#include "mechanics/LevelBonus.h"
#include "gameflow/PlayerController.h"
#include "character/AIController.h"
#include "character/AIManager.h"
#include "character/AIStart.h"
#include "character/Character.h"
#include "character/CharacterProps.h"
#include "mechanics/BasketballHoop.h"
#include "mechanics/LandingSpot.h"
#include "mechanics/PlayerStart.h"

namespace Pellow {

VB_COMPONENT(Level);

using ServiceLocator::Service;

// The handler registered in Initiate captures this level, so it has to leave the event before the
// level is gone. A subscription of 0 means none is held.
void Level::OnDestroy() {
    if (_gameController && _resetSubscription) _gameController->OnResetGame.Unsubscribe(_resetSubscription);
    _resetSubscription = 0;
}

// May run more than once: the subscription test keeps a second call from registering the reset
// handler twice, which would run OnReset twice per level switch.
void Level::Initiate() {
    if (!_active) gameObject()->SetActive(false);
    _gameController = Service<GameController>::Get();
    _levelController = Service<LevelController>::Get();
    if (_gameController && !_resetSubscription)
        _resetSubscription = _gameController->OnResetGame.Subscribe(this, [this] { OnReset(); });
    _isBonusOffer = GetComponent<LevelBonusOffer>() != nullptr;
}

// Works in two parts around a wait. The level's own objects and AI figures are set up first; the
// player's figure, the portals and the pass threshold follow, so a caller that has merely started
// the routine cannot count on those yet.
vb::Routine Level::Activate() {
    gameObject()->SetActive(true);
    _active = true;
    LocateObjects();
    if (_levelGoals.empty()) vb::Log::Error("No level goals set for " + gameObject()->name());
    // One AI figure per AI start, in order, taken from the manager's pool (named and dressed afresh).
    if (AIManager* ai = Service<AIManager>::Get()) {
        // The index ties start to figure: start 0 is given AI figure 0, start 1 figure 1. A start
        // for which the manager returns no controller is passed over and the rest still get
        // theirs.
        for (size_t i = 0; i < _aiStarts.size(); ++i)
            if (AIController* controller = ai->GetOrCreateAIController(static_cast<int>(i)))
                controller->Init(_aiStarts[i].get());
    }
    // The mechanic's configuration must exist for the level's kind; the finder reports a fallback.
    LevelMechanicConfig* mechanic = nullptr;
    if (auto* finder = ConfigFinder::Instance()->LevelMechanicFinder())
        mechanic = finder->FetchLevelMechanicConfig(_levelMechanicType);
    // The prop the level's kind hands over, taken now: the level may be gone after the wait.
    const std::string mechanicProp = mechanic ? mechanic->LevelMechanicProp : std::string();
    co_await vb::WaitForSeconds(0);
    if (PlayerController* player = Service<PlayerController>::Get()) {
        // The figure learns the level's angle and directions before its next reset and jump.
        if (Character* figure = player->Character()) figure->SetLevel(Rules());
        // The ball is reset before the level's own prop is created, since the later step decides
        // what the figure ends up holding.
        if (!player->BallConfigs().empty()) player->ResetBallSelection();
        // A kind of level with a prop of its own (the blade of a cutting level) holds it instead.
        if (!mechanicProp.empty())
            if (Character* figure = player->Character())
                if (CharacterProps* props = figure->Props()) props->CreateAndActivateProp(mechanicProp);
    }
    FindPortals();
    if (_uniqueLevelKey.empty()) vb::Log::Error("VITAL: No Level Key set for level: " + gameObject()->name());
    // Derives the flips needed to pass from the required award. With thresholds of 2, 4 and 6 for
    // bronze, silver and gold, a required Silver gives 4. None leaves the field at the value it
    // already has.
    switch (_requiredAwardToUnlockNext) {
        case LevelAward::Gold: _flipsRequiredForPass = _flipsForGold; break;
        case LevelAward::Silver: _flipsRequiredForPass = _flipsForSilver; break;
        case LevelAward::Bronze: _flipsRequiredForPass = _flipsForBronze; break;
        case LevelAward::None: break;
    }
}

void Level::Deactivate() { gameObject()->SetActive(false); }

// Rebuilds the lists from the level's children. They are cleared first, so activating the same
// level again does not double its goals or AI starts.
void Level::LocateObjects() {
    _aiStarts.clear();
    for (AIStart* start : gameObject()->GetComponentsInChildren<AIStart>()) _aiStarts.emplace_back(start);
    _levelGoals.clear();
    for (LevelGoal* goal : gameObject()->GetComponentsInChildren<LevelGoal>()) _levelGoals.emplace_back(goal);
    _levelBonus = gameObject()->GetComponentInChildren<::Pellow::LevelBonus>();
    _finalTarget = nullptr;
    // The landing spot is tried first and a hoop may overwrite it afterwards. A hoop without any
    // target leaves the landing spot's target in place.
    if (auto* spot = gameObject()->GetComponentInChildren<LandingSpot>())
        _finalTarget = spot->GetComponent<LevelTarget>();
    // A hoop wins over a landing spot: its target sits on the hoop or on its ring trigger below it.
    if (auto* hoop = gameObject()->GetComponentInChildren<BasketballHoop>()) {
        LevelTarget* target = hoop->GetComponent<LevelTarget>();
        if (!target) target = hoop->gameObject()->GetComponentInChildren<LevelTarget>(true);
        if (target) _finalTarget = target;
    }
    if (::Pellow::LevelBonus* bonus = _levelBonus.get()) bonus->Init(this);
    _boombox = gameObject()->GetComponentInChildren<::Pellow::Boombox>();
    auto starts = gameObject()->GetComponentsInChildren<::Pellow::PlayerStart>();
    // Exactly one start is accepted. With none or several the reference is not assigned here, and
    // the camera elevation queries below cope with an empty one.
    if (starts.size() == 1)
        _playerStart = starts.front();
    else
        vb::Log::Error("Problem locating playerstart! '" + std::to_string(starts.size()) +
                       "' found, which is either to little or to many");
    // Counted once per activation, so the total does not shrink as collectables are picked up
    // during play.
    _totalCollectables = static_cast<int>(gameObject()->GetComponentsInChildren<Collectable>().size());
}

// Recounts finished goals from zero each frame, so a goal that no longer reports itself complete
// drops out again.
void Level::Update() {
    int complete = 0;
    for (const auto& goal : _levelGoals)
        if (goal && goal->IsComplete()) ++complete;
    _goalsComplete = complete;
    // Portals are chosen before the early return below, because they must also be drawn while no
    // attempt is running.
    if (!_levelPortals.empty() && _active) {
        vb::Camera* main = nullptr;
        if (GameController* game = _gameController.get())
            if (MainCameraController* controller = game->CameraController()) main = controller->Camera();
        ChoosePortalsToRender(main ? main : vb::Camera::main());
    }
    // A level without goals is a content error, not a win: only its goals (or a dunk) win it.
    if (_levelGoals.empty() || !_gameController || !_gameController->IsGameInProgress()) return;
    // The condition can hold for several frames in a row; repeated reports rely on the controller
    // ignoring a win it has already processed.
    if (_goalsComplete >= TotalGoals()) _gameController->LevelComplete();
}

// Gathers the level's own portals and, if one of them leads to the wormhole, the wormhole's portal
// as well. That one is not found by the child search, yet views through the linked portal need it
// in the list.
void Level::FindPortals() {
    _levelPortals.clear();
    bool linkedToWormhole = false;
    for (Portal* portal : gameObject()->GetComponentsInChildren<Portal>(true)) {
        _levelPortals.emplace_back(portal);
        linkedToWormhole = linkedToWormhole || portal->IsLinkedToWormhole();
    }
    if (!linkedToWormhole) return;
    // Falls back to the service lookup when Initiate has not stored the controller.
    GameController* game = _gameController ? _gameController.get() : Service<GameController>::Get();
    if (Wormhole* wormhole = game ? game->Wormhole() : nullptr)
        if (auto* exit = dynamic_cast<Portal*>(wormhole->Portal())) _levelPortals.emplace_back(exit);
}

// Searches the children instead of reading the portal list, so the answer does not depend on the
// level having been activated.
bool Level::EndsInWormhole() const {
    for (Portal* portal : gameObject()->GetComponentsInChildren<Portal>(true))
        if (portal->IsLinkedToWormhole()) return true;
    return false;
}

void Level::SetLevelPortals(std::vector<Portal*> portals) {
    _levelPortals.clear();
    for (Portal* p : portals) _levelPortals.emplace_back(p);
}

namespace {
// True when the camera is on the side the screen's forward axis points to. For a screen at the
// origin facing (0, 0, 1), a camera at (0, 0, 5) gives 5 and passes, one at (0, 0, -5) gives -5
// and fails; exactly edge-on gives 0 and fails too.
bool Faces(const Portal& portal, const vb::Camera& camera) {
    vb::Transform* screen = portal.PortalScreen() ? portal.PortalScreen()->transform() : portal.transform();
    return vb::Vector3::Dot(screen->forward(), camera.transform()->position() - screen->position()) > 0.0f;
}
// A portal without a screen counts as unseen, so it is never marked for drawing.
bool Seen(const Portal& portal, const vb::Camera& camera) {
    return portal.PortalScreen() && CameraUtility::VisibleFromCamera(*portal.PortalScreen(), camera);
}
}  // namespace

// Clears last frame's marks before anything else, so without a camera all listed portals stay
// unmarked. Each portal the main camera sees from the front then starts its own chain at depth 0.
void Level::ChoosePortalsToRender(vb::Camera* mainCamera) {
    for (auto& p : _levelPortals)
        if (Portal* portal = p.get()) portal->SetPortalAsVisableToACamera(false, false);
    if (!mainCamera) return;
    const PortalsConfig* config = ConfigFinder::Instance() ? ConfigFinder::Instance()->PortalsConfig() : nullptr;
    // Without a configuration, the limit comes from a default-constructed one.
    const int limit = config ? config->PortalRecursionLimit : PortalsConfig().PortalRecursionLimit;
    for (auto& p : _levelPortals) {
        Portal* portal = p.get();
        if (!portal || !portal->gameObject()->activeInHierarchy()) continue;
        if (Faces(*portal, *mainCamera) && Seen(*portal, *mainCamera)) {
            int depth = 0;
            ActivatePortal(portal, depth, false, mainCamera, limit);
        }
    }
}

// Marks a portal, then looks through the linked portal's render camera for further ones and
// recurses into them. The depth limit is what ends the recursion when portals see each other in a
// circle.
void Level::ActivatePortal(Portal* q, int& depth, bool byRecursionOnly, vb::Camera* mainCamera, int limit) {
    if (depth >= limit) return;
    q->SetPortalAsVisableToACamera(true, byRecursionOnly);
    Portal* linked = q->LinkedPortalComponent();
    vb::Camera* camera = linked ? linked->RenderCamera() : nullptr;
    if (!camera) return;
    // Grows with each portal found here, not just with each level of recursion. Called at depth 0
    // with a limit of 3, the first portal seen is entered at 1, the second at 2, and a third at 3
    // returns unmarked by that call.
    int d = depth;
    for (auto& ref : _levelPortals) {
        Portal* p = ref.get();
        // The linked portal, recognised by its screen, is left out because the view is taken from
        // its own camera.
        if (!p || !p->gameObject()->activeInHierarchy() || p->PortalScreen() == linked->PortalScreen()) continue;
        if (!Seen(*p, *camera)) continue;
        // The main camera is tested first, so a portal it sees directly is never marked as visible
        // by recursion only, whichever chain reaches it.
        if (Seen(*p, *mainCamera) && Faces(*p, *mainCamera)) {
            ++d;
            int next = d;
            ActivatePortal(p, next, false, mainCamera, limit);
        } else if (Faces(*p, *camera)) {
            ++d;
            int next = d;
            ActivatePortal(p, next, true, mainCamera, limit);
        }
    }
}

// Tests from the highest award down, so the best one reached is returned. A threshold of 0 or less
// switches its award off: with bronze 0, silver 3 and gold 5, four flips earn Silver and two earn
// None.
LevelAward Level::GetAwardLevelFromFlips(int flips) const {
    if (_flipsForGold > 0 && flips >= _flipsForGold) return LevelAward::Gold;
    if (_flipsForSilver > 0 && flips >= _flipsForSilver) return LevelAward::Silver;
    if (_flipsForBronze > 0 && flips >= _flipsForBronze) return LevelAward::Bronze;
    return LevelAward::None;
}

// Once the key exists the stored value decides; the level's own won flag counts only until then.
static int BonusFlag(const Level& level) {
    std::string key = level.BonusKey();
    return vb::StoredSettings::HasKey(key) ? vb::StoredSettings::GetInt(key) : (level.BonusWon() ? 1 : 0);
}

// A stored best is read within the range a jump can reach, like the other stored numbers: an edited or
// damaged save holding -5 or two billion flips neither breaks the medal nor passes every level.
static int StoredBestFlips(const std::string& key) {
    constexpr int kMostFlips = 100000;
    return std::clamp(vb::StoredSettings::GetInt(key, 0), 0, kMostFlips);
}

// Returns the award as a number, then the bonus flag. The better of stored and current flips is
// used, so a weak attempt cannot lower a medal: stored 5 and attempt 3 are judged as 5.
std::pair<int, int> Level::GetCurrentHighestLevelAward(int attemptFlips, const std::string& bestFlipsKey) const {
    int best = std::max(StoredBestFlips(bestFlipsKey), attemptFlips);
    return {static_cast<int>(GetAwardLevelFromFlips(best)), BonusFlag(*this)};
}

// Here the first number is the flip count itself, not an award as in GetCurrentHighestLevelAward.
std::pair<int, int> Level::GetPreviousHighScore(const std::string& bestFlipsKey) const {
    return {StoredBestFlips(bestFlipsKey), BonusFlag(*this)};
}

// An earlier stored best is enough to pass, whatever the current attempt brought. A threshold of 0
// is met by any result, as the stored value is never below 0.
bool Level::LevelCompleted(int attemptFlips, const std::string& bestFlipsKey) const {
    return std::max(StoredBestFlips(bestFlipsKey), attemptFlips) >= _flipsRequiredForPass;
}

// Only remembers the win in memory and writes no setting. A bonus already stored as won leaves the
// flag untouched.
void Level::BonusObjectiveCompleted() {
    std::string key = BonusKey();
    if (!vb::StoredSettings::HasKey(key) || vb::StoredSettings::GetInt(key) == 0) _bonusWon = true;
}

// The pass threshold is a separate value picked from these in Activate, so new numbers reach it
// with the next activation.
void Level::SetFlipThresholds(int bronze, int silver, int gold) {
    _flipsForBronze = bronze;
    _flipsForSilver = silver;
    _flipsForGold = gold;
}

// Zero stands for having no goal, so a caller cannot tell that from a goal placed at the origin.
vb::Vector3 Level::GoalCenter() const {
    return !_levelGoals.empty() && _levelGoals.front() ? _levelGoals.front()->InitialPosition() : vb::Vector3::zero();
}

vb::Transform* Level::FirstGoal() const {
    return !_levelGoals.empty() && _levelGoals.front() ? _levelGoals.front()->transform() : nullptr;
}

vb::Transform* Level::BonusOfferCameraTarget() const {
    LevelBonusOffer* offer = GetComponent<LevelBonusOffer>();
    return offer ? offer->CameraTarget() : nullptr;
}

bool Level::NeedsAddedCameraElevation() const { return _playerStart && _playerStart->NeedsAddedCameraElevation(); }

float Level::AddedCameraElevation() const { return _playerStart ? _playerStart->AddedCameraElevation() : 0.0f; }

const GraphicsConfig* Level::MapVisualsConfig() const {
    Map* map = gameObject()->GetComponentInParent<Map>();
    return map ? map->VisualsConfig() : nullptr;
}

// A level with no map above it is treated as using the depth texture.
bool Level::MapUsesDepthTexture() const {
    Map* map = gameObject()->GetComponentInParent<Map>();
    return map ? map->UsesDepthTexture() : true;
}

// Hands out a snapshot by value; later changes to the level reach the figure only when the rules
// are passed on again.
LevelRules Level::Rules() const {
    LevelRules rules;
    rules.perfectAngle = _perfectAngle;
    rules.flipDirection = _flipDirection;
    rules.facingDirection = _facingDirection;
    rules.flipsForGold = _flipsForGold;
    return rules;
}

void Level::Serialize(vb::FieldIO& io) {
    io("TestAngle", _testAngle);
    io("PerfectAngle", _perfectAngle);
    io("TrajectoryDebugMode", _trajectoryDebugMode);
    // The direction enumerations are shared with the figure and carry no names: stored as numbers.
    int flip = static_cast<int>(_flipDirection), facing = static_cast<int>(_facingDirection);
    io("FlipDirection", flip);
    io("FacingDirection", facing);
    // Written back because the call above may have replaced the local numbers when loading;
    // without this the loaded directions would be lost.
    _flipDirection = static_cast<::Pellow::FlipDirection>(flip);
    _facingDirection = static_cast<::Pellow::FacingDirection>(facing);
    io("LevelMechanicType", _levelMechanicType);
    io("LevelBonusDescription", _levelBonusDescription);
    io("FlipsForBronze", _flipsForBronze);
    io("FlipsForSilver", _flipsForSilver);
    io("FlipsForGold", _flipsForGold);
    io("RequiredAwardToUnlockNext", _requiredAwardToUnlockNext);
    io("UniqueLevelKey", _uniqueLevelKey);
    io("Active", _active);
}

}  // namespace Pellow
