/*
 * Plays both clips by scaling the panel: Play resets the clock, and Update turns elapsed unscaled
 * time into a scale until the clip ends.
 */
#include "liveops/MP_BubbleAnimation.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "liveops/VarsManager.h"

namespace Pellow {

VB_COMPONENT(MP_BubbleAnimation);

void MP_BubbleAnimation::Serialize(vb::FieldIO&) {}

void MP_BubbleAnimation::Play(const std::string& clip) {
    if (clip != "Bubble_Open" && clip != "Bubble_Close") {
        vb::Log::Warning("[MP_BubbleAnimation] No clip named " + clip);
        return;
    }
    _clip = clip;
    _playing = true;
    _time = 0;
    ++_plays;
    // Sets the first frame at once, so the panel does not keep its old scale until the next
    // Update.
    Apply(clip == "Bubble_Open" ? 0.0f : 1.0f);
}

void MP_BubbleAnimation::Update() {
    if (!_playing) return;
    _time += vb::Time::unscaledDeltaTime();
    float t = std::min(_time / ClipSeconds, 1.0f);
    bool opening = _clip == "Bubble_Open";
    // At 0.1 of 0.25 seconds t is 0.4, so opening gives scale 0.4 and closing 0.6.
    Apply(opening ? t : 1.0f - t);
    if (t < 1.0f) return;
    _playing = false;
    if (!opening)
        if (auto* vars = gameObject()->GetComponent<VarsManager>()) vars->Close_MurrowObject_Canvas();
}

void MP_BubbleAnimation::Apply(float scale) {
    // Never quite zero, so the panel's layout keeps its size.
    float s = std::max(scale, 0.01f);
    transform()->SetLocalScale({s, s, 1.0f});
}

}  // namespace Pellow
