#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace vb {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace vb

namespace Pellow {

class DailyRewardsViewModel;
struct PlayerDataDailyReward;

// One day of the daily-rewards popup: the reward's icon and amount, the "claim" look while the day is
// claimable, the "claimed" look once claimed, and the path to the next day's tile.
class DailyRewardTile : public vb::Component {
public:
    static constexpr float cPunchSeconds = 0.4f;
    static constexpr float cFadeSeconds = 0.1f;
    static constexpr const char* cTweenId = "rewardtile";

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void CheckData(std::vector<std::string>& problems) const override;

    // Shows the day's reward, neither claimable nor claimed.
    void Init(DailyRewardsViewModel* viewModel, PlayerDataDailyReward* reward, int day);
    // The tile's button: claims a claimable day, otherwise wiggles the popup's hourglass.
    void OnClick();
    void ClaimReward();
    void WiggleHourGlass();
    // A day of the streak: claimed days lock, the others become claimable.
    void SetLockState();
    void UnlockTile();
    void LockTile();
    // The answer to a day that is not currency: only a granted day takes the claimed look.
    void OnClaimedReward(bool success);
    void GoToNextRewardPath();
    void ResetRewardPath();

    bool CanClaimReward() const { return _canClaimReward; }
    int Day() const { return _day; }
    PlayerDataDailyReward* Reward() const { return _reward; }
    vb::Text* ClaimRewardText() const { return _claimRewardText.get(); }
    vb::Text* RewardValueText() const { return _rewardValueText.get(); }
    vb::Text* RewardImage() const { return _rewardImage.get(); }
    vb::Image* ClaimableBackground() const { return _claimableBackgroundImage.get(); }
    vb::CanvasGroup* RewardClaimedGroup() const { return _rewardClaimedGroup.get(); }
    vb::Image* NextRewardPath() const { return _nextRewardPath.get(); }
    vb::Button* Button() const { return _button.get(); }
    const vb::Color& CompletePathColour() const { return _completePathColour; }
    const vb::Color& DefaultPathColour() const { return _defaultPathColour; }

    // The icon font's picture for a reward's icon name ("icon_coin" draws "coin"); a gift when the
    // font has none.
    static std::string IconGlyphName(const std::string& iconName);

private:
    void Punch(bool withId);
    void ShowClaimedLook();

    vb::Ref<vb::Text> _rewardImage;  // an icon-font picture
    vb::Ref<vb::Image> _claimableBackgroundImage;
    vb::Ref<vb::Text> _claimRewardText;
    vb::Ref<vb::Text> _rewardValueText;
    vb::Ref<vb::CanvasGroup> _rewardClaimedGroup;
    vb::Ref<vb::Image> _nextRewardPath;
    vb::Ref<vb::Button> _button;
    vb::Color _completePathColour = vb::Color::white();
    vb::Color _defaultPathColour = vb::Color::white();

    bool _canClaimReward = false;
    vb::Vector3 _defaultScale = vb::Vector3::one();
    DailyRewardsViewModel* _rewardsViewmodel = nullptr;
    PlayerDataDailyReward* _reward = nullptr;
    int _day = -1;
};

}  // namespace Pellow
