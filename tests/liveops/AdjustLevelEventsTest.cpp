/*
 * Checks which attribution token goes out when a level is completed, and which log lines explain a
 * level that sends none. Each test puts a component with a small table of rows into the engine,
 * triggers a send through a static call, and reads back the tokens recorded by an SDK object that
 * the fixture owns and installs as the global instance. That SDK is replaced for each test, and
 * for each case of the table test, so tokens do not add up from one case to the next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "hosted/AttributionSdk.h"
#include "liveops/AdjustLevelEvents.h"
#include "liveops/Murrow_RC.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using Brightloop::Platform;

class AdjustLevelEventsTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Fresh();
    }
    // A new attribution SDK with nothing sent yet.
    void Fresh() {
        // The assignment destroys the previous SDK, so the new one is installed straight after it,
        // before anything can send.
        attribution = std::make_unique<vb::hosted::AttributionSdk>();
        vb::hosted::AttributionSdk::SetInstance(attribution.get());
    }
    void TearDown() override {
        // The platform override is static and would carry over into later tests. The global SDK
        // pointer is cleared while the SDK still exists, because the member is destroyed only with
        // the fixture.
        AdjustLevelEvents::SetPlatformForTests(std::nullopt);
        vb::hosted::AttributionSdk::SetInstance(nullptr);
        EngineFixture::TearDown();
    }
    // Callers send right after this without stepping a frame, so the component has to be usable as
    // the instance as soon as it is added.
    AdjustLevelEvents* Make(std::vector<AdjustLevelEvent> rows) {
        auto* events = vb::GameObject::Create("AdjustLevelEvents")->AddComponent<AdjustLevelEvents>();
        events->levelEvents = std::move(rows);
        return events;
    }
    std::vector<std::string> Tokens() const {
        std::vector<std::string> out;
        for (const auto& e : attribution->events()) out.push_back(e.token);
        return out;
    }

    std::unique_ptr<vb::hosted::AttributionSdk> attribution;
};

TEST_F(AdjustLevelEventsTest, ACompletedLevelSendsItsRowsTokenForThePlatform) {
    struct Case {
        const char* what;
        Platform platform;
        int level;
        std::vector<std::string> tokens;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"level 5 on Android", Platform::Android, 5, {"and5"}, {"AdjustLevelEvents: Sent level event for level 5"}},
        {"level 6 has no row", Platform::Android, 6, {},
         {"AdjustLevelEvents: No level event found for level 6", "AdjustLevelEvents: No token found for level 6"}},
        {"two rows for 10: the first", Platform::Android, 10, {"and10a"}, {"AdjustLevelEvents: Sent level event for level 10"}},
        {"the editor takes the Android token", Platform::Editor, 5, {"and5"}, {"AdjustLevelEvents: Sent level event for level 5"}},
        {"level 5 on iOS", Platform::IOS, 5, {"ios5"}, {"AdjustLevelEvents: Sent level event for level 5"}},
        {"an empty iOS token", Platform::IOS, 10, {}, {"AdjustLevelEvents: No token found for level 10"}},
        {"a platform without tokens", Platform::FireOS, 5, {}, {"AdjustLevelEvents: No token found for level 5"}},
    };
    // Each row is level, Android token, iOS token. The first row of a level decides alone: on iOS,
    // level 10 finds the empty token of its first row and sends nothing, although the second row
    // holds "ios10b".
    Make({{5, "and5", "ios5"}, {10, "and10a", ""}, {10, "and10b", "ios10b"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdjustLevelEvents::SetPlatformForTests(c.platform);
        Fresh();
        vb::LogCapture log;
        AdjustLevelEvents::SendLevelEvent(c.level);
        EXPECT_EQ(Tokens(), c.tokens);
        std::vector<std::string> lines;
        // Other code may log as well, so just the lines that start with the component's name are
        // compared, in order and in full.
        for (const auto& e : log.Entries())
            if (e.text.rfind("AdjustLevelEvents", 0) == 0) lines.push_back(e.text);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(AdjustLevelEventsTest, WithoutAnInstanceNothingIsSentAndASecondInstanceRemovesItself) {
    vb::LogCapture log;
    AdjustLevelEvents::SendLevelEvent(5);
    EXPECT_TRUE(log.Contains("AdjustLevelEvents is not initialized"));
    AdjustLevelEvents* first = Make({{5, "first", ""}});
    AdjustLevelEvents* second = Make({{5, "second", ""}});
    // The duplicate is counted after a frame, once it has had the chance to remove itself. The
    // surviving first instance then answers with its own row.
    vb::Engine::Step();
    EXPECT_EQ(AdjustLevelEvents::Instance(), first);
    EXPECT_EQ(vb::GameObject::FindObjectsOfType<AdjustLevelEvents>().size(), 1u);
    (void)second;
    AdjustLevelEvents::SendLevelEvent(5);
    EXPECT_EQ(Tokens(), std::vector<std::string>{"first"});
}

TEST_F(AdjustLevelEventsTest, TheMakersEndOfLevelSendsTheLevelsEvent) {
    Make({{3, "and3", ""}});
    vb::LogCapture log;
    Murrow_RC::EndLevel(3);
    EXPECT_TRUE(log.Contains("Event lvl3"));
    EXPECT_EQ(Tokens(), std::vector<std::string>{"and3"});
}

}  // namespace
}  // namespace Pellow::test
