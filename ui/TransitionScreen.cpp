#include "ui/TransitionScreen.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Pellow {

VB_COMPONENT(TransitionScreen);

void TransitionScreen::Serialize(vb::FieldIO& io) {
    io("_screenInSeconds", _screenInSeconds);
    io("_screenOutSeconds", _screenOutSeconds);
    io("_fadeInSeconds", _fadeInSeconds);
    io("_fadeOutSeconds", _fadeOutSeconds);
    io("_screenColor", _screenColor);
    io("_fadeColor", _fadeColor);
    io("_image", _image);
}

void TransitionScreen::Awake() {
    _group = GetComponent<vb::CanvasGroup>();
    if (!_group) _group = gameObject()->AddComponent<vb::CanvasGroup>();
    if (!_image) _image = GetComponent<vb::Image>();
    _group->SetAlpha(0);
    _group->SetBlocksRaycasts(false);
}

float TransitionScreen::Cover() const { return _group ? _group->alpha() : 0.0f; }

void TransitionScreen::Play(const std::string& clip, float toAlpha, float seconds, const vb::Color& color) {
    _lastClip = clip;
    ++_clipsPlayed;
    if (_image) _image->SetColor(color);
    vb::CanvasGroup* g = _group;
    // While a cover comes in and stands, touches stop at it: nothing under a transition can be pressed.
    // As it goes out the screen below is shown again and takes them, the same few frames into an
    // attempt however long the cover took (a wormhole's fade outlasts a screen's).
    g->SetBlocksRaycasts(toAlpha > 0);
    vb::Tween::Kill(g);
    vb::Tween::To<float>([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, toAlpha, seconds)
        ->SetEase(vb::Ease::Linear)
        .SetTarget(g)
        .OnComplete([g, toAlpha] { g->SetBlocksRaycasts(toAlpha > 0); });
}

void TransitionScreen::TransitionIn(TransitionType type) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    _currentTransitionType = type;
    if (type == TransitionType::FadeToBlack)
        Play("FadeToBlackIn", 1, _fadeInSeconds, _fadeColor);
    else
        Play(type == TransitionType::Scene ? "SceneIn" : "ScreenIn", 1, _screenInSeconds, _screenColor);
}

void TransitionScreen::TransitionOut() {
    if (_currentTransitionType == TransitionType::FadeToBlack)
        Play("FadeToBlackOut", 0, _fadeOutSeconds, _fadeColor);
    else
        Play(_currentTransitionType == TransitionType::Scene ? "SceneOut" : "ScreenOut", 0, _screenOutSeconds,
             _screenColor);
}

}  // namespace Pellow
