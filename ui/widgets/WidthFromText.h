#pragma once
#include "engine/core/Component.h"

namespace vb {
class RectTransform;
class Text;
}  // namespace vb

namespace Pellow {

// Keeps its rectangle as wide as its text wants to be.
class WidthFromText : public vb::Component {
public:
    void Start() override;
    void Update() override;

private:
    vb::Text* _text = nullptr;
    vb::RectTransform* _rectTransform = nullptr;
};

}  // namespace Pellow
