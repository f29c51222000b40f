#pragma once
#include "economy/shop/StoreCard.h"

namespace Pellow {

// A card of the characters tab: previews the character on the figure (re-equipped at once and put back
// at the level's start); once owned its price label reads "Bought".
class ItemCharecter : public StoreCard {
public:
    StoreTab Tab() const override { return StoreTab::Characters; }
    void UnlockItem() override;

protected:
    void Preview() override;
};

}  // namespace Pellow
