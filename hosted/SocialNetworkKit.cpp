/*
 * Keeps the set kit by plain pointer without owning it: call SetInstance(nullptr) before
 * destroying that kit.
 */
#include "hosted/SocialNetworkKit.h"

#include "hosted/OfflineSocialNetworkKit.h"

namespace vb::hosted {

namespace {
SocialNetworkKit*& Current() {
    // Function-local, so SetInstance works even during another file's static initialisation.
    static SocialNetworkKit* current = nullptr;
    return current;
}
}  // namespace

SocialNetworkKit& SocialNetworkKit::Instance() {
    static OfflineSocialNetworkKit offline;
    return Current() ? *Current() : offline;
}

void SocialNetworkKit::SetInstance(SocialNetworkKit* kit) { Current() = kit; }

}  // namespace vb::hosted
