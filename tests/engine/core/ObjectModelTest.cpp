/*
 * Checks the life of objects and components: creation, activation, destruction, copying, searching
 * and the callbacks they get from the frame loop. Most tests attach a Recorder, which adds
 * "<object>.<callback>" entries to the shared CallLog, then drive frames with Engine::Step or
 * StepFrames and read the log back. Some callbacks run directly inside AddComponent, SetActive or
 * SetEnabled, others only during a step, so where a check stands relative to a step matters. The
 * last tests cover modules, layer masks and which phases the loop calls on a class.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/core/TestComponents.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {
namespace {

class ObjectModelTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // CallLog is shared between tests, so entries from an earlier one would upset the counts.
        CallLog().clear();
    }
    // Picks out one object's callbacks in call order, with the object's name removed: for "A", the
    // entry "A.Awake" becomes "Awake". The dot is part of the prefix, so "A" does not also match
    // an object called "AB".
    static std::vector<std::string> CallsOf(const std::string& object) {
        std::vector<std::string> out;
        for (auto& e : CallLog())
            if (e.rfind(object + ".", 0) == 0) out.push_back(e.substr(object.size() + 1));
        return out;
    }
};

TEST_F(ObjectModelTest, CallbacksRunInEngineOrder) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    // Awake and OnEnable have already run inside AddComponent; Start and the rest wait for the
    // first frame.
    EXPECT_EQ(CallsOf("A"), (std::vector<std::string>{"Awake", "OnEnable"}));
    // 0.02 s frames with a 0.02 s step: exactly one physics step per frame.
    Engine::Step(0.02f);
    EXPECT_EQ(CallsOf("A"),
              (std::vector<std::string>{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(ObjectModelTest, DestroyHappensAtTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    // Ref turns false once its object is destroyed. The raw pointers dangle after the second step,
    // so only the handles are used from there on.
    Ref<GameObject> handle(go);
    Ref<Recorder> rh(r);
    Engine::Step();
    // Called between frames, so the object lives through the whole of the next Step and goes at
    // its end.
    Destroy(go);
    EXPECT_TRUE(handle) << "still there until the frame ends";
    EXPECT_EQ(CountCalls("A.OnDestroy"), 0);
    Engine::Step();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(rh);
    EXPECT_TRUE(handle.WasDestroyed());
    EXPECT_EQ(CountCalls("A.OnDisable"), 1);
    EXPECT_EQ(CountCalls("A.OnDestroy"), 1);
    auto log = CallsOf("A");
    // A missing entry would make find return end and could mislead this comparison; the two counts
    // above establish that both entries exist.
    EXPECT_LT(std::find(log.begin(), log.end(), "OnDisable"), std::find(log.begin(), log.end(), "OnDestroy"));
}

TEST_F(ObjectModelTest, DelayedDestroyWaitsForGameTime) {
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> handle(go);
    Destroy(go, 0.5f);
    Engine::StepFrames(20);  // 0.33 s
    EXPECT_TRUE(handle);
    // Forty frames come to about 0.67 s, past the 0.5 s delay.
    Engine::StepFrames(20);
    EXPECT_FALSE(handle);
}

TEST_F(ObjectModelTest, InactiveObjectsWakeWhenActivated) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    // Even Awake is held back here, because the new component's object sits under an inactive
    // parent. It runs later, inside the parent's SetActive(true), without a step.
    child->AddComponent<Recorder>();
    EXPECT_TRUE(CallsOf("C").empty());
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the object's own flag and ignores its parents; activeInHierarchy takes them
    // into account.
    EXPECT_TRUE(child->activeSelf());
    Engine::Step();
    EXPECT_TRUE(CallsOf("C").empty()) << "inactive objects get no callbacks";
    parent->SetActive(true);
    EXPECT_EQ(CallsOf("C"), (std::vector<std::string>{"Awake", "OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(CountCalls("C.OnDisable"), 1);
}

TEST_F(ObjectModelTest, DisabledComponentGetsNoUpdates) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Engine::Step();
    r->SetEnabled(false);
    CallLog().clear();
    Engine::StepFrames(3);
    EXPECT_EQ(CountCalls("A.Update"), 0);
    // The log was cleared after the first OnEnable, so the count of 1 below comes from this call
    // alone, before another frame runs.
    r->SetEnabled(true);
    EXPECT_EQ(CountCalls("A.OnEnable"), 1);
    Engine::Step();
    EXPECT_EQ(CountCalls("A.Update"), 1);
}

TEST_F(ObjectModelTest, ExceptionIsLoggedWithTheObjectAndTheFrameGoesOn) {
    GameObject* bad = GameObject::Create("Faulty");
    bad->AddComponent<Recorder>()->throwInUpdate = true;
    GameObject::Create("Fine")->AddComponent<Recorder>();
    LogCapture log;
    Engine::StepFrames(2);
    // Two frames give two errors: a component that throws stays enabled and is called again in the
    // next frame.
    EXPECT_EQ(log.Count("Exception in Recorder.Update on 'Faulty': boom", LogLevel::Error), 2);
    EXPECT_EQ(CountCalls("Fine.Update"), 2);
    EXPECT_EQ(CountCalls("Fine.LateUpdate"), 2);
}

TEST_F(ObjectModelTest, SetParentKeepsWorldOrLocalPlacement) {
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* a = GameObject::Create("A");
    a->transform()->SetPosition({10, 0, 5});
    a->transform()->SetParent(parent->transform(), true);
    EXPECT_EQ(a->transform()->position(), Vector3(10, 0, 5));
    // A is 5 along world +Z from the parent. With the parent turned 90 degrees about Y, world +Z
    // is its local -X, and the scale of 2 halves the distance, giving -2.5 on X.
    EXPECT_EQ(a->transform()->localPosition(), Vector3(-2.5f, 0, 0));

    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition({0, 0, 1});
    // With false the local values are kept and the world position changes instead, the reverse of
    // what happened to A.
    b->transform()->SetParent(parent->transform(), false);
    EXPECT_EQ(b->transform()->localPosition(), Vector3(0, 0, 1));
    // Local +Z under a parent turned 90 degrees about Y and scaled 2 points along world +X.
    EXPECT_EQ(b->transform()->position(), Vector3(12, 0, 0));
    // Children are kept in the order they were attached: A is 0 and B is 1.
    EXPECT_EQ(parent->transform()->GetChild(1), b->transform());

    // Detaching with true keeps B where it stands in the world, so its local position becomes the
    // world one.
    b->transform()->SetParent(nullptr, true);
    EXPECT_EQ(b->transform()->position(), Vector3(12, 0, 0));
    EXPECT_EQ(parent->transform()->childCount(), 1);
}

TEST_F(ObjectModelTest, ComponentSearchesFollowChildOrderAndIncludeInactiveOnRequest) {
    GameObject* root = GameObject::Create("Root");
    std::vector<GameObject*> kids;
    for (const char* n : {"K0", "K1", "K2"}) {
        GameObject* k = GameObject::Create(n);
        k->transform()->SetParent(root->transform());
        k->AddComponent<Recorder>()->label = n;
        kids.push_back(k);
    }
    GameObject* grandchild = GameObject::Create("G");
    grandchild->transform()->SetParent(kids[0]->transform());
    grandchild->AddComponent<Recorder>()->label = "G";
    // This also makes G inactive in the hierarchy, although G's own flag stays on. The searches
    // below that leave out inactive objects therefore lose both.
    kids[0]->SetActive(false);

    auto labels = [](const std::vector<Recorder*>& rs) {
        std::vector<std::string> out;
        for (auto* r : rs) out.push_back(r->label);
        return out;
    };
    // The search goes depth first: K0 is followed by its own child G before its sibling K1.
    EXPECT_EQ(labels(root->GetComponentsInChildren<Recorder>(true)), (std::vector<std::string>{"K0", "G", "K1", "K2"}));
    EXPECT_EQ(labels(root->GetComponentsInChildren<Recorder>(false)), (std::vector<std::string>{"K1", "K2"}));
    EXPECT_EQ(root->GetComponentInChildren<Recorder>()->label, "K1");
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true)->label, "K0");
    // The upward search starts at the object itself, so G finds its own component before K0's.
    EXPECT_EQ(grandchild->GetComponentInParent<Recorder>(true)->label, "G");
    EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>().size(), 2u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(true).size(), 4u);
}

TEST_F(ObjectModelTest, FindByNamePathAndTag) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A");
    a->transform()->SetParent(root->transform());
    a->SetTag("Hoop");
    GameObject* b = GameObject::Create("B");
    b->transform()->SetParent(a->transform());
    b->SetTag("Hoop");
    EXPECT_EQ(GameObject::Find("B"), b);
    EXPECT_EQ(GameObject::Find("Root/A/B"), b);
    EXPECT_EQ(root->transform()->Find("A/B"), b->transform());
    EXPECT_EQ(GameObject::FindWithTag("Hoop"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Hoop").size(), 2u);
    // Hides B as well, since B is A's child, though B itself was never deactivated.
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("B"), nullptr) << "inactive objects are not found by name";
    EXPECT_EQ(GameObject::FindWithTag("Hoop"), nullptr);
    EXPECT_EQ(root->transform()->Find("A/B"), b->transform()) << "the transform search sees inactive children";
}

TEST_F(ObjectModelTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Root");
    auto* rr = root->AddComponent<Recorder>();
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    child->transform()->SetLocalPosition({0, 1, 0});
    auto* cr = child->AddComponent<Recorder>();
    rr->speed = 7;
    // The two partner references form a ring inside the hierarchy, while target points out of it.
    // Copying has to redirect the first kind and leave the second alone.
    rr->partner = cr;
    rr->target = outside;
    cr->partner = rr;
    // Only the child is switched off, which shows that inactive children are copied too and keep
    // their own state.
    child->SetActive(false);

    GameObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Root(Clone)");
    auto* crr = copy->GetComponent<Recorder>();
    ASSERT_NE(crr, nullptr);
    EXPECT_EQ(crr->speed, 7);
    EXPECT_EQ(crr->target.get(), outside) << "references outside the copy are kept";
    ASSERT_NE(crr->partner.get(), nullptr);
    EXPECT_NE(crr->partner.get(), cr) << "references inside the copy point into the copy";
    // The copied partner sits on a child of the copy, so the link leads into the new hierarchy and
    // not to some other object.
    EXPECT_EQ(crr->partner->gameObject()->transform()->parent(), copy->transform());
    EXPECT_EQ(crr->partner->partner.get(), crr);
    EXPECT_FALSE(crr->partner->gameObject()->activeSelf());
    EXPECT_EQ(crr->partner->transform()->localPosition(), Vector3(0, 1, 0));
}

TEST_F(ObjectModelTest, DestroyedComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Destroy(r);
    Engine::Step();
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(CountCalls("A.OnDestroy"), 1);
    LogCapture log;
    // A transform can't be taken off by itself like other components; the attempt shows up as a
    // single logged error.
    Destroy(go->transform());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

namespace {
// Not derived from Component, so finding it through GetComponent depends on the component's actual
// class, not on its declared base.
struct Tagged {
    virtual ~Tagged() = default;
};
class TaggedRecorder : public Recorder, public Tagged {};
// Asks its object for components while it is being taken off, as clean-up code does.
class Asker : public Component {
public:
    // Where the destructor stores what it found; while null, the destructor asks nothing.
    Recorder** seen = nullptr;
    // Uses gameObject() during destruction, so the object must still be reachable and able to
    // answer lookups at that point.
    ~Asker() override {
        if (seen) *seen = gameObject()->GetComponent<Recorder>();
    }
};
}  // namespace

TEST_F(ObjectModelTest, LookupsByTypeFollowTheComponentList) {
    GameObject* go = GameObject::Create("A");
    // These empty answers must not stick: once a matching component is added, the same lookup has
    // to find it.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->GetComponent<Tagged>(), nullptr);
    auto* plain = go->AddComponent<Recorder>();
    EXPECT_EQ(go->GetComponent<Recorder>(), plain);
    EXPECT_EQ(go->GetComponent<Tagged>(), nullptr);
    auto* tagged = go->AddComponent<TaggedRecorder>();
    EXPECT_EQ(go->GetComponent<Recorder>(), plain);  // the first of the type
    EXPECT_EQ(go->GetComponent<Tagged>(), static_cast<Tagged*>(tagged));  // an interface of a component
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 2u);

    Destroy(plain);
    Engine::Step();
    // With the first Recorder gone, the lookup moves on to the next match, the derived
    // TaggedRecorder.
    EXPECT_EQ(go->GetComponent<Recorder>(), tagged);

    // Starts out non-null, so the null checked at the end can only have been written by Asker's
    // destructor.
    Recorder* seenWhileRemoved = plain;
    go->AddComponent<Asker>()->seen = &seenWhileRemoved;
    Destroy(tagged);
    Engine::Step();
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->GetComponent<Tagged>(), nullptr);
    EXPECT_TRUE(go->GetComponents<Recorder>().empty());

    DestroyImmediate(go->GetComponent<Asker>());  // asks while it is being destroyed
    EXPECT_EQ(seenWhileRemoved, nullptr);
    EXPECT_EQ(go->GetComponent<Asker>(), nullptr);
    go->AddComponent<Recorder>();
    EXPECT_NE(go->GetComponent<Recorder>(), nullptr);
}

TEST_F(ObjectModelTest, FixedStepsFollowGameTime) {
    GameObject::Create("A")->AddComponent<Recorder>();
    Engine::StepFrames(60);  // one second at 1/60 s
    // One second at a 0.02 s step is 50 physics steps; the tolerance of 1 allows for rounding
    // where frames and steps don't line up.
    EXPECT_NEAR(CountCalls("A.FixedUpdate"), 50, 1);
    CallLog().clear();
    Time::SetTimeScale(0.5f);
    Engine::StepFrames(60);
    // At half speed, 60 frames cover only 0.5 s of game time, so about 25 steps, while Update
    // still runs once per frame.
    EXPECT_NEAR(CountCalls("A.FixedUpdate"), 25, 1);
    EXPECT_EQ(CountCalls("A.Update"), 60);
    // At scale 0 game time stands still: no physics step comes due, but frames and their updates
    // go on.
    Time::SetTimeScale(0.0f);
    CallLog().clear();
    Engine::StepFrames(10);
    EXPECT_EQ(CountCalls("A.FixedUpdate"), 0);
    EXPECT_EQ(CountCalls("A.Update"), 10);
}

struct LateModule : EngineModule {
    int updates = 0;
    // Higher than AddingModule's order of 1, so it would come later in the same phase. The
    // expected count shows that it still waits for the next phase.
    int Order() const override { return 5; }
    void Update() override { ++updates; }
};
struct AddingModule : EngineModule {
    int Order() const override { return 1; }
    // Runs every frame, but the module is created only the first time; later calls find the
    // existing one, so its count is kept.
    void Update() override { Engine::Module<LateModule>(); }
};

TEST_F(ObjectModelTest, AModuleAddedDuringAPhaseRunsFromTheNextPhase) {
    Engine::Module<AddingModule>();
    Engine::StepFrames(3);
    ASSERT_NE(Engine::GetModule<LateModule>(), nullptr);
    // Added during the first frame's Update phase: it runs in the second and third.
    EXPECT_EQ(Engine::GetModule<LateModule>()->updates, 2);
}

TEST_F(ObjectModelTest, LayerMaskTestNeverMatchesLayer31) {
    struct Case {
        int32_t mask;
        int layer;
        bool expected;
    };
    // A mask of ~0 has every bit set, and 0x80000000 only bit 31, yet layer 31 matches neither.
    // The second argument is a layer index, not a mask: 1 << 8 matches 8 but not 9.
    for (Case c : {Case{1, 0, true}, Case{~0, 30, true}, Case{~0, 31, false}, Case{static_cast<int32_t>(0x80000000u), 31, false},
                   Case{0, 3, false}, Case{1 << 8, 8, true}, Case{1 << 8, 9, false}})
        EXPECT_EQ(Layers::MaskContains(c.mask, c.layer), c.expected) << c.mask << " layer " << c.layer;
}

// Only the late callback overridden, and a class that inherits its Update from a parent: the loop
// drops a phase only where no class of the chain overrides it.
class LateOnly : public Component {
public:
    int late = 0;
    void LateUpdate() override { ++late; }
};
class CountingParent : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};
// Overrides nothing itself, so its Update can be found only by looking further up the class chain.
class InheritsUpdate : public CountingParent {};

TEST_F(ObjectModelTest, TheLoopSkipsOnlyThePhasesAClassDoesNotOverride) {
    GameObject* go = GameObject::Create("A");
    auto* late = go->AddComponent<LateOnly>();
    auto* child = go->AddComponent<InheritsUpdate>();
    auto* plain = go->AddComponent<Component>();
    Engine::StepFrames(5);
    EXPECT_EQ(late->late, 5);
    EXPECT_EQ(child->updates, 5);
    EXPECT_FALSE(late->takesPhase(Component::kUpdatePhase));
    EXPECT_TRUE(late->takesPhase(Component::kLateUpdatePhase));
    EXPECT_TRUE(child->takesPhase(Component::kUpdatePhase));
    EXPECT_FALSE(child->takesPhase(Component::kLateUpdatePhase));
    // Phases combine as bits; the answer is false here because the plain component takes part in
    // neither.
    EXPECT_FALSE(plain->takesPhase(Component::kUpdatePhase | Component::kLateUpdatePhase));

    // Disabled and enabled again, a component keeps what it takes part in.
    late->SetEnabled(false);
    // This frame passes while the component is disabled and adds nothing, so the total is 5 + 2 =
    // 7.
    Engine::Step();
    late->SetEnabled(true);
    Engine::StepFrames(2);
    EXPECT_EQ(late->late, 7);
}

}  // namespace
}  // namespace vb::test
