#pragma once
#include "engine/core/Ref.h"

namespace Pellow {

class EquipmentRTEnviroment;

// The off-screen render environments of the store scenes: each puts itself here when created, and
// the screens that show them read them from here. (The pinata's comes with the pinata scene.)
class RTEnviroments {
public:
    ::Pellow::EquipmentRTEnviroment* EquipmentRTEnviroment() const;
    void SetEquipmentRTEnviroment(::Pellow::EquipmentRTEnviroment* environment);

private:
    vb::Ref<::Pellow::EquipmentRTEnviroment> _equipment;
};

}  // namespace Pellow
