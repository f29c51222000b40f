#pragma once
#include "engine/core/Ref.h"
#include "ui/objectives/ObjectiveDisplay.h"

namespace vb {
class Text;
}

namespace Pellow {

// A compact entry of the in-level objectives bar: the flips needed, replaced by a tick once reached.
class BarObjective : public ObjectiveDisplay {
public:
    void Serialize(vb::FieldIO& io) override;
    void SetData(const std::string& text) override;
    void SetComplete(bool complete) override;

    vb::Text* FlipsText() const { return _flipsText.get(); }

private:
    vb::Ref<vb::Text> _flipsText;
};

}  // namespace Pellow
