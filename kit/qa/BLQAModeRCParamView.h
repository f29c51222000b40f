#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Text;
}

namespace Brightloop {

// One parameter of a variable row: its name and value.
class BLQAModeRCParamView : public vb::Component {
public:
    vb::Ref<vb::Text> nameText;
    vb::Ref<vb::Text> valueText;

    void Serialize(vb::FieldIO& io) override;
    void SetData(const std::string& name, const std::string& value);
    void SetActive(bool active);
};

}  // namespace Brightloop
