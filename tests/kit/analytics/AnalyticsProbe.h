#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "kit/analytics/BLAnalyticsCallbacks.h"
#include "kit/analytics/BLAnalyticsManager.h"
#include "kit/monetisation/BLAnalytics.h"

namespace Brightloop::test {

// What the analytics manager hands every back end, as a test reads it: the design and advertisement
// events in the order they were sent. Listen once the kit's tree exists (it finds the manager, or
// creates one where the test has no analytics branch), and again after a restart.
class AnalyticsProbe {
public:
    struct Design {
        std::string name;
        float value = 0.0f;
        BLAnalytics::Fields fields;
    };
    struct Ad {
        BLAnalytics::AdAction action;
        BLAnalytics::AdType type;
        std::string network, placement;
    };

    void Listen() {
        BLAnalyticsManager* m = BLAnalyticsManager::Instance();
        if (_manager.get() == m) return;
        _manager = m;
        BLAnalyticsCallbacks& c = m->Callbacks();
        c.OnSendDesignEventSimple.Subscribe([this](const std::string& id, float v) { designs.push_back({id, v, {}}); });
        c.OnSendDesignEventDictio.Subscribe(
            [this](const std::string& id, const BLAnalytics::Fields& f, float v) { designs.push_back({id, v, f}); });
        c.OnSendAdEvent.Subscribe([this](BLAnalytics::AdAction a, BLAnalytics::AdType t, const std::string& n,
                                         const std::string& p) { ads.push_back({a, t, n, p}); });
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count_if(designs.begin(), designs.end(), [&](const Design& d) { return d.name == name; }));
    }
    // The last design event of that name (a default one when there is none).
    Design Last(const std::string& name) const {
        for (auto it = designs.rbegin(); it != designs.rend(); ++it)
            if (it->name == name) return *it;
        return {};
    }
    int CountAds(BLAnalytics::AdAction action, BLAnalytics::AdType type) const {
        return static_cast<int>(
            std::count_if(ads.begin(), ads.end(), [&](const Ad& a) { return a.action == action && a.type == type; }));
    }
    void Clear() {
        designs.clear();
        ads.clear();
    }

    std::vector<Design> designs;
    std::vector<Ad> ads;

private:
    vb::Ref<BLAnalyticsManager> _manager;
};

}  // namespace Brightloop::test
