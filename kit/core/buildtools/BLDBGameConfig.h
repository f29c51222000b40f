#pragma once
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/FieldIO.h"

namespace Brightloop {

enum class BLDBConfigType { CpiTest = 0, SoftLaunch = 1, Custom = 2 };
VB_ENUM_NAMES(BLDBConfigType, {BLDBConfigType::CpiTest, "CpiTest"}, {BLDBConfigType::SoftLaunch, "SoftLaunch"},
              {BLDBConfigType::Custom, "Custom"})
enum class BLDBPlatform { ALL = 0, Android = 1, IOS = 2, FireOS = 3 };
VB_ENUM_NAMES(BLDBPlatform, {BLDBPlatform::ALL, "ALL"}, {BLDBPlatform::Android, "Android"}, {BLDBPlatform::IOS, "IOS"},
              {BLDBPlatform::FireOS, "FireOS"})

// One parameter of a module in the back office's game configuration.
struct BLDBModuleParameter {
    std::string id, name, value, platform, regex;
    bool is_mandatory = false;
    void Serialize(vb::FieldIO& io) {
        io("id", id);
        io("name", name);
        io("value", value);
        io("platform", platform);
        io("regex", regex);
        io("is_mandatory", is_mandatory);
    }
};

// One module of that configuration, with its submodules.
struct BLDBModuleSettings {
    std::string id, name, module_version;
    bool is_mandatory = false, is_active = false;
    std::string deployment_folder;
    std::vector<BLDBModuleParameter> parameters;
    std::vector<BLDBModuleSettings> submodules;
    void Serialize(vb::FieldIO& io) {
        io("id", id);
        io("name", name);
        io("module_version", module_version);
        io("is_mandatory", is_mandatory);
        io("is_active", is_active);
        io("deployment_folder", deployment_folder);
        io("parameters", parameters);
        io("submodules", submodules);
    }
};

// The back office's record of a game's kit configuration.
struct BLDBGameConfig {
    static constexpr const char* ModulesKey = "modules";
    static constexpr const char* LastModuleId = "bl_core";

    std::string id, name;
    std::vector<BLDBModuleSettings> modules;

    // Submodules first, then the modules: the core last, mandatory ones before the others.
    void SortModules();
    // Empties every parameter's value, submodules included.
    void RemoveParameterValues();
    static bool CompareModules(const BLDBModuleSettings& a, const BLDBModuleSettings& b);

    void Serialize(vb::FieldIO& io) {
        io("id", id);
        io("name", name);
        io("modules", modules);
    }
};

}  // namespace Brightloop
