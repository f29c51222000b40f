/*
 * Creates one SDK placement for its object, keeps it off until the network module has finished
 * initialising, then enables it and relays its events under the object's instance id. Registration
 * starts a routine that keeps checking whether the placement is active until this component is
 * destroyed.
 */
#include "kit/ingameads/BLAdvertyPlacement.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "kit/ingameads/BLAdverty.h"

namespace Brightloop {

VB_COMPONENT(BLAdvertyPlacement);

void BLAdvertyPlacement::Serialize(vb::FieldIO& io) { io("AdReceivingValidationDelay", AdReceivingValidationDelay); }

void BLAdvertyPlacement::Awake() {
    _ad = vb::hosted::AdvertySdk::Instance().CreatePlacement(gameObject());
    _ad->enabled = false;
    BLAdverty* module = BLAdverty::Instance();
    // Initialisation may be over before this object wakes; then no later event can be counted on,
    // so it enables at once.
    if (module->GetInitializationStatus() == InitializationStatus::COMPLETED)
        Enable();
    else
        module->Callbacks().OnInitialized.Subscribe(this, [this](bool) { Enable(); });
}

void BLAdvertyPlacement::OnDestroy() {
    if (_validating) vb::StopRoutine(_validation);
    _validating = false;
}

void BLAdvertyPlacement::Enable() {
    if (_enabled) return;
    _enabled = true;
    _ad->enabled = true;
    _ad->videoAllowed = true;
    int64_t id = gameObject()->GetInstanceID();
    _ad->OnRegistered.Subscribe(this, [this] {
        BLAdverty::Instance()->Log("Adverty placement registered");
        // A repeated registration must not start a second checking loop, which would double the
        // failure reports.
        if (_validating) return;
        _validating = true;
        _validation = vb::StartRoutine(this, Validate());
    });
    _ad->OnRegisterFailed.Subscribe(this, [id](const std::string&) { BLAdverty::Instance()->AdRequestFailed(id); });
    _ad->OnActivated.Subscribe(this, [id] {
        BLAdverty::Instance()->AdLoaded(id);
        BLAdverty::Instance()->AdDisplayed();
    });
    vb::hosted::AdvertySdk::Instance().EnablePlacement(_ad);
}

vb::Routine BLAdvertyPlacement::Validate() {
    int64_t id = gameObject()->GetInstanceID();
    for (;;) {
        // The wait comes first, giving the ad time to arrive: with a delay of 4 the checks fall
        // about 4, 8 and 12 seconds after registration.
        co_await vb::WaitForSeconds(static_cast<float>(AdReceivingValidationDelay));
        if (!_ad->active()) BLAdverty::Instance()->AdRequestFailed(id);
    }
}

}  // namespace Brightloop
