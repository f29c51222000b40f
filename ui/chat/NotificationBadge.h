#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "online/social/SeenService.h"

namespace Pellow {

// A red number badge: the seen service's count of its kind, or one channel's unseen messages; hidden
// at 0. Redraws whenever the counts change while it is enabled.
class NotificationBadge : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateSeenType(SeenType type);
    void SetChannelID(const std::string& channelID);
    void Refresh();
    SeenType Type() const { return _seenType; }
    void SetParts(vb::GameObject* container, vb::Text* count) { _container = container, _countText = count; }
    vb::GameObject* Container() const { return _container.get(); }
    vb::Text* CountText() const { return _countText.get(); }

private:
    void Display(int count);

    SeenType _seenType = SeenType::None;
    vb::Ref<vb::GameObject> _container;
    vb::Ref<vb::Text> _countText;
    std::string _channelID;  // looked up again each time: channels go with refreshes
    vb::Ref<SeenService> _seenService;
    int _subscription = 0;
};

}  // namespace Pellow
