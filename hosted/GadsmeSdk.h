#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace vb {
class Camera;
}

namespace vb::hosted {

class GadsmeSdk;

// A surface of the screen-measured in-game network, on an object of the world (with a collider, so
// that pointer rays find it). The SDK fills it and reports its events through GadsmeSdk.
class GadsmePlacement : public Component {
public:
    std::string adId;
    bool acceptsClicks = true;
    // The placement's fallback texture stays up while an advertisement loads.
    bool keepFallbackWhileLoading = false;
    void Serialize(FieldIO& io) override;
    void Start() override;
    int clicks() const { return _clicks; }
    // A click forwarded by the game.
    void Click();

private:
    int _clicks = 0;
};

// The screen-measured in-game network's SDK as the kit calls it: the camera it measures with, start,
// its start state, the consent string, and its placements' events (loaded, failed, visible, viewable,
// clicked), each naming the placement. Ships unreachable; tests use a fake.
class GadsmeSdk {
public:
    GadsmeSdk();
    virtual ~GadsmeSdk();
    GadsmeSdk(const GadsmeSdk&) = delete;
    GadsmeSdk& operator=(const GadsmeSdk&) = delete;

    Event<GadsmePlacement*> OnPlacementLoaded, OnPlacementFailed, OnPlacementVisible, OnPlacementViewable,
        OnPlacementClicked;

    void SetCamera(Camera* camera);
    Camera* camera() const { return _camera.get(); }
    virtual void Start();
    virtual bool IsInitialized() const { return _initialized; }
    void SetConsentString(const std::string& consent);
    const std::string& consentString() const { return _consent; }
    // A placement came into the world (the placement component tells the SDK).
    virtual void PlacementAdded(GadsmePlacement* placement);

    const std::vector<std::string>& calls() const { return _calls; }
    int CountCalls(const std::string& prefix) const;

    static GadsmeSdk& Instance();
    static void SetInstance(GadsmeSdk* sdk);

protected:
    void Record(std::string call) { _calls.push_back(std::move(call)); }
    void ForgetCalls() { _calls.clear(); }
    void Later(std::function<void()> answer, float delay = 0.0f);
    bool _initialized = false;

private:
    std::shared_ptr<int> _life;
    std::vector<std::string> _calls;
    Ref<Camera> _camera;
    std::string _consent;
};

// Unreachable: it starts, and every placement fails on the next frame.
class OfflineGadsmeSdk : public GadsmeSdk {
public:
    void Start() override;
    void PlacementAdded(GadsmePlacement* placement) override;
};

}  // namespace vb::hosted
