#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace velbrook::server {

// The catalogue of items the server grants: each item's class, what it upgrades to, its uses and
// the currencies a container holds. Read once from a folder of catalogue files (JSON, "ItemId").
class Catalog {
public:
    struct Item {
        std::string ItemId;
        std::string ItemClass;
        std::string UpgradesTo;
        std::optional<int64_t> Uses;
        std::map<std::string, int64_t> Currencies;
        bool IsContainer = false;
    };
    // Throws when a file of the folder is not JSON.
    explicit Catalog(const std::string& dir);
    const Item* Find(const std::string& itemId) const;

private:
    std::map<std::string, Item> _items;
};

}  // namespace velbrook::server
