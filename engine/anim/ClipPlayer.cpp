/*
 * Forwards each request to the Animator on the same object, which holds the layers and their
 * playbacks. This class keeps no state of its own, so changes made directly on the Animator show
 * up here too.
 */
#include "engine/anim/ClipPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(ClipPlayer);

void ClipPlayer::Awake() {
    if (!GetComponent<Animator>()) gameObject()->AddComponent<Animator>();
}

// Looked up on each call and added when absent, so even a const query such as GetWeight may add an
// Animator to the object.
Animator* ClipPlayer::animator() const {
    Animator* a = GetComponent<Animator>();
    if (!a) a = gameObject()->AddComponent<Animator>();
    return a;
}

ClipPlayback* ClipPlayer::Play(const std::shared_ptr<AnimationClip>& clip, float fadeTime, int layer,
                               std::function<float(float)> weightCurve) {
    // FixedSpeed is passed here and in Stop, so fades started through this class share one timing
    // rule.
    return animator()->PlayClip(clip, fadeTime, layer, FadeMode::FixedSpeed, std::move(weightCurve));
}

ClipPlayback* ClipPlayer::Play(const std::string& clipName, float fadeTime, int layer,
                               std::function<float(float)> weightCurve) {
    return Play(AnimationClip::Load(clipName), fadeTime, layer, std::move(weightCurve));
}

ClipPlayback* ClipPlayer::GetPlayback(const AnimationClip* clip, int layer) const {
    auto* l = animator()->layer(layer);
    // Gives null both for a layer the Animator does not return and for a clip the layer does not
    // find; GetWeight turns that into 0 and IsPlaying into false.
    return l ? l->Find(clip) : nullptr;
}

float ClipPlayer::GetWeight(const AnimationClip* clip, int layer) const {
    auto* p = GetPlayback(clip, layer);
    return p ? p->weight() : 0.0f;
}

bool ClipPlayer::IsPlaying(const AnimationClip* clip, int layer) const {
    auto* p = GetPlayback(clip, layer);
    return p && p->isPlaying();
}

ClipPlayback* ClipPlayer::current(int layer) const { return animator()->current(layer); }

float ClipPlayer::GetLayerWeight(int layer) const { return animator()->GetLayerWeight(layer); }

void ClipPlayer::FadeLayer(int layer, float target, float seconds) {
    // Does nothing when the Animator returns no such layer.
    if (auto* l = animator()->layer(layer)) l->FadeWeight(target, seconds);
}

void ClipPlayer::SetLayerMask(int layer, std::vector<std::string> bones) { animator()->SetLayerMask(layer, std::move(bones)); }

void ClipPlayer::Stop(int layer, float fadeTime) {
    if (auto* l = animator()->layer(layer)) l->Stop(fadeTime, FadeMode::FixedSpeed);
}

}  // namespace vb
