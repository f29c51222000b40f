#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "mechanics/HoopStyle.h"

namespace vb {
class GameObject;
class Transform;
}  // namespace vb

namespace Pellow {

class Backboard;
class Hoop;

// The interchangeable pieces of a hoop (a pole and a backboard per style, one shared rim and net) and
// the choice of them that is shown.
class BasketballHoopRefs : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;

    // Every direct child of the two containers is hidden.
    void HideEverything();
    void Assemble(HoopArrangementType arrangement, vb::GameObject* pole, Backboard* backboard, Hoop* hoop);
    void ShowNormalType(HoopArrangementType arrangement);
    void ShowWoodType(HoopArrangementType arrangement);
    void ShowGlassType(HoopArrangementType arrangement);

    vb::Transform* HoopPivot() const { return _hoopPivot.get(); }
    vb::GameObject* ActivePole() const { return _activePole.get(); }
    Backboard* ActiveBackboard() const { return _activeBackboard.get(); }
    Hoop* ActiveHoop() const { return _activeHoop.get(); }

private:
    vb::Ref<vb::GameObject> _polesContainer;
    vb::Ref<vb::GameObject> _backboardContainer;
    vb::Ref<vb::Transform> _hoopPivot;
    vb::Ref<vb::GameObject> _normalPole;
    vb::Ref<Backboard> _normalBackboard;
    vb::Ref<Hoop> _basicHoop;
    vb::Ref<vb::GameObject> _woodPole;
    vb::Ref<Backboard> _woodBackboard;
    vb::Ref<vb::GameObject> _glassPole;
    vb::Ref<Backboard> _glassBackboard;
    vb::Ref<vb::GameObject> _activePole;
    vb::Ref<Backboard> _activeBackboard;
    vb::Ref<Hoop> _activeHoop;
};

}  // namespace Pellow
