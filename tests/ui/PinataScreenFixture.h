/*
 * Builds the world the pinata tests run in and gives them short helpers to act on it. SetUp
 * installs the fake backend, creates the services, loads the pinata scene and then the screens,
 * and keeps pointers to what it finds. A test then grants a container, opens it and taps the
 * picture until the pinata bursts. The wallet's balance and the part of it not yet shown are read
 * apart, so a test can tell the payment from its display. A derived fixture has to run this SetUp
 * before its own work, as the pointers are null until then.
 */
#pragma once
#include <string>
#include <vector>

#include "economy/EconomyService.h"
#include "economy/pinatas/PinataEnvironment.h"
#include "economy/pinatas/PinataManager.h"
#include "economy/pinatas/PinataObject.h"
#include "economy/wallet/CurrencyService.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "foundation/config/CatalogContainerConfig.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "foundation/titledata/TitleDataService.h"
#include "gameflow/GameController.h"
#include "hosted/FakeGameBackend.h"
#include "online/backend/NetworkService.h"
#include "online/backend/ProfileService.h"
#include "rendering/RenderTextureService.h"
#include "rendering/cameras/BasicCamera.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/pinatas/PinataUpgradeOptionViewModel.h"
#include "ui/pinatas/PinataUpgradeViewModel.h"
#include "ui/pinatas/PinataViewModel.h"
#include "ui/rewards/RewardBox.h"

namespace Pellow::test {

// The pinata screens in the stack over a started game's services (profile and inventory, wallet,
// catalogue, network reported connected), the pinata scene loaded as the game loads it, and a
// logged-in in-memory backend that answers at once unless the test holds its answers.
class PinataScreenFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        vb::QualitySettings::Reload();
        // Goes in before the services are created, so that what they ask from their first frame on
        // meets the fake backend.
        backend.Install();
        vb::GameObject* services = vb::GameObject::Create("Services");
        services->AddComponent<TitleDataService>();
        profile = services->AddComponent<ProfileService>();
        profile->Init();
        network = services->AddComponent<NetworkService>();
        wallet = vb::GameObject::Create("Wallet")->AddComponent<CurrencyService>();
        economy = vb::GameObject::Create("Economy")->AddComponent<EconomyService>();
        game = vb::GameObject::Create("Game")->AddComponent<GameController>();
        vb::GameObject::Create("RenderTextures")->AddComponent<RenderTextureService>();
        vb::Engine::Step();
        network->SetStatus(NetworkStatus::Connected);
        ASSERT_NE(vb::SceneManager::LoadScene("PinataEnviromentScene"), nullptr);
        vb::Scene* screens = vb::SceneManager::LoadScene("UIPinata");
        ASSERT_NE(screens, nullptr);
        for (vb::GameObject* root : screens->GetRootGameObjects()) {
            std::vector<ViewModel*> found;
            // Collected before any is pushed, so the walk over the children does not depend on
            // what pushing does to them.
            for (int i = 0; i < root->childCount(); ++i)
                if (auto* vm = root->child(i)->GetComponent<ViewModel>()) found.push_back(vm);
            for (ViewModel* vm : found) {
                // Hidden before it is pushed, so that no screen starts open and activeSelf later
                // tells whether a test opened it.
                vm->gameObject()->SetActive(false);
                stack->PushViewModel(vm);
            }
        }
        vb::Engine::StepFrames(2);
        environment = game->RTEnviroments().PinataEnvironment();
        ASSERT_NE(environment, nullptr) << "the pinata scene puts its environment into the game's holder";
        screen = stack->GetViewModel<PinataViewModel>();
        offer = stack->GetViewModel<PinataUpgradeOptionViewModel>();
        upgrade = stack->GetViewModel<PinataUpgradeViewModel>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies use these
        // pointers without null checks.
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(offer, nullptr);
        ASSERT_NE(upgrade, nullptr);
        // Drops what the set-up itself may have recorded, so a test's sound counts start from
        // zero.
        UISounds::Clear();
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        // The quality settings are static and outlive the fixture; reloading them at both ends
        // keeps one test's change from the next.
        vb::QualitySettings::Reload();
    }

    ClientInventory& Inventory() { return profile->ClientPlayerInfo()->ClientInventory(); }
    // Grants the container locally and returns the inventory's item.
    InventoryItem* Grant(const std::string& id) {
        Inventory().ContainersInventory().GrantLocally(id, 1);
        return Inventory().ContainersInventory().Get(id);
    }
    // Null when the id's configuration is not a container's, as the dynamic_cast then fails.
    static CatalogContainerConfig* Container(const std::string& id) {
        return dynamic_cast<CatalogContainerConfig*>(ServiceLocator::Service<EconomyService>::Get()->GetItemConfig(id));
    }
    // Read from the environment at each call, since the active pinata changes as containers are
    // opened; null when the container has none.
    PinataObject* Pinata() const { return environment->ActivePinataObject(); }

    // A tap at a fraction of the pinata's picture (0..1 from its lower-left corner).
    void TapPicture(float fx, float fy) {
        vb::Rect r = screen->PinataRenderImage()->GetComponent<vb::RectTransform>()->worldRect();
        Tap({r.x + r.width * fx, r.y + r.height * fy});
    }
    void TapUntilBurst(int most = 12) {
        // Stops at the burst, with no pinata, or after `most` taps, so a pinata that never bursts
        // fails the caller's check instead of looping for ever. The paper pinata, with health 3,
        // takes three of the twelve.
        for (int i = 0; i < most && Pinata() && !Pinata()->Exploded(); ++i) TapPicture(0.5f, 0.5f);
    }
    bool SpinnerShown() const { return ui->SpinnerShown(); }
    int ShownBoxes() const {
        int n = 0;
        // A slot may hold no box, hence the null test; the bool adds 0 or 1.
        for (auto& b : screen->RewardBoxes()) n += b && b->gameObject()->activeSelf();
        return n;
    }
    void PressClaim() { screen->ClaimButton()->onClick.Invoke(); }
    // What the counters have been given to show: the opening pays, the claim plays it.
    int Shown(CurrencyType type) const { return wallet->Balance(type) - wallet->Unshown(type); }

    vb::hosted::FakeGameBackend backend;
    // The fixture deletes none of these objects. A test that destroys one has to set its pointer
    // again, as a wallet reload does.
    ProfileService* profile = nullptr;
    NetworkService* network = nullptr;
    CurrencyService* wallet = nullptr;
    EconomyService* economy = nullptr;
    GameController* game = nullptr;
    PinataEnvironment* environment = nullptr;
    PinataViewModel* screen = nullptr;
    PinataUpgradeOptionViewModel* offer = nullptr;
    PinataUpgradeViewModel* upgrade = nullptr;
};

}  // namespace Pellow::test
