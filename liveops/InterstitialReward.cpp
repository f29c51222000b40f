/*
 * Runs the interstitial reward's overlay: a coroutine shows the loading panel, waits, asks the ads
 * controller for the interstitial and hides the panel again, while the mediation callbacks drive
 * the finished panel and the reward events. Awake must come first, since it picks the
 * orientation's objects into `_obj` and makes the subscriptions that OnDestroy undoes. Amount,
 * delay, switch and close button side are read from the maker's record when needed. `_triple` ties
 * the tripled payout to a paid interstitial.
 */
#include "liveops/InterstitialReward.h"

#include <string>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/monetisation/BLMediation.h"
#include "liveops/AdsController.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/Murrow_RC_Vars.h"

namespace Pellow {

VB_COMPONENT(InterstitialReward);

namespace {
// Null while there is no hub. Callers then fall back to 3 seconds, 5 coins and the right-hand
// close button, and treat the reward as off.
Murrow_RC_Vars* Record() {
    MP_MurrowObject* hub = MP_MurrowObject::instance();
    return hub ? hub->rc_config() : nullptr;
}
void SetActive(const vb::Ref<vb::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}
}  // namespace

void ISRewardObjects::Serialize(vb::FieldIO& io) {
    io("loadingAdPanel", loadingAdPanel);
    io("finishedAdPanel", finishedAdPanel);
    io("coinsISRewardTxt", coinsISRewardTxt);
    io("coinsISRewardTxt2", coinsISRewardTxt2);
    io("closeBtn", closeBtn);
    io("closeBtnPosRight", closeBtnPosRight);
    io("closeBtnPosLeft", closeBtnPosLeft);
    io("tripleRewardBtn", tripleRewardBtn);
    io("closeRewardBtn", closeRewardBtn);
}

void InterstitialReward::Serialize(vb::FieldIO& io) {
    io("verticalObjects", verticalObjects);
    io("horizontalObjects", horizontalObjects);
}

void InterstitialReward::Awake() {
    _instance = this;
    // The orientation is fixed for the life of the overlay.
    _obj = vb::Screen::width() < vb::Screen::height() ? verticalObjects : horizontalObjects;
    // Both orientations are wired, whichever was chosen above. Their triple buttons share one
    // offer state, while a close button hides the panel of its own set.
    WireButtons(verticalObjects);
    WireButtons(horizontalObjects);
    auto& cb = Brightloop::BLMediation::Callbacks();
    _displayed = cb.OnInterstitialAdDisplayed.Subscribe(this, [this](const Brightloop::BLAdInfo&) { OnISDisplayed(); });
    _closed = cb.OnInterstitialClosed.Subscribe(this, [this](const Brightloop::BLAdInfo&) { OnISClosed(); });
    _failedDisplay =
        cb.OnInterstitialAdFailedToDisplay.Subscribe(this, [this](const Brightloop::BLAdInfo&) { OnISFailedDisplay(); });
    _failedLoad = cb.OnInterstitialAdFailedToLoad.Subscribe(this, [this] { OnISFailedLoad(); });
}

void InterstitialReward::WireButtons(const ISRewardObjects& objects) {
    if (objects.tripleRewardBtn) objects.tripleRewardBtn->onClick.AddListener([this] { TripleRewardFunc(); });
    if (objects.closeRewardBtn) {
        // Captured by value, so the listener needs neither this component nor the `objects`
        // parameter after the call.
        vb::Ref<vb::GameObject> panel = objects.finishedAdPanel;
        objects.closeRewardBtn->onClick.AddListener([panel] { SetActive(panel, false); });
    }
}

void InterstitialReward::OnDestroy() {
    auto& cb = Brightloop::BLMediation::Callbacks();
    cb.OnInterstitialAdDisplayed.Unsubscribe(_displayed);
    cb.OnInterstitialClosed.Unsubscribe(_closed);
    cb.OnInterstitialAdFailedToDisplay.Unsubscribe(_failedDisplay);
    cb.OnInterstitialAdFailedToLoad.Unsubscribe(_failedLoad);
    // A newer overlay may have taken the slot in its own Awake; the end of the older one must not
    // clear it.
    if (_instance == this) _instance = nullptr;
}

void InterstitialReward::Update() {
    if (vb::Input::GetKey(vb::KeyCode::LeftShift) && vb::Input::GetKeyDown(vb::KeyCode::I)) ShowInterstitialReward();
}

// Does not look at IS_reward_enabled: the countdown and the interstitial run either way, and the
// switch is tested in the display and close handlers.
void InterstitialReward::ShowInterstitialReward() { vb::StartRoutine(this, Countdown()); }

vb::Routine InterstitialReward::Countdown() {
    // Texts and button side are filled in per countdown, so remote values that arrived since the
    // last one are shown.
    setup();
    SetActive(_obj.loadingAdPanel, true);
    Murrow_RC_Vars* r = Record();
    co_await vb::WaitForSeconds(static_cast<float>(r ? r->IS_reward_Z_seconds : 3));
    if (auto* ads = AdsController::Instance())
        ads->ShowInterstitialImmediatly();
    else
        vb::Log::Warning("[InterstitialReward] No advertisement router; no interstitial");
    // Hides the panel even if no mediation callback arrives, for example when there is no ads
    // controller. With the fallback delay of 3 seconds that is about 5 seconds after the start.
    co_await vb::WaitForSeconds(AfterShowSeconds);
    SetActive(_obj.loadingAdPanel, false);
}

void InterstitialReward::setup() {
    Murrow_RC_Vars* r = Record();
    std::string text = std::to_string(r ? r->IS_reward_coins : 5) + " coins";
    if (_obj.coinsISRewardTxt) _obj.coinsISRewardTxt->SetText(text);
    if (_obj.coinsISRewardTxt2) _obj.coinsISRewardTxt2->SetText(text);
    // Exactly "left" moves the button to the left; other text, or no record, gives the right.
    bool left = r && r->IS_reward_close_button == "left";
    applyRectTransform(_obj.closeBtn.get(), left ? _obj.closeBtnPosLeft.get() : _obj.closeBtnPosRight.get());
}

void InterstitialReward::applyRectTransform(vb::RectTransform* target, const vb::RectTransform* from) {
    // A missing button or marker leaves the layout as it is.
    if (!target || !from) return;
    target->SetAnchorMin(from->anchorMin());
    target->SetAnchorMax(from->anchorMax());
    target->SetAnchoredPosition(from->anchoredPosition());
    target->SetSizeDelta(from->sizeDelta());
    target->SetPivot(from->pivot());
}

void InterstitialReward::OnISDisplayed() {
    SetActive(_obj.loadingAdPanel, false);
    Murrow_RC_Vars* r = Record();
    // Prepares the panel without paying: the payout and the triple offer wait for OnISClosed. With
    // the reward off, this hides a panel left over from before.
    SetActive(_obj.finishedAdPanel, r && r->IS_reward_enabled);
}

void InterstitialReward::OnISClosed() {
    SetActive(_obj.loadingAdPanel, false);
    Murrow_RC_Vars* r = Record();
    if (!r || !r->IS_reward_enabled) return;
    SetActive(_obj.finishedAdPanel, true);
    // Opened before the event is raised, so a listener that asks for the triple at once finds the
    // offer open.
    _triple = TripleOffer::Offered;
    OnISRewarded.Invoke();
}

void InterstitialReward::OnISFailedDisplay() { SetActive(_obj.loadingAdPanel, false); }
void InterstitialReward::OnISFailedLoad() { SetActive(_obj.loadingAdPanel, false); }

void InterstitialReward::OnPlaygapShowCompleted() {
    vb::Log::Info("PLAYGAP show completed Interstitial Reward");
    // Counts as a closed interstitial, so it pays and opens the triple offer under the same
    // switch.
    OnISClosed();
}

void InterstitialReward::TripleRewardFunc() {
    auto* ads = AdsController::Instance();
    // One rewarded advertisement per paid interstitial: a second press while it shows, or after it
    // paid, must not pay the triple again.
    if (!ads || _triple != TripleOffer::Offered) return;
    // Set before the call, since a callback that ran inside ShowRewarded would otherwise have its
    // result overwritten.
    _triple = TripleOffer::Showing;
    // The overlay may be gone when the advertisement ends, so the callback tests this reference
    // before touching it. The event is static and still pays for a watched advertisement.
    vb::Ref<InterstitialReward> self(this);
    ads->ShowRewarded([self](bool watched) {
        // An unwatched advertisement reopens the offer for another press; a watched one closes it
        // until the next paid interstitial.
        if (self) self->_triple = watched ? TripleOffer::None : TripleOffer::Offered;
        if (!watched) return;
        OnISTripleRewarded.Invoke();
        if (self) SetActive(self->_obj.finishedAdPanel, false);
    });
}

}  // namespace Pellow
