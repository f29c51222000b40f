#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"

namespace vb {

// The built-in configuration assets: every JSON file under <data>/config/, named by its file name.
// A file holds the asset's fields and "$type" (the class; the file name when left out).
// Assets load on first use and stay loaded; "first of a type" means first in path order.
class AssetDatabase {
public:
    // Where data/ is; forgets every loaded asset.
    static void SetDataRoot(const std::string& dataDir);
    static const std::string& dataRoot();

    static DataAsset* LoadByName(const std::string& name);
    template <class T> static T* Load(const std::string& name) { return dynamic_cast<T*>(LoadByName(name)); }
    // Every asset whose class is T or derives from it, in path order.
    template <class T> static std::vector<T*> LoadAll() {
        std::vector<T*> out;
        for (DataAsset* a : LoadAllAssets())
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }
    static std::vector<DataAsset*> LoadAllAssets();
    // Adds an asset made in code (tests); it replaces a file asset of the same name.
    static DataAsset* Add(std::unique_ptr<DataAsset> asset, const std::string& name);
    // Loads every asset and returns every problem found, each naming file and field.
    // Also runs every loaded asset's CheckData.
    static std::vector<std::string> CheckAll();
    // The problems of the folder and of every asset that was tried so far (not loading any other).
    static std::vector<std::string> LoadProblems();
    // The file of the asset of that name; empty when there is none.
    static std::string PathOf(const std::string& name);
    static std::vector<std::string> Names();
    // Drops every loaded asset (tests).
    static void Clear();

private:
    static void SetPath(DataAsset* asset, const std::string& path) { asset->_path = path; }
    friend struct AssetLoader;
};

}  // namespace vb
