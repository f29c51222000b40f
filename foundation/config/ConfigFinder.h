/*
 * Gives the rest of the program one place to reach the configuration assets. The references start
 * as null, are passed by name through Serialize, and are then read through the accessors;
 * GameConfig() alone makes a choice, the others return the stored pointer unchecked. Many
 * accessors bear the name of the type they return, which hides that type inside the class, hence
 * the ::Pellow:: in front of the types. The accessors are const but return pointers to non-const
 * assets, so a change made through one is seen by everyone who holds the same asset. The raw
 * pointers are not deleted by this class.
 */
#pragma once
#include "engine/core/FieldIO.h"
#include "foundation/config/AudioConfig.h"
#include "foundation/config/CameraConfig.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/CannonConfig.h"
#include "foundation/config/ClanBadgesConfig.h"
#include "foundation/config/ClanConfig.h"
#include "foundation/config/DebugConfig.h"
#include "foundation/config/EconomyConfig.h"
#include "foundation/config/FlagsConfig.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/GraphicsConfig.h"
#include "foundation/config/HoopConfig.h"
#include "foundation/config/LevelMechanicFinder.h"
#include "foundation/config/LocalPellowTitleData.h"
#include "foundation/config/MonetizationConfig.h"
#include "foundation/config/PinatasConfig.h"
#include "foundation/config/PlayerConfig.h"
#include "foundation/config/PortalsConfig.h"
#include "foundation/config/PrefabsConfig.h"
#include "foundation/config/RenderTexturesConfig.h"
#include "foundation/config/SettingsConfig.h"
#include "foundation/config/SoundConfig.h"
#include "foundation/config/StoreConfig.h"
#include "foundation/config/TrajectoryPredictorConfig.h"
#include "foundation/config/TrajectoryTracerConfig.h"
#include "foundation/config/TutorialLevelConfig.h"
#include "foundation/config/UIColorConfig.h"
#include "foundation/services/SingletonScriptableObject.h"
#include "liveops/AnalyticsConfig.h"

namespace Pellow {

// The configuration registry: holds a reference to every configuration asset. Loaded on first use of
// Instance() and kept for the life of the process.
class ConfigFinder : public SingletonScriptableObject<ConfigFinder> {
public:
    // The lean-to-jump variant for players of the cohort "leantojump" (exactly), the standard one for
    // every other cohort and for none. Chosen on every read.
    ::Pellow::GameConfig* GameConfig() const;
    ::Pellow::SettingsConfig* SettingsConfig() const { return _settingsConfig; }
    ::Pellow::AnalyticsConfig* AnalyticsConfig() const { return _analyticsConfig; }
    ::Pellow::GraphicsConfig* DefaultGraphicsConfig() const { return _defaultGraphicsConfig; }
    ::Pellow::CameraConfig* CameraConfig() const { return _cameraConfig; }
    ::Pellow::PlayerConfig* PlayerConfig() const { return _playerConfig; }
    ::Pellow::CampaignLevelsConfig* LevelsConfig() const { return _levelsConfig; }
    ::Pellow::CampaignLevelsConfig* LevelsTestConfig() const { return _levelsTestConfig; }
    ::Pellow::StoreConfig* StoreConfig() const { return _storeConfig; }
    ::Pellow::PrefabsConfig* PrefabsConfig() const { return _prefabsConfig; }
    ::Pellow::UIColorConfig* UIColorConfig() const { return _uiColorConfig; }
    ::Pellow::SoundConfig* SoundConfig() const { return _soundConfig; }
    ::Pellow::FlagsConfig* FlagsConfig() const { return _flagsConfig; }
    ::Pellow::ClanConfig* ClanConfig() const { return _clanConfig; }
    ::Pellow::ClanBadgesConfig* ClanBadgesConfig() const { return _clanBadgesConfig; }
    ::Pellow::PinatasConfig* PinatasConfig() const { return _pinatasConfig; }
    ::Pellow::EconomyConfig* EconomyConfig() const { return _economyConfig; }
    ::Pellow::LocalPellowTitleData* LocalPellowTitleData() const { return _localPellowTitleData; }
    ::Pellow::LevelMechanicFinder* LevelMechanicFinder() const { return _levelMechanicFinder; }
    ::Pellow::PortalsConfig* PortalsConfig() const { return _portalsConfig; }
    ::Pellow::TrajectoryTracerConfig* TrajectoryTracerConfig() const { return _trajectoryTracerConfig; }
    ::Pellow::TrajectoryPredictorConfig* TrajectoryPredictorConfig() const { return _trajectoryPredictorConfig; }
    ::Pellow::MonetizationConfig* MonetizationConfig() const { return _monetizationConfig; }
    ::Pellow::RenderTexturesConfig* RenderTexturesConfig() const { return _renderTexturesConfig; }
    ::Pellow::TutorialLevelConfig* TutorialLevelConfig() const { return _tutorialLevelConfig; }
    ::Pellow::AudioConfig* AudioConfig() const { return _audioConfig; }
    ::Pellow::HoopConfig* HoopConfig() const { return _hoopConfig; }
    ::Pellow::DebugConfig* DebugConfig() const { return _debugConfig; }
    ::Pellow::CannonConfig* CannonConfig() const { return _cannonConfig; }
    ::Pellow::CampaignsConfig* CampaignsConfig() const { return _campaignsConfig; }

