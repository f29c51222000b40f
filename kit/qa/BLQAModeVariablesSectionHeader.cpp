/*
 * Turns a section's arrow and tells listeners that the section was folded or unfolded. A click
 * flips the state through SetExpanded, which starts a tween from the arrow's present angle; Start
 * uses the same method without animation to show the initial state. Both ways end in SetAngle,
 * which also picks the arrow's icon.
 */
#include "kit/qa/BLQAModeVariablesSectionHeader.h"

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Brightloop {

VB_COMPONENT(BLQAModeVariablesSectionHeader);

void BLQAModeVariablesSectionHeader::Serialize(vb::FieldIO& io) {
    io("foldoutImage", foldoutImage);
    io("foldoutButton", foldoutButton);
    io("expanded", expanded);
}

void BLQAModeVariablesSectionHeader::Awake() {
    if (foldoutButton) foldoutButton->onClick.AddListener([this] { SetExpanded(!expanded, true); });
}

// Sets the arrow to the serialized state at once and raises no event.
void BLQAModeVariablesSectionHeader::Start() { SetExpanded(expanded, false); }

float BLQAModeVariablesSectionHeader::foldoutAngle() const {
    if (!foldoutImage) return 0;
    float z = foldoutImage->transform()->localEulerAngles().z;
    // The engine may give the angle as 0 to 360: 270 becomes -90, the value of
    // COLLAPSED_ROTATION_Z.
    return z > 180.0f ? z - 360.0f : z;
}

void BLQAModeVariablesSectionHeader::SetAngle(float degrees) {
    if (vb::RectTransform* image = foldoutImage.get()) {
        vb::Vector3 e = image->transform()->localEulerAngles();
        image->transform()->SetLocalEulerAngles({e.x, e.y, degrees});
        // Glyphs are drawn upright whatever the turn: an icon arrow shows the state by its picture,
        // down while open and right while closed, switching halfway through the turn.
        if (auto* arrow = image->GetComponent<vb::Text>(); arrow && !arrow->icon().empty()) {
            // Half is -45 here: -30 still shows the open arrow, -60 the closed one.
            const float half = (EXPANDED_ROTATION_Z + COLLAPSED_ROTATION_Z) * 0.5f;
            const bool open = (degrees > half) == (EXPANDED_ROTATION_Z > half);
            arrow->SetIcon(open ? "caret-down" : "caret-right");
        }
    }
}

// FoldoutToggled is raised on the animated way; the direct way returns before it.
void BLQAModeVariablesSectionHeader::SetExpanded(bool isExpanded, bool animate) {
    expanded = isExpanded;
    float target = isExpanded ? EXPANDED_ROTATION_Z : COLLAPSED_ROTATION_Z;
    if (!animate || !gameObject()->activeInHierarchy()) {
        SetAngle(target);
        return;
    }
    // The old turn is stopped before the angle is read, so a click in mid-turn goes on from where
    // the arrow stands.
    if (_rotation) _rotation->Kill();
    float from = foldoutAngle();
    // The shorter way round.
    float delta = std::fmod(target - from, 360.0f);
    // From 170 to -90 the difference is -260, which becomes +100.
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    // Shared by the two functions of the tween, which outlive this call.
    auto t = std::make_shared<float>(0.0f);
    vb::Ref<BLQAModeVariablesSectionHeader> self(this);
    _rotation = vb::Tween::To<float>([t] { return *t; },
                                     [t, self, from, delta, target](const float& v) {
                                         *t = v;
                                         // The end is set to the target itself: 170 + 100 would be
                                         // 270, the same direction as -90 but above the halfway
                                         // mark, so the icon would show open.
                                         if (auto* h = self.get()) h->SetAngle(v >= 1.0f ? target : from + delta * v);
                                     },
                                     1.0f, RotationSeconds);
    _rotation->SetEase(vb::Ease::Linear).SetUpdate(true).SetTarget(this);
    // Raised as the turn starts, not when it ends; expanded already has the new value.
    FoldoutToggled.Invoke(isExpanded);
}

}  // namespace Brightloop
