/*
 * Runs one tween sequence that brings the box in from the left, holds it and sends it out to the
 * right. Show builds the sequence and Hide cuts it short. When it runs to its end the box is only
 * put back at its waiting place; the popup counts as showing until Hide is called.
 */
#include "ui/dailyrewards/DailyRewardsWelcomeBoxViewmodel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/dailyrewards/DailyRewardsSlide.h"

namespace Pellow {

VB_COMPONENT(DailyRewardsWelcomeBoxViewmodel);

void DailyRewardsWelcomeBoxViewmodel::Show() {
    Popup::Show();
    if (vb::CanvasGroup* scrim = Scrim()) {
        vb::Tween::Kill(scrim);
        scrim->gameObject()->SetActive(false);
    }
    vb::GameObject* holder = Holder();
    if (!holder) return;
    vb::Transform* t = holder->transform();
    if (_slide) _slide->Kill();
    _slide = vb::Tween::NewSequence();
    // In, hold and out last 0.5 s each, 1.5 s together, which equals cSlideDelaySeconds in
    // DailyRewardsViewModel: change one and the other has to follow.
    _slide->Append(DailyRewardsSlide::MoveX(t, 0.0f, cSlideSeconds, vb::Ease::OutElastic, cElasticPeriod))
        .AppendInterval(cHoldSeconds)
        .Append(DailyRewardsSlide::MoveX(t, cExitX, cSlideSeconds, vb::Ease::InElastic, cElasticPeriod))
        .OnComplete([t] { DailyRewardsSlide::SetX(t, cOffscreenX); });
    _slide->SetTarget(static_cast<vb::Object*>(holder));
}

void DailyRewardsWelcomeBoxViewmodel::Hide() {
    if (_slide) _slide->Kill();
    _slide.reset();
    if (vb::GameObject* holder = Holder()) {
        DailyRewardsSlide::SetX(holder->transform(), cOffscreenX);
        holder->SetActive(false);
    }
    // The box shows no scrim, so there is no fade to wait for: it goes off at once.
    _showing = false;
    ViewModel::Hide();
}

bool DailyRewardsWelcomeBoxViewmodel::Sliding() const { return _slide && _slide->IsPlaying(); }

}  // namespace Pellow
