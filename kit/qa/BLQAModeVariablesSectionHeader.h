#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace vb {
class Button;
class RectTransform;
class Tween;
}  // namespace vb

namespace Brightloop {

// The head of a section of the configuration screen: a click folds or unfolds the section, and its
// arrow turns (on unscaled time, so also while the game is paused).
class BLQAModeVariablesSectionHeader : public vb::Component {
public:
    static constexpr float EXPANDED_ROTATION_Z = 0.0f;
    static constexpr float COLLAPSED_ROTATION_Z = -90.0f;
    static constexpr float RotationSeconds = 0.2f;

    vb::Ref<vb::RectTransform> foldoutImage;
    vb::Ref<vb::Button> foldoutButton;
    bool expanded = true;
    vb::Event<bool> FoldoutToggled;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Start() override;

    bool IsExpanded() const { return expanded; }
    void SetExpanded(bool isExpanded, bool animate);
    // The arrow's angle about the screen axis.
    float foldoutAngle() const;

private:
    void SetAngle(float degrees);
    std::shared_ptr<vb::Tween> _rotation;
};

}  // namespace Brightloop
