#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class GameObject;
class Graphic;
class RectTransform;
}  // namespace vb

namespace Pellow {

class GameController;

// One objective of a level on screen (a medal or the bonus task): a tick that pops when it is reached.
// Only SetComplete changes whether it is ticked. Every reset of the attempt un-ticks it.
class ObjectiveDisplay : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Start() override;

    virtual void SetData(const std::string& text);
    // Ticks the display and pops the tick; `coins` are what the kind shows or pays.
    virtual void ObjectiveComplete(int coins);
    virtual void SetComplete(bool complete);
    virtual void Reset();

    bool Ticked() const { return _ticked; }
    vb::RectTransform* ObjectiveDisplayRect() const { return _objectiveDisplayRect; }
    // The tick and the medal: icon texts or images.
    vb::Graphic* TickImage() const { return _tickImage.get(); }
    vb::Graphic* MedalImage() const { return _medalImage.get(); }

protected:
    vb::Ref<vb::Graphic> _tickImage;
    vb::Ref<vb::Graphic> _medalImage;
    vb::Ref<vb::GameObject> _shine;
    vb::RectTransform* _objectiveDisplayRect = nullptr;
    bool _ticked = false;
    vb::Ref<GameController> _gameController;
};

}  // namespace Pellow
