#pragma once
#include <memory>

#include "online/social/IAvatarGenerator.h"

namespace Pellow {

class PellowProfile;

// One portrait asked for: whose, and who gets the picture.
struct AvatarQueueItem {
    std::shared_ptr<::Pellow::PellowProfile> PellowProfile;
    IAvatarGenerator::OnRenderComplete OnRenderComplete;
};

}  // namespace Pellow
