/*
 * Builds placeholder boards for immersive advertisements and plays out their life on a timer. Load
 * queues the building of an inactive board, hands it to the loader and announces it; Show then
 * queues the impression. The queued steps hold the loader weakly, so one that its owner has
 * dropped simply gets no further events.
 */
#include "hosted/HouseImmersiveAdsSdk.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace vb::hosted {

namespace {
constexpr const char* kFace = "HouseImmersiveAdFace";
const Color kFrameColour(1.0f, 0.78f, 0.2f, 1.0f);
const Color kFaceColour(0.12f, 0.17f, 0.33f, 1.0f);
// An interface board's height in canvas units; its width follows the aspect.
constexpr float kCanvasBoardHeight = 120.0f;

// A board in the world: the placement scales the advertisement as a whole, so the aspect lives one level down.
GameObject* WorldBoard(float aspect) {
    GameObject* board = GameObject::Create("HouseImmersiveAd");
    GameObject* frame = Primitive::Create(PrimitiveType::Quad, kFrameColour);
    frame->transform()->SetParent(board->transform(), false);
    frame->transform()->SetLocalScale(Vector3(aspect, 1, 1));
    GameObject* face = Primitive::Create(PrimitiveType::Quad, kFaceColour);
    // SetMaterial finds the part to paint by this name, so both kinds of board must give it to
    // their face.
    face->SetName(kFace);
    face->transform()->SetParent(frame->transform(), false);
    // Sits slightly off the frame's plane, since two quads in one plane would flicker.
    face->transform()->SetLocalPosition(Vector3(0, 0, -0.01f));
    face->transform()->SetLocalScale(Vector3(0.9f, 0.8f, 1));
    return board;
}

// A board on an interface canvas: a framed panel of the aspect, placed by the placement's rectangle.
GameObject* CanvasBoard(float aspect) {
    GameObject* board = GameObject::Create("HouseImmersiveAd");
    auto* rect = board->AddComponent<RectTransform>();
    // An aspect of 1.5 gives a panel 180 wide and 120 high.
    rect->SetSizeDelta(Vector2(kCanvasBoardHeight * aspect, kCanvasBoardHeight));
    board->AddComponent<Image>()->SetColor(kFrameColour);
    GameObject* face = GameObject::Create(kFace);
    auto* faceRect = face->AddComponent<RectTransform>();
    face->transform()->SetParent(board->transform(), false);
    faceRect->SetAnchorMin(Vector2(0.05f, 0.1f));
    faceRect->SetAnchorMax(Vector2(0.95f, 0.9f));
    // With no size of its own the face is exactly its anchor span: 90% of the frame's width and
    // 80% of its height, like the world board.
    faceRect->SetSizeDelta(Vector2(0, 0));
    face->AddComponent<Image>()->SetColor(kFaceColour);
    return board;
}
}  // namespace

void HouseImmersiveAdsSdk::Initialize(std::function<void()> done) {
    Record("Initialize");
    Later([done] { if (done) done(); });
}

void HouseImmersiveAdsSdk::Load(const std::shared_ptr<Loader>& loader) {
    Record("Load " + loader->request.adUnitId);
    _loaded.push_back(loader);
    std::weak_ptr<Loader> weak = loader;
    Later([weak] {
        auto l = weak.lock();
        if (!l) return;
        const AdRequest& r = l->request;
        // A ratio of 300 to 250 gives 1.2; a zero or negative side falls back to a square. The
        // cast keeps the division from truncating.
        float aspect = r.widthRatio > 0 && r.heightRatio > 0 ? static_cast<float>(r.widthRatio) / r.heightRatio : 1.0f;
        GameObject* board = r.kind == AdKind::CanvasDisplay ? CanvasBoard(aspect) : WorldBoard(aspect);
        board->SetActive(false);
        SetAd(*l, board);
        l->OnLoaded.Invoke(board);
    });
}

bool HouseImmersiveAdsSdk::Show(Loader& loader) {
    if (!ImmersiveAdsSdk::Show(loader)) return false;
    // The caller passes a plain reference, so the list from Load is searched for the owning
    // pointer, from which the delayed step can take a weak one.
    for (const auto& weak : _loaded)
        if (auto l = weak.lock(); l.get() == &loader) {
            std::weak_ptr<Loader> shown = l;
            Later([shown] {
                // Checked again after the second has passed: a loader no longer shown by then
                // reports no impression.
                if (auto s = shown.lock(); s && s->shown()) s->OnImpression.Invoke();
            }, 1.0f);
        }
    return true;
}

void HouseImmersiveAdsSdk::SetMaterial(Loader& loader, std::shared_ptr<Material> material) {
    ImmersiveAdsSdk::SetMaterial(loader, material);
    GameObject* ad = loader.ad();
    if (!ad || !material) return;
    // The creative is drawn on the face with the game's material; the frame keeps the house colours.
    for (MeshRenderer* r : ad->GetComponentsInChildren<MeshRenderer>(true))
        if (r->gameObject()->name() == kFace) r->SetMaterial(material);
    // A panel takes only the material's colour, not the material itself.
    for (Image* i : ad->GetComponentsInChildren<Image>(true))
        if (i->gameObject()->name() == kFace) i->SetColor(material->color());
}

void HouseImmersiveAdsSdk::Click(Loader& loader) {
    // The tap is recorded even when the loader is not shown; only the event depends on that.
    Record("Click " + loader.request.adUnitId);
    if (loader.shown()) loader.OnClicked.Invoke();
}

}  // namespace vb::hosted
