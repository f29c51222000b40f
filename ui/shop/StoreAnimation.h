#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Ease.h"

namespace Pellow {

// Named clips of an interface object: each moves the object's scale, its offset from where it rests and
// (with a CanvasGroup on the object) its alpha from one value to another over the clip's length, on
// unscaled time so that a paused game still plays it. The shop's panel versions play "Open",
// "OpenBanner" and "Close"; its background "ui_scale_to_1" and "ui_scale_to_0". Playing a clip stops
// the one playing; the last frame holds.
class StoreAnimation : public vb::Component {
public:
    struct Clip {
        std::string name;
        float length = 0.3f;
        vb::Ease ease = vb::Ease::OutQuad;
        float fromScale = 1, toScale = 1;
        vb::Vector2 fromOffset, toOffset;
        float fromAlpha = 1, toAlpha = 1;
        void Serialize(vb::FieldIO& io);
    };

    void Awake() override;
    void Update() override;
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;

    // Starts the clip from its first frame; false (and a warning) when there is none of that name.
    bool Play(const std::string& clip);
    // Whether a clip is still running.
    bool isPlaying() const { return _playing >= 0; }
    // The clip played last; empty before any.
    const std::string& lastClip() const { return _lastClip; }
    const std::vector<Clip>& clips() const { return _clips; }
    void AddClip(Clip clip) { _clips.push_back(std::move(clip)); }
    const Clip* FindClip(const std::string& name) const;

private:
    void Apply(const Clip& clip, float t);

    std::vector<Clip> _clips;
    int _playing = -1;
    float _time = 0;
    std::string _lastClip;
    vb::Vector2 _rest;
    bool _restTaken = false;
};

}  // namespace Pellow
