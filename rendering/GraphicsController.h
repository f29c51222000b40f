#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "rendering/GraphicsQuality.h"

namespace vb {
class Camera;
}

namespace Pellow {

class GraphicsConfig;
class GameController;

// Chooses the graphics quality once per start-up (the stored level, or on a first start a rating of the
// device), applies and stores later choices and announces every applied level. Applies a look (fog,
// sky or solid background, far plane, flat ambient) from a graphics configuration, keeps the white fog
// fade of a map's end, and averages the frame rate of an attempt. Registers as a service only while
// the slot is empty.
class GraphicsController : public vb::Component {
public:
    static constexpr const char* cGraphicsQualitySetKey = "GraphicsQualitySet";
    static constexpr const char* cGraphicsLevelKey = "GraphicsLevel";
    static constexpr const char* cRecommendedGraphicsQualityKey = "RecommendedGraphicsQuality";
    // Added to the fog end to give the camera's far plane: what the fog hides need not be drawn.
    static constexpr float kFarPlaneBeyondFog = 40.0f;

    // A score of the device (higher is faster) and the engine quality level it earns.
    using DeviceRater = std::function<float()>;
    using AutoQualityChooser = std::function<int(float rating)>;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Settles the quality: the stored level once one has been applied, else the device's rating
    // (stored as the recommendation, never Ultra). Ends within three frames.
    vb::Routine DetectGraphicsLevel();
    // The player's choice; choosing the level in force announces it again.
    void SetGraphicsQuality(GraphicsQuality quality);
    // Records and announces the level in force.
    void GraphicsQualitySet();

    // Applies a look; nothing for a missing one, or for the active one unless forced. With a camera,
    // also its background (sky or the fog colour) and its far plane.
    void UpdateGraphicsSettings(const GraphicsConfig* config, bool forceUpdate, vb::Camera* camera);
    // The active map's look, else the default one.
    const GraphicsConfig* GetVisualsConfigForMap() const;
    void SetCorrectGraphicsConfig(vb::Camera* camera);
    // 0 = the look's own fog, 1 = white fog at its nearest.
    void SetFogWhiteFade(float value) { _fogWhiteFade = value; }
    float FogBlackFade() const { return _fogWhiteFade; }
    void SetFogColors(const vb::Color& high, const vb::Color& low, float center);

    GraphicsQuality GraphicsQualityLevel() const;
    GraphicsQuality RecommendedGraphicsQuality() const { return _recommendedGraphicsQuality; }
    bool GraphicsQualityIsSet() const { return _graphicsQualityIsSet; }
    int AverageFPSSinceReset() const { return _averageFPSSinceReset; }
    const GraphicsConfig* ActiveGraphicsConfig() const { return _activeGraphicsConfig; }
    // The sky material of the look in force when it draws a sky (empty: a solid background).
    const std::string& ActiveSkyboxMaterial() const { return _activeSkyboxMaterial; }

    vb::Event<GraphicsQuality> OnGraphicsQualityChangedOrSet;
    // The player picked a level other than the one in force (what analytics tracks as a change).
    vb::Event<GraphicsQuality> OnGraphicsQualityChangedByPlayer;

    // The device rater and automatic chooser; by default a rating from the processor count.
    void SetDeviceRater(DeviceRater rater) { _deviceRating = std::move(rater); }
    void SetAutoQualityChooser(AutoQualityChooser chooser) { _autoQuality = std::move(chooser); }
    static float DefaultDeviceRating();
    static int DefaultQualityForRating(float rating);

private:
    void OnResetGame();
    vb::Camera* MainCamera() const;

    const GraphicsConfig* _activeGraphicsConfig = nullptr;
    GraphicsQuality _recommendedGraphicsQuality = GraphicsQuality::Low;
    bool _graphicsQualityIsSet = false;
    int _averageFPSSinceReset = 0;
    int _frameCount = 0;
    float _delta = 0;
    float _fogWhiteFade = 0;
    std::string _activeSkyboxMaterial;
    vb::Ref<GameController> _gameController;
    const GraphicsConfig* _defaultGraphicsConfig = nullptr;
    AutoQualityChooser _autoQuality;
    DeviceRater _deviceRating;
    float _lastRating = 0;
    int _resetSubscription = 0;
};

}  // namespace Pellow
