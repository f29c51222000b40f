#pragma once
#include "economy/shop/StoreCard.h"

namespace Pellow {

// A card of the poses tab (the flip motion): previews the pose's picture; the pose itself takes effect
// when the character is next equipped. SelectImg outlines the card of the stored pose.
class ItemPos : public StoreCard {
public:
    StoreTab Tab() const override { return StoreTab::Poses; }
    void Serialize(vb::FieldIO& io) override;

    vb::Ref<vb::GameObject> SelectImg;

protected:
    void Preview() override;
};

}  // namespace Pellow
