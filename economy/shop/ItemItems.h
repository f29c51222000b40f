#pragma once
#include "economy/shop/StoreCard.h"

namespace Pellow {

// A card of the items tab: previews a worn item on the figure's outfit. No item is owned by default.
class ItemItems : public StoreCard {
public:
    StoreTab Tab() const override { return StoreTab::Items; }

protected:
    void Preview() override;
};

}  // namespace Pellow
