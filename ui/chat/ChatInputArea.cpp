/*
 * Takes a typed message from keyboard to channel and keeps the list above the keyboard meanwhile.
 * A press activates the input field and, after a short delay, lifts the list; sending publishes
 * the field's text, empties the field and brings the list back down. Init has to run first,
 * because it supplies the channel and the list and hides the buttons that ShowMessageButton may
 * then reveal. _keyboardRaised links the delayed lift to the lowering.
 */
#include "ui/chat/ChatInputArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "foundation/titledata/TitleDataService.h"
#include "online/messaging/MessageSender.h"
#include "online/messaging/MessagingService.h"
#include "online/messaging/SharedMessagingUtils.h"
#include "ui/UIService.h"
#include "ui/chat/ChatScroller.h"
#include "ui/widgets/MobileUtilities.h"

namespace Pellow {

VB_COMPONENT(ChatInputArea);

using ServiceLocator::Service;

void ChatInputArea::Init(const std::string& channelID, ChatScroller* chatScroller) {
    _channelID = channelID;
    _chatScroller = chatScroller;
    if (_hiddenInputField) _hiddenInputField->SetCharacterLimit(SharedMessagingUtils::MAX_TEXT_MESSAGE_LENGTH);
    for (auto& button : {_messageButton, _emotesButton, _battleButton})
        if (button) button->SetActive(false);
}

void ChatInputArea::ShowMessageButton(std::function<void()> onPressed, std::function<void()> onSent) {
    // With text messages off, the button stays hidden as Init left it and neither callback is
    // stored.
    if (!TitleDataService::PellowTitleData().Features.MessagingFeatures.AllowTextMessaging) return;
    if (_messageButton) _messageButton->SetActive(true);
    _onMessagePressed = std::move(onPressed);
    _onMessageSent = std::move(onSent);
}

void ChatInputArea::OnMessagePressed() {
    _keyboardRaised = true;
    if (_hiddenInputField) _hiddenInputField->ActivateInputField();
    if (_onMessagePressed) _onMessagePressed();
    vb::StartRoutine(this, KeyboardRoutine());
}

vb::Routine ChatInputArea::KeyboardRoutine() {
    co_await vb::WaitForSeconds(cKeyboardDelaySeconds);
    // The keyboard may have been lowered during the wait; lifting now would leave the list up with
    // nothing under it.
    if (!_keyboardRaised || !_chatScroller) co_return;
    auto* ui = Service<UIService>::Get();
    float canvasHeight = ui && ui->CanvasRectTransform() ? ui->CanvasRectTransform()->rect().height : 0.0f;
    // A ratio of 0.4 on a canvas 1920 high lifts for 768 units; without a canvas the height is 0
    // and the list stays down.
    _chatScroller->AdjustChatPositionForKeyboard(canvasHeight * MobileUtilities::GetKeyboardHeightRatio(true));
}

void ChatInputArea::SendMessage() {
    // Empty text publishes nothing and skips the callback, but the keyboard still goes down.
    if (_hiddenInputField && !_hiddenInputField->text().empty()) {
        auto* messaging = Service<MessagingService>::Get();
        if (messaging && messaging->MessageSender())
            messaging->MessageSender()->PublishChatMessage(_channelID, ClientPlayerInfo::TitlePlayerID(), _hiddenInputField->text());
        _hiddenInputField->SetText("");
        if (_onMessageSent) _onMessageSent();
    }
    LowerKeyboard();
}

void ChatInputArea::LowerKeyboard() {
    _keyboardRaised = false;
    if (_chatScroller) _chatScroller->AdjustChatPositionForKeyboard(0);
}

void ChatInputArea::OnDisable() {
    if (_keyboardRaised) LowerKeyboard();
}

}  // namespace Pellow
