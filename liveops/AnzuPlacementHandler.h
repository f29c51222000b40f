#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "liveops/InGameAdPlacementHandler.h"

namespace vb {
class MeshRenderer;
}
namespace vb::hosted {
class AnzuAd;
}

namespace Pellow {

// A placement of the texture-streaming network: a click is an interaction with its ad; an empty channel
// may show a fallback object in its place, and a frame around it follows the ad's size.
class AnzuPlacementHandler : public InGameAdPlacementHandler {
public:
    void Serialize(vb::FieldIO& io) override;
    void OnCreated() override;
    void OnDestroy() override;
    void OnObjectClicked() override;

    void OnChannelEmpty();
    void OnPlaybackStarted();
    void Update3DFrame();

    vb::Ref<vb::MeshRenderer> anzuMeshRenderer;
    vb::Ref<vb::GameObject> fallback;
    vb::Ref<vb::GameObject> frame;
    vb::Vector3 frameScaleAddition{0, 0.01f, 0};
    bool _useCustomFallback = false;

private:
    vb::Ref<vb::hosted::AnzuAd> _ad;
    int _emptySubscription = 0, _playbackSubscription = 0;
};

}  // namespace Pellow
