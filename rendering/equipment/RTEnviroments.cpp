/*
 * Plain storage for two scene objects, where a setter replaces the entry without any check;
 * parameter types are written from the global namespace because the methods bear the same names as
 * the classes.
 */
#include "rendering/equipment/RTEnviroments.h"

#include "economy/pinatas/PinataEnvironment.h"
#include "rendering/equipment/EquipmentRTEnviroment.h"

namespace Pellow {

EquipmentRTEnviroment* RTEnviroments::EquipmentRTEnviroment() const { return _equipment.get(); }

void RTEnviroments::SetEquipmentRTEnviroment(::Pellow::EquipmentRTEnviroment* environment) { _equipment = environment; }

PinataEnvironment* RTEnviroments::PinataEnvironment() const { return _pinata.get(); }

void RTEnviroments::SetPinataEnvironment(::Pellow::PinataEnvironment* environment) { _pinata = environment; }

}  // namespace Pellow
