/*
 * Pops a label out and fades it by driving its alpha and scale from tweens. Init writes the text
 * and runs the pop, whose completion calls FadeOut. The callbacks hold a Ref to the label and
 * check it before use, since a tween may outlast the label. From Init to invisible takes 0.5 + 1 +
 * 1 = 2.5 seconds.
 */
#include "ui/currency/CoinCountPopout.h"

#include <memory>

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Pellow {

VB_COMPONENT(CoinCountPopout);

void CoinCountPopout::Serialize(vb::FieldIO& io) {
    io("_coinCount", _coinCount);
    io("_canvasGroup", _canvasGroup);
}

void CoinCountPopout::Reset() {
    // Falls back to a group on the same object when none is assigned; with neither, the alpha is
    // left alone.
    if (!_canvasGroup) _canvasGroup = GetComponent<vb::CanvasGroup>();
    if (vb::CanvasGroup* group = _canvasGroup.get()) group->SetAlpha(0);
}

void CoinCountPopout::Init(int count) {
    if (!_canvasGroup) _canvasGroup = GetComponent<vb::CanvasGroup>();
    if (vb::Text* text = _coinCount.get()) text->SetText("+" + std::to_string(count));
    transform()->SetLocalScale(vb::Vector3::one() * cStartScale);
    // Held in a shared pointer because the tween's callbacks run after Init has returned.
    auto v = std::make_shared<float>(0.0f);
    vb::Ref<CoinCountPopout> self(this);
    vb::Tween::To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, cPopDuration)
        ->SetEase(vb::Ease::OutBack)
        .SetTarget(static_cast<vb::Object*>(this))
        .OnUpdate([self, v] {
            if (!self) return;
            if (vb::CanvasGroup* group = self->_canvasGroup.get()) group->SetAlpha(*v);
            self->transform()->SetLocalScale(vb::Vector3::one() * *v);
        })
        .OnComplete([self] {
            if (self) self->FadeOut();
        });
}

void CoinCountPopout::FadeOut() {
    // Starts at 1, where the pop ended, so the label stays fully visible through the delay and
    // does not jump.
    auto v = std::make_shared<float>(1.0f);
    vb::Ref<CoinCountPopout> self(this);
    vb::Tween::To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 0.0f, cFadeDuration)
        ->SetDelay(cFadeDelay)
        .SetTarget(static_cast<vb::Object*>(this))
        .OnUpdate([self, v] {
            if (!self) return;
            if (vb::CanvasGroup* group = self->_canvasGroup.get()) group->SetAlpha(*v);
        });
}

}  // namespace Pellow
