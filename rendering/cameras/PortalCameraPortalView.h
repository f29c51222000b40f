/*
 * Lets portal camera handlers work against an interface while a real portal answers behind it; the
 * view holds a reference and adds no state of its own.
 */
#pragma once
#include "engine/core/Ref.h"
#include "rendering/cameras/IPortalCameraPortal.h"

namespace Pellow {

class Portal;

// A level's portal as the portal camera handlers see it.
class PortalCameraPortalView : public IPortalCameraPortal {
public:
    explicit PortalCameraPortalView(Portal* portal);

    bool Exists() const override;
    vb::Vector3 Position() const override;
    vb::Vector3 Right() const override;
    vb::Vector3 Forward() const override;
    vb::Plane Plane() const override;
    int SideOfPortal(const vb::Vector3& point) const override;
    vb::Vector3 GetTeleportedPosition(const vb::Vector3& position) const override;
    vb::Quaternion GetTeleportedRotation(const vb::Quaternion& rotation) const override;
    vb::Vector3 PartnerTeleportedPosition(const vb::Vector3& position) const override;
    vb::Quaternion PartnerTeleportedRotation(const vb::Quaternion& rotation) const override;
    void ExpandPortalScreen(float size) override;
    void ResetPortalScreen() override;
    PortalsConfig::PortalCameraType CameraTypeOverride() const override;

private:
    // Can become empty during a passage when the portal goes with its level, so the methods test
    // it before use and nothing should keep the raw pointer.
    vb::Ref<Portal> _portal;
};

}  // namespace Pellow
