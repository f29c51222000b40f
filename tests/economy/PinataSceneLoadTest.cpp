/*
 * Runs the whole start-up and then opens a golden pinata twice, to show that its scene and screens
 * are loaded on demand and then reused. Each opening grants the container, starts it by a
 * different route, steps frames until the screen is active and checks that screen, scene and
 * environment belong together. The screen is then hidden, which must switch the environment off
 * before the next round. Counts at the end catch a second load.
 */
#include <gtest/gtest.h>

#include "economy/EconomyService.h"
#include "economy/pinatas/PinataEnvironment.h"
#include "engine/core/SceneManager.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "gameflow/GameController.h"
#include "online/backend/ProfileService.h"
#include "tests/foundation/loading/StartUpFixture.h"
#include "ui/UIService.h"
#include "ui/equipment/ContainerInventoryUI.h"
#include "ui/equipment/EquipmentViewModel.h"
#include "ui/equipment/OpenContainerButton.h"
#include "ui/pinatas/PinataViewModel.h"

namespace Pellow::test {
namespace {

using ServiceLocator::Service;

class PinataSceneLoadTest : public StartUpFixture {};

// The start-up loads neither the pinata scene nor the pinata screens; the first opening loads both
// (through the loading controller) before the pinata screen shows, and later openings use them.
TEST_F(PinataSceneLoadTest, TheFirstOpeningLoadsThePinataSceneBeforeTheScreenShows) {
    ASSERT_NE(StartGame(), nullptr);
    EXPECT_EQ(vb::SceneManager::GetSceneByName("PinataEnviromentScene"), nullptr);
    GameController* game = Service<GameController>::Get();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->RTEnviroments().PinataEnvironment(), nullptr);
    ClientInventory& inventory = Service<ProfileService>::Get()->ClientPlayerInfo()->ClientInventory();
    ViewStack* stack = Service<UIService>::Get()->ViewStack();
    EXPECT_EQ(stack->GetViewModel<PinataViewModel>(), nullptr) << "the pinata screens are not start-up screens";

    for (int opening = 0; opening < 2; ++opening) {
        // Granted anew on each pass, and the item is looked up again afterwards, so the second
        // opening doesn't rely on a pointer from the first.
        inventory.GrantItemLocally("pinata_golden", 1);
        InventoryItem* item = inventory.ContainersInventory().Get("pinata_golden");
        ASSERT_NE(item, nullptr);
        if (opening == 0) {
            // The first from the equipment tab's list of containers, the next through the manager.
            auto* equipment = stack->GetViewModel<EquipmentViewModel>();
            ASSERT_NE(equipment, nullptr);
            // The list has to be rebuilt after the grant, or its first button might not show the
            // new container.
            equipment->Containers()->RefreshContainers();
            OpenContainerButton* button = equipment->Containers()->Buttons().at(0);
            ASSERT_TRUE(button->gameObject()->activeSelf());
            button->OnPressed();
        } else {
            Service<EconomyService>::Get()->PinataManager().TryOpenPinata(*item);
        }
        PinataViewModel* screen = nullptr;
        // Loading takes an unknown number of frames, so this waits for an active screen but gives
        // up after 300. The screen is looked up each time because on the first pass it doesn't
        // exist yet.
        for (int frames = 0; frames < 300; ++frames) {
            screen = stack->GetViewModel<PinataViewModel>();
            if (screen && screen->gameObject()->activeSelf()) break;
            vb::Engine::Step();
        }
        ASSERT_NE(screen, nullptr) << "opening " << opening;
        ASSERT_TRUE(screen->gameObject()->activeSelf()) << "opening " << opening;
        ASSERT_NE(vb::SceneManager::GetSceneByName("PinataEnviromentScene"), nullptr);
        PinataEnvironment* environment = game->RTEnviroments().PinataEnvironment();
        ASSERT_NE(environment, nullptr);
        EXPECT_EQ(screen->Environment(), environment) << "the screen uses the loaded scene";
        EXPECT_TRUE(environment->gameObject()->activeSelf());
        EXPECT_NE(environment->ActivePinataObject(), nullptr);
        EXPECT_FALSE(Service<UIService>::Get()->SpinnerShown());
        screen->Hide();
        // Hiding isn't expected to be instant; the environment has 20 frames to be switched off.
        vb::Engine::StepFrames(20);
        EXPECT_FALSE(environment->gameObject()->activeSelf());
    }
    int loaded = 0;
    // Each comparison adds 0 or 1. A lookup by name would find the scene just as well if it had
    // been loaded twice, so the list is counted.
    for (vb::Scene* scene : vb::SceneManager::loadedScenes()) loaded += scene->name() == "PinataEnviromentScene";
    EXPECT_EQ(loaded, 1) << "loaded once";
    int screens = 0;
    for (ViewModel* vm : stack->viewModels()) screens += dynamic_cast<PinataViewModel*>(vm) != nullptr;
    EXPECT_EQ(screens, 1) << "the pinata screens were stacked once";
}

}  // namespace
}  // namespace Pellow::test
