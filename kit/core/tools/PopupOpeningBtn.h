#pragma once
#include "engine/core/Component.h"

namespace Brightloop {

// A marker for buttons that open kit popups; it does nothing itself.
class PopupOpeningBtn : public vb::Component {};

}  // namespace Brightloop
