/*
 * Runs a menu of handles that can be clicked or dragged while the game plays. Awake wires the
 * clicks to their actions and the end of a drag to a clamp that keeps the menu inside its parent.
 * Expanding and collapsing only animate the height, which is worked out from one row's height and
 * the layout's spacing and padding. Pausing saves the time scale and restores it later, and ads
 * are switched through the kit core when there is one. Returning home is only announced by an
 * event, and the subscriber does the switching.
 */
#include "kit/core/qa/BLQAModeFloatingMenu.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "kit/core/BLCore.h"
#include "kit/core/popups/BLDebugConsoleBuilder.h"
#include "kit/core/qa/BLQAModeAdsToggle.h"
#include "kit/ui/UIDrag.h"
#include "kit/ui/ViewAnimation.h"

namespace Brightloop {

VB_COMPONENT(BLQAModeFloatingMenu);

namespace {
// The kit core when there is one; never creates one.
BLCore* Core() { return BLCore::HasInstance() ? BLCore::Instance() : vb::GameObject::FindObjectOfType<BLCore>(); }
}  // namespace

void BLQAModeFloatingMenu::Serialize(vb::FieldIO& io) {
    io("expandCollapseHandle", expandCollapseHandle);
    io("adsHandle", adsHandle);
    io("logsHandle", logsHandle);
    io("debugHandle", debugHandle);
    io("customMenuHandle", customMenuHandle);
    io("pausePlayHandle", pausePlayHandle);
    io("homeHandle", homeHandle);
    io("bgHandle", bgHandle);
    io("adsToggle", adsToggle);
    io("menuOpenedSprite", menuOpenedSprite);
    io("menuCollapsedSprite", menuCollapsedSprite);
    io("playSprite", playSprite);
    io("pauseSprite", pauseSprite);
    io("disabledItemColor", disabledItemColor);
    io("debugConsoleBuilder", debugConsoleBuilder);
}

void BLQAModeFloatingMenu::CheckData(std::vector<std::string>& problems) const {
    if (!expandCollapseHandle) problems.push_back("field 'expandCollapseHandle': no handle set");
    if (!pausePlayHandle) problems.push_back("field 'pausePlayHandle': no handle set");
    if (!homeHandle) problems.push_back("field 'homeHandle': no handle set");
}

void BLQAModeFloatingMenu::Awake() {
    _layout = GetComponent<vb::VerticalLayoutGroup>();
    if (!debugConsoleBuilder) {
        // The kit's debug console sits in the QA console, as a prefab of its own.
        if (vb::GameObject* root = gameObject()->parentObject())
            debugConsoleBuilder = root->GetComponentInChildren<BLDebugConsoleBuilder>(true);
    }
    if (expandCollapseHandle) expandCollapseHandle->Clicked.Subscribe(this, [this] { ToggleExpand(); });
    if (adsToggle) adsToggle->ValueChanged.Subscribe(this, [this](bool on) { OnAdsToggled(on); });
    // The handle flips the toggle and does not call OnAdsToggled itself, so the saved state, the
    // pictures and the kit change together through ValueChanged.
    if (adsHandle) adsHandle->Clicked.Subscribe(this, [this] {
        if (adsToggle) adsToggle->Flip();
    });
    if (logsHandle) logsHandle->Clicked.Subscribe(this, [this] {
        if (debugConsoleBuilder) debugConsoleBuilder->ToggleLogsUI();
    });
    if (debugHandle) debugHandle->Clicked.Subscribe(this, [this] {
        if (debugConsoleBuilder) debugConsoleBuilder->ToggleDebugMenu();
    });
    if (pausePlayHandle) pausePlayHandle->Clicked.Subscribe(this, [this] { TogglePause(); });
    if (homeHandle) homeHandle->Clicked.Subscribe(this, [this] { GoHome(); });
    SetHandleIcon(pausePlayHandle.get(), pauseSprite);
    if (UIDrag* custom = customMenuHandle.get()) {
        BLCore* core = Core();
        // Decided once, at Awake: the kit must have its custom menu by then, or the handle keeps
        // the disabled colour and gets no click action.
        bool has = core && core->HasCustomQaModeMenu();
        if (vb::Graphic* g = custom->Image.get()) g->SetColor(has ? vb::Color::white() : disabledItemColor);
        if (has) custom->Clicked.Subscribe(this, [] {
            // Looked up again at each click, so the handler does not hold on to a core that may
            // have gone since Awake.
            if (BLCore* c = Core()) c->ToggleCustomQaModeMenu();
        });
    }
    // Every handle but pause and play keeps the menu on screen after a drag.
    for (UIDrag* h : {expandCollapseHandle.get(), adsHandle.get(), logsHandle.get(), debugHandle.get(),
                      customMenuHandle.get(), homeHandle.get(), bgHandle.get()})
        if (h) h->FinishedDragging.Subscribe(this, [this] { ClampInsideParent(); });
}

void BLQAModeFloatingMenu::SetHandleIcon(UIDrag* handle, const std::string& icon) {
    if (!handle) return;
    // Only a handle drawn by a Text can take an icon; with another kind of graphic, or none, the
    // call changes nothing.
    if (auto* text = dynamic_cast<vb::Text*>(handle->Image.get())) text->SetIcon(icon);
}

void BLQAModeFloatingMenu::Show() {
    gameObject()->SetActive(true);
    Refresh();
}

void BLQAModeFloatingMenu::Hide() { gameObject()->SetActive(false); }

// Adds up the rows, the gaps between them (one fewer than the rows) and the top and bottom
// padding. With rows of 80, spacing of 10 and padding of 5 at each end, one row gives 90 and four
// give 320 + 30 + 10 = 360. A missing handle or layout counts as 0.
float BLQAModeFloatingMenu::HeightFor(int rows) const {
    float row = 0;
    if (UIDrag* h = expandCollapseHandle.get())
        if (auto* r = h->GetComponent<vb::RectTransform>()) row = r->sizeDelta().y;
    float spacing = 0, insets = 0;
    if (vb::VerticalLayoutGroup* layout = _layout.get()) {
        spacing = layout->spacing();
        insets = static_cast<float>(layout->padding().top + layout->padding().bottom);
    }
    return static_cast<float>(rows) * row + static_cast<float>(rows - 1) * spacing + insets;
}

void BLQAModeFloatingMenu::Refresh() {
    SetHandleIcon(expandCollapseHandle.get(), _isExpanded ? menuOpenedSprite : menuCollapsedSprite);
    // Collapsed, the height leaves room for a single row.
    ViewAnimation::AnimateRectHeight(this, HeightFor(_isExpanded ? ButtonsCount : 1), AnimationSeconds);
}

void BLQAModeFloatingMenu::ToggleExpand() {
    _isExpanded = !_isExpanded;
    Refresh();
}

void BLQAModeFloatingMenu::OnAdsToggled(bool isOn) {
    Refresh();
    BLCore* core = Core();
    if (!core) return;
    if (isOn) core->RestoreAds();
    else core->RemoveAds({});
}

void BLQAModeFloatingMenu::TogglePause() {
    if (!_isPaused) {
        // The current scale is kept so that a game slowed to 0.5 resumes at 0.5 and not at 1.
        _gameTimeScale = vb::Time::timeScale();
        vb::Time::SetTimeScale(0.0f);
    } else {
        vb::Time::SetTimeScale(_gameTimeScale);
    }
    _isPaused = !_isPaused;
    // The icon shows what the next click will do: play while paused, pause while running.
    SetHandleIcon(pausePlayHandle.get(), _isPaused ? playSprite : pauseSprite);
}

void BLQAModeFloatingMenu::GoHome() {
    if (BLDebugConsoleBuilder* builder = debugConsoleBuilder.get())
        if (builder->IsOpen) builder->ToggleDebugMenu();
    RequestReturnToHomeScreen.Invoke();
}

void BLQAModeFloatingMenu::ClampInsideParent() {
    auto* rect = GetComponent<vb::RectTransform>();
    if (!rect) return;
    vb::RectTransform* parent = rect->parentRectTransform();
    if (!parent) return;
    vb::Vector2 outer = parent->rect().size(), inner = rect->rect().size();
    vb::Vector2 p = rect->anchoredPosition();
    auto clamp = [](float v, float low, float high) {
        if (v < low) return low;
        if (v > high) return high;
        return v;
    };
    // The limits fit a menu anchored and pivoted at its parent's top right corner, where positions
    // inside are negative. With a margin of 10, a parent 1000 wide and a menu 100 wide, x stays
    // between -890 and -10: a drag to 5 comes back to -10, and one to -950 to -890.
    p.x = clamp(p.x, EdgeMargin - outer.x + inner.x, -EdgeMargin);
    p.y = clamp(p.y, EdgeMargin - outer.y + inner.y, -EdgeMargin);
    rect->SetAnchoredPosition(p);
}

}  // namespace Brightloop
