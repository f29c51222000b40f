/*
 * Decides whether developer tools may run: the developer flag wins outright, otherwise a debug
 * build counts unless a process-wide switch simulates release.
 */
#include "engine/debug/DeveloperTools.h"

#include "engine/core/Application.h"

namespace vb {

namespace {
bool& SimulatedRelease() {
    static bool release = false;
    return release;
}
}  // namespace

bool DeveloperTools::Allowed() {
    if (Application::isDeveloper()) return true;
    return Application::isDebugBuild() && !SimulatedRelease();
}

void DeveloperTools::SimulateReleaseBuild(bool release) { SimulatedRelease() = release; }

}  // namespace vb
