#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "mechanics/ResetSubscription.h"

namespace Pellow {

class HeldProp;
class Sliceable;
class SoundController;

// The cutting edge of a held prop (a blade): sliceables it touches while it may slice are cut. The figure
// lets it slice only while tucked (through its held prop); each object is cut once per attempt.
class HeldSlicer : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Start() override;
    void OnDestroy() override;

    void SetCanSlice(bool canSlice) { _canSlice = canSlice; }
    // An object this slicer cut: counted, the prop's action made, the slice sound and a camera shake.
    void Sliced(Sliceable* sliceable);
    // A new slice id from the slicing package.
    void BeginNewSlice();
    void Reset();

    HeldProp* heldProp() const { return _heldProp.get(); }
    int SliceID() const { return _sliceID; }
    bool CanSlice() const { return _canSlice; }
    const std::vector<vb::Ref<Sliceable>>& ObjectsSliced() const { return _objectsSliced; }
    bool HasSliced(const Sliceable* sliceable) const;
    bool MadeSlice() const { return !_objectsSliced.empty(); }
    // The slicer's world position.
    vb::Vector3 Origin() const;

private:
    vb::Ref<HeldProp> _heldProp;
    int _sliceID = 0;
    bool _canSlice = false;
    std::vector<vb::Ref<Sliceable>> _objectsSliced;
    vb::Vector3 _initialScale = vb::Vector3::one();
    vb::Ref<SoundController> _soundController;
    ResetSubscription _reset;
};

}  // namespace Pellow
