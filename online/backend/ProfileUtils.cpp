/*
 * Digs an account id out of a profile's first tag; both public calls rest on FirstTag, whose null
 * covers a missing, malformed or empty tag list alike.
 */
#include "online/backend/ProfileUtils.h"

namespace Pellow {

namespace {
const vb::Json* FirstTag(const vb::Json& profile) {
    if (!profile.is_object()) return nullptr;
    auto tags = profile.find("Tags");
    if (tags == profile.end() || !tags->is_array() || tags->empty()) return nullptr;
    return &(*tags)[0];
}
}  // namespace

bool ProfileUtils::HasTitleIDTag(const vb::Json& profile) { return FirstTag(profile) != nullptr; }

std::optional<std::string> ProfileUtils::GetTitleAccountID(const vb::Json& profile) {
    const vb::Json* tag = FirstTag(profile);
    if (!tag) return std::nullopt;
    // Stays empty when the tag holds no text, so the caller gets an empty id rather than nothing.
    std::string value;
    if (tag->is_object() && tag->contains("TagValue") && (*tag)["TagValue"].is_string())
        value = (*tag)["TagValue"].get<std::string>();
    const std::string titleId = profile.contains("TitleId") && profile["TitleId"].is_string()
                                    ? profile["TitleId"].get<std::string>()
                                    : std::string();
    const std::string prefix = "title." + titleId + ".";
    // With TitleId "AB" the value "title.AB.77" becomes "77". Searching on from the same position
    // is right because erasing moves the remainder there.
    for (size_t at = value.find(prefix); at != std::string::npos; at = value.find(prefix, at)) value.erase(at, prefix.size());
    return value;
}

}  // namespace Pellow
