#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vb::hosted {

// One value of the maker's hosted remote configuration as the service reads it: the fetched and
// activated text when there is one, else the registered default, else the empty text.
class MakerConfigValue {
public:
    enum class Source { Static, Default, Remote };

    MakerConfigValue() = default;
    MakerConfigValue(std::string text, Source source) : _text(std::move(text)), _source(source) {}

    // Static: neither fetched nor registered (the empty text).
    Source source() const { return _source; }
    const std::string& StringValue() const { return _text; }
    // "true", "1", "yes", "y", "on" and "t" (any case) read as true; everything else as false.
    bool BooleanValue() const;
    // The text as a number; 0 when it is not one.
    double DoubleValue() const;

private:
    std::string _text;
    Source _source = Source::Static;
};

// How an asynchronous call of the service ended.
enum class TaskState { Completed, Faulted, Canceled };
enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { Unknown, Error, Throttled };

// What the service knows of its last fetch.
struct FetchInfo {
    LastFetchStatus status = LastFetchStatus::NoFetchYet;
    FetchFailureReason reason = FetchFailureReason::Unknown;
    std::string throttledEndTime;  // local date and time, when throttled
    std::string fetchTime;         // local date and time of the last successful fetch
};

const char* LastFetchStatusName(LastFetchStatus status);

// The maker's hosted remote configuration: registered defaults, a fetch from the service's server,
// activation of the fetched values, readings by key. Answers arrive on the main thread on a later frame
// than the call. The program ships with a desktop build's service, which has no server to reach: defaults
// are taken, and every fetch fails on the next frame.
class MakerRemoteConfig {
public:
    using Defaults = std::vector<std::pair<std::string, std::string>>;
    using Done = std::function<void(TaskState state, const std::string& error)>;

    MakerRemoteConfig();
    virtual ~MakerRemoteConfig();
    MakerRemoteConfig(const MakerRemoteConfig&) = delete;
    MakerRemoteConfig& operator=(const MakerRemoteConfig&) = delete;

    // The service's default instance: the shipped one unless another was set; nothing when the set
    // instance says the platform has none.
    static MakerRemoteConfig* DefaultInstance();
    // Nothing: back to the shipped service.
    static void SetInstance(MakerRemoteConfig* service);
    // The shipped service, forgetting what it was told (a new start of the engine).
    static void ForgetShipped();

    // Replaces the registered defaults (values as texts, in order).
    virtual void SetDefaultsAsync(Defaults defaults, Done done);
    // Asks the server for values no older than `cacheAgeSeconds`; the outcome is then in Info().
    virtual void FetchAsync(double cacheAgeSeconds, Done done);
    // Makes the last fetched values the current ones.
    virtual void ActivateAsync(Done done);

    const FetchInfo& Info() const { return _info; }
    MakerConfigValue GetValue(const std::string& key) const;
    // Every key the service holds (registered or activated), in registration order, then the rest.
    std::vector<std::pair<std::string, std::string>> AllValues() const;

    // Every call, oldest first ("SetDefaults 37", "Fetch 0", "Activate").
    const std::vector<std::string>& calls() const { return _calls; }
    int CountCalls(const std::string& prefix) const;

protected:
    virtual bool HasInstance() const { return true; }
    void Record(std::string call) { _calls.push_back(std::move(call)); }
    void Later(std::function<void()> answer, float delay = 0.0f);
    void Forget();

    FetchInfo _info;
    Defaults _defaults;
    Defaults _fetched;
    Defaults _active;

private:
    std::shared_ptr<int> _life;
    std::vector<std::string> _calls;
};

}  // namespace vb::hosted
