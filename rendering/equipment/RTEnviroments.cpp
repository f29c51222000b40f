#include "rendering/equipment/RTEnviroments.h"

#include "rendering/equipment/EquipmentRTEnviroment.h"

namespace Pellow {

EquipmentRTEnviroment* RTEnviroments::EquipmentRTEnviroment() const { return _equipment.get(); }

void RTEnviroments::SetEquipmentRTEnviroment(::Pellow::EquipmentRTEnviroment* environment) { _equipment = environment; }

}  // namespace Pellow
