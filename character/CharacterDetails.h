#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace vb

namespace Pellow {

class Character;

// The floating name tag over a figure, with a country flag for AI figures. It fades out with the
// distance from the player's figure.
class CharacterDetails : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Init(Character* character, const std::string& name);
    void LateUpdate() override;
    void SetAlpha(float alpha) { _fadeAlpha = alpha; }

    bool Visible() const { return _visible; }
    float Alpha() const { return _alpha; }
    const std::string& ShownName() const { return _shownName; }
    // The flag image shown (empty while none was chosen).
    const std::string& Flag() const { return _flag; }

private:
    void SetVisible(bool visible);

    vb::Ref<vb::Text> _nameText;
    vb::Ref<vb::Text> _positionText;
    vb::Ref<vb::GameObject> _holder;
    vb::Ref<vb::GameObject> _countryHolder;
    vb::Ref<vb::Image> _countrySprite;
    vb::Ref<Character> _character;
    vb::Ref<vb::CanvasGroup> _canvasGroup;
    bool _initiated = false;
    float _fadeAlpha = 1.0f;
    bool _visible = false;
    float _alpha = 1.0f;
    std::string _shownName;
    std::string _flag;
};

}  // namespace Pellow
