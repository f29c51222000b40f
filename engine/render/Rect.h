#pragma once
// The rectangle type lives in engine/math; this header stays for code that included it from here.
#include "engine/math/Rect.h"
