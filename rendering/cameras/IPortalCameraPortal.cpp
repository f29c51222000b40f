#include "rendering/cameras/IPortalCameraPortal.h"

#include <cmath>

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
    if (CurrentFactory()) return CurrentFactory()(portal);
    return nullptr;
}

void IPortalCameraPortal::SetFactory(Factory factory) { CurrentFactory() = std::move(factory); }

}  // namespace Pellow
