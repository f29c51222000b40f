/*
 * Checks interface building blocks on objects made in code: a section and its fields, popups and
 * sub-popups, a status banner and a two-button tab bar. Popups are handed to PopupManager as
 * templates, and the tests then work on the objects found in its own list. The section and the tab
 * bar do their set-up when first activated, so their objects stay inactive until the references
 * are filled in. Results are read from active flags, counters, events and the log.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/ui/Popup.h"
#include "kit/ui/PopupManager.h"
#include "kit/ui/ProcessStatusUI.h"
#include "kit/ui/TabSwitchBar.h"
#include "kit/ui/UIField.h"
#include "kit/ui/UISection.h"
#include "tests/support/EngineFixture.h"

namespace Brightloop::test {
namespace {

// Counts the calls of the three hooks, so a test can tell a hook called once from one called twice
// or not at all.
class CountingField : public UIField {
public:
    int checks = 0, inits = 0, updates = 0;
    void CheckActivationField() override { ++checks; }
    void InitalizeField() override { ++inits; }
    void UpdateField() override { ++updates; }
};

// These types add no members: the tests need their names, which serve as ids, as in
// Show("SampleShopPopup").
class SampleShopPopup : public Popup {};
class SampleMailPopup : public Popup {};
class SampleDetailsSubpopup : public Subpopup {};
class SampleListSubpopup : public Subpopup {};
VB_COMPONENT(SampleShopPopup);
VB_COMPONENT(SampleMailPopup);
VB_COMPONENT(SampleDetailsSubpopup);
VB_COMPONENT(SampleListSubpopup);

class PopupFrameworkTest : public vb::test::EngineFixture {
protected:
    // Each object gets a RectTransform first. When that is the type asked for, the one just added
    // is returned, so it is not added a second time.
    template <class T> T* Make(const char* name, vb::GameObject* parent = nullptr) {
        vb::GameObject* go = vb::GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        auto* rect = go->AddComponent<vb::RectTransform>();
        if constexpr (std::is_same_v<T, vb::RectTransform>) return rect;
        else return go->AddComponent<T>();
    }
};

TEST_F(PopupFrameworkTest, ASectionDropsMissingFieldsAndIntroducesTheRest) {
    vb::GameObject* holder = vb::GameObject::Create("Section");
    // Keeps the section from starting up while its list is still being prepared.
    holder->SetActive(false);
    auto* section = holder->AddComponent<UISection>();
    // Two dead entries stand side by side at the front; a removal loop that skips an element after
    // erasing would leave the second one in.
    auto* gone1 = Make<CountingField>("Gone1");
    auto* gone2 = Make<CountingField>("Gone2");
    auto* field = Make<CountingField>("Field");
    section->Fields = {gone1, gone2, field};
    // Destroyed at once, while Fields still holds both entries, so the section meets references
    // whose objects are gone.
    vb::DestroyImmediate(gone1->gameObject());
    vb::DestroyImmediate(gone2->gameObject());
    holder->SetActive(true);  // created now
    ASSERT_EQ(section->Fields.size(), 1u);
    EXPECT_EQ(section->Fields[0].get(), field);
    EXPECT_EQ(field->uiSection.get(), section);
    // One check and one initialisation come from activation alone, before UpdateFields has been
    // called.
    EXPECT_EQ(field->checks, 1);
    EXPECT_EQ(field->inits, 1);
    EXPECT_EQ(section->GetField("CountingField"), field);
    EXPECT_EQ(section->GetField("OtherField"), nullptr);
    section->UpdateFields();
    EXPECT_EQ(field->updates, 1);
    section->HideField("CountingField");
    EXPECT_FALSE(field->gameObject()->activeSelf());
}

TEST_F(PopupFrameworkTest, PopupsShowOneAtATimeAndSubPopupsReplaceEachOther) {
    auto* shopTemplate = Make<SampleShopPopup>("ShopTemplate");
    auto* details = Make<SampleDetailsSubpopup>("Details", shopTemplate->gameObject());
    auto* list = Make<SampleListSubpopup>("List", shopTemplate->gameObject());
    // Three entries go in and the last has no object, which leaves two after registration.
    shopTemplate->SubPopups = {{"SampleDetailsSubpopup", details}, {"SampleListSubpopup", list}, {"Missing", {}}};
    auto* mailTemplate = Make<SampleMailPopup>("MailTemplate");
    std::vector<std::string> shown;
    // Subscribed before the first Show, so the list holds both ids in the order shown.
    PopupManager::Instance()->OnPopupShown.Subscribe([&](const std::string& id) { shown.push_back(id); });
    PopupManager::RegisterPopups({shopTemplate, mailTemplate});
    ASSERT_EQ(PopupManager::Instance()->Popups.size(), 2u);
    EXPECT_EQ(PopupManager::Instance()->Popups[0].PopupId, "SampleShopPopup");
    // Taken from the manager's entries rather than from the templates, because these are the
    // objects that Show switches on and off.
    Popup* shop = PopupManager::Instance()->Popups[0].PopupObject.get();
    Popup* mail = PopupManager::Instance()->Popups[1].PopupObject.get();
    EXPECT_EQ(shop->SubPopups.size(), 2u) << "the entry without an object is dropped";
    EXPECT_EQ(shop->GetPopup("SampleListSubpopup")->basePopup.get(), shop);

    PopupManager::Show("SampleShopPopup");
    PopupManager::Show("SampleMailPopup");
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    EXPECT_TRUE(mail->gameObject()->activeSelf());
    EXPECT_EQ(shown, (std::vector<std::string>{"SampleShopPopup", "SampleMailPopup"}));

    // The shop itself is hidden by now. The checks read activeSelf, a sub-popup's own flag, which
    // does not depend on the hidden parent.
    shop->ShowSubPopup("SampleDetailsSubpopup", false);
    shop->ShowSubPopup("SampleListSubpopup", false);
    EXPECT_FALSE(shop->GetPopup("SampleDetailsSubpopup")->gameObject()->activeSelf());
    EXPECT_TRUE(shop->GetPopup("SampleListSubpopup")->gameObject()->activeSelf());
    // True opens it as an overlay. With false, as above, the sub-popup shown before is switched
    // off.
    shop->ShowSubPopup("SampleDetailsSubpopup", true);
    EXPECT_TRUE(shop->GetPopup("SampleListSubpopup")->gameObject()->activeSelf()) << "an overlay keeps the others";

    vb::LogCapture log;
    PopupManager::Show("NeverRegistered");
    EXPECT_TRUE(log.Contains("No popup NeverRegistered is registered", vb::LogLevel::Warning));
    EXPECT_TRUE(mail->gameObject()->activeSelf()) << "an unknown id changes nothing";
}

TEST_F(PopupFrameworkTest, ACompleteStatusWithoutAMessageShowsTheDefaultAndHidesAfterTwoSeconds) {
    auto* banner = Make<ProcessStatusUI>("Banner");
    banner->description = Make<vb::Text>("Description", banner->gameObject());
    banner->Icon = Make<vb::Text>("Icon", banner->gameObject());
    // Hidden beforehand, so the activation checked next must come from ChangeProcessStatus.
    banner->gameObject()->SetActive(false);
    banner->ChangeProcessStatus(ProcessStatus::Complete, "", false);
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    EXPECT_EQ(banner->description->text(), banner->completeMessage);
    EXPECT_EQ(banner->Icon->icon(), banner->completeSprite);
    // The two checks stand a tenth of a second either side of the limit: 114 frames are 1.9 s, and
    // 12 more make 126, or 2.1 s.
    vb::Engine::StepFrames(114);  // 1.9 s
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    vb::Engine::StepFrames(12);
    EXPECT_FALSE(banner->gameObject()->activeSelf());
    banner->ChangeProcessStatus(ProcessStatus::InProcess, "Saving", false);
    // Five seconds is well past the two after which a complete status hides, so this status has no
    // such timer, nor is one left over from before.
    vb::Engine::StepFrames(300);
    EXPECT_TRUE(banner->gameObject()->activeSelf()) << "in process stays";
    EXPECT_EQ(banner->description->text(), "Saving");
}

TEST_F(PopupFrameworkTest, TheTabBarMovesItsMarkerThroughItsOwnSlots) {
    // Counts the callbacks, so the test can check that a press reaches the right side as well as
    // moving the marker.
    struct Bar : TabSwitchBar {
        int left = 0, right = 0;
        void OnClickLeftCallback() override { ++left; }
        void OnClickRightCallback() override { ++right; }
    };
    vb::GameObject* go = vb::GameObject::Create("Tabs");
    // The bar takes over its buttons on activation, so slots, marker and buttons must be assigned
    // before the object is switched on.
    go->SetActive(false);
    auto* bar = go->AddComponent<Bar>();
    bar->LeftPos = Make<vb::RectTransform>("Left", go);
    bar->RightPos = Make<vb::RectTransform>("Right", go);
    bar->HighLight = Make<vb::RectTransform>("Marker", go);
    // The slots lie 400 units apart, so the position checks can tell one from the other.
    bar->LeftPos->SetAnchoredPosition({-200, 0});
    bar->RightPos->SetAnchoredPosition({200, 0});
    bar->LeftBtn = Make<vb::Button>("LeftButton", go);
    bar->RightBtn = Make<vb::Button>("RightButton", go);
    int stale = 0;
    // Added before activation on purpose: the bar clears the button's handlers when it connects
    // its own, and this one must not run.
    bar->RightBtn->onClick.AddListener([&] { ++stale; });
    go->SetActive(true);
    bar->RightBtn->Press();
    EXPECT_EQ(stale, 0) << "earlier handlers are removed";
    EXPECT_EQ(bar->right, 1);
    // No frame is stepped after the press, so the marker has to move at once.
    EXPECT_EQ(bar->HighLight->transform()->position(), bar->RightPos->transform()->position());
    bar->LeftBtn->Press();
    EXPECT_EQ(bar->left, 1);
    EXPECT_EQ(bar->HighLight->transform()->position(), bar->LeftPos->transform()->position());
}

}  // namespace
}  // namespace Brightloop::test
