#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "ui/objectives/ObjectiveDisplay.h"

namespace vb {
class Text;
}

namespace Pellow {

class CoinCountPopout;

// The bonus task of the level-complete screen: its description, tinted when won. It pays nothing: its
// pop-out only shows the amount.
class BonusObjective : public ObjectiveDisplay {
public:
    void Serialize(vb::FieldIO& io) override;
    void SetData(const std::string& text) override;
    void ObjectiveComplete(int coins) override;
    void SetComplete(bool complete) override;

    vb::Text* DescriptionText() const { return _descriptionText.get(); }

private:
    vb::Ref<vb::Text> _descriptionText;
    vb::Ref<CoinCountPopout> _coinCountPopout;
    vb::Color _inActiveColor = vb::Color(0.55f, 0.55f, 0.6f, 1);
    vb::Color _activeColor = vb::Color(1, 0.78f, 0.2f, 1);
};

}  // namespace Pellow
