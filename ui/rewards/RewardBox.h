#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/titledata/TitleDataReward.h"

namespace vb {
class ParticleSystem;
class Text;
}  // namespace vb

namespace Pellow {

class CatalogBaseConfig;
class CatalogItemConfig;
class EconomyService;

// One reward on screen: its icon, its amount and a short title, in one of three looks, greyed once
// claimed. The pinata and mail screens build their reward rows from it.
class RewardBox : public vb::Component {
public:
    enum class Mode { Simple = 0, Detailed = 1, Hidden = 2 };
    static constexpr float cClaimedAlpha = 0.35f;
    static constexpr float cPunch = -0.25f;
    static constexpr float cPunchDuration = 0.25f;

    void Serialize(vb::FieldIO& io) override;
    // The texts of a box built in code (a prefab sets them as fields); effects are optional.
    void SetParts(vb::Text* icon, vb::Text* quantity, vb::Text* title, vb::ParticleSystem* claimVFX = nullptr,
                  vb::ParticleSystem* appearVFX = nullptr);

    // Shows the reward in the mode given; Hidden shows nothing but the frame. An item the catalogue
    // does not know hides the box (logged).
    void Init(const TitleDataReward& reward, bool claimed, Mode mode);
    // A currency reward is credited, flying from the box (items were granted by whatever produced
    // them); then the claimed look, the claim effect and a punch of the box.
    // Only the first call after Init pays; later ones do nothing.
    void Claim();
    // The reward was paid with what produced it (stored before the box showed): Claim then only plays
    // it on the wallet's counter. Init clears it.
    void MarkPaid() { _paid = true; }
    bool claimed() const { return _claimed; }
    void PlayAppearVFX();
    void SetDetails(CatalogBaseConfig* baseConfig);
    void SetSpecificsInventoryItem(CatalogItemConfig* itemConfig);
    void SetVisualsClaimed();

    const TitleDataReward& reward() const { return _ttdReward; }
    Mode mode() const { return _mode; }
    // False once an unknown item hid the box: claiming it grants nothing.
    bool shown() const { return _shown; }
    vb::Text* icon() const { return _icon.get(); }
    vb::Text* quantityText() const { return _quantityText.get(); }
    vb::Text* titleText() const { return _titleText.get(); }

private:
    void SetShown(vb::Component* part, bool shown);

    vb::Ref<vb::Text> _icon;
    vb::Ref<vb::Text> _quantityText;
    vb::Ref<vb::Text> _titleText;
    vb::Ref<vb::ParticleSystem> _claimVFX;
    vb::Ref<vb::ParticleSystem> _appearVFX;
    EconomyService* _economyService = nullptr;
    TitleDataReward _ttdReward;
    CatalogBaseConfig* _baseConfig = nullptr;
    Mode _mode = Mode::Simple;
    bool _shown = true;
    bool _claimed = false;
    bool _paid = false;
};

}  // namespace Pellow
