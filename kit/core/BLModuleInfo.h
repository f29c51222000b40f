/*
 * Holds a module's identity, status flags and plugin and dependency lists; Serialize passes them
 * to the field IO under fixed names, so a new member needs its own line there.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"

namespace Brightloop {

// What a kit module says about itself, authored in its settings asset.
struct BLModuleInfo {
    std::string Id;
    std::string Name;
    std::string Version;
    std::string LogColor = "#FFFFFF";
    std::string PackageUrl;
    bool HasIssue = false;
    bool IsDeprecated = false;
    bool IsBeta = false;
    std::vector<std::string> Plugins;
    std::vector<std::string> Dependencies;

    // Copies every member, both lists included, so later changes to the source do not show here.
    void Set(const BLModuleInfo& other) { *this = other; }

    void Serialize(vb::FieldIO& io) {
        io("Id", Id);
        io("Name", Name);
        io("Version", Version);
        io("LogColor", LogColor);
        io("PackageUrl", PackageUrl);
        io("HasIssue", HasIssue);
        io("IsDeprecated", IsDeprecated);
        io("IsBeta", IsBeta);
        io("Plugins", Plugins);
        io("Dependencies", Dependencies);
    }
};

}  // namespace Brightloop
