#pragma once
// Helpers the Character's source files share: tuning, services and the lean tween's keys.

#include "foundation/config/ConfigFinder.h"
#include "foundation/config/PlayerConfig.h"
#include "foundation/services/Service.h"
#include "engine/core/Transform.h"

namespace Pellow {

class GameController;
class SoundController;
class VibrationController;
class IncentiveTextManager;

namespace character_internals {

inline constexpr const char* kLeanTweenId = "LeanTween";

// The asset class defaults stand in when no configuration is loaded (tools, bare tests).
inline const PlayerConfig& Config() {
    static const PlayerConfig defaults;
    PlayerConfig* config = ConfigFinder::Instance()->PlayerConfig();
    return config ? *config : defaults;
}

inline const void* TweenKey(vb::Transform* t) { return static_cast<const void*>(static_cast<vb::Object*>(t)); }

GameController* Game();
SoundController* Sound();
VibrationController* Vibration();
IncentiveTextManager* Incentives();

}  // namespace character_internals
}  // namespace Pellow
