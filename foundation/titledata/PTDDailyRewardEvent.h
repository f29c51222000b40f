/*
 * Carries one daily-reward event between JSON and memory, with its UTC dates and its list of
 * rewards.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "foundation/titledata/TitleDataReward.h"

namespace Pellow {

// A daily-reward event on offer: one reward per day.
struct PTDDailyRewardEvent {
    // Optional, so that a name absent from the data differs from an empty one.
    std::optional<std::string> Name;
    std::optional<std::string> ID;
    vb::DateTime ValidFromUTC;
    vb::DateTime ValidUntilUTC;
    std::vector<TitleDataReward> Days;

    void Serialize(vb::FieldIO& io) {
        io("Name", Name);
        io("ID", ID);
        io("ValidFromUTC", ValidFromUTC);
        io("ValidUntilUTC", ValidUntilUTC);
        io("Days", Days);
    }
};

}  // namespace Pellow
