/*
 * Puts a configuration's module tree into its fixed order and blanks parameter values, both by
 * recursion that changes the vectors in place.
 */
#include "kit/core/buildtools/BLDBGameConfig.h"

#include <algorithm>

namespace Brightloop {

namespace {
// The id is tested first, so the core module ranks last even when it is marked mandatory.
int Rank(const BLDBModuleSettings& m) {
    if (m.id == BLDBGameConfig::LastModuleId) return 2;
    return m.is_mandatory ? 0 : 1;
}
void SortRecursive(std::vector<BLDBModuleSettings>& list) {
    for (auto& m : list) SortRecursive(m.submodules);
    // Stable, so modules of equal rank keep their order.
    std::stable_sort(list.begin(), list.end(), BLDBGameConfig::CompareModules);
}
void Clear(std::vector<BLDBModuleSettings>& list) {
    for (auto& m : list) {
        for (auto& p : m.parameters) p.value.clear();
        Clear(m.submodules);
    }
}
}  // namespace

bool BLDBGameConfig::CompareModules(const BLDBModuleSettings& a, const BLDBModuleSettings& b) { return Rank(a) < Rank(b); }

void BLDBGameConfig::SortModules() { SortRecursive(modules); }

void BLDBGameConfig::RemoveParameterValues() { Clear(modules); }

}  // namespace Brightloop
