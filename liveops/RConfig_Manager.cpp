/*
 * Picks one layout root out of `objs` and keeps the others inactive. Awake publishes the instance
 * and runs CheckForConfigs, which stores the checked remote value in `_index`; the show and hide
 * methods then work on that index. Every remote value passes through Checked before it is used as
 * an index.
 */
#include "liveops/RConfig_Manager.h"

#include <string>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/Murrow_RC_Vars.h"

namespace Pellow {

VB_COMPONENT(RConfig_Manager);

namespace {
int RemoteLayout() {
    MP_MurrowObject* hub = MP_MurrowObject::instance();
    // Without a hub or its record the answer is 0, the first layout.
    return hub && hub->rc_config() ? hub->rc_config()->ui_design_and_placements : 0;
}
}  // namespace

void RConfig_Manager::Serialize(vb::FieldIO& io) { io("objs", objs); }

void RConfig_Manager::Awake() {
    _instance = this;
    CheckForConfigs();
}

void RConfig_Manager::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying an older one leaves its
    // successor registered.
    if (_instance == this) _instance = nullptr;
}

// With three layouts, 2 is returned as it is, while 3 and -1 give 0. With no layouts the result is
// also 0, which is not a valid index then, so callers test `objs` for emptiness before indexing.
int RConfig_Manager::Checked(int value) const {
    if (value >= 0 && static_cast<size_t>(value) < objs.size()) return value;
    // The screen asks on every show and hide: one warning per bad value.
    if (_warned && _warnedValue == value) return 0;
    _warned = true;
    _warnedValue = value;
    vb::Log::Warning("[RConfig_Manager] Layout " + std::to_string(value) + " does not exist (" +
                     std::to_string(objs.size()) + " layouts); the first is shown");
    return 0;
}

void RConfig_Manager::CheckForConfigs() {
    _index = Checked(RemoteLayout());
    ActiveOnly(true, false);
}

void RConfig_Manager::ActiveOnly(bool active, bool) {
    if (objs.empty()) return;
    for (size_t i = 0; i < objs.size(); ++i)
        if (static_cast<int>(i) != _index && objs[i]) objs[i]->SetActive(false);
    int chosen = Checked(RemoteLayout());
    if (vb::GameObject* root = objs[chosen].get())
        for (int c = 0; c < root->transform()->childCount(); ++c)
            root->transform()->GetChild(c)->gameObject()->SetActive(active);
    if (objs[_index]) objs[_index]->SetActive(true);
}

void RConfig_Manager::Desactive() {
    for (size_t i = 0; i < objs.size(); ++i)
        if (static_cast<int>(i) != _index && objs[i]) objs[i]->SetActive(false);
}

void RConfig_Manager::Hide_UI() {
    if (!objs.empty() && objs[_index]) objs[_index]->SetActive(false);
}

void RConfig_Manager::Show_UI() {
    if (!objs.empty() && objs[_index]) objs[_index]->SetActive(true);
}

}  // namespace Pellow
