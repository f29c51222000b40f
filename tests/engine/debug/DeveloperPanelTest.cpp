/*
 * Checks who may open the developer panel, how an options container reads, writes and announces
 * its fields, and how the log console stores and filters lines. The panel tests switch
 * process-wide state, namely the application options and the simulated release build, so the
 * fixture puts both back after each test. Drawing is judged by the number of quads the panel
 * reports after a frame, which needs no window.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/debug/DeveloperOptions.h"
#include "engine/debug/DeveloperPanel.h"
#include "engine/debug/DeveloperTools.h"
#include "engine/debug/LogConsole.h"
#include "engine/render/SpriteBatch.h"

using namespace vb;

namespace {

// Starts from default options each time, so nothing set by a previous call carries over.
void Configure(bool developer) {
    Application::Options o;
    o.dataDir = VB_SOURCE_DATA_DIR;
    o.headless = true;
    o.developer = developer;
    Application::Configure(o);
}

class DeveloperToolsTest : public ::testing::Test {
protected:
    void TearDown() override {
        DeveloperTools::SimulateReleaseBuild(false);
        Configure(false);
        // The installed panel outlives the test, so it is hidden here or the next test would start
        // with it open.
        if (DeveloperPanel* p = DeveloperPanel::Get()) p->Hide();
    }
};

}  // namespace

// Only the command-line flag or a developer build opens the tools; a release build run by a player
// gets nothing: no panel module, and Show refuses even on a panel made some other way.
TEST_F(DeveloperToolsTest, ThePanelExistsOnlyForDevelopers) {
    // With neither the flag nor a simulated release, the answer depends on how the tests were
    // built, hence isDebugBuild() as the expected value. The third row shows that the flag wins
    // over a release build.
    struct Case {
        bool developerFlag, releaseBuild, allowed;
    } cases[] = {{false, false, Application::isDebugBuild()}, {true, false, true}, {true, true, true}, {false, true, false}};
    for (const Case& c : cases) {
        Configure(c.developerFlag);
        DeveloperTools::SimulateReleaseBuild(c.releaseBuild);
        EXPECT_EQ(DeveloperTools::Allowed(), c.allowed) << c.developerFlag << c.releaseBuild;
        if (!c.allowed) {
            EXPECT_EQ(DeveloperPanel::Install(), nullptr);
            // Bypasses Install, so the refusal has to come from Show itself.
            DeveloperPanel direct;
            LogCapture log;
            EXPECT_FALSE(direct.Show());
            EXPECT_FALSE(direct.visible());
            EXPECT_TRUE(log.Contains("not available", LogLevel::Warning));
        }
    }
    // A panel shown under --developer stops drawing once the tools are gone.
    Configure(true);
    DeveloperPanel* panel = DeveloperPanel::Install();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Show());
    Engine::Step();
    EXPECT_GT(panel->lastQuadCount(), 0u);
    Configure(false);
    DeveloperTools::SimulateReleaseBuild(true);
    // Drops quads left in the shared overlay batch by the previous frame, so the next one starts
    // from empty. The panel was never hidden, so a count of zero must come from losing permission.
    SpriteBatch::Overlay().Clear();
    Engine::Step();
    EXPECT_EQ(panel->lastQuadCount(), 0u);
}

TEST_F(DeveloperToolsTest, OptionsRunButtonsAndAnnounceChangedFields) {
    // The option callbacks capture these locals by reference, so the container reads and writes
    // them directly and the expectations can look at plain variables.
    int level = 1;
    std::string key;
    bool ads = true;
    int restarts = 0;
    DeveloperOptions options("Game");
    options.AddInt("Levels", "Level", [&] { return level; }, [&](int v) { level = v; });
    options.AddButton("Levels", "GoToLevel", [&] { ++restarts; });
    options.AddText("Level String", "UniqueLevelString", [&] { return key; }, [&](const std::string& v) { key = v; });
    options.AddToggle("Utilities", "ShowAds", [&] { return ads; }, [&](bool v) { ads = v; });
    std::vector<std::string> changed;
    options.AddPropertyChangedListener([&](const std::string& name) { changed.push_back(name); });

    // Categories keep the order in which they were first used; the button reuses "Levels" and adds
    // no second entry.
    EXPECT_EQ(options.categories(), (std::vector<std::string>{"Levels", "Level String", "Utilities"}));
    EXPECT_TRUE(options.SetInt("Level", 7));
    EXPECT_TRUE(options.SetInt("Level", 7));  // unchanged: no announcement
    EXPECT_TRUE(options.SetText("UniqueLevelString", "ab1"));
    EXPECT_TRUE(options.SetBool("ShowAds", false));
    EXPECT_TRUE(options.Press("GoToLevel"));
    // Each call is false when the name exists but is not a button, or does not exist at all.
    // Setting an unchanged value, as above, still returns true.
    EXPECT_FALSE(options.Press("Level"));
    EXPECT_FALSE(options.SetInt("Nothing", 1));
    EXPECT_EQ(level, 7);
    EXPECT_EQ(key, "ab1");
    EXPECT_FALSE(ads);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(changed, (std::vector<std::string>{"Level", "UniqueLevelString", "ShowAds"}));

    // The panel draws the container's widgets (ImGui through the sprite batch).
    Configure(true);
    DeveloperPanel* panel = DeveloperPanel::Install();
    ASSERT_NE(panel, nullptr);
    panel->AddOptions(&options);
    panel->Show();
    SpriteBatch::Overlay().Clear();
    Engine::Step();
    size_t withOptions = panel->lastQuadCount();
    EXPECT_GT(withOptions, 100u);
    // The panel was given a pointer to a local container and lives on after this test, so it must
    // let go before the container is destroyed.
    panel->RemoveOptions(&options);
}

TEST(LogConsoleTest, KeepsTheLastLinesFromAnyThreadAndFiltersByLevel) {
    // Room for three lines: the fourth message pushes out "one", leaving "two" at the front.
    LogConsole console(3);
    Log::Info("[Test] one");
    Log::Warning("[Test] two");
    // Joining at once fixes the order, so "three" is stored before "four" is logged.
    std::thread([] { Log::Error("[Test] three"); }).join();
    Log::Info("[Test] four");
    auto all = console.Entries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.front().text, "[Test] two");
    // The level is a minimum, not an exact match: asking for warnings returns "two" and also the
    // error "three".
    auto warnings = console.Entries(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[1].level, LogLevel::Error);
    EXPECT_EQ(console.Entries(LogLevel::Info, "four").size(), 1u);
    console.Clear();
    EXPECT_EQ(console.size(), 0u);
}
