#pragma once
#include "hosted/ImmersiveAdsSdk.h"

namespace vb::hosted {

// The house network's immersive advertisements: every load gives a placeholder board of the requested
// aspect ratio in the house colours (a quad in the world, or a panel on an interface canvas), which
// reports its impression a second after it shows. A given material paints the board's face.
class HouseImmersiveAdsSdk : public ImmersiveAdsSdk {
public:
    void Install() { SetInstance(this); }
    bool IsSupported() const override { return true; }
    void Initialize(std::function<void()> done) override;
    void Load(const std::shared_ptr<Loader>& loader) override;
    bool Show(Loader& loader) override;
    void SetMaterial(Loader& loader, std::shared_ptr<Material> material) override;
    // What a player's tap on the board does.
    void Click(Loader& loader);

private:
    std::vector<std::weak_ptr<Loader>> _loaded;
};

}  // namespace vb::hosted
