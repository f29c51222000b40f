#pragma once
#include "engine/core/Component.h"

namespace vb {

class GameObject;

// Fades, disables or lets clicks through a whole branch of the interface. Groups multiply down the
// hierarchy (alpha) and any group that is not interactable or does not block raycasts turns that off
// for everything below, up to a group that ignores its parents.
class CanvasGroup : public Component {
public:
    void Serialize(FieldIO& io) override;

    float alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool i) { _interactable = i; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool b) { _blocksRaycasts = b; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool i) { _ignoreParentGroups = i; }

    // What the groups on the object and its ancestors allow.
    static bool AllowsInteraction(const GameObject* go);
    static bool BlocksRaycasts(const GameObject* go);
    static float Alpha(const GameObject* go);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace vb
