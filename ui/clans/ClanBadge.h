#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace vb {
class Button;
class Image;
}  // namespace vb

namespace Pellow {

class ClanBadgeConfig;
class UIShineEffect;

// A clan's badge: its background and icon pictures, a gleam on shiny badges and, in the badge chooser,
// a marker on the chosen one. A badge with a selection callback can be pressed.
class ClanBadge : public vb::Component {
public:
    using OnSelected = std::function<void(ClanBadge*)>;
    static constexpr const char* cSpriteFolder = "textures/clans/";

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    // Nothing without a configuration.
    void Init(ClanBadgeConfig* config, OnSelected onSelected = nullptr);
    // The badge's button was pressed: with a callback, pops the marker and reports the badge.
    void SelectedClanBadge();
    void Unselect();

    vb::GameObject* ActiveMarker() const { return _activeMarker.get(); }
    ::Pellow::ClanBadgeConfig* ClanBadgeConfig() const { return _clanBadgeConfig; }
    vb::Image* Background() const { return _clanBackground.get(); }
    vb::Image* Icon() const { return _clanIcon.get(); }
    UIShineEffect* BackgroundShine() const { return _backgroundShiny.get(); }
    UIShineEffect* IconShine() const { return _iconShiny.get(); }
    vb::Button* Button() const { return _button.get(); }

private:
    vb::Ref<vb::Image> _clanBackground;
    vb::Ref<vb::Image> _clanIcon;
    vb::Ref<vb::Image> _clanBorder;
    vb::Ref<UIShineEffect> _backgroundShiny;
    vb::Ref<UIShineEffect> _iconShiny;
    vb::Ref<vb::GameObject> _activeMarker;
    vb::Ref<vb::Button> _button;
    ::Pellow::ClanBadgeConfig* _clanBadgeConfig = nullptr;
    OnSelected _onSelectedCallback;
};

}  // namespace Pellow
