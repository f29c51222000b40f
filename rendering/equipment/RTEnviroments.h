#pragma once
#include "engine/core/Ref.h"

namespace Pellow {

class EquipmentRTEnviroment;
class PinataEnvironment;

// The off-screen render environments of the store scenes: each puts itself here when created, and
// the screens that show them read them from here.
class RTEnviroments {
public:
    ::Pellow::EquipmentRTEnviroment* EquipmentRTEnviroment() const;
    void SetEquipmentRTEnviroment(::Pellow::EquipmentRTEnviroment* environment);
    // The pinata scene's, once that scene has loaded and started.
    ::Pellow::PinataEnvironment* PinataEnvironment() const;
    void SetPinataEnvironment(::Pellow::PinataEnvironment* environment);

private:
    vb::Ref<::Pellow::EquipmentRTEnviroment> _equipment;
    vb::Ref<::Pellow::PinataEnvironment> _pinata;
};

}  // namespace Pellow
