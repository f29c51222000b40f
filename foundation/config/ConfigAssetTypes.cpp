// Makes the configuration asset classes loadable from data/config by class name.
#include "engine/core/TypeRegistry.h"
#include "foundation/config/SettingsConfig.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/GraphicsConfig.h"
#include "foundation/config/CameraConfig.h"
#include "foundation/config/PlayerConfig.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/StoreConfig.h"
#include "foundation/config/PrefabsConfig.h"
#include "foundation/config/UIColorConfig.h"
#include "foundation/config/SoundConfig.h"
#include "foundation/config/FlagsConfig.h"
#include "foundation/config/ClanConfig.h"
#include "foundation/config/ClanBadgesConfig.h"
#include "foundation/config/PinatasConfig.h"
#include "foundation/config/EconomyConfig.h"
#include "foundation/config/LocalPellowTitleData.h"
#include "foundation/config/LevelMechanicFinder.h"
#include "foundation/config/PortalsConfig.h"
#include "foundation/config/TrajectoryTracerConfig.h"
#include "foundation/config/TrajectoryPredictorConfig.h"
#include "foundation/config/MonetizationConfig.h"
#include "foundation/config/RenderTexturesConfig.h"
#include "foundation/config/TutorialLevelConfig.h"
#include "foundation/config/AudioConfig.h"
#include "foundation/config/HoopConfig.h"
#include "foundation/config/DebugConfig.h"
#include "foundation/config/CannonConfig.h"
#include "foundation/config/CampaignsConfig.h"
#include "liveops/AnalyticsConfig.h"

namespace Pellow {

VB_ASSET(SettingsConfig);
VB_ASSET(GameConfig);
VB_ASSET(GraphicsConfig);
VB_ASSET(CameraConfig);
VB_ASSET(PlayerConfig);
VB_ASSET(CampaignLevelsConfig);
VB_ASSET(StoreConfig);
VB_ASSET(PrefabsConfig);
VB_ASSET(UIColorConfig);
VB_ASSET(SoundConfig);
VB_ASSET(FlagsConfig);
VB_ASSET(ClanConfig);
VB_ASSET(ClanBadgesConfig);
VB_ASSET(PinatasConfig);
VB_ASSET(EconomyConfig);
VB_ASSET(LocalPellowTitleData);
VB_ASSET(LevelMechanicFinder);
VB_ASSET(PortalsConfig);
VB_ASSET(TrajectoryTracerConfig);
VB_ASSET(TrajectoryPredictorConfig);
VB_ASSET(MonetizationConfig);
VB_ASSET(RenderTexturesConfig);
VB_ASSET(TutorialLevelConfig);
VB_ASSET(AudioConfig);
VB_ASSET(HoopConfig);
VB_ASSET(DebugConfig);
VB_ASSET(CannonConfig);
VB_ASSET(CampaignsConfig);
VB_ASSET(AnalyticsConfig);

}  // namespace Pellow
