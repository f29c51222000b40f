#include "foundation/config/GameConfig.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(GameConfig);

void GameConfig::Serialize(vb::FieldIO& io) {
    io("PortalCamTestMode", PortalCamTestMode);
    io("ShowTimer", ShowTimer);
    io("UseLeanHelper", UseLeanHelper);
    io("UseTapToJump", UseTapToJump);
    io("UseEasyTrampolines", UseEasyTrampolines);
    io("ShowTapToJumpTextOnStart", ShowTapToJumpTextOnStart);
    io("LevelCompleteUIDelay", LevelCompleteUIDelay);
    io("ShowAppRatingPopup", ShowAppRatingPopup);
    io("ShowEnjoyingGamePopupBeforeRating", ShowEnjoyingGamePopupBeforeRating);
    io("LevelsToShowRatingPopup", LevelsToShowRatingPopup);
    io("RewardPlayerForRating", RewardPlayerForRating);
    io("SoftCurrencyRewardForAppStoreRating", SoftCurrencyRewardForAppStoreRating);
    io("OfferBonusLevels", OfferBonusLevels);
    io("SecondsBeforeFirstBonusOfferFallback", SecondsBeforeFirstBonusOfferFallback);
    io("SecondsNeededForNextBonusOfferFallback", SecondsNeededForNextBonusOfferFallback);
    io("UseDynamicFollow", UseDynamicFollow);
    io("CameraGeometryIntersectRadius", CameraGeometryIntersectRadius);
    io("CameraGeometryMinimumDistance", CameraGeometryMinimumDistance);
    io("CameraGeometryIntersectLayers", CameraGeometryIntersectLayers);
    io("Gravity", Gravity);
    io("LandingSpotIdealSliceOffset", LandingSpotIdealSliceOffset);
    io("SlicePushApartForce", SlicePushApartForce);
    io("SliceAngularApartForce", SliceAngularApartForce);
    io("SlicePieceDampening", SlicePieceDampening);
    io("DefaultSlicingMaterial", DefaultSlicingMaterial);
    io("VehicleUprightTorque", VehicleUprightTorque);
    io("SlideAxisEasing", SlideAxisEasing);
    io("SlideCharacterTilting", SlideCharacterTilting);
    io("SlideCharacterTiltingMax", SlideCharacterTiltingMax);
    io("SlideCharacterTurnAxisOffset", SlideCharacterTurnAxisOffset);
    io("SlidePercentageAlongToMatchExitVelocity", SlidePercentageAlongToMatchExitVelocity);
    io("SlideExitTriggerTime", SlideExitTriggerTime);
    io("MinimumSlideMagnitude", MinimumSlideMagnitude);
    io("IdleSlideKillTimer", IdleSlideKillTimer);
    io("HoopShineColour", HoopShineColour);
    io("HoopShineSpeed", HoopShineSpeed);
    io("HoopShineTiling", HoopShineTiling);
    io("HoopShineShader", HoopShineShader);
    io("HoopShineTexture", HoopShineTexture);
    io("HoopShineStartingIntensity", HoopShineStartingIntensity);
    io("HoopShineProximityToPlayer", HoopShineProximityToPlayer);
    io("Tags", Tags);
    io("PropLayerChangeTimer", PropLayerChangeTimer);
    io("LightDefaultDirection", LightDefaultDirection);
    io("LightDefaultIntensity", LightDefaultIntensity);
}

bool GameConfig::TagKillsPlayer(const std::string& tag) const {
    return std::find(Tags.begin(), Tags.end(), tag) == Tags.end();
}

}  // namespace Pellow
