/*
 * Keeps one provider function in a function-local static; Active calls it anew each time and
 * returns null while none is set.
 */
#include "rendering/cameras/ICameraLevel.h"

namespace Pellow {

namespace {
std::function<ICameraLevel*()>& Provider() {
    static std::function<ICameraLevel*()> provider;
    return provider;
}
}  // namespace

ICameraLevel* ICameraLevel::Active() { return Provider() ? Provider()() : nullptr; }

void ICameraLevel::SetProvider(std::function<ICameraLevel*()> provider) { Provider() = std::move(provider); }

}  // namespace Pellow
