/*
 * Plays named clips that move, scale and fade a UI element. Play picks a clip and applies its
 * first pose at once, Update advances it every frame until it ends, and Apply turns a progress
 * from 0 to 1 into a pose. The last pose stays in place afterwards. Offsets are relative to the
 * position taken in Awake, so repeated plays do not drift.
 */
#include "ui/shop/StoreAnimation.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Easing.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Pellow {

VB_COMPONENT(StoreAnimation);

void StoreAnimation::Clip::Serialize(vb::FieldIO& io) {
    io("name", name);
    io("length", length);
    io("ease", ease);
    io("fromScale", fromScale);
    io("toScale", toScale);
    io("fromOffset", fromOffset);
    io("toOffset", toOffset);
    io("fromAlpha", fromAlpha);
    io("toAlpha", toAlpha);
}

void StoreAnimation::Serialize(vb::FieldIO& io) { io("_clips", _clips); }

void StoreAnimation::CheckData(std::vector<std::string>& problems) const {
    for (size_t i = 0; i < _clips.size(); ++i) {
        if (_clips[i].name.empty()) problems.push_back("field '_clips[" + std::to_string(i) + "].name': no name");
        if (_clips[i].length < 0)
            problems.push_back("field '_clips[" + std::to_string(i) + "].length': below 0");
    }
}

void StoreAnimation::Awake() {
    if (auto* rect = GetComponent<vb::RectTransform>()) {
        _rest = rect->anchoredPosition();
        // Without a recorded rest position, Apply leaves the position alone and still scales and
        // fades.
        _restTaken = true;
    }
}

const StoreAnimation::Clip* StoreAnimation::FindClip(const std::string& name) const {
    for (const Clip& c : _clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool StoreAnimation::Play(const std::string& clip) {
    // The first clip with the name wins when several share it. Starting a clip replaces the one
    // that was playing.
    for (size_t i = 0; i < _clips.size(); ++i)
        if (_clips[i].name == clip) {
            _playing = static_cast<int>(i);
            _time = 0;
            _lastClip = clip;
            Apply(_clips[i], 0);
            // A clip without length jumps to its end here and never reaches Update, which divides
            // by the length.
            if (_clips[i].length <= 0) {
                Apply(_clips[i], 1);
                _playing = -1;
            }
            return true;
        }
    vb::Log::Warning("StoreAnimation '" + gameObject()->name() + "': no clip '" + clip + "'");
    return false;
}

void StoreAnimation::Update() {
    if (_playing < 0) return;
    const Clip& clip = _clips[_playing];
    // Unscaled time keeps the animation running while the game's time scale is 0.
    _time += vb::Time::unscaledDeltaTime();
    // A clip of 0.5 seconds at time 0.2 gives 0.4; a long frame past the end is cut to 1, so the
    // final pose is hit exactly.
    float t = std::clamp(_time / clip.length, 0.0f, 1.0f);
    Apply(clip, t);
    if (t >= 1) _playing = -1;
}

void StoreAnimation::Apply(const Clip& clip, float t) {
    float k = vb::Easing::Evaluate(clip.ease, t);
    // From 0.8 to 1.2 with k at 0.5 gives a scale of 1.0.
    float scale = clip.fromScale + (clip.toScale - clip.fromScale) * k;
    transform()->SetLocalScale({scale, scale, 1});
    if (auto* rect = GetComponent<vb::RectTransform>(); rect && _restTaken)
        rect->SetAnchoredPosition(_rest + clip.fromOffset + (clip.toOffset - clip.fromOffset) * k);
    // The fade uses the plain t and not the eased k, so it runs evenly whatever the clip's ease.
    if (auto* group = GetComponent<vb::CanvasGroup>())
        group->SetAlpha(std::clamp(clip.fromAlpha + (clip.toAlpha - clip.fromAlpha) * t, 0.0f, 1.0f));
}

}  // namespace Pellow
