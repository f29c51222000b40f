#include <gtest/gtest.h>

#include <thread>

#include "engine/storage/StoredSettings.h"
#include "hosted/HttpGameBackend.h"
#include "online/backend/ProfileRemote.h"
#include "tests/support/BackendServer.h"

namespace Pellow::test {
namespace {

using vb::test::BackendServer;
using vb::test::PumpUntil;

// Signs the backend in; true when it did.
bool LogIn(vb::hosted::HttpGameBackend& backend, const std::string& device) {
    bool done = false, ok = false;
    backend.LoginWithDevice(
        device, true, [&](const vb::hosted::LoginResult&) { done = ok = true; }, [&](const auto&) { done = true; });
    PumpUntil([&] { return done; });
    return ok;
}

// Asks for the deletion and waits; the failure's text, or nothing when it succeeded.
std::optional<std::string> Delete() {
    bool done = false;
    std::optional<std::string> failure;
    ProfileRemote().DeleteAccount(
        "AAAAAAAAAAAAAAAA", [&] { done = true; },
        [&](const std::string& e) {
            failure = e;
            done = true;
        });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    return failure;
}

TEST(DeleteAccountServerTest, ARefusedDeletionKeepsTheSaveAndAConfirmedOneWipesIt) {
    BackendServer server({"--session-lifetime", "1"});
    vb::StoredSettings::UseInMemory();
    vb::StoredSettings::SetString("entitydata", "{\"Level\":40}");
    {
        vb::hosted::HttpGameBackend backend(server.Url());
        vb::hosted::GameBackend::SetInstance(&backend);
        ASSERT_TRUE(LogIn(backend, "delete-refused-device-0000000000"));
        // The session runs out: the server refuses the call and the save stays.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        EXPECT_TRUE(Delete());
        EXPECT_TRUE(vb::StoredSettings::HasKey("entitydata"));
        EXPECT_FALSE(backend.IsLoggedIn());
        // A fresh session: the server deletes the account and the save goes with it.
        ASSERT_TRUE(LogIn(backend, "delete-refused-device-0000000000"));
        EXPECT_FALSE(Delete());
        EXPECT_FALSE(vb::StoredSettings::HasKey("entitydata"));
        EXPECT_FALSE(backend.IsLoggedIn());
        vb::hosted::GameBackend::SetInstance(nullptr);
        vb::WebClient::WaitAll(5.0f);
        vb::WebClient::DeliverFinished();
    }
    vb::WebClient::ClearDefaultHeaders();
}

}  // namespace
}  // namespace Pellow::test
