/*
 * Checks how the profile cache answers lookups by title id: at once from what it holds, by joining
 * a request already under way, or by sending a new one. It also covers batch fetches and how the
 * player's own saves reach the cached profile. Tests place entity profiles on the fake backend,
 * may hold its answers and release or fail them by request name, and read its call log to count
 * requests. Many checks compare pointers, because whether an object is updated in place or
 * replaced matters to those who keep it.
 */
#include <gtest/gtest.h>

#include "online/social/ProfileCache.h"
#include "tests/online/social/FriendsFixture.h"

namespace Pellow::test {
namespace {

using vb::hosted::BackendErrorCode;
using ProfilePtr = ProfileCache::ProfilePtr;

class ProfileCacheTest : public FriendsFixture {
protected:
    ProfileCache& Cache() { return profile->ProfileCache(); }
    // Looks the id up; the profile delivered (or nothing) lands in `into`, a failure in `failed`.
    bool Lookup(const std::string& id, ProfilePtr& into, bool* failed = nullptr) {
        // True means the cache answered at once. False covers a request sent, a wait for another
        // lookup's request and a refused id, so tests read the pointers and the flag to tell these
        // apart.
        return Cache().GetPlayerFromCache(
            id, [&into](ProfilePtr p) { into = std::move(p); },
            [failed](const PellowError&) {
                if (failed) *failed = true;
            });
    }
};

TEST_F(ProfileCacheTest, OfflineTheOwnProfileAnswersAtOnceFromTheCache) {
    backend.loggedIn = false;
    ClientPlayerInfo::SetPlayerIDsFromRemote(std::string(ClientPlayerInfo::cOfflineMasterPlayerID),
                                             std::string(ClientPlayerInfo::cOfflineTitlePlayerID));
    vb::StoredSettings::UseInMemory();
    // Init caches the own profile under the title id set at that moment, so the offline ids have
    // to be in place before it.
    profile->Init();
    ProfilePtr got;
    EXPECT_TRUE(Lookup("offlinePlayerTitleID", got));
    ASSERT_TRUE(got);
    // The cache hands out the very object the player info holds, not a copy, so later changes show
    // in both.
    EXPECT_EQ(got.get(), profile->ClientPlayerInfo()->Profile());
    // Anyone else is asked of the backend, which refuses without a login.
    bool failed = false;
    ProfilePtr other;
    EXPECT_FALSE(Lookup("B000000000000001", other, &failed));
    EXPECT_TRUE(failed);
    // A failed fetch has to clear its mark, or the id would keep counting as under way.
    EXPECT_FALSE(Cache().IsProcessing("B000000000000001"));
}

TEST_F(ProfileCacheTest, TwoLookupsInOneFrameShareOneRequestAndOneProfile) {
    backend.profiles["B000000000000001"] = EntityOf("A000000000000001", "B000000000000001", "Ada");
    // Holding the answers keeps the first request open while the second lookup arrives.
    backend.HoldAnswers(true);
    ProfilePtr first, second;
    EXPECT_FALSE(Lookup("B000000000000001", first));
    EXPECT_FALSE(Lookup("B000000000000001", second));
    EXPECT_EQ(backend.Count("GetEntityProfile B000000000000001"), 1);
    ASSERT_TRUE(backend.Succeed("GetEntityProfile"));
    ASSERT_TRUE(first);
    EXPECT_FALSE(second);  // the waiter asks again on a later frame
    vb::Engine::StepFrames(2);
    // The waiter gets the same object, and the count below stays at one because it found the
    // profile in the cache.
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->DisplayName(), "Ada");
    EXPECT_EQ(backend.Count("GetEntityProfile B000000000000001"), 1);
}

TEST_F(ProfileCacheTest, ALookupThatWaitedForAFailedFetchSendsItsOwn) {
    backend.profiles["B000000000000001"] = EntityOf("A000000000000001", "B000000000000001", "Ada");
    backend.HoldAnswers(true);
    ProfilePtr first, second;
    bool firstFailed = false;
    Lookup("B000000000000001", first, &firstFailed);
    Lookup("B000000000000001", second);
    ASSERT_TRUE(backend.Fail("GetEntityProfile", "gone", BackendErrorCode::ConnectionError));
    // Only the lookup that sent the request hears of the failure. The waiting one is not told; it
    // sends its own request on a later frame, which takes the count from one to two.
    EXPECT_TRUE(firstFailed);
    vb::Engine::StepFrames(2);
    EXPECT_EQ(backend.Count("GetEntityProfile B000000000000001"), 2);
    // Answers are still held, so the second request needs its own release.
    ASSERT_TRUE(backend.Succeed("GetEntityProfile"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->DisplayName(), "Ada");
}

TEST_F(ProfileCacheTest, AddingAKnownIdRefreshesThatObjectAndAFetchReplacesIt) {
    auto kept = Cache().AddEntityProfileToCache(EntityOf("A000000000000001", "B000000000000001", "Ada"));
    auto again = Cache().AddEntityProfileToCache(EntityOf("A000000000000001", "B000000000000001", "Ada2"));
    // Adding a known id writes into the existing object, so earlier holders see the new name.
    EXPECT_EQ(again, kept);
    EXPECT_EQ(kept->DisplayName(), "Ada2");
    // Records that do not read keep what the profile held, and nothing is thrown.
    auto broken = EntityOf("A000000000000001", "B000000000000001", "x");
    (*broken.Objects)["readonly"].EscapedDataObject = "{not json";
    (*broken.Objects)["data"].EscapedDataObject = "[1,";
    EXPECT_NO_THROW(Cache().AddEntityProfileToCache(broken));
    EXPECT_EQ(kept->DisplayName(), "Ada2");
    EXPECT_EQ(kept->EquipedCharacter(), "Ace");

    backend.profiles["B000000000000001"] = EntityOf("A000000000000001", "B000000000000001", "Ada3");
    std::vector<ProfilePtr> fetched;
    Cache().CacheProfilesRemote({"B000000000000001"}, [&](std::vector<ProfilePtr> p) { fetched = std::move(p); }, nullptr);
    // No frame is stepped before this check: with answers not held, the fake backend replies
    // within the call.
    ASSERT_EQ(fetched.size(), 1u);
    // A fetch puts a new object in the cache, unlike the direct add above. Whoever kept the old
    // pointer has to call Find again to see "Ada3".
    EXPECT_NE(fetched[0], kept);
    EXPECT_EQ(Cache().Find("B000000000000001"), fetched[0]);
}

TEST_F(ProfileCacheTest, ABatchWithoutOneIdLeavesItUncachedAndFreeToFetchAlone) {
    backend.profiles["B000000000000001"] = EntityOf("A000000000000001", "B000000000000001", "Ada");
    std::vector<ProfilePtr> fetched;
    Cache().CacheProfilesRemote({"B000000000000001", "B000000000000002"},
                                [&](std::vector<ProfilePtr> p) { fetched = std::move(p); }, nullptr);
    // One known id out of two still counts as success, so a caller must not expect one profile for
    // each id it asked for.
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_FALSE(Cache().Find("B000000000000002"));
    // The mark of the unanswered id has to go too, or the single lookup below would wait instead
    // of sending a request.
    EXPECT_FALSE(Cache().IsProcessing("B000000000000002"));
    backend.profiles["B000000000000002"] = EntityOf("A000000000000002", "B000000000000002", "Bo");
    ProfilePtr later;
    Lookup("B000000000000002", later);
    // The batch is logged as GetEntityProfiles, so this count covers only the single lookup.
    EXPECT_EQ(backend.Count("GetEntityProfile B000000000000002"), 1);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->DisplayName(), "Bo");
}

TEST_F(ProfileCacheTest, AFailedBatchAnswersItsFailureAndClearsItsMarks) {
    backend.HoldAnswers(true);
    std::string outcome = "none";
    Cache().CacheProfilesRemote({"B000000000000001", "B000000000000002"}, [&](auto) { outcome = "ok"; },
                                [&](BackendErrorCode code) { outcome = "fail " + std::to_string(int(code)); });
    // While a batch is open, its ids are marked just like single lookups.
    EXPECT_TRUE(Cache().IsProcessing("B000000000000002"));
    ASSERT_TRUE(backend.Fail("GetEntityProfiles", "down", BackendErrorCode::ServiceUnavailable));
    // The code is passed on unchanged; ServiceUnavailable has the number 3.
    EXPECT_EQ(outcome, "fail 3");
    EXPECT_FALSE(Cache().IsProcessing("B000000000000001"));
    EXPECT_FALSE(Cache().IsProcessing("B000000000000002"));
    // Logged out nothing is sent and the batch fails at once.
    backend.HoldAnswers(false);
    backend.loggedIn = false;
    // Emptied so that the check below sees only what the logged-out call sends.
    backend.calls.clear();
    Cache().CacheProfilesRemote({"B000000000000001"}, [&](auto) { outcome = "ok"; },
                                [&](BackendErrorCode code) { outcome = "logged out " + std::to_string(int(code)); });
    EXPECT_EQ(outcome, "logged out 1");
    EXPECT_TRUE(backend.calls.empty());
    EXPECT_FALSE(Cache().IsProcessing("B000000000000001"));
}

TEST_F(ProfileCacheTest, AnEmptyIdIsRefusedWithoutACallback) {
    int called = 0;
    // Neither callback runs for an empty id, so the false result is all a caller gets.
    EXPECT_FALSE(Cache().GetPlayerFromCache("", [&](ProfilePtr) { ++called; }, [&](const PellowError&) { ++called; }));
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(backend.calls.empty());
}

TEST_F(ProfileCacheTest, LoggedInARenameAndAnEquipReachTheCachedOwnProfile) {
    profile->Init();
    auto own = Cache().Find(cSelfTitle);
    ASSERT_TRUE(own);
    // The display name lives in the read-only record and the equipped character in the other one,
    // so each is changed and saved on its own.
    auto& records = profile->ClientPlayerInfo()->ClientEntityData();
    records.ReadOnlyData()->DisplayName = "Renamed";
    records.SaveReadOnly();
    EXPECT_EQ(own->DisplayName(), "Renamed");
    records.Data()->EquipedCharacter = "Zed";
    records.Save();
    EXPECT_EQ(own->EquipedCharacter(), "Zed");
    // A sync reply's profile becomes the own profile, and later saves reach it too.
    backend.profiles[cSelfTitle] = EntityOf(cSelf, cSelfTitle, "FromServer");
    // The sync is a routine, so its reply is only looked at after two frames.
    vb::StartRoutine(profile, records.SyncWithRemote());
    vb::Engine::StepFrames(2);
    // Looked up again rather than reusing `own`, because the sync may have put another object in
    // the cache.
    auto cached = Cache().Find(cSelfTitle);
    EXPECT_EQ(cached.get(), profile->ClientPlayerInfo()->Profile());
    EXPECT_EQ(cached->DisplayName(), "FromServer");
    records.Data()->EquipedCharacter = "Yan";
    records.Save();
    // Saves have to follow the profile that is current after the sync, not stay bound to the one
    // from Init.
    EXPECT_EQ(profile->ClientPlayerInfo()->Profile()->EquipedCharacter(), "Yan");
}

}  // namespace
}  // namespace Pellow::test
