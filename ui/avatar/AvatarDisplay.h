#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace vb {
class Button;
class GameObject;
class Image;
class RawImage;
class Text;
class Texture2D;
}  // namespace vb

namespace Pellow {

class AvatarService;
class FlagImage;
class PellowProfile;
class ProfileService;
class UIService;

// A player's avatar: the picture (a spinner until it is ready) on a background whose hue follows the
// player's master id, with the country's flag, the level and a mark for friends met through the social
// network. Pressing it opens the player's profile.
class AvatarDisplay : public vb::Component {
public:
    static constexpr float cSpinDegreesPerSecond = 270.0f;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Init(std::shared_ptr<PellowProfile> profile);
    // For a row that knows only the ids: the kept profile when there is one, else the picture and the
    // colour alone (the profile is fetched when the display is pressed).
    void InitForPlayer(const std::string& titlePlayerID, const std::string& masterPlayerID);
    void OnAvatarReady(std::shared_ptr<vb::Texture2D> texture);
    void OnAvatarUpdated(const std::string& titlePlayerID, const std::shared_ptr<vb::Texture2D>& texture);
    bool CheckProfileConnection();
    void OnPressed();

    // The hue in [0, 1) of a master id: seeded by its UTF-16 units at positions 0 and 7 (a missing
    // position counts 0), the same on every display and run.
    static float HueOf(const std::string& masterPlayerID);
    static vb::Color BackgroundOf(const std::string& masterPlayerID);

    // The parts (normally from the scene).
    void SetParts(vb::RawImage* picture, vb::Image* background, vb::GameObject* spinner, vb::GameObject* socialMark,
                  FlagImage* flag, vb::Text* level);
    bool AvatarReady() const { return _avatarReady; }
    const std::string& ShownPlayer() const { return _titlePlayerID; }
    vb::RawImage* Picture() const { return _playerAvatarImage.get(); }
    vb::Image* Background() const { return _avatarBG.get(); }
    vb::GameObject* Spinner() const { return _loadingSpinner.get(); }
    vb::GameObject* SocialMark() const { return _socialConnectImage.get(); }
    FlagImage* Flag() const { return _playerAvatarFlag.get(); }
    vb::Text* LevelText() const { return _levelText.get(); }

private:
    void Begin(const std::string& titlePlayerID, const std::string& masterPlayerID);
    void Subscribe();
    void Unsubscribe();
    vb::GameObject* LevelBadge() const;

    vb::Ref<vb::RawImage> _playerAvatarImage;
    vb::Ref<vb::Image> _avatarBG;
    vb::Ref<vb::GameObject> _loadingSpinner;
    vb::Ref<vb::GameObject> _socialConnectImage;
    vb::Ref<FlagImage> _playerAvatarFlag;
    vb::Ref<vb::Text> _levelText;
    vb::Ref<vb::Button> _button;
    std::shared_ptr<PellowProfile> _pellowProfile;
    vb::Ref<UIService> _uiManager;
    vb::Ref<AvatarService> _avatarService;
    vb::Ref<ProfileService> _profileService;
    bool _avatarReady = false;
    std::string _titlePlayerID, _masterPlayerID;
    int _subscription = 0;
    // Answers for an earlier player of a reused display are dropped.
    int _generation = 0;
};

}  // namespace Pellow
