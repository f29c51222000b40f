/*
 * Keeps the remote configuration as lists of keys and texts: registered defaults, fetched values
 * and active ones, with a reading taken from the active list before the defaults. Registering and
 * activating change their list at once and put off only the answer, whereas a fetch also writes
 * its outcome when the answer runs. Queued answers carry a weak reference to the instance's life
 * token, which ties them to that instance. Callers reach the service through DefaultInstance,
 * which falls back to the shipped one when no other is set.
 */
#include "hosted/MakerRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "hosted/DeferredAnswers.h"

namespace vb::hosted {
namespace {

// Hands out the pointer by reference so that SetInstance and the destructor can assign it.
MakerRemoteConfig*& Current() {
    static MakerRemoteConfig* current = nullptr;
    return current;
}

MakerRemoteConfig& Shipped() {
    static MakerRemoteConfig shipped;
    return shipped;
}

// The first match wins if a key is registered twice. The result points into `values`, so it holds
// only until that list changes.
const std::string* Find(const MakerRemoteConfig::Defaults& values, const std::string& key) {
    for (const auto& [k, v] : values)
        if (k == key) return &v;
    return nullptr;
}

}  // namespace

bool MakerConfigValue::BooleanValue() const {
    std::string t;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char outside ASCII may have.
    for (char c : _text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t == "true" || t == "1" || t == "yes" || t == "y" || t == "on" || t == "t";
}

double MakerConfigValue::DoubleValue() const {
    if (_text.empty()) return 0.0;
    char* end = nullptr;
    double v = std::strtod(_text.c_str(), &end);
    // The whole text has to be consumed: "12.5" gives 12.5, but "12px" stops at the "p" and gives
    // 0.
    return (end && *end == '\0') ? v : 0.0;
}

const char* LastFetchStatusName(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::NoFetchYet: return "NoFetchYet";
        case LastFetchStatus::Success: return "Success";
        case LastFetchStatus::Failure: return "Failure";
        case LastFetchStatus::Pending: return "Pending";
    }
    return "NoFetchYet";
}

MakerRemoteConfig::MakerRemoteConfig() : _life(std::make_shared<int>(0)) {}

MakerRemoteConfig::~MakerRemoteConfig() {
    // Without this a destroyed instance would stay reachable through DefaultInstance; the check
    // leaves another instance's registration alone.
    if (Current() == this) Current() = nullptr;
}

MakerRemoteConfig* MakerRemoteConfig::DefaultInstance() {
    MakerRemoteConfig& service = Current() ? *Current() : Shipped();
    return service.HasInstance() ? &service : nullptr;
}

void MakerRemoteConfig::SetInstance(MakerRemoteConfig* service) { Current() = service; }

void MakerRemoteConfig::ForgetShipped() { Shipped().Forget(); }

void MakerRemoteConfig::Forget() {
    _life = std::make_shared<int>(0);  // answers still queued are dropped
    _info = {};
    _defaults.clear();
    _fetched.clear();
    _active.clear();
    _calls.clear();
}

void MakerRemoteConfig::Later(std::function<void()> answer, float delay) {
    DeferredAnswers::Post(std::move(answer), delay, std::weak_ptr<int>(_life));
}

void MakerRemoteConfig::SetDefaultsAsync(Defaults defaults, Done done) {
    // The size is read before the list is moved from on the next line.
    Record("SetDefaults " + std::to_string(defaults.size()));
    _defaults = std::move(defaults);
    Later([done = std::move(done)] {
        if (done) done(TaskState::Completed, {});
    });
}

void MakerRemoteConfig::FetchAsync(double cacheAgeSeconds, Done done) {
    Record("Fetch " + std::to_string(static_cast<long long>(cacheAgeSeconds)));
    // A desktop build has no server to ask.
    Later([this, done = std::move(done)] {
        // Written when the answer runs, so Info() shows the previous outcome until then. The
        // captured `this` stays valid only because the life token guards the answer.
        _info.status = LastFetchStatus::Failure;
        _info.reason = FetchFailureReason::Error;
        if (done) done(TaskState::Faulted, "the remote configuration server cannot be reached");
    });
}

void MakerRemoteConfig::ActivateAsync(Done done) {
    Record("Activate");
    // Replaces the whole active list, so a key missing from the fetched values reads as its
    // default again.
    _active = _fetched;
    Later([done = std::move(done)] {
        if (done) done(TaskState::Completed, {});
    });
}

int MakerRemoteConfig::CountCalls(const std::string& prefix) const {
    // rfind from position 0 can match only at the start, which makes it a prefix test; an empty
    // prefix counts every call.
    return static_cast<int>(std::count_if(_calls.begin(), _calls.end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

MakerConfigValue MakerRemoteConfig::GetValue(const std::string& key) const {
    if (const std::string* v = Find(_active, key)) return MakerConfigValue(*v, MakerConfigValue::Source::Remote);
    if (const std::string* v = Find(_defaults, key)) return MakerConfigValue(*v, MakerConfigValue::Source::Default);
    return MakerConfigValue();
}

std::vector<std::pair<std::string, std::string>> MakerRemoteConfig::AllValues() const {
    std::vector<std::pair<std::string, std::string>> all;
    // With defaults a=1, b=2 and active b=5, c=7 the result is a=1, b=5, c=7: GetValue puts the
    // active text in the default's place, and the second loop adds only unregistered keys.
    for (const auto& [k, v] : _defaults) all.emplace_back(k, GetValue(k).StringValue());
    for (const auto& [k, v] : _active)
        if (!Find(_defaults, k)) all.emplace_back(k, v);
    return all;
}

}  // namespace vb::hosted
