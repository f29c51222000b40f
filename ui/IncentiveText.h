#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace vb {
class CanvasGroup;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace vb

namespace Pellow {

// An animated two-line text on the in-level screen (a small upper line over a large lower one). An
// empty line is switched off, so the other line shows alone.
class IncentiveText : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Start() override;

    void Init(const std::string& lowerText, const std::string& upperText);
    // The canvas group's alpha, once initialised.
    void SetAlpha(float alpha);
    // Back to the anchored position recorded at the start.
    void ResetPosition();

    const std::string& LowerText() const { return _lowerText; }
    const std::string& UpperText() const { return _upperText; }
    float Alpha() const;
    vb::Text* TextUpper() const { return _textUpper.get(); }
    vb::Text* TextLower() const { return _textLower.get(); }
    vb::RectTransform* Rect() const;

private:
    void EnsureStarted();

    vb::Ref<vb::Text> _textUpper;
    vb::Ref<vb::Text> _textLower;
    vb::Ref<vb::ParticleSystem> _vfx;
    vb::CanvasGroup* _canvasGroup = nullptr;
    bool _initiated = false;
    bool _started = false;
    vb::Vector2 _initialAnchoredPosition;
    std::string _lowerText;
    std::string _upperText;
};

}  // namespace Pellow
