/*
 * Fits each root canvas to its screen or camera area, places the rectangles below it and lists its
 * graphics in hierarchy order. UpdateCanvas sets scale and size first, then rebuilds layout, then
 * places rectangles, since each step builds on the one before. A full placing is skipped while the
 * layout, hierarchy and activation counters match those stored after the last one. Canvases
 * register themselves in a shared list, from which SortedRootCanvases picks and orders the roots
 * that ForceUpdateCanvases updates.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <functional>

#include "engine/core/ChangeCounter.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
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

namespace {
// Every canvas alive, so that the root canvases are found each frame without walking every object.
std::vector<Canvas*>& Canvases() {
    // Built on first use, so it exists before the first canvas registers. It holds plain pointers,
    // which is why the destructor must take the canvas out.
    static std::vector<Canvas*> all;
    return all;
}

// Where an object stands in the hierarchy of the loaded scenes: the scene's place, then the sibling
// index of each object from the root down; empty when its scene is not loaded.
std::vector<int> HierarchyPlace(GameObject* go, const std::vector<Scene*>& scenes) {
    auto scene = std::find(scenes.begin(), scenes.end(), go->scene());
    if (scene == scenes.end()) return {};
    std::vector<int> place;
    // Collected from the object upwards and reversed at the end: child 0 of root object 2 in scene
    // 1 gathers 0, 2, 1 and becomes {1, 2, 0}.
    for (GameObject* g = go; g; g = g->parentObject()) place.push_back(g->transform()->GetSiblingIndex());
    place.push_back(static_cast<int>(scene - scenes.begin()));
    std::reverse(place.begin(), place.end());
    return place;
}
}  // namespace

Canvas::Canvas() { Canvases().push_back(this); }

Canvas::~Canvas() {
    auto& all = Canvases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Canvas::Awake() {
    // UpdateCanvas uses the RectTransform without a null check, so it has to exist from here on.
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::Serialize(FieldIO& io) {
    io("renderMode", _renderMode);
    io("sortingOrder", _sortingOrder);
    io("worldCamera", _worldCamera);
    io("planeDistance", _planeDistance);
}

// The search starts at the parent, and a disabled canvas above still makes this one nested.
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

// Falls back to the shared overlay batch when the camera is missing or has no overlay of its own.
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
    // The pixel size is divided by the scale below, so zero or less cannot be let through.
    if (_scale <= 0) _scale = 1.0f;
    RectTransform* rt = GetComponent<RectTransform>();
    Transform* t = transform();
    // Setting a placement marks the whole interface below as moved: only when it really changes.
    const Vector3 centre{px.x + px.width * 0.5f, px.y + px.height * 0.5f, 0};
    const Vector3 scale{_scale, _scale, _scale};
    const Vector3 at = t->position();
    const Vector3 size = t->localScale();
    if (at.x != centre.x || at.y != centre.y || at.z != centre.z) t->SetPosition(centre);
    if (size.x != scale.x || size.y != scale.y || size.z != scale.z) t->SetLocalScale(scale);
    const Quaternion turn = t->rotation();
    if (turn.x != 0 || turn.y != 0 || turn.z != 0 || turn.w != 1) t->SetRotation(Quaternion::identity());
    if (rt->anchorMin() != Vector2::zero() || rt->anchorMax() != Vector2::zero()) rt->SetAnchors({0, 0}, {0, 0});
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    if (rt->anchoredPosition() != Vector2::zero()) rt->SetAnchoredPosition({0, 0});
    // The size is in canvas units: 1920 x 1080 pixels at scale 2 give 960 x 540, which the local
    // scale brings back to the full area.
    rt->SetSizeDelta(px.size() / _scale);
    // Layout runs before the counters are compared, so that rectangles it changes are placed in
    // this same update.
    LayoutRebuilder::Rebuild(rt);
    // Every rectangle is placed from its own fields and its parent's rectangle: while none of them
    // and no parent changed, only a transform moved from elsewhere needs placing again.
    if (RectTransform::layoutVersion() == _placedLayoutVersion && Transform::hierarchyVersion() == _placedHierarchyVersion &&
        ActivationChanges.current() == _placedActivationVersion) {
        for (RectTransform* placed : _placed) placed->ApplyIfMoved();
        return;
    }
    _placed.clear();
    rt->ApplyActive(_placed);
    // Read after placing, so that changes made by the placing itself do not force another full
    // pass next time.
    _placedLayoutVersion = RectTransform::layoutVersion();
    _placedHierarchyVersion = Transform::hierarchyVersion();
    _placedActivationVersion = ActivationChanges.current();
}

std::vector<Canvas::Item> Canvas::CollectItems() const {
    std::vector<Item> items;
    struct State {
        float alpha = 1;
        bool blocks = true;
        bool clipped = false;
        Rect clip;
    };
    // The state is passed by value: what a group or mask changes reaches the object's own subtree
    // but not its siblings. An inactive object ends the walk for everything below it.
    std::function<void(GameObject*, State)> visit = [&](GameObject* go, State s) {
        if (!go->activeInHierarchy()) return;
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Alphas multiply down the tree, so 0.5 inside 0.5 gives 0.25; a group that ignores
            // its parents starts afresh with its own 0.5. The clip is inherited either way.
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
            // A mask that hides its graphic still leaves the item in the list, with the flag
            // turned off.
            Item item{g, s.alpha, s.blocks, !(maskOn && !mask->showMaskGraphic()), s.clipped, s.clip};
            items.push_back(item);
        }
        auto* rectMask = go->GetComponent<RectMask2D>();
        // Done after the object's own graphics are listed, so a mask clips its children and not
        // itself. Both kinds of mask clip to the world rectangle.
        if (maskOn || (rectMask && rectMask->enabled())) {
            if (auto* rt = go->GetComponent<RectTransform>()) {
                Rect r = rt->worldRect();
                // Nested clips intersect. The upper edge is kept at or above the lower one: x
                // 0..100 with 150..200 gives 150..150, an empty width and not a negative one.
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
    std::vector<Scene*> scenes = SceneManager::loadedScenes();
    // Added last, so at equal sorting order its canvases come after those of the loaded scenes.
    scenes.push_back(SceneManager::dontDestroyOnLoadScene());
    std::vector<std::pair<std::vector<int>, Canvas*>> placed;
    for (Canvas* c : Canvases()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        std::vector<int> place = HierarchyPlace(c->gameObject(), scenes);
        // An empty place means the canvas's scene is not loaded, and the canvas is left out.
        if (!place.empty()) placed.emplace_back(std::move(place), c);
    }
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder() != b.second->sortingOrder()) return a.second->sortingOrder() < b.second->sortingOrder();
        // Places compare element by element, so {0, 2} comes before {0, 2, 1}, and both before {1,
        // 0}.
        return a.first < b.first;
    });
    std::vector<Canvas*> roots;
    for (auto& p : placed) roots.push_back(p.second);
    return roots;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : SortedRootCanvases()) c->UpdateCanvas();
}

}  // namespace vb
