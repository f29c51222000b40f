/*
 * Plays the part of an in-world advert network by sending a placement's events in a fixed order:
 * registered, board built, active, activated, then paid.
 */
#include "hosted/HouseAdvertySdk.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Primitive.h"

namespace vb::hosted {

void HouseAdvertySdk::EnablePlacement(const std::shared_ptr<Placement>& placement) {
    Record("EnablePlacement " + placement->name);
    // The delayed steps hold the placement weakly, so one released in the meantime is dropped
    // without events.
    std::weak_ptr<Placement> weak = placement;
    Later([this, weak] {
        auto p = weak.lock();
        if (!p) return;
        p->OnRegistered.Invoke();
        if (GameObject* host = p->host.get()) {
            GameObject* board = Primitive::Create(PrimitiveType::Quad, Color(0.2f, 0.75f, 0.95f, 1.0f));
            board->SetName("HouseAdvertyBoard");
            board->transform()->SetParent(host->transform(), false);
            GameObject* face = Primitive::Create(PrimitiveType::Quad, Color(0.12f, 0.17f, 0.33f, 1.0f));
            face->transform()->SetParent(board->transform(), false);
            // The small step along z keeps the face off the plane of the board behind it.
            face->transform()->SetLocalPosition(Vector3(0, 0, -0.01f));
            face->transform()->SetLocalScale(Vector3(0.9f, 0.8f, 1));
        }
        SetActive(*p, true);
        p->OnActivated.Invoke();
        Later([this, weak] {
            // A placement deactivated within the second earns nothing.
            if (auto q = weak.lock(); q && q->active()) OnAdPaid.Invoke(kPrice);
        }, 1.0f);
    });
}

}  // namespace vb::hosted
