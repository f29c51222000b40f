#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "foundation/loading/UILoadingController.h"

namespace Pellow::test {
namespace {

nlohmann::json ReadScene(const std::string& file) {
    std::ifstream in(std::string(VB_SOURCE_DATA_DIR) + "/scenes/" + file);
    return nlohmann::json::parse(in, nullptr, false);
}

// The profile popup registers itself as the one profile screen, so the scenes the game can load hold
// exactly one, built in a start-up interface scene; no other listed scene carries a screen of that name.
TEST(ProfileSceneTest, TheProfilePopupIsBuiltOnceInTheStartUpScenes) {
    const nlohmann::json build = ReadScene("build.json");
    ASSERT_TRUE(build.contains("scenes"));
    const std::set<std::string> startUp(UILoadingController::cStartUpScenes.begin(),
                                        UILoadingController::cStartUpScenes.end());
    int popups = 0;
    for (const auto& name : build["scenes"]) {
        const std::string scene = name.get<std::string>();
        const nlohmann::json doc = ReadScene(scene + ".json");
        ASSERT_TRUE(doc.contains("objects")) << scene;
        for (const auto& o : doc["objects"]) {
            bool isPopup = false;
            for (const auto& c : o.value("components", nlohmann::json::array()))
                isPopup = isPopup || c.value("type", "") == "ProfileViewModel";
            if (isPopup) {
                ++popups;
                EXPECT_TRUE(startUp.count(scene)) << scene << " builds a profile popup outside the start-up scenes";
            } else {
                EXPECT_NE(o.value("name", ""), "ProfileViewModel") << scene << " has a profile screen that is not the popup";
            }
        }
    }
    EXPECT_EQ(popups, 1);
}

}  // namespace
}  // namespace Pellow::test
