/*
 * Reads the title player id out of profile JSON, with a table pairing each profile text with the
 * result it should give. A tag value loses its prefix only when that names the profile's own
 * title, so under TitleId ABC "title.ABC.123" gives 123. Without a tag the id is nullopt.
 */
#include <gtest/gtest.h>

#include "online/backend/ProfileUtils.h"

namespace Pellow::test {
namespace {

TEST(ProfileUtilsTest, TheTitlePlayerIdComesFromTheFirstTag) {
    struct Case {
        const char* profile;
        bool hasTag;
        std::optional<std::string> id;
    };
    const std::vector<Case> cases = {
        {R"({"TitleId": "ABC"})", false, std::nullopt},
        {R"({"TitleId": "ABC", "Tags": []})", false, std::nullopt},
        {R"({"TitleId": "ABC", "Tags": [{"TagValue": "title.ABC.123"}]})", true, "123"},
        {R"({"TitleId": "ABC", "Tags": [{"TagValue": "title.ABC.123"}, {"TagValue": "title.ABC.999"}]})", true, "123"},
        // As the server writes it.
        {R"({"TitleId": "VELBROOK", "Tags": [{"TagValue": "title.VELBROOK.0123456789ABCDEF"}]})", true, "0123456789ABCDEF"},
        // Another title's tag is kept whole.
        {R"({"TitleId": "ABC", "Tags": [{"TagValue": "title.XYZ.123"}]})", true, "title.XYZ.123"},
    };
    for (const auto& c : cases) {
        // Puts the profile text into a failure message, since the rows share these checks.
        SCOPED_TRACE(c.profile);
        const vb::Json profile = vb::Json::parse(c.profile);
        EXPECT_EQ(ProfileUtils::HasTitleIDTag(profile), c.hasTag);
        EXPECT_EQ(ProfileUtils::GetTitleAccountID(profile), c.id);
    }
}

}  // namespace
}  // namespace Pellow::test
