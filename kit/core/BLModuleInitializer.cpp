#include "kit/core/BLModuleInitializer.h"

namespace Brightloop {

void BLModuleInitializer::AddModule(BLModule* module) {
    if (!module) return;
    _blModules.emplace_back(module);
    module->SetManualInit();
}

void BLModuleInitializer::ForceInit() {
    // Copied: a hook may add or clear modules while the list is walked.
    std::vector<BLModuleRef> modules = _blModules;
    for (const BLModuleRef& ref : modules)
        if (BLModule* m = ref.get()) {
            m->UnlockManualInit();
            m->CreationHook();
        }
    for (const BLModuleRef& ref : modules)
        if (BLModule* m = ref.get()) m->FirstFrameHook();
    for (const BLModuleRef& ref : modules)
        if (BLModule* m = ref.get()) m->Initialize();
}

void BLModuleInitializer::Clear() { _blModules.clear(); }

}  // namespace Brightloop
