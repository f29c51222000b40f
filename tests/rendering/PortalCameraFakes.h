#pragma once
#include <memory>

#include "character/MechanicHandoffs.h"
#include "engine/math/Quaternion.h"
#include "rendering/cameras/IPortalCameraPortal.h"
#include "rendering/cameras/IPortalCameraSubject.h"
#include "tests/rendering/CameraFakes.h"

namespace Pellow::test {

// One end of a pair facing +z with identity rotation at `position`; a point goes through it onto its
// partner turned half a turn about up (front in, front out), so x - a.x -> b.x - (x - a.x), z -> -z.
struct CameraPortal : IPortalPassage {
    vb::Vector3 position{0, 0, 0};
    CameraPortal* partner = nullptr;
    PortalsConfig::PortalCameraType cameraType = PortalsConfig::PortalCameraType::None;
    bool exists = true;
    int expands = 0, resets = 0;
    float lastExpand = -1;

    LevelTarget* GetLevelTarget() const override { return nullptr; }
    IPortalPassage* LinkedPortal() const override { return partner; }
    vb::Plane PortalPlane() const override { return vb::Plane(vb::Vector3::forward(), position); }
    bool IsInsideWormhole() const override { return false; }
    IWormholeEntry* Wormhole() const override { return nullptr; }

    vb::Vector3 Through(const vb::Vector3& p) const {
        vb::Vector3 local = p - position;
        return partner->position + vb::Vector3(-local.x, local.y, -local.z);
    }
    static vb::Quaternion Turn(const vb::Quaternion& q) { return vb::Quaternion::AngleAxis(180, vb::Vector3::up()) * q; }
};

// A figure whose passage the test sets directly.
struct FakePortalSubject : FakeSubject, IPortalCameraSubject {
    PortalPassageState passage;
    PortalPassageState PortalPassage() const override { return passage; }
};

// How the handlers see a fake portal.
struct CameraPortalView : IPortalCameraPortal {
    CameraPortal* portal;
    explicit CameraPortalView(CameraPortal* p) : portal(p) {}
    bool Exists() const override { return portal->exists; }
    vb::Vector3 Position() const override { return portal->position; }
    vb::Vector3 Right() const override { return vb::Vector3::right(); }
    vb::Vector3 Forward() const override { return vb::Vector3::forward(); }
    vb::Plane Plane() const override { return portal->PortalPlane(); }
    int SideOfPortal(const vb::Vector3& p) const override {
        float d = p.z - portal->position.z;
        return d > 0 ? 1 : (d < 0 ? -1 : 0);
    }
    vb::Vector3 GetTeleportedPosition(const vb::Vector3& p) const override { return portal->Through(p); }
    vb::Quaternion GetTeleportedRotation(const vb::Quaternion& q) const override { return CameraPortal::Turn(q); }
    vb::Vector3 PartnerTeleportedPosition(const vb::Vector3& p) const override { return portal->partner->Through(p); }
    vb::Quaternion PartnerTeleportedRotation(const vb::Quaternion& q) const override { return CameraPortal::Turn(q); }
    void ExpandPortalScreen(float size) override {
        ++portal->expands;
        portal->lastExpand = size;
    }
    void ResetPortalScreen() override { ++portal->resets; }
    PortalsConfig::PortalCameraType CameraTypeOverride() const override { return portal->cameraType; }
};

// A pair: A at the origin, B at (100, 0, 0); the handlers view fakes while it lives.
struct CameraPortalPair {
    CameraPortal a, b;
    CameraPortalPair() {
        b.position = {100, 0, 0};
        a.partner = &b;
        b.partner = &a;
        IPortalCameraPortal::SetFactory([](IPortalPassage* p) -> std::unique_ptr<IPortalCameraPortal> {
            auto* fake = dynamic_cast<CameraPortal*>(p);
            return fake ? std::make_unique<CameraPortalView>(fake) : nullptr;
        });
    }
    ~CameraPortalPair() { IPortalCameraPortal::SetFactory(nullptr); }
};

}  // namespace Pellow::test
