#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "kit/consent/BLCustomGDPR.h"
#include "kit/consent/BLGDPRDisplayAbstract.h"
#include "kit/consent/BLGdprDisplaySimpleWithSettings.h"
#include "kit/monetisation/BLMax.h"
#include "kit/monetisation/BLUserConsent.h"
#include "tests/foundation/loading/StartUpFixture.h"

namespace Pellow::test {
namespace {

using namespace Brightloop;

// The game's own start-up on a fresh save, with the shipped services: no location is known, so the
// player is asked before anything that needs consent starts.
class ConsentStartUpTest : public StartUpFixture {
protected:
    void TearDown() override {
        BLGDPRDisplayAbstract::SetAutoAnswer(std::nullopt);
        StartUpFixture::TearDown();
    }
    // Polled after every step. A popup counts only when it reports itself shown and its object is
    // active in the hierarchy, so one that exists but is hidden gives null.
    static BLGdprDisplaySimpleWithSettings* ShownPopup() {
        for (auto* d : vb::GameObject::FindObjectsOfType<BLGdprDisplaySimpleWithSettings>())
            if (d->shown() && d->gameObject()->activeInHierarchy()) return d;
        return nullptr;
    }
};

TEST_F(ConsentStartUpTest, AFreshStartAsksOverTheLoadingScreenAndGoesOnOnceAnswered) {
    BLGDPRDisplayAbstract::SetAutoAnswer(false);
    // Counted where the handler can reach it after the test, should the event outlive the run.
    auto completed = std::make_shared<int>(0);
    BLUserConsent::OnComplete().Subscribe([completed] { ++*completed; });
    const int& completions = *completed;
    vb::SceneManager::LoadSceneAsync(vb::SceneManager::GetSceneNameByBuildIndex(0));
    BLGdprDisplaySimpleWithSettings* popup = nullptr;
    for (int i = 0; i < 600 && !popup; ++i) {
        vb::Engine::Step();
        popup = ShownPopup();
    }
    ASSERT_NE(popup, nullptr) << "the consent popup shows";
    LoadingController* loading = Controller();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->IsLoading());
    EXPECT_TRUE(loading->LoadingScreenViewModel()->gameObject()->activeInHierarchy()) << "over the loading screen";
    vb::Canvas* popupCanvas = popup->GetComponent<vb::Canvas>();
    vb::Canvas* loadingCanvas = loading->LoadingScreenViewModel()->GetComponentInParent<vb::Canvas>();
    ASSERT_TRUE(popupCanvas && loadingCanvas);
    EXPECT_GT(popupCanvas->sortingOrder(), loadingCanvas->sortingOrder());
    vb::Engine::StepFrames(120);
    EXPECT_TRUE(loading->IsLoading()) << "loading waits for the answer";
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(vb::StoredSettings::HasKey("isGdrpAnswered"));
    popup->AgreeButton->Press();
    ASSERT_NE(RunUntilLoaded(900), nullptr) << "loading ends";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(vb::StoredSettings::GetInt("isGdrpAnswered", 0), 1);
    EXPECT_EQ(vb::StoredSettings::GetInt("hasGdprConsent", 0), 1);
    EXPECT_EQ(BLMax::Instance()->GetInitializationStatus(), InitializationStatus::COMPLETED) << "mediation started";
    EXPECT_TRUE(BLUserConsent::HasFullConsent());
}

#ifdef VB_VELBROOK_BIN
// Two runs of the program on one save folder: the first is asked and its input script presses Agree,
// the second is not asked; without a script a fresh start agrees by itself.
TEST(ConsentProgramTest, TheScriptedAgreeIsKeptAndASecondStartDoesNotAsk) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("velbrook-consent-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Agree sits below the middle of a 540x960 screen (origin bottom-left).
    std::ofstream(dir / "agree.txt") << "frame 60 tap 270 370\n";
    auto run = [&](const std::string& extra, const char* name) {
        fs::path out = dir / name;
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                              std::string(VB_VELBROOK_BIN) + " --headless --frames 400 --size 540x960 --data-dir " +
                              VB_SOURCE_DATA_DIR + " --save-dir " + (dir / "save").string() + " " + extra + " >" +
                              out.string() + " 2>&1";
        int code = std::system(command.c_str());
        std::ifstream in(out);
        return std::make_pair(code, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    };
    auto [first, log1] = run("--input " + (dir / "agree.txt").string(), "first.txt");
    EXPECT_EQ(first, 0) << log1;
    EXPECT_NE(log1.find("Consent popup shown"), std::string::npos);
    EXPECT_EQ(log1.find("answered as a player pressing Agree"), std::string::npos) << "the script answered";
    EXPECT_NE(log1.find("Loading ended after"), std::string::npos) << log1.substr(0, 4000);
    EXPECT_NE(log1.find("Is Targeted Advertising Accepted ? : True"), std::string::npos) << "the answer is full consent";
    EXPECT_LT(log1.find("Consent popup shown"), log1.find("Loading ended after")) << "asked while loading";
    auto [second, log2] = run("", "second.txt");
    EXPECT_EQ(second, 0);
    EXPECT_EQ(log2.find("Consent popup shown"), std::string::npos) << "a second start does not ask";
    EXPECT_NE(log2.find("Loading ended after"), std::string::npos);
    EXPECT_NE(log2.find("GDPR already responded - Accepted"), std::string::npos) << "the kept answer";
    // Without a script there is no player: the headless run agrees as one would, and says so.
    fs::remove_all(dir / "save");
    auto [third, log3] = run("", "third.txt");
    EXPECT_EQ(third, 0) << log3;
    EXPECT_NE(log3.find("Consent popup shown"), std::string::npos);
    EXPECT_NE(log3.find("answered as a player pressing Agree"), std::string::npos);
    EXPECT_NE(log3.find("Loading ended after"), std::string::npos);
    fs::remove_all(dir);
}
#endif

}  // namespace
}  // namespace Pellow::test
