/*
 * Runs the input bar of a chat: typing and sending, the emote panel and the battle button. Init
 * must come first, as it stores the channel and hides all three buttons; the Show methods then
 * bring back those that the title data allows. Pressing the message button raises the keyboard
 * state, and sending, cancelling or losing the focus all lead to LowerKeyboard, which puts the
 * list back. _keyboardRaised is the state they share: the delayed lift, the end of an edit,
 * LateUpdate and OnDisable all go by it.
 */
#include "ui/chat/ChatInputArea.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "foundation/titledata/TitleDataService.h"
#include "online/messaging/MessageSender.h"
#include "online/messaging/MessagingService.h"
#include "online/messaging/SharedMessagingUtils.h"
#include "ui/UIService.h"
#include "ui/UISounds.h"
#include "ui/chat/ChatScroller.h"
#include "ui/widgets/MobileUtilities.h"

namespace Pellow {

VB_COMPONENT(ChatInputArea);

using ServiceLocator::Service;

namespace {
// Does nothing when the object is unset or has no button. The listener holds a Ref rather than the
// bare pointer and tests it on each click.
void OnClick(vb::GameObject* go, ChatInputArea* area, void (ChatInputArea::*handler)()) {
    auto* button = go ? go->GetComponent<vb::Button>() : nullptr;
    if (!button) return;
    vb::Ref<ChatInputArea> self(area);
    button->onClick.AddListener([self, handler] {
        if (self) (self.get()->*handler)();
    });
}
}  // namespace

void ChatInputArea::Serialize(vb::FieldIO& io) {
    io("_hiddenInputField", _hiddenInputField);
    io("_emotesSelectPanel", _emotesSelectPanel);
    io("_messageButton", _messageButton);
    io("_emotesButton", _emotesButton);
    io("_battleButton", _battleButton);
    io("_typingLine", _typingLine);
    io("_sendButton", _sendButton);
    io("_lowerButton", _lowerButton);
}

void ChatInputArea::Awake() {
    OnClick(_messageButton.get(), this, &ChatInputArea::OnMessagePressed);
    OnClick(_emotesButton.get(), this, &ChatInputArea::OnEmotePressed);
    OnClick(_battleButton.get(), this, &ChatInputArea::OnBattlePressed);
    OnClick(_sendButton ? _sendButton->gameObject() : nullptr, this, &ChatInputArea::SendMessage);
    OnClick(_lowerButton ? _lowerButton->gameObject() : nullptr, this, &ChatInputArea::LowerKeyboard);
}

void ChatInputArea::Init(const std::string& channelID, ChatScroller* chatScroller) {
    _channelID = channelID;
    _chatScroller = chatScroller;
    if (_hiddenInputField) {
        _hiddenInputField->SetCharacterLimit(SharedMessagingUtils::MAX_TEXT_MESSAGE_LENGTH);
        // Init may be called again for another channel; the listeners are added only the first
        // time, or each end of an edit would be handled twice.
        if (!_bound) {
            // The keyboard's status when typing ends, and the limit in the units the wire counts.
            _bound = true;
            vb::Ref<ChatInputArea> self(this);
            _hiddenInputField->onEndEdit.AddListener([self](std::string) {
                if (self) self->OnFieldEnded();
            });
            _hiddenInputField->onValueChanged.AddListener([self](std::string text) {
                if (self) self->CapText(text);
            });
        }
    }
    // Everything starts hidden, so a button the screen does not ask for, or the title data
    // forbids, stays away.
    for (auto& button : {_messageButton, _emotesButton, _battleButton})
        if (button) button->SetActive(false);
}

void ChatInputArea::CapText(const std::string& text) {
    // The field counts characters; an emoji is two units on the wire, and a receiver drops a text
    // over the limit.
    const auto limit = static_cast<size_t>(SharedMessagingUtils::MAX_TEXT_MESSAGE_LENGTH);
    if (SharedMessagingUtils::Utf16Length(text) <= limit) return;
    std::u16string units = SharedMessagingUtils::ToUtf16(text);
    size_t cut = limit;
    // A high surrogate as the last unit kept would lose its partner. With a limit of 5, "abcd" and
    // an emoji make 6 units; unit 4 is the high half, so the cut moves to 4 and "abcd" remains.
    if (cut > 0 && units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF) --cut;  // keep a pair whole
    // Set without notifying, since a change event would call this method again.
    _hiddenInputField->SetTextWithoutNotify(SharedMessagingUtils::ToUtf8(std::u16string_view(units).substr(0, cut)));
}

// When text messages are not allowed the callbacks are not stored either, and the button stays as
// Init left it.
void ChatInputArea::ShowMessageButton(std::function<void()> onPressed, std::function<void()> onSent) {
    if (!TitleDataService::PellowTitleData().Features.MessagingFeatures.AllowTextMessaging) return;
    if (_messageButton) _messageButton->SetActive(true);
    _onMessagePressed = std::move(onPressed);
    _onMessageSent = std::move(onSent);
}

void ChatInputArea::ShowEmoteButton(std::function<void()> onPressed) {
    if (!TitleDataService::PellowTitleData().Features.MessagingFeatures.AllowEmotes) return;
    if (_emotesButton) _emotesButton->SetActive(true);
    _onEmotePressed = std::move(onPressed);
}

void ChatInputArea::ShowBattleButton(std::function<void()> onPressed) {
    if (!TitleDataService::PellowTitleData().Features.MultiplayerFeatures.AllowPVP) return;
    if (_battleButton) _battleButton->SetActive(true);
    _onBattlePressed = std::move(onPressed);
}

void ChatInputArea::OnMessagePressed() {
    _keyboardRaised = true;
    UISounds::Play("MessageButton");
    if (_typingLine) _typingLine->SetActive(true);
    if (_hiddenInputField) _hiddenInputField->ActivateInputField();
    if (_onMessagePressed) _onMessagePressed();
    // The list is lifted later, by the routine, and not in this call.
    vb::StartRoutine(this, KeyboardRoutine());
}

vb::Routine ChatInputArea::KeyboardRoutine() {
    co_await vb::WaitForSeconds(cKeyboardDelaySeconds);
    // The keyboard may have been lowered during the 0.4 second wait; lifting the list now would
    // leave it raised with nothing beneath.
    if (!_keyboardRaised || !_chatScroller) co_return;
    auto* ui = Service<UIService>::Get();
    float canvasHeight = ui && ui->CanvasRectTransform() ? ui->CanvasRectTransform()->rect().height : 0.0f;
    // The ratio is a share of the height, so multiplying turns it into canvas units: 0.4 of a
    // canvas 2000 high lifts the list by 800.
    _chatScroller->AdjustChatPositionForKeyboard(canvasHeight * MobileUtilities::GetKeyboardHeightRatio(true));
}

void ChatInputArea::OnEmotePressed() {
    // Runs on every press, whether the panel is about to open or close, and before the panel's
    // state is read.
    if (_onEmotePressed) _onEmotePressed();
    if (!_emotesSelectPanel) return;
    if (_emotesSelectPanel->IsShown()) {
        _emotesSelectPanel->Hide();
        if (_chatScroller) _chatScroller->AdjustChatPositionForKeyboard(0);
        UISounds::Play("GenericTwoTone", cClosePitch);
        return;
    }
    // Shown before it is measured; the scroller then turns the height of the panel's corner into
    // canvas units for the lift.
    _emotesSelectPanel->Show();
    if (_chatScroller)
        if (auto* rect = _emotesSelectPanel->GetComponent<vb::RectTransform>())
            _chatScroller->AdjustChatPositionForKeyboard(_chatScroller->CanvasHeightOf(rect->GetWorldCorners()[1]));
    UISounds::Play("GenericTwoTone", cOpenPitch);
}

void ChatInputArea::OnBattlePressed() {
    if (_onBattlePressed) _onBattlePressed();
}

// Reached from the send button and from the keyboard's Done. With an empty field nothing is
// published and the sent callback does not run, but the keyboard is still lowered.
void ChatInputArea::SendMessage() {
    if (_hiddenInputField && !_hiddenInputField->text().empty()) {
        auto* messaging = Service<MessagingService>::Get();
        if (messaging && messaging->MessageSender())
            messaging->MessageSender()->PublishChatMessage(_channelID, ClientPlayerInfo::TitlePlayerID(), _hiddenInputField->text());
        // Cleared before the keyboard is lowered, so if ending the edit leads back here, the field
        // is empty and the text is not sent twice.
        _hiddenInputField->SetText("");
        if (_onMessageSent) _onMessageSent();
    }
    LowerKeyboard();
}

void ChatInputArea::LowerKeyboard() {
    // Must be cleared before the field is deactivated: if that ends the edit, OnFieldEnded sees
    // the flag down and does not call back into here. It also makes a waiting KeyboardRoutine give
    // up.
    _keyboardRaised = false;
    if (_hiddenInputField) _hiddenInputField->DeactivateInputField();
    if (_chatScroller) _chatScroller->AdjustChatPositionForKeyboard(0);
}

void ChatInputArea::OnFieldEnded() {
    // Return ends the edit as the keyboard's Done; Escape as its cancel; anything else is the field
    // losing the focus.
    if (vb::Input::GetKeyDown(vb::KeyCode::Return))
        OnKeyboardStatusChanged(KeyboardStatus::Done);
    else if (vb::Input::GetKeyDown(vb::KeyCode::Escape))
        OnKeyboardStatusChanged(KeyboardStatus::Canceled);
    else
        OnKeyboardStatusChanged(KeyboardStatus::LostFocus);
    // After Done, SendMessage has already lowered the keyboard and this is skipped; after a cancel
    // or a lost focus the flag is still up and it is lowered here.
    if (_keyboardRaised) OnDeselectInputField();
}

// Only Done has an effect here; the other states are dealt with by the caller's check of
// _keyboardRaised.
void ChatInputArea::OnKeyboardStatusChanged(KeyboardStatus status) {
    if (status == KeyboardStatus::Done) SendMessage();
}

void ChatInputArea::OnInputFieldComplete() { SendMessage(); }

void ChatInputArea::OnDeselectInputField() { LowerKeyboard(); }

// LowerKeyboard leaves the typing line on, and this is where it goes away.
void ChatInputArea::LateUpdate() {
    // Hidden a frame end after typing stops, so that the back key pressed to stop typing still finds
    // the line's lower button and does not leave the chat as well.
    if (_typingLine && !_keyboardRaised && _typingLine->activeSelf()) _typingLine->SetActive(false);
}

// LateUpdate does not run on a disabled component, so the typing line is hidden here directly.
void ChatInputArea::OnDisable() {
    if (_keyboardRaised) LowerKeyboard();
    if (_typingLine) _typingLine->SetActive(false);
    if (_emotesSelectPanel && _emotesSelectPanel->IsShown()) _emotesSelectPanel->Hide();
}

}  // namespace Pellow
