#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/StoredSettings.h"
#include "engine/web/WebClient.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "hosted/FakeGameBackend.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "online/social/AvatarService.h"
#include "online/social/IAvatarGenerator.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {

// A portrait renderer that keeps its requests until the test answers them, each with a new picture.
class FakeAvatarGenerator : public IAvatarGenerator {
public:
    struct Request {
        std::shared_ptr<PellowProfile> profile;
        OnRenderComplete done;
    };
    void AddToRenderQueue(std::shared_ptr<PellowProfile> profile, OnRenderComplete done) override {
        requests.push_back({std::move(profile), std::move(done)});
    }
    // Answers the oldest request; the picture it gave.
    std::shared_ptr<vb::Texture2D> Complete(std::shared_ptr<vb::Texture2D> picture = std::make_shared<vb::Texture2D>(8, 8)) {
        Request r = std::move(requests.front());
        requests.erase(requests.begin());
        if (r.done) r.done(picture);
        ++completed;
        return picture;
    }
    std::vector<Request> requests;
    int completed = 0;
};

// The avatar service beside a profile service whose cache holds the players a test files, on a fake
// backend that refuses every other profile; the fake renderer is registered.
class AvatarFixture : public vb::test::EngineFixture {
protected:
    static constexpr const char* cAda = "TA00000000000001";
    static constexpr const char* cAdaMaster = "A000000000000001";

    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        backend.Install();
        backend.loggedIn = false;
        vb::GameObject* services = vb::GameObject::Create("Services");
        profiles = services->AddComponent<ProfileService>();
        avatars = services->AddComponent<AvatarService>();
        avatars->SetAvatarHosts({});
        vb::Engine::Step();
        avatars->RegisterGenerator(&generator);
    }
    void TearDown() override {
        vb::WebClient::CancelAll();
        vb::Engine::Reset();
        vb::StoredSettings::UseInMemory();
        EngineFixture::TearDown();
    }

    // Files a player with that avatar address and equipped character.
    std::shared_ptr<PellowProfile> File(const std::string& title, const std::string& master, const std::string& avatarURL,
                                        const std::string& character = "character_default", const std::string& name = "Ada") {
        vb::hosted::EntityProfile entity{title, "title_player_account", {}, master};
        entity.Objects = std::map<std::string, vb::hosted::EntityObject>{
            {"data", {"data", vb::Json{{"EquipedCharacter", character}}.dump()}},
            {"readonly", {"readonly", vb::Json{{"DisplayName", name}, {"PlayerLevel", 7}, {"AvatarURL", avatarURL}}.dump()}}};
        return profiles->ProfileCache().AddEntityProfileToCache(entity);
    }

    vb::hosted::FakeGameBackend backend;
    FakeAvatarGenerator generator;
    ProfileService* profiles = nullptr;
    AvatarService* avatars = nullptr;
};

}  // namespace Pellow::test
