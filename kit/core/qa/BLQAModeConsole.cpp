/*
 * Holds the kit back behind a passkey screen and a configuration screen, and shows a floating menu
 * once they are done. The screens and the menu raise events that Awake subscribes to, and the
 * handlers move the flow on through SetVisibleScreen, which also stops and restores the time
 * scale. The loading and error popups are shared, and both screens ask for them by event. The
 * static functions tell whether QA mode applies and turn the stored settings into the list of
 * remote variables.
 */
#include "kit/core/qa/BLQAModeConsole.h"

#include <fstream>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLMainSettings.h"
#include "kit/core/popups/BLDebugConsole.h"
#include "kit/core/qa/BLQAModeFloatingMenu.h"
#include "kit/core/qa/BLQAModePersistenceClient.h"
#include "kit/core/qa/BLQAPasskeyScreen.h"
#include "kit/core/tools/BLAppChecker.h"
#include "kit/core/tools/BLNativeShare.h"
#include "kit/qa/BLQAManualConfigScreen.h"
#include "kit/qa/BLQAVariableJson.h"

namespace Brightloop {

VB_COMPONENT(BLQAModeConsole);

vb::Ref<BLQAModeConsole> BLQAModeConsole::_instance;

namespace {
// The kit core when there is one; never creates one.
BLCore* Core() { return BLCore::HasInstance() ? BLCore::Instance() : vb::GameObject::FindObjectOfType<BLCore>(); }
}  // namespace

bool BLQAModeConsole::ShouldStartQAMode() {
    if (vb::Application::isDeveloper()) {
        // In developer runs the settings alone decide, and missing settings count as off; the
        // companion app is not looked for.
        BLMainSettings* settings = BLMainSettings::settings();
        return settings && settings->QaModeInEditor;
    }
    // The desktop has no companion apps; a phone build would ask for the scheme on iPhone.
    return BLAppChecker::IsAppInstalled(QA_APP_PACKAGE);
}

bool BLQAModeConsole::IsInQAMode() {
    return ShouldStartQAMode() && BLQAModePersistenceClient::GetQAMode() != BLQAMode::unknown;
}

// Outside manual mode the live list is returned untouched. In manual mode the full list is
// filtered by the enabled ids and keeps its own order: enabled ids 3 and 1 with a full list of 1,
// 2, 3, 3 give the entries 1 and 3, plus a warning for the second 3.
std::string BLQAModeConsole::GetRCVariablesSetting() {
    if (BLQAModePersistenceClient::GetQAMode() != BLQAMode::manual) return BLQAModePersistenceClient::GetLiveVariables();
    std::set<std::string> enabled;
    vb::Json ids = BLQAVariableJson::ParseArray(BLQAModePersistenceClient::GetEnabledVariableIds(), "enabled ids");
    for (const vb::Json& id : ids) enabled.insert(BLQAVariableJson::TextOf(id));
    vb::Json all = BLQAVariableJson::ParseArray(BLQAModePersistenceClient::GetAllVariables(), "full variable list");
    vb::Json chosen = vb::Json::array();
    std::set<std::string> taken;
    for (const vb::Json& variable : all) {
        std::string id = BLQAVariableJson::Field(variable, "id");
        // Tested before the duplicate check, so a repeated id that is not enabled is dropped
        // without a warning.
        if (!enabled.count(id)) continue;
        // A list that repeats an id applies the first of them, as the configuration screen shows it.
        if (!taken.insert(id).second) {
            vb::Log::Warning("[BL QA] Variable id '" + id + "' is listed more than once: the first is kept");
            continue;
        }
        chosen.push_back(variable);
    }
    return chosen.dump();
}

std::string BLQAModeConsole::SharedLogFilePath() {
    return BLQAModePersistenceClient::FilePath(SHARED_LOG_FILE);
}

void BLQAModeConsole::Serialize(vb::FieldIO& io) {
    io("passkeyScreen", passkeyScreen);
    io("manualConfigScreen", manualConfigScreen);
    io("floatingMenu", floatingMenu);
    io("screensContainer", screensContainer);
    io("titleBar", titleBar);
    io("loadingPopup", loadingPopup);
    io("loadingText", loadingText);
    io("errorPopup", errorPopup);
    io("errorMessageText", errorMessageText);
    io("errorPopupButton", errorPopupButton);
    io("shareLogsButton", shareLogsButton);
    io("debugLogManager", debugLogManager);
}

// Names only the fields the flow itself rests on. The title bar, popups, texts and buttons may
// stay unset, and the code then skips them.
void BLQAModeConsole::CheckData(std::vector<std::string>& problems) const {
    if (!passkeyScreen) problems.push_back("field 'passkeyScreen': no passkey screen set");
    if (!manualConfigScreen) problems.push_back("field 'manualConfigScreen': no configuration screen set");
    if (!floatingMenu) problems.push_back("field 'floatingMenu': no floating menu set");
    if (!screensContainer) problems.push_back("field 'screensContainer': no container set");
}

void BLQAModeConsole::Awake() {
    // The first console to wake becomes the instance; a later one returns here and stays unwired,
    // and Start makes the same test.
    if (_instance) return;
    _instance = this;
    if (!debugLogManager) debugLogManager = gameObject()->GetComponentInChildren<BLDebugConsole>(true);
    // Must come before SetVisibleScreen, which saves the game's time scale only while the
    // container is hidden. With a container authored active, the save would be skipped.
    if (screensContainer) screensContainer->SetActive(false);
    _screens = {vb::Ref<BLQAScreenAbstract>(passkeyScreen.get()), vb::Ref<BLQAScreenAbstract>(manualConfigScreen.get())};
    SetVisibleScreen(passkeyScreen.get());
    if (loadingPopup) loadingPopup->SetActive(false);
    if (floatingMenu) floatingMenu->Hide();
    for (auto& ref : _screens) {
        BLQAScreenAbstract* screen = ref.get();
        if (!screen) continue;
        screen->RequestUpdateLoadingPopup.Subscribe(
            this, [this](bool visible, const std::string& message) { UpdateLoadingPopup(visible, message); });
        screen->RequestShowErrorPopup.Subscribe(
            this, [this](const std::string& message, const std::string& label, const std::function<void()>& action) {
                ShowErrorPopup(message, label, action);
            });
    }
    if (passkeyScreen) passkeyScreen->PasskeyVerifySucceeded.Subscribe(this, [this] { OnPasskeySucceeded(); });
    if (manualConfigScreen)
        manualConfigScreen->ModeConfigCancelled.Subscribe(this, [this] { OnConfigurationCancelled(); });
    if (floatingMenu) floatingMenu->RequestReturnToHomeScreen.Subscribe(this, [this] { OnReturnHome(); });
    if (errorPopupButton) errorPopupButton->onClick.AddListener([this] { OnErrorPopupButton(); });
}

void BLQAModeConsole::Start() {
    if (_instance.get() != this) return;
    if (shareLogsButton) shareLogsButton->onClick.AddListener([this] { ShareLogs(); });
}

void BLQAModeConsole::OnDestroy() {
    // Only the registered console clears the pointer, so destroying a duplicate leaves the working
    // one in place.
    if (_instance.get() == this) _instance = nullptr;
}

void BLQAModeConsole::SetVisibleScreen(BLQAScreenAbstract* screen) {
    // Saved only on the way in from the game, because between two screens the scale is already 0
    // and saving that would freeze the game for good. From a game at scale 1, the passkey screen
    // saves 1 and sets 0, the configuration screen keeps the saved 1, and closing sets 1 again.
    if (screensContainer && !screensContainer->activeSelf()) _gameTimeScale = vb::Time::timeScale();
    for (auto& ref : _screens)
        if (BLQAScreenAbstract* s = ref.get()) s->gameObject()->SetActive(s == screen);
    if (screensContainer) screensContainer->SetActive(screen != nullptr);
    // Read after the container has been switched, so the pause follows what is really active;
    // without a container the game is not paused.
    bool shown = screensContainer && screensContainer->activeSelf();
    vb::Time::SetTimeScale(shown ? 0.0f : _gameTimeScale);
    if (titleBar)
        titleBar->SetActive(screen && screen != static_cast<BLQAScreenAbstract*>(manualConfigScreen.get()));
}

void BLQAModeConsole::OnPasskeySucceeded() {
    // A mode stored by an earlier run skips the configuration screen, and the kit starts straight
    // after the passkey.
    if (BLQAModePersistenceClient::GetQAMode() != BLQAMode::unknown) OnConfigurationCompleted();
    else SetVisibleScreen(manualConfigScreen.get());
}

void BLQAModeConsole::OnConfigurationCompleted() {
    vb::Log::Info("[BL QA] Configuration complete: the kit starts");
    // The kit is initialised while the game is still paused; the stored ads choice is applied
    // afterwards, once the screens are gone.
    if (BLCore* core = Core()) core->Initialize();
    SetVisibleScreen(nullptr);
    if (floatingMenu) floatingMenu->Show();
    if (BLCore* core = Core()) {
        if (BLQAModePersistenceClient::GetAdsEnabled()) core->RestoreAds();
        else core->RemoveAds({});
    }
}

// Leaves the kit and the stored choices alone: the game just resumes at the scale saved when the
// screens opened.
void BLQAModeConsole::OnConfigurationCancelled() {
    SetVisibleScreen(nullptr);
    if (floatingMenu) floatingMenu->Show();
}

void BLQAModeConsole::OnReturnHome() {
    // If the floating menu has paused the game, the scale saved here is 0, so the game is still
    // paused when the screens close and the menu's pause state stays true.
    SetVisibleScreen(manualConfigScreen.get());
    if (floatingMenu) floatingMenu->Hide();
}

void BLQAModeConsole::UpdateLoadingPopup(bool visible, const std::string& message) {
    if (loadingPopup) loadingPopup->SetActive(visible);
    if (loadingText) loadingText->SetText(message);
    // A new loading step takes away an old error, but showing an error does not close the loading
    // popup.
    if (visible && errorPopup) errorPopup->SetActive(false);
}

void BLQAModeConsole::ShowErrorPopup(const std::string& message, const std::string& buttonLabel,
                                     const std::function<void()>& action) {
    _errorPopupButtonAction = action;
    if (errorPopup) errorPopup->SetActive(true);
    if (errorMessageText) errorMessageText->SetText(message);
    if (errorPopupButton)
        if (auto* label = errorPopupButton->GetComponentInChildren<vb::Text>(true)) label->SetText(buttonLabel);
}

void BLQAModeConsole::OnErrorPopupButton() {
    // Hidden before the action runs, so that an action which fails at once and asks for a new
    // error popup leaves that one visible.
    if (errorPopup) errorPopup->SetActive(false);
    // Called through a copy, since the action may lead back to ShowErrorPopup, which would replace
    // the stored function while it is running. An empty action only closes the popup.
    if (auto action = _errorPopupButtonAction) action();
}

void BLQAModeConsole::ShareLogs() {
    std::string path = SharedLogFilePath();
    {
        // The inner block closes the stream, and so writes out its buffer, before the path is
        // shared. Each share replaces the earlier text; without a console the file is empty.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (BLDebugConsole* console = debugLogManager.get())
            if (console->_text) out << console->_text->text();
    }
    BLNativeShare::ShareTextFile(path);
}

}  // namespace Brightloop
