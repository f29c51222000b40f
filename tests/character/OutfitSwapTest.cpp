/*
 * Swaps the character model a figure wears and checks what is true at each stage. A swap runs as a
 * routine: the new rig is found in the frame that starts it, the old model disappears at the end
 * of that frame, and the active entry changes once the new rig is set up. Entries that cannot be
 * used must leave a known state behind. The later tests cover the cosmetic items on the model,
 * chosen from stored settings or by direct calls.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

using OutfitSwapTest = RigFixture;

// The asset database takes ownership, so callers hold a plain pointer they must not delete. The
// cast back is valid because the object was created as this type a few lines above.
CatalogCharacterConfig* MakeEntry(const std::string& id, const std::string& prefab) {
    auto entry = std::make_unique<CatalogCharacterConfig>();
    entry->ItemId = id;
    entry->Prefab = prefab;
    return static_cast<CatalogCharacterConfig*>(vb::AssetDatabase::Add(std::move(entry), "TestEntry_" + id));
}

// Counts the rigs below the figure: 2 would mean the old model outlived a swap, 0 that no usable
// model is worn.
int RigCount(vb::GameObject* figure) {
    return static_cast<int>(figure->GetComponentsInChildren<HumanoidOutfit>().size());
}

TEST_F(OutfitSwapTest, EquippingTheWornCharacterAgainKeepsTheInstance) {
    Equip();
    HumanoidOutfit* first = rig;
    vb::LogCapture log;
    vb::StartRoutine(outfit, outfit->SetOutfit(DefaultEntry()));
    vb::Engine::StepFrames(3);
    EXPECT_EQ(outfit->Outfit(), first);
    EXPECT_EQ(RigCount(figure), 1);
    EXPECT_EQ(log.Count("Character outfit already equipped", vb::LogLevel::Info), 1);
}

TEST_F(OutfitSwapTest, AnotherCharacterReplacesTheModelAndIsActiveOnlyAfterSetUp) {
    Equip();
    // A Ref turns false once its object is destroyed, which a raw pointer cannot show; it has to
    // be taken before the swap starts.
    vb::Ref<HumanoidOutfit> first(rig);
    CatalogCharacterConfig* other = MakeEntry("character_other", "CharacterDefault");
    vb::StartRoutine(outfit, outfit->SetOutfit(other));
    EXPECT_TRUE(outfit->Ready()) << "the new rig is found in the same frame";
    EXPECT_NE(outfit->Outfit(), first.get());
    EXPECT_FALSE(outfit->RigReady());
    EXPECT_EQ(outfit->ActiveOutfit(), DefaultEntry()) << "the entry changes only after the set-up";
    vb::Engine::Step();
    EXPECT_FALSE(first) << "the old model is gone at the end of the frame";
    vb::Engine::StepFrames(3);
    EXPECT_TRUE(outfit->RigReady());
    EXPECT_EQ(outfit->ActiveOutfit(), other);
    EXPECT_EQ(RigCount(figure), 1);
    EXPECT_EQ(outfit->Outfit()->transform()->localPosition(), vb::Vector3::zero());
}

// A bad entry is refused before anything is destroyed: the figure keeps the model it wears.
TEST_F(OutfitSwapTest, BadEntryIsRefusedBeforeTheWornModelIsDestroyed) {
    // No entry, an entry without a prefab name and one naming a prefab that does not exist all end
    // in the same single error. The null needs its cast so that the list has one element type.
    Equip();
    HumanoidOutfit* worn = rig;
    for (CatalogCharacterConfig* bad : {static_cast<CatalogCharacterConfig*>(nullptr), MakeEntry("no_model", ""),
                                        MakeEntry("missing_model", "NoSuchCharacterModel")}) {
        SCOPED_TRACE(bad ? bad->ItemId : "none");
        // A new capture for each entry keeps the expected count at 1.
        vb::LogCapture log;
        vb::StartRoutine(outfit, outfit->SetOutfit(bad));
        vb::Engine::StepFrames(2);
        EXPECT_EQ(log.Count("Passed in null outfit config to character!", vb::LogLevel::Error), 1);
        EXPECT_EQ(outfit->Outfit(), worn);
        EXPECT_TRUE(outfit->RigReady());
        EXPECT_EQ(outfit->ActiveOutfit(), DefaultEntry());
    }
}

TEST_F(OutfitSwapTest, ModelWithoutARigLeavesTheFigureNotReady) {
    Equip();
    vb::LogCapture log;
    // This prefab does load but has no outfit component, so it gets further than the refused
    // entries: the figure ends up not ready, while the active entry is still the default one.
    vb::StartRoutine(outfit, outfit->SetOutfit(MakeEntry("bare", "Humanoid")));
    vb::Engine::Step();
    EXPECT_EQ(log.Count("Trying to set an outfit bare which does not have an outfit component!", vb::LogLevel::Error), 1);
    EXPECT_FALSE(outfit->Ready());
    EXPECT_EQ(outfit->ActiveOutfit(), DefaultEntry());
}

struct ItemCase {
    const char* name;
    int stored;  // -1: no key
    std::vector<bool> visible;
    int errors;
};

// The cosmetic items are the holder's children by index; the stored choice shows one of them.
TEST_F(OutfitSwapTest, StoredItemChoiceShowsOnlyThatItem) {
    Equip();
    vb::Transform* holder = rig->ItemsHolder();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->childCount(), 3);
    const std::vector<ItemCase> cases = {
        {"third", 2, {false, false, true}, 0},
        {"first", 0, {true, false, false}, 0},
        {"none stored", -1, {false, false, false}, 0},
        {"past the holder", 7, {false, false, false}, 1},
        {"negative", -4, {false, false, false}, 1},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All items are shown first, so a hidden one was hidden by the call under test and not
        // left over from the case before.
        for (int i = 0; i < 3; ++i) holder->GetChild(i)->gameObject()->SetActive(true);
        vb::StoredSettings::DeleteKey("selectItems");
        // Only -1 means that nothing is stored; -4 really is written, to show that a negative
        // index is reported as an error just like 7 in a holder of three.
        if (c.stored != -1) vb::StoredSettings::SetInt("selectItems", c.stored);
        vb::LogCapture log;
        rig->Reset_items();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(holder->GetChild(i)->gameObject()->activeSelf(), c.visible[i]) << i;
        EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), c.errors);
    }
}

TEST_F(OutfitSwapTest, SelectItemHidesTheOthersButAShopAddDoesNot) {
    Equip();
    vb::Transform* holder = rig->ItemsHolder();
    rig->Select_Item(0);
    rig->Select_Item(1);
    EXPECT_FALSE(holder->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(holder->GetChild(1)->gameObject()->activeSelf());
    vb::LogCapture log;
    // Item 1 stays visible beside item 2 here, whereas selecting item 1 above hid item 0.
    rig->Add_Item_FromShop(2);
    EXPECT_TRUE(holder->GetChild(1)->gameObject()->activeSelf());
    EXPECT_TRUE(holder->GetChild(2)->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains("activate : 2"));
}

}  // namespace
}  // namespace Pellow::test
