/*
 * Declares a group that owns neither the variables nor the selection: it is given the list at each
 * update and asks a predicate which entries are on. Two events lead out of it, one for a toggled
 * variable and one for a changed height.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Ref.h"

namespace vb {
class Button;
class RectTransform;
class Text;
}  // namespace vb

namespace Brightloop {

class BLQAModeRCVariableView;
class BLQAModeRCParamView;

// One foldable group of the configuration screen: the cohorts of one A/B test, or the
// configurations of one build.
class BLQAModeGroupedRCVariablesView : public vb::Component {
public:
    static constexpr float AnimationSeconds = 0.2f;

    vb::Ref<vb::Text> nameText;
    vb::Ref<vb::RectTransform> itemViewsParent;
    vb::Ref<BLQAModeRCVariableView> rcVariableViewTemplate;
    vb::Ref<BLQAModeRCParamView> paramViewTemplate;
    vb::Ref<vb::Button> foldoutButton;
    vb::Ref<vb::RectTransform> collapsedHeightReference;
    // Passes on the id and the new state as the row reported them.
    vb::Event<const std::string&, bool> VariableToggleChanged;
    vb::Event<> HeightChanged;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    // Whether a variable is on (the screen's selection).
    void Setup(std::function<bool(const std::string&)> isVariableOn);
    void UpdateView(const std::string& title, const std::vector<vb::Json>& variables);
    void UpdateHeight();
    void ToggleFoldout();
    float CalculateFoldoutHeight() const;
    // The present height, which during an animation differs from CalculateFoldoutHeight; 0 while
    // the object is inactive.
    float GetCurrentVisibleHeight() const;
    void RebuildLayouts();

    bool isExpanded() const { return _isExpanded; }
    const std::vector<vb::Ref<BLQAModeRCVariableView>>& itemViews() const { return _itemViews; }

private:
    std::function<bool(const std::string&)> _isVariableOn;
    // Groups start unfolded, unlike the rows inside them.
    bool _isExpanded = true;
    // Grows and does not shrink: hidden rows stay in it for reuse.
    std::vector<vb::Ref<BLQAModeRCVariableView>> _itemViews;
};

}  // namespace Brightloop
