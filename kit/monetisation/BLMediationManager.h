#pragma once
#include "engine/core/Event.h"

namespace Brightloop {

// The mediation as the kit's loading screen sees it. This build shows no app-open advertisement, so
// the condition is never met and the events never fire.
class BLMediationManager {
public:
    static bool MatchAppOpenCondition() { return false; }
    static vb::Event<>& OnAppOpenLoaded() {
        static vb::Event<> e;
        return e;
    }
    static vb::Event<>& OnAppOpenClosed() {
        static vb::Event<> e;
        return e;
    }
    static vb::Event<>& OnAppOpenFailedToLoad() {
        static vb::Event<> e;
        return e;
    }
};

}  // namespace Brightloop
