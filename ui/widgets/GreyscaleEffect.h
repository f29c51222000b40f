#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace vb {
class Graphic;
}

namespace Pellow {

// Greys out every graphic below its object while enabled (each colour becomes its luminance) and gives
// the colours back when disabled.
class GreyscaleEffect : public vb::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Luminance grey of a colour, alpha kept.
    static vb::Color Grey(const vb::Color& c);

private:
    struct Saved {
        vb::Ref<vb::Graphic> graphic;
        vb::Color color;
    };
    std::vector<Saved> _saved;
};

}  // namespace Pellow
