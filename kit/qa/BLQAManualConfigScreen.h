/*
 * Declares the screen that shows two sections of groups, A/B tests and grouped configurations, and
 * lets the tester edit the selection held by its controller. The controller is a member by value,
 * so the lists and the selection live exactly as long as the screen; the accessors lend references
 * to them rather than copies. The group views are kept in two vectors, one for each section.
 * Handlers that concern one section take its name as a string, so a single method serves both
 * sections.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "kit/core/qa/BLQAScreenAbstract.h"
#include "kit/qa/BLQAManualConfigController.h"

namespace vb {
class Button;
class GameObject;
class RectTransform;
class Text;
class VerticalLayoutGroup;
}  // namespace vb

namespace Brightloop {

class BLQAModeAdsToggle;
class BLQAModeGroupedRCVariablesView;
class BLQAModeVariablesSectionHeader;
class BLDebugConsoleBuilder;

// The QA configuration screen: the tester picks at most one cohort per A/B test and any
// configurations, or the live set, and submits the choice for the next start of the game.
class BLQAManualConfigScreen : public BLQAScreenAbstract {
public:
    static constexpr float BASELINE_DPI = 160.0f;
    // The same 0.2 s as in the group, row and header views. Each class has its own constant, so a
    // change here does not reach the others.
    static constexpr float AnimationSeconds = 0.2f;

    vb::Event<> ModeConfigCancelled;
    vb::Ref<vb::Button> liveButton, clearAllButton, debugButton, submitButton, cancelButton;
    vb::Ref<vb::GameObject> liveIndicator;
    vb::Ref<vb::Text> selectionCountText;
    vb::Ref<BLQAModeAdsToggle> adsToggle;
    vb::Ref<BLQAModeVariablesSectionHeader> configsSectionHeader, abTestsSectionHeader;
    vb::Ref<BLQAModeGroupedRCVariablesView> groupVariablesViewTemplate;
    vb::Ref<vb::GameObject> restartInfoView;
    vb::Ref<vb::RectTransform> scrollViewContent;
    vb::Ref<vb::RectTransform> bottomControls;
    vb::Ref<vb::VerticalLayoutGroup> abTestViewsParent, groupedConfigViewsParent;
    vb::Ref<BLDebugConsoleBuilder> debugConsoleBuilder;

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    // A reference into the controller: do not keep it after the screen is gone.
    const std::map<std::string, std::vector<vb::Json>>& ABTests() const { return _controller.ABTests; }
    // std::greater puts the keys in descending order, compared as text: "1.9" comes before "1.10",
    // because '9' is greater than '1'.
    const std::map<std::string, std::vector<vb::Json>, std::greater<>>& GroupedConfigs() const {
        return _controller.GroupedConfigs;
    }
    BLQAManualConfigController& controller() { return _controller; }
    // The vector itself is lent, so adding a view may invalidate iterators a caller still holds.
    const std::vector<vb::Ref<BLQAModeGroupedRCVariablesView>>& abTestViews() const { return _abTestViews; }
    const std::vector<vb::Ref<BLQAModeGroupedRCVariablesView>>& groupedConfigViews() const { return _groupedConfigViews; }

    void LoadCachedData();
    void UpdateUI();
    void ToggleAds(bool isOn);
    void UpdateBottomControlsPosition();
    void UpdateSelectionCountView();
    void RebuildLayouts(bool tests, bool configs);

    void OnLiveClicked();
    void OnClearAllClicked();
    void OnDebugClicked();
    void OnSubmitClicked();
    void OnCancelClicked();
    void OnSectionHeaderFoldoutToggled(const std::string& sectionType);
    float CalculateSectionHeight(const std::string& sectionType) const;
    void OnChildHeightChanged(const std::string& sectionType);

private:
    // The groups hold pointers to the variable lists, not copies; the lists must stay alive and in
    // place for the length of the call.
    void UpdateSection(const std::string& type, const std::vector<std::pair<std::string, const std::vector<vb::Json>*>>& groups);
    vb::VerticalLayoutGroup* SectionLayout(const std::string& type) const;

    BLQAManualConfigController _controller;
    std::vector<vb::Ref<BLQAModeGroupedRCVariablesView>> _abTestViews, _groupedConfigViews;
    // One flag for each section, so that one can be marked without the other; both start unset.
    bool _rebuildTests = false, _rebuildConfigs = false;
};

}  // namespace Brightloop
