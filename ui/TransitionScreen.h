#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "ui/TransitionType.h"

namespace vb {
class CanvasGroup;
class Image;
}  // namespace vb

namespace Pellow {

// The full-screen cover between screens: an in-clip covers the screen, an out-clip clears it. Each kind
// has its colour and clip lengths; Scene has the Screen look. The object is never switched off: the
// out-clip leaves it clear (and letting touches through).
class TransitionScreen : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    // Plays the kind's in-clip, replacing whatever played, and remembers the kind.
    void TransitionIn(TransitionType type);
    // Plays the out-clip of the kind of the last in-clip.
    void TransitionOut();

    float ScreenTransitionInDuration() const { return _screenInSeconds; }
    float SceneTransitionInDuration() const { return _screenInSeconds; }
    float FadeTransitionInDuration() const { return _fadeInSeconds; }
    float InDuration(TransitionType type) const {
        return type == TransitionType::FadeToBlack ? _fadeInSeconds : _screenInSeconds;
    }
    TransitionType CurrentTransitionType() const { return _currentTransitionType; }
    // The clip played last ("ScreenIn", "FadeToBlackOut", ...; empty before any) and how many played.
    const std::string& LastClip() const { return _lastClip; }
    int ClipsPlayed() const { return _clipsPlayed; }
    // How much of the screen the cover hides (0 clear, 1 covered).
    float Cover() const;

private:
    void Play(const std::string& clip, float toAlpha, float seconds, const vb::Color& color);

    float _screenInSeconds = 0.35f;
    float _screenOutSeconds = 0.35f;
    float _fadeInSeconds = 0.5f;
    float _fadeOutSeconds = 0.5f;
    vb::Color _screenColor = vb::Color(0.114f, 0.169f, 0.325f, 1.0f);
    vb::Color _fadeColor = vb::Color(0, 0, 0, 1);
    vb::Ref<vb::Image> _image;
    vb::CanvasGroup* _group = nullptr;
    TransitionType _currentTransitionType = TransitionType::Screen;
    std::string _lastClip;
    int _clipsPlayed = 0;
};

}  // namespace Pellow
