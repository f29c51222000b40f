/*
 * Records what is handed to an attribution service and sends its answers through the deferred
 * queue, on a later frame than the call. The base object answers attribution queries from a record
 * that it never fills itself, and leaves identifier requests unanswered. The fake fills that
 * record and fires the callbacks stored by Start, so a report reaches a listener only if Start has
 * supplied one by then.
 */
#include "hosted/AttributionSdk.h"

#include <algorithm>

#include "hosted/DeferredAnswers.h"

namespace vb::hosted {
namespace {
AttributionSdk*& Current() {
    static AttributionSdk* current = nullptr;
    return current;
}
}  // namespace

AttributionSdk::AttributionSdk() : _life(std::make_shared<int>(0)) {}

// Clears the pointer only when it still names this object, so destroying an SDK that was since
// replaced leaves its successor installed.
AttributionSdk::~AttributionSdk() {
    if (Current() == this) Current() = nullptr;
}

AttributionSdk& AttributionSdk::Instance() {
    static AttributionSdk shipped;
    return Current() ? *Current() : shipped;
}

void AttributionSdk::SetInstance(AttributionSdk* sdk) { Current() = sdk; }

void AttributionSdk::Later(std::function<void()> answer, float delay) {
    DeferredAnswers::Post(std::move(answer), delay, std::weak_ptr<int>(_life));
}

void AttributionSdk::Start(const AttributionConfig& config) {
    _config = config;
    _started = true;
}

void AttributionSdk::AddGlobalCallbackParameter(const std::string& name, const std::string& value) {
    _globals.emplace_back(name, value);
}

void AttributionSdk::TrackEvent(const std::string& token,
                                const std::vector<std::pair<std::string, std::string>>& callbackParameters) {
    _events.push_back({token, callbackParameters});
}

void AttributionSdk::TrackAdRevenue(const AttributionAdRevenue& revenue) { _revenues.push_back(revenue); }
void AttributionSdk::SetMeasurementConsent(bool granted) { _consents.push_back(granted); }
void AttributionSdk::TrackThirdPartySharing(const AttributionSharing& sharing) { _sharings.push_back(sharing); }

void AttributionSdk::GetAttribution(std::function<void(const std::optional<AttributionRecord>&)> answer) {
    // Copied at the call, so a report arriving before the answer is not in it. Calling
    // ReportAttribution and then GetAttribution in a row on a fresh fake answers with nothing.
    std::optional<AttributionRecord> current = _current;
    Later([answer = std::move(answer), current] {
        if (answer) answer(current);
    });
}

// Offline, the service never answers: the asker's own time-out decides.
void AttributionSdk::GetId(AttributionIdKind, std::function<void(const std::string&)>) {}

int AttributionSdk::CountEvents(const std::string& token) const {
    return static_cast<int>(
        std::count_if(_events.begin(), _events.end(), [&](const AttributionEvent& e) { return e.token == token; }));
}

void FakeAttributionSdk::ReportAttribution(const AttributionRecord& record, float delay) {
    Later(
        [this, record] {
            // Stored before the callback, so a GetAttribution made inside the callback already
            // sees the new record.
            _current = record;
            // The configuration is looked up when the report runs, so a Start made during the
            // delay still receives it.
            if (config().attributionChanged) config().attributionChanged(record);
        },
        delay);
}

void FakeAttributionSdk::ReportDeferredDeepLink(const std::string& link, float delay) {
    Later(
        [this, link] {
            if (config().deferredDeepLink) config().deferredDeepLink(link);
        },
        delay);
}

void FakeAttributionSdk::GetId(AttributionIdKind kind, std::function<void(const std::string&)> answer) {
    ++_idRequests;
    auto it = _ids.find(kind);
    // A kind that was never scripted behaves like a silent one: the request is counted above, but
    // answer never runs.
    if (it == _ids.end() || it->second.silent) return;
    Later([answer = std::move(answer), value = it->second.value] {
        if (answer) answer(value);
    }, it->second.delay);
}

}  // namespace vb::hosted
