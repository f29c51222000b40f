/*
 * Connects the ad component on the same object to the game: clicks are passed on to it, and its
 * two events swap the ad's renderer with a fallback object. The base class's OnCreated and
 * OnDestroy hook and unhook the press events, and the ad's own subscriptions are made and dropped
 * alongside them. Both channel events also resize the frame, whether or not the custom fallback is
 * in use.
 */
#include "liveops/AnzuPlacementHandler.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "hosted/AnzuSdk.h"

namespace Pellow {

VB_COMPONENT(AnzuPlacementHandler);

void AnzuPlacementHandler::Serialize(vb::FieldIO& io) {
    io("anzuMeshRenderer", anzuMeshRenderer);
    io("fallback", fallback);
    io("frame", frame);
    io("frameScaleAddition", frameScaleAddition);
    io("_useCustomFallback", _useCustomFallback);
}

void AnzuPlacementHandler::OnCreated() {
    InGameAdPlacementHandler::OnCreated();
    _ad = GetComponent<vb::hosted::AnzuAd>();
    if (auto* ad = _ad.get()) {
        _emptySubscription = ad->OnChannelEmpty.Subscribe(this, [this] { OnChannelEmpty(); });
        _playbackSubscription = ad->OnPlaybackStarted.Subscribe(this, [this] { OnPlaybackStarted(); });
    }
    // Hidden from the start even when `_useCustomFallback` is off; the event handlers then return
    // before touching it.
    if (vb::GameObject* f = fallback.get()) f->SetActive(false);
}

void AnzuPlacementHandler::OnDestroy() {
    InGameAdPlacementHandler::OnDestroy();
    if (auto* ad = _ad.get()) {
        ad->OnChannelEmpty.Unsubscribe(_emptySubscription);
        ad->OnPlaybackStarted.Unsubscribe(_playbackSubscription);
    }
}

void AnzuPlacementHandler::OnObjectClicked() {
    InGameAdPlacementHandler::OnObjectClicked();
    if (auto* ad = _ad.get()) ad->Interacted(0);
}

void AnzuPlacementHandler::OnChannelEmpty() {
    vb::Log::Info("[IGAD] Anzu OnChannelEmpty " + gameObject()->name());
    Update3DFrame();
    if (!_useCustomFallback) return;
    if (vb::GameObject* f = fallback.get()) f->SetActive(true);
    if (auto* r = anzuMeshRenderer.get()) r->SetEnabled(false);
}

void AnzuPlacementHandler::OnPlaybackStarted() {
    vb::Log::Info("[IGAD] Anzu OnPlaybackStarted " + gameObject()->name());
    Update3DFrame();
    if (!_useCustomFallback) return;
    if (vb::GameObject* f = fallback.get()) f->SetActive(false);
    if (auto* r = anzuMeshRenderer.get()) r->SetEnabled(true);
}

void AnzuPlacementHandler::Update3DFrame() {
    vb::GameObject* f = frame.get();
    if (!f) return;
    vb::Vector3 ad = transform()->localScale();
    vb::Vector3 own = f->transform()->localScale();
    // The margin is added to the ad's local scale, not multiplied, and the frame keeps its own
    // depth. An ad scaled (2, 1) with the default addition (0, 0.01) gives the frame (2, 1.01).
    f->transform()->SetLocalScale(vb::Vector3(ad.x + frameScaleAddition.x, ad.y + frameScaleAddition.y, own.z));
}

}  // namespace Pellow
