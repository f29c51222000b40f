#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace vb {

class FieldIO;

// A configuration asset: settings that the game reads, one JSON file under data/config/ each.
// Its name is the file's name without ".json".
class DataAsset : public Object {
public:
    // The asset's fields, declared once for loading and saving.
    virtual void Serialize(FieldIO&) {}
    // Runs after the fields are read (derived values, checks).
    virtual void OnLoaded() {}
    // Reports values the game cannot play with, one line per problem naming the field ("field 'Gravity':
    // 0 is outside 0.1..100"); the data check calls it on every asset that loaded.
    virtual void CheckData(std::vector<std::string>& /*problems*/) const {}
    // Where the asset was read from.
    const std::string& path() const { return _path; }

private:
    friend class AssetDatabase;
    std::string _path;
};

}  // namespace vb
