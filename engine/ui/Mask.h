#pragma once
#include "engine/core/Component.h"

namespace vb {

// Clips the object's children to its rectangle. The object's own graphic is drawn only when
// showMaskGraphic is set (it is still hit by pointers either way). Clipping is by the rectangle's
// screen bounds, not by the graphic's shape.
class Mask : public Component {
public:
    void Serialize(FieldIO& io) override;
    bool showMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool s) { _showMaskGraphic = s; }

private:
    bool _showMaskGraphic = true;
};

}  // namespace vb
