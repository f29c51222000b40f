/*
 * Shows a list of variables as rows under a foldable title. UpdateView binds the variables to a
 * pool of rows, copying the template when the pool is too short and hiding the surplus. A row's
 * toggle is passed on through VariableToggleChanged, and a row's height change makes the group
 * measure itself again and raise its own HeightChanged, so sizes travel from the inside out. Setup
 * has to come before UpdateView, or the rows show as off.
 */
#include "kit/qa/BLQAModeGroupedRCVariablesView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/qa/BLQAModeRCParamView.h"
#include "kit/qa/BLQAModeRCVariableView.h"
#include "kit/qa/BLQAVariableJson.h"
#include "kit/ui/ViewAnimation.h"

namespace Brightloop {

VB_COMPONENT(BLQAModeGroupedRCVariablesView);

// Just the references are passed here; the fold state, the predicate and the rows are not.
void BLQAModeGroupedRCVariablesView::Serialize(vb::FieldIO& io) {
    io("nameText", nameText);
    io("itemViewsParent", itemViewsParent);
    io("rcVariableViewTemplate", rcVariableViewTemplate);
    io("paramViewTemplate", paramViewTemplate);
    io("foldoutButton", foldoutButton);
    io("collapsedHeightReference", collapsedHeightReference);
}

void BLQAModeGroupedRCVariablesView::Awake() {
    if (foldoutButton) foldoutButton->onClick.AddListener([this] { ToggleFoldout(); });
}

// Stores the predicate without refreshing anything: it is asked in UpdateView, so a later change
// of the selection shows after the next UpdateView. What it captures must outlive this view.
void BLQAModeGroupedRCVariablesView::Setup(std::function<bool(const std::string&)> isVariableOn) {
    _isVariableOn = std::move(isVariableOn);
}

// With 3 rows in the pool, 5 variables add 2 rows; 2 variables afterwards leave rows 0 and 1 shown
// and hide the other 3.
void BLQAModeGroupedRCVariablesView::UpdateView(const std::string& title, const std::vector<vb::Json>& variables) {
    if (nameText) nameText->SetText(title);
    vb::Transform* parent = itemViewsParent ? itemViewsParent->transform() : transform();
    for (size_t i = 0; i < variables.size(); ++i) {
        if (i >= _itemViews.size()) {
            BLQAModeRCVariableView* tmpl = rcVariableViewTemplate.get();
            // Without a template the rows already made stay filled and the remaining variables get
            // no row.
            if (!tmpl) break;
            vb::GameObject* copy = vb::Instantiate(tmpl->gameObject(), parent);
            auto* view = copy->GetComponent<BLQAModeRCVariableView>();
            // Subscribed when the row is made, not at each fill, or a reused row would report one
            // click several times. The id comes from the row, so it stays right after the row gets
            // another variable.
            view->ToggleValueChanged.Subscribe(this, [this](const std::string& id, bool on) {
                VariableToggleChanged.Invoke(id, on);
            });
            view->HeightChanged.Subscribe(this, [this] { UpdateHeight(); });
            _itemViews.emplace_back(view);
        }
        BLQAModeRCVariableView* view = _itemViews[i].get();
        // A slot whose row is gone is skipped, not refilled.
        if (!view) continue;
        std::string id = BLQAVariableJson::Field(variables[i], "id");
        view->gameObject()->SetActive(true);
        view->SetData(id, variables[i], paramViewTemplate.get());
        // Must follow SetData, which puts back the on state the row had for its previous variable.
        view->SetIsOn(_isVariableOn && _isVariableOn(id));
    }
    for (size_t i = variables.size(); i < _itemViews.size(); ++i)
        if (BLQAModeRCVariableView* view = _itemViews[i].get()) view->gameObject()->SetActive(false);
    UpdateHeight();
}

// With a collapsed height of 80 and visible rows of 100 and 150, the group is 330 high unfolded
// and 80 folded; a hidden row adds 0.
float BLQAModeGroupedRCVariablesView::CalculateFoldoutHeight() const {
    float height = collapsedHeightReference ? collapsedHeightReference->sizeDelta().y : 0.0f;
    if (_isExpanded)
        for (const auto& ref : _itemViews)
            if (BLQAModeRCVariableView* view = ref.get()) height += view->GetCurrentVisibleHeight();
    return height;
}

float BLQAModeGroupedRCVariablesView::GetCurrentVisibleHeight() const {
    auto* rect = GetComponent<vb::RectTransform>();
    return gameObject()->activeSelf() && rect ? rect->sizeDelta().y : 0.0f;
}

void BLQAModeGroupedRCVariablesView::RebuildLayouts() {
    if (itemViewsParent) vb::LayoutRebuilder::ForceRebuildLayoutImmediate(itemViewsParent.get());
}

// The size is set before the event, so a listener that measures the group reads the new height.
void BLQAModeGroupedRCVariablesView::UpdateHeight() {
    if (auto* rect = GetComponent<vb::RectTransform>()) rect->SetSizeDelta({rect->sizeDelta().x, CalculateFoldoutHeight()});
    RebuildLayouts();
    HeightChanged.Invoke();
}

// The flag is flipped first because CalculateFoldoutHeight reads it to find the target height. The
// callback holds a Ref and tests it, since the group may be destroyed while the animation runs.
void BLQAModeGroupedRCVariablesView::ToggleFoldout() {
    _isExpanded = !_isExpanded;
    vb::Ref<BLQAModeGroupedRCVariablesView> self(this);
    ViewAnimation::AnimateRectHeight(this, CalculateFoldoutHeight(), AnimationSeconds, [self] {
        if (BLQAModeGroupedRCVariablesView* v = self.get()) {
            v->RebuildLayouts();
            v->HeightChanged.Invoke();
        }
    });
}

}  // namespace Brightloop
