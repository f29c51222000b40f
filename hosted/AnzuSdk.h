#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace vb::hosted {

// An advertisement channel of the texture-streaming in-game network, beside a placement: its
// playback and impression events.
class AnzuAd : public Component {
public:
    void Start() override;
    Event<> OnPlaybackStarted;
    Event<> OnChannelEmpty;
    Event<> OnPlaybackComplete;
    Event<> OnChannelImpression;
    // The player interacted with the advertisement (0: a click).
    void Interacted(int kind) { _interactions.push_back(kind); }
    const std::vector<int>& interactions() const { return _interactions; }

private:
    std::vector<int> _interactions;
};

// The streamed texture a player may click (hold) on.
class AnzuAnimatedTexture : public Component {
public:
    bool clickable = true;
    int interactions() const { return _interactions; }
    void Interact() { ++_interactions; }

private:
    int _interactions = 0;
};

// The texture-streaming network's SDK as the kit calls it: its run-time object, ready and
// configuration-error events, log level, GDPR consent and string, application settings (key and
// identifier, never logged) and start. Ships unreachable (it starts, and every channel stays empty);
// tests use a fake.
class AnzuSdk {
public:
    struct AppSettings {
        std::string appKey;
        std::string appIdentifier;
        bool useSimpleRunLoop = false;
        bool directGpuTextureUpdates = true;
        bool raycastTriggerIgnore = true;
        bool useEngineImageLoader = false;
        bool useEngineTextureUploader = false;
        bool disableTrackingPrompt = true;
        bool useGeneratedTextures = true;
    };

    AnzuSdk();
    virtual ~AnzuSdk();
    AnzuSdk(const AnzuSdk&) = delete;
    AnzuSdk& operator=(const AnzuSdk&) = delete;

    Event<> OnReady;
    Event<const std::string&> OnConfigurationError;

    void SetLogLevel(int level);
    void SetGdprConsent(bool consent, const std::string* consentString);
    void SetAppSettings(const AppSettings& settings);
    virtual void Start();
    // A channel came into the world.
    virtual void ChannelAdded(AnzuAd* ad);
    bool hasAppKey() const { return !_settings.appKey.empty(); }

    const std::vector<std::string>& calls() const { return _calls; }
    int CountCalls(const std::string& prefix) const;

    static AnzuSdk& Instance();
    static void SetInstance(AnzuSdk* sdk);

protected:
    void Record(std::string call) { _calls.push_back(std::move(call)); }
    void ForgetCalls() { _calls.clear(); }
    void Later(std::function<void()> answer, float delay = 0.0f);

private:
    std::shared_ptr<int> _life;
    std::vector<std::string> _calls;
    AppSettings _settings;
};

class OfflineAnzuSdk : public AnzuSdk {
public:
    void Start() override;
    void ChannelAdded(AnzuAd* ad) override;
};

// The SDK's run-time object on the module's object.
class AnzuRuntime : public Component {};

}  // namespace vb::hosted
