/*
 * Gives the camera handlers their view of a passage, asking a replaceable factory first and
 * otherwise wrapping the passage if it is a Portal.
 */
#include "rendering/cameras/IPortalCameraPortal.h"

#include <cmath>

#include "rendering/cameras/PortalCameraPortalView.h"
#include "rendering/portals/Portal.h"

namespace Pellow {

namespace {
IPortalCameraPortal::Factory& CurrentFactory() {
    static IPortalCameraPortal::Factory factory;
    return factory;
}
}  // namespace

float IPortalCameraPortal::DistanceToPlane(const vb::Vector3& point) const {
    return std::fabs(Plane().GetDistanceToPoint(point));
}

std::unique_ptr<IPortalCameraPortal> IPortalCameraPortal::For(IPortalPassage* portal) {
    if (!portal) return nullptr;
    // An installed factory decides alone: even a null result from it is returned, without trying
    // the Portal view.
    if (CurrentFactory()) return CurrentFactory()(portal);
    if (auto* levelPortal = dynamic_cast<Portal*>(portal)) return std::make_unique<PortalCameraPortalView>(levelPortal);
    return nullptr;
}

void IPortalCameraPortal::SetFactory(Factory factory) { CurrentFactory() = std::move(factory); }

}  // namespace Pellow
