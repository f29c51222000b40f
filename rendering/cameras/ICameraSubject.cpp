/*
 * Keeps the provider in a function-local static; Current asks it on each call, so callers get
 * whatever figure it names then.
 */
#include "rendering/cameras/ICameraSubject.h"

namespace Pellow {

namespace {
std::function<ICameraSubject*()>& Provider() {
    static std::function<ICameraSubject*()> provider;
    return provider;
}
}  // namespace

ICameraSubject* ICameraSubject::Current() { return Provider() ? Provider()() : nullptr; }

void ICameraSubject::SetProvider(std::function<ICameraSubject*()> provider) { Provider() = std::move(provider); }

}  // namespace Pellow
