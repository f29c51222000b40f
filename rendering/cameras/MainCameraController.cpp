/*
 * Chooses a camera preset every physics step by walking a fixed chain of states, copies it into
 * _configData and moves the rig with that record. The first matching branch wins, so the order of
 * the branches is the priority of the states. Awake resolves the presets and seeds the record, and
 * Start then passes the portal preset to the handlers and subscribes to quality changes until
 * OnDestroy. During an attempt a portal handler runs last, on the pose and record that the
 * ordinary move has just left.
 */
#include "rendering/cameras/MainCameraController.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "foundation/config/CameraConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/PortalsConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "rendering/GraphicsController.h"
#include "rendering/cameras/CameraConfigVolume.h"
#include "rendering/cameras/ICameraLevel.h"
#include "rendering/cameras/ICameraSubject.h"
#include "rendering/cameras/IPortalCameraPortal.h"
#include "rendering/cameras/IPortalCameraSubject.h"
#include "rendering/cameras/NewPortalCameraHandler.h"
#include "rendering/cameras/OriginalPortalCameraHandler.h"
#include "rendering/cameras/SplinePortalCameraHandler.h"

namespace Pellow {

VB_COMPONENT(MainCameraController);

using ServiceLocator::Service;

namespace {

// The query lives in a function-local static, built on first use, so it can be installed before a
// controller exists and is shared by all of them.
std::function<bool()>& TransitionQuery() {
    static std::function<bool()> query;
    return query;
}

// A preset left unset in the scene takes the shipped one of its state.
void Fill(CameraConfig*& preset, const char* name) {
    if (!preset) preset = vb::AssetDatabase::Load<CameraConfig>(name);
}

}  // namespace

void MainCameraController::SetTransitionQuery(std::function<bool()> query) { TransitionQuery() = std::move(query); }

void MainCameraController::Awake() {
    CameraController::Awake();
    Fill(_inGameCameraConfig, "CameraInGame");
    Fill(_inGameShopCameraConfig, "CameraInGameShop");
    Fill(_jumpedGameCameraConfig, "CameraJumped");
    Fill(_leaningCameraConfig, "CameraLeaning");
    Fill(_cameraMainMenuConfig, "CameraMainMenu");
    Fill(_levelCompleteConfig, "CameraLevelComplete");
    Fill(_levelCompleteDanceConfig, "CameraLevelCompleteDance");
    Fill(_canonCameraConfig, "CameraCannon");
    Fill(_portalDynamicConfig, "CameraPortalDynamic");
    Fill(_dunkedConfig, "CameraDunked");
    Fill(_levelFailedConfig, "CameraLevelFailed");
    Fill(_wormholeCameraConfig, "CameraWormhole");
    Fill(_testSceneConfig, "CameraTestScene");
    Fill(_inPipeCameraConfig, "CameraInPipe");
    // The preset is replaced only when the in-game one was resolved, so a failed load leaves
    // _cameraConfig as it was.
    if (_inGameCameraConfig) _cameraConfig = _inGameCameraConfig;
    // The live record starts from a real preset: a record of bare defaults has a field of view of 0, and
    // with no active level the camera keeps updating with whatever the record holds.
    _configData.UpdateData(_cameraConfig);
    _cameraConfigInUse = _cameraConfig;
    // The eased field of view is seeded from the same record, so easing starts at the preset's
    // value.
    _easingValues._fov = _configData.FOV;
}

void MainCameraController::Start() {
    if (_inGameCameraConfig) _cameraConfig = _inGameCameraConfig;
    // The first controller to start registers itself with the game; a later one leaves the
    // registered one in place.
    if (GameController* game = Service<GameController>::Get())
        if (!game->CameraController()) game->SetCameraController(this);
    // These two handlers are looked up on this object, whereas the Spline handler comes from the
    // scene data or from SetSplinePortalCameraHandler.
    _originalPortalCameraHandler = GetComponent<::Pellow::OriginalPortalCameraHandler>();
    _newPortalCameraHandler = GetComponent<::Pellow::NewPortalCameraHandler>();
    // Init passes on _portalDynamicConfig, so it has to come after Awake has filled that preset. A
    // handler that is absent is skipped.
    if (auto* h = _originalPortalCameraHandler.get()) h->Init(this, _portalDynamicConfig);
    if (auto* h = _newPortalCameraHandler.get()) h->Init(this, _portalDynamicConfig);
    if (auto* h = _splinePortalCameraHandler.get()) h->Init(this, _portalDynamicConfig);
    _graphicsController = Service<GraphicsController>::Get();
    if (_graphicsController)
        _qualitySubscription = _graphicsController->OnGraphicsQualityChangedOrSet.Subscribe(
            this, [this](GraphicsQuality q) { OnGraphicsQualityChangedOrSet(q); });
}

void MainCameraController::OnDestroy() {
    // The subscribed lambda holds this controller, so it is removed before the controller goes.
    // Without a graphics controller nothing was subscribed.
    if (_graphicsController) _graphicsController->OnGraphicsQualityChangedOrSet.Unsubscribe(_qualitySubscription);
    CameraController::OnDestroy();
}

void MainCameraController::Serialize(vb::FieldIO& io) {
    CameraController::Serialize(io);
    // The strings are the keys of the stored fields: a renamed key no longer matches scene data
    // saved under the old one.
    io("_inGameCameraConfig", _inGameCameraConfig);
    io("_inGameShopCameraConfig", _inGameShopCameraConfig);
    io("_jumpedGameCameraConfig", _jumpedGameCameraConfig);
    io("_leaningCameraConfig", _leaningCameraConfig);
    io("_cameraMainMenuConfig", _cameraMainMenuConfig);
    io("_levelCompleteConfig", _levelCompleteConfig);
    io("_levelCompleteDanceConfig", _levelCompleteDanceConfig);
    io("_canonCameraConfig", _canonCameraConfig);
    io("_portalDynamicConfig", _portalDynamicConfig);
    io("_dunkedConfig", _dunkedConfig);
    io("_levelFailedConfig", _levelFailedConfig);
    io("_wormholeCameraConfig", _wormholeCameraConfig);
    io("_testSceneConfig", _testSceneConfig);
    io("_inPipeCameraConfig", _inPipeCameraConfig);
    // Of the three handlers only this one is stored; Start finds the others.
    io("_splinePortalCameraHandler", _splinePortalCameraHandler);
}

void MainCameraController::SetSplinePortalCameraHandler(::Pellow::SplinePortalCameraHandler* handler) {
    _splinePortalCameraHandler = handler;
    // A handler handed over after Start has missed the Init there, so it gets its own here.
    // Passing null just removes the current handler.
    if (handler) handler->Init(this, _portalDynamicConfig);
}

void MainCameraController::SetActivePortalCamera(IPortalPassage* portal) {
    using Type = PortalsConfig::PortalCameraType;
    // The view is needed only for its override and is dropped at the end of the call; the handlers
    // build their own.
    std::unique_ptr<IPortalCameraPortal> view = IPortalCameraPortal::For(portal);
    Type type = view ? view->CameraTypeOverride() : Type::None;
    // None as an override means that the portal has no preference, so the settings decide, and
    // Spline applies without settings. For example, an override of None with a default of Old
    // selects the New handler.
    if (type == Type::None) {
        ConfigFinder* finder = ConfigFinder::Instance();
        const PortalsConfig* settings = finder ? finder->PortalsConfig() : nullptr;
        type = settings ? settings->PortalCameraTypeDefault : Type::Spline;
    }
    switch (type) {
        case Type::Spline: _activePortalCameraHandler = _splinePortalCameraHandler.get(); break;
        case Type::Old: _activePortalCameraHandler = _newPortalCameraHandler.get(); break;
        // None can get here only from the settings, and it leaves the follow camera alone in
        // charge.
        case Type::None: _activePortalCameraHandler = nullptr; break;
        default: break;  // an unknown type keeps the handler in use
    }
}

GameController* MainCameraController::Game() const { return Service<GameController>::Get(); }

void MainCameraController::Reset() {
    // The camera is snapped first, then both handlers drop their passage so that the next step
    // does not resume it.
    ResetStore();
    if (auto* h = _newPortalCameraHandler.get()) h->Reset();
    if (auto* h = _splinePortalCameraHandler.get()) h->Reset();
}

void MainCameraController::ResetStore() {
    ICameraSubject* subject = ICameraSubject::Current();
    // Without an outfit there is no snap and the pose stays where it is.
    if (subject && subject->HasOutfit()) JumpToFinalPositionAndRotation(subject->PelvisPosition());
}

void MainCameraController::UpdateDepthTextureMode(bool use) {
    // The mode is applied to the controller registered with the game, which need not be the one
    // the call was made on.
    MainCameraController* controller = this;
    if (GameController* game = Game())
        if (MainCameraController* registered = game->CameraController()) controller = registered;
    int level = vb::QualitySettings::GetQualityLevel();
    // Level 2 is the lowest that allows depth: a request at level 1 gives None, at level 2 Depth.
    const bool depth = use && level >= 2;
    // The requested mode is kept as it is when there is no camera; otherwise the value read back
    // from the camera replaces it below.
    controller->_depthTextureMode = depth ? DepthTextureMode::Depth : DepthTextureMode::None;
    // The camera itself produces the depth texture (or stops); what it then produces is announced.
    if (vb::Camera* camera = controller->Camera()) {
        camera->SetDepthTextureMode(depth ? vb::DepthTextureMode::Depth : vb::DepthTextureMode::None);
        // The camera's mode is a set of flags, so only the depth bit is tested and other bits do
        // not affect the result.
        controller->_depthTextureMode = (camera->depthTextureMode() & vb::DepthTextureMode::Depth) != 0
                                            ? DepthTextureMode::Depth
                                            : DepthTextureMode::None;
    }
    OnCameraDepthModeChangedOrSet.Invoke(controller->_depthTextureMode);
}

void MainCameraController::OnGraphicsQualityChangedOrSet(GraphicsQuality) {
    ICameraLevel* level = ICameraLevel::Active();
    // The argument is not needed because the level is read again from the quality settings. No
    // active level counts as one that does not use depth.
    UpdateDepthTextureMode(level && level->MapUsesDepthTexture());
}

void MainCameraController::FixedUpdate() { ChooseAndMove(); }

void MainCameraController::Move() {
    // Both calls read the same record, so every adjustment to _configData must be made before
    // Move.
    SetCameraParameters(_configData);
    UpdateCamera(_configData);
}

void MainCameraController::ChooseAndMove() {
    ICameraSubject* subject = ICameraSubject::Current();
    ICameraLevel* level = ICameraLevel::Active();
    GameController* game = Game();
    const bool outfit = subject && subject->HasOutfit();

    // 1. No level, or a level for trying things out: the test preset, eased twice a step.
    if (!level || level->IsTestLevel()) {
        // The first move needs a level and an outfitted figure. In the other cases the targets and
        // record stay as they are and only the second move runs.
        if (level && outfit) {
            SetTargetPositions(subject->PelvisPosition());
            _configData.UpdateData(_testSceneConfig);
            Move();
        }
        Move();
        return;
    }

    // A missing subject counts as alive, which is why the failed branch below can use subject
    // without a null check.
    const bool alive = !subject || subject->Alive();
    const bool jumped = subject && subject->Jumped();
    const bool sideOnCannon = subject && subject->InSideOnCannonSection();
    const bool inProgress = game && game->IsGameInProgress();
    CameraConfigVolume* volume = ActiveCameraConfigVolume();
    const ::Pellow::CameraConfig* volumePreset = volume ? volume->CameraConfig() : nullptr;
    // A volume takes over the menu and leaning presets only when it is flagged for the menu; the
    // airborne branch uses its preset without that flag.
    const bool menuVolume = volume && volume->UseOnMainMenu() && volumePreset;

    // 2. Frame the figure with the level's first goal.
    if (outfit && !sideOnCannon) {
        // The targets are set before the preset is chosen, so a later branch can still put its own
        // framing in their place.
        if (vb::Transform* goal = level->FirstGoal()) SetTargetPositions(subject->PelvisPosition(), goal);
        // The bonus target is set after the goal, so it has the last word when both exist.
        if (vb::Transform* bonus = level->BonusOfferCameraTarget()) SetTargetPositions(bonus->position());
    }

    // The first call checks that a query is installed and the second asks it; with none installed
    // there is no transition. While a transition covers the view, the menu branch is skipped and
    // the later states are tried.
    const bool transition = TransitionQuery() && TransitionQuery()();
    if (!transition && !inProgress && alive) {  // 3. The menu.
        _configData.UpdateData(menuVolume ? volumePreset : _cameraMainMenuConfig);
    } else if (!alive) {  // 4. Failed.
        vb::Transform* prop = subject->LastHeldProp();
        // The prop the figure last held replaces the goal in the frame. Without a prop the framing
        // from step 2 stays.
        if (outfit && prop && !sideOnCannon) SetTargetPositions(subject->PelvisPosition(), prop);
        _configData.UpdateData(_levelFailedConfig);
    } else if (subject && subject->HasDunked()) {  // 5. Dunked.
        // This is tested before completion, so a dunk keeps its own preset even when the level is
        // already complete.
        _configData.UpdateData(_dunkedConfig);
    } else if (game && game->IsLevelComplete() && subject && subject->TimeSinceLand() >= 1.0f) {  // 6. Complete.
        // Completion has two stages after landing: at 1.5 seconds the goal's centre is targeted
        // with the complete preset, and at 2.5 seconds the dance preset runs with the framing from
        // step 2. Before 1 second the later branches decide.
        if (subject->TimeSinceLand() >= 2.0f) {
            _configData.UpdateData(_levelCompleteDanceConfig);
        } else {
            SetTargetPositions(level->GoalCenter());
            _configData.UpdateData(_levelCompleteConfig);
        }
    } else if (subject && subject->InCannonBallMode()) {  // 7. Cannon: the polar follows the barrel.
        _configData.UpdateData(_canonCameraConfig);
        vb::Vector3 barrel = subject->CannonBarrelForward();
        // Dropping the height leaves only the barrel's compass direction, so raising or lowering
        // the barrel does not turn the camera.
        barrel.y = 0;
        barrel = barrel.normalized();
        float heading = vb::Vector3::SignedAngle(vb::Vector3::forward(), barrel, vb::Vector3::up());
        // The Polar on the right is the preset's, copied in just above, so the result does not
        // build up over the steps. With a heading of 90 and a preset polar of 10 it is -100.
        _configData.Polar = -heading - _configData.Polar;
    } else if (outfit && subject->IsInPipe()) {  // 8. Pipe.
        _configData.UpdateData(_inPipeCameraConfig);
    } else if (volumePreset && jumped) {  // 9. A volume while airborne.
        // This stands ahead of the plain airborne branch, so a volume's preset beats both the
        // vessel's and the jumped one.
        _configData.UpdateData(volumePreset);
    } else if (jumped) {  // 10. Airborne, on a vessel or not.
        // The vessel is asked only for an outfitted figure; one without a preset of its own falls
        // back to the jumped preset.
        const ::Pellow::CameraConfig* vessel = outfit ? subject->VesselCameraConfig() : nullptr;
        _configData.UpdateData(vessel ? vessel : _jumpedGameCameraConfig);
    } else if (_isShop) {  // 11. The store over the level.
        _configData.UpdateData(_inGameShopCameraConfig);
    } else {  // 12. Leaning before the jump.
        // As the last branch this also catches everything unmatched above, such as a transition
        // before the attempt has begun.
        _configData.UpdateData(menuVolume ? volumePreset : _leaningCameraConfig);
        // The sum starts from the leaning preset and not from the record, so it also replaces the
        // elevation of a menu volume. A preset elevation of 20 with 5 added gives 25.
        if (level->NeedsAddedCameraElevation() && _leaningCameraConfig)
            _configData.Elevation = _leaningCameraConfig->Elevation + level->AddedCameraElevation();
    }
    // 13. Move.
    Move();

    // 14. Portals: during an attempt the handler of the portal being travelled through reworks the pose.
    if (!inProgress) return;
    // The choice is made anew on each step of travel. Once there is no entry portal the last
    // handler stays active, which lets it finish a passage that outlasts the travelling itself.
    if (IPortalPassage* entry = subject ? IPortalCameraSubject::EntryPortal(*subject) : nullptr)
        SetActivePortalCamera(entry);
    // The handler gets the live record itself and may change it; the jumped preset goes along as
    // the one for after the teleport.
    if (PortalCameraHandler* handler = _activePortalCameraHandler.get())
        handler->PortalCameraHandeling(this, _configData, _jumpedGameCameraConfig);
}

}  // namespace Pellow
