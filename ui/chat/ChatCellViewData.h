#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "hosted/MessagingClient.h"
#include "online/messaging/MessagingTypes.h"

namespace Pellow {

// One row of a chat: its payload, when it was sent, its kind, its text and its height.
struct ChatCellViewData {
    std::optional<nlohmann::json> Payload;  // the chat map; none when what arrived was not a map
    int64_t Timetoken = 0;
    ::Pellow::MessageType MessageType = ::Pellow::MessageType::Unknown;
    std::string Message = "none";
    bool HasAnimatedIn = false;
    float CellHeight = 130;
    bool CanDisplay = false;

    static ChatCellViewData FromHistory(const vb::hosted::MessagingHistoryItem& item);
    static ChatCellViewData FromEvent(const vb::hosted::MessagingEvent& event);
    // 130 for text (until measured), 100 for emoji and clan notices, 0 for anything else.
    static int GetCellHeight(::Pellow::MessageType type);
    // The sender's title id named in the payload; empty when none.
    std::string Sender() const;

private:
    void Read(const nlohmann::json& entry, int64_t timetoken);
};

}  // namespace Pellow
