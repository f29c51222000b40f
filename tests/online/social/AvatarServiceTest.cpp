/*
 * Checks how the avatar service shares, keeps, replaces and falls back on portraits, with the host
 * list left empty so that no download starts. The fake renderer holds each request until the test
 * calls Complete, which lets a test look at the state before and after a render. Players are filed
 * in the profile cache first, because the backend refuses those it is asked for. Some answers come
 * inside a call and others need frames, so the places where frames are stepped matter.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/online/social/AvatarFixture.h"

namespace Pellow::test {
namespace {

using Texture = AvatarService::Texture;

class AvatarServiceTest : public AvatarFixture {};

TEST_F(AvatarServiceTest, TwoDisplaysAskingForOneUncachedPlayerShareOneRender) {
    File(cAda, cAdaMaster, "");
    Texture first, second;
    // An empty address leads straight to the portrait, so this call queues the render that the
    // second one then waits for.
    EXPECT_FALSE(avatars->GetAvatarForPlayer(cAda, [&](Texture t) { first = t; }));
    EXPECT_FALSE(avatars->GetAvatarForPlayer(cAda, [&](Texture t) { second = t; }));
    ASSERT_EQ(generator.requests.size(), 1u) << "the second request waits for the first render";
    EXPECT_TRUE(avatars->IsProcessing(cAda));
    vb::Engine::StepFrames(3);
    EXPECT_FALSE(second) << "nothing arrives before the render";
    Texture portrait = generator.Complete();
    // The first display is answered inside Complete; the second is allowed two more frames to pick
    // up the kept picture.
    EXPECT_EQ(first, portrait);
    EXPECT_FALSE(avatars->IsProcessing(cAda));
    vb::Engine::StepFrames(2);
    EXPECT_EQ(second, portrait) << "the waiting display gets the kept picture";
    Texture third;
    EXPECT_TRUE(avatars->GetAvatarForPlayer(cAda, [&](Texture t) { third = t; })) << "now answered from the cache";
    // No frame runs in between: a cached picture reaches the callback before the call returns.
    EXPECT_EQ(third, portrait);
    EXPECT_TRUE(generator.requests.empty());
}

TEST_F(AvatarServiceTest, ForcingAReRenderReplacesTheKeptPictureAndTellsTheDisplaysOnce) {
    File(cAda, cAdaMaster, "");
    std::vector<std::pair<std::string, Texture>> updates;
    // Subscribed before the first render, so that an update wrongly sent for a first picture would
    // be recorded too.
    avatars->OnAvatarUpdated.Subscribe([&](const std::string& id, const Texture& t) { updates.emplace_back(id, t); });
    avatars->GetAvatarForPlayer(cAda, nullptr);
    // Complete makes a new texture on each call. Holding the old one keeps its address from being
    // reused, so the comparison with the fresh one is sound.
    Texture old = generator.Complete();
    EXPECT_TRUE(updates.empty()) << "a first picture replaces nothing";
    Texture delivered;
    // A picture is already kept, yet this still queues a render, where an ordinary request would
    // be answered from the cache.
    avatars->ForceRenderOfAvatar(cAda, [&](Texture t) { delivered = t; });
    Texture fresh = generator.Complete();
    ASSERT_NE(fresh, old);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].first, cAda);
    EXPECT_EQ(updates[0].second, fresh) << "the update carries the picture that is kept and handed on";
    EXPECT_EQ(avatars->Cached(cAda), fresh);
    EXPECT_EQ(delivered, fresh);
    // Still one entry: the fresh picture took the old one's place.
    EXPECT_EQ(avatars->CachedCount(), 1u);
}

TEST_F(AvatarServiceTest, AddressesOfThreeCharactersOrFewerRenderThePortraitWithoutADownload) {
    struct Case {
        const char* url;
        bool tried;
    };
    // Lengths 0, 1, 3 and 4 lie on both sides of the limit. Only the last gets as far as the
    // network log line, and it too ends with a portrait because the address is then refused.
    for (Case c : {Case{"", false}, Case{"a", false}, Case{"abc", false}, Case{"abcd", true}}) {
        SCOPED_TRACE(c.url);
        // A separate player per address, so no pass is answered by the portrait kept in the one
        // before.
        std::string id = std::string("T-") + c.url;
        File(id, "M-" + std::string(c.url), c.url);
        vb::LogCapture log;
        Texture got;
        avatars->GetAvatarForPlayer(id, [&](Texture t) { got = t; });
        EXPECT_EQ(log.Contains("[Network]"), c.tried);
        EXPECT_EQ(vb::WebClient::pending(), 0) << "and nothing is sent: four characters are no listed https address";
        ASSERT_EQ(generator.requests.size(), 1u) << "the portrait is rendered";
        EXPECT_EQ(generator.requests[0].profile->TitlePlayerID(), id);
        Texture portrait = generator.Complete();
        EXPECT_EQ(got, portrait);
        EXPECT_EQ(avatars->Cached(id), portrait);
    }
}

TEST_F(AvatarServiceTest, WithoutAPictureTheDefaultComesAtOnceIsNotKeptAndNobodyWaits) {
    enum class Why { NoGenerator, EmptyId, UnknownPlayer, FailedPortrait };
    for (Why why : {Why::NoGenerator, Why::EmptyId, Why::UnknownPlayer, Why::FailedPortrait}) {
        SCOPED_TRACE(static_cast<int>(why));
        const std::string id = why == Why::EmptyId ? "" : "T" + std::to_string(static_cast<int>(why));
        // Only these two cases have a profile to find; the empty id and the unknown player are
        // left unfiled on purpose.
        if (why == Why::NoGenerator || why == Why::FailedPortrait) File(id, "M" + id, "");
        // Registered anew in each pass, since a null generator from one case must not carry over
        // to the next.
        avatars->RegisterGenerator(why == Why::NoGenerator ? nullptr : &generator);
        vb::LogCapture log;
        int calls = 0;
        Texture got;
        avatars->GetAvatarForPlayer(id, [&](Texture t) {
            ++calls;
            got = t;
        });
        if (why == Why::FailedPortrait) {
            ASSERT_EQ(generator.requests.size(), 1u);
            // A null picture stands for a render that failed; the service must hand on the default
            // instead.
            generator.Complete(nullptr);
        }
        if (why == Why::UnknownPlayer) vb::Engine::StepFrames(2);  // the backend refuses on a later frame
        // Exactly one call: the fallback must neither leave the caller without an answer nor
        // answer twice.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got, avatars->DefaultAvatar());
        EXPECT_FALSE(avatars->IsProcessing(id)) << "no later request waits for ever";
        EXPECT_EQ(avatars->Cached(id), nullptr) << "the default is never kept";
        if (why == Why::UnknownPlayer) EXPECT_TRUE(log.Contains("Error getting player from the cache so returning default avatar"));
        // The next request tries again rather than answering from the cache.
        avatars->RegisterGenerator(&generator);
        // False shows that the default was not kept as this player's picture.
        EXPECT_FALSE(avatars->GetAvatarForPlayer(id, nullptr));
        const bool known = why == Why::NoGenerator || why == Why::FailedPortrait;
        // Players with a profile reach the renderer now that one is registered; the other two
        // cases fail before a render is queued.
        EXPECT_EQ(generator.requests.size(), known ? 1u : 0u);
        // Empties the queue so that the next pass counts from zero; the frames below let the
        // backend's refusal arrive.
        if (!generator.requests.empty()) generator.Complete(nullptr);
        vb::Engine::StepFrames(2);
        EXPECT_FALSE(avatars->IsProcessing(id));
    }
}

TEST_F(AvatarServiceTest, EachAvatarTypeRendersItsOwnWay) {
    auto ada = File(cAda, cAdaMaster, "");
    struct Case {
        AvatarType type;
        bool queued, answered, success, isDefault;
        const char* logged;
    };
    // None counts as a success although it gives the default, while a missing address and an
    // unknown type give the same default as failures.
    const std::vector<Case> cases = {
        {AvatarType::None, false, true, true, true, nullptr},
        {AvatarType::Generated, true, true, true, false, nullptr},
        {AvatarType::FBProfilePic, false, true, false, true, nullptr},  // no address: nothing to download
        {static_cast<AvatarType>(7), false, true, false, true, "Unknown avatar type '7'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        vb::LogCapture log;
        bool answered = false, success = false;
        Texture got;
        avatars->RenderAvatarForType(c.type, ada, [&](bool ok, Texture t) {
            answered = true;
            success = ok;
            got = t;
        });
        // Counted before Complete removes the request. The types that queue nothing must already
        // have answered within the call, as no frame is run here.
        EXPECT_EQ(generator.requests.size(), c.queued ? 1u : 0u);
        if (c.queued) generator.Complete();
        EXPECT_EQ(answered, c.answered);
        EXPECT_EQ(success, c.success);
        EXPECT_EQ(got == avatars->DefaultAvatar(), c.isDefault);
        // The unknown type must also leave a log line naming its number; the other cases make no
        // claim about the log.
        if (c.logged) EXPECT_TRUE(log.Contains(c.logged));
    }
}

}  // namespace
}  // namespace Pellow::test
