/*
 * Hands out configuration assets from one registry. Serialize passes each reference to the io
 * object by name, and GameConfig() picks between the two play configurations when it is called.
 * The pick depends on the static cohort in AnalyticsService, so the answer can change while the
 * registry itself stays the same.
 */
#include "foundation/config/ConfigFinder.h"

#include "engine/core/TypeRegistry.h"
#include "liveops/AnalyticsService.h"

namespace Pellow {

VB_ASSET(ConfigFinder);

::Pellow::GameConfig* ConfigFinder::GameConfig() const {
    // Bound by reference and read on every call, with nothing cached, so a pointer kept by a
    // caller does not follow a later change of cohort.
    const auto& cohort = AnalyticsService::ActiveABTestCohort;
    // The cohort is tested before it is dereferenced, because there may be none. The comparison is
    // exact: "LeanToJump" gets the standard configuration. The chosen pointer is returned as it
    // stands, null included.
    return (cohort && *cohort == "leantojump") ? _leanABGameConfig : _gameConfig;
}

void ConfigFinder::Serialize(vb::FieldIO& io) {
    io("_settingsConfig", _settingsConfig);
    io("_gameConfig", _gameConfig);
    // Both variants go through io whatever the cohort is, since the choice is made on reading and
    // either may be asked for later.
    io("_leanABGameConfig", _leanABGameConfig);
    io("_analyticsConfig", _analyticsConfig);
    io("_defaultGraphicsConfig", _defaultGraphicsConfig);
    io("_cameraConfig", _cameraConfig);
    io("_playerConfig", _playerConfig);
    io("_levelsConfig", _levelsConfig);
    // Has the same type as _levelsConfig, so the compiler would not notice the two being swapped
    // here; the key and the member must be kept paired by hand.
    io("_levelsTestConfig", _levelsTestConfig);
    io("_storeConfig", _storeConfig);
    io("_prefabsConfig", _prefabsConfig);
    io("_uiColorConfig", _uiColorConfig);
    io("_soundConfig", _soundConfig);
    io("_flagsConfig", _flagsConfig);
    io("_clanConfig", _clanConfig);
    io("_clanBadgesConfig", _clanBadgesConfig);
    io("_pinatasConfig", _pinatasConfig);
    io("_economyConfig", _economyConfig);
    io("_localPellowTitleData", _localPellowTitleData);
    io("_levelMechanicFinder", _levelMechanicFinder);
    io("_portalsConfig", _portalsConfig);
    io("_trajectoryTracerConfig", _trajectoryTracerConfig);
    io("_trajectoryPredictorConfig", _trajectoryPredictorConfig);
    io("_monetizationConfig", _monetizationConfig);
    io("_renderTexturesConfig", _renderTexturesConfig);
    io("_tutorialLevelConfig", _tutorialLevelConfig);
    io("_audioConfig", _audioConfig);
    io("_hoopConfig", _hoopConfig);
    io("_debugConfig", _debugConfig);
    io("_cannonConfig", _cannonConfig);
    io("_campaignsConfig", _campaignsConfig);
}

}  // namespace Pellow
