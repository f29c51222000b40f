/*
 * Calls the offline backend's requests one after another with a shared pair of callbacks and
 * counts which one runs. No engine is stepped, so a failure counts only if it is reported before
 * the call returns.
 */
#include "hosted/OfflineGameBackend.h"

#include <gtest/gtest.h>

namespace vb::hosted {
namespace {

TEST(OfflineGameBackendTest, EveryCallFailsAtOnceAndNobodyIsLoggedIn) {
    OfflineGameBackend backend;
    int successes = 0, failures = 0;
    // Taking any arguments lets this one callback fit every request's success signature, whatever
    // result it would carry.
    auto ok = [&](auto&&...) { ++successes; };
    auto fail = [&](const BackendError& e) {
        EXPECT_EQ(e.Error, BackendErrorCode::ServiceUnavailable);
        ++failures;
    };
    backend.LoginWithDevice("d", true, ok, fail);
    backend.GetPlayerCombinedInfo(ok, fail);
    backend.UpdateUserTitleDisplayName("n", ok, fail);
    backend.GetAccountInfo("id", "", ok, fail);
    backend.ReportPlayer("id", "c", "Option1", ok, fail);
    backend.GetFriendsList(ok, fail);
    backend.GetTitleData(ok, fail);
    backend.GetEntityProfile("id", "t", ok, fail);
    backend.GetEntityProfiles({"id"}, ok, fail);
    backend.SetObject("id", "t", {}, ok, fail);
    backend.ExecuteFunction("id", "f", "{}", ok, fail);
    backend.GetUserInventory(ok, fail);
    backend.UnlockContainerItem("c", ok, fail);
    backend.GetCatalogItems(ok, fail);
    backend.GetContentDownloadUrl("k", ok, fail);
    backend.LinkDeviceId("d", true, ok, fail);
    backend.UnlinkAndroidDeviceID(ok, fail);
    backend.LoginWithSocialToken("t", ok, fail);
    backend.LinkSocialAccount("t", false, ok, fail);
    backend.UnlinkSocialAccount(ok, fail);
    backend.LoginWithGoogleAccount("c", ok, fail);
    backend.LinkGameServicesAccount("c", false, ok, fail);
    EXPECT_EQ(successes, 0);
    // One failure for each of the 22 requests above, so a request added to the list raises this
    // number, and a callback run twice would also break it.
    EXPECT_EQ(failures, 22);
    EXPECT_FALSE(backend.IsLoggedIn());
    EXPECT_FALSE(backend.Session());
}

}  // namespace
}  // namespace vb::hosted
