/*
 * Enabling the object starts a tutorial hint's entrance, and Hide() plays its exit and then
 * deactivates the object. Both drive the canvas group's alpha and the transform's scale through
 * tweens, while _hiding marks an exit under way until the next enable.
 */
#include "ui/screens/TutorialPartUI.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"

namespace Pellow {

VB_COMPONENT(TutorialPartUI);

void TutorialPartUI::Serialize(vb::FieldIO& io) {
    io("_canvasGroup", _canvasGroup);
    io("_tapVFX", _tapVFX);
}

vb::CanvasGroup* TutorialPartUI::Group() const {
    return _canvasGroup ? _canvasGroup.get() : GetComponent<vb::CanvasGroup>();
}

static void FadeTo(vb::CanvasGroup* g, float to, float seconds) {
    vb::Tween::To<float>([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, to, seconds)->SetTarget(g);
}

// Old tweens are killed first so that they don't compete with the new entrance, which fades in
// over 0.5 seconds while the scale grows from 0.8 to 1 over a full second.
void TutorialPartUI::OnEnable() {
    _hiding = false;
    vb::Transform* t = transform();
    vb::Tween::Kill(t);
    if (vb::CanvasGroup* g = Group()) {
        vb::Tween::Kill(g);
        g->SetAlpha(0);
        FadeTo(g, 1, 0.5f);
    }
    t->SetLocalScale(vb::Vector3::one() * 0.8f);
    vb::DOScale(t, 1.0f, 1.0f)->SetEase(vb::Ease::OutQuad);
}

void TutorialPartUI::Hide() {
    // A repeated call must not restart the fade.
    if (_hiding || !gameObject()->activeInHierarchy()) return;
    _hiding = true;
    // The completion callback holds this reference and tests it before deactivating.
    vb::Ref<vb::GameObject> go(gameObject());
    if (vb::CanvasGroup* g = Group()) {
        vb::Tween::Kill(g);
        vb::Tween::To<float>([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, 0.0f, 1.0f)
            ->SetTarget(g)
            .OnComplete([go] { if (go) go->SetActive(false); });
    } else {
        gameObject()->SetActive(false);
    }
    vb::DOScale(transform(), 1.2f, 1.0f)->SetEase(vb::Ease::OutQuad);
}

void TutorialPartUI::PlayTapVFX() {
    if (_tapVFX) _tapVFX->Play();
}

}  // namespace Pellow
