/*
 * Draws the portals from the pre-cull event of the camera on the same object. OnEnable subscribes
 * and OnDisable unsubscribes; in between, each event for that camera runs RenderPortals, which
 * collects the portals afresh and takes them through three passes.
 */
#include "rendering/portals/PortalRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/services/Service.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "rendering/portals/Portal.h"

namespace Pellow {

VB_COMPONENT(PortalRenderer);

void PortalRenderer::Start() {
    if (!_levelController) _levelController = ServiceLocator::Service<LevelController>::Get();
}

void PortalRenderer::OnEnable() {
    // A nonzero handle means already subscribed; a second subscription would run the passes twice
    // per cull.
    if (_preCull) return;
    _preCull = vb::Camera::onPreCull.Add([self = vb::Ref<PortalRenderer>(this)](vb::Camera* camera) {
        PortalRenderer* renderer = self.get();
        if (!renderer || !renderer->isActiveAndEnabled() || !camera) return;
        // The event is shared between cameras, so without this test another camera's cull would
        // start the passes too.
        if (camera->gameObject() != renderer->gameObject()) return;
        renderer->RenderPortals();
    });
}

void PortalRenderer::OnDisable() {
    if (_preCull) vb::Camera::onPreCull.Remove(_preCull);
    // Zeroed so that the further call from OnDestroy removes nothing.
    _preCull = 0;
}

void PortalRenderer::OnDestroy() { OnDisable(); }

void PortalRenderer::SetPortals(std::vector<Portal*> portals) {
    _portals.clear();
    for (Portal* p : portals) _portals.emplace_back(p);
}

std::vector<Portal*> PortalRenderer::Portals() const {
    std::vector<Portal*> out;
    // A known controller decides alone: with no active level the list is empty, and the portals
    // given to SetPortals are not used instead.
    if (LevelController* levels = _levelController.get()) {
        if (Level* level = levels->ActiveLevel())
            for (auto& p : level->LevelPortals())
                if (Portal* portal = p.get()) out.push_back(portal);
        return out;
    }
    for (auto& p : _portals)
        if (Portal* portal = p.get()) out.push_back(portal);
    return out;
}

void PortalRenderer::RenderPortals() {
    std::vector<vb::Ref<Portal>> active;
    for (Portal* p : Portals())
        if (p->gameObject()->activeInHierarchy()) active.emplace_back(p);
    if (active.empty() || vb::StoredSettings::HasKey(cSceneViewPortalsKey)) return;
    // Each pass finishes for the whole list before the next begins. The references are tested
    // again every time, as a portal may go away between passes.
    for (auto& p : active)
        if (p) p->PrePortalRender();
    for (auto& p : active)
        if (p) p->Render();
    for (auto& p : active)
        if (p) p->PostPortalRender();
}

}  // namespace Pellow
