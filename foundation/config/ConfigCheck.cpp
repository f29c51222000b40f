#include "foundation/config/ConfigCheck.h"

#include "engine/core/AssetDatabase.h"
#include "foundation/config/ConfigFinder.h"

namespace Pellow {

std::vector<std::string> ConfigCheck::StartupProblems() {
    auto finders = vb::AssetDatabase::LoadAll<ConfigFinder>();
    if (finders.empty()) {
        // Loading the registry loaded every asset it names: their problems say what broke it.
        std::vector<std::string> problems = vb::AssetDatabase::LoadProblems();
        if (problems.empty())
            problems.push_back(vb::AssetDatabase::dataRoot() + "/config: no configuration registry (ConfigFinder.json)");
        return problems;
    }
    ConfigFinder* finder = finders.front();
    std::string file = finder->path().empty() ? "ConfigFinder" : finder->path();
    std::vector<std::string> problems;
    auto need = [&](const void* asset, const char* field, const char* what) {
        if (!asset) problems.push_back(file + ": field '" + field + "': no " + what + " set");
    };
    need(finder->GameConfig(), "_gameConfig", "GameConfig");
    need(finder->PlayerConfig(), "_playerConfig", "PlayerConfig");
    need(finder->CampaignsConfig(), "_campaignsConfig", "CampaignsConfig");
    if (CampaignsConfig* campaigns = finder->CampaignsConfig()) {
        std::string cfile = campaigns->path().empty() ? "CampaignsConfig" : campaigns->path();
        if (!campaigns->MainCampaign) problems.push_back(cfile + ": field 'MainCampaign': no campaign set");
        if (!campaigns->TutorialCampaign) problems.push_back(cfile + ": field 'TutorialCampaign': no campaign set");
    }
    return problems;
}

}  // namespace Pellow
