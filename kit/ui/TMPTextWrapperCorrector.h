#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Text;
}

namespace Brightloop {

// Turns word wrapping on for the text on its object.
class TMPTextWrapperCorrector : public vb::Component {
public:
    void Awake() override;

private:
    vb::Ref<vb::Text> _text;
};

}  // namespace Brightloop
