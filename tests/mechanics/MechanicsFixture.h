#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/ConfigFinder.h"
#include "gameflow/GameController.h"
#include "gameflow/LevelTarget.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {

// A game controller with an attempt running, one physics step per frame, gravity straight down.
class MechanicsFixture : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        vb::Time::SetFixedDeltaTime(1.0f / 60.0f);
        vb::Physics::SetGravity({0, -9.81f, 0});
        game = vb::GameObject::Create("GameController")->AddComponent<GameController>();
        game->SetGameInProgress(true);
    }
    void TearDown() override {
        vb::Time::SetFixedDeltaTime(0.02f);
        EngineFixture::TearDown();
    }

    // An aim point at `position` whose target transform is its own.
    static LevelTarget* Target(const std::string& name, const vb::Vector3& position) {
        vb::GameObject* go = vb::GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* target = go->AddComponent<LevelTarget>();
        target->SwitchLevelTargetTransform(go->transform());
        return target;
    }

    // Builds a scene file from the mechanics fixtures into the active scene and wakes it.
    static std::vector<vb::GameObject*> LoadFixture(const std::string& file) {
        std::string path = vb::test::FixturePath("mechanics/" + file);
        vb::Json doc;
        std::string error;
        EXPECT_TRUE(vb::SceneFile::ReadJson(path, doc, error)) << error;
        vb::Scene construction("(fixture " + file + ")");
        std::vector<std::string> errors;
        auto roots = vb::SceneFile::Build(doc, path, &construction, errors);
        for (auto& e : errors) ADD_FAILURE() << e;
        for (vb::GameObject* r : roots) vb::SceneManager::MoveGameObjectToScene(r, vb::SceneManager::GetActiveScene());
        vb::SceneFile::Activate(roots);
        return roots;
    }

    static vb::GameObject* Find(const std::string& name) {
        for (vb::Transform* t : vb::GameObject::FindObjectsOfType<vb::Transform>(true))
            if (t->gameObject()->name() == name) return t->gameObject();
        return nullptr;
    }

    // Steps whole frames for about `seconds` of game time.
    static void StepSeconds(float seconds) { vb::Engine::StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    GameController* game = nullptr;
};

}  // namespace Pellow::test
