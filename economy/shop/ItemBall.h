#pragma once
#include "economy/shop/StoreCard.h"

namespace Pellow {

// A card of the balls tab: previews the ball in the figure's hands.
class ItemBall : public StoreCard {
public:
    StoreTab Tab() const override { return StoreTab::Balls; }

protected:
    void Preview() override;
};

}  // namespace Pellow
