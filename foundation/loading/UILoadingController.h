#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Pellow {

// Loads the interface scenes, moves their screens into the one view stack and unloads the emptied
// scenes, so that at run time every screen lives under a single canvas.
class UILoadingController : public vb::Component {
public:
    static constexpr const char* cMainMenuScene = "UIMainMenu";
    static constexpr const char* cGameMenuScene = "UIGameMenu";
    static constexpr const char* cSettingsPopupScene = "UISettings";
    static constexpr const char* cSocialScene = "UISocial";
    static constexpr const char* cStoreScene = "UIStore";
    static constexpr const char* cDailyRewardsScene = "UIDailyRewards";
    static constexpr const char* cClansPopupScene = "UIClansPopups";
    static constexpr const char* cPinataPopupScene = "UIPinata";
    static constexpr const char* cEquipmentScene = "UIEquipment";
    static constexpr const char* cEventsScene = "UIEvents";
    static constexpr const char* cMessagesScene = "UIMail";

    // The scenes the start-up loads, in order.
    static constexpr std::array<const char*, 3> cStartUpScenes = {cMainMenuScene, cGameMenuScene,
                                                                  cSettingsPopupScene};

    // Loads the start-up's interface scenes one after another.
    vb::Routine LoadScenes();
    // Loads one interface scene and moves the screens of its canvas into the view stack.
    vb::Routine LoadViewModel(std::string sceneName);

    // Share of the start-up's interface scenes dealt with (loaded, or found missing and skipped), so
    // that it reaches 1 when the interface step ends.
    float UISceneProgress() const;
    // Every start-up interface scene loaded and emptied.
    bool IsUIScenesLoaded() const;
    int uiScenesLoaded() const { return _uiScenesLoaded; }

private:
    int _uiScenesLoaded = 0;
    int _uiScenesFinished = 0;
};

}  // namespace Pellow
