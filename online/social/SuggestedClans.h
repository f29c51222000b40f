#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/errors/PellowError.h"
#include "online/social/PellowClan.h"

namespace Pellow {

class ClansService;

// Clans the backend suggests to the player (by the player's continent, country and language).
class SuggestedClans {
public:
    explicit SuggestedClans(ClansService* owner = nullptr) : _clansService(owner) {}

    // A reply whose data is missing or is not a list of clans fails with NoSuggestedClansFound (10).
    void GetSuggestedClans(std::function<void(const std::vector<PellowClanPtr>&)> onSuccess,
                           std::function<void(const PellowError&)> onFailure);
    // nullopt when the text is not a JSON array of clan objects (the caller fails with code 10). A
    // member that is a number reads as its text; a missing or null member is empty; a member of any
    // other kind refuses the list.
    static std::optional<std::vector<PellowClanPtr>> ProcessClanJSON(const std::string& json);

    // The continent and country as the backend's code names ("NA", "US").
    static std::string ContinentCodeName(int code);
    static std::string CountryCodeName(int code);

private:
    ClansService* _clansService = nullptr;
};

}  // namespace Pellow
