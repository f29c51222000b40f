#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "hosted/ImmersiveAdsSdk.h"
#include "kit/ingameads/BLGoogleAdAspectRatio.h"

namespace vb {
class GameObject;
class Material;
}

namespace Brightloop {

class BLGoogleImmersiveAdSizer;

// Where an immersive display advertisement goes: once the immersive module has started (whatever the
// result) it requests one advertisement of its sizer's aspect ratio for the platform's ad unit,
// places what loads as the subclass says, and reports the network's events for its object.
class BLGoogleImmersiveAdPlacementAbstract : public vb::Component {
public:
    using AdKind = vb::hosted::ImmersiveAdsSdk::AdKind;

    std::string androidAdUnitId;
    std::string iOSAdUnitId;
    std::string amazonAdUnitId;
    // Given to the advertisement once it loads (none: the network's own).
    std::shared_ptr<vb::Material> Material;
    std::vector<vb::Ref<vb::GameObject>> clickFriendlyObjects;
    bool KeepAcrossScenes = true;
    bool ClickEnabled = true;
    bool DisableAdBadge = false;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDestroy() override;

    vb::GameObject* InGameAd() const;
    BLGoogleImmersiveAdSizer* sizer() const { return _sizer.get(); }
    const std::optional<BLGoogleAdAspectRatio>& adAspectRatio() const { return _adAspectRatio; }
    vb::hosted::ImmersiveAdsSdk::Loader* loader() const { return _loader.get(); }

protected:
    virtual void AddCustomBuilderSettings(vb::hosted::ImmersiveAdsSdk::AdRequest& request) = 0;
    virtual void SetCustomTransform(vb::GameObject* ad) = 0;

private:
    void Load();
    void OnLoaded(vb::GameObject* ad);

    vb::Ref<BLGoogleImmersiveAdSizer> _sizer;
    std::optional<BLGoogleAdAspectRatio> _adAspectRatio;
    std::shared_ptr<vb::hosted::ImmersiveAdsSdk::Loader> _loader;
    bool _loadRequested = false;
};

}  // namespace Brightloop
