#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace vb {

namespace {

template <class T> std::vector<T*> Enabled(GameObject* go) {
    std::vector<T*> out;
    if (!go->GetComponent<T>()) return out;  // most objects have no layout part: answered from the object's lookups
    for (auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->enabled()) out.push_back(t);
    return out;
}

// The active objects below `go` (itself included) with a layout controller: parents first and
// children first. Only these calculate layout input (groups sum their children's sizes); every other
// element answers its sizes when asked.
void Gather(GameObject* go, std::vector<GameObject*>& parentsFirst, std::vector<GameObject*>& childrenFirst) {
    if (!go->activeInHierarchy()) return;
    bool controls = go->GetComponent<ILayoutController>() != nullptr;
    if (controls) parentsFirst.push_back(go);
    for (int i = 0; i < go->childCount(); ++i) Gather(go->child(i), parentsFirst, childrenFirst);
    if (controls) childrenFirst.push_back(go);
}

float Property(RectTransform* rt, float fallback, float (ILayoutElement::*getter)() const) {
    if (!rt) return fallback;
    float best = fallback;
    int bestPriority = -1000000;
    for (ILayoutElement* e : Enabled<ILayoutElement>(rt->gameObject())) {
        float v = (e->*getter)();
        if (v < 0) continue;
        int p = e->layoutPriority();
        if (p > bestPriority) {
            bestPriority = p;
            best = v;
        } else if (p == bestPriority && v > best) {
            best = v;
        }
    }
    return best;
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root) return;
    // One walk finds the active objects with layout controllers (most have none), children first and
    // parents first; the four passes then visit only those.
    std::vector<GameObject*> postOrder, preOrder;
    Gather(root->gameObject(), preOrder, postOrder);
    for (GameObject* g : postOrder)
        for (ILayoutElement* e : Enabled<ILayoutElement>(g)) e->CalculateLayoutInputHorizontal();
    for (GameObject* g : preOrder)
        for (ILayoutController* c : Enabled<ILayoutController>(g)) c->SetLayoutHorizontal();
    for (GameObject* g : postOrder)
        for (ILayoutElement* e : Enabled<ILayoutElement>(g)) e->CalculateLayoutInputVertical();
    for (GameObject* g : preOrder)
        for (ILayoutController* c : Enabled<ILayoutController>(g)) c->SetLayoutVertical();
}

float LayoutRebuilder::GetMinSize(RectTransform* rt, int axis) {
    return axis == 0 ? Property(rt, 0, &ILayoutElement::minWidth) : Property(rt, 0, &ILayoutElement::minHeight);
}
float LayoutRebuilder::GetPreferredSize(RectTransform* rt, int axis) {
    float min = GetMinSize(rt, axis);
    float p = axis == 0 ? Property(rt, 0, &ILayoutElement::preferredWidth)
                        : Property(rt, 0, &ILayoutElement::preferredHeight);
    return std::max(min, p);
}
float LayoutRebuilder::GetFlexibleSize(RectTransform* rt, int axis) {
    return axis == 0 ? Property(rt, 0, &ILayoutElement::flexibleWidth) : Property(rt, 0, &ILayoutElement::flexibleHeight);
}

}  // namespace vb
