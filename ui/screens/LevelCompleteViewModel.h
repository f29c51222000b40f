#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Sprite.h"
#include "ui/ViewModel.h"

namespace vb {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace vb

namespace Pellow {

class BonusObjective;
class Objective;
class ReviewPopupViewModel;
class ZoneProgressViewModel;

// The screen that ends a won attempt: the level's medals against the winning jump's flips, a bar that
// fills along them and pays each newly reached medal's coins as it passes, the bonus task, the flips
// the next level needs, and a continue button locked until the level's required medal is reached.
// From it the player continues, retries, skips a level not passed (rewarded advert) or triples the
// medals' coins (rewarded advert). The entrance's clip decides which of those buttons show.
class LevelCompleteViewModel : public ViewModel {
public:
    static inline LevelCompleteViewModel* Instance = nullptr;

    // The entrance variants and the buttons each shows.
    static constexpr const char* cClipPlain = "LevelComplete";
    static constexpr const char* cClipWithSkip = "LevelCompleteWithSkip";
    static constexpr const char* cClipTripleCoins = "LevelCompleteWithTripleCoins";
    static constexpr const char* cClipTripleCoinsB = "LevelCompleteWithTripleCoinsB";

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDestroy() override;

    void Show() override;
    void Hide() override;

    void OnContinuePressed();
    void OnSkipPressed();
    void OnTripleCoinsPressed();
    void OnRetryPressed();

    void SetFlipObjectiveStrings();
    void ResetStates();
    int GetMaxFlipAwardFromLevel() const;
    std::string GetNextLevelText() const;
    // The passed state: complete panel, continue unlocked, the clip by the triple-coins A/B value.
    void LevelComplete();
    // The seasonal logo: the first alternative while the maker's "halloween_event" is 1.
    void Set_Logo_Img();
    vb::Image* LogoImage() const { return LevelCompleteViewModel_img.get(); }

    bool RequiredLevelReached() const { return _requiredLevelReached; }
    const std::string& Clip() const { return _clip; }
    float FillWidth() const;
    float FillTarget() const { return _fillTarget; }
    float FullFillWidth() const { return _objectiveProgressFillAmount; }
    bool FillEnded() const { return _fillEnded; }
    bool Celebrated() const { return _celebrated; }
    Objective* Display(int medal) const;
    BonusObjective* BonusDisplay() const { return _bonusObjectiveDisplay.get(); }
    vb::RectTransform* AlmostPanel() const { return _almostCompletePanel.get(); }
    vb::RectTransform* CompletePanel() const { return _levelCompletePanel.get(); }
    vb::RectTransform* ContinueLock() const { return _continueLockIcon.get(); }
    vb::Text* RequiredNextLevelText() const { return _requiredNextLevelText.get(); }
    vb::Button* ContinueButton() const { return _continueButton.get(); }
    vb::Button* SkipButton() const { return _skipButton.get(); }
    vb::Button* TripleCoinsButton() const { return _tripleCoinsButton.get(); }
    vb::Button* RetryButton() const { return _retryButton.get(); }
    ReviewPopupViewModel* ReviewPopup() const;

private:
    // Covers the screen, asks for the rewarded advertisement and runs `onEarned` when it is earned.
    void AskForRewardedAd(const std::string& placement, std::function<void(LevelCompleteViewModel&)> onEarned);
    int Threshold(int medal) const;
    void PlayClip(const char* clip);
    void TintContinue(bool unlocked);
    void MedalCheck(float width);
    void EndStep();
    // The attempt's best flips to the stored settings, once per showing.
    void StoreBest();
    // The best flips and every medal this attempt newly earns, in one transaction, before the bar
    // moves: the fill then only shows what the save already holds, so a kill at any moment pays each
    // medal exactly once (all of them, or none and the replay pays them).
    void StorePayout();
    bool Busy() const;
    float AnchoredX(int medal) const;
    void SetFillWidth(vb::RectTransform* fill, float width);
    vb::Routine ObjectivesTickRoutine();
    vb::Routine KeyAnimation();
    vb::Routine WaitAndContinue();

    vb::Ref<ZoneProgressViewModel> _zoneProgress;
    std::vector<vb::Ref<Objective>> _objectiveDisplays;
    vb::Ref<BonusObjective> _bonusObjectiveDisplay;
    vb::Ref<vb::RectTransform> _objectiveProgressFillBarRect;
    vb::Ref<vb::RectTransform> _objectiveProgressNeededFillBarRect;
    vb::Ref<vb::Text> _requiredNextLevelText;
    vb::Ref<vb::RectTransform> _requiredNextLevelRect;
    vb::Ref<vb::RectTransform> _levelCompletePanel;
    vb::Ref<vb::RectTransform> _almostCompletePanel;
    vb::Ref<vb::RectTransform> _continueLockIcon;
    vb::Ref<vb::GameObject> _objectivesContainer;
    vb::Ref<vb::Image> _continueButtonImage;
    vb::Ref<vb::Button> _continueButton;
    vb::Ref<vb::Button> _skipButton;
    vb::Ref<vb::Button> _tripleCoinsButton;
    vb::Ref<vb::Button> _retryButton;
    vb::Ref<ReviewPopupViewModel> _reviewPopup;
    vb::Ref<vb::Image> LevelCompleteViewModel_img;
    std::vector<vb::Sprite> LevelCompleteViewModel_img_list;
    bool _useNeededForNextLevelFillBar = true;
    bool _moveMedalsToRelativePassPositionAlongBar = false;
    vb::Color _continueButtonUnlockedColour = vb::Color(0.2f, 0.75f, 0.3f, 1);
    vb::Color _continueButtonLockedColour = vb::Color(0.45f, 0.47f, 0.55f, 1);
    float _progressFillBarTime = 1.0f;
    float _clipSeconds = 1.0f;

    float _objectiveProgressFillAmount = 0;
    bool _requiredLevelReached = false;
    std::vector<vb::Vector2> _medalPositions;
    vb::Vector3 _lockScale = vb::Vector3::one();
    vb::Vector3 _requiredBoxScale = vb::Vector3::one();
    bool _hasInit = false;
    std::string _clip;
    float _fillTarget = 0;
    bool _fillEnded = false;
    bool _bestStored = false;
    // Coins stored for each medal by StorePayout, -1 where it pays nothing; the fill shows these.
    int _medalPaid[3] = {-1, -1, -1};
    bool _celebrated = false;
    // A press that leaves through a transition is under way: other presses wait for its outcome.
    bool _leaving = false;
};

}  // namespace Pellow
