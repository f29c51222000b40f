#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>

#include "foundation/records/RecordJson.h"

namespace Pellow {

// What the player may change on the backend's per-player data: mail read, tutorial steps seen.
// Stored as "data"; never loaded offline.
class PlayerData {
public:
    std::string ConvertToJson() const;
    static bool CreateFromJson(const std::string& json, PlayerData& out, std::string* error = nullptr);
    void Serialize(vb::FieldIO& io);

    // Set to "development" at every save.
    std::optional<std::string> TitleDataVersion;
    std::set<std::string> ReadMailMessages;
    // Carried for the backend; the client neither reads nor changes it.
    std::map<std::string, int> ReadChatMessages;
    std::set<std::string> TutorialProgress;
};

}  // namespace Pellow