    // Passes every reference below to io under the member's own name, underscore included. Nothing
    // else in the class assigns these pointers, so an accessor called before they are filled
    // returns nullptr. A new configuration therefore needs three things: a member with a nullptr
    // default, an accessor, and a line in this method. Leaving out the last still compiles, and
    // the accessor then goes on returning null. The level lists and the game configurations come
    // in pairs of one type, so take care there to match key and member.
    void Serialize(vb::FieldIO& io) override;

private:
    ::Pellow::SettingsConfig* _settingsConfig = nullptr;
    ::Pellow::GameConfig* _gameConfig = nullptr;
    ::Pellow::GameConfig* _leanABGameConfig = nullptr;
    ::Pellow::AnalyticsConfig* _analyticsConfig = nullptr;
    ::Pellow::GraphicsConfig* _defaultGraphicsConfig = nullptr;
    ::Pellow::CameraConfig* _cameraConfig = nullptr;
    ::Pellow::PlayerConfig* _playerConfig = nullptr;
    ::Pellow::CampaignLevelsConfig* _levelsConfig = nullptr;
    ::Pellow::CampaignLevelsConfig* _levelsTestConfig = nullptr;
    ::Pellow::StoreConfig* _storeConfig = nullptr;
    ::Pellow::PrefabsConfig* _prefabsConfig = nullptr;
    ::Pellow::UIColorConfig* _uiColorConfig = nullptr;
    ::Pellow::SoundConfig* _soundConfig = nullptr;
    ::Pellow::FlagsConfig* _flagsConfig = nullptr;
    ::Pellow::ClanConfig* _clanConfig = nullptr;
    ::Pellow::ClanBadgesConfig* _clanBadgesConfig = nullptr;
    ::Pellow::PinatasConfig* _pinatasConfig = nullptr;
    ::Pellow::EconomyConfig* _economyConfig = nullptr;
    ::Pellow::LocalPellowTitleData* _localPellowTitleData = nullptr;
    ::Pellow::LevelMechanicFinder* _levelMechanicFinder = nullptr;
    ::Pellow::PortalsConfig* _portalsConfig = nullptr;
    ::Pellow::TrajectoryTracerConfig* _trajectoryTracerConfig = nullptr;
    ::Pellow::TrajectoryPredictorConfig* _trajectoryPredictorConfig = nullptr;
    ::Pellow::MonetizationConfig* _monetizationConfig = nullptr;
    ::Pellow::RenderTexturesConfig* _renderTexturesConfig = nullptr;
    ::Pellow::TutorialLevelConfig* _tutorialLevelConfig = nullptr;
    ::Pellow::AudioConfig* _audioConfig = nullptr;
    ::Pellow::HoopConfig* _hoopConfig = nullptr;
    ::Pellow::DebugConfig* _debugConfig = nullptr;
    ::Pellow::CannonConfig* _cannonConfig = nullptr;
    ::Pellow::CampaignsConfig* _campaignsConfig = nullptr;
};

}  // namespace Pellow
