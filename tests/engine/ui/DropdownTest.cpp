/*
 * Builds a small dropdown under a test canvas and drives it through presses and direct value
 * changes. MakePicker wires the box, caption, list and row template together; the tests then press
 * the dropdown or one of its rows and check the open state, the value, the caption and the events
 * heard.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace vb;
using namespace vb::test;

namespace {

// A dropdown of three options with its caption, its list and an option row template.
struct Picker {
    Dropdown* dropdown;
    Text* caption;
    GameObject* list;
};

Picker MakePicker(GameObject* canvas) {
    RectTransform* box = UiFixture::MakeRect("Reason", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100});
    auto* dropdown = box->gameObject()->AddComponent<Dropdown>();
    auto* caption = UiFixture::MakeRect("Caption", box->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                        ->gameObject()->AddComponent<Text>();
    // Anchored to the box's bottom edge with its pivot at its own top, so the list hangs below the
    // box; its height of 300 fits three rows of 100.
    GameObject* list = UiFixture::MakeRect("List", box->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, 0}, {600, 300})->gameObject();
    GameObject* item = UiFixture::MakeRect("Item", list, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {600, 100})->gameObject();
    item->AddComponent<Button>();
    UiFixture::MakeRect("Label", item, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<Text>();
    item->SetActive(false);
    list->SetActive(false);
    dropdown->SetOptions({"None", "Cheating", "Abuse"});
    dropdown->SetCaptionText(caption);
    dropdown->SetList(list);
    dropdown->SetItemTemplate(item, 100);
    return {dropdown, caption, list};
}

}  // namespace

using DropdownTest = UiFixture;

TEST_F(DropdownTest, ChoosingAnOptionClosesTheListAndReportsEachChangeOnce) {
    Picker p = MakePicker(MakeCanvas());
    std::vector<int> heard;
    p.dropdown->onValueChanged.AddListener([&](int v) { heard.push_back(v); });
    // Nothing has been chosen yet: the caption already reads the option at index 0, although it
    // was attached after the options were set.
    EXPECT_EQ(p.caption->text(), "None");
    p.dropdown->Press();
    ASSERT_TRUE(p.dropdown->IsExpanded());
    ASSERT_EQ(p.dropdown->Items().size(), 3u);
    EXPECT_EQ(p.dropdown->Items()[1]->GetComponentInChildren<Text>()->text(), "Cheating");
    p.dropdown->Items()[2]->GetComponent<Button>()->Press();
    EXPECT_FALSE(p.dropdown->IsExpanded());
    EXPECT_EQ(p.dropdown->value(), 2);
    EXPECT_EQ(p.caption->text(), "Abuse");
    p.dropdown->SetValue(2);  // no change, no event
    p.dropdown->SetValue(9);  // clamped to the last option: still no change
    // Clamped up to 0, which differs from the current 2, so this call is heard and the record ends
    // as 2, 0.
    p.dropdown->SetValue(-3);
    EXPECT_EQ(heard, (std::vector<int>{2, 0}));
    // A second opening makes the rows anew, not twice as many.
    p.dropdown->Press();
    EXPECT_EQ(p.dropdown->Items().size(), 3u);
    // Pressing the dropdown while it is open closes it, with no row chosen.
    p.dropdown->Press();
    EXPECT_FALSE(p.dropdown->IsExpanded());
}

TEST_F(DropdownTest, ANonInteractableDropdownDoesNotOpen) {
    Picker p = MakePicker(MakeCanvas());
    p.dropdown->SetInteractable(false);
    p.dropdown->Press();
    EXPECT_FALSE(p.dropdown->IsExpanded());
}
