/*
 * Declares the row a group makes for each of its variables. The row keeps its own copy of the id,
 * the parameters and the on state, so it can refresh itself without the JSON it was filled from.
 * The owner fills it with SetData, then sets the state with SetIsOn, and listens to the two
 * events.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Ref.h"

namespace vb {
class Button;
class GameObject;
class RectTransform;
class Text;
class Toggle;
}  // namespace vb

namespace Brightloop {

class BLQAModeRCParamView;

// One variable of the configuration screen: title, target device, running mark, an on/off toggle
// and, unfolded, its parameters.
class BLQAModeRCVariableView : public vb::Component {
public:
    // Added above the parameters when the row is unfolded, as BottomMargin is below them.
    static constexpr float ParamsSpacing = 30.0f;
    static constexpr float BottomMargin = 30.0f;
    static constexpr float AnimationSeconds = 0.2f;

    // Raised for a change made at the toggle, with the id of the variable the row shows at that
    // moment.
    vb::Event<const std::string&, bool> ToggleValueChanged;
    vb::Event<> HeightChanged;
    vb::Ref<vb::Text> titleText;
    vb::Ref<vb::Text> subtitleText;
    vb::Ref<vb::Toggle> toggle;
    vb::Ref<vb::Button> foldoutButton;
    vb::Ref<vb::RectTransform> paramViewsContainer;
    vb::Ref<vb::GameObject> runningIndicator;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    void SetData(const std::string& id, const vb::Json& variable, BLQAModeRCParamView* paramViewTemplate);
    // Sets the toggle without raising ToggleValueChanged.
    void SetIsOn(bool isOn);
    void UpdateView();
    void ToggleFoldout();
    float CalculateFoldoutHeight() const;
    float GetCurrentVisibleHeight() const;
    // Static and free of views, so it can be called without a row.
    static std::vector<std::pair<std::string, std::string>> GetParams(const vb::Json& variable);

    const std::string& id() const { return _id; }
    bool isExpanded() const { return _isExpanded; }
    bool isOn() const { return _isOn; }
    const std::vector<vb::Ref<BLQAModeRCParamView>>& paramViews() const { return _paramViews; }

private:
    void OnToggle(bool value);

    std::vector<vb::Ref<BLQAModeRCParamView>> _paramViews;
    std::string _id;
    // Rows start folded, and a reused row keeps its fold state when it gets another variable.
    bool _isExpanded = false;
    bool _isOn = false;
    // True just while SetIsOn writes to the toggle.
    bool _ignoreToggleValueChange = false;
    // Kept after filling because the unfolded height is worked out from the template's height.
    vb::Ref<BLQAModeRCParamView> _paramViewTemplate;
    std::vector<std::pair<std::string, std::string>> _rcVariableParams;
};

}  // namespace Brightloop
