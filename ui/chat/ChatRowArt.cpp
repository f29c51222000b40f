/*
 * Passes a chat row's request for an avatar or clan badge to one shared, replaceable art object,
 * and switches the slot on or off by what that object reports.
 */
#include "ui/chat/ChatRowArt.h"

#include "engine/core/GameObject.h"
#include "ui/avatar/AvatarDisplay.h"

namespace Pellow {

namespace {
std::shared_ptr<ChatRowArt>& Art() {
    static std::shared_ptr<ChatRowArt> art = std::make_shared<ChatRowArt>();
    return art;
}
}  // namespace

bool ChatRowArt::ShowAvatar(vb::GameObject* slot, const SenderProfile& profile) {
    auto* display = slot ? slot->GetComponent<AvatarDisplay>() : nullptr;
    if (!display || profile.TitlePlayerId.empty()) return false;
    display->InitForPlayer(profile.TitlePlayerId, profile.MasterPlayerId);
    return true;
}

bool ChatRowArt::ShowClanBadge(vb::GameObject*) { return false; }

ChatRowArt& ChatRowArt::Current() { return *Art(); }

// Replacing the art drops this holder's share of the old one, so a reference from Current must not
// be kept across this call.
void ChatRowArt::Use(std::shared_ptr<ChatRowArt> art) { Art() = art ? std::move(art) : std::make_shared<ChatRowArt>(); }

void ChatRowArt::FillAvatar(vb::GameObject* slot, const SenderProfile& profile) {
    if (slot) slot->SetActive(Current().ShowAvatar(slot, profile));
}

void ChatRowArt::FillClanBadge(vb::GameObject* slot) {
    if (slot) slot->SetActive(Current().ShowClanBadge(slot));
}

}  // namespace Pellow
