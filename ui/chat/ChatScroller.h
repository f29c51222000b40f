#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "hosted/MessagingClient.h"
#include "ui/chat/ChatCellViewData.h"

namespace vb {
class Button;
class CanvasGroup;
class GameObject;
class RecycledList;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
}  // namespace vb

namespace Pellow {

class ChatCellView;

// One channel's conversation: its history when shown, then each live message, newest at the bottom,
// on recycled rows of measured heights. Lifts itself above the keyboard or the emote panel.
class ChatScroller : public vb::Component {
public:
    static constexpr float cMeasureWidth = 474.0f;
    static constexpr float cLiftSeconds = 0.25f;
    static constexpr const char* cFadeId = "ChatFade";

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Init();
    void Show(const std::string& channelID);
    void OnRecivedMessage(const vb::hosted::MessagingEvent& message);
    // The text's height at a width of 474 plus 100; at least 100.
    float CalculateTextMessageHeight(const std::string& message) const;
    // k: the height to clear from the canvas bottom, in canvas units.
    void AdjustChatPositionForKeyboard(float keyboardHeight);
    void LowerKeyboard();
    void JumpToBottomOfScroller();
    bool ChatScrollAtBottom() const;
    // 0 at the oldest row, 1 at the newest.
    float ListPosition() const;
    void SetListPosition(float position);

    // How far the list rises: k the height to clear, b the list's bottom, o how far it is already up,
    // c the bottom of its rows' container (all from the canvas bottom), p its bottom padding.
    static float KeyboardLift(float k, float b, float o, float c, float p);

    const std::vector<std::shared_ptr<ChatCellViewData>>& Rows() const { return _rows; }
    const std::string& ChannelID() const { return _channelID; }
    bool Listening() const { return _listening; }
    vb::GameObject* LoadingOverlay() const;
    vb::GameObject* LoadFailedArea() const { return _loadFailed.get(); }
    vb::Button* RetryButton() const { return _retry.get(); }
    vb::RecycledList* List() const { return _list.get(); }
    // Height of a world point over the interface canvas's bottom edge, in canvas units.
    float CanvasHeightOf(const vb::Vector3& world) const;

private:
    void Reload(float listPosition);
    void Listen();
    void ShowLoadFailed();
    vb::Routine FadeOverlay();

    vb::Ref<vb::RecycledList> _list;
    vb::Ref<vb::ScrollRect> _scroll;
    vb::Ref<vb::CanvasGroup> _loadingOverlay;
    vb::Ref<vb::Text> _measure;
    vb::Ref<vb::GameObject> _loadFailed;
    vb::Ref<vb::Button> _retry;
    std::vector<std::shared_ptr<ChatCellViewData>> _rows;
    vb::Vector2 _initialPosition;
    bool _started = false;
    bool _keyboardRaised = false;
    float _bottomPadding = 0;
    std::string _channelID;
    bool _listening = false;
    int _subscription = 0;
    int _showSerial = 0;
    float _pendingListPosition = -1;
    bool _reloadPending = false;  // applied again once the layout has sized the view
};

}  // namespace Pellow
