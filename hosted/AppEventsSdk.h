#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vb::hosted {

// One purchase or app event handed to the social network's app-events SDK.
struct AppEvent {
    enum class Kind { Purchase, Event } kind = Kind::Event;
    std::string name;  // the event's name; "purchase" for purchases
    double amount = 0.0;
    std::string currency;
    std::vector<std::pair<std::string, std::string>> parameters;
};

// The social network's app-events SDK. Shipped offline: it starts on the next frame and keeps what
// it is given in memory; nothing leaves the machine.
class AppEventsSdk {
public:
    AppEventsSdk();
    virtual ~AppEventsSdk();
    AppEventsSdk(const AppEventsSdk&) = delete;
    AppEventsSdk& operator=(const AppEventsSdk&) = delete;

    bool IsInitialized() const { return _initialized; }
    // Starts the SDK; `done` runs on a later frame, whatever the outcome.
    virtual void Init(std::function<void()> done);
    virtual void ActivateApp() { ++_activations; }
    virtual void LogPurchase(double amount, const std::string& currency,
                             const std::vector<std::pair<std::string, std::string>>& parameters);
    virtual void LogAppEvent(const std::string& name);

    int activations() const { return _activations; }
    int initCalls() const { return _initCalls; }
    const std::vector<AppEvent>& events() const { return _events; }
    std::vector<AppEvent> Purchases() const;
    std::vector<std::string> AppEventNames() const;
    void ClearForTest() { _events.clear(); }

    static AppEventsSdk& Instance();
    // Nothing: back to the shipped SDK.
    static void SetInstance(AppEventsSdk* sdk);

protected:
    void Later(std::function<void()> answer, float delay = 0.0f);
    void SetInitialized(bool initialized) { _initialized = initialized; }
    void CountInit() { ++_initCalls; }

private:
    std::shared_ptr<int> _life;
    bool _initialized = false;
    int _activations = 0, _initCalls = 0;
    std::vector<AppEvent> _events;
};

// An SDK for tests, installed while it lives: its start can be scripted to fail or to be slow.
class FakeAppEventsSdk : public AppEventsSdk {
public:
    FakeAppEventsSdk() { SetInstance(this); }
    void ScriptInit(bool succeeds, float delaySeconds = 0.0f) {
        _succeeds = succeeds;
        _delay = delaySeconds;
    }
    void Init(std::function<void()> done) override;

private:
    bool _succeeds = true;
    float _delay = 0.0f;
};

}  // namespace vb::hosted
