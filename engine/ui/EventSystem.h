#pragma once
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace vb {

// Routes touches (a mouse press is touch 0) and the mouse wheel to the interface, each frame after
// the components' Update. A press goes to the top-most raycast target under it: the canvas with the
// highest sortingOrder (later in the hierarchy on ties), then the graphic drawn last; targets under a
// CanvasGroup that does not block raycasts, or clipped away by a mask, are passed over. The event
// then goes to the nearest object, from the hit one up, that handles it. Moving more than
// pixelDragThreshold starts a drag; a drag taken by another object than the press (a scroll view
// under a button) cancels the click. A click is a release over the object that took the press.
// Add it once at start-up: Engine::Module<EventSystem>().
class EventSystem : public EngineModule {
public:
    int Order() const override { return -100; }
    void Update() override;
    void OnEngineReset() override;

    static EventSystem& current();

    // The top-most raycast target at a screen point (nothing when the point hits no interface).
    GameObject* Raycast(Vector2 screenPoint) const;
    // Every target at the point, top-most first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
    // Whether the pointer (a touch's fingerId) is over the interface.
    bool IsPointerOverGameObject(int pointerId = 0) const;

    GameObject* currentSelectedGameObject() const { return _selected.get(); }
    void SetSelectedGameObject(GameObject* go);

    float pixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(float px) { _dragThreshold = px; }
    // Off: pointers are not routed (the interface ignores input).
    void SetEnabled(bool enabled) { _enabled = enabled; }

    // Calls the handler on every enabled component of the object that implements T; false when none does.
    template <class T> static bool Execute(GameObject* go, const std::function<void(T*)>& call) {
        if (!go) return false;
        bool any = false;
        std::vector<Ref<Component>> targets;
        for (auto& c : go->components())
            if (dynamic_cast<T*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
        for (auto& r : targets)
            if (Component* c = r.get()) {
                call(dynamic_cast<T*>(c));
                any = true;
            }
        return any;
    }
    // The object, from go up through its parents, that handles T.
    template <class T> static GameObject* GetEventHandler(GameObject* go) {
        for (; go; go = go->parentObject())
            for (auto& c : go->components())
                if (dynamic_cast<T*>(c.get()) && c->isActiveAndEnabled()) return go;
        return nullptr;
    }

private:
    void ProcessPress(PointerEventData& data);
    void ProcessMove(PointerEventData& data);
    void ProcessRelease(PointerEventData& data, bool canceled);

    std::map<int, PointerEventData> _pointers;
    // Fingers that came down on the developer panel: the interface never sees them, to their release.
    std::set<int> _panelPointers;
    Ref<GameObject> _selected;
    float _dragThreshold = 10.0f;
    bool _enabled = true;
    // The frame whose interface was last laid out for hit tests. The interface renderer lays
    // rectangles out where it draws them, each frame; hit tests lay them out once more in frames that
    // have a touch to test, so that what changed since the last drawing is where the finger sees it.
    mutable int64_t _laidOutFrame = -1;
};

}  // namespace vb
