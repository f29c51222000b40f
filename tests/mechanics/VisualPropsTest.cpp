/*
 * Checks the shine put on a hoop's materials and the optional scenery shown for each level. The
 * fixture overwrites the hoop shine values in the shared game configuration before each test and
 * puts them back afterwards. The intensity test works on plain numbers, while the other shine
 * tests activate an object from a fixture and look at the materials and log messages that result.
 * The scenery tests build small scenes from inline JSON and call the control directly, so no
 * gameplay has to run to switch levels.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "foundation/config/GameConfig.h"
#include "gameflow/Level.h"
#include "mechanics/MeshShineControl.h"
#include "mechanics/OptionalEnvironment.h"
#include "mechanics/OptionalEnvironmentControl.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

using Type = MeshShineControl::ShineBehaviourType;

class VisualPropsTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        config = ConfigFinder::Instance()->GameConfig();
        // The values fill Saved by position, so this order must match the order of its members.
        // Intensity and proximity are both floats, and swapping them would still compile.
        saved = {config->HoopShineShader, config->HoopShineTexture, config->HoopShineStartingIntensity,
                 config->HoopShineProximityToPlayer, config->HoopShineTiling, config->HoopShineSpeed,
                 config->HoopShineColour};
        config->HoopShineShader = "Pellow/HoopShine";
        config->HoopShineTexture = "";
        config->HoopShineStartingIntensity = 0.7f;
        config->HoopShineProximityToPlayer = 10;
        // Tiling and speed get different numbers in every component, so a swapped pair or axis
        // would show up in the set-up test.
        config->HoopShineTiling = {2, 3};
        config->HoopShineSpeed = {0.1f, 0.2f};
        config->HoopShineColour = {0, 1, 1, 1};
    }
    // GoogleTest calls this even after a failed ASSERT in the test body, so a failing test can't
    // pass its shine values on to the next one.
    void TearDown() override {
        config->HoopShineShader = saved.shader;
        config->HoopShineTexture = saved.texture;
        config->HoopShineStartingIntensity = saved.intensity;
        config->HoopShineProximityToPlayer = saved.proximity;
        config->HoopShineTiling = saved.tiling;
        config->HoopShineSpeed = saved.speed;
        config->HoopShineColour = saved.colour;
        MechanicsFixture::TearDown();
    }
    GameConfig* config = nullptr;
    // Holds the values by copy, because the configuration object itself is what the tests change.
    struct Saved {
        std::string shader, texture;
        float intensity, proximity;
        vb::Vector2 tiling, speed;
        vb::Color colour;
    } saved;
};

// The intensity by distance: fade up holds its value beyond the proximity, is 0 closer than 0.8 of it
// (below 0.2) and rises to 1 at the hoop; fade down is the mirror and goes out while the hoop is dunked.
TEST_F(VisualPropsTest, ShineIntensityByDistance) {
    // An empty intensity means that IntensityFor returns no value, which is a different result
    // from 0, where the shine is put out.
    struct Row {
        Type type;
        float d;
        bool dunked;
        std::optional<float> intensity;
    };
    // With a proximity of 10, fading up at 7.9 gives 1 - 7.9 / 10 = 0.21, while 8.01 gives 0.199,
    // which is below 0.2 and becomes 0. A distance of exactly 10 already counts as outside. Fading
    // down gives 5 / 10 = 0.5, caps 30 / 10 at 1 and turns 1 / 10 into 0.
    const float p = 10;
    const Row rows[] = {
        {Type::FadeUpOnPlayerApproach, 12, false, std::nullopt},
        {Type::FadeUpOnPlayerApproach, 10, false, std::nullopt},
        {Type::FadeUpOnPlayerApproach, 9, false, 0.0f},
        {Type::FadeUpOnPlayerApproach, 8.01f, false, 0.0f},
        {Type::FadeUpOnPlayerApproach, 7.9f, false, 0.21f},
        {Type::FadeUpOnPlayerApproach, 5, false, 0.5f},
        {Type::FadeUpOnPlayerApproach, 0, false, 1.0f},
        {Type::FadeDownOnPlayerApproach, 30, false, 1.0f},
        {Type::FadeDownOnPlayerApproach, 5, false, 0.5f},
        {Type::FadeDownOnPlayerApproach, 1, false, 0.0f},
        {Type::FadeDownOnPlayerApproach, 30, true, 0.0f},
        {Type::Off, 0, false, std::nullopt},
        {Type::AlwaysOn, 0, true, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << vb::EnumToString(row.type) << " d=" << row.d << (row.dunked ? " dunked" : ""));
        auto v = MeshShineControl::IntensityFor(row.type, row.d, p, row.dunked);
        // This has to stop the test on a mismatch, because the comparison below reads the expected
        // value whenever the function returned one.
        ASSERT_EQ(v.has_value(), row.intensity.has_value());
        if (v) {
            EXPECT_NEAR(*v, *row.intensity, 1e-5f);
        }
    }
}

// Set-up: every material of the object and its children, as their own copies, switched to the shine
// shader with the configuration's values; a see-through colour goes to the transparent queue. With Off
// the shine is out although the shader is on.
TEST_F(VisualPropsTest, ShineSetUpAndOff) {
    LoadFixture("ShineHoop.json");
    vb::GameObject* hoop = Find("ShineHoop");
    auto* board = Find("Board")->GetComponent<vb::MeshRenderer>();
    // Holding a shared pointer keeps the original material alive, so a new copy can't land on the
    // same address and make the later comparison misleading.
    std::shared_ptr<vb::Material> sharedBefore = board->materials()[0];
    // The capture opens after loading and before activation, so the counts cover what the set-up
    // logs when the object becomes active.
    vb::LogCapture log;
    hoop->SetActive(true);
    auto* shine = hoop->GetComponent<MeshShineControl>();
    // The game's data has no shine texture yet; the set-up says so and goes on.
    EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 1);
    EXPECT_EQ(log.Count("Shine texture not set!", vb::LogLevel::Error), 1);
    EXPECT_TRUE(shine->Active());
    ASSERT_EQ(shine->RendererMaterials().size(), 3u) << "each material once";
    EXPECT_NE(board->materials()[0], sharedBefore) << "the renderer's own copy";
    for (const auto& m : shine->RendererMaterials()) {
        EXPECT_EQ(m->shader()->name(), "Pellow/HoopShine");
        EXPECT_EQ(m->GetFloat("_ShineIntensity"), 0.0f) << "Off";
        EXPECT_EQ(m->mainTextureScale(), vb::Vector2(2, 3));
        // The speed goes into the first two components, so {0.1, 0.2} becomes (0.1, 0.2, 0, 0),
        // while the tiling travels separately as the main texture scale.
        EXPECT_EQ(m->GetVector("_ShineTexture_ST"), vb::Vector4(0.1f, 0.2f, 0, 0));
        EXPECT_EQ(m->GetColor("_HologramColor"), vb::Color(0, 1, 1, 1));
    }
    // The board's first material has an alpha of 0.5 and ends up in mode 2 with queue 3000, its
    // colour kept in _Albedo. The hoop's own material below stays in mode 0 with queue 2000.
    vb::Material* seeThrough = board->materials()[0].get();
    EXPECT_EQ(seeThrough->GetFloat("_RenderingMode"), 2.0f);
    EXPECT_EQ(seeThrough->renderQueue(), 3000);
    EXPECT_EQ(seeThrough->GetColor("_Albedo"), vb::Color(1, 1, 1, 0.5f));
    vb::Material* solid = hoop->GetComponent<vb::MeshRenderer>()->material();
    EXPECT_EQ(solid->GetFloat("_RenderingMode"), 0.0f);
    EXPECT_EQ(solid->renderQueue(), 2000);

    // Running the set-up again must reuse the copies made on activation. The behaviour changes
    // first, and the intensity then goes from 0 to the configured start of 0.7.
    shine->SetBehaviour(Type::AlwaysOn);
    shine->SetupShineMaterials();
    EXPECT_EQ(shine->RendererMaterials().size(), 3u) << "no second copy";
    EXPECT_EQ(shine->RendererMaterials()[0]->GetFloat("_ShineIntensity"), 0.7f);
    EXPECT_TRUE(vb::Shader::Find("Pellow/HoopShine")->HasProperty("_ShineTexture"));
    EXPECT_FALSE(vb::Shader::Find("Standard")->HasProperty("_ShineTexture"));
}

// A missing shader or texture name is said, and the set-up goes on.
TEST_F(VisualPropsTest, ShineWithoutShaderOrTextureIsReported) {
    // The change comes before the hoop is activated, because activation runs the set-up that
    // reports the problem.
    config->HoopShineShader = "";
    LoadFixture("ShineHoop.json");
    vb::LogCapture log;
    Find("ShineHoop")->SetActive(true);
    EXPECT_EQ(log.Count("Shine shader not found! The name or location may have changed", vb::LogLevel::Error), 1);
    EXPECT_EQ(log.Count("Shine texture not set!", vb::LogLevel::Error), 1);
    EXPECT_EQ(Find("ShineHoop")->GetComponent<MeshShineControl>()->RendererMaterials().size(), 3u);
}

// Optional scenery follows the active level: a level without an entry shows none; switching back to a
// level shows its pieces again.
TEST_F(VisualPropsTest, OptionalSceneryFollowsTheActiveLevel) {
    // The numbers under parent, Level and LevelOptionalObjects are object ids. LevelA (10) owns
    // Tents, LevelB (11) owns Crowd and Flags, and LevelC (12) is left out of the list on purpose.
    vb::Json doc = vb::Json::parse(R"({"objects": [
        {"id": 1, "name": "Environment", "components": [{"type": "OptionalEnvironment"}]},
        {"id": 2, "name": "Optional", "parent": 1, "components": [{"type": "OptionalEnvironmentControl",
           "_optionalLevelMembers": [{"Level": 10, "LevelOptionalObjects": [3]}, {"Level": 11, "LevelOptionalObjects": [4, 5]}]}]},
        {"id": 3, "name": "Tents", "parent": 2},
        {"id": 4, "name": "Crowd", "parent": 2},
        {"id": 5, "name": "Flags", "parent": 2},
        {"id": 10, "name": "LevelA", "components": [{"type": "Level"}]},
        {"id": 11, "name": "LevelB", "components": [{"type": "Level"}]},
        {"id": 12, "name": "LevelC", "components": [{"type": "Level"}]}]})");
    vb::Scene construction("(test)");
    std::vector<std::string> errors;
    auto roots = vb::SceneFile::Build(doc, "test", &construction, errors);
    ASSERT_TRUE(errors.empty());
    // Objects are built in a separate scene and moved to the active one before activation, so
    // their components wake up where the lookups below search for them.
    for (vb::GameObject* r : roots) vb::SceneManager::MoveGameObjectToScene(r, vb::SceneManager::GetActiveScene());
    vb::SceneFile::Activate(roots);
    vb::Engine::Step();
    auto* control = Find("Optional")->GetComponent<OptionalEnvironmentControl>();
    std::vector<std::string> problems;
    control->CheckData(problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_FALSE(control->LevelsNotValid());
    // One piece from the first entry and two from the second make three.
    EXPECT_EQ(control->AllOptionalParents().size(), 3u);
    // Joins the names of the visible pieces in a fixed order, so one string comparison proves both
    // what is shown and what is hidden. It reads each piece's own active flag, not that of its
    // parents.
    auto shown = [&] {
        std::string s;
        for (const char* n : {"Tents", "Crowd", "Flags"})
            if (Find(n)->activeSelf()) s += std::string(s.empty() ? "" : " ") + n;
        return s;
    };
    EXPECT_EQ(shown(), "") << "all hidden at the start";
    auto level = [&](const char* n) { return Find(n)->GetComponent<Level>(); };
    control->LevelActivated(level("LevelA"));
    EXPECT_EQ(shown(), "Tents");
    // Moving straight from LevelA to LevelB must hide Tents as well as show the two new pieces.
    control->LevelActivated(level("LevelB"));
    EXPECT_EQ(shown(), "Crowd Flags");
    control->LevelActivated(level("LevelC"));
    EXPECT_EQ(shown(), "") << "a level without an entry shows none";
    control->LevelActivated(level("LevelA"));
    EXPECT_EQ(shown(), "Tents");
    EXPECT_EQ(control->ActiveLevel(), level("LevelA"));
}

// Out of place or listing a level twice: the data check says so.
TEST_F(VisualPropsTest, OptionalSceneryDataProblems) {
    vb::Json doc = vb::Json::parse(R"({"objects": [
        {"id": 2, "name": "Stray", "components": [{"type": "OptionalEnvironmentControl",
           "_optionalLevelMembers": [{"Level": 10}, {"Level": 10}]}]},
        {"id": 10, "name": "LevelA", "components": [{"type": "Level"}]}]})");
    vb::Scene construction("(test)");
    std::vector<std::string> errors;
    // The objects are neither moved nor activated here, since the data check works on a scene that
    // has only been built.
    auto roots = vb::SceneFile::Build(doc, "test", &construction, errors);
    std::vector<std::string> problems;
    roots[0]->GetComponent<OptionalEnvironmentControl>()->CheckData(problems);
    // The size is asserted before indexing. The order matters too: the misplaced object is
    // reported first, then the repeated level.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0],
              "OptionalEnvironmentControl object: Stray should only be under the 'OptionalEnvironment' component "
              "(Environment) in the scene!");
    EXPECT_EQ(problems[1], "field '_optionalLevelMembers': a level has more than one entry");
}

}  // namespace
}  // namespace Pellow::test
