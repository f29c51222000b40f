/*
 * Fills advert requests with placeholders drawn on one shared canvas and answers through the
 * mediation events. A full-screen unit goes from LoadAd, which marks it ready, to ShowAd, which
 * uses that mark up and opens a card, and then through the card's close callback to Closed, which
 * reports reward and hiding. Banners skip the ready set: CreateBanner stores a position and
 * ShowBanner builds the view from it. Events are sent through Later, so callers get them after
 * their own call has returned.
 */
#include "hosted/HouseMediationSdk.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/debug/DeveloperOptions.h"
#include "engine/debug/DeveloperPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hosted/HouseAdSettings.h"
#include "hosted/HouseAdView.h"

namespace vb::hosted {

namespace {
// Interface units: the screen is 360 wide, as a phone is in device-independent units.
constexpr float kReferenceWidth = 360.0f;

// Turns a banner position into a point on the canvas, with y at 1 for the top: 0 to 2 run along
// the top, 3 to 5 are centre, left and right, 6 and 8 are the bottom corners. Position 7 and
// unknown numbers land at bottom centre.
Vector2 Anchor(int position) {
    switch (position) {
        case 0: return {0.0f, 1.0f};
        case 1: return {0.5f, 1.0f};
        case 2: return {1.0f, 1.0f};
        case 3: return {0.5f, 0.5f};
        case 4: return {0.0f, 0.5f};
        case 5: return {1.0f, 0.5f};
        case 6: return {0.0f, 0.0f};
        case 8: return {1.0f, 0.0f};
        default: return {0.5f, 0.0f};
    }
}

// Where the two anchors differ, the size is added to the span between them. A title anchored
// across the 300 wide panel with a width of -24 is therefore 276 wide, and a size of zero with
// anchors 0 and 1 fills the parent.
GameObject* Child(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                  Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return go;
}

Image* Fill(GameObject* go, const Color& color) {
    auto* image = go->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

Text* Label(GameObject* go, const std::string& text, int size, const Color& color) {
    auto* label = go->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(TextAnchor::MiddleCenter);
    // Labels let taps through, so the X lying over the close button does not take the press meant
    // for it.
    label->SetRaycastTarget(false);
    return label;
}

const char* Title(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return "Rewarded advert";
        case AdFormat::AppOpen: return "App-open advert";
        case AdFormat::Banner: return "Banner advert";
        case AdFormat::MREC: return "Advert";
        default: return "Interstitial advert";
    }
}

HouseMediationSdk* g_current = nullptr;
}  // namespace

HouseMediationSdk::HouseMediationSdk() = default;

HouseMediationSdk::~HouseMediationSdk() {
    if (g_current == this) g_current = nullptr;
    // Another SDK may have been set since Install, and that one must stay in place.
    if (_installed && &MediationSdk::Instance() == this) MediationSdk::SetInstance(nullptr);
    // The panel was given a bare pointer to the options, so they are taken out before the unique
    // pointer frees them.
    if (_debugger)
        if (DeveloperPanel* panel = DeveloperPanel::Get()) panel->RemoveOptions(_debugger.get());
}

void HouseMediationSdk::Install() {
    MediationSdk::SetInstance(this);
    _installed = true;
    g_current = this;
}

// Compares with the SDK in use on each call, so the result turns null as soon as another one is
// set, even though this object still lives.
HouseMediationSdk* HouseMediationSdk::Current() {
    return g_current && &MediationSdk::Instance() == g_current ? g_current : nullptr;
}

MediationAdInfo HouseMediationSdk::Info(AdFormat format, const std::string& adUnitId,
                                        const std::string& placement) const {
    MediationAdInfo info;
    info.adUnitId = adUnitId;
    info.adFormat = AdFormatName(format);
    info.networkName = "House";
    info.networkPlacement = "house";
    info.placement = placement;
    info.creativeId = "house-" + std::string(AdFormatName(format));
    info.revenue = 0.0;
    info.revenuePrecision = "exact";
    MediationNetworkResponse response;
    response.mediatedNetwork = "House";
    response.adLoadState = 2;
    response.isBidding = false;
    response.latencyMillis = 0;
    info.waterfall = MediationWaterfall{"house", "", 0, {response}};
    return info;
}

void HouseMediationSdk::InitializeSdk() {
    Record("InitializeSdk");
    Later([this] {
        _initialized = true;
        OnSdkInitialized.Invoke();
    });
}

void HouseMediationSdk::LoadAd(AdFormat format, const std::string& adUnitId) {
    Record(std::string("LoadAd ") + AdFormatName(format) + " " + adUnitId);
    Later([this, format, adUnitId] {
        // The unit becomes ready before the event goes out, so a listener can show it straight
        // from OnAdLoaded.
        _ready.insert(adUnitId);
        Events(format).OnAdLoaded.Invoke(adUnitId, Info(format, adUnitId, ""));
    });
}

bool HouseMediationSdk::IsAdReady(AdFormat, const std::string& adUnitId) const { return _ready.count(adUnitId) > 0; }

// Builds the canvas on first use and again if the old one has been destroyed, since the reference
// then reads as null.
GameObject* HouseMediationSdk::Canvas() {
    if (GameObject* c = _canvas.get()) return c;
    GameObject* go = GameObject::Create("HouseAds");
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<vb::Canvas>();
    canvas->SetSortingOrder(HouseAdSettings::Get().SortingOrder);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({kReferenceWidth, 640.0f});
    // A match of 0 scales by width alone: 360 units span the screen's width whatever its height,
    // and the 640 has no effect.
    scaler->SetMatchWidthOrHeight(0.0f);
    // The canvas outlives scene changes, so an open advert or banner is not lost with the scene it
    // was shown in.
    DontDestroyOnLoad(go);
    _canvas = go;
    return go;
}

// Opens the full-screen card, or reports a display failure if the unit is not ready or another
// card is open. The card, its view and the close button are wired here; what follows is driven by
// the view's onClosed.
void HouseMediationSdk::ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    Record(std::string("ShowAd ") + AdFormatName(format) + " " + adUnitId + " " + placement);
    MediationAdInfo info = Info(format, adUnitId, placement);
    if (!_ready.count(adUnitId) || _open) {
        Later([this, format, adUnitId, info] {
            MediationErrorInfo error;
            error.code = -24;
            error.message = _open ? "Another advert is showing" : "The advert is not ready";
            Events(format).OnAdDisplayFailed.Invoke(adUnitId, error, info);
        });
        return;
    }
    // One load pays for one showing. This comes after the refusal above, so a unit turned away
    // because another advert is open stays ready for a later try.
    _ready.erase(adUnitId);

