#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Image;
}

namespace Pellow {

// A plain progress bar drawn by an image's fill.
class LoadingBarViewModel : public vb::Component {
public:
    void Start() override;
    void Serialize(vb::FieldIO& io) override;

    // Whole percent, clamped to 0..100.
    void SetLoadingBarPercent(float percent);
    float fill() const { return _fill; }

private:
    vb::Ref<vb::Image> _barFill;
    float _fill = 0;
};

}  // namespace Pellow
