#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/inventory/InventoryItem.h"
#include "foundation/inventory/IItemConfigSource.h"

namespace Pellow {

// Items by id in the order they were added, with stable addresses.
class InventoryMap {
public:
    InventoryItem* Find(const std::string& id) const {
        for (const auto& item : _items)
            if (item->ID() == id) return item.get();
        return nullptr;
    }
    void Put(std::unique_ptr<InventoryItem> item) {
        for (auto& existing : _items)
            if (existing->ID() == item->ID()) {
                existing = std::move(item);
                return;
            }
        _items.push_back(std::move(item));
    }
    void Remove(const std::string& id) {
        std::erase_if(_items, [&](const auto& item) { return item->ID() == id; });
    }
    std::vector<InventoryItem*> All() const {
        std::vector<InventoryItem*> out;
        for (const auto& item : _items) out.push_back(item.get());
        return out;
    }
    void Clear() { _items.clear(); }
    // Adds uses to an owned item, or adds the item from its catalogue entry (nothing without one).
    void GrantLocally(const std::string& id, int amount, IItemConfigSource& economy);

private:
    std::vector<std::unique_ptr<InventoryItem>> _items;
};

}  // namespace Pellow
