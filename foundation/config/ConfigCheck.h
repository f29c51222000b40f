#pragma once
#include <string>
#include <vector>

namespace Pellow {

// What the start-up needs of the configuration before any scene loads.
class ConfigCheck {
public:
    // Problems that keep the game from starting, each naming its file and field: the registry
    // (ConfigFinder) missing or unreadable, an asset it names broken, or one of the assets play cannot
    // go without (GameConfig, PlayerConfig, CampaignsConfig and its main and tutorial campaigns) unset.
    // Loads the registry; empty when the game can start.
    static std::vector<std::string> StartupProblems();

    // A prefab a configuration asset names: where ("<file>: field '<field>'") and the prefab's name.
    struct NamedPrefab {
        std::string where;
        std::string name;
    };
    // Every non-empty prefab name of the prefab configuration and the catalogue's figures.
    static std::vector<NamedPrefab> NamedPrefabs();
};

}  // namespace Pellow
