/*
 * Fixes the argument lists that senders and listeners of analytics events share. The manager and
 * its back ends use the same type, so changing a signature affects the Invoke calls and the
 * subscribing lambdas on both sides.
 */
#pragma once
#include <string>

#include "engine/core/Event.h"
#include "kit/core/BLModuleCallbacks.h"
#include "kit/monetisation/BLAnalytics.h"

namespace Brightloop {

// The analytics manager's broadcast (and each back end's own copy of what it sent).
class BLAnalyticsCallbacks : public BLModuleCallbacks {
public:
    using Fields = BLAnalytics::Fields;
    // The number in the name is how many progression strings the event carries.
    vb::Event<LevelStatus, const std::string&, int> OnSendProgressionEvent01;
    vb::Event<LevelStatus, const std::string&, const std::string&, int> OnSendProgressionEvent02;
    vb::Event<LevelStatus, const std::string&, const std::string&, const std::string&, int> OnSendProgressionEvent03;
    vb::Event<const std::string&, float> OnSendDesignEventSimple;
    vb::Event<const std::string&, const Fields&, float> OnSendDesignEventDictio;
    vb::Event<BLAnalytics::AdAction, BLAnalytics::AdType, const std::string&, const std::string&> OnSendAdEvent;
    vb::Event<const std::string&, bool> OnEventReceived;

    // An event added to this class must be cleared here too, or its listeners would survive.
    void Clear() override {
        BLModuleCallbacks::Clear();
        OnSendProgressionEvent01.Clear();
        OnSendProgressionEvent02.Clear();
        OnSendProgressionEvent03.Clear();
        OnSendDesignEventSimple.Clear();
        OnSendDesignEventDictio.Clear();
        OnSendAdEvent.Clear();
        OnEventReceived.Clear();
    }
};

}  // namespace Brightloop
