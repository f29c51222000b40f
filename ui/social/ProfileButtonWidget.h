#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Button;
class Text;
}  // namespace vb

namespace Pellow {

class AvatarDisplay;
class OnlineStatusUI;
class PellowProfile;
class ProfileBarWidgetArea;

// A player in a list (a friend, an invite, the local player's own row): name, presence and an action
// area that follows the relation.
class ProfileButtonWidget : public vb::Component {
public:
    enum class Mode { OwnProfile = 0, NonFriend = 1, Invite = 2, Message = 3, ClaimReward = 4 };
    // A press squeezes the row a little and lets it spring back.
    static constexpr float cPressPunch = -0.025f;
    static constexpr float cPressPunchSeconds = 0.3f;
    static constexpr int cPressPunchVibrato = 3;
    static constexpr float cPressPunchElasticity = 1.0f;
    using OpenChat = std::function<void(std::shared_ptr<PellowProfile>)>;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Init(std::shared_ptr<PellowProfile> profile, OpenChat onOpenChatCallback);
    void Refresh();
    void OnPressed();
    void OnChatPressed();
    void OnProfilePressed();

    // The mode the relation gives.
    static Mode ModeOf(const PellowProfile& profile);
    Mode CurrentMode() const { return _mode; }
    const std::shared_ptr<PellowProfile>& Profile() const { return _pellowProfile; }
    ProfileBarWidgetArea* InteractionArea() const { return _interactionArea.get(); }
    vb::Text* DisplayName() const { return _displayName.get(); }
    OnlineStatusUI* OnlineStatus() const { return _onlineStatus.get(); }
    ::Pellow::AvatarDisplay* AvatarDisplay() const { return _avatarDisplay.get(); }

private:
    void Subscribe();
    void Unsubscribe();

    vb::Ref<ProfileBarWidgetArea> _interactionArea;
    vb::Ref<vb::Text> _displayName;
    vb::Ref<OnlineStatusUI> _onlineStatus;
    vb::Ref<::Pellow::AvatarDisplay> _avatarDisplay;
    vb::Ref<vb::Button> _button;
    vb::Ref<vb::Button> _profileButton;
    std::shared_ptr<PellowProfile> _pellowProfile;
    OpenChat _onOpenChatCallback;
    Mode _mode = Mode::NonFriend;
    bool _isOwnProfile = false;
    bool _initiated = false;
    int _subscription = 0;
};

}  // namespace Pellow
