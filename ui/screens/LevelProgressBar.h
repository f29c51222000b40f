#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class GameObject;
class Image;
class Text;
}  // namespace vb

namespace Pellow {

// How far the figure has come from the level's start towards its goal, eased towards the target.
class LevelProgressBar : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Update() override;

    void Init();
    void SetProgress(float playerPercent) { _percent = playerPercent; }
    float Percent() const { return _percent; }
    float Fill() const;

private:
    vb::Ref<vb::GameObject> _holder;
    vb::Ref<vb::Text> _levelText;
    vb::Ref<vb::Text> _nextLevelText;
    vb::Ref<vb::Text> _percentText;
    vb::Ref<vb::Image> _progressBar;
    vb::Ref<vb::GameObject> _youMarker;
    float _progressEasingSpeed = 10;
    float _percent = 0;
};

}  // namespace Pellow
