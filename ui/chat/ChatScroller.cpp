/*
 * Loads a channel's history into rows, appends live messages to them and keeps the list's place
 * and its lift above the keyboard. Show starts a request; its reply filters and measures the rows,
 * hands their heights to the list through Reload, subscribes to live messages and fades the
 * overlay. A live message only adds a row and sets a flag, which LateUpdate turns into one reload.
 * Init must run first, as it gives the list the function that binds cells to rows. OnDisable ends
 * the subscription, and the next successful Show renews it.
 */
#include "ui/chat/ChatScroller.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "online/messaging/MessageHandler.h"
#include "online/messaging/MessagingService.h"
#include "ui/UIService.h"
#include "ui/chat/ChatRows.h"
#include "ui/widgets/CanvasPositioningExtensions.h"
#include "ui/widgets/UITweens.h"

namespace Pellow {

VB_COMPONENT(ChatScroller);

using ServiceLocator::Service;

void ChatScroller::Serialize(vb::FieldIO& io) {
    io("_list", _list);
    io("_scroll", _scroll);
    io("_loadingOverlay", _loadingOverlay);
    io("_measure", _measure);
    io("_loadFailed", _loadFailed);
    io("_retry", _retry);
    io("_bottomPadding", _bottomPadding);
}

void ChatScroller::Awake() {
    if (!_retry) return;
    vb::Ref<ChatScroller> self(this);
    _retry->onClick.AddListener([self] {
        if (self) self->Show(self->_channelID);
    });
}

void ChatScroller::Start() {
    // Init calls this directly, so it can run twice. A second reading could take a lifted position
    // for the resting one that the keyboard code returns to.
    if (_started) return;
    _started = true;
    if (auto* rect = GetComponent<vb::RectTransform>()) _initialPosition = rect->anchoredPosition();
}

void ChatScroller::Init() {
    Start();
    if (!_list) return;
    _list->SetBindCell([this](vb::GameObject* cell, int index) {
        // Show empties the rows before the list receives new heights, so a cell can still ask for
        // an index that no longer exists.
        if (index < 0 || index >= static_cast<int>(_rows.size())) return;
        if (auto* view = cell->GetComponent<ChatCellView>()) view->SetData(_rows[static_cast<size_t>(index)]);
    });
}

vb::GameObject* ChatScroller::LoadingOverlay() const { return _loadingOverlay ? _loadingOverlay->gameObject() : nullptr; }

void ChatScroller::Show(const std::string& channelID) {
    // Returns before any state changes, so the conversation already shown stays as it is.
    if (channelID.empty()) {
        vb::Log::Error("NUll or empty channel ID passed into ChatScroller");
        return;
    }
    // Stored before the channel is looked up, so the retry button asks for the same channel even
    // when that lookup fails.
    _channelID = channelID;
    _rows.clear();
    _reloadPending = false;
    // Tells requests apart even for the same channel. If one Show takes serial 1 and a retry takes
    // 2, the first reply finds 2 in _showSerial and is dropped.
    int serial = ++_showSerial;
    if (_loadFailed) _loadFailed->SetActive(false);
    if (_loadingOverlay) {
        // A fade left from the previous Show would go on lowering the alpha and then hide the
        // overlay while this history loads.
        vb::Tween::Kill(cFadeId);
        _loadingOverlay->gameObject()->SetActive(true);
        _loadingOverlay->SetAlpha(1.0f);
    }
    auto* messaging = Service<MessagingService>::Get();
    Channel* channel = messaging ? messaging->FindChannel(channelID) : nullptr;
    if (!channel) {
        vb::Log::Error("The channel '" + channelID + "' could not be located");
        ShowLoadFailed();
        return;
    }
    vb::Ref<ChatScroller> self(this);
    channel->GetHistoryFromServer(
        [self, serial, channelID] {
            if (!self || self->_showSerial != serial) return;  // another Show replaced this one
            auto* messaging = Service<MessagingService>::Get();
            // Looked up again by ID, so the callback does not carry a channel pointer across the
            // wait.
            Channel* loaded = messaging ? messaging->FindChannel(channelID) : nullptr;
            if (!loaded) return self->ShowLoadFailed();
            for (auto& item : loaded->History()) {
                auto row = std::make_shared<ChatCellViewData>(ChatCellViewData::FromHistory(item));
                if (!row->CanDisplay || !messaging->SenderMatchesPublisher(loaded, row->MessageType, row->Sender(), item.Publisher))
                    continue;
                // Only text is measured; other rows keep the height their data came with.
                if (row->MessageType == MessageType::ChatTextMessage) row->CellHeight = self->CalculateTextMessageHeight(row->Message);
                self->_rows.push_back(row);
            }
            self->Reload(1.0f);
            self->Listen();
            vb::StartRoutine(self.get(), self->FadeOverlay());
        },
        [self, serial] {
            if (self && self->_showSerial == serial) self->ShowLoadFailed();
        });
}

void ChatScroller::ShowLoadFailed() {
    // The overlay goes and the player can try again, rather than a list covered for good.
    if (_loadingOverlay) _loadingOverlay->gameObject()->SetActive(false);
    if (_loadFailed) _loadFailed->SetActive(true);
}

void ChatScroller::Listen() {
    auto* messaging = Service<MessagingService>::Get();
    auto* handler = messaging ? messaging->MessageHandler() : nullptr;
    if (!handler) return;
    // Show can succeed again while a subscription is live. Without dropping the old one, each
    // message would be added twice.
    if (_listening) handler->OnReceivedChatMessage.Unsubscribe(_subscription);
    _subscription = handler->OnReceivedChatMessage.Subscribe(this, [this](const vb::hosted::MessagingEvent& e) { OnRecivedMessage(e); });
    _listening = true;
}

vb::Routine ChatScroller::FadeOverlay() {
    if (!_loadingOverlay) co_return;
    _loadingOverlay->gameObject()->SetActive(true);
    // The wait lets LateUpdate apply the list position again while the overlay still covers the
    // rows.
    co_await vb::WaitFrames(2);
    vb::Ref<vb::CanvasGroup> overlay = _loadingOverlay;
    UITweens::Fade(overlay.get(), 0.0f, 0.2f)->SetId(cFadeId).OnComplete([overlay] {
        if (overlay) overlay->gameObject()->SetActive(false);
    });
}

void ChatScroller::OnRecivedMessage(const vb::hosted::MessagingEvent& message) {
    if (message.Channel != _channelID) return;
    auto row = std::make_shared<ChatCellViewData>(ChatCellViewData::FromEvent(message));
    if (!row->CanDisplay) return;
    if (row->MessageType == MessageType::ChatTextMessage) row->CellHeight = CalculateTextMessageHeight(row->Message);
    _rows.push_back(row);
    // Many messages in one frame make one reload, at the end of the frame.
    _reloadPending = true;
}

void ChatScroller::Reload(float listPosition) {
    if (!_list) return;
    std::vector<float> heights;
    heights.reserve(_rows.size());
    for (auto& row : _rows) heights.push_back(row->CellHeight);
    _list->SetItemHeights(std::move(heights));
    SetListPosition(listPosition);
}

// The scroll rect counts from the bottom and the list position from the top: a normalized position
// of 0.25 is a list position of 0.75. Without a scroll rect the list counts as being at the newest
// row.
float ChatScroller::ListPosition() const { return _scroll ? 1.0f - _scroll->verticalNormalizedPosition() : 1.0f; }

void ChatScroller::SetListPosition(float position) {
    if (!_scroll) return;
    _scroll->StopMovement();
    auto* content = _scroll->content();
    auto* viewport = _scroll->viewport();
    if (content && viewport && content->rect().height <= viewport->rect().height) {
        // Rows that all fit stay at the top.
        content->SetAnchoredPosition({content->anchoredPosition().x, 0});
    } else {
        _scroll->SetVerticalNormalizedPosition(1.0f - std::clamp(position, 0.0f, 1.0f));
    }
    // Kept so that LateUpdate applies the same position once more; a negative value means nothing
    // is pending.
    _pendingListPosition = position;
    if (_list) _list->Refresh(false);
}

void ChatScroller::LateUpdate() {
    if (_reloadPending) {
        _reloadPending = false;
        // The position is read before the heights change. A reader at the newest row, 1, goes to 1
        // again and sees the added row, while one further up keeps the same relative place.
        Reload(ListPosition());
    }
    if (_pendingListPosition < 0) return;
    float position = _pendingListPosition;
    SetListPosition(position);
    // Cleared after the call, because SetListPosition stores the position as pending again;
    // clearing it earlier would repeat this every frame and fight the player's scrolling.
    _pendingListPosition = -1;
}

float ChatScroller::CalculateTextMessageHeight(const std::string& message) const {
    // An empty box has no lines, so no height of its own.
    if (!_measure || message.empty()) return 100.0f;
    // One wrapped layout at the bubble's width, in the measuring box's size and spacing; peer text
    // is plain.
    float size = static_cast<float>(_measure->fontSize());
    // Markup parsing is off, as it is in the bubble's text, so tags typed by a peer are measured
    // as the characters they show. A layout 40 high gives a row of 140.
    float height = vb::TextLayout::Layout(vb::TextLayout::Parse(message, size, false), cMeasureWidth, _measure->lineSpacing(),
                                          vb::Text::MeasureFont())
                       .height;
    return std::max(100.0f, height + 100.0f);
}

// The result is the whole lift from the resting place, not an addition to the present one, which
// is why o is taken back out of b and c. With k 300, b 100, o 0, c 120 and p 10, need is 205 and
// limit 215, so the list rises 205. Already up by 50, b is 150 and c 170, and the answer is again
// 205. Rows that start high enough, such as c 400, make need negative and give 0.
float ChatScroller::KeyboardLift(float k, float b, float o, float c, float p) {
    if (k <= 0) return 0;
    float limit = std::max(0.0f, k - b + o - p + 25.0f);
    float need = k - (c - o) + 25.0f;
    return need < 0 ? 0.0f : std::min(need, limit);
}

float ChatScroller::CanvasHeightOf(const vb::Vector3& world) const {
    auto* ui = Service<UIService>::Get();
    auto* game = Service<GameController>::Get();
    vb::Canvas* canvas = ui ? ui->Canvas() : nullptr;
    vb::RectTransform* canvasRect = ui ? ui->CanvasRectTransform() : nullptr;
    float half = canvasRect ? canvasRect->rect().height * 0.5f : 0.0f;
    // Interface objects are placed in the pixels of what their canvas is drawn into: the screen, or
    // the interface camera's part of it. So a corner becomes a viewport point through that rectangle,
    // not through the camera's projection, which is for objects of the world.
    const vb::Camera* camera = game ? game->GUICamera() : nullptr;
    vb::Rect pixels = camera ? camera->pixelRect()
                             : vb::Rect {0, 0, static_cast<float>(vb::Screen::width()), static_cast<float>(vb::Screen::height())};
    // Avoids dividing by an empty rectangle and answers with the canvas's middle.
    if (pixels.width <= 0 || pixels.height <= 0) return half;
    vb::Vector3 viewport {(world.x - pixels.x) / pixels.width, (world.y - pixels.y) / pixels.height, 0};
    // The canvas position counts from the centre, so half the height moves zero to the bottom
    // edge. On a canvas 800 high, a point a quarter of the way up is at -200 and comes out as 200.
    return CanvasPositioningExtensions::ViewportToCanvasPosition(canvas, viewport).y + half;
}

void ChatScroller::AdjustChatPositionForKeyboard(float k) {
    auto* rect = GetComponent<vb::RectTransform>();
    if (!rect) return;
    float lift = 0;
    if (k > 0) {
        float b = CanvasHeightOf(rect->GetWorldCorners()[0]);
        // Measured from where the list is now, even halfway through a tween, so it agrees with the
        // corners read around it.
        float o = rect->anchoredPosition().y - _initialPosition.y;
        vb::RectTransform* rows = _scroll && _scroll->viewport() ? _scroll->viewport() : rect;
        float c = CanvasHeightOf(rows->GetWorldCorners()[0]);
        lift = KeyboardLift(k, b, o, c, _bottomPadding);
        if (_scroll) _scroll->SetVerticalNormalizedPosition(0.0f);
    }
    // An earlier lift still running on this rect would pull against the new one.
    vb::Tween::Kill(rect);
    UITweens::AnchorPos(rect, {0, _initialPosition.y + lift}, cLiftSeconds)->SetEase(vb::Ease::OutQuad);
}

void ChatScroller::LowerKeyboard() {
    if (auto* rect = GetComponent<vb::RectTransform>()) {
        vb::Tween::Kill(rect);
        UITweens::AnchorPos(rect, _initialPosition, cLiftSeconds)->SetEase(vb::Ease::OutQuad);
    }
    _keyboardRaised = false;
}

void ChatScroller::JumpToBottomOfScroller() { SetListPosition(1.0f); }

// The margin counts a list resting just short of the end as at the bottom: 0.96 passes, 0.95 does
// not.
bool ChatScroller::ChatScrollAtBottom() const { return ListPosition() > 0.95f; }

void ChatScroller::OnDisable() {
    if (_listening) {
        if (auto* messaging = Service<MessagingService>::Get())
            if (auto* handler = messaging->MessageHandler()) handler->OnReceivedChatMessage.Unsubscribe(_subscription);
        // Cleared even when the service or handler is already gone, so the next Listen does not
        // try to drop an old subscription.
        _listening = false;
    }
    LowerKeyboard();
    vb::Tween::Kill(cFadeId);
}

}  // namespace Pellow
