/*
 * Sets up a shared base for tests of the settings screens: services first, then the screens of the
 * settings scene, hidden and on the root stack, with pointers to the parts tests use most. Derived
 * fixtures call this SetUp first and can then add further scenes through StackScreensOf.
 */
#pragma once
#include "economy/EconomyService.h"
#include "engine/core/SceneManager.h"
#include "engine/input/DesktopHaptics.h"
#include "engine/input/Haptics.h"
#include "foundation/audio/SoundController.h"
#include "foundation/audio/VibrationController.h"
#include "foundation/services/Service.h"
#include "foundation/storage/DataStore.h"
#include "online/backend/FacebookManager.h"
#include "online/backend/NetworkService.h"
#include "rendering/GraphicsController.h"
#include "tests/ui/FakeGameBackend.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/screens/SettingsViewModel.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow::test {

// The settings scene's screens in the stack (the settings screen and its popups), with the services
// they call: sound, vibration and its stored switch, the network, the social-network sign-in, the
// graphics controller, and a fake backend.
class MenuScreensFixture : public ScreenFixture {
protected:
    // The order matters: the services exist before the scene's screens load, and the settings
    // screen can be looked up only once it is on the stack. Haptic calls made up to that point are
    // cleared last, so Ticks counts from the start of the test.
    void SetUp() override {
        ScreenFixture::SetUp();
        vb::GameObject* services = vb::GameObject::Create("Services");
        store = services->AddComponent<DataStore>();
        sound = services->AddComponent<SoundController>();
        vibration = services->AddComponent<VibrationController>();
        network = services->AddComponent<NetworkService>();
        facebook = services->AddComponent<FacebookManager>();
        services->AddComponent<EconomyService>();
        graphics = services->AddComponent<GraphicsController>();
        ASSERT_TRUE(StackScreensOf("UISettings"));
        settings = stack->GetViewModel<SettingsViewModel>();
        ASSERT_NE(settings, nullptr);
        notifications = ServiceLocator::Service<NotificationService>::Get();
        ASSERT_NE(notifications, nullptr);
        vb::Engine::Step();
        if (auto* h = vb::Haptics::desktop()) h->Clear();
    }

    // Gives 0 where there is no desktop haptics object, which looks the same as no vibration.
    int Ticks() const { return vb::Haptics::desktop() ? static_cast<int>(vb::Haptics::desktop()->calls().size()) : 0; }

    FakeGameBackend backend;
    DataStore* store = nullptr;
    SoundController* sound = nullptr;
    VibrationController* vibration = nullptr;
    NetworkService* network = nullptr;
    FacebookManager* facebook = nullptr;
    GraphicsController* graphics = nullptr;
    SettingsViewModel* settings = nullptr;
    NotificationService* notifications = nullptr;

    // Loads an interface scene and puts each of its screens, hidden, on the root stack.
    bool StackScreensOf(const std::string& sceneName) {
        vb::Scene* scene = vb::SceneManager::LoadScene(sceneName);
        if (!scene) return false;
        for (vb::GameObject* root : scene->GetRootGameObjects()) {
            // Collected before any is pushed, so that a push that moves a child cannot upset the
            // walk by index. Only direct children of a root are considered.
            std::vector<ViewModel*> screens;
            for (int i = 0; i < root->childCount(); ++i)
                if (auto* vm = root->child(i)->GetComponent<ViewModel>()) screens.push_back(vm);
            for (ViewModel* vm : screens) {
                vm->gameObject()->SetActive(false);
                stack->PushViewModel(vm);
            }
        }
        // True means the scene loaded, not that it held any screens; callers check for the screen
        // they need.
        return true;
    }
};

}  // namespace Pellow::test
