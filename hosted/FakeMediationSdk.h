#pragma once
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hosted/MediationSdk.h"

namespace vb::hosted {

// A scriptable SDK for tests. Per ad-unit id a load fills after a delay (revenue, latency, waterfall),
// fails with a code, or never answers; the SDK starts after a delay or never; a show displays, pays
// the impression, rewards (unless told not to) and hides after a set time or when the test closes it,
// or fails to display. Every answer comes on a later frame; every call is recorded.
class FakeMediationSdk : public MediationSdk {
public:
    struct Load {
        enum class Kind { Fill, Fail, Silent };
        Kind kind = Kind::Fill;
        float delay = 0.0f;
        std::optional<double> revenue = 0.01;
        int64_t latencyMillis = 120;
        std::string network = "Fake";
        int errorCode = 204;
        MediationWaterfall waterfall;

        static Load Fill(double revenue, float delay = 0.0f) {
            Load l;
            l.revenue = revenue;
            l.delay = delay;
            return l;
        }
        static Load Fail(int code, float delay = 0.0f) {
            Load l;
            l.kind = Kind::Fail;
            l.errorCode = code;
            l.delay = delay;
            return l;
        }
        static Load Silent() {
            Load l;
            l.kind = Kind::Silent;
            return l;
        }
    };
    struct Show {
        bool displayFails = false;
        bool rewarded = true;
        // Seconds from display to hidden; empty: open until Close.
        std::optional<float> closeAfter = 0.5f;
    };

    FakeMediationSdk() = default;
    ~FakeMediationSdk() override;

    // Makes this the SDK the game talks to until it is destroyed or another is set.
    void Install();
    // Back to a new fake: no scripts, calls, ready or open adverts, pending answers dropped.
    void Reset();

    // The start: after `seconds`; empty: never.
    std::optional<float> initializeAfter = 0.0f;
    // What loads of a unit do: the scripts are used in turn, the last one for every later load.
    // A unit without a script fills at once.
    void ScriptLoad(const std::string& adUnitId, Load load) { _loads[adUnitId].push_back(std::move(load)); }
    void ScriptShow(const std::string& adUnitId, Show show) { _shows[adUnitId] = show; }
    // Answers a start that was told never to answer, on the next frame.
    void FinishInitialization();
    // Hides a shown advertisement now (rewarding it when its script says so); false when none is open.
    bool Close(const std::string& adUnitId);
    bool IsOpen(const std::string& adUnitId) const { return _open.count(adUnitId) > 0; }
    // Every load asked, with the (unscaled) time it was asked at.
    struct LoadCall {
        std::string adUnitId;
        double time;
    };
    std::vector<LoadCall> loadCalls;
    // Loads asked of a unit so far.
    int Loads(const std::string& adUnitId) const {
        auto it = _loadCounts.find(adUnitId);
        return it == _loadCounts.end() ? 0 : it->second;
    }

    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized; }
    void LoadAd(AdFormat format, const std::string& adUnitId) override;
    bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
    void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) override;
    void CreateBanner(AdFormat format, const std::string& adUnitId, int position) override;
    void ShowBanner(AdFormat format, const std::string& adUnitId) override;
    void HideBanner(AdFormat format, const std::string& adUnitId) override;
    // Raises a banner's load, click or revenue as a refresh would.
    void RefreshBanner(AdFormat format, const std::string& adUnitId);

    MediationAdInfo InfoFor(AdFormat format, const std::string& adUnitId, double revenue) const;

private:
    Load NextLoad(const std::string& adUnitId);
    void Hide(const std::string& adUnitId);

    bool _initialized = false;
    bool _installed = false;
    std::map<std::string, std::deque<Load>> _loads;
    std::map<std::string, Show> _shows;
    std::map<std::string, int> _loadCounts;
    std::map<std::string, MediationAdInfo> _ready;
    struct Open {
        AdFormat format;
        MediationAdInfo info;
        bool rewarded;
    };
    std::map<std::string, Open> _open;
};

}  // namespace vb::hosted
