#include "rendering/GraphicsController.h"

#include <algorithm>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GraphicsConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "rendering/cameras/ICameraLevel.h"
#include "rendering/cameras/MainCameraController.h"

namespace Pellow {

VB_COMPONENT(GraphicsController);

using ServiceLocator::Service;

namespace {
std::string QualityName(int level) {
    auto names = vb::QualitySettings::names();
    return level >= 0 && level < static_cast<int>(names.size()) ? names[level] : std::to_string(level);
}
}  // namespace

float GraphicsController::DefaultDeviceRating() {
    // Hardware threads stand in for a benchmark: the figure's physics and the portal passes are CPU bound.
    return static_cast<float>(std::max(1u, std::thread::hardware_concurrency()));
}

int GraphicsController::DefaultQualityForRating(float rating) {
    if (rating >= 8) return static_cast<int>(GraphicsQuality::Ultra);
    if (rating >= 4) return static_cast<int>(GraphicsQuality::High);
    if (rating >= 2) return static_cast<int>(GraphicsQuality::Medium);
    return static_cast<int>(GraphicsQuality::Low);
}

void GraphicsController::Awake() {
    if (!Service<GraphicsController>::Exists()) Service<GraphicsController>::Register(this);
    _deviceRating = DefaultDeviceRating;
    _autoQuality = DefaultQualityForRating;
    if (ConfigFinder* finder = ConfigFinder::Instance()) _defaultGraphicsConfig = finder->DefaultGraphicsConfig();
}

void GraphicsController::Start() {
    _gameController = Service<GameController>::Get();
    if (_gameController) _resetSubscription = _gameController->OnResetGame.Subscribe(this, [this] { OnResetGame(); });
    UpdateGraphicsSettings(_defaultGraphicsConfig, true, MainCamera());
    if (vb::StoredSettings::HasKey(cRecommendedGraphicsQualityKey))
        _recommendedGraphicsQuality =
            static_cast<GraphicsQuality>(vb::StoredSettings::GetInt(cRecommendedGraphicsQualityKey));
}

void GraphicsController::OnDestroy() {
    if (_gameController) _gameController->OnResetGame.Unsubscribe(_resetSubscription);
    Service<GraphicsController>::Unregister(this);
}

void GraphicsController::Update() {
    if (!_gameController || !_gameController->IsGameInProgress()) return;
    ++_frameCount;
    _delta += vb::Time::unscaledDeltaTime();
    _averageFPSSinceReset = _delta > 0 ? static_cast<int>(static_cast<float>(_frameCount) / _delta) : 0;
}

vb::Camera* GraphicsController::MainCamera() const {
    if (_gameController)
        if (MainCameraController* controller = _gameController->CameraController())
            if (vb::Camera* camera = controller->Camera()) return camera;
    return vb::Camera::main();
}

void GraphicsController::OnResetGame() {
    UpdateGraphicsSettings(GetVisualsConfigForMap(), true, MainCamera());
    _frameCount = 0;
    _delta = 0;
    _averageFPSSinceReset = 0;
    _fogWhiteFade = 0;
    vb::Shader::SetGlobalFloat("GlobalBlobShadowVisibility", 1.0f);
}

vb::Routine GraphicsController::DetectGraphicsLevel() {
    if (vb::StoredSettings::GetString(cGraphicsQualitySetKey) != "true") {
        vb::Log::Info("[GraphicsController] Device rating not found, predicting optimum graphics quality");
        _lastRating = _deviceRating ? _deviceRating() : 0.0f;
        co_await vb::WaitForNextFrame();
        if (_autoQuality) vb::QualitySettings::SetQualityLevel(_autoQuality(_lastRating));
        co_await vb::WaitForNextFrame();
        // Ultra is offered only to players who pick it themselves.
        if (GraphicsQualityLevel() == GraphicsQuality::Ultra)
            vb::QualitySettings::SetQualityLevel(static_cast<int>(GraphicsQuality::High));
        co_await vb::WaitForNextFrame();
        int level = vb::QualitySettings::GetQualityLevel();
        vb::StoredSettings::SetInt(cRecommendedGraphicsQualityKey, level);
        vb::Log::Info("[GraphicsController] The recommended graphics level is: " + QualityName(level));
        GraphicsQualitySet();
    } else {
        vb::QualitySettings::SetQualityLevel(vb::StoredSettings::GetInt(cGraphicsLevelKey, 0));
        GraphicsQualitySet();
    }
}

void GraphicsController::SetGraphicsQuality(GraphicsQuality quality) {
    if (quality != GraphicsQualityLevel())
        OnGraphicsQualityChangedByPlayer.Invoke(quality);
    vb::QualitySettings::SetQualityLevel(static_cast<int>(quality));
    GraphicsQualitySet();
}

void GraphicsController::GraphicsQualitySet() {
    int level = vb::QualitySettings::GetQualityLevel();
    vb::Log::Info("[GraphicsController] Current graphics level is: " + QualityName(level));
    _graphicsQualityIsSet = true;
    if (vb::StoredSettings::HasKey(cRecommendedGraphicsQualityKey))
        _recommendedGraphicsQuality =
            static_cast<GraphicsQuality>(vb::StoredSettings::GetInt(cRecommendedGraphicsQualityKey));
    if (!vb::StoredSettings::HasKey(cGraphicsLevelKey) || vb::StoredSettings::GetInt(cGraphicsLevelKey) != level)
        vb::StoredSettings::SetInt(cGraphicsLevelKey, level);
    if (vb::StoredSettings::GetString(cGraphicsQualitySetKey) != "true")
        vb::StoredSettings::SetString(cGraphicsQualitySetKey, "true");
    OnGraphicsQualityChangedOrSet.Invoke(static_cast<GraphicsQuality>(level));
}

GraphicsQuality GraphicsController::GraphicsQualityLevel() const {
    return static_cast<GraphicsQuality>(vb::QualitySettings::GetQualityLevel());
}

void GraphicsController::UpdateGraphicsSettings(const GraphicsConfig* config, bool forceUpdate, vb::Camera* camera) {
    if (!config || (!forceUpdate && config == _activeGraphicsConfig)) return;
    _activeGraphicsConfig = config;

    float fade = vb::Mathf::Clamp01(_fogWhiteFade);
    float fogEnd = std::max(config->FogEnd * (1.0f - fade), 1.0f);
    vb::RenderSettings::SetFog(config->Fog);
    vb::RenderSettings::SetFogMode(vb::FogMode::Linear);
    vb::RenderSettings::SetFogStartDistance(config->FogStart);
    vb::RenderSettings::SetFogEndDistance(fogEnd);
    vb::RenderSettings::SetFogColor(vb::Color::Lerp(config->FogColorHighDefault, vb::Color::white(), fade));

    if (camera) {
        if (config->Skybox) {
            camera->SetClearFlags(vb::CameraClearFlags::Skybox);
            _activeSkyboxMaterial = config->SkyboxMatDefault;
        } else {
            camera->SetClearFlags(vb::CameraClearFlags::SolidColor);
            camera->SetBackgroundColor(config->FogColorHighDefault);
            _activeSkyboxMaterial.clear();
        }
        camera->SetFarClipPlane(fogEnd + kFarPlaneBeyondFog);
    }
    vb::RenderSettings::SetAmbientLight(config->AmbiantColor);
}

const GraphicsConfig* GraphicsController::GetVisualsConfigForMap() const {
    if (ICameraLevel* level = ICameraLevel::Active())
        if (const GraphicsConfig* visuals = level->MapVisualsConfig()) return visuals;
    return _defaultGraphicsConfig;
}

void GraphicsController::SetCorrectGraphicsConfig(vb::Camera* camera) {
    UpdateGraphicsSettings(GetVisualsConfigForMap(), true, camera);
}

void GraphicsController::SetFogColors(const vb::Color& high, const vb::Color& low, float center) {
    vb::Shader::SetGlobalVector("_GradientFogColorHigh", vb::Vector4(high.r, high.g, high.b, high.a));
    vb::Shader::SetGlobalVector("_GradientFogColorLow", vb::Vector4(low.r, low.g, low.b, low.a));
    vb::Shader::SetGlobalFloat("_GradientFogCenter", center);
}

}  // namespace Pellow
