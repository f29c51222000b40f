#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Pellow {

// A maker popup's two clips: "Bubble_Open" grows the panel from nothing to its size, "Bubble_Close"
// shrinks it away and then closes the popup (its VarsManager's Close_MurrowObject_Canvas), as the close
// clip's end event does.
class MP_BubbleAnimation : public vb::Component {
public:
    static constexpr float ClipSeconds = 0.25f;

    void Serialize(vb::FieldIO& io) override;
    void Update() override;

    void Play(const std::string& clip);
    const std::string& lastClip() const { return _clip; }
    bool isPlaying() const { return _playing; }
    int plays() const { return _plays; }

private:
    void Apply(float scale);

    std::string _clip;
    bool _playing = false;
    float _time = 0;
    int _plays = 0;
};

}  // namespace Pellow
