#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "kit/core/BLModule.h"

namespace Brightloop {

// Starts a chosen set of modules by hand, in the order they were added: each is put on manual
// initialisation when it is added (its creation and first-frame hooks and Initialize then wait), and
// ForceInit runs what waited. Nothing in this game starts its modules this way; the kit offers it.
class BLModuleInitializer {
public:
    // Appends the module and switches it to manual initialisation.
    void AddModule(BLModule* module);
    // For every module in order: unlock and run its creation hook; then every first-frame hook; then
    // every Initialize. Modules destroyed since they were added are passed over.
    void ForceInit();
    // Forgets the modules (they stay as they are).
    void Clear();

    size_t count() const { return _blModules.size(); }

private:
    std::vector<BLModuleRef> _blModules;
};

}  // namespace Brightloop
