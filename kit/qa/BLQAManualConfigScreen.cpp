/*
 * Shows the cached variables as two foldable sections of group rows and passes the tester's
 * choices to the controller, which owns the selection. Awake wires the controls, and each OnEnable
 * reloads the cached data and redraws. A change of selection goes to the controller first, and
 * UpdateUI then refills the rows from its maps. Layout rebuilds are only flagged along the way and
 * carried out together in LateUpdate.
 */
#include "kit/qa/BLQAManualConfigScreen.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "kit/core/BLCore.h"
#include "kit/core/popups/BLDebugConsoleBuilder.h"
#include "kit/core/qa/BLQAModeAdsToggle.h"
#include "kit/core/tools/DeviceInfo.h"
#include "kit/qa/BLQAModeGroupedRCVariablesView.h"
#include "kit/qa/BLQAModeVariablesSectionHeader.h"
#include "kit/ui/ViewAnimation.h"

namespace Brightloop {

VB_COMPONENT(BLQAManualConfigScreen);

namespace {
// The kit core when there is one; never creates one.
BLCore* Core() { return BLCore::HasInstance() ? BLCore::Instance() : vb::GameObject::FindObjectOfType<BLCore>(); }
// A null component, or one without a RectTransform, counts as height 0.
float HeightOf(const vb::Component* c) {
    if (!c) return 0;
    auto* r = c->GetComponent<vb::RectTransform>();
    return r ? r->sizeDelta().y : 0;
}
}  // namespace

void BLQAManualConfigScreen::Serialize(vb::FieldIO& io) {
    io("liveButton", liveButton);
    io("clearAllButton", clearAllButton);
    io("debugButton", debugButton);
    io("submitButton", submitButton);
    io("cancelButton", cancelButton);
    io("liveIndicator", liveIndicator);
    io("selectionCountText", selectionCountText);
    io("adsToggle", adsToggle);
    io("configsSectionHeader", configsSectionHeader);
    io("abTestsSectionHeader", abTestsSectionHeader);
    io("groupVariablesViewTemplate", groupVariablesViewTemplate);
    io("restartInfoView", restartInfoView);
    io("scrollViewContent", scrollViewContent);
    io("bottomControls", bottomControls);
    io("abTestViewsParent", abTestViewsParent);
    io("groupedConfigViewsParent", groupedConfigViewsParent);
    io("debugConsoleBuilder", debugConsoleBuilder);
}

void BLQAManualConfigScreen::CheckData(std::vector<std::string>& problems) const {
    // Only these four fields are reported when unset. The code that uses the others checks them
    // for null, so a screen without them still works with fewer controls.
    if (!groupVariablesViewTemplate) problems.push_back("field 'groupVariablesViewTemplate': no group row template set");
    if (!abTestViewsParent) problems.push_back("field 'abTestViewsParent': no A/B test section set");
    if (!groupedConfigViewsParent) problems.push_back("field 'groupedConfigViewsParent': no configuration section set");
    if (!submitButton) problems.push_back("field 'submitButton': no submit button set");
}

void BLQAManualConfigScreen::Awake() {
    // With no builder set, the search climbs from the parent and looks through the children of
    // each ancestor, so the nearest one that has a builder below it wins.
    if (!debugConsoleBuilder)
        if (vb::GameObject* root = gameObject()->parentObject())
            for (vb::GameObject* up = root; up; up = up->parentObject())
                if (auto* b = up->GetComponentInChildren<BLDebugConsoleBuilder>(true)) {
                    debugConsoleBuilder = b;
                    break;
                }
    if (liveButton) liveButton->onClick.AddListener([this] { OnLiveClicked(); });
    if (clearAllButton) clearAllButton->onClick.AddListener([this] { OnClearAllClicked(); });
    if (debugButton) debugButton->onClick.AddListener([this] { OnDebugClicked(); });
    if (adsToggle) adsToggle->ValueChanged.Subscribe(this, [this](bool on) { ToggleAds(on); });
    if (submitButton) submitButton->onClick.AddListener([this] { OnSubmitClicked(); });
    if (cancelButton) cancelButton->onClick.AddListener([this] { OnCancelClicked(); });
    if (restartInfoView) restartInfoView->SetActive(false);
    // The new state passed by the event is ignored, because the height calculation asks the header
    // itself whether it is expanded.
    if (configsSectionHeader)
        configsSectionHeader->FoldoutToggled.Subscribe(this, [this](bool) { OnSectionHeaderFoldoutToggled("CONFIG"); });
    if (abTestsSectionHeader)
        abTestsSectionHeader->FoldoutToggled.Subscribe(this, [this](bool) { OnSectionHeaderFoldoutToggled("ABTEST"); });
}

void BLQAManualConfigScreen::OnEnable() {
    LoadCachedData();
    // The toggle gets its state before UpdateUI, which reads it to place the bottom controls.
    if (adsToggle) adsToggle->SetState(_controller.GetCachedAdsEnabled());
    UpdateUI();
}

void BLQAManualConfigScreen::LoadCachedData() { _controller.LoadCachedRemoteVariables(); }

void BLQAManualConfigScreen::LateUpdate() {
    if (_rebuildTests && abTestViewsParent)
        vb::LayoutRebuilder::ForceRebuildLayoutImmediate(abTestViewsParent->GetComponent<vb::RectTransform>());
    if (_rebuildConfigs && groupedConfigViewsParent)
        vb::LayoutRebuilder::ForceRebuildLayoutImmediate(groupedConfigViewsParent->GetComponent<vb::RectTransform>());
    // The scroll content comes after the sections, so it is laid out with their new sizes.
    if ((_rebuildTests || _rebuildConfigs) && scrollViewContent)
        vb::LayoutRebuilder::ForceRebuildLayoutImmediate(scrollViewContent.get());
    // Cleared even when a section is unset, so a request that cannot be carried out is not
    // repeated each frame.
    _rebuildTests = _rebuildConfigs = false;
}

vb::VerticalLayoutGroup* BLQAManualConfigScreen::SectionLayout(const std::string& type) const {
    // Any type other than TYPE_ABTEST means the configuration section.
    return type == BLQAManualConfigController::TYPE_ABTEST ? abTestViewsParent.get() : groupedConfigViewsParent.get();
}

void BLQAManualConfigScreen::UpdateSection(const std::string& type,
                                           const std::vector<std::pair<std::string, const std::vector<vb::Json>*>>& groups) {
    bool tests = type == BLQAManualConfigController::TYPE_ABTEST;
    auto& views = tests ? _abTestViews : _groupedConfigViews;
    vb::VerticalLayoutGroup* parent = SectionLayout(type);
    // Rows are reused by index, and a copy is made only when there are more groups than views.
    // With three views and two groups, the first two are refilled and the third is hidden below.
    for (size_t i = 0; i < groups.size(); ++i) {
        if (i >= views.size()) {
            BLQAModeGroupedRCVariablesView* tmpl = groupVariablesViewTemplate.get();
            // Without a template or a parent no row can be added, but the rows that already exist
            // have been updated by then.
            if (!tmpl || !parent) break;
            vb::GameObject* copy = vb::Instantiate(tmpl->gameObject(), parent->transform());
            auto* view = copy->GetComponent<BLQAModeGroupedRCVariablesView>();
            // A view stays in the section it was created for, so the captured kind remains right
            // when the row is refilled with another group.
            view->VariableToggleChanged.Subscribe(this, [this, tests](const std::string& id, bool on) {
                if (tests) _controller.OnCohortToggleChanged(id, on);
                else _controller.OnConfigToggleChanged(id, on);
                UpdateUI();
            });
            view->HeightChanged.Subscribe(this, [this, type] { OnChildHeightChanged(type); });
            // The row gets a query instead of a copy of the selection, so it can ask the
            // controller for the current state.
            view->Setup([this](const std::string& id) { return _controller.IsVariableEnabled(id); });
            views.emplace_back(view);
        }
        if (BLQAModeGroupedRCVariablesView* view = views[i].get()) {
            view->gameObject()->SetActive(true);
            view->UpdateView(groups[i].first, *groups[i].second);
        }
    }
    for (size_t i = groups.size(); i < views.size(); ++i)
        if (BLQAModeGroupedRCVariablesView* view = views[i].get()) view->gameObject()->SetActive(false);
}

void BLQAManualConfigScreen::UpdateUI() {
    // The pairs point at vectors inside the controller's maps, so they hold only until the lists
    // are parsed again and must not be kept beyond this call. The rows follow the order of the
    // maps.
    std::vector<std::pair<std::string, const std::vector<vb::Json>*>> tests, configs;
    for (auto& [name, cohorts] : _controller.ABTests) tests.emplace_back(name, &cohorts);
    for (auto& [build, items] : _controller.GroupedConfigs) configs.emplace_back(build, &items);
    UpdateSection(BLQAManualConfigController::TYPE_ABTEST, tests);
    UpdateSection(BLQAManualConfigController::TYPE_CONFIG, configs);
    if (liveIndicator) liveIndicator->SetActive(_controller.IsLiveMode);
    UpdateBottomControlsPosition();
    UpdateSelectionCountView();
    // Until a mode has been stored, debug and cancel stay hidden, so a first setup cannot be
    // cancelled from here.
    bool setUp = _controller.HasEverBeenSetup();
    if (debugButton) debugButton->gameObject()->SetActive(setUp);
    if (cancelButton) cancelButton->gameObject()->SetActive(setUp);
    RebuildLayouts(true, true);
}

void BLQAManualConfigScreen::ToggleAds(bool isOn) {
    // Goes to the core at once, unlike the selection, which waits for Submit. Without a core only
    // the bottom controls are moved.
    if (BLCore* core = Core()) {
        if (isOn) core->RestoreAds();
        else core->RemoveAds({});
    }
    UpdateBottomControlsPosition();
}

void BLQAManualConfigScreen::UpdateBottomControlsPosition() {
    vb::RectTransform* controls = bottomControls.get();
    if (!controls) return;
    bool adsOn = adsToggle ? adsToggle->GetState() : _controller.GetCachedAdsEnabled();
    // With ads on, the controls are raised by 50 units, or 90 on a tablet, scaled by the screen's
    // density: at twice BASELINE_DPI a phone gets 2 * 50 = 100. With ads off they go back to 0.
    float y = adsOn ? vb::Screen::dpi() / BASELINE_DPI * (DeviceInfo::IsTablet() ? 90.0f : 50.0f) : 0.0f;
    controls->SetAnchoredPosition({controls->anchoredPosition().x, y});
}

void BLQAManualConfigScreen::UpdateSelectionCountView() {
    if (selectionCountText) selectionCountText->SetText(std::to_string(_controller.EnabledVariablesCount()) + " selected");
}

void BLQAManualConfigScreen::RebuildLayouts(bool tests, bool configs) {
    // Requests add up until LateUpdate, so asking for one section does not cancel an earlier
    // request for the other.
    _rebuildTests = _rebuildTests || tests;
    _rebuildConfigs = _rebuildConfigs || configs;
}

void BLQAManualConfigScreen::OnLiveClicked() {
    _controller.SetToLiveVariables();
    UpdateUI();
}

void BLQAManualConfigScreen::OnClearAllClicked() {
    _controller.ClearSelection();
    UpdateUI();
}

void BLQAManualConfigScreen::OnDebugClicked() {
    if (debugConsoleBuilder) debugConsoleBuilder->ToggleDebugMenu();
}

void BLQAManualConfigScreen::OnSubmitClicked() {
    // Only stores the choice; nothing here applies it to the running game, hence the restart
    // notice.
    _controller.Submit();
    if (restartInfoView) restartInfoView->SetActive(true);
}

// Nothing is undone here: selection changes that were not submitted are dropped when the next
// OnEnable restores the stored selection.
void BLQAManualConfigScreen::OnCancelClicked() { ModeConfigCancelled.Invoke(); }

float BLQAManualConfigScreen::CalculateSectionHeight(const std::string& sectionType) const {
    bool tests = sectionType == BLQAManualConfigController::TYPE_ABTEST;
    const BLQAModeVariablesSectionHeader* head = tests ? abTestsSectionHeader.get() : configsSectionHeader.get();
    // A folded section is as high as its header. An expanded one adds the visible height of its
    // rows and one spacing per view: a header of 80 with two rows of 40 and a spacing of 10 gives
    // 80 + 80 + 20 = 180.
    float height = HeightOf(head);
    if (head && head->IsExpanded()) {
        const auto& views = tests ? _abTestViews : _groupedConfigViews;
        for (const auto& ref : views)
            if (BLQAModeGroupedRCVariablesView* view = ref.get()) height += view->GetCurrentVisibleHeight();
        vb::VerticalLayoutGroup* layout = SectionLayout(sectionType);
        height += static_cast<float>(views.size()) * (layout ? layout->spacing() : 0.0f);
    }
    return height;
}

void BLQAManualConfigScreen::OnSectionHeaderFoldoutToggled(const std::string& sectionType) {
    vb::VerticalLayoutGroup* layout = SectionLayout(sectionType);
    if (!layout) return;
    bool tests = sectionType == BLQAManualConfigController::TYPE_ABTEST;
    // The animation can outlast the screen, so its callback holds a Ref and checks it instead of
    // capturing this.
    vb::Ref<BLQAManualConfigScreen> self(this);
    // The layout rebuild is requested by the callback passed to the animation, for the folded
    // section only.
    ViewAnimation::AnimateRectHeight(layout, CalculateSectionHeight(sectionType), AnimationSeconds, [self, tests] {
        if (auto* s = self.get()) s->RebuildLayouts(tests, !tests);
    });
}

void BLQAManualConfigScreen::OnChildHeightChanged(const std::string& sectionType) {
    vb::VerticalLayoutGroup* layout = SectionLayout(sectionType);
    if (!layout) return;
    if (auto* rect = layout->GetComponent<vb::RectTransform>())
        rect->SetSizeDelta({rect->sizeDelta().x, CalculateSectionHeight(sectionType)});
    bool tests = sectionType == BLQAManualConfigController::TYPE_ABTEST;
    // Flags just the section that changed: for a test row this is (true, false).
    RebuildLayouts(tests, !tests);
}

}  // namespace Brightloop
