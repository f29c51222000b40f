#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/InputField.h"
#include "ui/chat/ChatScroller.h"
#include "ui/chat/EmotesSelectPanel.h"

namespace vb {
class Button;
}

namespace Pellow {

// The bar under a chat: the message button brings up the keyboard over a hidden text field and sends
// what was typed on the screen's channel, lifting the list so the keyboard does not cover it; the
// emotes button opens and closes the emote panel, lifting the list above it.
//
// Without an on-screen keyboard (the desktop) the field's own line stands in for the phone's input
// line while typing: Return is the keyboard's Done and sends, Escape cancels (nothing is sent) and,
// like tapping elsewhere, lowers the keyboard; the line's check button sends as Done does.
class ChatInputArea : public vb::Component {
public:
    static constexpr float cKeyboardDelaySeconds = 0.4f;
    static constexpr float cOpenPitch = 1.1f;
    static constexpr float cClosePitch = 0.85f;

    // What the keyboard reports when typing ends.
    enum class KeyboardStatus { Visible, Done, Canceled, LostFocus };

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Init(const std::string& channelID, ChatScroller* chatScroller);
    // Only when the title data allows text messages.
    void ShowMessageButton(std::function<void()> onPressed, std::function<void()> onSent);
    // Only when the title data allows emotes.
    void ShowEmoteButton(std::function<void()> onPressed);
    // Only when the title data allows battles.
    void ShowBattleButton(std::function<void()> onPressed);
    void OnMessagePressed();
    void OnEmotePressed();
    void OnBattlePressed();
    void SendMessage();
    void LowerKeyboard();
    void OnKeyboardStatusChanged(KeyboardStatus status);
    void OnInputFieldComplete();
    void OnDeselectInputField();
    bool KeyboardRaised() const { return _keyboardRaised; }

    vb::InputField* HiddenInputField() const { return _hiddenInputField.get(); }
    vb::GameObject* MessageButton() const { return _messageButton.get(); }
    vb::GameObject* EmotesButton() const { return _emotesButton.get(); }
    vb::GameObject* BattleButton() const { return _battleButton.get(); }
    vb::GameObject* TypingLine() const { return _typingLine.get(); }
    EmotesSelectPanel* EmotePanel() const { return _emotesSelectPanel.get(); }
    void SetParts(vb::InputField* field, vb::GameObject* messageButton, vb::GameObject* emotesButton, vb::GameObject* battleButton) {
        _hiddenInputField = field, _messageButton = messageButton, _emotesButton = emotesButton, _battleButton = battleButton;
    }

private:
    vb::Routine KeyboardRoutine();
    void OnFieldEnded();
    void CapText(const std::string& text);

    vb::Ref<vb::InputField> _hiddenInputField;
    vb::Ref<EmotesSelectPanel> _emotesSelectPanel;
    vb::Ref<vb::GameObject> _messageButton, _emotesButton, _battleButton;
    vb::Ref<vb::GameObject> _typingLine;  // the field's line, shown while typing
    vb::Ref<vb::Button> _sendButton, _lowerButton;
    std::function<void()> _onMessagePressed, _onMessageSent, _onEmotePressed, _onBattlePressed;
    std::string _channelID;
    vb::Ref<ChatScroller> _chatScroller;
    bool _keyboardRaised = false;
    bool _bound = false;
};

}  // namespace Pellow
