/*
 * Exercises scene loading, unloading, checking and prefab instantiation against the JSON fixtures
 * under core/data. Tests load through SceneManager or SceneFile, advance frames with Engine::Step
 * where the work is spread over frames, then inspect the objects or the call log. That log is
 * filled by the Recorder components in the fixtures, and each of its entries joins an object name
 * and a callback name. It is shared by the whole process, so the fixture empties it before each
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/TestComponents.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {
namespace {

class SceneTest : public EngineFixture {
protected:
    SceneTest() : EngineFixture(FixturePath("core/data")) {}
    void SetUp() override {
        EngineFixture::SetUp();
        // Cleared after the base set-up, so neither an earlier test nor the set-up itself leaves
        // entries that CountCalls would include.
        CallLog().clear();
    }
};

TEST_F(SceneTest, AsyncLoadReportsProgressAndFinishesOverFrames) {
    auto op = SceneManager::LoadSceneAsync("Alpha");
    ASSERT_NE(op, nullptr);
    std::vector<float> progress;
    bool completed = false;
    op->OnCompleted([&] { completed = true; });
    // The limit of five frames turns a load that never finishes into a failed expectation instead
    // of a hang. Progress is sampled before each step, so the final 1.0 never enters the list;
    // that is why its last value can be held to 0.9 below. At least three samples means the load
    // may not finish in fewer than three steps.
    for (int i = 0; i < 5 && !op->isDone(); ++i) {
        progress.push_back(op->progress());
        Engine::Step();
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    ASSERT_GE(progress.size(), 3u);
    EXPECT_FLOAT_EQ(progress.front(), 0.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LE(progress.back(), 0.9f);
    EXPECT_EQ(SceneManager::GetSceneByName("Alpha")->buildIndex(), 0);
}

TEST_F(SceneTest, EveryAwakeOfASceneRunsBeforeAnyStart) {
    SceneManager::LoadScene("Alpha");
    Engine::Step();
    auto& log = CallLog();
    auto firstStart = std::find_if(log.begin(), log.end(), [](auto& e) { return e.find(".Start") != std::string::npos; });
    // Searching from the back finds the last Awake, and base() of a reverse iterator points one
    // past that element. With the last Awake at index 2 and the first Start at index 6, the
    // comparison below reads 3 < 6.
    auto lastAwake = std::find_if(log.rbegin(), log.rend(), [](auto& e) { return e.find(".Awake") != std::string::npos; });
    ASSERT_NE(firstStart, log.end());
    EXPECT_LT(lastAwake.base() - log.begin(), firstStart - log.begin());
    EXPECT_EQ(CountCalls("Child.Awake"), 0) << "the inactive child sleeps";
}

TEST_F(SceneTest, SceneFileBuildsHierarchyFieldsReferencesAndPrefabs) {
    Scene* scene = SceneManager::LoadScene("Alpha");
    ASSERT_NE(scene, nullptr);
    auto roots = scene->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    GameObject* first = roots[0];
    EXPECT_EQ(first->name(), "First");
    EXPECT_EQ(first->tag(), "Player");
    EXPECT_EQ(first->layer(), 8);
    EXPECT_EQ(first->transform()->position(), Vector3(1, 2, 3));
    // Facing along world right instead of forward shows that the rotation in the file was applied.
    EXPECT_EQ(roots[1]->transform()->forward(), Vector3::right());
    auto* r = first->GetComponent<Recorder>();
    EXPECT_EQ(r->speed, 5);
    // The reference crosses from one root object to the other, so it can only be resolved once
    // both exist. The target below points at a child that is inactive, which must not prevent it
    // from resolving.
    EXPECT_EQ(r->partner.get(), roots[1]->GetComponent<Recorder>());
    ASSERT_EQ(first->transform()->childCount(), 2);
    EXPECT_EQ(r->target.get(), first->transform()->GetChild(0)->gameObject());
    EXPECT_FALSE(first->transform()->GetChild(0)->gameObject()->activeSelf());
    GameObject* pair = first->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(pair->name(), "Pair") << "the scene's name overrides the prefab root's";
    EXPECT_EQ(pair->transform()->localPosition(), Vector3(5, 0, 0));
    auto* pr = pair->GetComponent<Recorder>();
    ASSERT_NE(pr, nullptr);
    EXPECT_EQ(pr->label, "pair-root");
    ASSERT_NE(pr->partner.get(), nullptr);
    EXPECT_EQ(pr->partner->label, "pair-child") << "prefab ids resolve inside the prefab";
}

TEST_F(SceneTest, BrokenFilesNameFileAndField) {
    auto problems = SceneFile::Check(FixturePath("core/data/scenes/Broken.json"));
    // Looks for the text in any of the problems, so the expectations don't depend on the order of
    // reporting. The exact count at the end then rules out additional complaints.
    auto has = [&](const std::string& text) {
        return std::any_of(problems.begin(), problems.end(), [&](auto& p) { return p.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("Broken.json")) << "every problem names the file";
    EXPECT_TRUE(has("field 'speed': expected an integer"));
    EXPECT_TRUE(has("no component class named \"NoSuchThing\""));
    EXPECT_TRUE(has("field 'parent': no object with id 99"));
    EXPECT_EQ(problems.size(), 3u);
}

TEST_F(SceneTest, TheCheckAsksEveryComponentOfEveryObjectAboutItsFields) {
    auto problems = SceneFile::Check(FixturePath("core/data/scenes/BadValues.json"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("BadValues.json"), std::string::npos);
    EXPECT_NE(problems[0].find("object 'Backwards', Recorder: field 'speed': must not be negative"), std::string::npos)
        << problems[0];
    // The log was emptied in SetUp, so a single Awake during the check would show up here.
    EXPECT_EQ(CountCalls("Backwards.Awake"), 0) << "checking wakes nothing";
}

TEST_F(SceneTest, OnlyBuildListScenesCanBeLoaded) {
    EXPECT_TRUE(SceneManager::CanLoad("Alpha"));
    EXPECT_FALSE(SceneManager::CanLoad("Unlisted"));
    EXPECT_FALSE(SceneManager::CanLoad("Missing"));
    // Only messages logged from here on are counted, so the one error belongs to the refused load
    // below.
    LogCapture log;
    EXPECT_EQ(SceneManager::LoadSceneAsync("Unlisted"), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(1), "Beta");
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    Engine::StepFrames(4);
    EXPECT_NE(SceneManager::GetSceneByName("Beta"), nullptr);
}

TEST_F(SceneTest, AdditiveScenesKeepLoadOrderAndUnloadDestroysTheirObjects) {
    // Called without a mode, the second load adds to the first instead of replacing it. Both are
    // started before any frame runs, and the eight frames must be enough to finish the two.
    SceneManager::LoadSceneAsync("Alpha");
    SceneManager::LoadSceneAsync("Beta");
    Engine::StepFrames(8);
    ASSERT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetSceneAt(0)->name(), "Alpha");
    EXPECT_EQ(SceneManager::GetSceneAt(1)->name(), "Beta");
    GameObject* kept = GameObject::Find("Second");
    DontDestroyOnLoad(kept);
    // A Ref tests false once its object is destroyed, so it can be examined after the unload, when
    // a raw pointer would dangle. The kept object is compared by raw pointer because it is
    // expected to survive.
    Ref<GameObject> first(GameObject::Find("First"));
    auto op = SceneManager::UnloadSceneAsync("Alpha");
    ASSERT_NE(op, nullptr);
    Engine::StepFrames(2);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(first);
    EXPECT_EQ(CountCalls("First.OnDestroy"), 1);
    EXPECT_EQ(CountCalls("Child.OnDestroy"), 0) << "an object that never woke gets no OnDestroy";
    EXPECT_EQ(GameObject::Find("Second"), kept) << "kept across the unload";
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTest, SingleModeReplacesEveryLoadedScene) {
    SceneManager::LoadScene("Alpha");
    // No frame is stepped in this test: the replacement must be complete when the call returns.
    SceneManager::LoadScene("Beta", LoadSceneMode::Single);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Beta");
}

TEST_F(SceneTest, InstantiatePrefabWakesItsObjects) {
    GameObject* pair = SceneFile::InstantiatePrefab("Pair");
    ASSERT_NE(pair, nullptr);
    // Waking happens inside InstantiatePrefab, since no frame has run yet. The entry carries the
    // prefab root's own name, PairRoot; in the Alpha scene the same prefab is renamed to Pair.
    EXPECT_EQ(CountCalls("PairRoot.Awake"), 1);
    EXPECT_EQ(CountCalls("PairChild.Awake"), 1);
    LogCapture log;
    EXPECT_EQ(SceneFile::InstantiatePrefab("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("Nope.json", LogLevel::Error));
}

}  // namespace
}  // namespace vb::test
