// Which components the frame loop calls, and in what order, while callbacks enable, disable, destroy
// and deactivate others in the middle of a phase.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunningLists.h"
#include "tests/engine/core/TestComponents.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {
namespace {

// Logs "<object>.Update" / "<object>.LateUpdate" and runs what the test gave it, once.
class Actor : public Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        CallLog().push_back(name() + ".Update");
        if (auto f = std::move(onUpdate)) {
            onUpdate = nullptr;
            f();
        }
    }
    void LateUpdate() override { CallLog().push_back(name() + ".LateUpdate"); }
};

class LoopOrderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        CallLog().clear();
    }
    // Objects "A", "B", ... each with one started Actor, in creation order.
    std::vector<Actor*> MakeActors(const std::string& names) {
        std::vector<Actor*> out;
        for (char n : names) out.push_back(GameObject::Create(std::string(1, n))->AddComponent<Actor>());
        Engine::Step();
        CallLog().clear();
        return out;
    }
    // The objects updated in one frame, in order ("ABC").
    static std::string Updated() {
        std::string out;
        for (auto& e : CallLog())
            if (e.size() > 7 && e.compare(e.size() - 7, 7, ".Update") == 0) out += e.substr(0, e.size() - 7);
        CallLog().clear();
        return out;
    }
    static std::string Frame() {
        Engine::Step();
        return Updated();
    }
};

TEST_F(LoopOrderTest, EnabledMidFrameRunsThisFrameOnlyWhenItComesLater) {
    auto a = MakeActors("ABCD");
    a[0]->SetEnabled(false);  // A comes before C
    a[3]->SetEnabled(false);  // D comes after C
    Frame();
    a[2]->onUpdate = [&] {
        a[0]->SetEnabled(true);
        a[3]->SetEnabled(true);
    };
    EXPECT_EQ(Frame(), "BCD") << "D comes after C and runs at once; A waits for the next frame";
    EXPECT_EQ(Frame(), "ABCD");
}

TEST_F(LoopOrderTest, ReenabledAndReactivatedKeepTheirPlace) {
    auto a = MakeActors("ABC");
    a[0]->SetEnabled(false);
    a[1]->gameObject()->SetActive(false);
    EXPECT_EQ(Frame(), "C");
    a[1]->gameObject()->SetActive(true);
    a[0]->SetEnabled(true);
    EXPECT_EQ(Frame(), "ABC");
}

