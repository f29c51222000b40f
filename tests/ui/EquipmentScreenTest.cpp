/*
 * Loads the main menu's screen stack and checks its equipment tab: which character buttons show,
 * what a press equips and saves, and how the container list follows the inventory. One catalogue
 * object is given to both the economy service and the selection UI, so each test fills it in
 * place. Ownership is fed in separately as backend item lists, and the widgets are then brought up
 * to date through Init, Show or a refresh. Lines logged after setup collect in one vector, which
 * has to be cleared before a step whose messages are judged.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/config/CatalogCharacterConfig.h"
#include "foundation/config/CatalogContainerConfig.h"
#include "foundation/config/CatalogItemConfig.h"
#include "foundation/config/EconomyConfig.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/inventory/InventoryItem.h"
#include "foundation/records/ClientEntityData.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/records/ProfileEntityData.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "online/social/AvatarService.h"
#include "online/social/IAvatarGenerator.h"
#include "tests/support/LineChecks.h"
#include "tests/ui/MenuScreensFixture.h"
#include "ui/equipment/CharacterSelectButton.h"
#include "ui/equipment/CharacterSelectUI.h"
#include "ui/equipment/ContainerInventoryUI.h"
#include "ui/equipment/EquipmentCharacterDisplay.h"
#include "ui/equipment/EquipmentViewModel.h"
#include "ui/equipment/OpenContainerButton.h"
#include "ui/menu/MainMenuViewModel.h"
#include "ui/widgets/GreyscaleEffect.h"

namespace Pellow::test {

// The equipment tab as the main menu's scene holds it (five character buttons, four container
// buttons), over a catalogue the test writes and the player's records and inventory.
class EquipmentScreenTest : public MenuScreensFixture {
protected:
    void SetUp() override {
        MenuScreensFixture::SetUp();
        economy = ServiceLocator::Service<EconomyService>::Get();
        ASSERT_NE(economy, nullptr);
        economy->SetEconomyConfig(&catalogue);
        profile = vb::GameObject::Create("Profile")->AddComponent<ProfileService>();
        profile->Init();
        ASSERT_TRUE(StackScreensOf("UIMainMenu"));
        screen = stack->GetViewModel<EquipmentViewModel>();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->SelectUI(), nullptr);
        screen->SelectUI()->SetEconomyConfig(&catalogue);
        // Added last, so what the menu logs while loading stays out of logged. The lambda holds
        // this, so the listener must not outlive the fixture.
        _logListener = vb::Log::AddListener([this](const vb::LogEntry& e) { logged.push_back(e.text); });
    }
    void TearDown() override {
        vb::Log::RemoveListener(_logListener);
        MenuScreensFixture::TearDown();
    }

    // Characters "a", "b", ... in the catalogue, named by terms the tables hold.
    void Characters(int count) {
        for (int i = 0; i < count; ++i) {
            auto c = std::make_unique<CatalogCharacterConfig>();
            c->ItemId = std::string("character_") + static_cast<char>('a' + i);
            c->ItemType = CatalogItemType::Character;
            c->Prefab = "CharacterDefault";
            // The first name differs from the rest, which lets the preview test tell the second
            // character from the first.
            c->DisplayName = i == 0 ? "character-default" : "emote-wave";
            // The map holds a bare pointer. Moving the unique_ptr into _owned below passes on
            // ownership without moving the object, so the pointer stays good.
            catalogue.CatalogCharacters[c->ItemId] = c.get();
            _owned.push_back(std::move(c));
        }
    }
    // The backend's item list for the characters, and the equipped one.
    void Own(const std::vector<vb::hosted::ItemInstance>& items, const std::string& equipped) {
        Info().ClientInventory().CharactersInventory().ProcessRawData(items);
        Entity().Data()->EquipedCharacter = equipped;
    }
    static vb::hosted::ItemInstance Item(const std::string& id, std::optional<int> uses) {
        vb::hosted::ItemInstance item;
        item.ItemId = id;
        item.RemainingUses = uses;
        return item;
    }
    ClientPlayerInfo& Info() { return *profile->ClientPlayerInfo(); }
    ClientEntityData& Entity() { return Info().ClientEntityData(); }
    CharacterSelectButton* Button(int i) { return screen->SelectUI()->Buttons().at(i); }
    // Reads the object's own flag and ignores its parents, so it gives an answer even while the
    // tab around it is inactive.
    bool Shown(vb::Component* c) { return c->gameObject()->activeSelf(); }

    EconomyConfig catalogue;
    EconomyService* economy = nullptr;
    ProfileService* profile = nullptr;
    EquipmentViewModel* screen = nullptr;
    std::vector<std::string> logged;

private:
    // Configs from earlier table rows stay alive here after the catalogue map is cleared, while
    // buttons may still point at them.
    std::vector<std::unique_ptr<CatalogBaseConfig>> _owned;
    int _logListener = 0;
};

TEST_F(EquipmentScreenTest, CharactersTakeTheButtonsInCatalogueOrderAndTheRestHide) {
    struct Case {
        int characters;
        std::vector<bool> shown;
        int errors;
    };
    // Seven characters meet five buttons, so character_f and character_g find no place and one
    // error is expected for each, 7 - 5 = 2. With three characters the last two buttons hide and
    // no such error is expected.
    const std::vector<Case> cases = {
        {3, {true, true, true, false, false}, 0},
        {5, {true, true, true, true, true}, 0},
        {7, {true, true, true, true, true}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.characters);
        catalogue.CatalogCharacters.clear();
        logged.clear();
        Characters(c.characters);
        screen->SelectUI()->Init(screen->CharacterDisplay());
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Shown(Button(i)), c.shown[i]) << "button " << i + 1;
            if (c.shown[i]) {
                EXPECT_EQ(Button(i)->CharacterConfig()->ItemId, std::string("character_") + char('a' + i));
            }
        }
        int errors = 0;
        // Each exact match adds 1, so unrelated lines do not matter. The message carries the full
        // character count, so for seven characters both lines name '5' and '7'.
        for (const auto& l : logged)
            errors += l == "NEEDS FIX! Not enough buttons '5' for the amount of characters '" + std::to_string(c.characters) + "'";
        EXPECT_EQ(errors, c.errors) << vb::test::Joined(logged);
        // Every button is switched back on, so each row starts from the same state and not from
        // what the last one hid.
        for (int i = 0; i < 5; ++i) Button(i)->gameObject()->SetActive(true);
    }
}

TEST_F(EquipmentScreenTest, OwnedButtonsShowTheirUsesAndTheEquippedOneIsSelectedAndPreviewed) {
    Characters(3);
    // character_c is left out of the list, which makes it the locked one; character_b is owned but
    // has no use count.
    Own({Item("character_a", 3), Item("character_b", std::nullopt)}, "character_b");
    screen->Show();
    vb::Engine::Step();
    ASSERT_TRUE(screen->Initiated());
    struct Case {
        int button;
        bool locked;
        const char* uses;
    };
    // Three uses read "3/10", while a missing count leaves the part before the slash blank instead
    // of writing 0. The locked row passes nullptr because its upgrade text is hidden and so not
    // read.
    for (const Case& c : std::vector<Case>{{0, false, "3/10"}, {1, false, "/10"}, {2, true, nullptr}}) {
        SCOPED_TRACE(c.button);
        CharacterSelectButton* b = Button(c.button);
        EXPECT_EQ(b->Locked(), c.locked);
        EXPECT_EQ(Shown(b->LockedText()), c.locked);
        EXPECT_EQ(Shown(b->UpgradeText()), !c.locked);
        if (c.uses) {
            EXPECT_EQ(b->UpgradeText()->text(), c.uses);
        }
        EXPECT_EQ(b->GetComponent<GreyscaleEffect>()->enabled(), c.locked);
        EXPECT_NEAR(b->CharacterImage()->color().r, c.locked ? 0.75f : 1.0f, 1e-4f);
    }
    EXPECT_EQ(screen->SelectUI()->ActiveButton(), Button(1));
    // Compares pointers: the preview must hold the very config object the button holds.
    EXPECT_EQ(screen->CharacterDisplay()->ActiveCharacterConfig(), Button(1)->CharacterConfig());
    EXPECT_EQ(screen->CharacterDisplay()->CharacterNameText()->text(), vb::Localization::Get("emote-wave"));
}

TEST_F(EquipmentScreenTest, PressingEquipsOwnedCharactersAndSavesWhileALockedOneOnlyWiggles) {
    Characters(3);
    Own({Item("character_a", 1), Item("character_b", 1)}, "character_a");
    screen->Show();
    vb::Engine::Step();
    int saves = 0;
    Entity().OnClientEntityDataSaved.Subscribe([&] { ++saves; });

    struct Case {
        int press;
        const char* equippedAfter;
        int savesAfter;
        const char* sound;
        bool avatar;
    };
    // The rows run in order on one screen and savesAfter is a running total: 1, 2, then still 2
    // because the locked character_c changes nothing, then 3. A change in the order of rows
    // changes the totals and equipped ids too.
    const std::vector<Case> cases = {
        {1, "character_b", 1, "GenericWhoosh", true},
        {1, "character_b", 2, "GenericWhoosh", true},  // pressed again: equipped and saved again
        {2, "character_b", 2, "HourGlassWiggle", false},
        {0, "character_a", 3, "GenericWhoosh", true},
    };
    // The avatar's portrait is drawn again from the character just equipped.
    struct Portraits : IAvatarGenerator {
        std::vector<std::string> asked;
        // Notes the character equipped at the moment of the request and never calls the completion
        // callback. A null profile or another player's gives "?", which matches no expected id.
        void AddToRenderQueue(std::shared_ptr<PellowProfile> p, OnRenderComplete) override {
            asked.push_back(p && p->TitlePlayerID() == ClientPlayerInfo::TitlePlayerID() ? p->EquipedCharacter() : "?");
        }
    } portraits;
    auto* avatars = profile->gameObject()->AddComponent<AvatarService>();
    avatars->SetAvatarHosts({});
    avatars->RegisterGenerator(&portraits);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        UISounds::Clear();
        logged.clear();
        // asked keeps growing over the rows, so the difference in size is what this press alone
        // requested.
        const size_t before = portraits.asked.size();
        Button(c.press)->GetComponent<vb::Button>()->onClick.Invoke();
        EXPECT_EQ(Entity().Data()->EquipedCharacter.value_or(""), c.equippedAfter);
        EXPECT_EQ(saves, c.savesAfter);
        EXPECT_EQ(UISounds::Count(c.sound), 1);
        // Fatal on a mismatch, so back() below is not reached with an empty vector.
        ASSERT_EQ(portraits.asked.size() - before, c.avatar ? 1u : 0u);
        if (c.avatar) EXPECT_EQ(portraits.asked.back(), c.equippedAfter);
    }
    // The service was given a pointer to a local of this test, so it is detached before that local
    // goes out of scope.
    avatars->RegisterGenerator(nullptr);
    EXPECT_EQ(screen->SelectUI()->ActiveButton(), Button(0));
    // The stored record holds the last choice.
    ProfileEntityData stored;
    ASSERT_TRUE(vb::StoredSettings::HasKey(ClientEntityData::cEntityDataKey));
    EXPECT_NE(vb::StoredSettings::GetString(ClientEntityData::cEntityDataKey).find("character_a"), std::string::npos);
    EXPECT_EQ(Button(0)->Background()->color(), vb::Color(1.0f, 0.54f, 0.12f, 1.0f)) << "selected";
    EXPECT_NE(Button(1)->Background()->color(), Button(0)->Background()->color()) << "no longer selected";
}

TEST_F(EquipmentScreenTest, TheContainerListShowsOwnedContainersAndRefusesOtherItems) {
    CatalogContainerConfig pinata;
    pinata.ItemId = "pinata_small";
    pinata.ItemType = CatalogItemType::Container;
    pinata.ContainerType = ContainerType::Pinata;
    pinata.Icon = "gift";
    catalogue.CatalogContainers[pinata.ItemId] = &pinata;
    CatalogItemConfig emote;
    emote.ItemId = "emote_wave";
    emote.ItemType = CatalogItemType::InventoryItem;
    catalogue.CatalogInventoryItems[emote.ItemId] = &emote;

    ContainerInventoryUI* list = screen->Containers();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Buttons().size(), 4u);
    // Show() has not been called here, so both objects are switched on by hand;
    // activeInHierarchy() below needs the parents active as well as the text.
    list->gameObject()->SetActive(true);
    screen->gameObject()->SetActive(true);
    list->RefreshContainers();
    for (OpenContainerButton* b : list->Buttons()) EXPECT_FALSE(Shown(b)) << "none owned";
    // The heading over an empty row says that there are none yet.
    ASSERT_NE(list->EmptyText(), nullptr);
    EXPECT_TRUE(list->EmptyText()->activeInHierarchy());

    Info().ClientInventory().ContainersInventory().ProcessRawData({Item("pinata_small", 2)});
    // The list follows the inventory's refreshes while enabled.
    Info().ClientInventory().RefreshedInventory();
    ASSERT_TRUE(Shown(list->Buttons()[0]));
    EXPECT_FALSE(list->EmptyText()->activeSelf());
    EXPECT_EQ(list->Buttons()[0]->CountText()->text(), "x2");
    EXPECT_FALSE(Shown(list->Buttons()[1]));

    // The main menu refreshes the list whenever it is shown.
    Info().ClientInventory().ContainersInventory().ProcessRawData({Item("pinata_small", 5)});
    auto* menu = stack->GetViewModel<MainMenuViewModel>();
    ASSERT_NE(menu, nullptr);
    // RefreshedInventory() is not raised this time, so the step from "x2" to "x5" is left to the
    // menu's Show().
    menu->Show();
    EXPECT_EQ(list->Buttons()[0]->CountText()->text(), "x5");

    logged.clear();
    // The emote has a catalogue entry and a use left, so it is its type that stands against it.
    // Button 1 was given no container above, so a null Item() shows that the refused one was not
    // kept.
    InventoryItem notAContainer(Item("emote_wave", 1), &emote);
    list->Buttons()[1]->Init(&notAContainer);
    EXPECT_TRUE(vb::test::AnyContains(
        logged, "Passed in an InventoryItem 'emote_wave' to OpenContainerButton that is not a container!"));
    EXPECT_EQ(list->Buttons()[1]->Item(), nullptr);
}

}  // namespace Pellow::test
