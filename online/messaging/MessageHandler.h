#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Event.h"
#include "hosted/MessagingClient.h"

namespace Pellow {

class MessagingService;

// Reads and routes incoming chat messages. Drops what a peer cannot have sent: a sender id that is
// not the publisher's, clan notices not from the server, texts over the length limit, messages on
// channels the player no longer listens to.
class MessageHandler {
public:
    explicit MessageHandler(MessagingService* service) : _service(service) {}

    void ProcessMessage(const vb::hosted::MessagingEvent& message);
    // Toasts a text message from someone else.
    void ChatMessageHandler(const std::string& senderPlayerTitleID, const nlohmann::json& payload);
    // The chat toast for a text already decoded; none for the player's own.
    void ToastChatMessage(const std::string& senderPlayerTitleID, std::string text);

    vb::Event<const vb::hosted::MessagingEvent&> OnReceivedChatMessage;

    // The text of a payload member: strings as they stand, other values as their JSON text.
    static std::string MemberText(const nlohmann::json& value);
    // A 32-bit integer, or none.
    static bool ParseInt(const std::string& text, int& value);

private:
    MessagingService* _service;
};

}  // namespace Pellow
