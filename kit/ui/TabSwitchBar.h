#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Button;
class RectTransform;
}  // namespace vb

namespace Brightloop {

// Two tabs and a marker that moves to the chosen one.
class TabSwitchBar : public vb::Component {
public:
    vb::Ref<vb::RectTransform> RightPos, LeftPos, HighLight;
    vb::Ref<vb::Button> LeftBtn, RightBtn;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    virtual void OnClickLeft();
    virtual void OnClickRight();
    virtual void OnClickLeftCallback() {}
    virtual void OnClickRightCallback() {}
};

}  // namespace Brightloop
