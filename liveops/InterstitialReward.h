#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace vb {
class Button;
class Text;
class RectTransform;
class FieldIO;
}  // namespace vb

namespace Pellow {

// One orientation's overlay of the interstitial reward.
struct ISRewardObjects {
    vb::Ref<vb::GameObject> loadingAdPanel;
    vb::Ref<vb::GameObject> finishedAdPanel;
    vb::Ref<vb::Text> coinsISRewardTxt;
    vb::Ref<vb::Text> coinsISRewardTxt2;
    vb::Ref<vb::RectTransform> closeBtn;
    vb::Ref<vb::RectTransform> closeBtnPosRight;
    vb::Ref<vb::RectTransform> closeBtnPosLeft;
    // The reward panel's buttons: triple the reward with a rewarded advert, close the panel.
    vb::Ref<vb::Button> tripleRewardBtn;
    vb::Ref<vb::Button> closeRewardBtn;

    void Serialize(vb::FieldIO& io);
};

// When the maker turns the interstitial reward on, a paced interstitial is announced by a panel with the
// reward for a few seconds, then shown; when it closes the reward is paid (the in-level screen listens)
// and a panel offers to triple it with a rewarded advertisement. Left Shift + I starts the countdown.
class InterstitialReward : public vb::Component {
public:
    static constexpr float AfterShowSeconds = 2.0f;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static InterstitialReward* Instance() { return _instance; }

    void ShowInterstitialReward();
    // The triple-reward button's action.
    void TripleRewardFunc();
    void setup();
    static void applyRectTransform(vb::RectTransform* target, const vb::RectTransform* from);

    void OnISDisplayed();
    void OnISClosed();
    void OnISFailedDisplay();
    void OnISFailedLoad();
    void OnPlaygapShowCompleted();

    const ISRewardObjects& obj() const { return _obj; }
    // Tests: the portrait overlay, set before the component wakes.
    void SetPortraitForTests(ISRewardObjects objects) { verticalObjects = std::move(objects); }

    // Raised when the interstitial's reward, or its tripled variant, pays out.
    static inline vb::Event<> OnISRewarded;
    static inline vb::Event<> OnISTripleRewarded;

private:
    vb::Routine Countdown();
    void WireButtons(const ISRewardObjects& objects);

    ISRewardObjects verticalObjects;
    ISRewardObjects horizontalObjects;
    ISRewardObjects _obj;
    int _displayed = 0, _closed = 0, _failedDisplay = 0, _failedLoad = 0;
    // The triple offer of the last paid interstitial: open, its advertisement showing, or taken.
    enum class TripleOffer { None, Offered, Showing };
    TripleOffer _triple = TripleOffer::None;
    static inline InterstitialReward* _instance = nullptr;
};

}  // namespace Pellow
