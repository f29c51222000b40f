#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace vb {
class Text;
class Image;
class Button;
class Slider;
class InputField;
}  // namespace vb

namespace Pellow {

class MP_BubbleAnimation;

// A holder of interface references on a reusable panel: the maker's hub reaches its popups' buttons and
// the banner close buttons through it, the player controller and the shop use it too.
class VarsManager : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;

    vb::Ref<vb::Text> txt1, txt2, txt3, txt4, txt5;
    vb::Ref<vb::Image> img1, img2, img3;
    vb::Ref<vb::Button> btn1, btn2, btn3;
    vb::Ref<vb::Text> txt;
    std::string str2, str3, str4;
    int nb = 0;
    vb::Ref<vb::GameObject> obj1, obj2, obj3, obj4, content;
    vb::Ref<vb::Slider> sb1;
    std::vector<vb::Ref<vb::GameObject>> dropdowns;
    std::vector<vb::Ref<vb::InputField>> fields;
    std::vector<std::string> strList;
    vb::Ref<vb::Slider> slider;
    bool boolean = false;
    bool boolean2 = false;
    vb::Ref<MP_BubbleAnimation> anim1, anim2;

    // Closes a maker popup: hides this panel and the hub's overlay canvas.
    void Close_MurrowObject_Canvas();
};

}  // namespace Pellow
