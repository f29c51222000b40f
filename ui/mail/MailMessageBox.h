#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "foundation/titledata/PTDMailMessage.h"

namespace vb {
class GameObject;
class Image;
class Text;
}  // namespace vb

namespace Pellow {

class ProfileService;
class RewardBox;

// One message of the mail list: title, text, when it was sent, its gifts, and whether it was read.
// Pressing it opens the message in the viewer.
class MailMessageBox : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    void Init(const PTDMailMessage& message);
    // The read badge, the background and the claimed look of the gifts, as the player's records say.
    void Refresh();
    void OnOpenPressed();

    const std::optional<PTDMailMessage>& Message() const { return _pddMailMessage; }
    std::vector<RewardBox*> RewardBoxes() const;
    vb::Text* TitleText() const { return _titleText.get(); }
    vb::Text* MessageText() const { return _messageText.get(); }
    vb::Text* TimeSentText() const { return _timeSentText.get(); }
    vb::GameObject* NewBadge() const { return _newBadge.get(); }
    vb::Image* Background() const { return _bgImage.get(); }
    vb::Color ColorRead() const { return _colorRead; }
    vb::Color ColorUnread() const { return _colorUnread; }

private:
    vb::Color _colorUnread = vb::Color(0.17f, 0.23f, 0.42f, 1.0f);
    vb::Color _colorRead = vb::Color(0.11f, 0.15f, 0.27f, 1.0f);
    std::vector<vb::Ref<RewardBox>> _rewardBoxes;
    vb::Ref<vb::Text> _titleText;
    vb::Ref<vb::Text> _messageText;
    vb::Ref<vb::Text> _timeSentText;
    vb::Ref<vb::GameObject> _newBadge;
    vb::Ref<vb::Image> _bgImage;
    std::optional<PTDMailMessage> _pddMailMessage;
    vb::Ref<ProfileService> _profileService;
};

}  // namespace Pellow
