/*
 * Puts the loader beside the module when it wakes, then at initialisation hands it the main
 * camera, if there is one, has it start the SDK and reports success without waiting for an answer
 * from the SDK.
 */
#include "kit/ingameads/BLAdverty.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace Brightloop {

VB_COMPONENT(BLAdverty);
VB_ASSET(BLAdvertySettings);

BLAdverty* BLAdverty::Existing() {
    // The search runs first so that Instance() is reached only when a module is already there.
    if (vb::GameObject::FindObjectsOfType<BLAdverty>().empty()) return nullptr;
    return Instance();
}

void BLAdverty::OnAwake() {
    advertyLoader = gameObject()->GetComponent<BLAdvertyLoader>();
    if (!advertyLoader) advertyLoader = gameObject()->AddComponent<BLAdvertyLoader>();
}

void BLAdverty::SetCamera(vb::Camera* camera) {
    if (BLAdvertyLoader* loader = advertyLoader.get()) loader->SetCamera(camera);
}

void BLAdverty::InitializeModule() {
    if (vb::Camera* main = vb::Camera::main()) SetCamera(main);
    if (BLAdvertyLoader* loader = advertyLoader.get()) loader->StartAdverty();
    InitializationComplete(true);
}

}  // namespace Brightloop
