#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "ui/widgets/Notification.h"

namespace Pellow {

// The online/offline toast: slides in sideways, red with the offline icon or green with the online one.
class NetworkNotification : public Notification {
public:
    static constexpr float cHiddenX = 200.0f;

    void Serialize(vb::FieldIO& io) override;
    // 0: connected; anything else: disconnected.
    void ShowConnection(int connectionType);
    void Show(float xDistance) override;
    void Hide() override;
    void SetParts(vb::Image* icon, vb::Image* background) { _iconImage = icon, _backgroundImage = background; }
    void SetSprites(const vb::Sprite& offline, const vb::Sprite& online) { _offlineSprite = offline, _onlineSprite = online; }

private:
    vb::Sprite _offlineSprite, _onlineSprite;
    vb::Ref<vb::Image> _iconImage, _backgroundImage;
};

}  // namespace Pellow
