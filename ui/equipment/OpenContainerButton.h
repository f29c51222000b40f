#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Text;
}

namespace Pellow {

class CatalogContainerConfig;
class InventoryItem;

// One owned container of the container list: its icon and count; pressing it opens the container.
class OpenContainerButton : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    // An item that is not a container is refused with an error.
    void Init(InventoryItem* item);
    void OnPressed();

    InventoryItem* Item() const { return _inventoryItem; }
    vb::Text* CountText() const { return _countText.get(); }
    vb::Text* Icon() const { return _icon.get(); }

private:
    vb::Ref<vb::Text> _icon;
    vb::Ref<vb::Text> _countText;
    InventoryItem* _inventoryItem = nullptr;
    CatalogContainerConfig* _containerConfig = nullptr;
};

}  // namespace Pellow