TEST_F(LoopOrderTest, DestroyedAtOnceDuringUpdateIsSkippedAndTheRestRunOnce) {
    struct Case {
        const char* what;
        int updating;  // whose Update destroys
        int destroyed;
        const char* expected;
    };
    const Case cases[] = {
        {"the next one", 1, 2, "ABD"},
        {"itself", 1, 1, "ABCD"},
        {"an earlier one", 2, 0, "ABCD"},
        {"the last one", 0, 3, "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        CallLog().clear();
        auto a = MakeActors("ABCD");
        Actor* victim = a[c.destroyed];
        a[c.updating]->onUpdate = [victim] { DestroyImmediate(victim); };
        EXPECT_EQ(Frame(), c.expected);
        std::string survivors;
        for (char n : std::string("ABCD"))
            if (n != 'A' + c.destroyed) survivors += n;
        EXPECT_EQ(Frame(), survivors);
    }
}

TEST_F(LoopOrderTest, ObjectDeactivatedMidFrameMissesTheRestOfTheFrame) {
    auto a = MakeActors("ABC");
    GameObject* c = a[2]->gameObject();
    a[0]->onUpdate = [c] { c->SetActive(false); };
    Engine::Step();
    EXPECT_EQ(CountCalls("C.Update"), 0);
    EXPECT_EQ(CountCalls("C.LateUpdate"), 0) << "LateUpdate follows the object's state too";
    EXPECT_EQ(CountCalls("B.LateUpdate"), 1);
    CallLog().clear();
    EXPECT_EQ(Frame(), "AB");
    c->SetActive(true);
    EXPECT_EQ(Frame(), "ABC");
}

TEST_F(LoopOrderTest, ParentDeactivatedAndReactivatedMidFrame) {
    auto a = MakeActors("ABC");
    GameObject* parent = GameObject::Create("P");
    a[2]->transform()->SetParent(parent->transform());
    a[0]->onUpdate = [&] { parent->SetActive(false); };
    a[1]->onUpdate = [&] { parent->SetActive(true); };
    EXPECT_EQ(Frame(), "ABC") << "active again by the time its turn comes";
    parent->SetActive(false);
    EXPECT_EQ(Frame(), "AB");
    a[1]->onUpdate = [&] { a[2]->transform()->SetParent(nullptr); };
    EXPECT_EQ(Frame(), "ABC") << "taken out from under the inactive parent before its turn";
}

TEST_F(LoopOrderTest, EnabledWhileInactiveRunsOnceTheObjectIsActive) {
    auto a = MakeActors("AB");
    GameObject* b = a[1]->gameObject();
    a[1]->SetEnabled(false);
    EXPECT_EQ(Frame(), "A");
    b->SetActive(false);
    a[1]->SetEnabled(true);
    EXPECT_EQ(Frame(), "A");
    b->SetActive(true);
    EXPECT_EQ(Frame(), "AB");
    // Disabled while inactive: activating the object alone does not bring it back.
    b->SetActive(false);
    Frame();
    a[1]->SetEnabled(false);
    b->SetActive(true);
    EXPECT_EQ(Frame(), "A");
}

TEST_F(LoopOrderTest, StartedThisFrameRunsInCreationOrder) {
    auto a = MakeActors("AB");
    // Made during A's Update: it starts at the next frame and then runs after the older ones.
    a[0]->onUpdate = [] { GameObject::Create("C")->AddComponent<Actor>(); };
    EXPECT_EQ(Frame(), "AB");
    EXPECT_EQ(Frame(), "ABC");
    // One that waited inactive since before C starts later but keeps its older place.
    GameObject* waiting = GameObject::Create("W");
    waiting->SetActive(false);
    waiting->AddComponent<Actor>();
    GameObject::Create("D")->AddComponent<Actor>();
    EXPECT_EQ(Frame(), "ABCD");
    waiting->SetActive(true);
    EXPECT_EQ(Frame(), "ABCWD");
}

TEST_F(LoopOrderTest, DestroyRequestedMidFrameStopsItsUpdates) {
    auto a = MakeActors("ABC");
    a[0]->onUpdate = [&] { Destroy(a[1]); };
    EXPECT_EQ(Frame(), "AC");
    EXPECT_EQ(Frame(), "AC");
}

// Components that wait to start are looked at again only when something enables them: each still
// starts once, on the frame it is first active and enabled.
TEST_F(LoopOrderTest, WaitingComponentsStartOnceWhenEnabledOrActivated) {
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>();
    auto* off = GameObject::Create("Off")->AddComponent<Recorder>();
    off->SetEnabled(false);
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>();
    Engine::StepFrames(3);
    for (const char* start : {"Hidden.Start", "Off.Start", "Child.Start"}) EXPECT_EQ(CountCalls(start), 0) << start;

    hidden->SetActive(true);
    Engine::Step();
    EXPECT_EQ(CountCalls("Hidden.Start"), 1);
    off->SetEnabled(true);
    parent->SetActive(true);
    Engine::StepFrames(3);
    for (const char* start : {"Hidden.Start", "Off.Start", "Child.Start"}) EXPECT_EQ(CountCalls(start), 1) << start;
    EXPECT_EQ(CountCalls("Child.Update"), 3);
}

TEST_F(LoopOrderTest, InactiveAndFinishedComponentsLeaveTheListsTheLoopWalks) {
    GameObject* screen = GameObject::Create("Screen");
    for (int i = 0; i < 50; ++i) {
        GameObject* item = GameObject::Create("Item");
        item->transform()->SetParent(screen->transform());
        item->AddComponent<Actor>();
        item->AddComponent<Component>();  // overrides no loop callback
    }
    Engine::StepFrames(4);  // past the first physics step
    EXPECT_EQ(RunningLists::Listed(RunningLists::kUpdate), 50);
    EXPECT_EQ(RunningLists::Listed(RunningLists::kFixedUpdate), 0);
    screen->SetActive(false);
    Engine::Step();
    EXPECT_EQ(RunningLists::Listed(RunningLists::kUpdate), 0);
    EXPECT_EQ(RunningLists::Listed(RunningLists::kLateUpdate), 0);
    screen->SetActive(true);
    EXPECT_EQ(RunningLists::Listed(RunningLists::kUpdate), 50);
    CallLog().clear();
    Engine::Step();
    EXPECT_EQ(CountCalls("Item.Update"), 50);
    DestroyImmediate(screen);
    EXPECT_EQ(RunningLists::Listed(RunningLists::kUpdate), 0);
}

}  // namespace
}  // namespace vb::test
