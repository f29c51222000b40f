#include "engine/ui/Graphic.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace vb {

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::Serialize(FieldIO& io) {
    io("color", _color);
    io("raycastTarget", _raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    Canvas* root = nullptr;
    for (GameObject* go = gameObject(); go; go = go->parentObject())
        if (auto* c = go->GetComponent<Canvas>()) root = c;
    return root;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsWorldPoint(screenPoint);
}

}  // namespace vb
