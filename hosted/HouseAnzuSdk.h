#pragma once
#include "hosted/AnzuSdk.h"

namespace vb::hosted {

// The house network's streamed textures: ready on the next frame; every channel starts playing on the
// next frame and reports its impression a second later.
class HouseAnzuSdk : public AnzuSdk {
public:
    void Install() { SetInstance(this); }
    void Start() override;
    void ChannelAdded(AnzuAd* ad) override;
};

}  // namespace vb::hosted
