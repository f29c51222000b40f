#pragma once
#include <string>

namespace Pellow {

class CatalogBaseConfig;

// Where the inventory looks catalogue items up: the economy service of the game.
class IItemConfigSource {
public:
    virtual ~IItemConfigSource() = default;
    // The item's configuration, or nothing (logged by the source).
    virtual CatalogBaseConfig* GetItemConfig(const std::string& id) = 0;
    // True once the backend catalogue has been fetched and applied; false for an offline run.
    virtual bool FetchedRemoteItems() const = 0;
};

}  // namespace Pellow
