/*
 * Picks a cheer, a count or a fixed word for an event in play and animates it on the widget for
 * that kind. Each public show method records the request through Note, then hands the texts and a
 * settling scale to CommonShow, or to DunkShow for the dunk text. Both make the other texts
 * transparent, stop their own earlier tweens, fill the widget, bounce it to its scale and then
 * fade it out. The two paths use separate tween ids, so neither stops the other's bounce or fade.
 */
#include "ui/IncentiveTextManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/text/Localization.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweener.h"
#include "foundation/audio/SoundController.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "ui/IncentiveText.h"
#include "ui/UISounds.h"
#include "ui/screens/ScreenFlow.h"

namespace Pellow {

VB_COMPONENT(IncentiveTextManager);

using ServiceLocator::Service;

static constexpr const char* kBounceId = "IncentiveTextBounceIn";
static constexpr const char* kFadeId = "IncentiveTextFadeOut";
static constexpr const char* kDunkBounceId = "IncentiveDunkTextBounceIn";
static constexpr const char* kDunkFadeId = "IncentiveDunkTextFadeOut";

void IncentiveTextManager::Serialize(vb::FieldIO& io) {
    io("_incentive", _incentive);
    io("_textIncentive", _textIncentive);
    io("_feverIncentive", _feverIncentive);
    io("_comboIncentive", _comboIncentive);
    io("_killIncentive", _killIncentive);
    io("_dunkIncentive", _dunkIncentive);
    io("_incentiveTexts", _incentiveTexts);
    io("_dunkIncentiveTexts", _dunkIncentiveTexts);
    io("_dunkPositionIncentiveTextStartTransform", _dunkStart);
    io("_dunkPositionIncentiveTextEndTransform", _dunkEnd);
}

void IncentiveTextManager::Start() {
    _gameController = Service<GameController>::Get();
    if (_gameController) _resetSubscription = _gameController->OnResetGame.Subscribe(this, [this] { OnReset(); });
}

void IncentiveTextManager::OnDestroy() {
    // A subscription of 0 means Start never subscribed, so there is nothing to remove.
    if (_gameController && _resetSubscription) _gameController->OnResetGame.Unsubscribe(_resetSubscription);
}

IncentiveText* IncentiveTextManager::Widget(const std::string& kind) const {
    if (kind == "general") return _incentive.get();
    if (kind == "text") return _textIncentive.get();
    if (kind == "fever") return _feverIncentive.get();
    if (kind == "combo") return _comboIncentive.get();
    if (kind == "kill") return _killIncentive.get();
    if (kind == "dunk") return _dunkIncentive.get();
    return nullptr;
}

std::string IncentiveTextManager::GetIncentiveText(int points, const IncentiveTexts& texts) {
    // Counts up to 2 use Texts1, 3 and 4 use Texts2, and 5 or more use Texts3.
    const auto& list = points < 3 ? texts.Texts1 : (points < 5 ? texts.Texts2 : texts.Texts3);
    if (list.empty()) return {};
    std::string s = list[static_cast<size_t>(vb::Random::Range(0, static_cast<int>(list.size())))];
    // The unsigned char parameter matters: passing a negative char to toupper is undefined. Bytes
    // are converted one at a time, so in the C locale only the letters a to z change.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

void IncentiveTextManager::FadeOthers() {
    // The dunk widget is left out on purpose of this list. The widget about to be shown may be in
    // it, which is harmless because Init sets its alpha back to 1, and one never initialised
    // ignores the call.
    for (auto* w : {_textIncentive.get(), _feverIncentive.get(), _killIncentive.get(), _comboIncentive.get(),
                    _incentive.get()})
        if (w) w->SetAlpha(0);
}

void IncentiveTextManager::Note(const char* kind, const std::string& lower, float m) {
    _lastKind = kind;
    _lastLower = lower;
    _lastScale = m;
}

void IncentiveTextManager::OnReset() { FadeOthers(); }

void IncentiveTextManager::CommonShow(IncentiveText* widget, const std::string& upper, const std::string& lower,
                                      float m) {
    // Leaves before anything is faded or stopped, so a text already on screen is not disturbed.
    // The caller has run Note by now, so the last kind, text and scale describe the request even
    // when nothing appears.
    if (ScreenFlow::ActiveLevelHasTutorial()) return;
    FadeOthers();
    // A bounce or fade left from the previous text would go on changing the scale or alpha of a
    // widget that is being reused.
    vb::Tween::Kill(kBounceId);
    vb::Tween::Kill(kFadeId);
    if (!widget) return;
    widget->Init(lower, upper);
    vb::Transform* t = widget->transform();
    t->SetLocalRotation(vb::Quaternion::Euler(0, 0, vb::Random::Range(-kRandomRotationMax, kRandomRotationMax)));
    // Starts 40% above the settling scale and bounces down to it: with m at 1.35 the text begins
    // at 1.89.
    t->SetLocalScale(vb::Vector3::one() * (1.4f * m));
    // The callbacks run later, when the widget may be gone, so they hold a Ref and test it before
    // each use.
    vb::Ref<IncentiveText> ref(widget);
    vb::DOScale(t, m, 0.8f)->SetEase(vb::Ease::OutBounce).SetUpdate(true).SetId(kBounceId).OnComplete([ref] {
        if (!ref) return;
        // The fade starts from a fixed 1 rather than the current alpha. It follows the 0.8 second
        // bounce and lasts 0.6, so a text that is not interrupted takes 1.4 seconds in all.
        vb::Tween::To<float>([] { return 1.0f; }, [ref](float a) { if (ref) ref->SetAlpha(a); }, 0.0f, 0.6f)
            ->SetUpdate(true)
            .SetId(kFadeId)
            .OnComplete([ref] { if (ref) ref->ResetPosition(); });
    });
}

void IncentiveTextManager::DunkShow(IncentiveText* widget, const std::string& upper, const std::string& lower,
                                    float m) {
    FadeOthers();
    vb::Tween::Kill(kDunkBounceId);
    vb::Tween::Kill(kDunkFadeId);
    if (!widget) return;
    widget->Init(lower, upper);
    vb::Transform* t = widget->transform();
    t->SetLocalRotation(vb::Quaternion::Euler(0, 0, vb::Random::Range(-kRandomRotationMax, kRandomRotationMax)));
    // The flight needs both ends; if either is unset, the text bounces where it already is.
    if (_dunkStart && _dunkEnd) {
        t->SetPosition(_dunkStart->position());
        // The flight follows the game's time scale (slow motion slows it); the bounce does not.
        vb::DOMove(t, _dunkEnd->position(), 0.5f);
    }
    t->SetLocalScale(vb::Vector3::one() * (1.2f * m));
    vb::Ref<IncentiveText> ref(widget);
    vb::DOScale(t, m, 0.8f)->SetEase(vb::Ease::OutBounce).SetUpdate(true).SetId(kDunkBounceId).OnComplete([ref] {
        if (!ref) return;
        vb::Tween::To<float>([] { return 1.0f; }, [ref](float a) { if (ref) ref->SetAlpha(a); }, 0.0f, 0.6f)
            ->SetUpdate(true)
            .SetId(kDunkFadeId)
            .OnComplete([ref] { if (ref) ref->ResetPosition(); });
    });
}

void IncentiveTextManager::ShowIncentive() {
    Note("general", "", 1);
    // A count of 0 selects Texts1. The empty lower text switches that line off, leaving the cheer
    // alone.
    CommonShow(_incentive.get(), GetIncentiveText(0, _incentiveTexts), "", 1);
}

void IncentiveTextManager::ShowTextIncentive(const std::string& lowerText) {
    Note("text", lowerText, 1);
    CommonShow(_textIncentive.get(), GetIncentiveText(0, _incentiveTexts), lowerText, 1);
}

void IncentiveTextManager::ShowTextIncentiveCombo(int combo) {
    // Grows by 0.15 per combo step within limits: combo 0 gives 0.9, raised to 1; combo 3 gives
    // 1.35; combo 5 gives 1.65, cut to 1.6.
    float m = vb::Mathf::Clamp(0.9f + 0.15f * static_cast<float>(combo), 1.0f, 1.6f);
    // Drawn once and kept, because a second call could pick another cheer and the noted text would
    // differ from the one shown.
    std::string lower = GetIncentiveText(combo, _incentiveTexts);
    Note("text", lower, m);
    CommonShow(_textIncentive.get(), "x" + std::to_string(combo), lower, m);
}

void IncentiveTextManager::ShowFeverIncentiveCombo(const std::string& lowerText) {
    Note("fever", lowerText, 1);
    CommonShow(_feverIncentive.get(), GetIncentiveText(0, _incentiveTexts), lowerText, 1);
}

void IncentiveTextManager::ShowFeverIncentiveCombo(int combo) {
    // Same growth as the text combo but with a lower ceiling, reached at combo 4, where 1.5 is cut
    // to 1.4.
    float m = vb::Mathf::Clamp(0.9f + 0.15f * static_cast<float>(combo), 1.0f, 1.4f);
    std::string lower = vb::Localization::Get("fever");
    Note("fever", lower, m);
    CommonShow(_feverIncentive.get(), "x" + std::to_string(combo), lower, m);
}

void IncentiveTextManager::ShowPerfectIncentive() {
    UISounds::Play("SFX-Perfect");
    // Shown on the fever widget but noted under its own kind, for which Widget returns null.
    Note("perfect", "PERFECT!", 1);
    CommonShow(_feverIncentive.get(), "", "PERFECT!", 1);
}

void IncentiveTextManager::ShowKillIncentive(int points) {
    std::string lower = GetIncentiveText(points, _incentiveTexts);
    Note("kill", lower, 1);
    CommonShow(_killIncentive.get(), "x " + std::to_string(points), lower, 1);
}

void IncentiveTextManager::ShowDunkIncentive(int combo) {
    // An even draw from the texts' own stream. It starts from the game's seeded randomness without
    // drawing from it: the same seed gives the same words, and the game's sequence is left as it was.
    if (!_wordRandomSeeded) {
        vb::RandomState s = vb::Random::State();
        // Each state word gets a different multiplier before the XOR, so equal words do not simply
        // cancel out and their order affects the seed.
        _wordRandom.InitState(s.s0 ^ (s.s1 * 0x9E3779B9u) ^ (s.s2 * 0x85EBCA6Bu) ^ (s.s3 * 0xC2B2AE35u));
        _wordRandomSeeded = true;
    }
    // Only this word comes from the separate stream; the cheer and the random tilt still draw from
    // vb::Random.
    std::string lower = _wordRandom.Range(0, 2) ? "SLAM!" : "DUNK!";
    Note("dunk", lower, 1);
    DunkShow(_dunkIncentive.get(), GetIncentiveText(combo, _dunkIncentiveTexts), lower, 1);
}

}  // namespace Pellow
