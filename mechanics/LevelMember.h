#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace vb {
class FieldIO;
class GameObject;
}  // namespace vb

namespace Pellow {

class Level;

// Scenery shown only while its level is the active one.
struct LevelMember {
    vb::Ref<::Pellow::Level> Level;
    std::vector<vb::Ref<vb::GameObject>> LevelOptionalObjects;
    void Serialize(vb::FieldIO& io);
};

}  // namespace Pellow
