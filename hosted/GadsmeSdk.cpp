/*
 * Connects placements in the world with whichever SDK is current. A placement announces itself
 * from Start, and news about it comes back through the SDK's events. Calls are logged as text, and
 * delayed answers go through Later.
 */
#include "hosted/GadsmeSdk.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "hosted/DeferredAnswers.h"

namespace vb::hosted {

VB_COMPONENT(GadsmePlacement);

namespace {
GadsmeSdk*& Current() {
    static GadsmeSdk* current = nullptr;
    return current;
}
}  // namespace

void GadsmePlacement::Serialize(FieldIO& io) {
    io("adId", adId);
    io("acceptsClicks", acceptsClicks);
}

void GadsmePlacement::Start() { GadsmeSdk::Instance().PlacementAdded(this); }

void GadsmePlacement::Click() {
    // Counted before the event so that handlers read the new total. acceptsClicks isn't checked
    // here.
    ++_clicks;
    GadsmeSdk::Instance().OnPlacementClicked.Invoke(this);
}

GadsmeSdk::GadsmeSdk() : _life(std::make_shared<int>(0)) {}

GadsmeSdk::~GadsmeSdk() {
    // Only the current SDK clears the pointer, after which Instance falls back to the offline one.
    if (Current() == this) Current() = nullptr;
}

GadsmeSdk& GadsmeSdk::Instance() {
    static OfflineGadsmeSdk offline;
    return Current() ? *Current() : offline;
}

void GadsmeSdk::SetInstance(GadsmeSdk* sdk) { Current() = sdk; }

void GadsmeSdk::SetCamera(Camera* camera) {
    _camera = camera;
    Record(std::string("SetCamera ") + (camera ? camera->gameObject()->name() : "none"));
}

void GadsmeSdk::Start() { Record("Start"); }

void GadsmeSdk::SetConsentString(const std::string& consent) {
    _consent = consent;
    Record("SetConsentString " + consent);
}

void GadsmeSdk::PlacementAdded(GadsmePlacement* placement) { Record("PlacementAdded " + placement->adId); }

void OfflineGadsmeSdk::Start() {
    GadsmeSdk::Start();
    // IsInitialized stays false until this answer runs, not just until Start returns.
    Later([this] { _initialized = true; });
}

void OfflineGadsmeSdk::PlacementAdded(GadsmePlacement* placement) {
    GadsmeSdk::PlacementAdded(placement);
    // The Ref lets the answer skip a placement destroyed in the meantime.
    Ref<GadsmePlacement> p(placement);
    Later([this, p] {
        if (p) OnPlacementFailed.Invoke(p.get());
    });
}

int GadsmeSdk::CountCalls(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : _calls)
        if (c.rfind(prefix, 0) == 0) ++n;
    return n;
}

void GadsmeSdk::Later(std::function<void()> answer, float delay) {
    // The weak pointer lets the queue see that the SDK is gone without keeping _life alive.
    DeferredAnswers::Post(std::move(answer), delay, std::weak_ptr<int>(_life));
}

}  // namespace vb::hosted
