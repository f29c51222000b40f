#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/titledata/PTDMailMessage.h"
#include "ui/Popup.h"

namespace vb {
class Button;
class GameObject;
class RawImage;
class RectTransform;
class Text;
class Texture2D;
}  // namespace vb

namespace Pellow {

class RewardBox;

// The mail viewer: a message with its banner (fetched from the message's address) and its gifts.
// Showing a message marks it read; the claim button claims the gifts through the backend and then
// credits them one after another with rising notes.
class ViewMailPopup : public Popup {
public:
    static constexpr float cPitchSemitoneIncrease = 0.0594f;
    static constexpr float cClaimStepSeconds = 0.25f;
    static constexpr float cBannerFadeSeconds = 0.25f;
    static constexpr float cBannerMinHeight = 150.0f;
    static constexpr float cBannerMaxHeight = 400.0f;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    void Show(const PTDMailMessage& message, std::function<void()> onClose);
    void OnClaimGiftPressed();
    void OnClosePressed();
    void GetBannerImage(const std::string& url);
    // Fetches the picture at the address (10 s at most) and hands it over; a failed download hands
    // over nothing and is logged.
    vb::Routine GetAvatarFromURL(std::string url, std::function<void(std::shared_ptr<vb::Texture2D>)> observer);
    vb::Routine ClaimRewardsRoutine();
    void PlaySFX();

    const std::optional<PTDMailMessage>& Message() const { return _pddMailMessage; }
    float Pitch() const { return _pitch; }
    std::vector<RewardBox*> RewardBoxes() const;
    vb::GameObject* GiftsArea() const { return _giftsArea.get(); }
    vb::GameObject* BannerArea() const { return _bannerArea.get(); }
    vb::RawImage* BannerImage() const { return _bannerImage.get(); }
    vb::RectTransform* BannerMask() const { return _bannerMask.get(); }
    vb::Button* ClaimButton() const { return _claimButton.get(); }
    vb::Text* TitleText() const { return _titleText.get(); }
    vb::Text* MessageText() const { return _messageText.get(); }
    // How long a banner may take to arrive (10 s unless set).
    void SetBannerTimeout(float seconds) { _bannerTimeoutSeconds = seconds; }
    // Whether the claim's crediting is still going on.
    bool Claiming() const { return _claiming; }
    // A claim request is out and its reply not in.
    bool ClaimRequestOut() const { return _claimRequestOut; }

private:
    void OnBannerTexture(std::shared_ptr<vb::Texture2D> texture);

    vb::Ref<vb::GameObject> _giftsArea;
    std::vector<vb::Ref<RewardBox>> _rewardBoxes;
    vb::Ref<vb::Text> _titleText;
    vb::Ref<vb::Text> _messageText;
    vb::Ref<vb::Text> _timeSentText;
    vb::Ref<vb::GameObject> _bannerArea;
    vb::Ref<vb::RawImage> _bannerImage;
    vb::Ref<vb::RectTransform> _bannerMask;
    vb::Ref<vb::Button> _claimButton;
    vb::Ref<vb::Button> _closeButton;
    std::optional<PTDMailMessage> _pddMailMessage;
    std::function<void()> _onClose;
    float _pitch = 1.0f;
    float _bannerTimeoutSeconds = 10.0f;
    // Counts banner requests, so that a late picture of an earlier message is not shown on this one.
    int _bannerRequest = 0;
    bool _claiming = false;
    bool _claimRequestOut = false;
};

}  // namespace Pellow
