#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Button;
class GameObject;
}  // namespace vb

namespace Pellow {

class PellowProfile;

// The options of another player's profile: report, block, and for a friend remove.
class ProfileDropdownOptions : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    // `buttonObject`: the options button, hidden on the player's own profile.
    void Init(std::shared_ptr<PellowProfile> profile, vb::GameObject* buttonObject);
    void ReportButton();
    void BlockButton();
    void RemoveFriendButton();

    vb::GameObject* RemoveFriendObject() const;
    vb::GameObject* ReportObject() const;
    vb::GameObject* BlockObject() const;

private:
    vb::Ref<vb::Button> _removeFriendButton;
    vb::Ref<vb::Button> _reportPlayerButton;
    vb::Ref<vb::Button> _blockPlayerButton;
    std::shared_ptr<PellowProfile> _pellowProfile;
};

}  // namespace Pellow
