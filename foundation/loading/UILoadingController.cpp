/*
 * Brings the start-up interface scenes in one at a time, lifts their screens out and drops the
 * emptied scenes. LoadScenes awaits LoadViewModel for each name; that routine waits for the load,
 * takes the first root with a Canvas, pushes the view models it finds there onto UIService's view
 * stack, then unloads the scene. Two counters carry the outcome: the finished one feeds the
 * progress share, the loaded one tells whether all scenes came in. UIService must have its view
 * stack before the first push, or the routine throws.
 */
#include "foundation/loading/UILoadingController.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "foundation/services/Service.h"
#include "ui/UIService.h"
#include "ui/ViewModel.h"

namespace Pellow {

VB_COMPONENT(UILoadingController);

using ServiceLocator::Service;

vb::Routine UILoadingController::LoadScenes() {
    for (const char* scene : cStartUpScenes) co_await LoadViewModel(scene);
}

vb::Routine UILoadingController::LoadViewModel(std::string sceneName) {
    vb::Log::Info("Loading UI scene '" + sceneName + "'");
    // The count before the load is the index a newly appended scene gets: with 1 scene open, the
    // new one is expected at index 1.
    int sceneIndex = vb::SceneManager::sceneCount();
    if (!vb::SceneManager::CanLoad(sceneName)) {
        vb::Log::Error("No scene with the name '" + sceneName +
                       "' exists, have you added it to the build settings?");
        // A missing scene counts as finished but not as loaded. With one of three missing,
        // progress still reaches 3/3 while IsUIScenesLoaded stays false (2 of 3).
        ++_uiScenesFinished;
        co_return;
    }
    auto load = vb::SceneManager::LoadSceneAsync(sceneName);
    while (load && !load->isDone()) co_await vb::WaitForNextFrame();

    vb::Scene* scene = vb::SceneManager::GetSceneAt(sceneIndex);
    // Another scene may have taken the expected index during the wait, so the name is checked and
    // used as the fallback.
    if (!scene || scene->name() != sceneName) scene = vb::SceneManager::GetSceneByName(sceneName);
    vb::Canvas* canvas = nullptr;
    if (scene)
        for (vb::GameObject* root : scene->GetRootGameObjects())
            if ((canvas = root->GetComponent<vb::Canvas>())) break;

    if (!canvas) {
        vb::Log::Error("No canvas found in scene " + sceneName);
    } else {
        // Gathered before any push, because a push moves a screen out of the canvas and would
        // shift the child indices under this loop.
        std::vector<ViewModel*> viewModels;
        vb::GameObject* canvasObject = canvas->gameObject();
        for (int i = 0; i < canvasObject->childCount(); ++i)
            if (auto* vm = canvasObject->child(i)->GetComponent<ViewModel>()) {
                viewModels.push_back(vm);
                // A screen built inside another (the rating prompt inside level-complete) is a screen of
                // the stack too: other screens find it there by type.
                for (ViewModel* inner : vm->gameObject()->GetComponentsInChildren<ViewModel>(true))
                    if (inner != vm) viewModels.push_back(inner);
            }
        for (ViewModel* vm : viewModels) {
            vb::Log::Info("viewmodel '" + vm->gameObject()->name() + "'");
            auto* ui = Service<UIService>::Get();
            vm->gameObject()->SetActive(false);
            if (!ui || !ui->ViewStack())
                throw std::runtime_error("No interface service with a view stack to take viewmodel '" +
                                         vm->gameObject()->name() + "'");
            ui->ViewStack()->PushViewModel(vm);
        }
    }

    // Comes after the pushes, since whatever is still in the scene goes away with it. A scene
    // without a canvas gets here too and counts as loaded.
    auto unload = vb::SceneManager::UnloadSceneAsync(sceneName);
    while (unload && !unload->isDone()) co_await vb::WaitForNextFrame();
    ++_uiScenesLoaded;
    ++_uiScenesFinished;
}

float UILoadingController::UISceneProgress() const {
    // The counters are never reset, so a second LoadScenes run would give 6/3; the cap keeps the
    // share at 1.
    return std::min(1.0f, static_cast<float>(_uiScenesFinished) / static_cast<float>(cStartUpScenes.size()));
}

bool UILoadingController::IsUIScenesLoaded() const {
    return _uiScenesLoaded >= static_cast<int>(cStartUpScenes.size());
}

}  // namespace Pellow
