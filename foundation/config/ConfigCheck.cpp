/*
 * Checks the configuration at start-up and gathers the prefab names it mentions. StartupProblems
 * loads the registry first and then tests the assets it points to, returning messages instead of
 * stopping at the first gap. NamedPrefabs is independent of it: it loads the prefab and character
 * assets itself and pairs each name with its place, so a bad name can be traced to its file.
 */
#include "foundation/config/ConfigCheck.h"

#include "engine/core/AssetDatabase.h"
#include "foundation/config/CatalogCharacterConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/PrefabsConfig.h"

namespace Pellow {

std::vector<std::string> ConfigCheck::StartupProblems() {
    auto finders = vb::AssetDatabase::LoadAll<ConfigFinder>();
    if (finders.empty()) {
        // Loading the registry loaded every asset it names: their problems say what broke it.
        std::vector<std::string> problems = vb::AssetDatabase::LoadProblems();
        // The general message is added only when no loading problem already explains the missing
        // registry.
        if (problems.empty())
            problems.push_back(vb::AssetDatabase::dataRoot() + "/config: no configuration registry (ConfigFinder.json)");
        return problems;
    }
    // Only the first registry found is examined.
    ConfigFinder* finder = finders.front();
    std::string file = finder->path().empty() ? "ConfigFinder" : finder->path();
    std::vector<std::string> problems;
    // Takes a void pointer so that assets of any type fit. An unset GameConfig in a registry
    // without a path gives "ConfigFinder: field '_gameConfig': no GameConfig set".
    auto need = [&](const void* asset, const char* field, const char* what) {
        if (!asset) problems.push_back(file + ": field '" + field + "': no " + what + " set");
    };
    need(finder->GameConfig(), "_gameConfig", "GameConfig");
    need(finder->PlayerConfig(), "_playerConfig", "PlayerConfig");
    need(finder->CampaignsConfig(), "_campaignsConfig", "CampaignsConfig");
    // A missing CampaignsConfig was reported just above, so its campaigns are looked at only when
    // it exists. Unset bonus and development campaigns are not reported.
    if (CampaignsConfig* campaigns = finder->CampaignsConfig()) {
        std::string cfile = campaigns->path().empty() ? "CampaignsConfig" : campaigns->path();
        if (!campaigns->MainCampaign) problems.push_back(cfile + ": field 'MainCampaign': no campaign set");
        if (!campaigns->TutorialCampaign) problems.push_back(cfile + ": field 'TutorialCampaign': no campaign set");
    }
    return problems;
}

std::vector<ConfigCheck::NamedPrefab> ConfigCheck::NamedPrefabs() {
    std::vector<NamedPrefab> named;
    for (auto* prefabs : vb::AssetDatabase::LoadAll<PrefabsConfig>()) {
        // Pairs each field's name with a pointer to its value, so one loop covers them; a new
        // prefab field must be added here to be listed.
        const std::pair<const char*, const std::string*> fields[] = {
            {"CharacterPrefab", &prefabs->CharacterPrefab}, {"AiControllerPrefab", &prefabs->AiControllerPrefab},
            {"TireTrackPrefab", &prefabs->TireTrackPrefab}, {"EngineFirePrefab", &prefabs->EngineFirePrefab},
            {"VehicleExplode", &prefabs->VehicleExplode},   {"FlameTrail", &prefabs->FlameTrail},
            {"WendleTrack", &prefabs->WendleTrack}};
        for (auto& [field, name] : fields)
            if (!name->empty()) named.push_back({prefabs->path() + ": field '" + field + "'", *name});
    }
    // Characters name their model themselves, so their assets are gone through separately.
    for (auto* figure : vb::AssetDatabase::LoadAll<CatalogCharacterConfig>())
        if (!figure->Prefab.empty()) named.push_back({figure->path() + ": field 'Prefab'", figure->Prefab});
    return named;
}

}  // namespace Pellow
