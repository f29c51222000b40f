#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "kit/core/BLAdType.h"
#include "kit/core/BLCoreCallbacks.h"
#include "kit/core/BLMainSettings.h"
#include "kit/core/BLModuleAbstract.h"

namespace vb {
class GameObject;
}

namespace Brightloop {

class BLNoInternetPopup;

// The root of the kit's module tree: counts sessions, remembers the first and the last start,
// reports the device and the modules that came up, listens for the kit's deep links, keeps the
// switched-off advertisement formats, creates the kit's popups and starts the tree.
class BLCore : public BLModuleAbstract<BLCore, BLCoreCallbacks, BLMainSettings> {
public:
    static constexpr const char* RC_LOG_LEVEL = "BLLogLevel";
    static constexpr const char* RC_NO_ADS = "BLNoAds";
    static constexpr const char* BL_DEEPLINK_SCHEME = "blsdk";
    static constexpr const char* PP_NO_ADS = "no_ads";
    static constexpr const char* PP_DATE_FIRST_CO = "dateFirstCo";
    static constexpr const char* PP_DATE_LAST_CO = "dateLastCo";
    static constexpr const char* PP_CURRENT_SESSION_NUMBER = "CurrentSessionNumber";

    // Prefab names of the popups it creates under itself, and of the QA console; a game's own QA menu.
    std::string NoInternetPopup;
    std::string UpdateVersionPopup;
    std::string QAModeConsole;
    vb::Ref<vb::GameObject> customQaModeMenu;

    void Serialize(vb::FieldIO& io) override;

    void RemoveAds(const std::vector<BLAdType>& adTypes);
    void RemoveAllAds();
    void RemoveAdsForSession(const std::vector<BLAdType>& adTypes);
    void RestoreAds();
    bool IsNoAd(BLAdType adType);

    bool IsFirstConnection() const { return _isFirstConnection; }
    int DaysSinceFirstConnection() const { return _daysSinceFirstConnection; }
    int DaysSinceLastConnection() const { return _daysSinceLastConnection; }
    int GetCurrentSessionNumber() const { return _currentSessionNumber; }
    bool HasInternetConnection() const;
    BLNoInternetPopup* noInternetPopup() const { return _noInternetPopup.get(); }
    bool HasCustomQaModeMenu() const { return static_cast<bool>(customQaModeMenu); }
    void ToggleCustomQaModeMenu();

    // The module, then each child (when not yet listed) followed by the child's own list.
    static std::vector<BLModule*> GetAllModulesRecursively(BLModule* module);
    // A deep link: accepted when its scheme is the kit's.
    void OnDeepLinkActivated(const std::string& url);

    BLModule* Parent() const override { return nullptr; }
    std::string EventName() const override { return "SDK"; }
    std::string RemoteConfigKey() const override { return "BLCore"; }

protected:
    void InitializeCallbacks() override;
    void OnAwake() override;
    void OnStart() override;
    void InitializeModule() override;

private:
    void LoadStoredAdSwitches();
    void SendAnalytics(bool success);
    void OnRemoteConfigInitialized(bool success);

    std::set<BLAdType> _noAds;
    bool _isFirstConnection = false;
    int _daysSinceFirstConnection = 0;
    int _daysSinceLastConnection = 0;
    int _currentSessionNumber = 0;
    vb::Ref<BLNoInternetPopup> _noInternetPopup;
    int _deepLinkSubscription = 0;
};

}  // namespace Brightloop
