/*
 * Checks that a box volume switches the mixer snapshot and replaces the map's ambience while the
 * figure's pelvis is inside it, and undoes both on leaving or on being disabled. The fixture
 * builds a game, a sound controller and an active map, then puts the mixer on its default
 * snapshot. A test places a volume, steps the engine so the volume can notice the pelvis, and
 * reads three shared places: the effects level in the mixer, the override flag on the sound
 * controller and the named ambience sound. Since the sound manager and mixer are global, the
 * starting snapshot is set again for every test.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/audio/SoundController.h"
#include "foundation/config/AudioConfig.h"
#include "gameflow/GameController.h"
#include "engine/core/AssetDatabase.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/Map.h"
#include "foundation/config/MapConfig.h"
#include "mechanics/SoundEffectsVolume.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

// The player's figure standing at the origin, the game's sound controller and level controller, and
// the shipped snapshots ("Default" outside; "Paused" turns the effects bus to 0).
class SoundEffectsVolumeTest : public RigFixture {
protected:
    // The order matters: the rig comes first, the audio device is turned off before any sound can
    // start, and the game exists before the sound controller is initialised with it. The map is
    // loaded after that, so its ambience starts with a controller already in place.
    void SetUp() override {
        RigFixture::SetUp();
        vb::Engine::Module<vb::AudioModule>().SetUseDevice(false);
        game = vb::GameObject::Create("GameController")->AddComponent<GameController>();
        game->SetGameInProgress(true);
        sound = vb::GameObject::Create("Audio")->AddComponent<SoundController>();
        sound->Init(game, ConfigFinder::Instance()->AudioConfig());
        auto* levels = vb::GameObject::Create("Levels")->AddComponent<LevelController>();
        // A map whose ambience is the shipped default loop.
        auto* config = static_cast<MapConfig*>(vb::AssetDatabase::Add(std::make_unique<MapConfig>(), "TestMap"));
        config->SceneName = "Default";
        Map* map = vb::GameObject::Create("Map")->AddComponent<Map>();
        map->SetMapConfig(config);
        levels->LoadLevelOverride(map, vb::GameObject::Create("Level")->AddComponent<Level>());
        // Without an active map there would be no ambience to replace or restore, so setup stops
        // here and does not let the tests fail later for an unclear reason.
        ASSERT_EQ(levels->ActiveMap(), map);
        EquipAndReset();
        character->Init(true, "Player");
        // A transition time of 0 applies the snapshot at once, so no test starts in the middle of
        // a fade or in a snapshot left by the one before.
        vb::SoundManager::TransitionToSnapshot("Default", 0);
    }
    // A volume around the figure's pelvis (or far from it), with a looping source when asked.
    SoundEffectsVolume* Volume(bool aroundFigure, const std::string& snapshot, bool overide, bool withSource,
                               float transition = 0) {
        vb::GameObject* go = vb::GameObject::Create("SoundVolume");
        // The volume looks for its audio source when it is enabled, so the object stays inactive
        // until the source and settings are there. Enabling it earlier would log the missing
        // source error even for a volume that gets one.
        go->SetActive(false);
        go->transform()->SetPosition(aroundFigure ? rig->RagdollPelvis()->position() : vb::Vector3(0, 0, 40));
        auto* box = go->AddComponent<vb::BoxCollider>();
        // The box reaches 2 units from its centre on each axis, so a volume centred on the pelvis
        // holds it with room to spare and one at z = 40 is far out of reach.
        box->SetSize({4, 4, 4});
        box->SetIsTrigger(true);
        if (withSource) {
            auto* source = go->AddComponent<vb::AudioSource>();
            vb::Json fields = {{"clip", "ambience_loop"}};
            vb::FieldIO reader = vb::FieldIO::Reader(fields, "test");
            source->Serialize(reader);
        }
        auto* volume = go->AddComponent<SoundEffectsVolume>();
        volume->SetAudioSnapShot(snapshot);
        volume->SetOverideAmbience(overide);
        volume->SetTransitionTime(transition);
        go->SetActive(true);
        return volume;
    }
    // This is the mixer's current value and not the target of a fade. Volumes made with the
    // default transition of 0 can therefore be checked after a single step.
    static float Effects() { return vb::Engine::Module<vb::AudioModule>().mixer().GetFloat("SFXVolume"); }
    GameController* game = nullptr;
    SoundController* sound = nullptr;
};

TEST_F(SoundEffectsVolumeTest, TheFiguresPelvisInsideSwitchesTheSnapshotAndTheAmbience) {
    SoundEffectsVolume* volume = Volume(true, "Paused", true, true);
    auto* source = volume->GetComponent<vb::AudioSource>();
    vb::Engine::Step();
    EXPECT_TRUE(volume->ThisSnapshotIsActive());
    EXPECT_FLOAT_EQ(Effects(), 0.0f);
    EXPECT_TRUE(sound->AmbienceOveride());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    EXPECT_FALSE(vb::SoundManager::IsPlaying("Ambience-Default")) << "the volume's loop replaces the map's";

    // Moving the volume away does the same as the figure walking out, without having to move a
    // ragdoll. The next step notices that the pelvis is outside.
    volume->transform()->SetPosition({0, 0, 40});
    vb::Engine::Step();
    EXPECT_FALSE(volume->ThisSnapshotIsActive());
    EXPECT_FLOAT_EQ(Effects(), 1.0f);
    EXPECT_FALSE(sound->AmbienceOveride());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(vb::SoundManager::IsPlaying("Ambience-Default")) << "the map's ambience is back";
}

TEST_F(SoundEffectsVolumeTest, AVolumeWithoutASnapshotNeverChangesTheSound) {
    SoundEffectsVolume* volume = Volume(true, "", true, true);
    // The figure is inside during all three frames, so a switch that came a frame or two late
    // would also be caught.
    vb::Engine::StepFrames(3);
    EXPECT_FALSE(volume->ThisSnapshotIsActive());
    EXPECT_FLOAT_EQ(Effects(), 1.0f);
    EXPECT_FALSE(sound->AmbienceOveride());
    EXPECT_FALSE(volume->GetComponent<vb::AudioSource>()->isPlaying());
}

// Disabling while inside goes back to the default snapshot at once, whatever the transition time.
TEST_F(SoundEffectsVolumeTest, DisablingInsideRestoresTheDefaultAtOnce) {
    SoundEffectsVolume* volume = Volume(true, "Paused", true, true, 5.0f);
    vb::Engine::Step();
    ASSERT_TRUE(volume->ThisSnapshotIsActive());
    ASSERT_TRUE(sound->AmbienceOveride());
    // With the map's sound stopped by hand, finding it playing afterwards shows that disabling
    // started it again.
    vb::SoundManager::Stop("Ambience-Default");
    volume->SetEnabled(false);
    // No step runs after disabling. A fade over the volume's 5 seconds would still be near its
    // starting level here, so reading 1 shows that the transition time was skipped.
    EXPECT_FLOAT_EQ(Effects(), 1.0f);
    EXPECT_FALSE(sound->AmbienceOveride());
    EXPECT_FALSE(volume->GetComponent<vb::AudioSource>()->isPlaying());
    EXPECT_TRUE(vb::SoundManager::IsPlaying("Ambience-Default")) << "the map's ambience is back";
}

// A volume told to replace the ambience but given no source says so when enabled; disabling it still
// gives the map its ambience back instead of using the missing source.
TEST_F(SoundEffectsVolumeTest, AMissingSourceIsReportedAndDisablingStillRestores) {
    // The error is logged while the helper activates the volume, so the capture has to exist
    // before the helper is called.
    vb::LogCapture log;
    SoundEffectsVolume* volume = Volume(true, "Paused", true, false);
    EXPECT_TRUE(log.Contains("No Audio Source on Sound Effects Volume", vb::LogLevel::Error));
    vb::Engine::Step();
    EXPECT_TRUE(volume->ThisSnapshotIsActive());
    EXPECT_FALSE(sound->AmbienceOveride()) << "nothing to play instead of the map's ambience";
    // This volume did not raise the override itself, so the test raises it by hand. Otherwise the
    // flag would already be false and the check after disabling would prove nothing.
    sound->SetAmbienceOveride(true);
    vb::SoundManager::Stop("Ambience-Default");
    volume->SetEnabled(false);
    EXPECT_FALSE(sound->AmbienceOveride());
    EXPECT_TRUE(vb::SoundManager::IsPlaying("Ambience-Default")) << "the map's ambience is back";
    EXPECT_FLOAT_EQ(Effects(), 1.0f);
    // The same mistake can be found without running the scene: the data check returns one problem
    // that names the field to correct. The count is asserted first so that reading the first entry
    // is valid.
    std::vector<std::string> problems;
    volume->CheckData(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("field '_overideAmbience'"), std::string::npos);
}

}  // namespace
}  // namespace Pellow::test
