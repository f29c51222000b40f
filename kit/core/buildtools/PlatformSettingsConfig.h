/*
 * Holds an ordered list of preset mappings and passes it through FieldIO under fixed keys. Callers
 * read the list through Mappings and change it through the other methods, which copy what they are
 * given.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"

namespace Brightloop {

// Which platform preset applies to which data asset.
struct PlatformPresetMapping {
    std::string androidPresetPath, iPhonePresetPath, targetAssetPath;
    // One filled path is enough to make a mapping count as not empty.
    bool IsEmpty() const { return androidPresetPath.empty() && iPhonePresetPath.empty() && targetAssetPath.empty(); }
    void Serialize(vb::FieldIO& io) {
        io("androidPresetPath", androidPresetPath);
        io("iPhonePresetPath", iPhonePresetPath);
        io("targetAssetPath", targetAssetPath);
    }
};

// The publisher's platform-preset settings.
class PlatformSettingsConfig {
public:
    static constexpr const char* DefaultConfigPath = "ProjectSettings/PlatformSettingsConfig.json";

    const std::vector<PlatformPresetMapping>& Mappings() const { return _mappings; }
    // Null clears the list.
    void SetMappings(const std::vector<PlatformPresetMapping>* mappings) { _mappings = mappings ? *mappings : std::vector<PlatformPresetMapping>{}; }
    void AddMapping(const PlatformPresetMapping* mapping) {
        // Null is ignored; duplicates are kept.
        if (mapping) _mappings.push_back(*mapping);
    }
    void RemoveMappingAt(int index) {
        // An index out of range changes nothing. Later mappings move down by one, so remove
        // several from the highest index down.
        if (index >= 0 && index < static_cast<int>(_mappings.size())) _mappings.erase(_mappings.begin() + index);
    }
    void Serialize(vb::FieldIO& io) { io("_mappings", _mappings); }

private:
    std::vector<PlatformPresetMapping> _mappings;
};

}  // namespace Brightloop
