#pragma once
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace vb::hosted {

enum class GAProgressionStatus { Start, Complete, Fail };
enum class GAAdAction { Clicked, FailedShow, Loaded, Request, RewardReceived, Show };
enum class GAAdType { Banner, Interstitial, OfferWall, Playable, RewardedVideo, Video };
enum class GAErrorSeverity { Undefined = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };

const char* GAProgressionStatusName(GAProgressionStatus status);
const char* GAAdActionName(GAAdAction action);
const char* GAAdTypeName(GAAdType type);

// One platform the service knows the game by.
struct GAPlatform {
    std::string platform, gameKey, secretKey, build;
};

// The service's own settings object: its platforms and its health switches.
struct GameAnalyticsServiceSettings {
    std::vector<GAPlatform> platforms;
    bool submitErrors = false, nativeErrorReporting = false, submitStartupEvent = false, fpsHistogram = false,
         memoryHistogram = false, healthEvents = false, hardwareTracking = false, memoryTracking = false;

    int PlatformIndex(const std::string& platform) const;
};

// One event as handed to the service. `submitted` says whether the service would send it (it had
// been initialised with event submission on); events are kept either way, for whoever asks.
struct GAEvent {
    enum class Kind { Progression, Design, Ad, Error } kind = Kind::Design;
    std::string name;                // design id, ad sdk name, error message; the parts of a progression joined with ":"
    std::vector<std::string> parts;  // progression parts, or ad action, type and placement
    std::string status;              // progression status, or error severity
    std::optional<double> value;     // design value or progression score
    std::vector<std::pair<std::string, std::string>> fields;
    bool submitted = false;
};

// The game-analytics service. Shipped offline: nothing leaves the machine, the last events are kept
// in memory. Its scene object (GameAnalyticsServiceObject) must exist before the kit starts it.
class GameAnalyticsService {
public:
    GameAnalyticsService() = default;
    virtual ~GameAnalyticsService();
    GameAnalyticsService(const GameAnalyticsService&) = delete;
    GameAnalyticsService& operator=(const GameAnalyticsService&) = delete;

    GameAnalyticsServiceSettings& Settings() { return _settings; }
    virtual void SetEnabledEventSubmission(bool enabled) { _submission = enabled; }
    bool EventSubmissionEnabled() const { return _submission; }
    virtual void SetCustomDimension01(const std::string& dimension) { _dimension01 = dimension; }
    const std::string& CustomDimension01() const { return _dimension01; }
    // The service listens to the mediation's impression-level revenue itself.
    virtual void SubscribeMediationImpressions() { _impressionsSubscribed = true; }
    bool ImpressionsSubscribed() const { return _impressionsSubscribed; }
    virtual void Initialize();
    bool IsInitialized() const { return _initialized; }
    int initializeCalls() const { return _initializeCalls; }

    virtual void NewProgressionEvent(GAProgressionStatus status, const std::vector<std::string>& parts,
                                     std::optional<int> score);
    virtual void NewDesignEvent(const std::string& eventId, std::optional<float> value);
    virtual void NewDesignEvent(const std::string& eventId, const std::vector<std::pair<std::string, std::string>>& fields);
    virtual void NewAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement);
    virtual void NewErrorEvent(GAErrorSeverity severity, const std::string& message);

    const std::deque<GAEvent>& Events() const { return _events; }
    // Design events of that id so far (submitted or not).
    int CountDesign(const std::string& eventId) const;
    // The first design event of that id, or nothing.
    const GAEvent* FindDesign(const std::string& eventId) const;
    void ClearEvents() { _events.clear(); }

    // The service the game talks to: the shipped one unless another was set.
    static GameAnalyticsService& Instance();
    // Nothing: back to the shipped service.
    static void SetInstance(GameAnalyticsService* service);

    // Events kept by the shipped service before the oldest go.
    static constexpr size_t kKeptEvents = 1000;

protected:
    virtual void Keep(GAEvent event);

private:
    GameAnalyticsServiceSettings _settings;
    bool _submission = true, _initialized = false, _impressionsSubscribed = false;
    int _initializeCalls = 0;
    std::string _dimension01;
    std::deque<GAEvent> _events;
};

// A service for tests: keeps every event, and throws for the design ids it is told to refuse.
class FakeGameAnalyticsService : public GameAnalyticsService {
public:
    FakeGameAnalyticsService() { SetInstance(this); }
    void RefuseDesign(const std::string& eventId) { _refused.push_back(eventId); }
    void NewDesignEvent(const std::string& eventId, std::optional<float> value) override;
    void NewDesignEvent(const std::string& eventId, const std::vector<std::pair<std::string, std::string>>& fields) override;

private:
    void Check(const std::string& eventId) const;
    std::vector<std::string> _refused;
};

// The service's scene object: the kit refuses to start the service without one in the scene.
class GameAnalyticsServiceObject : public vb::Component {};

}  // namespace vb::hosted
