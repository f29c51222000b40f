#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace vb {
class GameObject;
}

namespace vb::hosted {

// The camera-measured in-game network's SDK as the kit calls it: start (API key, sandbox, consent and
// consent string) and stop, its paid and browser events, the camera it measures visibility with, and
// placements in the world that register and then activate when an advertisement fills them. Events
// arrive on the main thread on a later frame than the call. Ships unreachable; the house network
// fills placements with a placeholder board; tests use a fake.
class AdvertySdk {
public:
    struct StartOptions {
        std::string apiKey;
        bool sandbox = false;
        bool consent = false;
        std::string consentString;
    };
    class Placement {
    public:
        std::string name;
        bool enabled = false;
        bool videoAllowed = false;
        Event<> OnRegistered;
        Event<const std::string&> OnRegisterFailed;
        Event<> OnActivated;
        bool active() const { return _active; }
        // The object the placement sits on (a house board goes under it).
        Ref<GameObject> host;
        // The number the network knows the placement by (given at creation).
        int id = 0;

    private:
        friend class AdvertySdk;
        bool _active = false;
    };

    AdvertySdk();
    virtual ~AdvertySdk();
    AdvertySdk(const AdvertySdk&) = delete;
    AdvertySdk& operator=(const AdvertySdk&) = delete;

    Event<double> OnAdPaid;
    Event<> OnBrowserOpened;
    Event<> OnBrowserClosed;

    virtual void Start(const StartOptions& options);
    virtual void Stop();
    bool started() const { return _started; }
    // Whether an API key was given (the key itself is never shown).
    bool hasApiKey() const { return _hasKey; }
    std::shared_ptr<Placement> CreatePlacement(GameObject* host);
    // A player's click on the placement of that number, for the network to open its advertiser.
    void ReportPlacementClick(int placementId);
    // Enables the placement: it registers, and activates once filled.
    virtual void EnablePlacement(const std::shared_ptr<Placement>& placement) = 0;

    const std::vector<std::string>& calls() const { return _calls; }
    int CountCalls(const std::string& prefix) const;

    static AdvertySdk& Instance();
    static void SetInstance(AdvertySdk* sdk);

protected:
    void Record(std::string call) { _calls.push_back(std::move(call)); }
    void ForgetCalls() { _calls.clear(); }
    void Later(std::function<void()> answer, float delay = 0.0f);
    static void SetActive(Placement& placement, bool active) { placement._active = active; }

private:
    std::shared_ptr<int> _life;
    std::vector<std::string> _calls;
    bool _started = false;
    bool _hasKey = false;
};

// The SDK's per-frame work on the measuring camera.
class AdvertyCameraLoop : public Component {};
// The SDK's visibility measurement on the measuring camera.
class AdvertyViewabilityCheck : public Component {};

}  // namespace vb::hosted