    const HouseAdSettings& settings = HouseAdSettings::Get();
    GameObject* card = Child(Canvas(), "HouseAd", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Fill(card, Color(0.07f, 0.09f, 0.16f, 0.97f));
    GameObject* panel = Child(card, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {300, 360});
    Fill(panel, Color(0.98f, 0.80f, 0.25f, 1.0f));
    Label(Child(panel, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-24, 60}), Title(format), 26,
          Color(0.11f, 0.13f, 0.25f, 1));
    Label(Child(panel, "Body", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 10}, {-32, 120}),
          "Velbrook house advert\n" + placement, 18, Color(0.2f, 0.22f, 0.35f, 1));
    auto* view = card->AddComponent<HouseAdView>();
    view->adUnitId = adUnitId;
    view->rewarded = format == AdFormat::Rewarded;
    view->watchSeconds = view->rewarded ? settings.RewardedSeconds : 0.0f;
    // Other formats leave the countdown reference empty. The label starts blank and the view
    // writes the remaining time on its next update.
    if (view->rewarded)
        view->countdown = Label(Child(panel, "Countdown", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-24, 50}), "", 22,
                                Color(0.11f, 0.13f, 0.25f, 1));
    GameObject* close = Child(card, "HouseAdClose", {1, 1}, {1, 1}, {1, 1}, {-12, -12}, {56, 56});
    Fill(close, Color(1, 1, 1, 0.92f));
    auto* button = close->AddComponent<Button>();
    Label(Child(close, "X", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "X", 28, Color(0.1f, 0.1f, 0.15f, 1));
    view->closeButton = button;
    _open = view;
    Ref<GameObject> cardRef = card;
    // The view calls this once at most. The card is reached through a reference, because it may
    // already have been destroyed by other means.
    view->onClosed = [this, format, adUnitId, info, cardRef](bool earned) {
        if (GameObject* c = cardRef.get()) Destroy(c);
        Closed(format, adUnitId, info, earned);
    };
    button->onClick.AddListener([view] { view->Close(); });
    Later([this, format, adUnitId, info] {
        Events(format).OnAdDisplayed.Invoke(adUnitId, info);
        Events(format).OnAdRevenuePaid.Invoke(adUnitId, info);
    });
}

// Frees the slot at once, so another ready advert can be shown before the delayed events below
// have run.
void HouseMediationSdk::Closed(AdFormat format, const std::string& adUnitId, const MediationAdInfo& info,
                               bool earned) {
    _open = nullptr;
    Record(std::string("Closed ") + AdFormatName(format) + " " + adUnitId + (earned ? " watched" : " early"));
    Later([this, format, adUnitId, info, earned] {
        // The reward comes before the hidden event, so a listener that resumes the game on hiding
        // already knows whether it was earned.
        if (format == AdFormat::Rewarded && earned) Events(format).OnAdReceivedReward.Invoke(adUnitId, info);
        Events(format).OnAdHidden.Invoke(adUnitId, info);
    });
}

