/*
 * Pushes three screens onto the view stack and follows them through lookup, bringing to front,
 * showing, hiding and removal. The stack keeps two orders: its own list, in the order of pushing,
 * and the sibling order of the transforms, which decides drawing. The steps build on one another,
 * so each one relies on the state the last one left.
 */
#include "engine/core/Log.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/Popup.h"
#include "ui/screens/BonusViewModel.h"
#include "ui/screens/FailedViewModel.h"
#include "ui/screens/LevelCompleteViewModel.h"

namespace Pellow::test {

using ViewStackTest = ScreenFixture;

namespace {
// Builds a bare screen without a prefab. The object is switched off before the view model is
// added, so the screen starts hidden until Show turns it on.
template <class T> T* MakeScreen(const char* name) {
    vb::GameObject* go = vb::GameObject::Create(name);
    go->AddComponent<vb::RectTransform>();
    go->SetActive(false);
    return go->AddComponent<T>();
}
}  // namespace

TEST_F(ViewStackTest, OrderLookupBringToFrontAndShowHide) {
    auto* failed = MakeScreen<FailedViewModel>("Failed");
    auto* bonus = MakeScreen<BonusViewModel>("Bonus");
    auto* popup = MakeScreen<GenericPopup>("Popup");
    stack->PushViewModel(failed);
    stack->PushViewModel(bonus);
    stack->PushViewModel(popup);
    {
        vb::LogCapture log;
        // A second push of the same screen is refused with a log line; the list compared below
        // still holds it once, in its first place.
        stack->PushViewModel(bonus);
        EXPECT_TRUE(log.Contains("ViewModel 'Bonus' allready exist in viewstack!"));
    }
    ASSERT_EQ(stack->viewModels(), (std::vector<ViewModel*>{failed, bonus, popup}));
    // Pushing also moves the screen under the stack's transform, which makes the sibling indices
    // below comparable.
    EXPECT_EQ(failed->transform()->parent(), stack->transform());

    // Lookups include derived types; a missing type is silent for GetViewModel.
    EXPECT_EQ(stack->GetViewModel<Popup>(), popup);
    EXPECT_TRUE(stack->HasViewModel<FailedViewModel>());
    {
        vb::LogCapture log;
        EXPECT_EQ(stack->GetViewModel<LevelCompleteViewModel>(), nullptr);
        EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 0);
    }

    // Bringing to the front changes the drawing order only.
    EXPECT_EQ(stack->GetViewModelAndPushToTop<FailedViewModel>(), failed);
    // The siblings go from failed 0, bonus 1, popup 2 to bonus 0, popup 1, failed 2; the last one
    // is drawn on top.
    EXPECT_EQ(failed->transform()->GetSiblingIndex(), 2);
    EXPECT_EQ(bonus->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(stack->viewModels(), (std::vector<ViewModel*>{failed, bonus, popup}));
    {
        vb::LogCapture log;
        // Unlike GetViewModel, this lookup logs an error for a missing type. It returns null and
        // leaves the drawing order as it was.
        EXPECT_EQ(stack->GetViewModelAndPushToTop<LevelCompleteViewModel>(), nullptr);
        EXPECT_TRUE(log.Contains("ERROR: No viewmodel '" + FullTypeName<LevelCompleteViewModel>() +
                                 "' is found in the viewstack!"));
        EXPECT_EQ(failed->transform()->GetSiblingIndex(), 2);
    }

    failed->Show();
    EXPECT_TRUE(failed->gameObject()->activeSelf());
    popup->Show();
    EXPECT_TRUE(popup->Showing());
    // HideAll takes the plain hide: the popup goes off but still counts as showing, and a later show
    // only switches it back on.
    stack->HideAll();
    EXPECT_FALSE(failed->gameObject()->activeSelf());
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(popup->Showing());
    UISounds::Clear();
    popup->Show();
    EXPECT_TRUE(popup->gameObject()->activeSelf());

    stack->RemoveFromStack(bonus);
    EXPECT_EQ(stack->viewModels(), (std::vector<ViewModel*>{failed, popup}));
    // Captured only after the first removal, so the message can come only from removing a screen
    // that is no longer there.
    vb::LogCapture log;
    stack->RemoveFromStack(bonus);
    EXPECT_TRUE(log.Contains("Can't remove viewmodel Bonus because it is not in the viewstack"));
}

}  // namespace Pellow::test
