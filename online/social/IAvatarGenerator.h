#pragma once
#include <functional>
#include <memory>

namespace vb {
class Texture2D;
}

namespace Pellow {

class PellowProfile;

// What renders a player's portrait: queued requests, each answered once with a new picture.
class IAvatarGenerator {
public:
    using OnRenderComplete = std::function<void(std::shared_ptr<vb::Texture2D>)>;
    virtual ~IAvatarGenerator() = default;
    virtual void AddToRenderQueue(std::shared_ptr<PellowProfile> profile, OnRenderComplete onRenderComplete) = 0;
};

}  // namespace Pellow
