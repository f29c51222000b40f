/*
 * Turns a completed level into an attribution event by looking its number up in the component's
 * serialized rows. Static callers go through the one live instance, which Awake claims and
 * OnDestroy releases; the instance picks the running platform's token and hands it to BLAdjust. A
 * level without a usable token is logged and sends nothing.
 */
#include "liveops/AdjustLevelEvents.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "kit/attribution/BLAdjust.h"

namespace Pellow {

VB_COMPONENT(AdjustLevelEvents);

using Brightloop::CurrentPlatform;
using Brightloop::Platform;

void AdjustLevelEvent::Serialize(vb::FieldIO& io) {
    io("level", level);
    io("androidToken", androidToken);
    io("iosToken", iosToken);
}

void AdjustLevelEvents::Serialize(vb::FieldIO& io) { io("levelEvents", levelEvents); }

void AdjustLevelEvents::Awake() {
    if (_instance && _instance != this) {
        vb::Destroy(gameObject());
        return;
    }
    _instance = this;
}

void AdjustLevelEvents::OnDestroy() {
    // A duplicate removed by Awake also ends here, and must not clear the first instance's
    // pointer.
    if (_instance == this) _instance = nullptr;
}

void AdjustLevelEvents::SendLevelEvent(int level) {
    if (!_instance) {
        vb::Log::Info("AdjustLevelEvents is not initialized");
        return;
    }
    _instance->SendLevelEventLocal(level);
}

void AdjustLevelEvents::SendLevelEventLocal(int level) {
    std::optional<std::string> token = GetToken(level);
    if (!token || token->empty()) {
        vb::Log::Info("AdjustLevelEvents: No token found for level " + std::to_string(level));
        return;
    }
    Brightloop::BLAdjust::TrackSimpleEvent(*token);
    vb::Log::Info("AdjustLevelEvents: Sent level event for level " + std::to_string(level));
}

std::optional<std::string> AdjustLevelEvents::GetToken(int level) const {
    const AdjustLevelEvent* row = nullptr;
    for (const AdjustLevelEvent& e : levelEvents)
        if (e.level == level) {
            // The first match wins, so a second row for the same level is not reached.
            row = &e;
            break;
        }
    if (!row) {
        vb::Log::Info("AdjustLevelEvents: No level event found for level " + std::to_string(level));
        return std::nullopt;
    }
    auto is = [](Platform p) { return _platformForTests ? *_platformForTests == p : CurrentPlatform::Is(p); };
    // The editor has no column of its own and uses the Android one.
    if (is(Platform::Android) || is(Platform::Editor)) return row->androidToken;
    if (is(Platform::IOS)) return row->iosToken;
    return std::nullopt;
}

}  // namespace Pellow
