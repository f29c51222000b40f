/*
 * Animates a balance from the old number to the new one as coins land. EarnCurrency takes a burst
 * from the pool and starts it with two callbacks: each landing adds its share to _currentValue and
 * restarts a short count of the text, and the end of the burst writes _finalValue. While coins
 * fly, _currentValue trails behind and _finalValue already holds the latest balance. The text is
 * state as well, since a new count starts from the number it shows.
 */
#include "ui/currency/CurrencyUI.h"

#include <charconv>
#include <cmath>

#include "engine/audio/SoundManager.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/services/Service.h"
#include "ui/UIService.h"
#include "ui/currency/CurrencyVFX.h"

namespace Pellow {

VB_COMPONENT(CurrencyUI);

void CurrencyUI::Serialize(vb::FieldIO& io) {
    io("_currencyType", _currencyType);
    io("_currencyText", _currencyText);
    io("_icon", _icon);
    io("_iconVFX", _iconVFX);
    io("_vfxTemplate", _vfxTemplate);
}

void CurrencyUI::SetCurrencyText(vb::Text* text) { _currencyText = text; }
void CurrencyUI::SetIcon(vb::Graphic* icon) { _icon = icon; }
void CurrencyUI::SetVfxTemplate(CurrencyVFX* vfxTemplate) { _vfxTemplate = vfxTemplate; }

void CurrencyUI::OnDestroy() {
    vb::Tween::Kill(CountTweenId());
    // Bursts live on the canvas, outside this counter; they go with it.
    for (auto& burst : _pool)
        if (burst) vb::Destroy(burst->gameObject());
    _pool.clear();
}

// The id depends on the currency, so the type has to be set before a count starts for Kill to find
// that tween again.
std::string CurrencyUI::CountTweenId() const {
    return "CoinCountTween-" + std::string(vb::EnumToString(_currencyType));
}

// Parsing stops at the first character that is not part of the number, so "12x" reads as 12. An
// empty text, one starting with "+" or a number too large for int reads as 0.
int CurrencyUI::ShownValue() const {
    if (!_currencyText) return 0;
    const std::string& s = _currencyText->text();
    int value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc() ? value : 0;
}

void CurrencyUI::ShowNumber(int value) {
    if (_currencyText) _currencyText->SetText(std::to_string(value));
}

void CurrencyUI::InstantUpdateValue(int newValue) {
    _currentValue = newValue;
    _finalValue = newValue;
    // A count still running would write an older number over this one.
    vb::Tween::Kill(CountTweenId());
    ShowNumber(newValue);
}

int CurrencyUI::activeBursts() const {
    int n = 0;
    for (const auto& burst : _pool)
        if (burst && burst->gameObject()->activeSelf()) ++n;
    return n;
}

// Reuses a burst that has gone inactive, which is how a finished one gives itself back. A new one
// is made only when none is free, so overlapping awards each get their own.
CurrencyVFX* CurrencyUI::TakeBurst() {
    for (auto& burst : _pool)
        if (burst && !burst->gameObject()->activeSelf()) {
            burst->gameObject()->SetActive(true);
            return burst.get();
        }
    // Bursts fly over the whole interface, so they sit on the root canvas, drawn after the screens.
    vb::Transform* parent = transform();
    for (vb::Transform* t = transform(); t; t = t->parent())
        if (auto* canvas = t->gameObject()->GetComponent<vb::Canvas>(); canvas && canvas->isRootCanvas()) {
            parent = t;
            break;
        }
    vb::GameObject* go = nullptr;
    if (CurrencyVFX* original = _vfxTemplate.get()) {
        go = vb::Instantiate(original->gameObject(), parent);
    } else {
        go = vb::GameObject::Create("CoinBurst", gameObject()->scene());
        go->transform()->SetParent(parent, false);
        go->AddComponent<vb::RectTransform>();
        go->AddComponent<CurrencyVFX>();
    }
    go->SetName(std::string("CoinBurst-") + vb::EnumToString(_currencyType));
    // Over the screens, but under the transition cover: a burst still flying when a cover comes down
    // is hidden by it.
    if (auto* ui = ServiceLocator::Service<UIService>::Get(); ui && parent == ui->transform())
        ui->PlaceUnderOverlay(go->transform());
    // Stretched over the parent with a centred pivot, so the burst's local origin is the middle of
    // that parent.
    if (auto* rt = go->GetComponent<vb::RectTransform>()) {
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta({0, 0});
        rt->SetAnchoredPosition({0, 0});
    }
    // A copy of an inactive template starts inactive too, and would look free to the next
    // TakeBurst.
    go->SetActive(true);
    auto* burst = go->GetComponent<CurrencyVFX>();
    if (!burst) burst = go->AddComponent<CurrencyVFX>();
    _pool.emplace_back(burst);
    return burst;
}

void CurrencyUI::EarnCurrency(int newValue, int gained, const vb::Vector3& worldPositionStart) {
    // A hidden counter cannot show coins landing on it: it just stands at the new balance.
    if (!gameObject()->activeInHierarchy()) {
        InstantUpdateValue(newValue);
        return;
    }
    CurrencyVFX* burst = TakeBurst();
    // Only the final value moves now. For 20 gained on 100, _finalValue is 120 at once, while
    // _currentValue climbs from 100 as the shares land.
    _finalValue = newValue;
    // The landing point is fixed here, so coins do not follow an icon that moves later. Without an
    // icon they fly to the counter itself.
    vb::Vector3 target = _icon ? _icon->transform()->position() : transform()->position();
    vb::Ref<CurrencyUI> self(this);
    burst->PlayVFX(
        newValue, gained, worldPositionStart, target,
        [self](int increment) {
            if (self) self->OnParticleComplete(increment);
        },
        [self](int value) {
            if (self) self->OnAllParticlesComplete(value);
        });
    _pitch = 1.0f;
}

void CurrencyUI::OnParticleComplete(int incrementValue) {
    if (vb::Graphic* icon = _icon.get()) {
        vb::Transform* t = icon->transform();
        // Ends the previous punch first, so two scale tweens do not fight when coins land close
        // together.
        vb::Tween::Kill(t);
        t->SetLocalScale(vb::Vector3::one() * cIconPunchScale);
        vb::DOScale(t, 1.0f, cIconPunchDuration);
    }
    if (vb::ParticleSystem* effect = _iconVFX.get()) effect->Play();
    UpdateValue(_currentValue + incrementValue);
}

void CurrencyUI::UpdateValue(int newValue) {
    _currentValue = newValue;
    std::string id = CountTweenId();
    vb::Tween::Kill(id);
    // Starts from the number on screen, not from the previous target, so a count cut short by the
    // next landing carries on without a jump.
    float from = static_cast<float>(ShownValue());
    auto shown = std::make_shared<float>(from);
    vb::Ref<CurrencyUI> self(this);
    auto tween = vb::Tween::To<float>([shown] { return *shown; }, [shown](const float& v) { *shown = v; },
                                      static_cast<float>(newValue), cCountDuration);
    tween->SetId(id);
    tween->SetTarget(static_cast<vb::Object*>(this));
    tween->OnUpdate([self, shown] {
        if (!self) return;
        self->ShowNumber(static_cast<int>(std::lround(*shown)));
        self->PlaySFX();
    });
}

void CurrencyUI::OnAllParticlesComplete(int newValue) {
    // If a burst due to end at 110 finishes when a later award has already brought _currentValue
    // to 115, the text is left to that award. Otherwise _finalValue is written, so the text ends
    // there even if some coin reported no share.
    if (_currentValue > newValue) return;
    vb::Tween::Kill(CountTweenId());
    ShowNumber(_finalValue);
}

void CurrencyUI::PlaySFX() {
    // Copied before the increment below, so a delayed note keeps its own pitch: two calls at 1.0
    // and 1.05 sound at those pitches even if the second plays first. The tween that follows
    // animates nothing and serves as a timer.
    float pitch = _pitch;
    float delay = vb::Random::Range(0.0f, 0.4f);
    // The note is delayed a little so that a burst of landings does not sound as one.
    vb::Tween::To<float>([] { return 0.0f; }, [](const float&) {}, 0.0f, 0.0f)
        ->SetDelay(delay)
        .SetTarget(static_cast<vb::Object*>(this))
        .OnComplete([pitch] { vb::SoundManager::Play("DooberEnd", 1.0f, pitch); });
    _pitch += cPitchIncrement;
}

void CurrencyUI::T() { ShowNumber(_finalValue); }

}  // namespace Pellow
