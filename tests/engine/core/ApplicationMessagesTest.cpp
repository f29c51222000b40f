/*
 * Records which components hear the engine's focus, pause and quit messages, and in what order.
 * Listeners append to one shared list, and the test compares it whole, so a missing, extra or
 * reordered call fails alike. The list outlives each fixture, so SetUp empties it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {
namespace {

std::vector<std::string> heard;

class Listener : public Component {
public:
    void OnApplicationFocus(bool focus) override { heard.push_back(name() + (focus ? ".focus" : ".blur")); }
    void OnApplicationPause(bool paused) override { heard.push_back(name() + (paused ? ".pause" : ".resume")); }
    void OnApplicationQuit() override { heard.push_back(name() + ".quit"); }
};

class ApplicationMessagesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        heard.clear();
    }
};

TEST_F(ApplicationMessagesTest, AwakeEnabledComponentsHearFocusPauseAndQuitInCreationOrder) {
    GameObject::Create("A")->AddComponent<Listener>();
    GameObject::Create("B")->AddComponent<Listener>();
    GameObject::Create("Off")->AddComponent<Listener>()->SetEnabled(false);
    GameObject* sleeping = GameObject::Create("Inactive");
    sleeping->SetActive(false);
    // Added once the object is already inactive. Neither this listener nor the disabled one may
    // appear in the expected list.
    sleeping->AddComponent<Listener>();
    Engine::SendApplicationFocus(false);
    Engine::SendApplicationPause(true);
    Engine::SendApplicationPause(false);
    Engine::SendApplicationFocus(true);
    Engine::SendApplicationQuit();
    // Each message reaches A and then B before the next message is sent.
    std::vector<std::string> expected{"A.blur",   "B.blur",  "A.pause", "B.pause", "A.resume",
                                      "B.resume", "A.focus", "B.focus", "A.quit",  "B.quit"};
    EXPECT_EQ(heard, expected);
}

}  // namespace
}  // namespace vb::test
