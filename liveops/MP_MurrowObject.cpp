/*
 * Decides when interstitials may show, keeps the level order, and drives the connectivity popup,
 * the forced-update popup and the banner's close button. Awake claims the single instance, obtains
 * the shared record, builds the level order and takes or awaits the dependency result that starts
 * the maker's remote configuration. Start then subscribes to the kit's events. Init needs the
 * record from Awake; it wires the popup button, sets the first interstitial stamp and starts the
 * checks. Remote values are written into the record, where the pacing and connectivity methods
 * read them on their next call.
 */
#include "liveops/MP_MurrowObject.h"

#include <algorithm>
#include <memory>
#include <regex>

#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/web/WebClient.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "hosted/MediationSdk.h"
#include "kit/analytics/BLFirebaseDependencyChecker.h"
#include "kit/core/BLEndpointsSettings.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/tools/AppstoreHandler.h"
#include "kit/core/tools/DateUtils.h"
#include "kit/monetisation/BLMediation.h"
#include "liveops/MP_BubbleAnimation.h"
#include "liveops/MeticaManager.h"
#include "liveops/Murrow_RC.h"
#include "liveops/Murrow_RC_Vars.h"
#include "liveops/VarsManager.h"

namespace Pellow {

VB_COMPONENT(MP_MurrowObject);

namespace {

// A function-local static is built on first use, so it is ready whatever the order of static
// initialization. While it is empty, the level comes from the game controller.
std::function<int()>& LevelReader() {
    static std::function<int()> reader;
    return reader;
}

std::string& ConnectivityOverride() {
    static std::string url;
    return url;
}

// A decimal 32-bit integer, blanks around it and a sign allowed.
bool ParseInt(const std::string& text, int& out) {
    // The pattern rejects text that stoll would cut short, such as "12abc" read as 12. The range
    // test refuses 2147483648, and the catch covers digits too long even for a long long. On
    // failure `out` keeps its value, which CompareVersions relies on.
    static const std::regex integer(R"(^\s*[+-]?\d+\s*$)");
    if (!std::regex_match(text, integer)) return false;
    try {
        long long v = std::stoll(text);
        if (v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

// Empty parts are kept: "1,,3" gives "1", "" and "3", a trailing separator adds an empty part, and
// empty text gives one empty part. The result therefore has at least one element.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// Every part a decimal integer, at least one dot.
bool IsDottedIntegers(const std::string& text) {
    std::vector<std::string> parts = Split(text, '.');
    // A lone number is refused here and left to the callers' other tests. "1." passes this count
    // but fails below on its empty second part.
    if (parts.size() < 2) return false;
    int ignored = 0;
    return std::all_of(parts.begin(), parts.end(), [&](const std::string& p) { return ParseInt(p, ignored); });
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

bool TryParseStamp(const std::string& text, vb::DateTime& out) {
    // The fixed digit counts keep the stoi calls below within range and rule out signs, so hours,
    // minutes and seconds need no lower bound.
    static const std::regex pattern(R"(^(\d{4})-(\d{2})-(\d{2})-(\d{2})-(\d{2})-(\d{2})$)");
    std::smatch m;
    if (!std::regex_match(text, m, pattern)) return false;
    int y = std::stoi(m[1]), mo = std::stoi(m[2]), d = std::stoi(m[3]);
    int h = std::stoi(m[4]), mi = std::stoi(m[5]), s = std::stoi(m[6]);
    // The month is checked before DaysInMonth is called; the short circuit keeps a month such as
    // 13 from reaching it.
    if (mo < 1 || mo > 12 || d < 1 || d > vb::DateTime::DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59)
        return false;
    out = vb::DateTime(y, mo, d, h, mi, s, 0, vb::DateTimeKind::Local);
    return true;
}

}  // namespace

static std::function<vb::DateTime()>& PacingClock() {
    static std::function<vb::DateTime()> clock;
    return clock;
}

// Stamps and cooldown tests both take their time from here, so an installed clock moves them
// together.
vb::DateTime MP_MurrowObject::Now() { return PacingClock() ? PacingClock()() : Brightloop::DateUtils::Now(); }

void MP_MurrowObject::SetClock(std::function<vb::DateTime()> clock) { PacingClock() = std::move(clock); }

std::function<vb::DateTime()> MP_MurrowObject::EngineTimeClock() {
    // The base is wall time less the engine time already elapsed, taken once; later changes to the
    // device's clock do not move the result. Made at 12:00:30 with 30 seconds elapsed, the base is
    // 12:00:00, and at 45 seconds the clock reads 12:00:45.
    const vb::DateTime base = vb::DateTime::Now().AddSeconds(-vb::Time::exactUnscaledTime());
    return [base] { return base.AddSeconds(vb::Time::exactUnscaledTime()); };
}
void MP_MurrowObject::SetConnectivityUrlForTests(std::string url) { ConnectivityOverride() = std::move(url); }

MP_MurrowObject::MP_MurrowObject() = default;
MP_MurrowObject::~MP_MurrowObject() = default;

void MP_MurrowObject::Serialize(vb::FieldIO& io) {
    io("_mainCanvas", _mainCanvas);
    io("BannerCanvas", BannerCanvas);
    io("_forceInternet", _forceInternet);
    io("_forceUpdate", _forceUpdate);
    io("check_internet_each_5sc", check_internet_each_5sc);
    int position = static_cast<int>(banner_position);
    io("banner_position", position);
    // A number other than 1 becomes Bottom, so unknown data cannot produce an enumerator that does
    // not exist.
    banner_position = position == 1 ? BannerPosition::Top : BannerPosition::Bottom;
    io("offsetYBanner", offsetYBanner);
}

void MP_MurrowObject::Awake() {
    if (_instance && _instance != this) {
        // The hub of the first start-up keeps its record, order and stamp through restarts.
        vb::Destroy(gameObject());
        return;
    }
    _instance = this;
    // Applied to a root object; a hub under a parent shares that parent's lifetime.
    if (!gameObject()->parentObject()) vb::DontDestroyOnLoad(gameObject());
    _rcConfig = vb::AssetDatabase::Load<Murrow_RC_Vars>("Murrow_RC_Vars");
    if (!_rcConfig) {
        vb::Log::Error("[MP_MurrowObject] The maker's record Murrow_RC_Vars is missing; its type's values apply");
        // The later methods use `_rcConfig` without testing it, so it must be set by the end of
        // this block. `_ownRecord` holds the substitute for as long as the hub lives.
        _ownRecord = std::make_unique<Murrow_RC_Vars>();
        _rcConfig = _ownRecord.get();
    }
    // The identity order must exist before remote data arrives, because LoadLevelData overwrites
    // slots and adds none.
    InitLevelData();

    auto* checker = Brightloop::BLFirebaseDependencyChecker::Instance();
    _checker = checker;
    if (checker) {
        if (checker->StatusChecked()) {
            // The check ended before the hub was made: take its result as it stands.
            DependencyCheckCompleted(checker->Status());
        } else {
            _dependencySubscription = checker->OnDependencyResolved().Subscribe(
                this, [this](vb::hosted::DependencyStatus s) { DependencyCheckCompleted(s); });
        }
    }
}

void MP_MurrowObject::Start() {
    // After every Awake of the loading scene, so that the kit's own managers exist before the hub asks
    // for their callbacks (asking first would make stray ones).
    _displayedSubscription = Brightloop::BLMediation::Callbacks().OnInterstitialAdDisplayed.Subscribe(
        this, [this](const Brightloop::BLAdInfo&) { OnISDisplayed(); });
    _remoteConfigSubscription = Brightloop::BLRemoteConfig::Callbacks().OnInitialized.Subscribe(
        this, [this](bool success) { OnRemoteConfigInitialized(success); });
    _adSettingsSubscription =
        MeticaManager::OnAdSettingsUpdated.Subscribe(this, [this](const AdSettings& s) { OnAdSettingsUpdated(s); });
}

void MP_MurrowObject::OnDestroy() {
    // A duplicate destroyed in Awake also ends here. It made no subscriptions and must leave the
    // real hub's instance alone.
    if (_instance != this) return;
    _instance = nullptr;
    // The kit's events drop listeners whose owner is gone; asking the kit for them here could make its
    // managers again while the scene is torn down.
    if (_checker && _dependencySubscription) _checker->OnDependencyResolved().Unsubscribe(_dependencySubscription);
    MeticaManager::OnAdSettingsUpdated.Unsubscribe(_adSettingsSubscription);
}

// ---- start ----

void MP_MurrowObject::DependencyCheckCompleted(vb::hosted::DependencyStatus status) {
    // The id is zeroed as it is used, so OnDestroy does not unsubscribe again. When Awake calls
    // this directly, there is no subscription yet and the step is skipped.
    if (_checker && _dependencySubscription)
        _checker->OnDependencyResolved().Unsubscribe(std::exchange(_dependencySubscription, 0));
    Murrow_RC* rc = Murrow_RC::Instance();
    if (!rc) {
        vb::Log::Error("[MP_MurrowObject] No maker's remote configuration to start");
        return;
    }
    if (status == vb::hosted::DependencyStatus::Available)
        rc->InitializeFirebase();
    else
        rc->EndRunAsFailed(std::string("the hosted services' dependencies are ") +
                           vb::hosted::DependencyStatusName(status));
}

void MP_MurrowObject::Init() {
    // Fetched first because DebugAll logs it; Show_Banner_Close_UI later places the close button
    // by it.
    _bannerHeight = vb::hosted::MediationSdk::Instance().GetAdaptiveBannerHeight(-1.0f);
    DebugAll();
    SetupUI();
    // Starts the cooldown at initialization: with IS_cooldown at 30, the first interstitial has to
    // wait more than 30 seconds from here.
    SetCurrentDate();
    CheckForInternet();
    if (_rcConfig->use_force_update) Check_Force_Update(_rcConfig->app_version);
}

void MP_MurrowObject::DebugAll() {
    const Murrow_RC_Vars& r = *_rcConfig;
    vb::Log::Info(std::string("MP_ForceUpdate: ") + TrueFalse(r.use_force_update));
    vb::Log::Info(std::string("MP_ForceInternet: ") + TrueFalse(r.use_force_internet));
    vb::Log::Info("MP_IS_cooldown: " + r.IS_cooldown);
    vb::Log::Info("MP_banner_close_position: " + r.banner_close_position);
    vb::Log::Info("MP_banner_height: " + std::to_string(_bannerHeight));
    vb::Log::Info("MP_show_IS_at_level_X: " + r.show_IS_at_level_X);
}

void MP_MurrowObject::SetupUI() {
    VarsManager* vars = _forceUpdate ? _forceUpdate->GetComponent<VarsManager>() : nullptr;
    if (!vars || !vars->btn1) return;
    // Cleared first, so that running the setup again does not make one press open the store twice.
    vars->btn1->onClick.RemoveAllListeners();
    vars->btn1->onClick.AddListener([] {
        if (auto* store = Brightloop::AppstoreHandler::Instance()) store->openAppInStore();
    });
}

void MP_MurrowObject::End_Of_Level_Logic() {
    // Goes straight to the single check, so a level's end asks at once even where the repeating
    // routine is in use, unless a check is already out.
    if (_rcConfig->use_force_internet) CheckInternetConnection();
}

void MP_MurrowObject::OnRemoteConfigInitialized(bool success) {
    // After a failure the present level order and internet setting stand.
    if (!success) return;
    std::string data = Brightloop::BLRemoteConfig::GetStringValue("level_data");
    vb::Log::Info("Dorin MP_LevelData: " + data);
    LoadLevelData(data);
    bool force = Brightloop::BLRemoteConfig::GetBooleanValue("force_internet");
    vb::Log::Info(std::string("Dorin MP_ForceInternet: ") + TrueFalse(force));
    // Stored before the call below, which reads the record and would return at once on an old
    // false.
    _rcConfig->use_force_internet = force;
    if (force) CheckForInternet();
}

// ---- pacing ----

void MP_MurrowObject::SetLevelReaderForTests(std::function<int()> reader) { LevelReader() = std::move(reader); }

int MP_MurrowObject::Get_Actual_Level() const {
    // The test reader takes precedence. Without a game controller the level is 0, which fails a
    // minimum level of 1 or more.
    if (LevelReader()) return LevelReader()();
    auto* game = ServiceLocator::Service<GameController>::Get();
    return game ? game->RealLevel() : 0;
}

bool MP_MurrowObject::PacingNumber(const std::string& field, const std::string& text, int& out) {
    // A text that does not parse denies the interstitial; letting it pass as 0 would instead lift
    // the limit it was meant to set.
    if (ParseInt(text, out)) return true;
    vb::Log::Error("[MP_MurrowObject] The pacing value " + field + " \"" + text +
                   "\" is not a whole number; no interstitial");
    return false;
}

// Three gates in order: minimum level, cooldown, then level spacing. A later value is parsed after
// the earlier gates pass, so a bad show_IS_every_Y is not logged while the cooldown still runs.
// With minimum 5, the cooldown over and spacing 4, level 12 passes because 12 % 4 is 0, while
// level 13 leaves 1 and is refused.
bool MP_MurrowObject::MP_Can_Show_Inter() {
    const Murrow_RC_Vars& r = *_rcConfig;
    int level = Get_Actual_Level();
    vb::Log::Info("QA_ShowInter_Condition1 : " + std::to_string(level) + " / " + r.show_IS_at_level_X);
    int atLevel = 0, cooldown = 0, every = 0;
    if (!PacingNumber("show_IS_at_level_X", r.show_IS_at_level_X, atLevel)) return false;
    if (level < atLevel) return false;
    if (!PacingNumber("IS_cooldown", r.IS_cooldown, cooldown)) return false;
    // With a cooldown of zero or less the stamp is not read at all.
    if (cooldown > 0 && !Cooldown_ready(_interLastseenDate, cooldown)) return false;
    if (!PacingNumber("show_IS_every_Y", r.show_IS_every_Y, every)) return false;
    // Zero or less switches the spacing off, which also keeps the modulo below from dividing by
    // zero.
    if (every <= 0) return true;
    vb::Log::Info("QA_ShowInter_Condition2 : " + std::to_string(level) + " / " + std::to_string(every) + " = " +
                  std::to_string(level % every));
    return level % every == 0;
}

bool MP_MurrowObject::Cooldown_ready(const std::string& stamp, int seconds) {
    vb::Log::Info("MP_CheckCooldown: " + stamp);
    vb::DateTime at;
    // A stamp that does not parse counts as not ready, so it blocks interstitials until
    // SetCurrentDate writes a new one.
    if (!TryParseStamp(stamp, at)) {
        vb::Log::Error("Invalid date format");
        return false;
    }
    // Strictly later: a stamp of 10:00:00 with 30 seconds is not ready at exactly 10:00:30, but is
    // from the next moment on.
    bool ready = at.AddSeconds(seconds) < Now();
    vb::Log::Info(std::string("MP_CheckCooldown_isReady: ") + TrueFalse(ready));
    return ready;
}

void MP_MurrowObject::SetCurrentDate() {
    // DateFormat has to produce the dash-separated digits that TryParseStamp matches; change one
    // and the other must follow, or the cooldown stays unready.
    _interLastseenDate = Now().ToString(DateFormat);
    vb::Log::Info("SET NEW INTER DATE : " + _interLastseenDate);
}

// The cooldown counts from the moment the interstitial is displayed, not from its closing.
void MP_MurrowObject::OnISDisplayed() { SetCurrentDate(); }

void MP_MurrowObject::OnAdSettingsUpdated(const AdSettings& s) {
    Murrow_RC_Vars& r = *_rcConfig;
    // The record keeps these numbers as text, and MP_Can_Show_Inter parses them again on each
    // call, so new settings apply from the next question.
    r.IS_cooldown = std::to_string(s.IS_cooldown);
    r.show_IS_at_level_X = std::to_string(s.show_IS_at_level_X);
    r.show_IS_every_Y = std::to_string(s.show_IS_every_Y);
    r.reset_cooldown_rwrd = s.reset_cooldown_rwrd;
    vb::Log::Info("MP_AdSettings: IS_cooldown " + r.IS_cooldown + ", show_IS_at_level_X " + r.show_IS_at_level_X +
                  ", show_IS_every_Y " + r.show_IS_every_Y + ", reset_cooldown_rwrd " +
                  TrueFalse(r.reset_cooldown_rwrd));
}

// ---- level order ----

void MP_MurrowObject::InitLevelData() {
    // Stays 0 if the finder, the configuration or the main campaign is missing; the order is then
    // empty and LoadLevelData changes no slot.
    int total = 0;
    if (auto* finder = ConfigFinder::Instance())
        if (CampaignsConfig* campaigns = finder->CampaignsConfig(); campaigns && campaigns->MainCampaign)
            total = campaigns->MainCampaign->TotalLevels();
    InitLevelData(total);
}

void MP_MurrowObject::InitLevelData(int total) {
    _levelInfos.clear();
    vb::Log::Info("Dorin Total Levels: " + std::to_string(total));
    // Each position starts with its own number, counted from 1: a total of 3 gives {1, 1}, {2, 2},
    // {3, 3}.
    for (int i = 1; i <= total; ++i) _levelInfos.push_back({i, i});
}

void MP_MurrowObject::LoadLevelData(const std::string& data) {
    if (data.empty()) {
        vb::Log::Error("MP_LevelData is empty");
        return;
    }
    vb::Log::Info("MP_LevelData: " + data);
    std::vector<std::string> parts = Split(data, ',');
    vb::Log::Info("MP_LevelDataArray: " + std::to_string(parts.size()));
    // Readable numbers are packed together before they are applied, so an unreadable entry takes
    // up no position. With three levels in their initial order, "3,x,1" becomes 3 and 1, and the
    // slots end as 3, 1, 3.
    std::vector<int> numbers;
    for (const std::string& p : parts) {
        int n = 0;
        if (ParseInt(p, n))
            numbers.push_back(n);
        else
            vb::Log::Info("MP_LevelDataArray: " + p + " is not a valid level index");
    }
    vb::Log::Info("MP_LevelDataArray: " + std::to_string(numbers.size()));
    const int total = static_cast<int>(_levelInfos.size());
    // Numbers beyond the campaign's length are ignored, and slots beyond the list keep what they
    // had, so a second load is laid over the first. A number out of range does use up its
    // position: with three levels in initial order, "3,9,1" gives 3, 2, 1.
    for (size_t p = 0; p < numbers.size() && p < _levelInfos.size(); ++p) {
        // A number that names no level of the main campaign would load nothing: the slot keeps its own.
        if (numbers[p] < 1 || numbers[p] > total) {
            vb::Log::Warning("MP_LevelDataArray: " + std::to_string(numbers[p]) + " is outside 1.." +
                             std::to_string(total) + "; position " + std::to_string(p) + " keeps level " +
                             std::to_string(_levelInfos[p].levelNumber));
            continue;
        }
        _levelInfos[p].levelNumber = numbers[p];
    }
}

// ---- internet ----

std::string MP_MurrowObject::ConnectivityUrl() const {
    if (!ConnectivityOverride().empty()) return ConnectivityOverride();
    auto* endpoints = Brightloop::BLEndpointsSettings::settings();
    return endpoints ? endpoints->ConnectivityCheckUrl : std::string();
}

void MP_MurrowObject::CheckForInternet() {
    if (!_rcConfig->use_force_internet) return;
    if (!check_internet_each_5sc) {
        CheckInternetConnection();
        return;
    }
    // One repeating check for the life of the hub, however often it is asked for.
    if (_internetRoutineStarted) return;
    _internetRoutineStarted = true;
    _internetRoutine = vb::StartRoutine(this, CheckInternetConnectionRoutine());
}

// The flag is tested first, as the handle stands for a routine only after CheckForInternet has
// started one.
bool MP_MurrowObject::internetRoutineRunning() const { return _internetRoutineStarted && vb::IsRunning(_internetRoutine); }

void MP_MurrowObject::CheckInternetConnection() {
    // A check already out answers for this one too: overlapping answers would toggle the popup.
    if (_internetCheckInFlight) return;
    vb::StartRoutine(this, IsInternetConnected());
}

vb::Routine MP_MurrowObject::CheckInternetConnectionRoutine() {
    for (;;) {
        // Waits before the first check, so switching the repetition on asks nothing at once. Real
        // time keeps the checks going while game time is paused.
        co_await vb::WaitForSecondsRealtime(InternetCheckPeriodSeconds);
        // Gives up this turn instead of waiting for the other check's answer; the next try comes a
        // full period later.
        if (_internetCheckInFlight) continue;
        // Awaited, so the next period counts from the answer and not from the start of this check.
        co_await IsInternetConnected();
    }
}

vb::Routine MP_MurrowObject::IsInternetConnected() {
    std::string url = ConnectivityUrl();
    // No address means no verdict: neither popup method is called, and the in-flight flag stays
    // down. The warning is logged once per hub, not on each period.
    if (url.empty()) {
        if (!_warnedNoConnectivityUrl)
            vb::Log::Warning("[MP_MurrowObject] No connectivity check address (BLEndpointsSettings "
                             "ConnectivityCheckUrl); the connection is not checked");
        _warnedNoConnectivityUrl = true;
        co_return;
    }
    // Raised before the request goes out and lowered once it is answered. CheckInternetConnection
    // and the repeating routine test it before starting another check.
    _internetCheckInFlight = true;
    ++_internetChecksStarted;
    struct Answer {
        bool done = false, ok = false;
    };
    // Shared with the callback, which may run after this routine has ended; it then writes to an
    // answer it keeps alive itself.
    auto answer = std::make_shared<Answer>();
    vb::WebRequest request;
    request.url = url;
    request.timeoutSeconds = InternetCheckTimeoutSeconds;
    // The body is not used, just the success of the request, so 65536 bytes are allowed at most.
    request.maxBodyBytes = 64 * 1024;
    vb::WebClient::Send(request, [answer](const vb::WebResult& result) {
        answer->done = true;
        answer->ok = result.ok();
    });
    co_await vb::WaitUntil([answer] { return answer->done; });
    _internetCheckInFlight = false;
    // A failed check opens the popup and a later good one closes it; both methods test the popup's
    // state, so repeated equal answers do not restart its animation from here.
    if (answer->ok)
        Close_Force_Internet();
    else
        Open_Force_Internet();
}

// ---- forced update ----

bool MP_MurrowObject::IsNumericOrVersion(const std::string& text) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return false;
    // Takes "1.5", "2.", ".5" and "1e3" as plain numbers. "1.2.3" fails here and is left to the
    // dotted test.
    static const std::regex number(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)");
    if (std::regex_match(text, number)) return true;
    return IsDottedIntegers(text);
}

// Compares part by part as integers: 1.10 is above 1.9 because 10 > 9, where a text comparison
// would put it below. Missing parts count as 0, so "1.2" equals "1.2.0". A part that does not
// parse also stays 0, which is why Check_Force_Update tests both texts first.
int MP_MurrowObject::CompareVersions(const std::string& version1, const std::string& version2) {
    std::vector<std::string> a = Split(version1, '.'), b = Split(version2, '.');
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        int x = 0, y = 0;
        if (i < a.size()) ParseInt(a[i], x);
        if (i < b.size()) ParseInt(b[i], y);
        if (x < y) return -1;
        if (x > y) return 1;
    }
    return 0;
}

void MP_MurrowObject::Check_Force_Update(const std::string& remoteVersion) {
    const std::string app = vb::Application::version();
    vb::Log::Info("MP_Versions: " + app + " / " + remoteVersion);
    // An app version that is neither a number nor dotted integers, such as "1.2b", ends the check
    // without a popup.
    if (!IsNumericOrVersion(app)) return;
    int ignored = 0;
    // Narrower than the test for the app's version: "7" and "1.2.3" are accepted, but "1e3" is
    // not, since CompareVersions would read it as 0.
    if (!IsDottedIntegers(remoteVersion) && !ParseInt(remoteVersion, ignored)) {
        vb::Log::Warning("MP_Versions: the remote version \"" + remoteVersion +
                         "\" is not a dot-separated list of whole numbers; no forced update");
        return;
    }
    int result = CompareVersions(app, remoteVersion);
    vb::Log::Info("MP_Version Result: " + std::to_string(result));
    // Equal versions do not force an update: "2.0" against "2" compares as 0.
    if (result < 0) Open_Force_Update();
}

// ---- popups ----

void MP_MurrowObject::ShowCanvas(bool show) {
    if (_mainCanvas) _mainCanvas->SetEnabled(show);
}

void MP_MurrowObject::Start_Animation(bool open, vb::GameObject* popup) {
    if (!popup) return;
    if (auto* anim = popup->GetComponent<MP_BubbleAnimation>()) anim->Play(open ? "Bubble_Open" : "Bubble_Close");
}

void MP_MurrowObject::Open_Force_Internet() {
    // The active test keeps repeated failed checks from starting the opening clip again while the
    // popup is up.
    if (!_forceInternet || _forceInternet->activeSelf()) return;
    _forceInternet->SetActive(true);
    ShowCanvas(true);
    Start_Animation(true, _forceInternet.get());
}

void MP_MurrowObject::Close_Force_Internet() {
    // Just starts the closing clip. The popup stays active until MP_BubbleAnimation finishes the
    // clip and closes it.
    if (_forceInternet && _forceInternet->activeSelf()) Start_Animation(false, _forceInternet.get());
}

void MP_MurrowObject::Open_Force_Update() {
    if (!_forceUpdate || _forceUpdate->activeSelf()) return;
    ShowCanvas(true);
    _forceUpdate->SetActive(true);
    Start_Animation(true, _forceUpdate.get());
}

void MP_MurrowObject::Close_Force_Update() {
    if (_forceUpdate && _forceUpdate->activeSelf()) Start_Animation(false, _forceUpdate.get());
}

void MP_MurrowObject::ShowMaxDebug() { vb::hosted::MediationSdk::Instance().ShowMediationDebugger(); }

void MP_MurrowObject::Close_BannerClose_UI() {
    if (BannerCanvas)
        for (auto* o : {BannerCanvas->obj1.get(), BannerCanvas->obj2.get(), BannerCanvas->obj3.get(),
                        BannerCanvas->obj4.get()})
            if (o) o->SetActive(false);
    vb::Log::Info(std::string("MP_BannerCloseOFF: ") + (banner_position == BannerPosition::Top ? "Top" : "Bottom"));
}

void MP_MurrowObject::Show_Banner_Close_UI() {
    // Hides the four variants first, so at most one is left showing after the side or the banner's
    // position has changed.
    Close_BannerClose_UI();
    const std::string& where = _rcConfig->banner_close_position;
    if (where == "null" || where.empty()) {
        vb::Log::Info("MP_BannerClose: NOT CONFIGURED");
        return;
    }
    std::string lower;
    // The cast matters: passing a negative char to tolower is undefined behavior.
    for (char c : where) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    vb::GameObject* chosen = nullptr;
    bool top = banner_position == BannerPosition::Top;
    if (BannerCanvas) {
        // obj1 and obj2 serve the top banner, right and left; obj3 and obj4 serve the bottom one
        // in the same order. Other text chooses none, and the four stay hidden.
        if (lower == "right") chosen = top ? BannerCanvas->obj1.get() : BannerCanvas->obj3.get();
        if (lower == "left") chosen = top ? BannerCanvas->obj2.get() : BannerCanvas->obj4.get();
    }
    if (chosen) {
        chosen->SetActive(true);
        vb::Vector3 p = chosen->transform()->position();
        // Keeps x, sets z to 0 and takes y from the banner's height. With a height of 150 and an
        // offset of 20, y is 150 for a top banner and 130 for a bottom one.
        chosen->transform()->SetPosition({p.x, top ? _bannerHeight : _bannerHeight - offsetYBanner, 0.0f});
    }
    vb::Log::Info(std::string("MP_BannerCloseON: ") + (top ? "Top" : "Bottom"));
}

}  // namespace Pellow
