/*
 * Pins down the messaging helpers: channel names, Base64 text, UTF-16 lengths and cuts, and
 * timetokens. The first three tests are pure input and output tables. The last one changes state
 * shared by the whole process, the debug clock and the TZ variable, and has to put both back
 * before it ends.
 */
#include "online/messaging/SharedMessagingUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "foundation/time/DateTimeUtils.h"
#include "foundation/time/TimeService.h"

namespace Pellow {
namespace {

TEST(SharedMessagingUtilsTest, FriendChannelIsTheSameFromEitherSide) {
    EXPECT_EQ(SharedMessagingUtils::GetFriendChannelID("A1", "B2"), "friend-A1-B2");
    EXPECT_EQ(SharedMessagingUtils::GetFriendChannelID("B2", "A1"), "friend-A1-B2");
    EXPECT_EQ(SharedMessagingUtils::GetPersonalChannelID("A1"), "player-A1");
}

TEST(SharedMessagingUtilsTest, DecodingIsStrictBase64AndAnythingElseShowsAsGiven) {
    struct Case {
        std::string in, out;
    };
    // Strict decoding shows in the bits: k is 36, binary 100100, while l is 37, 100101, and its
    // last two bits belong to no byte. wKA= decodes to C0 A0, and each bad byte gets its own
    // replacement character.
    const std::vector<Case> cases = {
        {"aGk=", "hi"},
        {"", ""},
        {SharedMessagingUtils::EncodeMessage("héllo 👋"), "héllo 👋"},
        {"hi!", "hi!"},            // not in the alphabet
        {"aGk", "aGk"},            // length not a multiple of 4
        {"aG=k", "aG=k"},          // padding inside
        {"aGl=", "aGl="},          // stray bits under the padding
        {"aGk=aGk=", "aGk=aGk="},  // padding before the end
        {"/w==", "\xEF\xBF\xBD"},  // a byte that is not UTF-8: a replacement character
        {"wKA=", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // an over-long encoding
    };
    for (auto& c : cases) EXPECT_EQ(SharedMessagingUtils::DecodeMessage(c.in), c.out) << c.in;
    EXPECT_EQ(SharedMessagingUtils::EncodeMessage(""), "");
    EXPECT_EQ(SharedMessagingUtils::EncodeMessage("ab"), "YWI=");
}

TEST(SharedMessagingUtilsTest, LengthsAndCutsCountUtf16Units) {
    EXPECT_EQ(SharedMessagingUtils::Utf16Length("abc"), 3u);
    EXPECT_EQ(SharedMessagingUtils::Utf16Length("é"), 1u);
    EXPECT_EQ(SharedMessagingUtils::Utf16Length("👋"), 2u);
    EXPECT_EQ(SharedMessagingUtils::Ellipsize("ABCDEFGHIJKL", 12), "ABCDEFGHIJKL");
    EXPECT_EQ(SharedMessagingUtils::Ellipsize("ABCDEFGHIJKLM", 12), "ABCDEFGHIJKL...");
    // Each é is two bytes but one unit, so a cut by bytes would keep six letters, not twelve. The
    // dots come on top of the limit.
    EXPECT_EQ(SharedMessagingUtils::Ellipsize("ééééééééééééé", 12), "éééééééééééé...");
    EXPECT_EQ(SharedMessagingUtils::Ellipsize("", 20), "");
}

TEST(SharedMessagingUtilsTest, TimetokensAreWholeSecondsAndAgesReadTheSameInEveryZone) {
    const vb::DateTime now(2026, 5, 10, 12, 0, 0, 0, vb::DateTimeKind::Utc);
    TimeService::SetDebugTime(now);
    int64_t token = SharedMessagingUtils::CurrentTimeToken();
    EXPECT_EQ(token % SharedMessagingUtils::cTicksPerSecond, 0);
    EXPECT_EQ(SharedMessagingUtils::TimetokenToDatetime(token + 9'999'999), now) << "the fraction is dropped";

    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv.
    std::string saved = old ? old : "";
    std::vector<std::string> ages;
    // POSIX offsets count westward, so JST-9 is nine hours ahead of UTC.
    for (const char* zone : {"UTC0", "JST-9"}) {
        setenv("TZ", zone, 1);
        tzset();
        vb::DateTime sent = SharedMessagingUtils::TimetokenToDatetime(token - 3 * 3600 * SharedMessagingUtils::cTicksPerSecond);
        EXPECT_EQ(sent, now.AddTicks(-3LL * 3600 * SharedMessagingUtils::cTicksPerSecond)) << zone;
        ages.push_back(DateTimeUtils::GetPrettyDateLocalized(sent).value_or("none"));
    }
    // An unset TZ differs from an empty one, hence the two branches.
    if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
    EXPECT_EQ(ages[0], ages[1]);
    TimeService::UseRealTime();
}

}  // namespace
}  // namespace Pellow
