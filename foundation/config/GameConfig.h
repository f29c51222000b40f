#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Pellow {

// Tuning of play: jump style, gravity, slides, slicing, the hoop shine and the level-complete and
// rating screens. There are two: the standard one and the lean-to-jump one (see ConfigFinder).
class GameConfig : public vb::DataAsset {
public:
    bool PortalCamTestMode = false;
    bool ShowTimer = false;
    bool UseLeanHelper = true;
    bool UseTapToJump = true;
    bool UseEasyTrampolines = true;
    bool ShowTapToJumpTextOnStart = true;
    float LevelCompleteUIDelay = 3.0f;
    bool ShowAppRatingPopup = true;
    bool ShowEnjoyingGamePopupBeforeRating = false;
    std::vector<int> LevelsToShowRatingPopup;
    bool RewardPlayerForRating = true;
    int SoftCurrencyRewardForAppStoreRating = 10;
    bool OfferBonusLevels = true;
    float SecondsBeforeFirstBonusOfferFallback = 200.0f;
    float SecondsNeededForNextBonusOfferFallback = 120.0f;
    bool UseDynamicFollow = false;
    float CameraGeometryIntersectRadius = 3.0f;
    float CameraGeometryMinimumDistance = 2.0f;
    int32_t CameraGeometryIntersectLayers = 0;
    float Gravity = 9.0f;
    vb::Vector3 LandingSpotIdealSliceOffset;
    float SlicePushApartForce = 5.0f;
    float SliceAngularApartForce = 5.0f;
    vb::Vector3 SlicePieceDampening{0.02f, 0.0f, 0.0f};
    std::string DefaultSlicingMaterial;
    float VehicleUprightTorque = 5.0f;
    float SlideAxisEasing = 0.2f;
    float SlideCharacterTilting = 1.0f;
    float SlideCharacterTiltingMax = 90.0f;
    float SlideCharacterTurnAxisOffset = 0.025f;
    float SlidePercentageAlongToMatchExitVelocity = 30.0f;
    float SlideExitTriggerTime = 2.0f;
    float MinimumSlideMagnitude = 2.0f;
    float IdleSlideKillTimer = 3.0f;
    vb::Color HoopShineColour{0.0f, 0.0f, 0.0f, 0.0f};
    vb::Vector2 HoopShineSpeed{0.1f, 0.1f};
    vb::Vector2 HoopShineTiling{0.1f, 0.1f};
    std::string HoopShineShader;
    std::string HoopShineTexture;
    float HoopShineStartingIntensity = 0.0f;
    float HoopShineProximityToPlayer = 0.0f;
    std::vector<std::string> Tags;
    float PropLayerChangeTimer = 0.5f;
    vb::Vector3 LightDefaultDirection;
    float LightDefaultIntensity = 1.0f;

    // True when the tag is not one of the harmless Tags: a hit on an object with it may kill the figure.
    bool TagKillsPlayer(const std::string& tag) const;

    void Serialize(vb::FieldIO& io) override;
    // Values outside the ranges play can work with.
    void CheckData(std::vector<std::string>& problems) const override;
};

}  // namespace Pellow
