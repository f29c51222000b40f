/*
 * Keeps the list of objects a blade has cut and reports each cut to the prop, the sound and the
 * camera. The list answers whether an object was already cut, and Reset empties it for the next
 * attempt. Start subscribes to the reset and OnDestroy ends that subscription, since its callback
 * captures this object.
 */
#include "character/HeldSlicer.h"

#include "character/HeldProp.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/slice/ObjectSlicer.h"
#include "foundation/audio/SoundController.h"
#include "foundation/services/Service.h"
#include "mechanics/Sliceable.h"
#include "rendering/cameras/CameraShakeCustom.h"

namespace Pellow {

VB_COMPONENT(HeldSlicer);

void HeldSlicer::Serialize(vb::FieldIO& io) { io("_heldProp", _heldProp); }

void HeldSlicer::CheckData(std::vector<std::string>& problems) const {
    if (!_heldProp) problems.push_back("field '_heldProp': no held prop set");
}

void HeldSlicer::Start() {
    _reset.Subscribe(this, [this] { Reset(); });
    _soundController = ServiceLocator::Service<SoundController>::Get();
    // Reset writes this scale back, so it is read before play can change it.
    _initialScale = transform()->localScale();
    if (!_heldProp) vb::Log::Error("HeldSlicer is missing HeldProp reference!");
}

void HeldSlicer::OnDestroy() { _reset.Unsubscribe(); }

void HeldSlicer::Sliced(Sliceable* sliceable) {
    // Added before the sound plays, so the count passed to it is 1 for the first cut, 2 for the
    // second.
    _objectsSliced.emplace_back(sliceable);
    if (HeldProp* prop = _heldProp.get()) prop->MadeAction();
    if (SoundController* sound = _soundController.get())
        sound->PlaySlice(static_cast<int>(sliceable->materialType()), static_cast<int>(_objectsSliced.size()));
    CameraShakeCustom::ShakeAll(CameraShakeStrength::Medium);
}

void HeldSlicer::BeginNewSlice() { _sliceID = vb::ObjectSlicer::NewSliceId(); }

void HeldSlicer::Reset() {
    _canSlice = true;
    transform()->SetLocalScale(_initialScale);
    _objectsSliced.clear();
}

bool HeldSlicer::HasSliced(const Sliceable* sliceable) const {
    for (const auto& s : _objectsSliced)
        if (s.get() == sliceable) return true;
    return false;
}

vb::Vector3 HeldSlicer::Origin() const { return transform()->position(); }

}  // namespace Pellow
