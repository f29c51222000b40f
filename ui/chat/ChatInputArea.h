#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/InputField.h"
#include "ui/chat/ChatScroller.h"

namespace Pellow {


// The bar under a chat: the message button brings up the keyboard over a hidden text field and sends
// what was typed on the screen's channel, lifting the list so the keyboard does not cover it.
class ChatInputArea : public vb::Component {
public:
    static constexpr float cKeyboardDelaySeconds = 0.4f;

    void OnDisable() override;

    void Init(const std::string& channelID, ChatScroller* chatScroller);
    // Only when the title data allows text messages.
    void ShowMessageButton(std::function<void()> onPressed, std::function<void()> onSent);
    void OnMessagePressed();
    void SendMessage();
    void LowerKeyboard();
    bool KeyboardRaised() const { return _keyboardRaised; }

    vb::InputField* HiddenInputField() const { return _hiddenInputField.get(); }
    vb::GameObject* MessageButton() const { return _messageButton.get(); }
    void SetParts(vb::InputField* field, vb::GameObject* messageButton, vb::GameObject* emotesButton, vb::GameObject* battleButton) {
        _hiddenInputField = field, _messageButton = messageButton, _emotesButton = emotesButton, _battleButton = battleButton;
    }

private:
    vb::Routine KeyboardRoutine();

    vb::Ref<vb::InputField> _hiddenInputField;
    vb::Ref<vb::GameObject> _messageButton, _emotesButton, _battleButton;
    std::function<void()> _onMessagePressed, _onMessageSent;
    std::string _channelID;
    vb::Ref<ChatScroller> _chatScroller;
    bool _keyboardRaised = false;
};

}  // namespace Pellow
