#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "online/messaging/MessagingTypes.h"
#include "ui/chat/ChatCellViewData.h"

namespace Pellow {

// A speech bubble: sender's name, the message's age (refreshed each minute) and the text, which a peer
// wrote and so shows without markup. A message at most 5 s old bounces once.
class ChatBubbleMessage : public vb::Component {
public:
    static constexpr float cTimeRefreshSeconds = 60.0f;
    static constexpr int64_t cNewMessageSeconds = 5;

    void Serialize(vb::FieldIO& io) override;
    void OnEnable() override;
    void Init(std::shared_ptr<ChatCellViewData> data, const std::string& senderId);
    void SetTexts(vb::Text* name, vb::Text* time, vb::Text* message) {
        _nameText = name, _timeText = time, _messageText = message;
    }
    void SetContainer(vb::GameObject* container) { _bubbleContainer = container; }
    vb::GameObject* AvatarDisplay() const { return _avatarDisplay.get(); }
    vb::Text* NameText() const { return _nameText.get(); }
    vb::Text* TimeText() const { return _timeText.get(); }
    vb::Text* MessageText() const { return _messageText.get(); }
    int bounces() const { return _bounces; }

private:
    void SetTime();
    vb::Routine RefreshTime();

    vb::Ref<vb::Text> _nameText, _timeText, _messageText;
    vb::Ref<vb::GameObject> _avatarDisplay;  // shown only when there is an avatar to draw
    vb::Ref<vb::GameObject> _bubbleContainer;
    std::shared_ptr<ChatCellViewData> _data;
    int64_t _timetoken = 0;
    int _bounces = 0;
};

enum class ChatClanNotificationType { Join = 0, Leave = 1, Kick = 2, Created = 3 };

// A clan notice: a member joined, left or was kicked, or the clan was created.
class ChatClanNotification : public vb::Component {
public:
    static constexpr size_t cNameUnits = 12;

    void Serialize(vb::FieldIO& io) override;
    void Init(ChatClanNotificationType type, std::shared_ptr<ChatCellViewData> data, const std::string& titlePlayerID);
    // The notice's text for a member of that name.
    static std::string Text(ChatClanNotificationType type, const std::string& displayName);
    void SetText(vb::Text* text) { _displayText = text; }
    vb::Text* DisplayText() const { return _displayText.get(); }
    vb::GameObject* ClanBadge() const { return _clanBadge.get(); }
    vb::GameObject* AvatarDisplay() const { return _avatarDisplay.get(); }

private:
    void Fill(ChatClanNotificationType type, const SenderProfile& profile);

    vb::Ref<vb::Text> _displayText;
    vb::Ref<vb::GameObject> _clanBadge, _avatarDisplay;  // shown only when there is art to draw
    int64_t _timetoken = 0;
};

// One recycled row of the chat list: the own bubble, the other player's bubble, or a clan notice.
class ChatCellView : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void SetData(std::shared_ptr<ChatCellViewData> data);
    void SetParts(ChatBubbleMessage* own, ChatBubbleMessage* other, ChatClanNotification* notice) {
        _ownBubble = own, _otherBubble = other, _clanNotice = notice;
    }
    ChatBubbleMessage* OwnBubble() const { return _ownBubble.get(); }
    ChatBubbleMessage* OtherBubble() const { return _otherBubble.get(); }
    ChatClanNotification* ClanNotice() const { return _clanNotice.get(); }

private:
    vb::Ref<ChatBubbleMessage> _ownBubble, _otherBubble;
    vb::Ref<ChatClanNotification> _clanNotice;
};

}  // namespace Pellow
