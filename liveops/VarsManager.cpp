/*
 * Ties a general set of interface references and plain values to their saved keys, and lets the
 * panel that carries them close itself. Serialize names each field by its own name, so renaming a
 * field's key cuts it off from data saved under the old one.
 */
#include "liveops/VarsManager.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "liveops/MP_BubbleAnimation.h"
#include "liveops/MP_MurrowObject.h"

namespace Pellow {

VB_COMPONENT(VarsManager);

void VarsManager::Serialize(vb::FieldIO& io) {
    io("txt1", txt1);
    io("txt2", txt2);
    io("txt3", txt3);
    io("txt4", txt4);
    io("txt5", txt5);
    io("img1", img1);
    io("img2", img2);
    io("img3", img3);
    io("btn1", btn1);
    io("btn2", btn2);
    io("btn3", btn3);
    io("txt", txt);
    io("str2", str2);
    io("str3", str3);
    io("str4", str4);
    io("nb", nb);
    io("obj1", obj1);
    io("obj2", obj2);
    io("obj3", obj3);
    io("obj4", obj4);
    io("content", content);
    io("sb1", sb1);
    io("dropdowns", dropdowns);
    io("fields", fields);
    io("strList", strList);
    io("slider", slider);
    io("boolean", boolean);
    io("boolean2", boolean2);
    io("anim1", anim1);
    io("anim2", anim2);
}

// The panel is hidden before the hub is looked up, so it closes even when no hub exists; the
// overlay canvas is then left alone.
void VarsManager::Close_MurrowObject_Canvas() {
    gameObject()->SetActive(false);
    if (auto* hub = MP_MurrowObject::instance()) hub->ShowCanvas(false);
}

}  // namespace Pellow
