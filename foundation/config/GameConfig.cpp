/*
 * Carries the tuning values of play between data and code and checks that the numbers are usable.
 * Serialize passes each field by name, and CheckData then measures the values as they stand and
 * describes the bad ones in the caller's list. It changes nothing, so what to do about a problem
 * is left to the caller. TagKillsPlayer is separate from both and answers from the Tags list at
 * the time of the call.
 */
#include "foundation/config/GameConfig.h"

#include "foundation/config/ConfigRange.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(GameConfig);

// A new tuning field needs a line here, and one in CheckData if play depends on its range. The
// initial values in the header are what a field holds until something else is written to it.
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

// Tags lists the exceptions, so an unlisted tag counts as deadly. With Tags holding only "Floor",
// "Floor" gives false and "floor" gives true, because case matters; with an empty list every tag
// gives true. A new kind of harmless object must have its tag added to the list.
bool GameConfig::TagKillsPlayer(const std::string& tag) const {
    return std::find(Tags.begin(), Tags.end(), tag) == Tags.end();
}

void GameConfig::CheckData(std::vector<std::string>& problems) const {
    // Keeps a reference to the caller's list, so problems arrive there directly and entries
    // already in it remain.
    ConfigRange r(problems);
    r.Within("LevelCompleteUIDelay", LevelCompleteUIDelay, 0, 60, "seconds from the win to the screen");
    // A whole number, so it goes through the integer check: the default of 10 passes, and -1 is
    // reported as "-1 is outside 0..1000000".
    r.WithinInt("SoftCurrencyRewardForAppStoreRating", SoftCurrencyRewardForAppStoreRating, 0, 1000000, "coins");
    // Zero is allowed and means no wait. The upper limit appears in a message as 1e+06, so -5
    // reads "-5 is outside 0..1e+06".
    r.Within("SecondsBeforeFirstBonusOfferFallback", SecondsBeforeFirstBonusOfferFallback, 0, 1e6f, "seconds");
    r.Within("SecondsNeededForNextBonusOfferFallback", SecondsNeededForNextBonusOfferFallback, 0, 1e6f, "seconds");
    r.Within("CameraGeometryIntersectRadius", CameraGeometryIntersectRadius, 0, 100, "metres");
    r.Within("CameraGeometryMinimumDistance", CameraGeometryMinimumDistance, 0, 100, "metres");
    // Uses Above so that zero is refused as well as negative values: 0 is reported as "0 is
    // outside 0 (not included)..100", and the default of 9 passes. Gravity is therefore given as a
    // positive amount, not as a downward negative one.
    r.Above("Gravity", Gravity, 0, 100, "world gravity; without it the figure never comes down");
    r.Within("SlicePushApartForce", SlicePushApartForce, 0, 10000, "a force");
    r.Within("SliceAngularApartForce", SliceAngularApartForce, 0, 10000, "a spin");
    r.Within("VehicleUprightTorque", VehicleUprightTorque, 0, 10000, "a torque");
    r.Within("SlideAxisEasing", SlideAxisEasing, 0, 100, "an easing");
    // May be negative, unlike the maximum on the next line, which is an angle from 0 to 180.
    r.Within("SlideCharacterTilting", SlideCharacterTilting, -100, 100, "a tilt");
    r.Within("SlideCharacterTiltingMax", SlideCharacterTiltingMax, 0, 180, "degrees");
    r.Within("SlideCharacterTurnAxisOffset", SlideCharacterTurnAxisOffset, -10, 10, "an offset");
    r.Within("MinimumSlideMagnitude", MinimumSlideMagnitude, 0, 1000, "a speed");
    // Zero is refused here, while the other timers checked in this method accept it; the default
    // of 3 passes, as does 600.
    r.Above("IdleSlideKillTimer", IdleSlideKillTimer, 0, 600, "seconds");
    r.Within("PropLayerChangeTimer", PropLayerChangeTimer, 0, 60, "seconds");
    r.Within("LightDefaultIntensity", LightDefaultIntensity, 0, 100, "light intensity");
}

}  // namespace Pellow
