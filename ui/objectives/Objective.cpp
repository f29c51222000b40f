/*
 * Drives a medal of the level-complete screen. SetData writes the threshold and puts the animated
 * pieces back at their rest positions, which Awake recorded. Completion then takes one of two
 * ways, one that pays the coins and one that only shows them, and both share PlayComplete for the
 * look. The base class ticks the medal through the virtual SetComplete, which sets the colors
 * here.
 */
#include "ui/objectives/Objective.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/currency/CoinCountPopout.h"
#include "ui/screens/ScreenFlow.h"

namespace Pellow {

VB_COMPONENT(Objective);

void Objective::Serialize(vb::FieldIO& io) {
    ObjectiveDisplay::Serialize(io);
    io("_flipsMedalText", _flipsMedalText);
    io("_flipsText", _flipsText);
    io("_flipsTextDoober", _flipsTextDoober);
    io("_coinCountPopout", _coinCountPopout);
    io("_backgroundInActiveColor", _backgroundInActiveColor);
    io("_backgroundActiveColor", _backgroundActiveColor);
    io("_tickActiveColor", _tickActiveColor);
    io("_tickInactiveColor", _tickInactiveColor);
    io("_keyRectTransform", _keyRectTransform);
    io("_nextLevelRequiredLine", _nextLevelRequiredLine);
}

// Replaces the base Awake without calling it, so the display's rect is looked up here as well. The
// rest positions must be read before an animation moves the pieces, because SetData restores them
// from these fields.
void Objective::Awake() {
    _objectiveDisplayRect = GetComponent<vb::RectTransform>();
    if (_flipsTextDoober)
        if (auto* r = _flipsTextDoober->GetComponent<vb::RectTransform>()) _flipsTextDooberInitialPosition = r->anchoredPosition();
    if (_keyRectTransform) _keyInitialPosition = _keyRectTransform->anchoredPosition();
    if (_nextLevelRequiredLine) _nextLevelRequiredLine->SetActive(true);
}

void Objective::SetData(const std::string& threshold) {
    if (_flipsMedalText) _flipsMedalText->SetText(threshold);
    // The threshold is compared as text: "1" gives the singular word, while "3" or "0" gives the
    // plural. The word itself goes through localization, the number does not.
    std::string flips = threshold + " " + vb::Localization::Get(threshold == "1" ? "flip" : "flips");
    if (_flipsText) _flipsText->SetText(flips);
    if (vb::Text* d = _flipsTextDoober.get()) {
        d->SetText(flips);
        // The rising copy stays hidden until completion. Its position and its color are both
        // restored, since the last run left it raised and faded to zero alpha.
        d->gameObject()->SetActive(false);
        if (auto* r = d->GetComponent<vb::RectTransform>()) r->SetAnchoredPosition(_flipsTextDooberInitialPosition);
        d->SetColor(vb::Color::white());
    }
    if (_coinCountPopout) _coinCountPopout->Reset();
    if (_keyRectTransform) _keyRectTransform->SetAnchoredPosition(_keyInitialPosition);
}

// Without a tick image, the medal's own position is used.
vb::Vector3 Objective::CoinDooberPosition() const {
    return _tickImage ? _tickImage->transform()->position() : transform()->position();
}

// For coins not yet in the wallet. If they were already paid, ObjectiveCompletePaid must be called
// instead, or they are paid twice.
void Objective::ObjectiveComplete(int coins) {
    PlayComplete(coins);
    ScreenFlow::AwardSoftCurrency(coins, transform()->position());
}

void Objective::ObjectiveCompletePaid(int coins) {
    PlayComplete(coins);
    ScreenFlow::ShowSoftCurrency(coins, transform()->position());
}

// Ticks the medal, shows the pop-out for a nonzero amount and plays the rising text. The rise adds
// 100 to the copy's current height, so SetData should run before each completion: from y = 20 it
// ends at 120, and a second run without SetData would start there.
void Objective::PlayComplete(int coins) {
    ObjectiveDisplay::ObjectiveComplete(coins);
    if (coins != 0 && _coinCountPopout) _coinCountPopout->Init(coins);
    if (vb::Text* d = _flipsTextDoober.get()) {
        d->gameObject()->SetActive(true);
        vb::Transform* t = d->transform();
        // The layout places interface objects: the rise moves the anchored position.
        if (auto* r = d->GetComponent<vb::RectTransform>())
            vb::Tween::To<vb::Vector2>([r] { return r->anchoredPosition(); }, [r](const vb::Vector2& p) { r->SetAnchoredPosition(p); },
                                       r->anchoredPosition() + vb::Vector2(0, 100), 1.0f)
                ->SetTarget(r);
        // Starts the copy at half size, so the elastic scale to 1 is seen as growth during the
        // same second as the rise.
        t->SetLocalScale(vb::Vector3::one() * 0.5f);
        // The text may be destroyed while the scale runs, so the callback holds a reference it can
        // test rather than the raw pointer. The fade begins only after the scale ends, which makes
        // the whole effect two seconds long.
        vb::Ref<vb::Text> ref(d);
        vb::DOScale(t, 1.0f, 1.0f)->SetEase(vb::Ease::InOutElastic).OnComplete([ref] {
            if (!ref) return;
            vb::Text* text = ref.get();
            vb::Tween::To<float>([text] { return text->color().a; },
                                 [text](float a) {
                                     vb::Color c = text->color();
                                     c.a = a;
                                     text->SetColor(c);
                                 },
                                 0.0f, 1.0f)
                ->SetTarget(text);
        });
    }
}

void Objective::SetComplete(bool complete) {
    ObjectiveDisplay::SetComplete(complete);
    if (_medalImage) _medalImage->SetColor(complete ? _backgroundActiveColor : _backgroundInActiveColor);
    if (_tickImage) _tickImage->SetColor(complete ? _tickActiveColor : _tickInactiveColor);
}

void Objective::Reset() { SetComplete(false); }

}  // namespace Pellow
