/*
 * Starts a routine that waits out the delay and then loads a scene by build index in Single mode,
 * replacing the open scenes.
 */
#include "gameflow/developer/Test.h"

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/debug/DeveloperTools.h"

namespace Pellow {

VB_COMPONENT(Test);

void Test::Start() {
    if (!vb::DeveloperTools::Allowed()) return;
    vb::StartRoutine(this, LoadLater());
}

vb::Routine Test::LoadLater() {
    co_await vb::WaitForSeconds(cDelaySeconds);
    vb::SceneManager::LoadSceneAsync(1, vb::LoadSceneMode::Single);
}

}  // namespace Pellow
