/*
 * Switches two lists of scene objects against each other as the graphics quality changes. Start
 * subscribes to the graphics controller, each announced level then goes through
 * GraphicsLevelChangedOrSet, and OnDestroy ends the subscription.
 */
#include "rendering/GraphicsLevelObjectToggle.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/QualitySettings.h"
#include "foundation/services/Service.h"
#include "rendering/GraphicsController.h"

namespace Pellow {

VB_COMPONENT(GraphicsLevelObjectToggle);

using ServiceLocator::Service;

void GraphicsLevelObjectToggle::Start() {
    // Only noted here: the objects keep their scene state until GraphicsLevelChangedOrSet runs.
    _currentQualityLevel = static_cast<GraphicsQuality>(vb::QualitySettings::GetQualityLevel());
    _graphicsController = Service<GraphicsController>::Get();
    if (_graphicsController)
        _subscription = _graphicsController->OnGraphicsQualityChangedOrSet.Subscribe(
            this, [this](GraphicsQuality q) { GraphicsLevelChangedOrSet(q); });
}

void GraphicsLevelObjectToggle::OnDestroy() {
    // Map scenes unload while the controller lives on: a destroyed toggle must not hear the next level.
    if (_graphicsController) _graphicsController->OnGraphicsQualityChangedOrSet.Unsubscribe(_subscription);
    _subscription = 0;
}

void GraphicsLevelObjectToggle::GraphicsLevelChangedOrSet(GraphicsQuality quality) {
    _currentQualityLevel = quality;
    // The comparison relies on the enum rising from Low to Ultra. With the default minimum High
    // (2), Medium (1) shows the lower-quality list and Ultra (3) the higher-quality one; null
    // entries are skipped.
    bool shown = static_cast<int>(quality) >= static_cast<int>(_minimumQuality);
    for (auto& o : _higherQualityObjects)
        if (o) o->SetActive(shown);
    for (auto& o : _lowerQualityObjects)
        if (o) o->SetActive(!shown);
}

void GraphicsLevelObjectToggle::Serialize(vb::FieldIO& io) {
    io("_minimumQuality", _minimumQuality);
    io("_higherQualityObjects", _higherQualityObjects);
    io("_lowerQualityObjects", _lowerQualityObjects);
}

}  // namespace Pellow
