/*
 * Checks the two kinds of singleton: a component that is found or created on first access, and an
 * asset that is looked up but never created. Both remember what they found, and the log messages
 * are compared word for word, which also shows whether an access did a new search. The component
 * kind keeps static state across engine resets, so its fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/services/Singleton.h"
#include "foundation/services/SingletonScriptableObject.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {

// The qualified name is part of the expected messages and of the created object's name, so moving
// this class to another namespace breaks the comparisons.
class LoadEventSender : public Singleton<LoadEventSender> {};

class ProbeAsset : public SingletonScriptableObject<ProbeAsset> {
public:
    std::string label;
    void Serialize(vb::FieldIO& io) override { io("label", label); }
};
VB_ASSET(ProbeAsset);

// Has no asset to find, so each access to it takes the failure path.
class MissingAsset : public SingletonScriptableObject<MissingAsset> {};

namespace {

class SingletonTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadEventSender::ResetForTests();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // This comes after the engine's own teardown, because destroying a live instance there
        // leaves the singleton answering null. Clearing first would let that state reach the next
        // test.
        LoadEventSender::ResetForTests();
    }
};

TEST_F(SingletonTest, CreatesOneObjectThatSurvivesSceneLoads) {
    vb::LogCapture log;
    LoadEventSender* a = LoadEventSender::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "~Pellow::test::LoadEventSender");
    EXPECT_EQ(a->gameObject()->scene(), vb::SceneManager::dontDestroyOnLoadScene());
    EXPECT_EQ(log.Count("[Singleton] An instance of Pellow::test::LoadEventSender is needed in the scene, so "
                        "'~Pellow::test::LoadEventSender (GameObject)' was created with DontDestroyOnLoad.",
                        vb::LogLevel::Info),
              1);
    log.Clear();
    EXPECT_EQ(LoadEventSender::Instance(), a);
    EXPECT_TRUE(log.Entries().empty()) << "the second access neither creates nor logs";
    EXPECT_EQ(vb::GameObject::FindObjectsOfType<LoadEventSender>().size(), 1u);
}

TEST_F(SingletonTest, UsesALiveComponentAndComplainsAboutTwo) {
    auto* placed = vb::GameObject::Create("Placed")->AddComponent<LoadEventSender>();
    vb::LogCapture log;
    EXPECT_EQ(LoadEventSender::Instance(), placed);
    EXPECT_TRUE(log.Contains("[Singleton] Using instance already created: Placed", vb::LogLevel::Info));
    // Only the remembered instance is forgotten; the placed component stays alive, so the one
    // added next makes two and the new search finds both.
    LoadEventSender::ResetForTests();
    vb::GameObject::Create("Another")->AddComponent<LoadEventSender>();
    log.Clear();
    // Two instances are reported as an error, yet the caller still gets one of them.
    EXPECT_NE(LoadEventSender::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                             "Reopenning the scene might fix it.",
                             vb::LogLevel::Error));
}

TEST_F(SingletonTest, AnswersNothingOnceAnInstanceWasDestroyed) {
    LoadEventSender* a = LoadEventSender::Instance();
    vb::Destroy(a->gameObject());
    // The object is destroyed in this frame, and from then on the singleton refuses to create
    // another until it is reset.
    vb::Engine::Step();
    vb::LogCapture log;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(LoadEventSender::Instance(), nullptr);
    EXPECT_EQ(log.Count("[Singleton] Instance 'Pellow::test::LoadEventSender' already destroyed on application quit. "
                        "Won't create again - returning null.",
                        vb::LogLevel::Warning),
              2);
}

class AssetSingletonTest : public vb::test::EngineFixture {
protected:
    // The engine starts on a fixture folder of its own, so the assets found depend on that folder
    // alone.
    AssetSingletonTest() : EngineFixture(vb::test::FixturePath("foundation/two-assets")) {}
};

TEST_F(AssetSingletonTest, MissingAssetLogsOnEveryAccess) {
    vb::LogCapture log;
    EXPECT_EQ(MissingAsset::Instance(), nullptr);
    EXPECT_EQ(MissingAsset::Instance(), nullptr);
    // A failed search is not remembered: two accesses give two errors, whereas a found asset is
    // logged once however often it is read.
    EXPECT_EQ(log.Count("[ScriptableSingleton] No instance of Pellow::test::MissingAsset found!", vb::LogLevel::Error), 2);
}

TEST_F(AssetSingletonTest, FirstAssetInPathOrderIsKept) {
    vb::LogCapture log;
    ProbeAsset* p = ProbeAsset::Instance();
    ASSERT_NE(p, nullptr);
    // The label comes from the asset's data through Serialize, so it tells which of the assets was
    // chosen.
    EXPECT_EQ(p->label, "first");
    EXPECT_EQ(ProbeAsset::Instance(), p);
    EXPECT_EQ(log.Count("[ScriptableSingleton] An instance of Pellow::test::ProbeAsset was found!", vb::LogLevel::Info), 1);
}

}  // namespace
}  // namespace Pellow::test
