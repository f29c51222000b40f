#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace vb {
class GameObject;
class Material;
}

namespace vb::hosted {

// The immersive display-ad network's SDK as the kit calls it: whether it is supported, its start, and
// one loader per placement built from a request (ad unit, kind, aspect ratio, click-friendly objects,
// switches). A loaded advertisement is an object of the game's world that the SDK owns; the caller
// places it. Events arrive on the main thread on a later frame than the call. The program ships with
// the unreachable network; a run may choose the house network, tests a fake.
class ImmersiveAdsSdk {
public:
    enum class AdKind { Display3D, CanvasDisplay };
    struct AdRequest {
        std::string adUnitId;
        AdKind kind = AdKind::Display3D;
        int widthRatio = 0;
        int heightRatio = 0;
        std::vector<std::string> clickFriendly;  // object names
        bool clicksDisabled = false;
        bool badgeDisabled = false;
    };
    // One placement's advertisement request and what came of it.
    class Loader {
    public:
        AdRequest request;
        Event<GameObject*> OnLoaded;
        Event<const std::string&> OnLoadFailed;
        Event<> OnImpression;
        Event<> OnClicked;
        // The loaded advertisement (nothing before, or once destroyed).
        GameObject* ad() const { return _ad.get(); }
        bool shown() const { return _shown; }
        // The material the game gave the advertisement (nothing unless given).
        const std::shared_ptr<Material>& material() const { return _material; }

    private:
        friend class ImmersiveAdsSdk;
        Ref<GameObject> _ad;
        std::shared_ptr<Material> _material;
        bool _shown = false;
    };

    ImmersiveAdsSdk();
    virtual ~ImmersiveAdsSdk();
    ImmersiveAdsSdk(const ImmersiveAdsSdk&) = delete;
    ImmersiveAdsSdk& operator=(const ImmersiveAdsSdk&) = delete;

    virtual bool IsSupported() const = 0;
    virtual void Initialize(std::function<void()> done) = 0;
    std::shared_ptr<Loader> Build(const AdRequest& request);
    virtual void Load(const std::shared_ptr<Loader>& loader) = 0;
    // Shows a loaded advertisement; false when it cannot be shown.
    virtual bool Show(Loader& loader);
    // Gives a loaded advertisement the game's material; the network draws its creative with it.
    virtual void SetMaterial(Loader& loader, std::shared_ptr<Material> material);
    // Destroys the loader's advertisement.
    void Destroy(Loader& loader);

    // Every call, oldest first, as "Name arguments".
    const std::vector<std::string>& calls() const { return _calls; }
    int CountCalls(const std::string& prefix) const;

    static ImmersiveAdsSdk& Instance();
    static void SetInstance(ImmersiveAdsSdk* sdk);

protected:
    void Record(std::string call) { _calls.push_back(std::move(call)); }
    void ForgetCalls() { _calls.clear(); }
    void Later(std::function<void()> answer, float delay = 0.0f);
    static void SetAd(Loader& loader, GameObject* ad);

private:
    std::shared_ptr<int> _life;
    std::vector<std::string> _calls;
};

}  // namespace vb::hosted
