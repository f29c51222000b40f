/*
 * Scans the shipped scene and prefab JSON for close and back buttons and expects each one found to
 * carry a back key tag. Buttons are found in two ways: by the object's name, and by following
 * known component fields to the object they refer to.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

namespace Pellow::test {
namespace {

// The back key presses the first active button tagged "close_over_ui" (popups) or "close" (screens).
// A close or back button without its tag is skipped by the key, so every one in shipped data has it,
// whichever screen it belongs to.
bool IsBackKeyTag(const nlohmann::json& o) {
    std::string tag = o.value("tag", "");
    return tag == "close" || tag == "close_over_ui";
}

bool HasButton(const nlohmann::json& o) {
    for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "Button") return true;
    return false;
}

TEST(BackKeyTagsTest, EveryCloseAndBackButtonInShippedDataCarriesItsTag) {
    // A search anywhere in the name, ignoring case, so a button named "Feedback" counts as well.
    const std::regex closeName("close|back", std::regex::icase);
    const std::set<std::string> closeFields{"_closeButton", "_backButton", "_backFromSettingsButton"};
    int checked = 0;
    for (const char* folder : {"scenes", "prefabs"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(VB_SOURCE_DATA_DIR) + "/" + folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // Files that don't parse come back discarded, fail is_object() below and are skipped.
            nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
            if (!doc.is_object() || !doc.contains("objects")) continue;
            const std::string file = std::string(folder) + "/" + entry.path().filename().string();
            // Which object owns each id (objects' and components' ids alike).
            std::map<long long, const nlohmann::json*> owner;
            // A field may hold the id of a component instead of its object, so both lead to the
            // object that has the tag. The pointers stay valid because doc is not changed while
            // the map is in use.
            for (const auto& o : doc["objects"]) {
                if (o.contains("id")) owner[o["id"].get<long long>()] = &o;
                for (const auto& c : o.value("components", nlohmann::json::array()))
                    if (c.contains("id")) owner[c["id"].get<long long>()] = &o;
            }
            for (const auto& o : doc["objects"]) {
                if (HasButton(o) && std::regex_search(o.value("name", ""), closeName)) {
                    ++checked;
                    EXPECT_TRUE(IsBackKeyTag(o)) << file << ": " << o.value("name", "");
                }
                for (const auto& c : o.value("components", nlohmann::json::array()))
                    for (const auto& [field, value] : c.items()) {
                        // Unset references, such as null, are no integers and are passed over.
                        if (!closeFields.count(field) || !value.is_number_integer()) continue;
                        auto at = owner.find(value.get<long long>());
                        if (at == owner.end()) continue;
                        // Counts checks, not buttons: one found by name and by a field adds two.
                        ++checked;
                        EXPECT_TRUE(IsBackKeyTag(*at->second))
                            << file << ": " << c.value("type", "") << "." << field << " -> " << at->second->value("name", "");
                    }
            }
        }
    }
    // Guards against an empty pass: if the names, fields or layout changed and nothing matched,
    // the loops alone would report no failure.
    EXPECT_GT(checked, 10) << "the shipped screens have their close buttons";
}

}  // namespace
}  // namespace Pellow::test
