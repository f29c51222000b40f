/*
 * Checks the small interface helpers one by one: canvas coordinates, fitting an image to its
 * parent, raising a view above the keyboard, dropdown and toggle buttons, and colour shading. The
 * tests build the objects they need by hand, with Rect making sized rectangles under a given
 * parent. Where a helper moves something over time, the test lets time pass before reading the
 * position. The expected numbers follow from the sizes set up in each test.
 */
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/widgets/CanvasExtensions.h"
#include "ui/widgets/CanvasPositioningExtensions.h"
#include "ui/widgets/MobileUtilities.h"
#include "ui/widgets/RaiseUIOnKeyboard.h"
#include "ui/widgets/ToggleButton.h"
#include "ui/widgets/UIBase.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIDropdownButton.h"

namespace Pellow::test {

class InterfaceWidgetsTest : public ScreenFixture {
protected:
    vb::RectTransform* Rect(const char* name, vb::Transform* parent, vb::Vector2 size) {
        vb::GameObject* go = vb::GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        auto* r = go->AddComponent<vb::RectTransform>();
        r->SetSizeDelta(size);
        return r;
    }
};

TEST_F(InterfaceWidgetsTest, ViewportPointsBecomeCanvasPointsAboutTheCentre) {
    // The expected points hold only for a canvas 1080 wide, so that is checked first. Canvas
    // points count from the centre: (0.25 - 0.5) * 1080 = -270 across, and (0.75 - 0.5) * 1920 =
    // 480 up.
    ASSERT_NEAR(ui->CanvasRectTransform()->sizeDelta().x, 1080, 0.5f);
    vb::Vector3 p = CanvasPositioningExtensions::ViewportToCanvasPosition(ui->Canvas(), {0.25f, 0.75f, 0});
    EXPECT_NEAR(p.x, -270, 1e-3f);
    EXPECT_NEAR(p.y, 480, 1e-3f);
    EXPECT_EQ(p.z, 0);
    // The same canvas point is reached from pixels: 270 - 540 = -270 and 1440 - 960 = 480.
    vb::Vector3 s = CanvasPositioningExtensions::ScreenToCanvasPosition(ui->Canvas(), {270, 1440, 0});
    EXPECT_NEAR(s.x, -270, 1e-3f);
    EXPECT_NEAR(s.y, 480, 1e-3f);
}

TEST_F(InterfaceWidgetsTest, SizeToParentFitsTheTextureInsideItsParent) {
    struct Case {
        const char* what;
        vb::Vector2 parent;
        float turn, margin;
        vb::Vector2 expected;
    };
    // The texture is 200 by 100, so its width must stay twice its height. In the 300 square the
    // width is the limit, giving 300 by 150. A quarter turn swaps the parent's sides, so 300 by
    // 600 offers 600 along the image's width and 300 along its height. A margin of 0.1 leaves 300
    // * 0.9 = 270, hence 135.
    const Case cases[] = {
        {"wide texture in a square", {300, 300}, 0, 0, {300, 150}},
        {"turned a quarter in a tall parent", {300, 600}, 90, 0, {600, 300}},
        {"a margin takes its share", {300, 300}, 0, 0.1f, {270, 135}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vb::RectTransform* parent = Rect("Parent", ui->transform(), c.parent);
        vb::RectTransform* own = Rect("Image", parent->transform(), {10, 10});
        // The turn must be set before SizeToParent is called, because it decides which parent side
        // limits which image side.
        own->transform()->SetLocalEulerAngles({0, 0, c.turn});
        auto* image = own->gameObject()->AddComponent<vb::Image>();
        vb::Vector2 size = CanvasExtensions::SizeToParent(image, {200, 100}, c.margin);
        EXPECT_NEAR(size.x, c.expected.x, 0.01f);
        EXPECT_NEAR(size.y, c.expected.y, 0.01f);
        // The size is both returned and written to the rectangle, and the two must agree exactly.
        EXPECT_EQ(own->sizeDelta(), size);
    }
    vb::GameObject* lone = vb::GameObject::Create("Lone");
    lone->AddComponent<vb::RectTransform>()->SetSizeDelta({40, 20});
    EXPECT_EQ(CanvasExtensions::SizeToParent(lone->AddComponent<vb::Image>(), {200, 100}, 0), vb::Vector2(40, 20))
        << "without a parent rectangle the image keeps its size";
}

TEST_F(InterfaceWidgetsTest, TheKeyboardRaisesTheViewClearOfIt) {
    EXPECT_EQ(MobileUtilities::GetNativeKeyboardHeight(true), 0) << "the desktop has no on-screen keyboard";
    EXPECT_EQ(MobileUtilities::GetKeyboardHeightRatio(true), 0.0f);
    // A view whose bottom is 100 units above the screen's bottom.
    vb::RectTransform* view = Rect("Chat", ui->transform(), {1080, 400});
    // With anchors and pivot at the bottom, the anchored y is the height of the view's lower edge
    // above the parent's. This lets the checks below compare it directly with a keyboard height.
    view->SetAnchors({0.5f, 0}, {0.5f, 0});
    view->SetPivot({0.5f, 0});
    view->SetAnchoredPosition({0, 100});
    auto* raise = view->gameObject()->AddComponent<RaiseUIOnKeyboard>();
    vb::Engine::Step();
    // The view already stands 100 up, so a keyboard of 800 needs a raise of only 700. Adding the
    // full height would leave a gap of 100.
    raise->AdjustChatPositionForKeyboard(800);
    Seconds(0.4f);
    EXPECT_NEAR(view->anchoredPosition().y, 100 + 700, 0.5f);
    // Lowering must return to the original 100, not to 0.
    raise->LowerKeyboard();
    Seconds(0.4f);
    EXPECT_NEAR(view->anchoredPosition().y, 100, 0.5f);
    EXPECT_EQ(raise->RaiseFor(50), 0) << "a keyboard below the view moves nothing";
}

TEST_F(InterfaceWidgetsTest, DropdownHandsOutItsButtonsOnly) {
    vb::GameObject* container = vb::GameObject::Create("Container");
    std::vector<UIButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        vb::GameObject* b = vb::GameObject::Create("Button");
        b->transform()->SetParent(container->transform(), false);
        buttons.push_back(b->AddComponent<UIButton>());
    }
    auto* dropdown = vb::GameObject::Create("Dropdown")->AddComponent<UIDropdownButton>();
    dropdown->SetParts(container, buttons);
    dropdown->Init();
    vb::LogCapture log;
    // Four labels are asked of three buttons. The fourth is logged as an error and leaves the
    // count at 3.
    for (const char* label : {"a", "b", "c", "d"}) dropdown->ShowButton(label, UIButton::Color::Green, nullptr);
    EXPECT_EQ(dropdown->ButtonsUsed(), 3);
    EXPECT_TRUE(log.Contains("Can not create dropdown button 'd' as the dropdown only has '3' buttons avalible for use",
                             vb::LogLevel::Error));
    // A second Init takes the buttons back: the count returns to zero and the buttons handed out
    // before are switched off again.
    dropdown->Init();
    EXPECT_EQ(dropdown->ButtonsUsed(), 0);
    for (UIButton* b : buttons) EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(InterfaceWidgetsTest, ToggleButtonHalfFadesWhenInactive) {
    vb::GameObject* go = vb::GameObject::Create("Toggle");
    // Image and toggle are both in place before the object is activated, and the faded alpha is
    // read with no frame in between.
    go->SetActive(false);
    go->AddComponent<vb::Image>();
    auto* toggle = go->AddComponent<ToggleButton>();
    go->SetActive(true);
    EXPECT_FLOAT_EQ(go->GetComponent<vb::Image>()->color().a, 0.5f);
    bool raised = false;
    toggle->OnToggled.Subscribe([&](bool on) { raised = on; });
    // The toggle starts off, so one press must report true and bring the alpha from 0.5 to 1.
    toggle->OnButtonPressed();
    EXPECT_TRUE(raised);
    EXPECT_FLOAT_EQ(go->GetComponent<vb::Image>()->color().a, 1.0f);
}

TEST_F(InterfaceWidgetsTest, ShadesMoveTowardsWhiteOrBlack) {
    const vb::Color c{0.5f, 0.2f, 0.1f, 0.5f};
    // A shade of 0.5 covers half the way to white: 0.5 + (1 - 0.5) * 0.5 = 0.75. Alpha moves by
    // the same rule.
    vb::Color lighter = UIBase::ApplyShade(c, 0.5f);
    EXPECT_NEAR(lighter.r, 0.75f, 1e-5f);
    EXPECT_NEAR(lighter.a, 0.75f, 1e-5f);
    // A negative shade heads for black, yet alpha still rises towards 1. A shade of -2 ends at
    // plain black and full alpha instead of overshooting.
    vb::Color darker = UIBase::ApplyShade(c, -2.0f);
    EXPECT_NEAR(darker.r, 0, 1e-5f);
    EXPECT_NEAR(darker.a, 1, 1e-5f);
    // Darkening by 0.25 keeps three quarters of each colour channel, so 0.5 becomes 0.375. The
    // given alpha of 0.3 is replaced by 1.
    vb::Color dark = UIBase::DarkenColor({1, 0.5f, 0, 0.3f}, 0.25f);
    EXPECT_NEAR(dark.r, 0.75f, 1e-5f);
    EXPECT_NEAR(dark.g, 0.375f, 1e-5f);
    EXPECT_EQ(dark.a, 1.0f);
}

}  // namespace Pellow::test
