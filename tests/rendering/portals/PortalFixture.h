#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/storage/StoredSettings.h"
#include "gameflow/GameController.h"
#include "gameflow/LevelTarget.h"
#include "rendering/portals/Portal.h"
#include "rendering/portals/PortalTexturePool.h"
#include "rendering/portals/PortalVisualsVolumeRenderer.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {

// A portal built as the prefab has it: the portal's object with a trigger, a thin screen facing along
// the portal's forward (with a trigger the figure's look-ahead meets), the inverted transform (half a
// turn about up) and a render camera with its visuals renderer.
inline Portal* BuildPortal(const std::string& name, const vb::Vector3& position, float yaw, vb::Camera* main,
                           const vb::Vector3& screenSize = {2, 3, 0.02f}) {
    vb::GameObject* root = vb::GameObject::Create(name);
    root->SetActive(false);
    root->transform()->SetPositionAndRotation(position, vb::Quaternion::Euler(0, yaw, 0));
    root->SetLayer(vb::Layers::NameToLayer("Ignore Raycast"));  // casts see the screen, not the trigger
    auto* trigger = root->AddComponent<vb::BoxCollider>();
    trigger->SetSize({screenSize.x, screenSize.y, 1.0f});
    trigger->SetIsTrigger(true);
    vb::GameObject* screen = vb::Primitive::Create(vb::PrimitiveType::Cube);
    screen->SetName(name + "Screen");
    screen->transform()->SetParent(root->transform(), false);
    screen->transform()->SetLocalScale(screenSize);
    screen->SetLayer(vb::Layers::NameToLayer("PortalScreen"));
    screen->GetComponent<vb::MeshRenderer>()->SetMaterial(std::make_shared<vb::Material>("Portal/Screen"));
    screen->AddComponent<vb::BoxCollider>()->SetIsTrigger(true);
    vb::GameObject* inverted = vb::GameObject::Create(name + "Inverted");
    inverted->transform()->SetParent(root->transform(), false);
    inverted->transform()->SetLocalRotation(vb::Quaternion::Euler(0, 180, 0));
    vb::GameObject* cameraObject = vb::GameObject::Create(name + "Camera");
    cameraObject->transform()->SetParent(root->transform(), false);
    auto* camera = cameraObject->AddComponent<vb::Camera>();
    cameraObject->AddComponent<PortalVisualsVolumeRenderer>()->SetMainCamera(main);
    auto* portal = root->AddComponent<Portal>();
    portal->SetParts(camera, screen->GetComponent<vb::MeshRenderer>(), inverted->transform());
    portal->SetMainCamera(main);
    root->SetActive(true);
    return portal;
}

// A game controller, a main camera and portals built as a map places them.
class PortalFixture : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PortalTexturePool::ResetInstance();
        vb::StoredSettings::UseInMemory();
        vb::Time::SetFixedDeltaTime(1.0f / 60.0f);
        vb::Physics::SetGravity({0, -9.81f, 0});
        game = vb::GameObject::Create("GameController")->AddComponent<GameController>();
        game->SetGameInProgress(true);
        mainObject = vb::GameObject::Create("Main Camera");
        mainObject->SetTag("MainCamera");
        main = mainObject->AddComponent<vb::Camera>();
    }
    void TearDown() override {
        vb::Time::SetFixedDeltaTime(0.02f);
        EngineFixture::TearDown();
        PortalTexturePool::ResetInstance();
    }

    Portal* MakePortal(const std::string& name, const vb::Vector3& position, float yaw,
                       const vb::Vector3& screenSize = {2, 3, 0.02f}) {
        return BuildPortal(name, position, yaw, main, screenSize);
    }
    // Two portals linked to each other.
    void Link(Portal* a, Portal* b) {
        a->SetLinkedPortal(b);
        b->SetLinkedPortal(a);
    }
    // Lets the appear tweens end and every portal set up.
    void Settle(int frames = 120) { vb::Engine::StepFrames(frames); }

    static void ExpectNear(const vb::Vector3& a, const vb::Vector3& b, float tolerance = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tolerance) << "x";
        EXPECT_NEAR(a.y, b.y, tolerance) << "y";
        EXPECT_NEAR(a.z, b.z, tolerance) << "z";
    }

    GameController* game = nullptr;
    vb::GameObject* mainObject = nullptr;
    vb::Camera* main = nullptr;
};

}  // namespace Pellow::test
