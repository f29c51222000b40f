/*
 * Checks how a popup shows and hides, first on a bare one built here and then on the shared popup
 * that the interface service hands out. Showing scales the holder in over a fading scrim; hiding
 * closes the holder at once, while the popup's object stays on until the scrim has faded. The
 * timing tests step past known points of these animations, and the sound log tells whether a close
 * was heard. The shared popup is reused for each message, so its tests also cover whose callback
 * runs and what a second message does to the first.
 */
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/Popup.h"

namespace Pellow::test {

// A popup with a holder and, optionally, a scrim, as screens author them.
class PopupTest : public ScreenFixture {
protected:
    Popup* MakePopup(bool withScrim) {
        vb::GameObject* go = vb::GameObject::Create("Popup");
        go->AddComponent<vb::RectTransform>();
        // Switched off before the Popup is added, so the popup starts hidden and the first Show
        // has to turn it on.
        go->SetActive(false);
        vb::GameObject* holder = vb::GameObject::Create("Holder");
        holder->transform()->SetParent(go->transform(), false);
        auto* popup = go->AddComponent<Popup>();
        popup->SetHolder(holder);
        if (withScrim) {
            vb::GameObject* scrim = vb::GameObject::Create("Scrim");
            scrim->transform()->SetParent(go->transform(), false);
            popup->SetScrim(scrim->AddComponent<vb::CanvasGroup>());
        }
        return popup;
    }
};

TEST_F(PopupTest, ScalesInOverAFadingScrimAndClosesAfterTheFadeOut) {
    Popup* popup = MakePopup(true);
    vb::Transform* holder = popup->Holder()->transform();
    vb::CanvasGroup* scrim = popup->Scrim();
    popup->Show();
    EXPECT_TRUE(popup->Holder()->activeSelf());
    // The scale-in starts at 0.965 within Show itself, before a frame has run, and the scrim
    // starts from clear.
    EXPECT_NEAR(holder->localScale().x, 0.965f, 1e-4f);
    EXPECT_FLOAT_EQ(scrim->alpha(), 0.0f);
    Seconds(0.1f);
    // Partway through the fade, so the bounds are wide: they prove that it is gradual, while the
    // full value is checked at 0.25 s.
    EXPECT_GT(scrim->alpha(), 0.2f);
    EXPECT_LT(scrim->alpha(), 0.9f);
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(scrim->alpha(), 1.0f);
    Seconds(1.0f);
    EXPECT_NEAR(holder->localScale().x, 1.0f, 1e-3f);

    // A second show replays nothing.
    holder->SetLocalScale(vb::Vector3::one() * 0.5f);
    popup->Show();
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(holder->localScale().x, 0.5f);

    UISounds::Clear();
    popup->Hide();
    // Nothing has stepped since Hide: the holder, the showing state and the sound change at once,
    // and the object alone waits for the fade.
    EXPECT_FALSE(popup->Holder()->activeSelf());
    EXPECT_FALSE(popup->Showing());
    EXPECT_EQ(UISounds::Count("GenericClose"), 1);
    EXPECT_TRUE(popup->gameObject()->activeSelf()) << "stays on while the scrim fades";
    Seconds(0.15f);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(scrim->gameObject()->activeSelf());

    // A hide while not showing does nothing, silently.
    UISounds::Clear();
    popup->Hide();
    EXPECT_EQ(UISounds::Count("GenericClose"), 0);
}

TEST_F(PopupTest, AShowDuringTheFadeOutKeepsThePopupUp) {
    Popup* popup = MakePopup(true);
    popup->Show();
    Seconds(1.2f);
    popup->Hide();
    // Three frames, well inside the 0.15 s by which the fade-out is over, so the second Show meets
    // a fade still running.
    Seconds(0.05f);
    popup->Show();
    EXPECT_FLOAT_EQ(popup->Scrim()->alpha(), 0.0f);
    // Thirty frames last 0.5 s, longer than the interrupted fade. Checking each of them catches a
    // late end of that fade switching the popup off, even for one frame.
    for (int i = 0; i < 30; ++i) {
        vb::Engine::Step();
        ASSERT_TRUE(popup->gameObject()->activeSelf()) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(popup->Scrim()->alpha(), 1.0f);
    EXPECT_TRUE(popup->Showing());
}

TEST_F(PopupTest, WithoutAScrimHideOnlyClosesTheHolder) {
    Popup* popup = MakePopup(false);
    popup->Show();
    Seconds(1.2f);
    UISounds::Clear();
    popup->Hide();
    Seconds(0.3f);
    // The object is switched off at the end of the scrim's fade, so without a scrim it stays on
    // with just its holder closed, and no close sound plays.
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(popup->Holder()->activeSelf());
    EXPECT_EQ(UISounds::Count("GenericClose"), 0);
    popup->Show();
    EXPECT_NEAR(popup->Holder()->transform()->localScale().x, 0.965f, 1e-4f) << "the full scale-in again";
}

TEST_F(PopupTest, SharedPopupRunsOnlyOKsCallbackAndReopensForAnError) {
    GenericPopup* popup = ui->GenericPopup();
    ASSERT_NE(popup, nullptr);
    int confirmed = 0;
    bool hiddenWhenRun = false;
    ui->ShowConfirmationPopup("Saved", "All done", [&] {
        ++confirmed;
        // Sampled inside the callback, because after the press the holder is closed whichever of
        // the two came first.
        hiddenWhenRun = !popup->Holder()->activeSelf();
    });
    EXPECT_TRUE(GenericPopup::IsOpen);
    EXPECT_EQ(popup->Header()->text(), "Saved");
    EXPECT_EQ(UISounds::Count("GenericSuccess"), 1);
    popup->OnClosePressed();
    EXPECT_EQ(confirmed, 0) << "Close never reaches the caller";
    EXPECT_FALSE(GenericPopup::IsOpen);

    ui->ShowConfirmationPopup("Saved", "All done", [&] {
        ++confirmed;
        hiddenWhenRun = !popup->Holder()->activeSelf();
    });
    Seconds(0.5f);
    popup->OKButton()->Press();
    // The count was still 0 after the first popup was closed, so 1 means that one press ran the
    // second callback alone and the dropped one did not come back.
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(hiddenWhenRun) << "the popup starts to hide before the callback";

    // An error over an open confirmation closes it and opens afresh with the error's texts.
    ui->ShowConfirmationPopup("First", "Body", nullptr);
    Seconds(0.5f);
    UISounds::Clear();
    ui->ShowErrorPopup("Oops", "Something broke");
    EXPECT_EQ(UISounds::Count("GenericClose"), 1);
    EXPECT_EQ(UISounds::Count("GenericError"), 1);
    EXPECT_EQ(popup->Body()->text(), "Something broke");
    EXPECT_EQ(popup->OKLabel()->text(), vb::Localization::Get("ok"));
    EXPECT_NE(popup->OKLabel()->text(), "ok") << "the term has an English text";
    EXPECT_TRUE(GenericPopup::IsOpen);
    // Longer than a fade-out, so the closing of the first message has had time to end and must not
    // have taken the reopened popup with it.
    Seconds(0.3f);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->transform()->GetSiblingIndex(), popup->transform()->parent()->childCount() - 1);
}

TEST_F(PopupTest, SpinnerDoesNotCount) {
    ui->ShowSpinner();
    // Shown twice and hidden once: the spinner is a plain on and off switch, so one hide is enough
    // however many callers showed it.
    ui->ShowSpinner();
    EXPECT_TRUE(ui->SpinnerShown());
    ui->HideSpinner();
    EXPECT_FALSE(ui->SpinnerShown());
}

}  // namespace Pellow::test
