#pragma once
#include <memory>

#include "online/messaging/MessagingTypes.h"

namespace vb {
class GameObject;
}

namespace Pellow {

// Where the chat asks for a player's avatar and the clan's badge. By default an avatar slot that holds
// an avatar display shows the player in it, and no clan badge is drawn (its place stays hidden); other
// art can be put in place of both.
class ChatRowArt {
public:
    virtual ~ChatRowArt() = default;

    // Draws the player's avatar in the slot; false when there is none to draw.
    virtual bool ShowAvatar(vb::GameObject* slot, const SenderProfile& profile);
    // Draws the local player's clan badge in the slot; false when there is none.
    virtual bool ShowClanBadge(vb::GameObject* slot);

    // The art in use.
    static ChatRowArt& Current();
    // nullptr goes back to the default.
    static void Use(std::shared_ptr<ChatRowArt> art);

    // Shows the slot only when the art drew an avatar in it.
    static void FillAvatar(vb::GameObject* slot, const SenderProfile& profile);
    static void FillClanBadge(vb::GameObject* slot);
};

}  // namespace Pellow
