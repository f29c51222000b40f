#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Button;
class GameObject;
class Text;
}  // namespace vb

namespace Brightloop {

class BLQAScreenAbstract;
class BLQAPasskeyScreen;
class BLQAManualConfigScreen;
class BLQAModeFloatingMenu;
class BLDebugConsole;

// The testers' QA console. Where QA mode is on (the companion app on a device; the main settings'
// QaModeInEditor under --developer here) the kit does not start by itself: the console pauses the
// game, checks the tester's passkey against the kit's backend, lets the tester choose the remote
// values, and only then starts the kit. A floating menu then stays on screen.
class BLQAModeConsole : public vb::Component {
public:
    static constexpr const char* QA_APP_PACKAGE = "com.brightloop.qa";
    static constexpr const char* QA_APP_SCHEME = "blqaapp";
    static constexpr const char* SHARED_LOG_FILE = "bl_logs.txt";

    vb::Ref<BLQAPasskeyScreen> passkeyScreen;
    vb::Ref<BLQAManualConfigScreen> manualConfigScreen;
    vb::Ref<BLQAModeFloatingMenu> floatingMenu;
    vb::Ref<vb::GameObject> screensContainer;
    vb::Ref<vb::GameObject> titleBar;
    vb::Ref<vb::GameObject> loadingPopup;
    vb::Ref<vb::Text> loadingText;
    vb::Ref<vb::GameObject> errorPopup;
    vb::Ref<vb::Text> errorMessageText;
    vb::Ref<vb::Button> errorPopupButton;
    vb::Ref<vb::Button> shareLogsButton;
    vb::Ref<BLDebugConsole> debugLogManager;

    // Whether the console comes up in this run.
    static bool ShouldStartQAMode();
    // The console is up and the tester chose the remote values in an earlier run.
    static bool IsInQAMode();
    // What the kit's remote configuration applies in QA mode, as JSON text: the chosen variables of
    // the full list (manual), or the live list as fetched.
    static std::string GetRCVariablesSetting();
    static std::string SharedLogFilePath();
    static BLQAModeConsole* instance() { return _instance.get(); }

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows one screen (none: the game runs); the game is paused while any screen is up.
    void SetVisibleScreen(BLQAScreenAbstract* screen);
    void OnPasskeySucceeded();
    void OnConfigurationCompleted();
    void OnConfigurationCancelled();
    void OnReturnHome();
    void UpdateLoadingPopup(bool visible, const std::string& message);
    void ShowErrorPopup(const std::string& message, const std::string& buttonLabel, const std::function<void()>& action);
    void OnErrorPopupButton();
    void ShareLogs();

    float gameTimeScale() const { return _gameTimeScale; }

private:
    static vb::Ref<BLQAModeConsole> _instance;
    std::function<void()> _errorPopupButtonAction;
    std::vector<vb::Ref<BLQAScreenAbstract>> _screens;
    float _gameTimeScale = 1.0f;
};

}  // namespace Brightloop
