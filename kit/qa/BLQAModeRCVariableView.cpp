/*
 * Shows one variable as a row with a toggle and a foldable list of parameters. SetData stores the
 * id, the template and the parameters and then calls UpdateView, which fills a pool of parameter
 * views, hides the surplus and sizes the row. A click on the toggle goes through OnToggle to
 * ToggleValueChanged, while a state set from code is kept silent by a guard flag. Folding animates
 * the row to its calculated height and then raises HeightChanged, on which the group measures
 * itself again.
 */
#include "kit/qa/BLQAModeRCVariableView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "kit/qa/BLQAModeRCParamView.h"
#include "kit/qa/BLQAVariableJson.h"
#include "kit/ui/ViewAnimation.h"

namespace Brightloop {

VB_COMPONENT(BLQAModeRCVariableView);

namespace {
// A missing component or one without a rectangle counts as 0, so callers can add the result
// without a test.
float HeightOf(const vb::Component* c) {
    if (!c) return 0;
    auto* r = c->GetComponent<vb::RectTransform>();
    return r ? r->sizeDelta().y : 0;
}
}  // namespace

void BLQAModeRCVariableView::Serialize(vb::FieldIO& io) {
    io("titleText", titleText);
    io("subtitleText", subtitleText);
    io("toggle", toggle);
    io("foldoutButton", foldoutButton);
    io("paramViewsContainer", paramViewsContainer);
    io("runningIndicator", runningIndicator);
}

void BLQAModeRCVariableView::Awake() {
    if (toggle) toggle->onValueChanged.AddListener([this](bool v) { OnToggle(v); });
    if (foldoutButton) foldoutButton->onClick.AddListener([this] { ToggleFoldout(); });
}

void BLQAModeRCVariableView::OnToggle(bool value) {
    if (_ignoreToggleValueChange) return;
    // Set before the event, so a listener that asks isOn() gets the new state.
    _isOn = value;
    ToggleValueChanged.Invoke(_id, value);
}

// {"params": {"speed": 2, "mode": "easy"}} gives ("speed", "2") and ("mode", "easy"). A variable
// that is no object, or whose params are missing or no object, gives an empty list.
std::vector<std::pair<std::string, std::string>> BLQAModeRCVariableView::GetParams(const vb::Json& variable) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!variable.is_object()) return out;
    auto params = variable.find("params");
    if (params == variable.end() || !params->is_object()) return out;
    for (auto it = params->begin(); it != params->end(); ++it) out.emplace_back(it.key(), BLQAVariableJson::TextOf(it.value()));
    return out;
}

void BLQAModeRCVariableView::SetData(const std::string& id, const vb::Json& variable, BLQAModeRCParamView* paramViewTemplate) {
    _id = id;
    _paramViewTemplate = paramViewTemplate;
    std::string cohort = BLQAVariableJson::Field(variable, "cohort_name");
    // The cohort's name comes first; a missing, null or empty one falls back to the variable's
    // name.
    if (titleText) titleText->SetText(cohort.empty() ? BLQAVariableJson::Field(variable, "name") : cohort);
    if (subtitleText) {
        bool hasDevice = variable.is_object() && variable.contains("device_id");
        // Set to empty text when there is no device, because a reused row would otherwise keep the
        // device of its previous variable.
        subtitleText->SetText(hasDevice ? "Device ID: " + BLQAVariableJson::Field(variable, "device_id") : "");
    }
    // The number 1 and the text "1" both read as "1"; true reads as "true" and does not light the
    // mark.
    if (runningIndicator) runningIndicator->SetActive(BLQAVariableJson::Field(variable, "is_running") == "1");
    _rcVariableParams = GetParams(variable);
    // Comes last: it reads the template and the parameters stored above.
    UpdateView();
}

void BLQAModeRCVariableView::SetIsOn(bool isOn) {
    _isOn = isOn;
    if (!toggle) return;
    // The toggle may report the change while it is being set; OnToggle drops that report, so
    // filling the screen is not taken for a click by the tester.
    _ignoreToggleValueChange = true;
    toggle->SetIsOn(isOn);
    _ignoreToggleValueChange = false;
}

void BLQAModeRCVariableView::UpdateView() {
    vb::Transform* parent = paramViewsContainer ? paramViewsContainer->transform() : transform();
    for (size_t i = 0; i < _rcVariableParams.size(); ++i) {
        if (i >= _paramViews.size()) {
            BLQAModeRCParamView* tmpl = _paramViewTemplate.get();
            // With no template, the parameter views made so far are still filled and the others
            // are left out.
            if (!tmpl) break;
            vb::GameObject* copy = vb::Instantiate(tmpl->gameObject(), parent);
            _paramViews.emplace_back(copy->GetComponent<BLQAModeRCParamView>());
        }
        if (BLQAModeRCParamView* view = _paramViews[i].get()) {
            view->SetActive(true);
            view->SetData(_rcVariableParams[i].first, _rcVariableParams[i].second);
        }
    }
    for (size_t i = _rcVariableParams.size(); i < _paramViews.size(); ++i)
        if (BLQAModeRCParamView* view = _paramViews[i].get()) view->SetActive(false);
    SetIsOn(_isOn);
    // HeightChanged is not raised here: the group that fills its rows measures itself once after
    // the last one.
    if (auto* rect = GetComponent<vb::RectTransform>()) rect->SetSizeDelta({rect->sizeDelta().x, CalculateFoldoutHeight()});
    if (paramViewsContainer) vb::LayoutRebuilder::ForceRebuildLayoutImmediate(paramViewsContainer.get());
}

float BLQAModeRCVariableView::CalculateFoldoutHeight() const {
    float height = 0;
    // The head's height is read from the parent of the title's rectangle, not from the title,
    // whose own size is that of the text field.
    if (titleText)
        if (vb::RectTransform* head = titleText->GetComponent<vb::RectTransform>()->parentRectTransform())
            height = head->sizeDelta().y;
    if (_isExpanded)
        height += ParamsSpacing + HeightOf(_paramViewTemplate.get()) * static_cast<float>(_paramViews.size()) + BottomMargin;
    return height;
}

// Tests the row's own active flag, not that of its parents, so a row can be measured inside a
// hidden group.
float BLQAModeRCVariableView::GetCurrentVisibleHeight() const {
    return gameObject()->activeSelf() ? HeightOf(this) : 0.0f;
}

// The flag is flipped before the target height is calculated from it. The callback reaches the row
// through a Ref, which is empty if the row was destroyed meanwhile.
void BLQAModeRCVariableView::ToggleFoldout() {
    _isExpanded = !_isExpanded;
    vb::Ref<BLQAModeRCVariableView> self(this);
    ViewAnimation::AnimateRectHeight(this, CalculateFoldoutHeight(), AnimationSeconds, [self] {
        if (BLQAModeRCVariableView* v = self.get()) v->HeightChanged.Invoke();
    });
}

}  // namespace Brightloop
