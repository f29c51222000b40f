#include "engine/ui/Canvas.h"

#include <algorithm>
#include <functional>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace vb {

VB_COMPONENT(Canvas);

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::Serialize(FieldIO& io) {
    io("renderMode", _renderMode);
    io("sortingOrder", _sortingOrder);
    io("worldCamera", _worldCamera);
    io("planeDistance", _planeDistance);
}

bool Canvas::isRootCanvas() const {
    for (GameObject* go = gameObject()->parentObject(); go; go = go->parentObject())
        if (go->GetComponent<Canvas>()) return false;
    return true;
}

Rect Canvas::pixelRect() const {
    if (_renderMode == RenderMode::ScreenSpaceCamera)
        if (Camera* cam = _worldCamera.get()) return cam->pixelRect();
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::targetHeight() const {
    if (_renderMode == RenderMode::ScreenSpaceCamera)
        if (Camera* cam = _worldCamera.get()) return static_cast<float>(cam->targetHeight());
    return static_cast<float>(Screen::height());
}

SpriteBatch& Canvas::batch() const {
    if (_renderMode == RenderMode::ScreenSpaceCamera)
        if (Camera* cam = _worldCamera.get())
            if (SpriteBatch* b = cam->overlay()) return *b;
    return SpriteBatch::Overlay();
}

void Canvas::UpdateCanvas() {
    if (!isRootCanvas()) return;
    Rect px = pixelRect();
    auto* scaler = GetComponent<CanvasScaler>();
    _scale = scaler && scaler->enabled() ? scaler->ComputeScaleFactor(px.size()) : 1.0f;
    if (_scale <= 0) _scale = 1.0f;
    RectTransform* rt = GetComponent<RectTransform>();
    Transform* t = transform();
    t->SetPosition({px.x + px.width * 0.5f, px.y + px.height * 0.5f, 0});
    t->SetLocalScale({_scale, _scale, _scale});
    t->SetRotation(Quaternion::identity());
    if (rt->anchorMin() != Vector2::zero() || rt->anchorMax() != Vector2::zero()) rt->SetAnchors({0, 0}, {0, 0});
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    if (rt->anchoredPosition() != Vector2::zero()) rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta(px.size() / _scale);
    LayoutRebuilder::Rebuild(rt);
    rt->Apply();
}

std::vector<Canvas::Item> Canvas::CollectItems() const {
    std::vector<Item> items;
    struct State {
        float alpha = 1;
        bool blocks = true;
        bool clipped = false;
        Rect clip;
    };
    std::function<void(GameObject*, State)> visit = [&](GameObject* go, State s) {
        if (!go->activeInHierarchy()) return;
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (g->ignoreParentGroups()) {
                s.alpha = g->alpha();
                s.blocks = g->blocksRaycasts();
            } else {
                s.alpha *= g->alpha();
                s.blocks = s.blocks && g->blocksRaycasts();
            }
        }
        auto* mask = go->GetComponent<Mask>();
        bool maskOn = mask && mask->enabled();
        for (Graphic* g : go->GetComponents<Graphic>()) {
            if (!g->enabled()) continue;
            Item item{g, s.alpha, s.blocks, !(maskOn && !mask->showMaskGraphic()), s.clipped, s.clip};
            items.push_back(item);
        }
        auto* rectMask = go->GetComponent<RectMask2D>();
        if (maskOn || (rectMask && rectMask->enabled())) {
            if (auto* rt = go->GetComponent<RectTransform>()) {
                Rect r = rt->worldRect();
                s.clip = s.clipped ? Rect::MinMaxRect(std::max(s.clip.xMin(), r.xMin()), std::max(s.clip.yMin(), r.yMin()), std::max(std::max(s.clip.xMin(), r.xMin()), std::min(s.clip.xMax(), r.xMax())), std::max(std::max(s.clip.yMin(), r.yMin()), std::min(s.clip.yMax(), r.yMax()))) : r;
                s.clipped = true;
            }
        }
        for (int i = 0; i < go->childCount(); ++i) visit(go->child(i), s);
    };
    visit(gameObject(), State{});
    return items;
}

std::vector<Canvas*> Canvas::SortedRootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : GameObject::FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return roots;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : SortedRootCanvases()) c->UpdateCanvas();
}

}  // namespace vb
