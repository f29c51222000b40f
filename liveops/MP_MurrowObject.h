#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "gameflow/LevelController.h"
#include "hosted/HostedDependencies.h"
#include "kit/analytics/BLFirebaseDependencyChecker.h"

namespace vb {
class Canvas;
}

namespace Pellow {

class Murrow_RC_Vars;
class VarsManager;
struct AdSettings;

// The maker's hub, kept across scene loads: holds the maker's record, starts the maker's remote
// configuration once the hosted services' dependencies are known, takes the level order and the forced
// internet switch from the kit's remote configuration, checks the connection and the application's
// version, shows the maker's popups and banner close buttons, and carries the interstitial pacing.
class MP_MurrowObject : public vb::Component {
public:
    enum class BannerPosition { Bottom = 0, Top = 1 };
    static constexpr float InternetCheckTimeoutSeconds = 5.0f;
    static constexpr float InternetCheckPeriodSeconds = 5.0f;
    static constexpr const char* DateFormat = "yyyy-MM-dd-HH-mm-ss";

    MP_MurrowObject();
    ~MP_MurrowObject() override;
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static MP_MurrowObject* instance() { return _instance; }
    Murrow_RC_Vars* rc_config() const { return _rcConfig; }

    // The end of every remote-configuration run that reaches a result.
    void Init();
    void End_Of_Level_Logic();

    void DependencyCheckCompleted(vb::hosted::DependencyStatus status);
    void OnRemoteConfigInitialized(bool success);

    // Pacing.
    bool MP_Can_Show_Inter();
    bool Cooldown_ready(const std::string& stamp, int seconds);
    void SetCurrentDate();
    int Get_Actual_Level() const;
    void OnISDisplayed();
    void OnAdSettingsUpdated(const AdSettings& settings);
    const std::string& inter_lastseen_date() const { return _interLastseenDate; }
    // Tests: forget the stamp; read the player's level from elsewhere (nothing: the game controller).
    void ClearStampForTests() { _interLastseenDate.clear(); }
    static void SetLevelReaderForTests(std::function<int()> reader);

    // Level order: one entry per main-campaign slot.
    const std::vector<LevelInfo>& levelInfos() const { return _levelInfos; }
    void LoadLevelData(const std::string& data);
    void InitLevelData();
    // The identity order over `total` slots.
    void InitLevelData(int total);

    // Internet check.
    void CheckForInternet();
    void CheckInternetConnection();
    bool internetRoutineRunning() const;
    int internetChecksStarted() const { return _internetChecksStarted; }
    bool checkInFlight() const { return _internetCheckInFlight; }

    // Forced update.
    void Check_Force_Update(const std::string& remoteVersion);
    static bool IsNumericOrVersion(const std::string& text);
    // -1, 0 or 1; a missing part counts as 0. Both must be dot-separated integers.
    static int CompareVersions(const std::string& version1, const std::string& version2);

    // Popups and banner buttons.
    void Open_Force_Update();
    void Close_Force_Update();
    void Open_Force_Internet();
    void Close_Force_Internet();
    void Start_Animation(bool open, vb::GameObject* popup);
    void ShowCanvas(bool show);
    void ShowMaxDebug();
    void Show_Banner_Close_UI();
    void Close_BannerClose_UI();
    void SetupUI();
    void DebugAll();

    vb::GameObject* forceInternetPopup() const { return _forceInternet.get(); }
    vb::GameObject* forceUpdatePopup() const { return _forceUpdate.get(); }
    vb::Canvas* mainCanvas() const { return _mainCanvas.get(); }
    float banner_height() const { return _bannerHeight; }
    BannerPosition banner_position = BannerPosition::Bottom;
    bool check_internet_each_5sc = false;
    float offsetYBanner = 15.0f;

    // The local date and time the pacing reads: the kit's clock unless one was set.
    static vb::DateTime Now();
    // Replaces the pacing's clock (empty: the kit's clock again).
    static void SetClock(std::function<vb::DateTime()> clock);
    // A clock that reads the local time when it is made and then advances with the engine's unscaled
    // time: headless frames run faster than the wall clock, and their cooldowns must pass with them.
    static std::function<vb::DateTime()> EngineTimeClock();
    // The address the internet check asks (tests point it at a local server).
    static void SetConnectivityUrlForTests(std::string url);

private:
    vb::Routine CheckInternetConnectionRoutine();
    vb::Routine IsInternetConnected();
    std::string ConnectivityUrl() const;
    bool PacingNumber(const std::string& field, const std::string& text, int& out);

    vb::Ref<vb::Canvas> _mainCanvas;
    vb::Ref<VarsManager> BannerCanvas;
    vb::Ref<vb::GameObject> _forceInternet;
    vb::Ref<vb::GameObject> _forceUpdate;
    Murrow_RC_Vars* _rcConfig = nullptr;
    std::unique_ptr<Murrow_RC_Vars> _ownRecord;
    float _bannerHeight = -1.0f;
    std::string _interLastseenDate;
    vb::RoutineHandle _internetRoutine{};
    bool _internetRoutineStarted = false;
    int _internetChecksStarted = 0;
    bool _internetCheckInFlight = false;
    bool _warnedNoConnectivityUrl = false;
    std::vector<LevelInfo> _levelInfos;

    vb::Ref<Brightloop::BLFirebaseDependencyChecker> _checker;
    int _dependencySubscription = 0;
    int _displayedSubscription = 0;
    int _remoteConfigSubscription = 0;
    int _adSettingsSubscription = 0;
    static inline MP_MurrowObject* _instance = nullptr;
};

}  // namespace Pellow
