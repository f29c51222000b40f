#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class Portal;

// A proxy whose graphics object mirrors the proxy's own pose through a portal, every frame.
class PortalTeleportTestObject : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Update() override;
    Portal* GetPortal() const { return _portal.get(); }
    void SetPortal(Portal* portal) { _portal = portal; }
    void SetGraphicsObject(vb::GameObject* graphics) { _graphicsObject = graphics; }
    vb::GameObject* GraphicsObject() const { return _graphicsObject.get(); }

private:
    vb::Ref<Portal> _portal;
    vb::Ref<vb::GameObject> _graphicsObject;
};

}  // namespace Pellow
