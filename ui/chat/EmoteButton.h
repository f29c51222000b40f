#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// One emote of the emote panel. Emotes cannot be sent yet: the button only marks its place.
class EmoteButton : public vb::Component {};

}  // namespace Pellow
