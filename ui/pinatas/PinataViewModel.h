#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "foundation/inventory/InventoryItem.h"
#include "foundation/titledata/TitleDataReward.h"
#include "ui/Popup.h"

namespace vb {
class Button;
class GameObject;
class RawImage;
class RectTransform;
class Texture;
}  // namespace vb

namespace Pellow {

class CatalogContainerConfig;
class PinataEnvironment;
class RewardBox;

// The pinata screen: the off-screen pinata's picture, which the player taps to hit it until it bursts;
// the rewards then fly into their boxes, and the claim button collects them one after another (the
// rewards past the boxes are credited after them, at the same pace).
class PinataViewModel : public Popup {
public:
    static constexpr float cPitchSemitoneIncrease = 0.0594f;
    static constexpr float cClaimStepSeconds = 0.1f;
    static constexpr float cClaimButtonDelaySeconds = 1.5f;
    static constexpr float cPopOutSeconds = 0.4f;
    static constexpr float cPopDelayPerIndexSeconds = 0.1f;
    static constexpr float cJumpSeconds = 0.5f;
    static constexpr float cCreateHeight = 4.0f;
    // The boxes' flight, as fractions of the screen's height.
    static constexpr float cPopSpread = 0.06f;
    static constexpr float cJumpHeight = 0.05f;

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Awake() override;

    // The one-time set-up (the first Show runs it).
    void Init();
    // Pays the container's currency at once (the claim then plays it) and shows the pinata.
    void Show(CatalogContainerConfig* containerConfig, const std::vector<InventoryItem>& rewards);
    void Hide() override;
    // A press on the picture, at a screen point (pixels, y up).
    void OnRenderTextureTouch(const vb::Vector2& screenPoint);
    void OnClaimRewards();
    void SwitchRenderTexture(std::shared_ptr<vb::Texture> texture);

    const std::vector<TitleDataReward>& TitleDataRewards() const { return _titleDataRewards; }
    const std::vector<vb::Ref<RewardBox>>& RewardBoxes() const { return _rewardBoxes; }
    vb::RawImage* PinataRenderImage() const { return _pinataRenderImage.get(); }
    vb::GameObject* HandImage() const { return _handImage.get(); }
    vb::GameObject* HitVFX() const { return _hitVFX.get(); }
    vb::Button* ClaimButton() const { return _claimButton.get(); }
    vb::Button* CloseButton() const { return _closeButton.get(); }
    PinataEnvironment* Environment() const { return _pinataEnvironment.get(); }
    // Pitch of the next claim sound.
    float Pitch() const { return _pitch; }

private:
    void PopReward(int index);
    vb::Routine UnlockClaimButton();
    vb::Routine ClaimRewardsRoutine();
    vb::Routine PlayHitVFX(vb::Vector2 screenPoint);
    void PlaySFX();
    void SetClaimButtonOn(bool on);
    // Where a world (screen) point lies for a box placed at the middle of this screen.
    vb::Vector2 CentredPosition(vb::Vector3 worldPoint) const;
    vb::Vector3 WorldCentre(vb::Component* c) const;

    vb::Ref<vb::RawImage> _pinataRenderImage;
    vb::Ref<vb::GameObject> _handImage;
    vb::Ref<vb::Button> _closeButton;
    vb::Ref<vb::Button> _claimButton;
    vb::Ref<vb::GameObject> _claimButtonShine;
    vb::Ref<vb::GameObject> _hitVFX;
    std::vector<vb::Ref<RewardBox>> _rewardBoxes;
    vb::Ref<RewardBox> _rewardBoxTemplate;
    vb::Ref<vb::RectTransform> _renderTextureRect;
    vb::Ref<PinataEnvironment> _pinataEnvironment;
    std::vector<TitleDataReward> _titleDataRewards;
    bool _initiated = false;
    float _pitch = 1.0f;
    vb::RoutineHandle _claimRoutine;
};

}  // namespace Pellow
