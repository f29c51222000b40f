#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vb::hosted {

// An install attribution as the attribution service reports it.
struct AttributionRecord {
    std::string network, campaign, adgroup, creative, trackerName, trackerToken;
};

enum class AttributionEnvironment { Production, Sandbox };
enum class AttributionIdKind { Adid, GoogleAdId, Idfa, Idfv, AmazonAdId };

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Production;
    int logLevel = 3;
    bool preinstallTracking = false, sendInBackground = false;
    std::function<void(const AttributionRecord&)> attributionChanged;
    std::function<void(const std::string&)> deferredDeepLink;
};

struct AttributionAdRevenue {
    std::string source;
    double amount = 0.0;
    std::string currency, network, adUnit, placement;
};

struct AttributionEvent {
    std::string token;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
};

struct AttributionSharing {
    bool enabled = false;
    // Partner, key, value.
    std::vector<std::vector<std::string>> granularOptions;
};

// The attribution service's SDK. Shipped offline: what it is given is kept in memory, no attribution
// is ever reported and identifier requests are never answered. Answers come on the main thread on a
// later frame than the call.
class AttributionSdk {
public:
    AttributionSdk();
    virtual ~AttributionSdk();
    AttributionSdk(const AttributionSdk&) = delete;
    AttributionSdk& operator=(const AttributionSdk&) = delete;

    virtual void Start(const AttributionConfig& config);
    virtual void AddGlobalCallbackParameter(const std::string& name, const std::string& value);
    virtual void TrackEvent(const std::string& token,
                            const std::vector<std::pair<std::string, std::string>>& callbackParameters = {});
    virtual void TrackAdRevenue(const AttributionAdRevenue& revenue);
    virtual void SetMeasurementConsent(bool granted);
    virtual void TrackThirdPartySharing(const AttributionSharing& sharing);
    // The attribution known so far (nothing before one was reported).
    virtual void GetAttribution(std::function<void(const std::optional<AttributionRecord>&)> answer);
    virtual void GetId(AttributionIdKind kind, std::function<void(const std::string&)> answer);

    bool started() const { return _started; }
    const AttributionConfig& config() const { return _config; }
    const std::vector<std::pair<std::string, std::string>>& globalParameters() const { return _globals; }
    const std::vector<AttributionEvent>& events() const { return _events; }
    const std::vector<AttributionAdRevenue>& revenues() const { return _revenues; }
    const std::vector<bool>& measurementConsents() const { return _consents; }
    const std::vector<AttributionSharing>& sharings() const { return _sharings; }
    int CountEvents(const std::string& token) const;

    static AttributionSdk& Instance();
    // Nothing: back to the shipped SDK.
    static void SetInstance(AttributionSdk* sdk);

protected:
    void Later(std::function<void()> answer, float delay = 0.0f);
    std::optional<AttributionRecord> _current;

private:
    std::shared_ptr<int> _life;
    bool _started = false;
    AttributionConfig _config;
    std::vector<std::pair<std::string, std::string>> _globals;
    std::vector<AttributionEvent> _events;
    std::vector<AttributionAdRevenue> _revenues;
    std::vector<bool> _consents;
    std::vector<AttributionSharing> _sharings;
};

// An SDK for tests, installed while it lives: scripted attributions, deep links and identifier
// answers (with delays, or none), every call recorded.
class FakeAttributionSdk : public AttributionSdk {
public:
    FakeAttributionSdk() { SetInstance(this); }

    // Reported through the started configuration's callback `delay` seconds from now (or from the start).
    void ReportAttribution(const AttributionRecord& record, float delay = 0.0f);
    void ReportDeferredDeepLink(const std::string& link, float delay = 0.0f);
    void ScriptId(AttributionIdKind kind, const std::string& value, float delay = 0.0f) { _ids[kind] = {value, delay, false}; }
    void ScriptIdSilence(AttributionIdKind kind) { _ids[kind] = {"", 0.0f, true}; }

    void GetId(AttributionIdKind kind, std::function<void(const std::string&)> answer) override;
    int idRequests() const { return _idRequests; }

private:
    struct IdAnswer {
        std::string value;
        float delay = 0.0f;
        bool silent = true;
    };
    std::map<AttributionIdKind, IdAnswer> _ids;
    int _idRequests = 0;
};

}  // namespace vb::hosted
