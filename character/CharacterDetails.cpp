/*
 * Places a name label above its figure each frame and works out how opaque it is. Init binds the
 * figure, fills in the name and flag and sets _initiated; until then LateUpdate returns at once.
 * LateUpdate settles visibility first and leaves early for a player's label during play, so
 * position, facing and alpha then keep their last values.
 */
#include "character/CharacterDetails.h"

#include <algorithm>

#include "character/Character.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/PlayerConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "rendering/cameras/MainCameraController.h"

namespace Pellow {

VB_COMPONENT(CharacterDetails);

void CharacterDetails::Serialize(vb::FieldIO& io) {
    io("nameText", _nameText);
    io("positionText", _positionText);
    io("holder", _holder);
    io("countryHolder", _countryHolder);
    io("countrySprite", _countrySprite);
}

void CharacterDetails::Init(Character* character, const std::string& name) {
    _character = character;
    _canvasGroup = GetComponent<vb::CanvasGroup>();
    PlayerConfig* config = ConfigFinder::Instance()->PlayerConfig();
    if (character && character->IsPlayer()) {
        SetVisible(false);
        if (_countryHolder) _countryHolder->SetActive(false);
    } else if (config) {
        // A name without an entry gets the index Flags.size(), which the bounds test below rejects
        // together with a stored index outside the list. With 3 flags an unknown name gives 3, and
        // 3 < 3 fails, so no flag is set.
        auto found = config->AINamesCountry.find(name);
        const size_t index = found == config->AINamesCountry.end() ? config->Flags.size()
                                                                    : static_cast<size_t>(found->second);
        if (index < config->Flags.size()) {
            _flag = config->Flags[index];
            if (_countrySprite) _countrySprite->SetSprite(vb::Sprite::FromFile(_flag));
        }
    }
    _shownName = name;
    if (_nameText) _nameText->SetText(name);
    _initiated = true;
    _fadeAlpha = 1.0f;
}

void CharacterDetails::SetVisible(bool visible) {
    _visible = visible;
    if (_holder) _holder->SetActive(visible);
}

void CharacterDetails::LateUpdate() {
    Character* c = _character.get();
    if (!_initiated || !c) return;
    // Level completion is tested before play, so the player's label appears at the end. A player
    // who has not started matches neither branch and stays as Init left it, hidden.
    if (c->LevelComplete() || !c->IsPlayer()) {
        SetVisible(true);
    } else if (c->IsGameInProgress()) {
        SetVisible(false);
        return;
    }
    HumanoidOutfit* rig = c->Rig();
    vb::Transform* head = rig ? rig->GetHeadTransform() : nullptr;
    transform()->SetPosition(head ? head->position() + vb::Vector3::up()
                                  : c->transform()->position() + vb::Vector3::up() * 2.0f);
    GameController* game = ServiceLocator::Service<GameController>::Get();
    // Copying the camera's forward, rather than turning towards its position, keeps the label
    // parallel to the view.
    if (MainCameraController* camera = game ? game->CameraController() : nullptr)
        transform()->SetForward(camera->transform()->forward());

    PlayerConfig* config = ConfigFinder::Instance()->PlayerConfig();
    // A missing or non-positive DetailsFadeEnd becomes 10, which also keeps the division below
    // away from zero.
    const float fadeEnd = config && config->DetailsFadeEnd > 0 ? config->DetailsFadeEnd : 10.0f;
    auto* player = dynamic_cast<Character*>(ICameraSubject::Current());
    const float d = player ? vb::Vector3::Distance(player->transform()->position(), transform()->position()) / fadeEnd
                           : 0.0f;
    // _fadeAlpha is a ceiling on the distance fade. With fadeEnd 10, a player 4 units away gives d
    // = 0.4 and alpha 0.6; from 10 units on it is 0. Without a Character as camera subject d is 0
    // and only the ceiling counts.
    _alpha = std::min(_fadeAlpha, 1.0f - std::clamp(d, 0.0f, 1.0f));
    if (_canvasGroup) _canvasGroup->SetAlpha(_alpha);
}

}  // namespace Pellow
