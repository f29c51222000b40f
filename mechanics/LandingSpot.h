#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// Marks a level's landing point, on an object tagged "LandingSpot" carrying the spot's LevelTarget.
class LandingSpot : public vb::Component {};

}  // namespace Pellow
