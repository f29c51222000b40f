/*
 * Draws a badge from its configuration and reports presses on it. Awake connects the button to
 * SelectedClanBadge, and Init supplies the pictures, the shine setting and the callback that a
 * press runs. The marker is scaled here, but switching it on is left to whoever receives the
 * callback.
 */
#include "ui/clans/ClanBadge.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/config/ClanBadgeConfig.h"
#include "ui/widgets/UIShineEffect.h"

namespace Pellow {

VB_COMPONENT(ClanBadge);

namespace {
void ShowPicture(vb::Image* image, UIShineEffect* shine, const std::string& name) {
    // An empty name keeps the picture already shown; "wolf" would load textures/clans/wolf.png.
    if (!image || name.empty()) return;
    vb::Sprite sprite = vb::Sprite::FromFile(std::string(ClanBadge::cSpriteFolder) + name + ".png");
    image->SetSprite(sprite);
    // The gleam has the picture's shape.
    if (shine)
        if (auto* gleam = dynamic_cast<vb::Image*>(shine->Gleam())) gleam->SetSprite(sprite);
}
}  // namespace

void ClanBadge::Serialize(vb::FieldIO& io) {
    io("_clanBackground", _clanBackground);
    io("_clanIcon", _clanIcon);
    io("_clanBorder", _clanBorder);
    io("_backgroundShiny", _backgroundShiny);
    io("_iconShiny", _iconShiny);
    io("_activeMarker", _activeMarker);
    io("_button", _button);
}

void ClanBadge::Awake() {
    if (!_button) _button = GetComponent<vb::Button>();
    if (_button) {
        vb::Ref<ClanBadge> self(this);
        _button->onClick.AddListener([self] {
            if (self) self->SelectedClanBadge();
        });
    }
}

void ClanBadge::Init(::Pellow::ClanBadgeConfig* config, OnSelected onSelected) {
    if (!config) return;
    // Replaced on each call with a configuration: an Init without a callback drops the earlier
    // one, and presses then do nothing.
    _onSelectedCallback = std::move(onSelected);
    if (_onSelectedCallback && _button) _button->SetInteractable(true);
    ShowPicture(_clanBackground.get(), _backgroundShiny.get(), config->ClanBackground);
    ShowPicture(_clanIcon.get(), _iconShiny.get(), config->ClanIcon);
    _clanBadgeConfig = config;
    if (_backgroundShiny) _backgroundShiny->SetEnabled(config->Shiny);
    if (_iconShiny) _iconShiny->SetEnabled(config->Shiny);
}

void ClanBadge::SelectedClanBadge() {
    if (!_onSelectedCallback) return;
    if (_activeMarker) {
        vb::Transform* t = _activeMarker->transform();
        // An earlier pop still running would fight the new one over the scale, so it is stopped
        // before the marker restarts at 0.1 and springs to 1.
        vb::Tween::Kill(t);
        t->SetLocalScale(vb::Vector3::one() * 0.1f);
        vb::DOScale(t, 1.0f, 1.0f)->SetEase(vb::Ease::OutElastic);
    }
    _onSelectedCallback(this);
}

void ClanBadge::Unselect() {
    if (_activeMarker) _activeMarker->SetActive(false);
}

}  // namespace Pellow
