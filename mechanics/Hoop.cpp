/*
 * Builds a hoop's net, ties its collision to one ball and draws it as lines. Awake shapes a cloth
 * that is still empty, SetBasketball replaces the cloth's sphere list, and LateUpdate copies the
 * particle positions into a line mesh when their version has changed. That mesh is made on the
 * first LateUpdate that finds a mesh filter.
 */
#include "mechanics/Hoop.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Cloth.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "mechanics/BasketballProp.h"

namespace Pellow {

VB_COMPONENT(Hoop);

void Hoop::Serialize(vb::FieldIO& io) {
    io("_cloth", _cloth);
    io("_netTopRadius", _netTopRadius);
    io("_netBottomRadius", _netBottomRadius);
    io("_netHeight", _netHeight);
    io("_netAround", _netAround);
    io("_netRings", _netRings);
}

void Hoop::Awake() {
    vb::Cloth* cloth = _cloth.get();
    // A cloth that already has vertices keeps them, and fewer than three particles around or two
    // rings cannot make a tube.
    if (cloth && cloth->worldVertices().empty() && _netAround >= 3 && _netRings >= 2)
        cloth->BuildTube(_netTopRadius, _netBottomRadius, _netHeight, _netAround, _netRings);
}

void Hoop::SetBasketball(BasketballProp* basketball) {
    vb::Cloth* cloth = _cloth.get();
    if (!cloth) return;
    // Clearing first drops the previous ball; a null ball then leaves one pair whose first sphere
    // is null.
    cloth->sphereColliders.clear();
    vb::ClothSphereColliderPair pair;
    pair.first = basketball ? basketball->SphereCollider() : nullptr;
    cloth->sphereColliders.push_back(pair);
}

void Hoop::LateUpdate() {
    vb::Cloth* cloth = _cloth.get();
    if (!cloth) return;
    auto* filter = cloth->gameObject()->GetComponent<vb::MeshFilter>();
    if (!filter) return;
    if (!_lines) {
        _lines = std::make_shared<vb::Mesh>();
        std::vector<int> indices;
        // The edges are read only once, so later updates rely on the cloth keeping the same vertex
        // order and refresh positions alone.
        for (auto& e : cloth->edges()) {
            indices.push_back(e.first);
            indices.push_back(e.second);
        }
        _lines->SetVertices(cloth->vertices());
        _lines->SetIndices(std::move(indices), vb::MeshTopology::Lines);
        filter->SetMesh(_lines);
    } else if (cloth->particleVersion() == _drawnNetVersion) {
        return;  // a resting net: nothing to redraw
    }
    _drawnNetVersion = cloth->particleVersion();
    _lines->SetVertices(cloth->vertices());
    _lines->RecalculateBounds();
}

}  // namespace Pellow
