/*
 * Answers immersive advert calls with a placeholder built from two quads. Load builds it hidden
 * and hands it to the loader, Show lets the base class decide and then schedules the impression,
 * and Click reports only while the loader is shown.
 */
#include "hosted/HouseImmersiveAdsSdk.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Primitive.h"

namespace vb::hosted {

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
        // A ratio of 16 to 9 gives a frame about 1.78 wide and 1 high; a zero or negative part
        // falls back to a square.
        float aspect = r.widthRatio > 0 && r.heightRatio > 0 ? static_cast<float>(r.widthRatio) / r.heightRatio : 1.0f;
        // The placement scales the advertisement as a whole: the aspect lives one level down.
        GameObject* board = GameObject::Create("HouseImmersiveAd");
        GameObject* frame = Primitive::Create(PrimitiveType::Quad, Color(1.0f, 0.78f, 0.2f, 1.0f));
        frame->transform()->SetParent(board->transform(), false);
        frame->transform()->SetLocalScale(Vector3(aspect, 1, 1));
        GameObject* face = Primitive::Create(PrimitiveType::Quad, Color(0.12f, 0.17f, 0.33f, 1.0f));
        face->transform()->SetParent(frame->transform(), false);
        face->transform()->SetLocalPosition(Vector3(0, 0, -0.01f));
        face->transform()->SetLocalScale(Vector3(0.9f, 0.8f, 1));
        board->SetActive(false);
        SetAd(*l, board);
        l->OnLoaded.Invoke(board);
    });
}

bool HouseImmersiveAdsSdk::Show(Loader& loader) {
    if (!ImmersiveAdsSdk::Show(loader)) return false;
    // Show receives a plain reference, so the list from Load is searched for the shared owner,
    // from which the delayed impression can take a weak pointer.
    for (const auto& weak : _loaded)
        if (auto l = weak.lock(); l.get() == &loader) {
            std::weak_ptr<Loader> shown = l;
            Later([shown] {
                if (auto s = shown.lock(); s && s->shown()) s->OnImpression.Invoke();
            }, 1.0f);
        }
    return true;
}

void HouseImmersiveAdsSdk::Click(Loader& loader) {
    Record("Click " + loader.request.adUnitId);
    if (loader.shown()) loader.OnClicked.Invoke();
}

}  // namespace vb::hosted