void HouseMediationSdk::CreateBanner(AdFormat format, const std::string& adUnitId, int position) {
    Record(std::string("CreateBanner ") + AdFormatName(format) + " " + adUnitId + " " + std::to_string(position));
    // Nothing is drawn yet. A new position for a banner already on screen takes effect only after
    // it is hidden and shown again.
    _positions[adUnitId] = position;
}

void HouseMediationSdk::ShowBanner(AdFormat format, const std::string& adUnitId) {
    Record(std::string("ShowBanner ") + AdFormatName(format) + " " + adUnitId);
    // A second show of a visible banner does nothing, so it is not paid twice. If the view was
    // destroyed from outside, its reference reads null and a new one is built.
    if (BannerView(adUnitId)) return;
    const HouseAdSettings& settings = HouseAdSettings::Get();
    Vector2 anchor = Anchor(_positions.count(adUnitId) ? _positions[adUnitId] : 7);
    GameObject* view;
    if (format == AdFormat::MREC) {
        // The anchor also serves as the pivot, which keeps the box inside the canvas: at position
        // 2 its top right corner meets the canvas's top right corner.
        view = Child(Canvas(), "HouseMrec", anchor, anchor, anchor, {0, 0}, {settings.MrecWidth, settings.MrecHeight});
        Fill(view, Color(0.36f, 0.75f, 0.93f, 1));
        Label(Child(view, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "House advert 300x250", 20,
              Color(0.06f, 0.15f, 0.25f, 1));
    } else {
        // The strip spans the full width, so only the height of the anchor counts, and positions
        // 0, 1 and 2 give the same strip at the top.
        view = Child(Canvas(), "HouseBanner", {0, anchor.y}, {1, anchor.y}, {0.5f, anchor.y}, {0, 0},
                     {0, settings.BannerHeight});
        Fill(view, Color(0.98f, 0.80f, 0.25f, 1));
        Label(Child(view, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "House banner advert", 18,
              Color(0.11f, 0.13f, 0.25f, 1));
    }
    _banners[adUnitId] = view;
    Later([this, format, adUnitId] {
        // A banner hidden before this runs is not paid.
        if (!BannerView(adUnitId)) return;
        MediationAdInfo info = Info(format, adUnitId, "");
        Events(format).OnAdRevenuePaid.Invoke(adUnitId, info);
    });
}

void HouseMediationSdk::HideBanner(AdFormat format, const std::string& adUnitId) {
    Record(std::string("HideBanner ") + AdFormatName(format) + " " + adUnitId);
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) return;
    // The map entry can outlast its object, so it is erased whether or not there is still
    // something to destroy.
    if (GameObject* go = it->second.get()) Destroy(go);
    _banners.erase(it);
}

GameObject* HouseMediationSdk::BannerView(const std::string& adUnitId) const {
    auto it = _banners.find(adUnitId);
    return it == _banners.end() ? nullptr : it->second.get();
}

float HouseMediationSdk::GetAdaptiveBannerHeight(float) const { return HouseAdSettings::Get().BannerHeight; }

// Builds the options on the first call that finds a developer panel, and later calls just show the
// panel again. The values are given as functions that read this object's state, so no copies need
// refreshing.
void HouseMediationSdk::ShowMediationDebugger() {
    Record("ShowMediationDebugger");
    DeveloperPanel* panel = DeveloperPanel::Get();
    if (!panel) {
        Log::Warning("[Mediation] the debugger needs the developer tools (--developer)");
        return;
    }
    if (!_debugger) {
        _debugger = std::make_unique<DeveloperOptions>("Mediation debugger");
        // The empty setter makes the entry read-only in effect: whatever is typed is ignored. The
        // entries below do the same.
        _debugger->AddText("SDK", "Network", [] { return std::string("House"); }, [](const std::string&) {});
        _debugger->AddText("SDK", "Initialised", [this] { return std::string(_initialized ? "yes" : "no"); },
                           [](const std::string&) {});
        _debugger->AddText("SDK", "Ready units", [this] {
            std::string all;
            for (const std::string& id : _ready) all += (all.empty() ? "" : ", ") + id;
            return all.empty() ? std::string("none") : all;
        }, [](const std::string&) {});
        _debugger->AddText("SDK", "Showing", [this] {
            return _open ? _open->adUnitId : std::string("nothing");
        }, [](const std::string&) {});
        panel->AddOptions(_debugger.get());
    }
    panel->Show();
}

}  // namespace vb::hosted
