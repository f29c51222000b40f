#include "rendering/GraphicsController.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"

namespace Pellow {

VB_COMPONENT(GraphicsController);

using ServiceLocator::Service;

namespace {
// Without a device rating or a quality probe, the recommendation is the middle level.
constexpr int kRecommendedLevel = 2;
}  // namespace

void GraphicsController::Awake() {
    if (!Service<GraphicsController>::Exists()) Service<GraphicsController>::Register(this);
}

vb::Routine GraphicsController::DetectGraphicsLevel() {
    co_await vb::WaitForNextFrame();
    if (vb::StoredSettings::GetString(cGraphicsQualitySetKey) != "true") {
        _graphicsLevel = kRecommendedLevel;
        vb::StoredSettings::SetInt(cRecommendedGraphicsQualityKey, _graphicsLevel);
    } else {
        _graphicsLevel = vb::StoredSettings::GetInt(cGraphicsLevelKey, kRecommendedLevel);
    }
    vb::Log::Info("[GraphicsController] Graphics level " + std::to_string(_graphicsLevel));
}

GraphicsConfig* GraphicsController::ActiveGraphicsConfig() const {
    auto* finder = ConfigFinder::Instance();
    return finder ? finder->DefaultGraphicsConfig() : nullptr;
}

}  // namespace Pellow
