/*
 * Forwards the camera handlers' questions to a level portal and gives a neutral answer when the
 * reference is empty: points and rotations come back unchanged, directions are the world's, and
 * screen calls do nothing. Handlers can therefore call it without null checks, but they need
 * Exists to tell a neutral answer from a real one.
 */
#include "rendering/cameras/PortalCameraPortalView.h"

#include "engine/core/Transform.h"
#include "rendering/portals/Portal.h"

namespace Pellow {

PortalCameraPortalView::PortalCameraPortalView(Portal* portal) : _portal(portal) {}

// A portal without a partner maps nothing: the passage ends with it.
bool PortalCameraPortalView::Exists() const { return _portal && _portal->LinkedPortalComponent(); }
vb::Vector3 PortalCameraPortalView::Position() const { return _portal ? _portal->transform()->position() : vb::Vector3::zero(); }
vb::Vector3 PortalCameraPortalView::Right() const { return _portal ? _portal->transform()->right() : vb::Vector3::right(); }
vb::Vector3 PortalCameraPortalView::Forward() const {
    return _portal ? _portal->transform()->forward() : vb::Vector3::forward();
}
vb::Plane PortalCameraPortalView::Plane() const {
    return _portal ? _portal->Plane() : vb::Plane(vb::Vector3::forward(), vb::Vector3::zero());
}
int PortalCameraPortalView::SideOfPortal(const vb::Vector3& point) const {
    // The 0 matches neither side, so the spline handler's test for -1 fails and the camera is not
    // carried through.
    return _portal ? _portal->SideOfPortal(point) : 0;
}
vb::Vector3 PortalCameraPortalView::GetTeleportedPosition(const vb::Vector3& position) const {
    return _portal ? _portal->GetTeleportedPosition(position) : position;
}
vb::Quaternion PortalCameraPortalView::GetTeleportedRotation(const vb::Quaternion& rotation) const {
    return _portal ? _portal->GetTeleportedRotation(rotation) : rotation;
}
vb::Vector3 PortalCameraPortalView::PartnerTeleportedPosition(const vb::Vector3& position) const {
    // Uses the linked portal's mapping, which brings a pose from the exit side back to the entry
    // side. The partner is looked up on each call, and without one the position stays as given.
    Portal* partner = _portal ? _portal->LinkedPortalComponent() : nullptr;
    return partner ? partner->GetTeleportedPosition(position) : position;
}
vb::Quaternion PortalCameraPortalView::PartnerTeleportedRotation(const vb::Quaternion& rotation) const {
    Portal* partner = _portal ? _portal->LinkedPortalComponent() : nullptr;
    return partner ? partner->GetTeleportedRotation(rotation) : rotation;
}
void PortalCameraPortalView::ExpandPortalScreen(float size) {
    if (_portal) _portal->ExpandPortalScreen(size);
}
void PortalCameraPortalView::ResetPortalScreen() {
    if (_portal) _portal->ResetPortalScreen();
}
PortalsConfig::PortalCameraType PortalCameraPortalView::CameraTypeOverride() const {
    return _portal ? _portal->CameraTypeOverride() : PortalsConfig::PortalCameraType::None;
}

}  // namespace Pellow
