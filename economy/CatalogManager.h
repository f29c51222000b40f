#pragma once
#include <functional>

#include "foundation/errors/PellowError.h"

namespace Pellow {

// Fetches the backend's catalogue (the default catalogue version). The local economy configuration
// stays the catalogue the game reads; the fetch only tells the sequence that the backend answered.
class CatalogManager {
public:
    void FetchCatalog(std::function<void()> onSuccess, std::function<void(const PellowError&)> onFailure);
};

}  // namespace Pellow
