/*
 * Drives the consent form with scripted input on a 540 by 960 screen, then checks how it looks. In
 * the first test the fake service demands a form and leaves the answer to the player, so start-up
 * stays incomplete until a tap lands on a button; the purposes string and the consent flag are
 * then read back from storage. The second test shows the dialog by itself, with no kit flow around
 * it, and samples the captured pixels. Both find the buttons through Middle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tests/kit/consent/ConsentFixture.h"
#include "tests/support/UiShots.h"

namespace Brightloop::test {
namespace {

using Status = vb::hosted::ConsentFormSdk::ConsentStatus;
using Answer = vb::hosted::FakeConsentFormSdk::FormAnswer;

// The consent-form service's form as a player meets it: an Accept/Refuse dialog that waits for a press,
// here a headless input script's tap as `velbrook --input` plays one.
class ConsentFormDialogTest : public ConsentFixture {
protected:
    void SetUp() override {
        ConsentFixture::SetUp();
        vb::Screen::SetSize(540, 960);
        // Real window events are kept out, so that the script's taps are the only presses.
        vb::Engine::Module<vb::InputModule>().SetReadSdlEvents(false);
        form.updateStatus = Status::Required;
        form.formAvailable = true;
        form.formAnswer = Answer::Player;
    }
    void TearDown() override {
        // The input module is reached through the engine, not owned by the test, so the script is
        // taken out before the next test can meet it.
        vb::Engine::Module<vb::InputModule>().SetScript(nullptr);
        vb::Screen::Reset();
        ConsentFixture::TearDown();
    }
    // The middle of a button in screen pixels (origin bottom-left, as scripts give them).
    static vb::Vector2 Middle(vb::Button* button) {
        auto* rect = button->GetComponent<vb::RectTransform>();
        vb::Rect r = rect->worldRect();
        return vb::Vector2(r.x + r.width / 2, r.y + r.height / 2);
    }
    // Text that does not parse fails the test and leaves this helper before the module gets a
    // script; the caller still runs on.
    void Script(const std::string& text) {
        auto script = std::make_unique<vb::InputScript>();
        std::string error;
        ASSERT_TRUE(script->Parse(text, error)) << error;
        vb::Engine::Module<vb::InputModule>().SetScript(std::move(script));
    }
};

TEST_F(ConsentFormDialogTest, TheFormWaitsForThePlayerAndTheScriptedTapAnswersIt) {
    struct Case {
        const char* button;
        const char* purposes;
        int consent;
    };
    for (Case c : {Case{"Refuse", "00000000000", 0}, Case{"Accept", "11111111111", 1}}) {
        SCOPED_TRACE(c.button);
        // The framework has already run SetUp once, so tearing down first keeps the pairs balanced
        // and gives each answer empty storage and a new form.
        TearDown();
        SetUp();
        Build();
        Remote("GdprType", 2);
        Start(120);
        EXPECT_EQ(completions, 0) << "the form waits for an answer";
        vb::hosted::ConsentFormDialog* dialog = form.dialog();
        ASSERT_NE(dialog, nullptr) << "the form is on screen";
        EXPECT_FALSE(vb::StoredSettings::HasKey("IABTCF_PurposeConsents"));
        // The name is made a std::string because comparing two char pointers would compare
        // addresses.
        vb::Button* button = std::string(c.button) == "Accept" ? dialog->acceptButton.get() : dialog->refuseButton.get();
        vb::Vector2 at = Middle(button);
        // A tap on the shade beside the buttons answers nothing.
        Script("frame 0 tap 20 20\nframe 5 tap " + std::to_string(static_cast<int>(at.x)) + " " +
               std::to_string(static_cast<int>(at.y)) + "\n");
        // This run ends before the tap of frame 5, so only the tap on the shade has played.
        Run(3);
        EXPECT_EQ(completions, 0);
        ASSERT_NE(form.dialog(), nullptr);
        Run(60);
        ASSERT_EQ(completions, 1);
        EXPECT_EQ(form.dialog(), nullptr) << "the form closed";
        EXPECT_EQ(vb::StoredSettings::GetString("IABTCF_PurposeConsents", ""), c.purposes);
        EXPECT_TRUE(Stored("hasGdprConsent", c.consent));
    }
}

TEST_F(ConsentFormDialogTest, TheFormAtBothSizes) {
    for (auto [w, h] : vb::test::kShotSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        vb::Screen::SetSize(w, h);
        // Skipping leaves the whole test, not just this size.
        if (!vb::test::OpenGLRenderer(w, h)) GTEST_SKIP() << "no offscreen OpenGL here";
        vb::hosted::ConsentFormDialog* dialog = vb::hosted::ConsentFormDialog::Show([](bool) {});
        vb::Engine::Step();
        std::vector<uint8_t> pixels;
        vb::test::CaptureCanvases("consent-form-" + std::to_string(w) + "x" + std::to_string(h) + ".png", pixels);
        // Four bytes per pixel, rows counted from the bottom: at width 540 the point (5, 5) starts
        // at byte (5 * 540 + 5) * 4 = 10820. The point must lie inside the image.
        auto at = [&](vb::Vector2 p) {
            size_t i = (static_cast<size_t>(p.y) * w + static_cast<size_t>(p.x)) * 4;
            return vb::Color::FromBytes(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
        };
        vb::Color accept = at(Middle(dialog->acceptButton.get())), refuse = at(Middle(dialog->refuseButton.get()));
        EXPECT_GT(accept.g, 0.45f) << "a green Accept";
        EXPECT_LT(accept.r, 0.3f);
        EXPECT_NEAR(refuse.r, refuse.b, 0.1f) << "a grey Refuse";
        EXPECT_GT(Middle(dialog->acceptButton.get()).x, Middle(dialog->refuseButton.get()).x) << "Accept on the right";
        EXPECT_LT(at(vb::Vector2(5, 5)).r, 0.1f) << "the shade over the game";
        // Each size gets its own dialog and renderer, so both are gone before the next pass.
        dialog->Dismiss();
        vb::Engine::Step();
        vb::Renderer::Shutdown();
    }
}

}  // namespace
}  // namespace Brightloop::test
