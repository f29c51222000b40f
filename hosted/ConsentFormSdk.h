#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vb::hosted {

// The mobile-ads SDK's start and its consent-form service (IAB TCF) as the kit calls them. Every
// answer arrives on the main thread on a later frame than the call. The program ships with the
// unreachable service; tests install a fake.
class ConsentFormSdk {
public:
    enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
    struct FormError {
        int code = 0;
        std::string message;
    };
    using Done = std::function<void(std::optional<FormError>)>;

    ConsentFormSdk();
    virtual ~ConsentFormSdk();
    ConsentFormSdk(const ConsentFormSdk&) = delete;
    ConsentFormSdk& operator=(const ConsentFormSdk&) = delete;

    // The advertising SDK: test devices, then its start (answered with an adapter status text).
    void SetTestDeviceIds(const std::vector<std::string>& ids);
    virtual void InitializeAds(std::function<void(const std::string& status)> done) = 0;
    // Asks the service whether consent is needed (the under-age flag, a test device id or empty).
    virtual void RequestConsentInfoUpdate(bool underAgeOfConsent, const std::string& testDeviceId, Done done) = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual void LoadForm(Done done) = 0;
    // Shows the loaded form; `done` when the player closes it.
    virtual void ShowForm(Done done) = 0;

    // Every call, oldest first, as "Name arguments".
    const std::vector<std::string>& calls() const { return _calls; }
    int CountCalls(const std::string& prefix) const;

    // The service the kit talks to: the unreachable one unless another was set.
    static ConsentFormSdk& Instance();
    static void SetInstance(ConsentFormSdk* sdk);

protected:
    void Record(std::string call) { _calls.push_back(std::move(call)); }
    void ForgetCalls() { _calls.clear(); }
    // Runs `answer` on a later frame (after `delay` seconds), unless this SDK is gone by then.
    void Later(std::function<void()> answer, float delay = 0.0f);

private:
    std::shared_ptr<int> _life;
    std::vector<std::string> _calls;
};

}  // namespace vb::hosted
